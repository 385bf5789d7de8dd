// Every writer of a whole file on a full disk: the write is cut short, so the file the
// user had must stay byte for byte, the writer must say it failed and why, and nothing
// may be left beside it. Through Qt's buffered writes a block cut short went unseen and
// the cut file was renamed over the old one with success reported.
#include "common/file_size_limit.h"
#include "controls/bridge_grid_db.h"
#include "core/csv_file.h"
#include "core/row_source.h"
#include "core/translations.h"
#include "core/whole_file.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

class ListRows : public TRowSource {
 public:
  std::vector<QStringList> rows;
  bool ColumnNames(const QString&, QStringList& Names) override {
    Names = {QStringLiteral("Board"), QStringLiteral("Note")};
    return true;
  }
  int64_t RowCount(const QString&) override { return int64_t(rows.size()); }
  bool FetchRows(const QString&, int64_t First, int Count, std::vector<QStringList>& Rows) override {
    Rows.clear();
    for (int64_t i = First; i < First + Count && i < int64_t(rows.size()); ++i)
      Rows.push_back(rows[size_t(i)]);
    return true;
  }
  bool ForEachRow(const QString&, const std::function<bool(const QStringList&)>& Row) override {
    for (const QStringList& r : rows)
      if (!Row(r)) break;
    return true;
  }
};

class ListPages : public TRowPages {
 public:
  explicit ListPages(const std::vector<QStringList>& rows) : rows_(rows) {}
  int64_t Count() const override { return int64_t(rows_.size()); }
  bool Fetch(int64_t First, int Count, std::vector<QStringList>& Rows) override {
    const int64_t size = int64_t(rows_.size());
    Rows.assign(rows_.begin() + std::min(First, size), rows_.begin() + std::min(First + Count, size));
    return true;
  }

 private:
  const std::vector<QStringList>& rows_;
};

QByteArray ReadAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// What a writer reports: success, and the reason it gives when it fails (empty where
// the writer has no way to give one).
struct Result {
  bool ok = false;
  QString reason;
};

TEST(FullDisk, EveryWriterKeepsTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ListRows source;
  // Some thousand bytes: less than Qt's buffer, more than the limit below.
  for (int i = 0; i < 40; ++i) source.rows.push_back({QString::number(i + 1), QString(30, u'n')});
  TBridgeGridDB grid;
  grid.SetRowSource(&source);
  TDBGridColumn board, note;
  board.Column.Title.Caption = board.FieldName = QStringLiteral("Board");
  note.Column.Title.Caption = note.FieldName = QStringLiteral("Note");
  grid.AddColumn(board);
  grid.AddColumn(note);
  ListPages pages(source.rows);

  struct Case {
    const char* id;
    std::function<Result(const QString&)> write;
  } cases[] = {
      {"whole bytes",
       [](const QString& f) {
         Result r;
         r.ok = SaveBytesWhole(QByteArray(3000, 'b'), f, r.reason);
         return r;
       }},
      {"csv lines",
       [&](const QString& f) {
         TCsvFile csv(f, false);
         Result r;
         r.ok = csv.Open();
         for (const QStringList& row : source.rows) r.ok = r.ok && csv.WriteLine(row);
         r.ok = r.ok && csv.Commit();
         r.reason = csv.Error();
         return r;
       }},
      {"grid csv by query",
       [&](const QString& f) {
         Result r;
         r.ok = grid.ExportCSV(f, QStringLiteral("SELECT * FROM t"), nullptr);
         r.reason = grid.ExportError;
         return r;
       }},
      {"grid csv by pages",
       [&](const QString& f) {
         Result r;
         r.ok = grid.ExportCSV(f, pages, {QStringLiteral("Board"), QStringLiteral("Note")}, nullptr);
         r.reason = grid.ExportError;
         return r;
       }},
      {"text catalogue template",
       [](const QString& f) {
         Result r;
         r.ok = WriteTemplateCatalogue(f, &r.reason);
         return r;
       }},
  };
  const QByteArray old = "the user's old file\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString target = dir.filePath(QStringLiteral("target"));
    {
      QFile f(target);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(old);
    }
    Result result;
    {
      FileSizeLimit full(64);
      result = c.write(target);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("target")});
    // With room again the same writer writes the file whole.
    result = c.write(target);
    EXPECT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_GT(QFile(target).size(), 64);
  }
}

}  // namespace
