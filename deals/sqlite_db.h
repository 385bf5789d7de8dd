// A thin owner of the SQLite C API for deal files: one connection with its
// always-open transaction, reusable prepared queries whose row sets are read by
// column name or position, direct statements and the online backup.
//
// Transaction model: every statement run through Execute() or a SqlQuery runs
// inside the connection's one transaction, which begins by itself before the
// first statement after a Commit() or Rollback(). ExecuteDirect() bypasses that
// (for "Vacuum", "End Transaction" and the like, which must not be wrapped).
//
// Nothing here throws; failures return false and leave LastError() set.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqlQuery;

class SqlDatabase {
 public:
  enum class OpenMode {
    Create,     // read-write; the file is created when missing
    ReadWrite,  // read-write; fails when the file is missing
    ReadOnly,   // never writes; fails when the file is missing
  };

  SqlDatabase() = default;
  explicit SqlDatabase(const QString& fileName, OpenMode mode = OpenMode::Create);
  // Rolls back what is not committed, finalizes every query's statement, closes.
  ~SqlDatabase();
  SqlDatabase(const SqlDatabase&) = delete;
  SqlDatabase& operator=(const SqlDatabase&) = delete;

  // Closes any connection first. The file itself is only created on the first write,
  // so opening a file that is not a database succeeds here: IsDatabase() tells.
  bool Open(const QString& fileName, OpenMode mode = OpenMode::Create);
  // Uncommitted work is rolled back; queries stay usable after a new Open().
  void Close();

  bool IsOpen() const { return db_ != nullptr; }
  // True when the connection cannot write (opened read-only or the file is write-protected).
  bool IsReadOnly() const;
  // False when the file exists but is no SQLite database (reads sqlite_master to find out).
  bool IsDatabase();
  const QString& FileName() const { return fileName_; }
  const QString& LastError() const { return lastError_; }
  // The extended SQLite result code of the last failure, 0 when none.
  int LastErrorCode() const { return lastCode_; }

  // Runs one or more statements that return no rows inside the open transaction.
  bool Execute(const QString& sql);
  // Sends the text as is, outside the transaction machinery.
  bool ExecuteDirect(const QString& sql);

  // Makes the database file fileName readable under the name schema (a program
  // constant) in this connection's statements. ATTACH must run outside a transaction:
  // commit first. readOnly opens it so that nothing, not even a journal left beside it,
  // is written to that file.
  bool Attach(const QString& fileName, const QString& schema, bool readOnly);
  bool Detach(const QString& schema);

  bool InTransaction() const;
  // Begins the transaction when none is open; Execute() and SqlQuery call it themselves.
  bool EnsureTransaction();
  // Commits the open transaction (true when none is open). The next statement begins
  // a new one.
  bool Commit();
  bool Rollback();

  // Copies the whole database "main" into targetFile through the online-backup
  // interface. The copy is written to a file beside the target and renamed over it
  // only when complete, so an existing target survives a failed backup unchanged.
  // Fails while this connection holds uncommitted writes (SQLite cannot copy from a
  // connection in a write transaction): commit first.
  bool Backup(const QString& targetFile);

  // Rows changed by the last INSERT, UPDATE or DELETE.
  int64_t Changes() const;
  // Rows changed by every INSERT, UPDATE and DELETE since the connection opened.
  int64_t TotalChanges() const;
  // Whether the open transaction has written to the file: another connection to the
  // same file does not see those writes until they are committed.
  bool HoldsWrites() const;
  // The helper threads a sort too big for memory may use for its parts (0: none);
  // returns the number before. Rows that sort equal may then come in another order:
  // only for statements whose ORDER BY ends in a unique key.
  int SetSortThreads(int AThreads);
  sqlite3* Handle() const { return db_; }

 private:
  friend class SqlQuery;
  void SetError(int code, const QString& context = {});
  void ClearError();
  void Attach(SqlQuery* query);
  void Detach(SqlQuery* query);

  sqlite3* db_ = nullptr;
  QString fileName_;
  QString lastError_;
  int lastCode_ = 0;
  std::vector<SqlQuery*> queries_;
};

// A reusable prepared statement on one SqlDatabase, and the row set it yields.
// Parameters count from 1, columns from 0 (SQLite's own conventions).
// The row set of Open() stays valid until the query is prepared, run or closed again.
class SqlQuery {
 public:
  explicit SqlQuery(SqlDatabase& db);
  ~SqlQuery();
  SqlQuery(const SqlQuery&) = delete;
  SqlQuery& operator=(const SqlQuery&) = delete;

  // Compiles sql, unless it is the text already compiled: then the statement is only
  // reset and its bindings cleared, so loops that prepare the same text pay nothing.
  // One statement only: trailing statements are refused.
  bool Prepare(const QString& sql);

  // A null QString binds the empty text, never SQL NULL; use BindNull for that.
  bool Bind(int index, const QString& value);
  bool Bind(int index, int64_t value);
  bool Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
  bool Bind(int index, const char* value) = delete;  // say QStringLiteral
  bool BindNull(int index);
  // Binds an ID text as an integer when it is one, else as the text itself.
  bool BindID(int index, const QString& id);
  // Binds values in order from parameter 1.
  bool BindAll(const QStringList& values);

  // Runs the prepared statement to its end (any rows are discarded).
  bool Exec();
  // Prepare, bind in order, Exec.
  bool Exec(const QString& sql, const QStringList& values = {});
  // Runs the prepared statement and stands on its first row (Eof() when none).
  bool Open();
  // Prepare, bind in order, Open.
  bool Open(const QString& sql, const QStringList& values = {});
  // Moves to the next row; false at the end or on an error (LastError() tells).
  bool Next();
  bool Eof() const { return !hasRow_; }
  // Ends the row set and releases the statement's read lock; the compiled text is kept.
  void Close();

  int ColumnCount() const;
  QString ColumnName(int column) const;
  // Case-insensitive, as SQL names are; -1 when there is no such column.
  int ColumnIndex(const QString& name) const;

  // Values of the current row; a missing column or no row give empty / 0.
  QString Text(int column) const;
  QString Text(const QString& name) const;
  int64_t Integer(int column) const;
  // The value as a number as SQLite converts it (a text's leading number, else 0).
  double Real(int column) const;
  // The value's UTF-8 bytes in place: valid only until the query moves or closes, for
  // loops over many rows that would otherwise copy every text.
  QByteArrayView TextBytes(int column) const;
  int64_t Integer(const QString& name) const;
  bool IsNull(int column) const;
  bool IsNull(const QString& name) const;
  // The value's bytes read whole as UTF-8, whatever their length or content.
  QString LongText(int column) const;
  QString LongText(const QString& name) const;

  const QString& Sql() const { return sql_; }
  const QString& LastError() const { return lastError_; }
  bool IsPrepared() const { return stmt_ != nullptr; }

 private:
  friend class SqlDatabase;
  void Finalize();
  // The prepared statement back at its start, inside the connection's transaction.
  bool Rewind();
  bool Step();
  void Fail(int code);
  bool ValidColumn(int column) const;

  SqlDatabase* db_;
  sqlite3_stmt* stmt_ = nullptr;
  QString sql_;
  QString lastError_;
  bool hasRow_ = false;
  mutable std::vector<QString> names_;
  // The UTF-8 text of each bound parameter (index - 1), read by SQLite in place.
  std::vector<QByteArray> bound_;
};
