// The HTML table reader on a page, then the HTML scores of a game read from it for
// the players the page names, as loading a game does for its bottom player.
#include "core/bridge_types.h"
#include "core/html_table_reader.h"
#include "deals/game_record.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  ReadHTMLTable(html);
  TFillRecord record;
  QStringList names;
  record.ReadHTMLScores(html, names);
  // The rows of the first names found, and of the run's bottom player.
  names = names.mid(0, 3);
  names << QStringLiteral("Me");
  record.DataValues << QStringLiteral("HTMLScores=") + html;
  for (const QString& name : std::as_const(names)) {
    FixedPlayerName = name;
    record.ReadHTMLScoreRow();
  }
  FixedPlayerName = QStringLiteral("Me");
  return 0;
}
