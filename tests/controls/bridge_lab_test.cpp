/*
 * These tests check TBridgeLab by grabbing it and counting pixels: the colour of suit symbols, the
 * placement of lines, the alignments, wrapping through the static WrapText, the disabled look, and
 * an empty caption leaving the parent visible. WhiteLabel gives a white background and a black
 * font, so any non-white pixel is ink.
 */
#include "controls/bridge_lab.h"

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QImage>

namespace {

QRgb Rgb(TColor c) { return ToQColor(c).rgb(); }

// Counts the pixels whose summed per-channel distance from the colour is below the tolerance; the
// comparison adds 0 or 1. A pixel 10 away in each channel sums to 30 and counts under the default
// 40.
int CountNear(const QImage& image, QRgb color, int tolerance = 40) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      n += std::abs(qRed(p) - qRed(color)) + std::abs(qGreen(p) - qGreen(color)) +
               std::abs(qBlue(p) - qBlue(color)) <
           tolerance;
    }
  return n;
}

// Rows that hold ink (pixels other than the label's white background).
std::vector<int> InkRows(const QImage& image) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        rows.push_back(y);
        break;
      }
  return rows;
}

std::unique_ptr<TBridgeLab> WhiteLabel(const QString& caption, QSize size = QSize(160, 24)) {
  auto lab = std::make_unique<TBridgeLab>();
  // ParentColor is switched off so that the label's own white is the colour under test.
  lab->SetParentColor(false);
  lab->SetColor(0xFFFFFF);
  lab->SetFont(TFont(QFont("DejaVu Sans", 12), 0x000000));
  lab->resize(size);
  lab->SetCaption(caption);
  return lab;
}

}  // namespace

TEST(BridgeLab, StartsAsTheFormsExpect) {
  TBridgeLab lab;
  // Default size and caption, and parent colour on.
  EXPECT_EQ(lab.size(), QSize(53, 16));
  EXPECT_EQ(lab.Caption(), "4!N N");
  EXPECT_TRUE(lab.ParentColor());
  EXPECT_FALSE(lab.WordWrap);
  EXPECT_FALSE(lab.CommaOnly);
  EXPECT_EQ(lab.Font().pointSize(), 12);
}

TEST(BridgeLab, ContractShowsTheSuitSymbolInItsColour) {
  auto lab = WhiteLabel("4!H N");
  // "4!H" shows the symbol colour while "4H" shows none of it, so a "!" before the letter is what
  // turns it into a coloured symbol.
  EXPECT_GT(CountNear(lab->grab().toImage(), Rgb(0x221CA9)), 5);
  auto plain = WhiteLabel("4H N");
  EXPECT_EQ(CountNear(plain->grab().toImage(), Rgb(0x221CA9)), 0);
}

TEST(BridgeLab, LinesGoBelowEachOther) {
  auto lab = WhiteLabel(QStringLiteral("1!C") + TBridgeLab::LineBreak + "2!D" + TBridgeLab::LineBreak + "3!H",
                        QSize(160, 90));
  const std::vector<int> rows = InkRows(lab->grab().toImage());
  ASSERT_FALSE(rows.empty());
  // One line's step is the font height plus 3. With three lines the last ink row must fall between
  // two and three steps down.
  const int lineHeight = QFontMetrics(lab->Font(), lab.get()).height() + 3;
  // Three bands of ink, each starting one line height and 3 pixels below the last.
  EXPECT_GE(rows.back(), 2 * lineHeight);
  EXPECT_LT(rows.back(), 3 * lineHeight);
  int bands = 1;
  // A new band starts wherever the next ink row is not directly below the previous one.
  for (size_t i = 1; i < rows.size(); ++i) bands += rows[i] > rows[i - 1] + 1;
  EXPECT_EQ(bands, 3);
}

TEST(BridgeLab, AlignmentsPlaceTheLine) {
  const auto inkLeft = [](TBridgeLab& lab) {
    const QImage image = lab.grab().toImage();
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != qRgb(255, 255, 255)) return x;
    return -1;
  };
  auto lab = WhiteLabel("3!N", QSize(200, 24));
  // By these expectations, 0 is left, 2 is centre and 1 is right: left ink starts within 3 pixels,
  // centre ink past 60 of 200, and right ink at least 40 further on.
  lab->SetAlignment(0);
  const int left = inkLeft(*lab);
  lab->SetAlignment(2);
  const int centre = inkLeft(*lab);
  lab->SetAlignment(1);
  const int right = inkLeft(*lab);
  EXPECT_LT(left, 3);
  EXPECT_GT(centre, 60);
  EXPECT_GT(right, centre + 40);
}

TEST(BridgeLab, WrapsAtBlanksOrOnlyAfterCommas) {
  const QString names = "North Player, South Player, East Player";
  // A width of 14 characters breaks at the blanks and drops them; "North Player," is 13
  // characters.
  EXPECT_EQ(TBridgeLab::WrapText(names, 14, false), QStringLiteral("North Player,") + TBridgeLab::LineBreak +
                                                        "South Player," + TBridgeLab::LineBreak +
                                                        "East Player");
  // With commaOnly set, lines may break only after a comma, so every line but the last ends with
  // one.
  const QString commas = TBridgeLab::WrapText(names, 20, true);
  for (const QString& line : commas.split(TBridgeLab::LineBreak))
    EXPECT_TRUE(line.endsWith(',') || line == "East Player") << qPrintable(line);
  // A word longer than the line stays whole.
  EXPECT_EQ(TBridgeLab::WrapText("Abcdefghijkl x", 5, false),
            QStringLiteral("Abcdefghijkl") + TBridgeLab::LineBreak + "x");
  auto lab = WhiteLabel(names, QSize(130, 80));
  lab->WordWrap = true;
  // With WordWrap on, the label wraps to its width divided by 9 characters: 130 / 9 = 14.
  EXPECT_EQ(lab->DisplayText(), TBridgeLab::WrapText(names, 130 / 9, false));
}

TEST(BridgeLab, DisabledLabelsKeepOrGreySymbolsByAlignment) {
  auto lab = WhiteLabel("4!H", QSize(120, 24));
  lab->setEnabled(false);
  lab->SetAlignment(2);
  // Disabled, the symbol keeps its colour at alignment 2 but loses it at alignment 0.
  EXPECT_GT(CountNear(lab->grab().toImage(), Rgb(0x221CA9)), 5);
  lab->SetAlignment(0);
  EXPECT_EQ(CountNear(lab->grab().toImage(), Rgb(0x221CA9)), 0);
}

TEST(BridgeLab, EmptyCaptionLeavesTheParentShowing) {
  QWidget parent;
  parent.resize(100, 40);
  parent.setAutoFillBackground(true);
  QPalette palette = parent.palette();
  palette.setColor(QPalette::Window, QColor(10, 200, 30));
  parent.setPalette(palette);
  TBridgeLab* lab = new TBridgeLab(&parent);
  lab->SetParentColor(false);
  lab->SetColor(0xFFFFFF);
  lab->SetCaption("");
  // With an empty caption the parent's green shows through at (10, 8). With a caption the label
  // paints its white, here at (45, 8), inside the default 53 by 16 size.
  EXPECT_EQ(parent.grab().toImage().pixel(10, 8), qRgb(10, 200, 30));
  lab->SetCaption("x");
  EXPECT_EQ(parent.grab().toImage().pixel(45, 8), qRgb(255, 255, 255));
}
