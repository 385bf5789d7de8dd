// Rows of an SQL query as texts, for windows that show or export a query of the
// open deal file without reaching for its database: the deal file implements it on
// its own connection (so rows not yet committed show), a test with plain lists.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The rows of one run of a query, read a page at a time anywhere in the result.
class TRowPages {
 public:
  virtual ~TRowPages() = default;
  // The number of rows; -1 when the query cannot be run.
  virtual int64_t Count() const = 0;
  // Rows First .. First + Count - 1 (fewer at the end), each as its column texts.
  virtual bool Fetch(int64_t First, int Count, std::vector<QStringList>& Rows) = 0;
};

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
  // Runs Sql for paging through it. This plain form counts the rows now and reads
  // each page with FetchRows; a source that can find a row far down cheaply does
  // better. The source must outlive the pages.
  virtual std::unique_ptr<TRowPages> OpenPages(const QString& Sql);
};

// Paging through FetchRows: each page runs the query again up to its first row.
class TOffsetRowPages : public TRowPages {
 public:
  TOffsetRowPages(TRowSource& Source, const QString& Sql)
      : source_(Source), sql_(Sql), count_(Source.RowCount(Sql)) {}
  int64_t Count() const override { return count_; }
  bool Fetch(int64_t First, int Count, std::vector<QStringList>& Rows) override {
    return source_.FetchRows(sql_, First, Count, Rows);
  }

 private:
  TRowSource& source_;
  QString sql_;
  int64_t count_;
};

inline std::unique_ptr<TRowPages> TRowSource::OpenPages(const QString& Sql) {
  return std::make_unique<TOffsetRowPages>(*this, Sql);
}
