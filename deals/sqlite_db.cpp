#include "deals/sqlite_db.h"

#include "core/whole_file.h"

#include <QStringEncoder>

#include <sqlite3.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cstdio>

namespace {

QString ErrorText(sqlite3* db, int code) {
  // sqlite3_errmsg describes the most recent call on the connection, which is the
  // failing one here; fall back to the code's generic text without a connection.
  if (db != nullptr && sqlite3_errcode(db) != SQLITE_OK) {
    return QString::fromUtf8(sqlite3_errmsg(db));
  }
  return QString::fromUtf8(sqlite3_errstr(code));
}

}  // namespace

// ---------------------------------------------------------------------------
// SqlDatabase

SqlDatabase::SqlDatabase(const QString& fileName, OpenMode mode) { Open(fileName, mode); }

SqlDatabase::~SqlDatabase() {
  Close();
  // Queries outliving the connection keep a dangling pointer otherwise.
  for (SqlQuery* query : queries_) {
    query->db_ = nullptr;
  }
}

bool SqlDatabase::Open(const QString& fileName, OpenMode mode) {
  Close();
  ClearError();
  fileName_ = fileName;
  if (fileName.isEmpty()) {
    SetError(SQLITE_CANTOPEN, QStringLiteral("No file name"));
    return false;
  }
  int flags = SQLITE_OPEN_FULLMUTEX;
  switch (mode) {
    case OpenMode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case OpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case OpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    lastCode_ = rc;
    lastError_ = QStringLiteral("%1: %2").arg(fileName, ErrorText(db, rc));
    sqlite3_close(db);  // a handle comes back even on failure
    return false;
  }
  sqlite3_extended_result_codes(db, 1);
  // Another program reading the file (a backup tool, the sqlite3 shell) holds its lock
  // briefly; waiting a moment beats failing the user's command at once.
  sqlite3_busy_timeout(db, 3000);
  db_ = db;
  return true;
}

void SqlDatabase::Close() {
  if (db_ == nullptr) {
    return;
  }
  // Statements before their connection, else sqlite3_close refuses.
  for (SqlQuery* query : queries_) {
    query->Finalize();
  }
  if (!sqlite3_get_autocommit(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

bool SqlDatabase::IsReadOnly() const { return db_ == nullptr || sqlite3_db_readonly(db_, "main") == 1; }

bool SqlDatabase::IsDatabase() {
  if (db_ == nullptr) {
    return false;
  }
  // The header is only read on the first statement; SQLITE_NOTADB tells a foreign file.
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) {
    SetError(rc);
    return false;
  }
  return true;
}

void SqlDatabase::SetError(int code, const QString& context) {
  lastCode_ = code;
  lastError_ = context.isEmpty() ? ErrorText(db_, code) : context;
}

void SqlDatabase::ClearError() {
  lastCode_ = 0;
  lastError_.clear();
}

bool SqlDatabase::Execute(const QString& sql) {
  if (!EnsureTransaction()) {
    return false;
  }
  return ExecuteDirect(sql);
}

bool SqlDatabase::ExecuteDirect(const QString& sql) {
  if (db_ == nullptr) {
    SetError(SQLITE_MISUSE, QStringLiteral("The database is not open"));
    return false;
  }
  ClearError();
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    lastCode_ = sqlite3_extended_errcode(db_);
    lastError_ = message != nullptr ? QString::fromUtf8(message) : ErrorText(db_, rc);
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool SqlDatabase::Attach(const QString& fileName, const QString& schema, bool readOnly) {
  if (db_ == nullptr) {
    SetError(SQLITE_MISUSE, QStringLiteral("The database is not open"));
    return false;
  }
  ClearError();
  // The name goes in as a bound parameter; as a URI it can carry the read-only mode
  // (Debian builds SQLite with URI file names on).
  QString name = fileName;
  if (readOnly) {
    name = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=ro");
  }
  const QByteArray sql = QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(schema).toUtf8();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    const QByteArray bytes = name.toUtf8();
    rc = sqlite3_bind_text(stmt, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
  }
  if (rc != SQLITE_OK) {
    lastCode_ = sqlite3_extended_errcode(db_);
    lastError_ = QStringLiteral("%1: %2").arg(fileName, ErrorText(db_, rc));
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_OK;
}

bool SqlDatabase::Detach(const QString& schema) {
  return ExecuteDirect(QStringLiteral("DETACH DATABASE %1").arg(schema));
}

bool SqlDatabase::InTransaction() const { return db_ != nullptr && !sqlite3_get_autocommit(db_); }

bool SqlDatabase::EnsureTransaction() {
  if (db_ == nullptr) {
    SetError(SQLITE_MISUSE, QStringLiteral("The database is not open"));
    return false;
  }
  if (InTransaction()) {
    return true;
  }
  return ExecuteDirect(QStringLiteral("BEGIN"));
}

bool SqlDatabase::Commit() {
  if (!InTransaction()) {
    return db_ != nullptr;
  }
  return ExecuteDirect(QStringLiteral("COMMIT"));
}

bool SqlDatabase::Rollback() {
  if (!InTransaction()) {
    return db_ != nullptr;
  }
  return ExecuteDirect(QStringLiteral("ROLLBACK"));
}

bool SqlDatabase::Backup(const QString& targetFile) {
  if (db_ == nullptr) {
    SetError(SQLITE_MISUSE, QStringLiteral("The database is not open"));
    return false;
  }
  ClearError();
  if (sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE) {
    SetError(SQLITE_BUSY, QStringLiteral("Uncommitted changes: commit before the backup"));
    return false;
  }
  // Built beside its target, so that the final rename stays on one file system.
  const QString work = WorkFileBeside(targetFile);
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(work).constData(), &target,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", db_, "main");
    if (backup == nullptr) {
      rc = sqlite3_errcode(target);
    } else {
      // One step copies every page: the source cannot change under it on this thread.
      rc = sqlite3_backup_step(backup, -1);
      const int finish = sqlite3_backup_finish(backup);
      rc = rc == SQLITE_DONE ? finish : rc;
    }
  }
  if (rc != SQLITE_OK) {
    lastCode_ = rc;
    lastError_ = ErrorText(target, rc);
  }
  sqlite3_close(target);
  // A journal the replaced file was left with goes with it: opened beside the copy it
  // would be played back into it.
  QString replaceError;
  if (rc == SQLITE_OK && !ReplaceWithWork(work, targetFile, replaceError)) {
    rc = SQLITE_CANTOPEN;
    lastCode_ = rc;
    lastError_ = QStringLiteral("Cannot replace %1").arg(targetFile);
  }
  if (rc != SQLITE_OK) {
    DropWork(work);
    return false;
  }
  return true;
}

int64_t SqlDatabase::Changes() const { return db_ != nullptr ? sqlite3_changes64(db_) : 0; }

int64_t SqlDatabase::TotalChanges() const { return db_ != nullptr ? sqlite3_total_changes64(db_) : 0; }

int SqlDatabase::SetSortThreads(int AThreads) {
  return db_ != nullptr ? sqlite3_limit(db_, SQLITE_LIMIT_WORKER_THREADS, AThreads) : 0;
}

bool SqlDatabase::HoldsWrites() const {
  return db_ != nullptr && sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE;
}

void SqlDatabase::Attach(SqlQuery* query) { queries_.push_back(query); }

void SqlDatabase::Detach(SqlQuery* query) {
  queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}

// ---------------------------------------------------------------------------
// SqlQuery

SqlQuery::SqlQuery(SqlDatabase& db) : db_(&db) { db.Attach(this); }

SqlQuery::~SqlQuery() {
  Finalize();
  if (db_ != nullptr) {
    db_->Detach(this);
  }
}

void SqlQuery::Finalize() {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  sql_.clear();
  hasRow_ = false;
  names_.clear();
}

void SqlQuery::Fail(int code) {
  sqlite3* handle = db_ != nullptr ? db_->db_ : nullptr;
  lastError_ = ErrorText(handle, code);
  if (db_ != nullptr) {
    db_->lastCode_ = handle != nullptr ? sqlite3_extended_errcode(handle) : code;
    db_->lastError_ = lastError_;
  }
}

bool SqlQuery::Prepare(const QString& sql) {
  hasRow_ = false;
  lastError_.clear();
  if (db_ == nullptr || db_->db_ == nullptr) {
    Finalize();
    lastError_ = QStringLiteral("The database is not open");
    return false;
  }
  // Loops pass the same shared text each time: its address settles it at once.
  if (stmt_ != nullptr &&
      ((sql.constData() == sql_.constData() && sql.size() == sql_.size()) || sql == sql_)) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return true;
  }
  Finalize();
  const QByteArray text = sql.toUtf8();
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db_->db_, text.constData(), static_cast<int>(text.size()), &stmt_, &tail);
  if (rc != SQLITE_OK) {
    Fail(rc);
    Finalize();
    return false;
  }
  // A second statement would be silently ignored by sqlite3_prepare: refuse it.
  if (tail != nullptr) {
    for (const char* p = tail; *p != '\0'; ++p) {
      if (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t' && *p != ';') {
        Finalize();
        lastError_ = QStringLiteral("More than one statement: %1").arg(sql);
        return false;
      }
    }
  }
  if (stmt_ == nullptr) {  // only blanks or a comment
    lastError_ = QStringLiteral("No statement: %1").arg(sql);
    return false;
  }
  sql_ = sql;
  return true;
}

bool SqlQuery::Bind(int index, const QString& value) {
  if (stmt_ == nullptr) {
    return false;
  }
  if (index < 1) {
    Fail(SQLITE_RANGE);
    return false;
  }
  // The text is encoded into a buffer the query keeps per parameter, and SQLite reads
  // it there (SQLITE_STATIC): a loop binding the same parameters game after game
  // allocates nothing. The buffer is only written again by the next Bind of the same
  // parameter, which binds it anew before the statement can run.
  if (bound_.size() < size_t(index)) {
    bound_.resize(size_t(index));
  }
  QByteArray& bytes = bound_[size_t(index - 1)];
  bytes.resize(value.size() * 3);
  QStringEncoder encoder(QStringConverter::Utf8);
  const char* end = encoder.appendToBuffer(bytes.data(), value);
  bytes.truncate(end - bytes.constData());
  // constData() of an empty QByteArray is a real "" pointer, so the empty text binds
  // as '' and not as NULL.
  const int rc = sqlite3_bind_text64(stmt_, index, bytes.constData(),
                                     static_cast<sqlite3_uint64>(bytes.size()), SQLITE_STATIC, SQLITE_UTF8);
  if (rc != SQLITE_OK) {
    Fail(rc);
    return false;
  }
  return true;
}

bool SqlQuery::Bind(int index, int64_t value) {
  if (stmt_ == nullptr) {
    return false;
  }
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) {
    Fail(rc);
    return false;
  }
  return true;
}

bool SqlQuery::BindNull(int index) {
  if (stmt_ == nullptr) {
    return false;
  }
  const int rc = sqlite3_bind_null(stmt_, index);
  if (rc != SQLITE_OK) {
    Fail(rc);
    return false;
  }
  return true;
}

bool SqlQuery::BindID(int index, const QString& id) {
  bool ok = false;
  const qlonglong number = id.trimmed().toLongLong(&ok);
  return ok ? Bind(index, static_cast<int64_t>(number)) : Bind(index, id);
}

bool SqlQuery::BindAll(const QStringList& values) {
  for (int i = 0; i < values.size(); ++i) {
    if (!Bind(i + 1, values[i])) {
      return false;
    }
  }
  return true;
}

bool SqlQuery::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    hasRow_ = true;
    return true;
  }
  hasRow_ = false;
  if (rc != SQLITE_DONE) {
    Fail(rc);
    sqlite3_reset(stmt_);
    return false;
  }
  return true;
}

bool SqlQuery::Rewind() {
  if (stmt_ == nullptr) {
    if (lastError_.isEmpty()) {
      lastError_ = QStringLiteral("No statement prepared");
    }
    return false;
  }
  if (!db_->EnsureTransaction()) {
    lastError_ = db_->LastError();
    return false;
  }
  sqlite3_reset(stmt_);
  return true;
}

bool SqlQuery::Exec() {
  if (!Rewind()) {
    return false;
  }
  do {
    if (!Step()) {
      return false;
    }
  } while (hasRow_);
  // Release the statement at once so that it holds no lock until the next use.
  sqlite3_reset(stmt_);
  return true;
}

bool SqlQuery::Exec(const QString& sql, const QStringList& values) {
  return Prepare(sql) && BindAll(values) && Exec();
}

bool SqlQuery::Open() { return Rewind() && Step(); }

bool SqlQuery::Open(const QString& sql, const QStringList& values) {
  return Prepare(sql) && BindAll(values) && Open();
}

bool SqlQuery::Next() {
  if (stmt_ == nullptr || !hasRow_) {
    return false;
  }
  return Step() && hasRow_;
}

void SqlQuery::Close() {
  hasRow_ = false;
  if (stmt_ != nullptr) {
    sqlite3_reset(stmt_);
  }
}

int SqlQuery::ColumnCount() const { return stmt_ != nullptr ? sqlite3_column_count(stmt_) : 0; }

QString SqlQuery::ColumnName(int column) const {
  if (stmt_ == nullptr || column < 0 || column >= ColumnCount()) {
    return {};
  }
  return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

int SqlQuery::ColumnIndex(const QString& name) const {
  const int count = ColumnCount();
  if (names_.size() != static_cast<size_t>(count)) {
    names_.clear();
    for (int i = 0; i < count; ++i) {
      names_.push_back(ColumnName(i));
    }
  }
  for (int i = 0; i < count; ++i) {
    if (names_[i].compare(name, Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

bool SqlQuery::ValidColumn(int column) const {
  return stmt_ != nullptr && hasRow_ && column >= 0 && column < sqlite3_column_count(stmt_);
}

QString SqlQuery::Text(int column) const {
  if (!ValidColumn(column)) {
    return {};
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int bytes = sqlite3_column_bytes(stmt_, column);
  return text != nullptr ? QString::fromUtf8(text, bytes) : QString();
}

QString SqlQuery::Text(const QString& name) const { return Text(ColumnIndex(name)); }

QByteArrayView SqlQuery::TextBytes(int column) const {
  if (!ValidColumn(column)) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text != nullptr ? QByteArrayView(text, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

double SqlQuery::Real(int column) const {
  return ValidColumn(column) ? sqlite3_column_double(stmt_, column) : 0.0;
}

int64_t SqlQuery::Integer(int column) const {
  return ValidColumn(column) ? sqlite3_column_int64(stmt_, column) : 0;
}

int64_t SqlQuery::Integer(const QString& name) const { return Integer(ColumnIndex(name)); }

bool SqlQuery::IsNull(int column) const {
  return !ValidColumn(column) || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool SqlQuery::IsNull(const QString& name) const { return IsNull(ColumnIndex(name)); }

QString SqlQuery::LongText(int column) const {
  if (!ValidColumn(column)) {
    return {};
  }
  // The blob reading keeps bytes after an embedded NUL, which the text reading of
  // some callers' libraries would cut; the size comes after the pointer by rule.
  const void* data = sqlite3_column_blob(stmt_, column);
  const int bytes = sqlite3_column_bytes(stmt_, column);
  return data != nullptr ? QString::fromUtf8(static_cast<const char*>(data), bytes) : QString();
}

QString SqlQuery::LongText(const QString& name) const { return LongText(ColumnIndex(name)); }
