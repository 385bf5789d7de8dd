// The query grid: ORDER BY rewriting, the CSV export and rows read only as they
// come into view, on a row source made of plain lists.
#include "controls/bridge_grid_db.h"

#include "core/row_source.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <array>

namespace {

// Rows of "SELECT ... FROM t": column names and rows given, every fetch counted.
class ListRows : public TRowSource {
 public:
  // The names and rows answer every query; the SQL text passed to each method is ignored.
  QStringList names;
  std::vector<QStringList> rows;
  int fetches = 0;
  // Totals the rows handed out, so GridRows can check how much the view read.
  int64_t fetchedRows = 0;
  bool ColumnNames(const QString&, QStringList& Names) override {
    Names = names;
    return true;
  }
  int64_t RowCount(const QString&) override { return int64_t(rows.size()); }
  bool FetchRows(const QString&, int64_t First, int Count, std::vector<QStringList>& Rows) override {
    ++fetches;
    Rows.clear();
    // Rows past the end are left out, so a fetch near the bottom returns fewer than Count.
    for (int64_t i = First; i < First + Count && i < int64_t(rows.size()); ++i)
      Rows.push_back(rows[size_t(i)]);
    fetchedRows += int64_t(Rows.size());
    return true;
  }
  bool ForEachRow(const QString&, const std::function<bool(const QStringList&)>& Row) override {
    for (const QStringList& r : rows)
      if (!Row(r)) break;
    return true;
  }
};

// The field name is matched to the source's column names regardless of case, as score finds Score
// in GridCSV.
TDBGridColumn Col(const QString& title, const QString& field) {
  TDBGridColumn c;
  c.Column.Title.Caption = title;
  c.FieldName = field;
  return c;
}

TEST(SortSQL, ClauseReplacedOrAppended) {
  struct Case {
    const char* id;
    const char* sql;
    const char* name;
    uint8_t kind;
    bool ascending;
    const char* expected;
  };
  // The three keys SetSortSQL writes for kind 12 when ascending.
  const QString contractAsc = QStringLiteral(
      "Case SUBSTR(Contract,1,1) WHEN '' then -2 WHEN 'P' then 0 ELSE Substr(Contract,1,1) END  ASC, CASE "
      "SUBSTR(Contract,2,1) WHEN 'C' THEN 1 WHEN 'D' THEN 2 WHEN 'H' THEN 3  WHEN 'S' THEN 4   WHEN 'N' THEN "
      "5 "
      "ELSE 0 END  ASC, Substr(Contract,4,9) ASC");
  // An ORDER BY of the outer query is replaced, leaving two spaces before the new one, or one is
  // appended; the kind picks the key: 0 the bare name, 7 an integer cast, 3 NOCASE, 4 a real cast,
  // 6 values with % after those without.
  const Case cases[] = {
      {"date", "SELECT ID,Date FROM Game ORDER BY ID ASC", "Date", 0, true,
       "SELECT ID,Date FROM Game  ORDER BY Date ASC"},
      {"none", "SELECT * FROM Game", "Board", 7, false,
       "SELECT * FROM Game ORDER BY Cast(Board as Integer) DESC"},
      // A column named Border is no ORDER BY clause, nor is a text holding one.
      {"border", "SELECT Border FROM t WHERE x='order by y' ORDER BY Border", "Border", 3, true,
       "SELECT Border FROM t WHERE x='order by y'  ORDER BY Border COLLATE NOCASE ASC"},
      {"nested", "SELECT * FROM (SELECT * FROM Game ORDER BY ID) AS g", "Score", 4, true,
       "SELECT * FROM (SELECT * FROM Game ORDER BY ID) AS g ORDER BY Cast(Score as Real) ASC"},
      {"percent", "SELECT * FROM Player", "FPIMPs", 6, true,
       "SELECT * FROM Player ORDER BY instr(FPIMPs, \"%\")<>0, Cast(FPIMPs as Real) ASC"},
  };
  TBridgeGridDB grid;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    grid.FormatOptions.SortColumnName = QString::fromLatin1(c.name);
    grid.FormatOptions.SortKind = c.kind;
    grid.FormatOptions.SortAscending = c.ascending;
    QString sql = QString::fromLatin1(c.sql);
    // The first argument is the column index, written back as SortedColumn.
    grid.SetSortSQL(2, sql);
    EXPECT_EQ(sql, QString::fromLatin1(c.expected));
    EXPECT_EQ(grid.FormatOptions.SortedColumn, 2);
  }
  // The contract column sorted twice keeps one clause, every key in the direction.
  grid.FormatOptions.SortColumnName = QStringLiteral("Contract");
  grid.FormatOptions.SortKind = 12;
  QString sql = QStringLiteral("SELECT * FROM Game");
  grid.SetSortSQL(1, sql);
  // Run on its own output, the second call replaces its clause instead of adding another.
  grid.SetSortSQL(1, sql);
  EXPECT_EQ(sql, QStringLiteral("SELECT * FROM Game  ORDER BY ") + contractAsc);
  grid.FormatOptions.SortAscending = false;
  grid.SetSortSQL(1, sql);
  // Turning to descending flips all three keys.
  EXPECT_EQ(sql.count(QStringLiteral(" DESC")), 3);
  EXPECT_EQ(sql.count(QStringLiteral(" ASC")), 0);
}

TEST(GridCSV, PartFormatWithCleanedValues) {
  ListRows source;
  source.names = {QStringLiteral("Board"), QStringLiteral("Score"), QStringLiteral("Note")};
  source.rows = {{QStringLiteral("1"), QStringLiteral("1,250"), QStringLiteral("two\r\nlines")},
                 {QStringLiteral("2"), QStringLiteral("-50"), QStringLiteral("O'Neil \"Jr\"")}};
  TBridgeGridDB grid;
  grid.SetRowSource(&source);
  // The CRLF in this title becomes a space in the header line.
  grid.AddColumn(Col(QStringLiteral("Board\r\nNo"), QStringLiteral("Board")));
  grid.AddColumn(Col(QStringLiteral("Score"), QStringLiteral("score")));
  grid.AddColumn(Col(QStringLiteral("Note"), QStringLiteral("Note")));
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("out.csv"));
  ASSERT_TRUE(grid.ExportCSV(name, QStringLiteral("SELECT * FROM t"), nullptr));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Every line ends with a comma and CRLF; a comma inside a value becomes a colon and a CRLF
  // inside a value two spaces, while quotes and apostrophes stay.
  EXPECT_EQ(f.readAll(), QByteArray("Board No,Score,Note,\r\n"
                                    "1,1:250,two  lines,\r\n"
                                    "2,-50,O'Neil \"Jr\",\r\n"));
  // A column without its field: no file, an earlier one untouched.
  grid.AddColumn(Col(QStringLiteral("Lost"), QStringLiteral("Missing")));
  // A field the source lacks makes the export fail and leaves the earlier file as it was.
  EXPECT_FALSE(grid.ExportCSV(name, QStringLiteral("SELECT * FROM t"), nullptr));
  f.seek(0);
  EXPECT_TRUE(f.readAll().startsWith("Board No,"));
}

TEST(GridRows, ReadAsTheyComeIntoView) {
  ListRows source;
  source.names = {QStringLiteral("ID"), QStringLiteral("Contract")};
  // 100000 rows, far more than the fetch limits checked below allow to be read.
  for (int i = 0; i < 100000; ++i) source.rows.push_back({QString::number(i + 1), QStringLiteral("4S")});
  TBridgeGridDB grid;
  grid.resize(400, 300);
  grid.SetRowSource(&source);
  grid.AddColumn(Col(QStringLiteral("ID"), QStringLiteral("ID")));
  grid.AddColumn(Col(QStringLiteral("Contract"), QStringLiteral("Contract")));
  ASSERT_TRUE(grid.SetSQL(QStringLiteral("SELECT * FROM t")));
  grid.show();
  QImage shot(grid.size(), QImage::Format_ARGB32);
  grid.render(&shot);
  EXPECT_EQ(grid.model()->rowCount(), 100000);
  // The first paint reads at most 512 rows, though the model reports all 100000.
  EXPECT_LE(source.fetchedRows, 512);
  grid.scrollToBottom();
  grid.render(&shot);
  // CellText takes column then row, and row 0 is the title, so row 100000 is the last data row.
  EXPECT_EQ(grid.CellText(0, 100000), QStringLiteral("100000"));
  // Scrolling to the end reads more, but the total stays at most 2048 rows.
  EXPECT_LE(source.fetchedRows, 2048);
  EXPECT_EQ(grid.CellText(1, 0), QStringLiteral("Contract"));
}

}  // namespace

// Columns share out the room left over; a grid too narrow for them keeps every
// column at its natural width (the wider of title and content) and scrolls, where it
// once shrank each below its text.
TEST(GridFit, NarrowGridKeepsNaturalWidths) {
  struct Case {
    int width;
    bool tooWide;
  };
  // The natural widths add up to 250: 600 leaves room over, while at 250 and 40 FitColumns returns
  // true.
  for (const Case& c : {Case{600, false}, Case{250, true}, Case{40, true}}) {
    SCOPED_TRACE(c.width);
    TBridgeGridDB grid;
    for (const char* name : {"A", "B", "C"})
      grid.AddColumn(Col(QString::fromLatin1(name), QString::fromLatin1(name)));
    TFormatOptions& f = grid.FormatOptions;
    f.VisibleColumns = 3;
    f.LastColumn = 2;
    f.RowsOverflow = false;
    // Each natural width is the larger of content and title: 100, 90 and 60.
    f.ContentWidths = {100, 40, 60};
    f.TitleWidths = {50, 90, 60};
    grid.resize(c.width, 200);
    EXPECT_EQ(grid.FitColumns(), c.tooWide);
    const std::array<int, 3> natural = {100, 90, 60};
    int total = 0;
    for (int i = 0; i < 3; ++i) {
      // No column is ever narrower than its natural width.
      EXPECT_GE(grid.columnWidth(i), natural[size_t(i)]) << "column " << i;
      if (c.tooWide) {
        EXPECT_EQ(grid.columnWidth(i), natural[size_t(i)]) << "column " << i;
      }
      total += grid.columnWidth(i);
    }
    if (!c.tooWide) {
      // With room over, the widths add up to at least the grid's width less 2 pixels.
      EXPECT_GE(total, c.width - 2) << "the room left over is shared out";
    }
  }
}
