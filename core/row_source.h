// Rows of an SQL query as texts, for windows that show or export a query of the
// open deal file without reaching for its database: the deal file implements it on
// its own connection (so rows not yet committed show), a test with plain lists.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class TRowSource {
 public:
  virtual ~TRowSource() = default;
  // The query's column names; false when it cannot be run.
  virtual bool ColumnNames(const QString& Sql, QStringList& Names) = 0;
  // Its number of rows; -1 when it cannot be run.
  virtual int64_t RowCount(const QString& Sql) = 0;
  // Rows First .. First + Count - 1 (fewer at the end), each as its column texts.
  virtual bool FetchRows(const QString& Sql, int64_t First, int Count, std::vector<QStringList>& Rows) = 0;
  // Every row in order; Row returns false to stop. False when the query fails.
  virtual bool ForEachRow(const QString& Sql, const std::function<bool(const QStringList&)>& Row) = 0;
};
