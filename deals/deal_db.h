// One open deal file: an SQLite database with the tables Game, Data and Player,
// its connection and single open transaction, the work queries other parts run on
// it, the upgrade run on every opening, the buffered game writer of the importers
// and the readers and writers of single values.
#pragma once

#include "deals/deal_list.h"
#include "deals/main_query.h"
#include "deals/sqlite_db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class TFillRecord;

// The columns of table Player; index 0 is IDNo.
extern const std::array<QString, 15> PlayerColumnNames;

// The creating statements of the deal file. They are a file format read by other
// programs and older versions: never edit them. tableName replaces "Game" when the
// upgrade rebuilds the table under a temporary name.
QString GameTableSQL(const QString& tableName = QStringLiteral("Game"));
QString DataTableSQL();
QString PlayerTableSQL();
// The statements ("CREATE INDEX IF NOT EXISTS ...") of the indexes every deal file
// has, and their names: a file written in another way (a conversion that builds them
// once its games are in, a saved copy) gets the same ones, so that opening it later
// writes nothing.
QStringList DealFileIndexSQL();
QStringList DealFileIndexNames();

class TBDB {
 public:
  // Opens the deal file for AFileName. A ".sql" name opens (or creates) that file and
  // runs the upgrade; any other name (a PBN or LIN file about to be converted) makes a
  // new, empty deal file of the same name with the extension ".sql". That new file is
  // built beside an existing one of that name, which is replaced only by
  // FinishReplacement() (or the destructor): until then the user's file is untouched.
  // Check IsValid(): a file that is no deal file is reported and never written to.
  TBDB(const QString& AFileName, bool ACheckDuplicates);
  // Commits, finishes a pending replacement when no write failed, closes.
  virtual ~TBDB();
  TBDB(const TBDB&) = delete;
  TBDB& operator=(const TBDB&) = delete;

  // False when the file could not be opened as a deal file; every operation is then
  // a no-op that fails or returns the default.
  bool IsValid() const { return valid_; }
  // True when the file is write-protected: it was opened for reading only and the
  // upgrade did not run.
  bool IsReadOnly() const;

  // --- transaction ----------------------------------------------------------
  // Commits the open transaction. After a failed write it rolls back instead, clears
  // the failure and returns false: a command whose write failed leaves the file as it
  // was at the previous commit, never half-written.
  bool Commit();
  bool Rollback();
  // A write failed since the last Commit()/Rollback(); further writes are refused.
  bool WriteFailed() const { return writeFailed_; }

  // --- replacing an existing file (conversions) --------------------------------
  // True while a conversion writes into the file beside FullName.
  bool ReplacementPending() const { return !workName_.isEmpty(); }
  // Commits, then renames the new file over FullName and reopens it there. Returns
  // false, keeping the old file, when a write failed or the rename is refused.
  bool FinishReplacement();
  // Drops the new file; FullName is left as it was.
  void DiscardReplacement();
  // Closes and deletes the deal file a conversion made where there was none: a
  // conversion that took no game in leaves no empty ".sql" beside its source.
  void DiscardNewFile();

  // --- bulk writing (conversions) ----------------------------------------------
  // Settings for filling a new deal file in one transaction: the rollback journal in
  // memory, no waiting for the disk at each commit, a larger page cache. Only for a
  // file being built from nothing, which is thrown away or built again when the
  // program stops in the middle (a conversion never writes into the user's file:
  // that one is replaced only when the new one is complete). Commits first.
  bool BeginBulkWrite();
  // Commits, puts the settings back and makes sure the file's content is on the disk
  // before anyone renames it over another. Does nothing without BeginBulkWrite.
  bool EndBulkWrite();

  // --- file and table operations ---------------------------------------------
  void SetFileName(const QString& AName);
  bool TableExists(const QString& AName);
  // ATable is a program constant (never user input).
  int CountRows(const QString& ATable);
  // Whether ATable exists and holds a row: unlike the count, it reads one row only.
  bool HasRows(const QString& ATable);
  QString GetLastID();
  void ReadIDRange();
  bool CreatePlayerTable();
  // ATable is a program constant.
  bool DropTable(const QString& AName);
  // Deletes the games and their Data and Player rows, then commits.
  bool DeleteGames(const QStringList& AIDs);
  // Commits (SQLite copies nothing from a connection with pending writes), then copies
  // the whole database into AFileName, which is replaced only when the copy is
  // complete. The open file itself is refused as a target.
  bool Backup(const QString& AFileName);
  void CheckDeclarers();
  // The duplicate check of the upgrade: lists in Notes every game but the one with
  // the lowest ID of each group of one record stored twice (equal Deal, Date, South,
  // Board, Room, West, North, East, Contract, Declarer, Result, Auction and Play),
  // then asks whether to delete them.
  // Returns the number of duplicates found.
  int CheckDuplicates();
  // Whether some deal (not empty, not "?") is held by more than one game, as SQLite
  // compares the Deal column. Only then can the file hold duplicates or tables whose
  // rooms are to be named. One walk through the index of deals, stopped at the first
  // such deal; the answer is kept until a game is written or its deal changed.
  bool HasSharedDeals();

  // --- writers ------------------------------------------------------------------
  // The buffered writer of all importers: Game columns collect in ARecord until the
  // next game's first column tag arrives; other tags go to table Data at once.
  bool SetTag(const QString& AID, const QString& ATag, TFillRecord& ARecord, const QString& AValue);
  // Writes the buffered game (only when Changed); AClear prepares ARecord for the next.
  bool WriteGame(const QString& AID, TFillRecord& ARecord, bool AClear);
  // Starts an import that writes through SetTag with ARecord as its buffer: a game
  // still buffered is written first (ARecord is then prepared for the next, as by
  // WriteGame), and the buffer is left empty, so that the import's first game is never
  // taken for the continuation of another. False when a write has failed.
  bool BeginImport(TFillRecord& ARecord);
  // Failure shows "File handling error of deal:" and returns false; nothing exits.
  bool WriteData(const QString& AID, const QString& AKey, const QString& AValue);
  bool WriteDataList(const QString& AID, const QStringList& AList);
  // AColumn is a Game column name (a program constant).
  bool UpdateGameField(const QString& AID, const QString& AColumn, const QString& AValue);
  bool SetFixedPlayer(const QString& AName, bool ACommit);
  bool DeleteData(const QString& AID, const QString& AKey);

  // --- readers --------------------------------------------------------------------
  // ADefault when there is no such row or its value is empty or "?".
  QString ReadGameField(const QString& AID, const QString& AColumn, const QString& ADefault);
  // Key matched without regard to case; ADefault when none.
  QString ReadData(const QString& AID, const QString& AKey, const QString& ADefault);
  // AList := "key=value" of every Data row of the game.
  void LoadDataRows(const QString& AID, QStringList& AList);
  // Loads a game into a record. Answers whether a score was worked out, not whether
  // the game loaded: test the record's DealValid for that. Defined with the loading
  // of a game record, in that code's own file: deal_db.cpp does not define it.
  bool LoadGame(const QString& AID, TFillRecord& ARecord, bool AGameOnly);

  // --- state ----------------------------------------------------------------------
  // Declared first: the queries below are bound to it and must go before it.
  SqlDatabase Connection;
  // The single statements of this class (writers, readers, table checks).
  SqlQuery StatementQuery{Connection};
  // Handed to the game record's reader; other parts read game rows with it.
  SqlQuery GameQuery{Connection};
  // The row set behind the database grids of the reports.
  SqlQuery GridQuery{Connection};
  // The upgrade, LoadGame and the note readers; CheckDuplicates runs on it too, so
  // no caller may walk its rows across those calls.
  SqlQuery WorkQuery{Connection};
  SqlQuery SameDealQuery{Connection};
  // The list of deals the main window walks; it runs DealListSQL.
  SqlQuery DealListQuery{Connection};

  int GameCount = 0;
  QString SQLText;
  // The main query of deals (Show choice, filter, order), rendered for each use.
  TMainQuery DealListSQL;
  // The games the main window walks, as DealListSQL gave them at the last RunDealList.
  TDealList DealList;
  // Reads the deal list from DealListSQL: the one place it is run. On an SQL failure
  // the list is empty and false is returned.
  bool RunDealList();
  // The game a report window or the jump dialog chose for the main window to show.
  QString CurrentID;
  bool IsSQLFile = false;
  bool CheckDuplicatesOnOpen = false;
  QString BufferedID;
  QString FirstID, LastID;
  QString FirstDeal, LastDeal;
  bool Changed = false;
  QStringList Notes;
  QString FullName;
  QString BareName;
  QString SaveAsName;

 protected:
  // A database that opens no file yet (IsValid() False): an owner that first checks
  // what it was asked to open calls OpenFile only when the request stands.
  TBDB() = default;
  // What the public constructor does; once only, on an object made by TBDB().
  void OpenFile(const QString& AFileName, bool ACheckDuplicates);

 private:
  bool OpenExisting();
  bool HasColumns(const QString& ATable, const QStringList& AColumns);
  bool CreateNew();
  bool CreateTables();
  bool UpgradeFile();
  bool CheckPlayerTable();
  bool UpgradeDates();
  bool UpgradeLeads();
  bool RebuildGameTable();
  bool EnsureDealIndex();
  bool FailWrite(const QString& AID, const QString& error);
  bool Writable();

  // The answer of HasSharedDeals, while no game was written since.
  enum class SharedDeals { Unknown, None, Some };
  SharedDeals sharedDeals_ = SharedDeals::Unknown;
  bool valid_ = false;
  bool writeFailed_ = false;
  QString workName_;  // the new file beside FullName while a conversion writes it
  bool bulk_ = false;
  QString bulkJournal_, bulkSynchronous_, bulkCache_;  // the settings BeginBulkWrite changed
  SqlQuery dataWriter_{Connection};
  SqlQuery gameWriter_{Connection};
  // LoadDataRows keeps its statement compiled here: on WorkQuery it would be compiled
  // afresh for every game that LoadGame reads, as LoadGame leaves WorkQuery on the row.
  SqlQuery dataRowsReader_{Connection};
  // ReadData's own statement: on WorkQuery it would close the row LoadGame leaves
  // there for its caller.
  SqlQuery dataReader_{Connection};
};

// The kind of a PBN section tag: "Auction" 3, "Play" 4, "OptimumPlayTable" 5,
// "OptimumResultTable" 6, "PlayTimeTable" 7, "ScoreTable" 8, "TotalScoreTable" 9,
// another tag ending in "Table" (not at its start) 10, else 0.
int SectionTagKind(const QString& ATag);
