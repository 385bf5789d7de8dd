/*
 * Tests the grid cell painter by painting single cells into images and reading their pixels: text
 * kinds rewrite the shown text, alignments move the ink, and check boxes, sort arrows,
 * backgrounds, borders and marks land on known pixels. PaintCell makes the painter's call as a
 * grid does, and InkOf, CountPixels and CountYellowish read the result. The CellPainter fixture
 * sets an English (United States) locale and restores the global seat letters afterwards, because
 * number texts, day texts and seat letters depend on them. Row keys and row selection of
 * TFormatOptions are checked without painting.
 */
#include "controls/bridge_cell_painter.h"

#include "core/bridge_types.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLocale>
#include <QPainter>

namespace {

// Turns a TColor into the QRgb that QImage::pixel returns, so a pixel can be compared with a
// TColor constant.
QRgb Rgb(TColor c) { return ToQColor(c).rgb(); }

// A cell of the given size painted as a grid paints it: the text rectangle 3 pixels
// in from the cell's sides, the painter clipped to the cell.
QImage PaintCell(const QString& Text, const TFormatOptions& Format, int Col = 1, int Row = 1,
                 TGridDrawState State = 0, QSize Size = QSize(120, 24)) {
  QImage image(Size, QImage::Format_RGB32);
  // Magenta marks pixels the painter never touched; BackgroundsSelectionAndTitleLines checks that
  // x = 1 keeps it.
  image.fill(Qt::magenta);
  QPainter p(&image);
  // Clipping to the image stands for the grid's clip to the cell, so anything drawn past the cell
  // is dropped.
  p.setClipRect(QRect(QPoint(0, 0), Size));
  // The text rectangle is 3 pixels in on each side: for the default 120 by 24 cell it is QRect(3,
  // 0, 114, 24).
  DrawBridgeCell(p, Col, Row, QRect(3, 0, Size.width() - 6, Size.height()), State, Text, Format);
  p.end();
  return image;
}

// Columns that hold a pixel other than the background.
struct Ink {
  // All four stay -1 when every pixel is the background, e.g. for a blank cell.
  int left = -1, right = -1, top = -1, bottom = -1;
};
Ink InkOf(const QImage& image, QRgb background) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) {
        // Left and right are the smallest and largest x over all rows; top is the first ink row
        // met and bottom the last, since y only grows.
        if (ink.left < 0 || x < ink.left) ink.left = x;
        if (x > ink.right) ink.right = x;
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
      }
  return ink;
}

int CountPixels(const QImage& image, QRgb color, QRect area = {}) {
  // A null area (the default {}) means the whole image; bounds are inclusive, so QRect(0, y, w, 1)
  // counts exactly one row.
  if (area.isNull()) area = image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == color;
  return n;
}

// Text is drawn smoothed: the arrow's pixels are shades of yellow.
int CountYellowish(const QImage& image, QRect area = {}) {
  if (area.isNull()) area = image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      // A pixel counts when red and green each exceed blue by more than 50, e.g. (200, 180, 40)
      // counts while white or any grey never does; the bool adds 0 or 1.
      n += qRed(p) - qBlue(p) > 50 && qGreen(p) - qBlue(p) > 50;
    }
  return n;
}

TFormatOptions PlainFormat() {
  TFormatOptions f;
  f.CellColor = clWhite;
  f.Font = TFont(QFont(QStringLiteral("DejaVu Sans"), 10), clBlack);
  // One fixed row, matching the tests that paint row 0 with gdFixed as a title cell.
  f.FixedRowCount = 1;
  return f;
}

class CellPainter : public ::testing::Test {
 protected:
  void SetUp() override {
    // QLocale() copies the current default before it is replaced, so TearDown gives later tests
    // back the locale they had; TrSeatLetters is global and one test rewrites it.
    saved_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    savedLetters_ = TrSeatLetters;
  }
  void TearDown() override {
    QLocale::setDefault(saved_);
    TrSeatLetters = savedLetters_;
  }
  QLocale saved_;
  std::array<QString, 4> savedLetters_;
};

}  // namespace

TEST(CellText, SplitsAtTheFirstSeparatorAndTrimsOnlyThen) {
  QString a, b;
  // The parts are trimmed only when the separator is found; without it the whole text, spaces and
  // all, stays in the first part and the second is emptied. The width check shows the short part
  // before the separator adds nothing.
  SplitCellText(QStringLiteral("  East \r\n West "), a, b, QStringLiteral("\r\n"));
  EXPECT_EQ(a, "East");
  EXPECT_EQ(b, "West");
  SplitCellText(QStringLiteral(" one "), a, b, QStringLiteral(";"));
  EXPECT_EQ(a, " one ");
  EXPECT_TRUE(b.isEmpty());
  const QFont font(QStringLiteral("DejaVu Sans"), 10);
  EXPECT_EQ(CellTextWidth(font, QStringLiteral("a;wwwww"), QStringLiteral(";")),
            CellTextWidth(font, QStringLiteral("wwwww"), QStringLiteral(";")));
}

TEST_F(CellPainter, TextKindsChangeTheTextDrawn) {
  // The letters stand for the four seats in order, so E is shown as O.
  TrSeatLetters = {"N", "O", "S", "W"};
  // Kind 1 is a bridge text, 2 a number with Decimals places, 3 a day number, 0 plain text; e.g.
  // 1234567 with two decimals becomes 1,234,567.00 in the English locale, and the unreadable 1,2a
  // only loses its comma.
  struct Case {
    const char* id;
    int kind, decimals;
    const char* in;
    const char* out;
  } cases[] = {
      {"contract gets its marker", 1, 0, "4S N", "4!S N"},
      {"seat letters translated", 1, 0, "3!H E", "3!H O"},
      {"two characters stay", 1, 0, "1S", "1S"},
      {"pass never marked", 1, 0, "Pass", "Pass"},
      {"double never marked", 1, 0, "XX", "XX"},
      {"lower-case pass never marked", 1, 0, "pass", "pass"},
      {"number with separators", 2, 2, "1234567", "1,234,567.00"},
      {"number without decimals", 2, 0, "1,250.4", "1,250"},
      {"unreadable number loses commas", 2, 0, "1,2a", "12a"},
      {"the unread value itself", 2, 0, "-987654", "-987654"},
      {"day number", 3, 0, "45000", "3/15/23"},
      {"day zero stays", 3, 0, "0", "0"},
      {"no day number", 3, 0, "x", "x"},
      {"plain text untouched", 0, 0, "4S N", "4S N"},
  };
  TFormatOptions f = PlainFormat();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // One format is reused; only TextKind and Decimals change between cases.
    f.TextKind = uint8_t(c.kind);
    f.Decimals = c.decimals;
    EXPECT_EQ(BridgeCellText(QString::fromUtf8(c.in), f), QString::fromUtf8(c.out));
  }
}

TEST_F(CellPainter, EmptyOrBlankTextGetsOnlyTheBackground) {
  TFormatOptions f = PlainFormat();
  // Sorting, a raised look and a border are all set, and row 0 of sorted column 1 is where an
  // arrow could go, so the test shows none of them draws for blank text.
  f.SortedColumn = 1;
  f.Raised = true;
  f.BorderMode = 1;
  f.BorderColor = 0x0000FF;
  for (const QString& text : {QString(), QStringLiteral(" ")}) {
    const QImage image = PaintCell(text, f, 1, 0);
    // Every pixel is white: the background covers the 3-pixel strips beside the text rectangle
    // too, unlike with HighlightSelection.
    EXPECT_EQ(CountPixels(image, Rgb(clWhite)), image.width() * image.height());
  }
}

TEST_F(CellPainter, HorizontalAlignments) {
  TFormatOptions f = PlainFormat();
  const QFont& font = f.Font;
  const int W = 120 - 6;  // text rectangle from x = 3
  // ContentWidths[1] is the width of 420, the widest content of column 1, which the block
  // alignments use.
  f.ContentWidths = {0, CellTextWidth(font, QStringLiteral("420"), QStringLiteral(";"))};
  struct Case {
    int align;
    const char* text;
    int expectedLeft;
  };
  const int tw = CellTextWidth(font, QStringLiteral("420"), QStringLiteral(";"));
  // ContentMargin comes off the content width before the block is centred; for align 4 the ink is
  // expected at 3 + (114 - cw) / 2 + 2.
  const int cw = f.ContentWidths[1] - f.ContentMargin;
  // Align 0 starts 2 pixels in, 1 ends on the right edge and 2 centres the text; the check allows
  // 2 pixels because glyph bearings shift the ink.
  const Case cases[] = {{0, "420", 3 + 2},
                        {1, "420", 3 + W - tw},
                        {2, "420", 3 + (W - tw) / 2},
                        {7, "420", 3 + 2},  // unknown values act as 0
                        {4, "420", 3 + (W - cw) / 2 + 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    f.HorzAlign = uint8_t(c.align);
    const Ink ink = InkOf(PaintCell(c.text, f), Rgb(clWhite));
    EXPECT_NEAR(ink.left, c.expectedLeft, 2);
  }
  // Right edge of a block: 7, 10 and 420 end on one edge; left edge: they start on one.
  for (int align : {3, 4}) {
    SCOPED_TRACE(align);
    f.HorzAlign = uint8_t(align);
    // Align 3 keeps the right ink edges of 7, 10 and 420 together and align 4 the left edges,
    // within one pixel.
    std::vector<int> edges;
    for (const char* text : {"7", "10", "420"}) {
      const Ink ink = InkOf(PaintCell(text, f), Rgb(clWhite));
      edges.push_back(align == 3 ? ink.right : ink.left);
    }
    EXPECT_NEAR(edges[0], edges[2], 1);
    EXPECT_NEAR(edges[1], edges[2], 1);
  }
  // The block is centred in the cell.
  f.HorzAlign = 3;
  const Ink widest = InkOf(PaintCell("420", f), Rgb(clWhite));
  // The widest text fills the block, so its left margin from x = 3 and its right margin to x = 116
  // differ by at most 10 when the block is centred.
  EXPECT_NEAR(widest.left - 3, 3 + W - 1 - widest.right, 10);
}

TEST_F(CellPainter, VerticalAlignments) {
  TFormatOptions f = PlainFormat();
  const QSize size(60, 40);
  f.VertAlign = 0;
  // A 40-pixel cell leaves room to move, and Hg reaches both above and below the line; the checks
  // order VertAlign 0 as top, 2 as middle and 1 as bottom.
  const Ink top = InkOf(PaintCell("Hg", f, 1, 1, 0, size), Rgb(clWhite));
  f.VertAlign = 2;
  const Ink middle = InkOf(PaintCell("Hg", f, 1, 1, 0, size), Rgb(clWhite));
  f.VertAlign = 1;
  const Ink bottom = InkOf(PaintCell("Hg", f, 1, 1, 0, size), Rgb(clWhite));
  EXPECT_LT(top.top, middle.top);
  EXPECT_LT(middle.top, bottom.top);
  EXPECT_LE(bottom.bottom, 39);
  // The middle start lies halfway between the top and bottom starts, within a pixel.
  EXPECT_NEAR(middle.top - top.top, (bottom.top - top.top) / 2, 1);
}

TEST_F(CellPainter, TwoLinesAreCentredWhateverTheAlignment) {
  TFormatOptions f = PlainFormat();
  f.HorzAlign = 0;
  const QSize size(120, 40);
  // CRLF splits the text into two lines; they are centred although HorzAlign is 0, and together
  // are taller than one font line.
  const Ink ink = InkOf(PaintCell(QStringLiteral("East\r\nWest"), f, 1, 1, 0, size), Rgb(clWhite));
  EXPECT_NEAR(ink.left - 3, 120 - 3 - 1 - ink.right, 4);
  EXPECT_GT(ink.bottom - ink.top, QFontMetrics(f.Font).height());
}

TEST_F(CellPainter, CheckBoxes) {
  TFormatOptions f = PlainFormat();
  f.TextKind = 4;
  f.VertAlign = 0;
  // The two pictures must differ, or a wrong choice below would still compare equal.
  ASSERT_EQ(f.CheckBoxPictures[0].size(), QSize(13, 13));
  ASSERT_NE(f.CheckBoxPictures[0], f.CheckBoxPictures[1]);
  struct Case {
    const char* text;
    int picture;
  } cases[] = {{"0", 0}, {"1", 1}, {"True", 1}, {"-", 1}};
  // 0 shows picture 0; 1, True and even - show picture 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QImage image = PaintCell(c.text, f);
    // x 2 from the text rectangle (which starts at 3), y 0 plus 1.
    const QImage drawn = image.copy(5, 1, 13, 13).convertToFormat(QImage::Format_RGB32);
    // Both sides are converted to RGB32, so the comparison is pixel by pixel in one format.
    EXPECT_EQ(drawn, f.CheckBoxPictures[c.picture].convertToFormat(QImage::Format_RGB32));
  }
}

TEST_F(CellPainter, SortArrowOnlyInTheTitleRowOfTheSortedColumn) {
  TFormatOptions f = PlainFormat();
  // A dark grey cell keeps the background from counting as yellowish.
  f.CellColor = 0x404040;
  f.SortedColumn = 1;
  const QSize size(80, 24);
  // Where the widest row of the arrow's pixels lies: its head.
  const auto headInUpperHalf = [&](const QImage& image) {
    // bestRow is the row with most yellowish pixels, the head; with >, the first such row wins a
    // tie.
    int bestRow = -1, bestCount = 0, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      const int n = CountYellowish(image, QRect(0, y, image.width(), 1));
      if (n > 0 && top < 0) top = y;
      if (n > 0) bottom = y;
      if (n > bestCount) bestCount = n, bestRow = y;
    }
    // True when the head lies nearer the arrow's top than its bottom, e.g. rows 8 to 16 with the
    // head at 9 give 1 < 7.
    return bestRow - top < bottom - bestRow;
  };
  f.SortAscending = true;
  // Row 0 with gdFixed is the title cell of sorted column 1.
  const QImage up = PaintCell("Score", f, 1, 0, gdFixed, size);
  EXPECT_GT(CountYellowish(up), 4);
  EXPECT_TRUE(headInUpperHalf(up));
  f.SortAscending = false;
  const QImage down = PaintCell("Score", f, 1, 0, gdFixed, size);
  EXPECT_GT(CountYellowish(down), 4);
  EXPECT_FALSE(headInUpperHalf(down));
  // Neither a data row nor another column's title gets an arrow.
  EXPECT_EQ(CountYellowish(PaintCell("Score", f, 1, 1, 0, size)), 0);
  EXPECT_EQ(CountYellowish(PaintCell("Score", f, 2, 0, gdFixed, size)), 0);
}

TEST_F(CellPainter, BridgeTextsShowSuitSymbolsInTheirColours) {
  TFormatOptions f = PlainFormat();
  // The colour the H suit symbol is painted in: kind 1 marks and colours 4H N, plain kind 0 leaves
  // it uncoloured, but an already marked 4!H is coloured even as plain text.
  const QRgb red = Rgb(0x221CA9);
  f.TextKind = 1;
  EXPECT_GT(CountPixels(PaintCell("4H N", f), red), 3);
  f.TextKind = 0;
  EXPECT_EQ(CountPixels(PaintCell("4H N", f), red), 0);
  EXPECT_GT(CountPixels(PaintCell("4!H N", f), red), 3);
}

TEST_F(CellPainter, BackgroundsSelectionAndTitleLines) {
  TFormatOptions f = PlainFormat();
  // With HighlightSelection a selected or highlighted row turns silver, except cells already
  // coloured clSelection or clBtnFace.
  f.HighlightSelection = true;
  struct Case {
    const char* id;
    TColor cell;
    TGridDrawState state;
    TColor expected;
  } cases[] = {
      {"plain", clWhite, 0, clWhite},
      {"selected", clWhite, gdSelected, clSilver},
      {"highlighted row", 0x00FF00, gdRowHighlight, clSilver},
      {"selected keeps selection colour", clSelection, gdSelected, clSelection},
      {"current-deal colour never highlighted", clBtnFace, gdSelected, clBtnFace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    f.CellColor = c.cell;
    // With HighlightSelection the background stays inside the text rectangle.
    const QImage image = PaintCell(" ", f, 1, 1, c.state);
    // (60, 12) lies inside the text rectangle; (1, 12) lies in the strip left of it, which stays
    // magenta.
    EXPECT_EQ(image.pixel(60, 12), Rgb(c.expected));
    EXPECT_EQ(image.pixel(1, 12), qRgb(255, 0, 255));
  }
  TFormatOptions title = PlainFormat();
  title.CellColor = 0x808000;
  // A fixed title cell gets a raised edge: white along the top row and left column, grey at x =
  // 118.
  const QImage image = PaintCell("Title", title, 1, 0, gdFixed);
  EXPECT_EQ(image.pixel(40, 0), qRgb(255, 255, 255));  // white top line
  EXPECT_EQ(image.pixel(0, 12), qRgb(255, 255, 255));  // white left line
  EXPECT_EQ(image.pixel(118, 12), Rgb(clGray));        // grey right line
}

TEST_F(CellPainter, HatchBorderFrameAndMarks) {
  TFormatOptions f = PlainFormat();
  f.HatchColor = 0x0000FF;
  // More than 30 pixels of the hatch colour show hatching even on a one-character cell.
  EXPECT_GT(CountPixels(PaintCell("7", f), Rgb(0x0000FF)), 30);
  f.HatchColor = clNoHatch;

  // All four sides of a bordered cell show inside the cell.
  f.BorderMode = 1;
  f.BorderColor = 0xFF0000;
  const QImage bordered = PaintCell("7", f);
  // The border colour as painted, checked at the middle of all four edges: y 0 and 23, x 0 and
  // 119.
  const QRgb blue = Rgb(0xFF0000);
  EXPECT_EQ(bordered.pixel(60, 0), blue);
  EXPECT_EQ(bordered.pixel(60, 23), blue);
  EXPECT_EQ(bordered.pixel(0, 12), blue);
  EXPECT_EQ(bordered.pixel(119, 12), blue);
  f.BorderSides = 1 | 4;  // top and left only
  const QImage twoSides = PaintCell("7", f);
  EXPECT_EQ(twoSides.pixel(60, 0), blue);
  // With only bits 1 and 4 in BorderSides the bottom and right edges lose the border.
  EXPECT_NE(twoSides.pixel(60, 23), blue);
  EXPECT_NE(twoSides.pixel(119, 12), blue);
  f.BorderMode = 0;

  f.TopLine = 2;
  f.UnderLine = 3;
  f.UnderLineColor = 0xEB6464;
  // TopLine 2 paints black at y = 1 with white below it; UnderLine 3 paints its colour at y = 21
  // with white above it.
  const QImage marked = PaintCell("7", f);
  EXPECT_EQ(marked.pixel(60, 1), Rgb(clBlack));
  EXPECT_EQ(marked.pixel(60, 2), Rgb(clWhite));
  EXPECT_EQ(marked.pixel(60, 21), Rgb(0xEB6464));
  EXPECT_EQ(marked.pixel(60, 20), Rgb(clWhite));
  f.TopLine = f.UnderLine = 0;

  f.Framed = true;
  const QImage framed = PaintCell("7", f);
  EXPECT_EQ(framed.pixel(60, 0), Rgb(clSilver));
  EXPECT_EQ(framed.pixel(0, 12), Rgb(clSilver));
  // Reset turns Framed off again.
  f.Reset();
  EXPECT_FALSE(f.Framed);
}

TEST(FormatOptions, RowKeysAndSelection) {
  // RowKey pads to six digits with the sign in front, and leaves longer numbers whole.
  EXPECT_EQ(RowKey(42), "000042");
  EXPECT_EQ(RowKey(1234567), "1234567");
  EXPECT_EQ(RowKey(0), "000000");
  EXPECT_EQ(RowKey(-5), "-000005");
  TFormatOptions f;
  EXPECT_FALSE(f.IsRowSelected(42, false));
  f.SelectRow(42, true);
  f.SelectRow(7, true);
  // Key 7 comes before 42 although it was selected after it.
  EXPECT_EQ(f.SelectedKeys, (QStringList{"000007", "000042"}));
  // Adding without toggling stores a key twice; one toggle then leaves it selected.
  f.SelectRow(42, false);
  EXPECT_EQ(f.SelectedKeys.count("000042"), 2);
  f.SelectRow(42, true);
  EXPECT_TRUE(f.IsRowSelected(42, false));
  f.SelectRow(42, true);
  EXPECT_FALSE(f.IsRowSelected(42, false));
  f.CellState = gdSelected;
  // With CellState gdSelected, IsRowSelected(…, true) answers true even for row 99, which was
  // never selected.
  EXPECT_TRUE(f.IsRowSelected(99, true));
  f.ClearSelection();
  EXPECT_TRUE(f.SelectedKeys.isEmpty());
}
