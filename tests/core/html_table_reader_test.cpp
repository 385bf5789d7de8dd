/*
 * Tests ReadHTMLTable, which fills the global arrays HTMLHeaders and HTMLGrid and returns how many
 * rows it read, together with CellText, HTMLCell and ResetHTMLTableGlobals. The fixture clears the
 * grid before each test and holds a RecordingFeedback that catches the one "Too many cols or rows"
 * message. The grid is global, so a later read keeps cells from an earlier one that it does not
 * overwrite, and one test depends on that. Headers, unlike cells, are cleared on every read.
 */
#include "core/html_table_reader.h"

#include "common/fixtures.h"
#include "core/file_helpers.h"
#include "core/recording_feedback.h"

#include <gtest/gtest.h>

namespace {

// Lines are joined with LF, so the table markup reaches the reader as one string.
QString Fixture(const char* name) {
  QStringList lines;
  EXPECT_TRUE(LoadTextFileUTF8(lines, FixturePath(QStringLiteral("html/") + name)));
  return lines.join(u'\n');
}

// Builds rows by cols cells whose text is "row.col", with no closing table tag; Rows(2, 3) ends
// with the cell "1.2".
QString Rows(int rows, int cols) {
  QString html = "<table>";
  for (int r = 0; r < rows; ++r) {
    html += "<tr>";
    for (int c = 0; c < cols; ++c) html += QStringLiteral("<td>%1.%2</td>").arg(r).arg(c);
    html += "</tr>";
  }
  return html;
}

class HtmlTableReader : public ::testing::Test {
 protected:
  void SetUp() override { ClearHTMLGrid(); }
  RecordingFeedback feedback;
};

}  // namespace

TEST_F(HtmlTableReader, ReadsHeadersAndCellsOfAScoreTable) {
  EXPECT_EQ(ReadHTMLTable(Fixture("score_table.html")), 2);
  const QStringList headers = {"Board", "Contract", "Declarer", "Result", "Score", "Score", "MP"};
  for (int c = 0; c < HTMLGridCols; ++c) {
    SCOPED_TRACE(c);
    // Header columns past the seven read stay empty.
    EXPECT_EQ(HTMLHeaders[c], c < headers.size() ? headers[c] : QString());
  }
  // Data rows may be wider than the header row; here nine cells sit under seven headers.
  const QStringList row0 = {"1", "4H", "N", "=", "420", "", "Smith-Jones", "Lee - Ho", "7"};
  const QStringList row1 = {"1", "3DX", "E", "-2", "", "300", "Ann Bo", "Cy - Di", "1"};
  for (int c = 0; c < row0.size(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(HTMLGrid[0][c], row0[c]);
    EXPECT_EQ(HTMLGrid[1][c], row1[c]);
  }
  EXPECT_TRUE(feedback.messages().isEmpty());
}

TEST_F(HtmlTableReader, EndsWithoutTableTagOrAtAnUnclosedTag) {
  const QString html = Rows(3, 2);
  // Reading stops at "</table>" and copes without it, and a row after the closing tag is not read.
  EXPECT_EQ(ReadHTMLTable(html + "</table>"), 3);
  EXPECT_EQ(ReadHTMLTable(html), 3);
  EXPECT_EQ(ReadHTMLTable(html + "</table><tr><td>x</td></tr>"), 3);
  // The returned count leaves out the row whose closing tag is cut.
  EXPECT_EQ(ReadHTMLTable(Rows(2, 2) + "<tr><td>cut</td></tr"), 2);
  EXPECT_EQ(HTMLGrid[2][0], "cut");  // the cell closed before the cut still counts
  EXPECT_EQ(ReadHTMLTable(""), 0);
}

TEST_F(HtmlTableReader, KeepsOlderCellsButClearsHeaders) {
  ReadHTMLTable("<tr><th>A</th></tr>" + Rows(2, 3));
  EXPECT_EQ(HTMLHeaders[0], "A");
  EXPECT_EQ(ReadHTMLTable(Rows(1, 1)), 1);
  EXPECT_EQ(HTMLHeaders[0], "");
  EXPECT_EQ(HTMLGrid[0][0], "0.0");
  // This cell is left over from the earlier three-column table because the second read never
  // touched it.
  EXPECT_EQ(HTMLGrid[1][2], "1.2");  // from the table before
}

TEST_F(HtmlTableReader, WideTableStaysInsideItsColumnsAndSaysSoOnce) {
  EXPECT_EQ(ReadHTMLTable(Fixture("wide_table.html")), 2);
  for (int c = 0; c < HTMLGridCols; ++c) {
    // Only the first HTMLGridCols headers and cells are kept, and the overflow is reported once.
    EXPECT_EQ(HTMLHeaders[c], QStringLiteral("H%1").arg(c));
    EXPECT_EQ(HTMLGrid[1][c], QStringLiteral("r1c%1").arg(c));
  }
  EXPECT_EQ(feedback.texts(), QStringList({"Too many cols or rows"}));
}

TEST_F(HtmlTableReader, HeaderSpansAtTheLastColumnsAreCutOff) {
  QString heads = "<tr>";
  for (int c = 0; c < 14; ++c) heads += QStringLiteral("<th>h%1</th>").arg(c);
  // Fourteen single headers put the span at column 14, so a three-column span keeps only columns
  // 14 and 15. The expected value shows a Contract span naming its second column Declarer.
  ReadHTMLTable(heads + "<th colspan=3>Contract</th><th colspan=2>Score</th></tr>");
  EXPECT_EQ(HTMLHeaders[13], "h13");
  EXPECT_EQ(HTMLHeaders[14], "Contract");
  EXPECT_EQ(HTMLHeaders[15], "Declarer");
  // Unquoted, single-quoted and double-quoted colspan values are all read.
  ReadHTMLTable(heads + "<th>x</th><th colspan='2'>Score</th><th colspan=\"2\">Far</th></tr>");
  EXPECT_EQ(HTMLHeaders[14], "x");
  EXPECT_EQ(HTMLHeaders[15], "Score");
  EXPECT_TRUE(feedback.messages().isEmpty());  // headers beyond the grid go silently
}

TEST_F(HtmlTableReader, LongTableKeepsFiftyRowsAndSaysSoOnce) {
  // The return value counts all 53 rows, but only rows 0 to 49 are stored.
  EXPECT_EQ(ReadHTMLTable(Rows(53, 4)), 53);
  EXPECT_EQ(HTMLGrid[49][3], "49.3");
  EXPECT_EQ(HTMLGrid[50][0], "");  // row 50 is never filled
  EXPECT_EQ(feedback.texts(), QStringList({"Too many cols or rows"}));
}

TEST_F(HtmlTableReader, HeaderCellsThatTakeNoColumn) {
  // N-S, E-W, an empty header and one holding only &nbsp; each take no column. Names lands in
  // column 0, Pair in 1 and 2, Wide in 3 to 14, and Last in 15.
  ReadHTMLTable(
      "<tr><th>N-S</th><th>Names</th><th></th><th>&nbsp;</th><th>E-W</th>"
      "<th colspan=2>Pair</th><th COLSPAN = \"12\">Wide</th><th>Last</th></tr>");
  EXPECT_EQ(HTMLHeaders[0], "Names");
  EXPECT_EQ(HTMLHeaders[1], "Pair");
  EXPECT_EQ(HTMLHeaders[2], "Pair");
  EXPECT_EQ(HTMLHeaders[3], "Wide");
  EXPECT_EQ(HTMLHeaders[15], "Last");
}

TEST_F(HtmlTableReader, BlankHeaderCellKeepsItsColumn) {
  // The names after a header cell with only a blank or markup stay above their data.
  EXPECT_EQ(ReadHTMLTable("<tr><th>Board</th><th> </th><th><b></b></th><th>Score</th></tr>"
                          "<tr><td>1</td><td>N</td><td>x</td><td>420</td></tr>"),
            1);
  // Unlike an empty header, one holding a blank or only markup keeps a column, so Score stays
  // above 420.
  EXPECT_EQ(HTMLHeaders[0], "Board");
  EXPECT_EQ(HTMLHeaders[1], "");
  EXPECT_EQ(HTMLHeaders[2], "");
  EXPECT_EQ(HTMLHeaders[3], "Score");
  EXPECT_EQ(HTMLGrid[0][3], "420");
}

TEST_F(HtmlTableReader, StrayAndUnusualMarkup) {
  // Closing tags with no open cell move nothing; tag names are read in any case and
  // may carry attributes over several lines.
  EXPECT_EQ(ReadHTMLTable("<TR></td><Td\nclass=\"x\">a</TD></td><td>b</td></tr></th>"), 1);
  EXPECT_EQ(HTMLGrid[0][0], "a");
  EXPECT_EQ(HTMLGrid[0][1], "b");
  EXPECT_TRUE(HTMLHeaders[0].isEmpty());
}

TEST(HtmlCellText, ReducesACellToPlainText) {
  struct Case {
    const char* raw;
    const char* text;
  } cases[] = {
      {"<b>4H</b>", "4H"}, {"  a \r\n  b  ", "a b"},
      {"\t x \x01", "x"},  {"<a href=\"x\">Lee</a> - <i>Ho</i>", "Lee - Ho"},
      {"3 < 4", "3 < 4"},  // an unclosed "<" is text
      {"a<br>b", "ab"},    {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    // Tags are removed, runs of whitespace become one space, control characters are dropped and
    // the ends are trimmed.
    EXPECT_EQ(CellText(c.raw), c.text);
  }
  EXPECT_EQ(CellText(QString::fromUtf8("<b>Zoë ♠</b>")), QString::fromUtf8("Zoë ♠"));
}

TEST(HtmlCellText, HTMLCellOutsideTheGridIsEmpty) {
  HTMLGrid[0][15] = "last";
  EXPECT_EQ(HTMLCell(0, 15), "last");
  // Any row or column outside the grid gives empty text instead of an out-of-range read.
  EXPECT_EQ(HTMLCell(0, 16), "");
  EXPECT_EQ(HTMLCell(-1, 0), "");
  EXPECT_EQ(HTMLCell(51, 0), "");
}

TEST(HTMLTableReader, ResetEmptiesGridAndHeaders) {
  ASSERT_GT(ReadHTMLTable(QStringLiteral("<table><tr><th>Board</th></tr><tr><td>7</td></tr></table>")), 0);
  ASSERT_FALSE(HTMLHeaders[0].isEmpty());
  ResetHTMLTableGlobals();
  EXPECT_TRUE(HTMLHeaders[0].isEmpty());
  // Reset must empty every cell, not only the cells a table filled.
  for (int r = 0; r < HTMLGridRows; ++r) {
    for (int c = 0; c < HTMLGridCols; ++c) ASSERT_TRUE(HTMLCell(r, c).isEmpty()) << r << "," << c;
  }
}
