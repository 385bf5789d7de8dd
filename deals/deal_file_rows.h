// The rows of queries on an open deal file, read on the file's own connection.
#pragma once

#include "core/row_source.h"

class SqlDatabase;

class TDealFileRows : public TRowSource {
 public:
  // The connection must outlive this object.
  explicit TDealFileRows(SqlDatabase& Connection) : connection_(Connection) {}

  bool ColumnNames(const QString& Sql, QStringList& Names) override;
  int64_t RowCount(const QString& Sql) override;
  bool FetchRows(const QString& Sql, int64_t First, int Count, std::vector<QStringList>& Rows) override;
  bool ForEachRow(const QString& Sql, const std::function<bool(const QStringList&)>& Row) override;
  // A query of one table's rows, without grouping, DISTINCT or aggregates, reads the
  // keys of its rows in its order once, and each page by those keys: a page far down
  // costs no more than the first. Other queries page with OFFSET.
  std::unique_ptr<TRowPages> OpenPages(const QString& Sql) override;

 private:
  QString RowKey(const QString& Table, const QString& Qualifier);

  SqlDatabase& connection_;
};
