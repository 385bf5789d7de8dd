// The list of games the main window walks: the rows (ID, Date, Deal) of the deal
// list's query, read whole into memory when the query is run, with a current row
// and an index from ID to row.
//
// The list is read once per query rather than walked on a live statement: stepping,
// jumping to the first or last row and locating an ID then cost nothing on a file of
// 100,000 games, and no statement stays open on the connection, so a compaction or
// a rebuild of table Player is never refused because the list holds a read lock.
// Run it again (Load) after the file or its query text changed.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class SqlDatabase;
class TBDB;
class TMainQuery;

// The default text: every game with a row in table Player whose FP value is "0" or
// above (compared as text), in ascending ID order.
QString DefaultDealListSQL();
// Runs the file's main query of deals on its DealListQuery (the live statement some
// callers still walk).
bool OpenDealListQuery(TBDB& AFile);

class TDealList {
 public:
  struct TRow {
    QString ID;
    QString Date;
    QString Deal;
  };

  // Runs ASQL on ADatabase with AValues bound in order from parameter 1 (a value
  // from outside never goes into the text) and reads every row. The columns are
  // taken by name (ID, Date, Deal). The current row becomes the first. On an SQL
  // failure the list is left empty, false is returned and LastError() says why.
  bool Load(SqlDatabase& ADatabase, const QString& ASQL, const QStringList& AValues = {});
  // The main query of deals in its deal-list form, its values bound.
  bool Load(SqlDatabase& ADatabase, const TMainQuery& AQuery);
  void Clear();

  int Count() const { return int(rows_.size()); }
  bool IsEmpty() const { return rows_.empty(); }
  // -1 when the list is empty.
  int CurrentIndex() const { return current_; }
  // Only on a list that is not empty.
  const TRow& Current() const { return rows_[size_t(current_)]; }
  const TRow& Row(int AIndex) const { return rows_[size_t(AIndex)]; }
  // The current row's values; empty on an empty list.
  QString CurrentID() const;
  QString CurrentDeal() const;
  bool AtFirst() const { return current_ <= 0; }
  bool AtLast() const { return current_ + 1 >= Count(); }

  // Each answers whether the current row moved; an empty list never moves.
  bool First();
  bool Last();
  bool Next();
  bool Prior();
  // Makes the row of AID current. An ID the list does not hold (filtered out, no
  // Player row, deleted) leaves the current row where it was and answers false.
  bool Locate(const QString& AID);
  // The row of AID, -1 when the list does not hold it. When the query yields an ID
  // twice, its first row.
  int IndexOf(const QString& AID) const;

  // The moves of "Next Deal" and "Prior Deal": step on for as long as the row's
  // Deal equals APreviousDeal (the other tables of the deal shown) and the end of
  // the list has not been reached. At the end the list stays on its last (first)
  // row, which may be another table of the same deal; it never wraps.
  void StepToNextDeal(const QString& APreviousDeal);
  void StepToPriorDeal(const QString& APreviousDeal);

  const QString& SQL() const { return sql_; }
  const QString& LastError() const { return lastError_; }

 private:
  std::vector<TRow> rows_;
  QHash<QString, int> rowOfID_;
  int current_ = -1;
  QString sql_;
  QString lastError_;
};
