// The online service's page of a team match, read against a deal file holding eight
// games of that match: the other table's games are added (and dropped again after
// each input, the file's own games staying as they were).
#include "deals/open_deal_file.h"
#include "fuzz/fuzz_support.h"
#include "sources/team_match.h"

#include <array>

namespace {

// A match of eight boards: Alice sits North on the odd boards, East on the even ones.
void AddMatchGames(TBridgeINI& file) {
  TeamMatchEvent = QStringLiteral("Lions v Tigers");
  TeamMatchDate = QStringLiteral("2026.03.01");
  struct Game {
    const char* id;
    std::array<const char*, 4> players;  // N E S W
    const char* contract;
    const char* declarer;
    const char* result;
  };
  const Game games[] = {{"1", {"Alice", "Eve", "Bob", "Finn"}, "4S", "N", "10"},
                        {"2", {"Gus", "Alice", "Hana", "Bob"}, "3NT", "E", "9"},
                        {"3", {"Alice", "Eve", "Bob", "Finn"}, "2HX", "S", "7"},
                        {"4", {"Gus", "Alice", "Hana", "Bob"}, "Pass", "", ""},
                        {"5", {"Alice", "Eve", "Bob", "Finn"}, "6D", "N", "12"},
                        {"6", {"Gus", "Alice", "Hana", "Bob"}, "1NTXX", "W", "8"},
                        {"7", {"Alice", "Eve", "Bob", "Finn"}, "5C", "S", "10"},
                        {"8", {"Gus", "Alice", "Hana", "Bob"}, "7NT", "E", "13"}};
  TFillRecord record;
  for (const Game& g : games) {
    const QString id = QLatin1String(g.id);
    const auto tag = [&](const char* name, const QString& value) {
      file.SetTag(id, QLatin1String(name), record, value);
    };
    tag("Event", TeamMatchEvent);
    tag("Date", TeamMatchDate);
    tag("Board", id);
    tag("Scoring", QStringLiteral("IMP"));
    tag("Room", QStringLiteral("Open"));
    for (int s = 0; s < 4; ++s)
      tag(std::array{"North", "East", "South", "West"}[size_t(s)], QLatin1String(g.players[size_t(s)]));
    tag("Deal", QStringLiteral("N:AKQ.AKQ.AKQ.AKQ2 876.876.876.8764 5432.5432.5432.5 JT9.JT9.JT9.JT93"));
    tag("Contract", QLatin1String(g.contract));
    tag("Declarer", QLatin1String(g.declarer));
    tag("Result", QLatin1String(g.result));
    tag("ScoreIMP", id == QStringLiteral("3") ? QStringLiteral("-5") : QStringLiteral("2.5"));
  }
  file.WriteGame(QStringLiteral("8"), record, true);
  file.WriteData(QStringLiteral("1"), QStringLiteral("TeamLink"), QStringLiteral("/team/match.php?id=1"));
  if (!file.Commit()) qFatal("match games not written");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  AddMatchGames(fuzz::ScratchDealFile());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBridgeINI& file = fuzz::ScratchDealFile();
  ParseTeamPage(file, fuzz::Utf8(data, size), QStringLiteral("1"));
  // The page's games are never committed: the file is back at its eight games.
  file.Rollback();
  file.BufferedID.clear();
  file.Changed = false;
  return 0;
}
