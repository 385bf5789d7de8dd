#include "deals/deal_file_rows.h"

#include "deals/sqlite_db.h"

namespace {

// The query without a trailing ";" and blanks, so that it can stand inside another.
QString Bare(const QString& sql) {
  QString s = sql.trimmed();
  while (s.endsWith(QLatin1Char(';'))) s = s.left(s.size() - 1).trimmed();
  return s;
}

}  // namespace

bool TDealFileRows::ColumnNames(const QString& Sql, QStringList& Names) {
  Names.clear();
  SqlQuery q(connection_);
  if (!q.Prepare(Bare(Sql) + QStringLiteral(" LIMIT 0"))) return false;
  for (int c = 0; c < q.ColumnCount(); ++c) Names << q.ColumnName(c);
  return true;
}

int64_t TDealFileRows::RowCount(const QString& Sql) {
  SqlQuery q(connection_);
  if (!q.Open(QStringLiteral("SELECT count(*) FROM (") + Bare(Sql) + QLatin1Char(')'))) return -1;
  return q.Eof() ? 0 : q.Integer(0);
}

bool TDealFileRows::FetchRows(const QString& Sql, int64_t First, int Count, std::vector<QStringList>& Rows) {
  Rows.clear();
  SqlQuery q(connection_);
  if (!q.Prepare(QStringLiteral("SELECT * FROM (") + Bare(Sql) + QStringLiteral(") LIMIT ?1 OFFSET ?2")) ||
      !q.Bind(1, int64_t(Count)) || !q.Bind(2, First) || !q.Open())
    return false;
  const int columns = q.ColumnCount();
  for (; !q.Eof(); q.Next()) {
    QStringList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) row << q.LongText(c);
    Rows.push_back(std::move(row));
  }
  return true;
}

bool TDealFileRows::ForEachRow(const QString& Sql, const std::function<bool(const QStringList&)>& Row) {
  SqlQuery q(connection_);
  if (!q.Open(Bare(Sql))) return false;
  const int columns = q.ColumnCount();
  QStringList row;
  for (; !q.Eof(); q.Next()) {
    row.clear();
    for (int c = 0; c < columns; ++c) row << q.LongText(c);
    if (!Row(row)) break;
  }
  return q.LastError().isEmpty();
}
