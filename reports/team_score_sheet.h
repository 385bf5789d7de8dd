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

class TTeamScoreSheet {
 public:
  static constexpr int ColumnCount = 14;
  using TRow = std::array<QString, ColumnCount>;

  // The file's IMP team matches, newest date first, at most 50: "Date   -   Event".
  static QStringList MatchList(TBDB& AFile);

  // Fills the sheet for MatchKey from AFile's games: the actual results of both rooms,
  // the team of the followed player (FixedPlayerName) first.
  void Fill(TBDB& AFile, const QString& MatchKey);
  // Puts the par results into the Closed room (AKeepOpen) or the Open room.
  void ParResults(TBDB& AFile, bool AKeepOpen);
  // The IMP columns and the totals row from the score columns.
  void GetTotals();
  // Header line and one line per row but the totals row, each as comma text.
  QStringList CsvLines() const;
  // "Date  -  Event.csv" without "*", "%", "$" or what no file name may hold.
  QString CsvFileName() const;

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
