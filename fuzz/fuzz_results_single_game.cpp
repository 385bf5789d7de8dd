// A single game of the results service: a hand-viewer address (key form or LIN form)
// written as a game of a deal file kept open for the whole run, once with the score
// a recap row knows and once without; then the same text pasted into the download
// window's address box, normalized and, when it is an address, imported as one game.
#include "deals/open_deal_file.h"
#include "fuzz/fuzz_support.h"
#include "sources/online_addresses.h"
#include "sources/results_import.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Utf8(data, size);
  TBridgeINI& file = fuzz::ScratchDealFile();
  const int32_t recapScore = -420;
  const QString date = QStringLiteral("2026.01.02");
  QStringList problems;
  {
    TFillRecord buffer;
    if (file.BeginImport(buffer) &&
        ImportHandViewerLink(file, buffer, QStringLiteral("1"), text, nullptr, date, problems) == 1)
      file.WriteGame(QStringLiteral("1"), buffer, true);
    if (file.BeginImport(buffer) &&
        ImportHandViewerLink(file, buffer, QStringLiteral("2"), text, &recapScore, date, problems) == 1)
      file.WriteGame(QStringLiteral("2"), buffer, true);
    file.Commit();
  }
  fuzz::EmptyScratchDealFile();
  QString error;
  const QString address = NormalizedPastedAddress(text, error);
  if (!address.isEmpty()) {
    TResultsImport imported;
    WriteResultsGames(fuzz::ScratchDealFile(), TResultsMode::SingleGame, {}, {}, address,
                      QStringLiteral("https://results.example"), date, imported);
    fuzz::EmptyScratchDealFile();
  }
  return 0;
}
