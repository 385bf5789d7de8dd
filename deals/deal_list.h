// The list of games the main window walks: the IDs of the rows of the deal list's
// query, in its order, with a current row. Only the IDs are held; a row's Date and
// Deal are read from table Game by its ID when they are asked for, so a list of a
// million games costs a few megabytes and never holds what is not on screen.
//
// The main query in its default order (ascending ID) is read in steps: Load reads the
// first rows only, so the first deal shows at once, and LoadMore reads on from the
// last ID read, for the caller's idle time. A move that needs a row not read yet
// (the next row at the end of what was read, the last row, an ID further on) reads
// just as far as it needs. Any other order is a sort, which needs every row: it is
// read whole. Between steps no statement stays open on the connection, so a
// compaction or a rebuild of table Player is never refused because the list holds a
// read lock. Run it again (Load) after the file or its query changed.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <utility>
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

  TDealList() = default;
  TDealList(const TDealList&) = delete;
  TDealList& operator=(const TDealList&) = delete;

  // Runs ASQL on ADatabase with AValues bound in order from parameter 1 (a value
  // from outside never goes into the text) and reads the ID column of every row
  // (the column is taken by name). The current row becomes the first. On an SQL
  // failure the list is left empty, false is returned and LastError() says why.
  // ADatabase must outlive the list's use.
  bool Load(SqlDatabase& ADatabase, const QString& ASQL, const QStringList& AValues = {});
  // The main query of deals in its deal-list form, its values bound; in the default
  // order read in steps (see above).
  bool Load(SqlDatabase& ADatabase, const TMainQuery& AQuery);
  // Every game of table Game in ID order, read in steps: the list of a file without
  // Player statistics.
  bool LoadAllGames(SqlDatabase& ADatabase);
  void Clear();

  // Reads on for about ABudget; answers whether rows are still to come.
  bool LoadMore(std::chrono::milliseconds ABudget = std::chrono::milliseconds(10));
  // True once every row of the query was read.
  bool Complete() const { return complete_; }
  // The rows read so far.
  int LoadedCount() const { return int(ids_.size()); }

  // Reads the rest first.
  int Count();
  bool IsEmpty() const { return ids_.empty(); }
  // -1 when the list is empty.
  int CurrentIndex() const { return current_; }
  // Only on a list that is not empty; the row's Date and Deal as the file holds them.
  TRow Current() const { return Row(current_); }
  // A row already read (AIndex < LoadedCount()).
  TRow Row(int AIndex) const;
  // The current row's values; empty on an empty list.
  QString CurrentID() const;
  QString CurrentDeal() const;
  bool AtFirst() const { return current_ <= 0; }
  // Reads the next step when the current row is the last read so far.
  bool AtLast();

  // Each answers whether the current row moved; an empty list never moves.
  bool First();
  bool Last();
  bool Next();
  bool Prior();
  // Makes the row of AID current. An ID the list does not hold (filtered out, no
  // Player row, deleted) leaves the current row where it was and answers false.
  bool Locate(const QString& AID);
  // The row of AID, -1 when the list does not hold it. When the query yields an ID
  // twice, its first row. Reads as far as needed to tell.
  int IndexOf(const QString& AID);

  // The moves of "Next Deal" and "Prior Deal": step on for as long as the row's
  // Deal equals APreviousDeal (the other tables of the deal shown) and the end of
  // the list has not been reached. At the end the list stays on its last (first)
  // row, which may be another table of the same deal; it never wraps.
  void StepToNextDeal(const QString& APreviousDeal);
  void StepToPriorDeal(const QString& APreviousDeal);

  const QString& SQL() const { return sql_; }
  const QString& LastError() const { return lastError_; }

 private:
  // The text of a row's ID; IDs that are not whole numbers are kept aside.
  QString IDText(int AIndex) const;
  // Reads rows after the last one read, at most AMaxRows of them (all when < 0), or up
  // to and including AUpTo when given. False on an SQL failure.
  bool ReadStep(int AMaxRows, int64_t AUpTo = -1);
  // The text of an ID as a number; false when it is none.
  static bool ParseID(const QString& AText, int64_t& AID);
  void IndexRows();

  SqlDatabase* db_ = nullptr;
  std::vector<int64_t> ids_;
  // Rows whose ID is not a whole number: (row, ID text), in row order.
  std::vector<std::pair<int, QString>> oddIDs_;
  // (ID, row) sorted, for a list in any order but ascending ID; built once complete.
  std::vector<std::pair<int64_t, int>> rowOfID_;
  int current_ = -1;
  bool complete_ = true;
  // A list read in steps: the statement of one step (its last two parameters the
  // last ID read and the step's size) and the values before them.
  bool ascendingIDs_ = false;
  QString stepSQL_;
  QStringList stepValues_;
  QString sql_;
  QString lastError_;
};
