// The statistics of a file from anyone: its games read into the deal file kept open
// for the run as a PBN file is, then what a user does next, in order. The names of the
// file's players are gathered for the bottom-player question (from its score tables,
// else its seat columns) and one of them, or a seat, or the declarer, becomes the
// bottom player; table Player is built for that player, every game's category codes
// with it; the filter report counts every category, once without a filter and once
// with a category row and a partner or opponent of the data marked.
#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/filter_report_model.h"
#include "deals/filter_storage.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/pbn_reader.h"
#include "deals/player_names.h"
#include "deals/player_table.h"
#include "deals/sqlite_db.h"
#include "fuzz/fuzz_support.h"

#include <QStringList>
#include <array>
#include <memory>

namespace {

// The bottom player an input gets: a name of its own data most often, as a user picks
// one from the question's list, else one of the other forms the question stores.
QString BottomPlayer(const TFillRecord& names, size_t size) {
  switch (size % 4) {
    case 1: return QStringLiteral("**S**");
    case 2: return DeclarerAsBottom;
    default: break;
  }
  if (names.Participants.IsEmpty()) return QStringLiteral("Me");
  return NameOfEntry(names.Participants.Text(int(size % size_t(names.Participants.Count()))));
}

// The report's rows of every category but the names, labelled once for the run: their
// labels are the same for every input, and labelling them anew cost as much as the
// build. They stand aside while the build frees the report's lists, as it does after
// every build, and come back as SetupStorage would make them: unmarked, uncounted.
std::array<std::unique_ptr<TFilterList>, FilterCodeCount> labelledRows;

void SetupStorageAsNew() {
  for (size_t code = 0; code < labelledRows.size(); ++code) {
    FilterStorage[code] = std::move(labelledRows[code]);
    for (auto& rec : *FilterStorage[code]) {
      rec->Include = rec->Exclude = false;
      rec->DealCount = 0;
      rec->Total = 0;
    }
  }
}

// The rows of the names are the input's own and go with it: an input that left rows
// behind would count as one that leaks, and be run again to find out.
void SetStorageAside() {
  for (size_t code = 0; code < labelledRows.size(); ++code) {
    if (code == tfcPartners || code == tfcOpponents) FilterStorage[code]->clear();
    labelledRows[code] = std::move(FilterStorage[code]);
  }
}

void MarkSomeRows(size_t size) {
  ToggleMark(int(size % 8), 0, true);
  ToggleMark(tfcContract, int(size % 5), false);
  for (int code : {tfcPartners, tfcOpponents}) {
    const auto& list = FilterStorage[size_t(code)];
    if (list && !list->empty()) ToggleNamedRow(code, list->front()->Label, code == tfcPartners);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  // Compacting the scratch file and making its table anew read nothing of an input and
  // cost half a build; the games are read, coded and written as in the program.
  PlayerTableUpkeep = {.Compact = false, .Recreate = false};
  SetupStorage();
  SetStorageAside();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBridgeINI& file = fuzz::ScratchDealFile();
  QStringList lines = fuzz::FileLines(data, size);
  {
    TFillRecord buffer;
    TPBNReader reader(buffer, file);
    reader.Run(lines);
  }
  EscapePressed = false;
  // Without a game there are neither names nor statistics.
  static SqlQuery anyGame(file.Connection);
  const bool games =
      file.Commit() && anyGame.Open(QStringLiteral("SELECT 1 FROM Game LIMIT 1")) && !anyGame.Eof();
  anyGame.Close();
  if (games) {
    TFillRecord names;
    GatherPlayerNames(file, names);
    const QString saved = FixedPlayerName;
    FixedPlayerName = BottomPlayer(names, size);
    if (BuildPlayerTable(file) == TBuildResult::Done) {
      SetupStorageAsNew();
      const int scoring = int(size % 3);
      if (RecalculateStatistics(file.Connection, size % 2 == 0, {}, scoring)) {
        MarkSomeRows(size);
        RecalculateStatistics(file.Connection, size % 2 == 0, BuildFilterWhere(), scoring);
      }
      SetStorageAside();
    }
    FixedPlayerName = saved;
  }
  // The third game without a whole deal stops the build as Esc would.
  EscapePressed = false;
  fuzz::EmptyScratchDealFile();
  return 0;
}
