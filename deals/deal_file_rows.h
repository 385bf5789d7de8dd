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

 private:
  SqlDatabase& connection_;
};
