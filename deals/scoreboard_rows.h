// What the scoreboard shows of the open deal file, without any widget: the listed
// game IDs in the main query's order with each row read by ID when it is shown, the
// totals beneath the list, the texts its columns are measured by, the seat a player
// name belongs in, and the delete of listed games after a checked backup.
#pragma once

#include "core/row_source.h"
#include "deals/main_query.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class SqlDatabase;
class TBDB;

// The listed games: only their IDs are held, in the query's order. A row is read
// when it is asked for, by its ID through one prepared statement; the grid above
// keeps the few pages it shows. Fields() names the columns of each row.
class TScoreBoardRows : public TRowPages {
 public:
  // Runs the list form of AQuery once. The database must outlive this object.
  TScoreBoardRows(SqlDatabase& ADatabase, const TMainQuery& AQuery);
  ~TScoreBoardRows() override;

  bool IsValid() const { return valid_; }
  const QString& LastError() const { return error_; }
  int64_t Count() const override { return int64_t(ids_.size()); }
  bool Fetch(int64_t First, int Count, std::vector<QStringList>& Rows) override;
  static const QStringList& Fields();

  // The row of a game (the first, when it is listed twice), -1 when it is not
  // listed. A look through the IDs: it is asked for a row or two per action, and
  // a map of every listed game to its row cost more time and memory at the
  // opening than all the look-ups of a session.
  int IndexOf(int64_t AID) const;
  int64_t IDAt(int ARow) const { return ARow >= 0 && ARow < int(ids_.size()) ? ids_[size_t(ARow)] : -1; }
  const std::vector<int64_t>& IDs() const { return ids_; }

 private:
  SqlDatabase& db_;
  std::vector<int64_t> ids_;
  bool valid_ = false;
  QString error_;
};

// The totals of the listed deals: IMP deals with IMPs (c1, their IMPs t1) and with a
// result (c2, IMPs versus par t2); matchpoint deals with a score (c3, percentages t3)
// and with a result (c4, versus par t4).
struct TScoreTotals {
  int64_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
  double t1 = 0, t2 = 0, t3 = 0, t4 = 0;
};
// Read once for each list and state of the file: a sort or a new size of the window
// lists the same games and reads them from the last pass.
bool ReadScoreTotals(SqlDatabase& ADatabase, const TMainQuery& AQuery, TScoreTotals& ATotals);
// ATotal / ACount as screen text in the user's locale without thousands separators
// (as "%.2f" writes it), or "-" over no deals.
QString AverageText(double ATotal, int64_t ACount, int ADecimals = 2);

// The players of a Player row in the order North, South, East, West, by its FP (the
// bottom player's seat + 1, or 0 when he did not play the deal).
std::array<QString, 4> AssignSeatNames(int AFP, const QString& ABottom, const QString& APartner,
                                       const QString& AOpp1, const QString& AOpp2);
// Whether the name in seat column AColumn (3 North, 4 South, 5 East, 6 West) is the
// bottom player: his name in any case, or the seat "**South**" chosen as the bottom.
bool IsBottomName(const QString& AName, int AColumn, const QString& AFixedPlayerName);

// A date text of the deal file ("yyyy.MM.dd", or with "-"); invalid when it is
// shorter than 10 characters or no date.
QDate DateTextToDate(const QString& AText);
// Whether a Date cell is a link: a results-service link always; an online-service
// hand link while the deal is at most 90 days old.
bool IsLiveLink(const QString& ALink, const QString& AResultsHost, const QDate& ADealDate,
                const QDate& AToday = QDate::currentDate());

// The longest values of a scoreboard column over the file's games (at most 20, the
// widest first by length): what its width is measured from. AField is a column name
// of table Game or Player (a program constant).
QStringList LongestFieldValues(SqlDatabase& ADatabase, const QString& AField);
// The DD-bidding classes (0..24) some row of table Player holds, ascending; read with
// the longest values of table Player, once for each state of the file.
QList<int> UsedDDBiddingClasses(SqlDatabase& ADatabase);

// Starts the reads of the whole file the scoreboard waits for besides its list (the
// totals of AQuery and, with AWidths, the longest values of both tables), each on a
// worker with a read-only connection of its own, so that they run while the caller
// reads the list; the caller takes them up before it returns to the user.
// The functions above take their results up when the file is still as it was, and
// read afresh otherwise. Nothing starts while ADatabase holds uncommitted writes,
// which the other connections would not see.
void PrefetchScoreBoardReads(SqlDatabase& ADatabase, const TMainQuery& AQuery, bool AWidths);

// Deletes the listed games of the open deal file after a backup copy: the backup is
// written to ABackupName (which must not exist: a backup never replaces a file), read
// back and its games counted against the file's before anything is deleted; then the
// games go with their Data and Player rows in one transaction. On any failure the
// file is left as it was and AError says why.
bool BackupAndDeleteGames(TBDB& AFile, const QString& ABackupName, const QStringList& AIDs, QString& AError);
