/*
 * Tests of the worksheet model: row and column counts grow with cells and merges, merges are
 * stored with ordered corners and refused when they overlap or span one cell, negative coordinates
 * land on cell zero, and spreadsheet text loses characters XML cannot hold.
 */
#include "reports/worksheet.h"

#include <gtest/gtest.h>

TEST(Worksheet, RowsAndColumnsFollowCellsAndMerges) {
  Worksheet sheet;
  EXPECT_EQ(sheet.RowCount(), 0);
  sheet.SetText(4, 2, QStringLiteral("x"));
  EXPECT_EQ(sheet.RowCount(), 5);
  EXPECT_EQ(sheet.ColumnCount(), 3);
  // Stored as rows 6–7, columns 5–6; counts are the highest index plus one, so row 7 gives 8 rows.
  ASSERT_TRUE(sheet.Merge(7, 6, 6, 5));  // corners in any order
  EXPECT_EQ(sheet.Merges().front(), (MergedRange{6, 5, 7, 6}));
  EXPECT_EQ(sheet.RowCount(), 8);
  EXPECT_EQ(sheet.ColumnCount(), 7);
  // A width alone adds no column of cells.
  sheet.SetColumnWidth(18, 70);
  EXPECT_EQ(sheet.ColumnCount(), 7);
  EXPECT_EQ(sheet.ColumnWidth(18), 70);
  EXPECT_EQ(sheet.ColumnWidth(17), Worksheet::DefaultColumnWidth);
  sheet.Clear();
  EXPECT_EQ(sheet.RowCount(), 0);
  EXPECT_TRUE(sheet.Merges().isEmpty());
}

TEST(Worksheet, RefusesOverlappingAndSingleCellMerges) {
  Worksheet sheet;
  ASSERT_TRUE(sheet.Merge(1, 6, 2, 6));
  // Shares cell (2, 6) with the first merge, so it is refused.
  EXPECT_FALSE(sheet.Merge(2, 6, 3, 6));
  EXPECT_FALSE(sheet.Merge(0, 5, 1, 7));
  EXPECT_FALSE(sheet.Merge(4, 4, 4, 4));
  EXPECT_TRUE(sheet.Merge(1, 7, 2, 7));
  // A merge's first cell counts as its anchor, not as covered.
  EXPECT_TRUE(sheet.IsCovered(2, 6));
  EXPECT_FALSE(sheet.IsCovered(1, 6));
  EXPECT_NE(sheet.MergeStartingAt(1, 7), nullptr);
}

TEST(Worksheet, NegativeCoordinatesStayOnTheSheet) {
  Worksheet sheet;
  sheet.SetText(-1, -3, QStringLiteral("."));
  EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("."));
  EXPECT_EQ(sheet.RowCount(), 1);
}

TEST(Worksheet, RichOnlyWhenAnotherColourShows) {
  WorksheetCell cell;
  cell.Runs = {{QStringLiteral("1"), QColor()}, {QStringLiteral("\u2666"), Qt::red}};
  EXPECT_TRUE(cell.IsRich());
  EXPECT_EQ(cell.Text(), QStringLiteral("1\u2666"));
  // Black shows the same as no colour, so the cell is plain again.
  cell.Runs[1].Color = Qt::black;
  EXPECT_FALSE(cell.IsRich());
}

TEST(Worksheet, SpreadsheetTextDropsCharactersXmlCannotHold) {
  // Tab and newline are kept; other control characters and 0x7f are dropped, while markup
  // characters are left as they are.
  EXPECT_EQ(SpreadsheetText(QStringLiteral("a\u0001b\u001fc\td\ne\u007f<&>\u00e9")),
            QStringLiteral("abc\td\ne<&>\u00e9"));
  EXPECT_EQ(SpreadsheetText(QString(QChar(0xfffe))), QString());
}
