// The score sheet of one team match: a row per board with the contract and score of
// the Open and the Closed room, the IMPs each team won, the par contract, a
// carry-over row and the totals; the par views that put the double-dummy par in
// place of one room; and the sheet as CSV lines. No widget: the score card shows it.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TBDB;

// The separator of a match key: Date + it + Event.
inline constexpr const char* kMatchKeySeparator = "   -   ";

// One team match of a deal file. Mostly it is all games of one Event and Date. An
// event that holds more than two tables of a board (an online team event of many
// matches at once) is no one match: there each match is the pair of tables where the
// same two teams meet, and Teams names them.
struct TTeamMatch {
  QString Date, Event;
  // The two teams of a pair of tables: the team North-South in the Open room first.
  // Empty for a match that is the whole Event and Date.
  std::array<QString, 2> Teams;
  // An event of many tables whose tables (some or all) name no two teams to pair
  // them by: no sheet can be made of them.
  bool Unpaired = false;
  bool IsPair() const { return !Teams[0].isEmpty() || !Teams[1].isEmpty(); }
  // "Date   -   Event", and "   -   Team1 - Team2" after it for a pair of tables.
  QString Key() const;
  // The match a key names: a key of a whole Event and Date only.
  static TTeamMatch FromKey(const QString& AKey);
};

class TTeamScoreSheet {
 public:
  static constexpr int ColumnCount = 14;
  using TRow = std::array<QString, ColumnCount>;

  // The file's IMP team matches, newest date first, at most 50 events, each event of
  // many tables in place by its matches (in the order of their first tables), then
  // its tables that cannot be paired.
  static std::vector<TTeamMatch> Matches(TBDB& AFile);
  // Their keys.
  static QStringList MatchList(TBDB& AFile);
  // The entry of AMatches that game AID belongs to; -1 when none.
  static int MatchOfGame(TBDB& AFile, const std::vector<TTeamMatch>& AMatches, const QString& AID);

  // Fills the sheet for AMatch from AFile's games: the actual results of both rooms,
  // the team of the followed player (FixedPlayerName) first; for a pair of tables,
  // the team North-South in the Open room first. An unpaired match gets no rows.
  void Fill(TBDB& AFile, const TTeamMatch& AMatch);
  // The same for the match a key names.
  void Fill(TBDB& AFile, const QString& MatchKey);
  // Puts the par results into the Closed room (AKeepOpen) or the Open room.
  void ParResults(TBDB& AFile, bool AKeepOpen);
  // The IMP columns and the totals row from the score columns.
  void GetTotals();
  // Header line and one line per row but the totals row, each as comma text.
  QStringList CsvLines() const;
  // "Date  -  Event.csv" without "*", "%", "$" or what no file name may hold.
  QString CsvFileName() const;

  TTeamMatch Match;
  QString MatchKey, Date, Event;
  std::vector<TRow> Rows;  // the last row is the totals row once filled
  // Per room (0 Open, 1 Closed) the names cells: 0 North, 1 South, 2 East, 3 West,
  // each "N:    name".
  std::array<std::array<QString, 4>, 2> Names;
  std::array<QString, 2> TeamNames;  // the followed player's team first
  double Team1IMPs = 0, Team2IMPs = 0;
  int CurrentRow = -1;  // the row of CurrentID
  QString CurrentID;
};
