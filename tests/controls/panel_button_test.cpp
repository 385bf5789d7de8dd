/*
 * Tests TPanelButton and TCardButton by sending mouse events and reading grabbed images. The
 * TPanelButton tests cover its defaults, the rounding limit, the pressed look, disabled colours,
 * caption layout, the highlight frame and glyph transparency. The TCardButton test covers how card
 * buttons are named and placed on a parent. The globals ButtonZoom, ButtonFrameColor and
 * ButtonFrameWidth are set directly by the tests.
 */
#include "controls/panel_button.h"
#include "controls/card_button.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>

namespace {

QRgb Rgb(TColor c) { return ToQColor(c).rgb(); }

// Only the press reports the left button as held.
void Mouse(QWidget& w, QEvent::Type type) {
  const QPoint at(w.width() / 2, w.height() / 2);
  QMouseEvent e(type, at, w.mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

// The top-most row and left-most column holding the caption's colour.
QPoint InkCorner(const QImage& image, QRgb color) {
  // Starts past the image, so a colour that never appears yields the image size. x and y are
  // minimised separately, so the corner need not be an ink pixel itself.
  QPoint corner(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == color) corner = QPoint(std::min(corner.x(), x), std::min(corner.y(), y));
  return corner;
}

int Count(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
  return n;
}

}  // namespace

TEST(PanelButton, StartsAsTheFormsExpect) {
  TPanelButton button;
  EXPECT_EQ(button.size(), QSize(154, 26));
  EXPECT_EQ(button.Rounding(), 2);
  EXPECT_EQ(button.BevelWidth(), 2);
  EXPECT_EQ(button.BevelOuter(), bvRaised);
  EXPECT_TRUE(button.Font().bold());
  EXPECT_EQ(button.Font().pointSize(), 10);
  EXPECT_EQ(button.DisableColor(), button.Color());
  EXPECT_TRUE(button.Glyph().isNull());
}

TEST(PanelButton, RoundingIsLimitedToHalfTheHeight) {
  TPanelButton button;
  button.SetRounding(20);
  // The limit is half the 26 pixel height, 13; smaller values are kept.
  EXPECT_EQ(button.Rounding(), 13);
  button.SetRounding(10);
  EXPECT_EQ(button.Rounding(), 10);
  button.SetRounding(100);
  EXPECT_EQ(button.Rounding(), 13);
}

TEST(PanelButton, PressingLowersFaceAndShiftsCaption) {
  // The caption moves 2 pixels and one zoom step right, 2 pixels down; the face
  // starts one zoom step lower (its colour a row below that: the face's own outline
  // takes the first row).
  struct Case {
    int zoom;
    QPoint shift;
    int faceDrop;
  } cases[] = {{0, QPoint(4, 2), 2 - 1}, {50, QPoint(5, 2), 3 - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    // ButtonZoom is read by each button made afterwards, so it is reset to 0 after the loop.
    ButtonZoom = c.zoom;
    TPanelButton button;
    button.resize(154, 30);
    button.SetCaption("OK");
    button.SetColor(0x00FFFF);
    button.SetFont(TFont(QFont("DejaVu Sans", 10), 0x0000FF));
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    const QImage up = button.grab().toImage();
    Mouse(button, QEvent::MouseButtonPress);
    EXPECT_TRUE(button.Pressed());
    const QImage down = button.grab().toImage();
    Mouse(button, QEvent::MouseButtonRelease);
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(InkCorner(down, Rgb(0x0000FF)) - InkCorner(up, Rgb(0x0000FF)), c.shift);
    // The first row of face colour in the button's middle column.
    const auto faceTop = [](const QImage& image) {
      for (int y = 0; y < image.height(); ++y)
        if (image.pixel(40, y) == qRgb(255, 255, 0)) return y;
      return -1;
    };
    EXPECT_EQ(faceTop(down) - faceTop(up), c.faceDrop);
    // After the release the button paints exactly as it did before the press.
    EXPECT_EQ(button.grab().toImage(), up);
  }
  ButtonZoom = 0;
}

TEST(PanelButton, DisabledLooksDisabled) {
  TPanelButton button;
  button.SetColor(0x00FFFF);
  button.SetDisableColor(0xC0C0C0);
  button.SetCaption("4!H");
  button.SetFont(TFont(QFont("DejaVu Sans", 12), 0x000000));
  const QImage enabled = button.grab().toImage();
  EXPECT_EQ(enabled.pixel(10, 8), Rgb(0x00FFFF));
  // Pixels of 0x221CA9 appear in the enabled caption; once disabled, the whole caption uses
  // 0xA0A0A0 instead.
  EXPECT_GT(Count(enabled, Rgb(0x221CA9)), 3);
  button.setEnabled(false);
  const QImage disabled = button.grab().toImage();
  EXPECT_EQ(disabled.pixel(10, 8), Rgb(0xC0C0C0));
  EXPECT_EQ(button.FaceColor(), 0xC0C0C0u);
  EXPECT_GT(Count(disabled, Rgb(0xA0A0A0)), 3);  // the caption in the shadow colour
  EXPECT_EQ(Count(disabled, Rgb(0x221CA9)), 0);  // and no red symbol
}

TEST(PanelButton, CaptionStaysOnOneLineOrBreaksInTwoCentredLines) {
  TPanelButton button;
  button.resize(159, 26);
  button.SetCaption("Open File");
  TPanelButton::CaptionLayout one = button.LayOutCaption(159 - 4 - 2);
  EXPECT_EQ(one.Line1, "Open File");
  EXPECT_TRUE(one.Line2.isEmpty());
  button.SetCaption("Change Bottom Player of the file");
  TPanelButton::CaptionLayout two = button.LayOutCaption(159 - 4 - 2);
  EXPECT_FALSE(two.Line2.isEmpty());
  // When the caption breaks in two, Width is the wider of its two lines.
  EXPECT_EQ(two.Width, std::max(two.W1, two.W2));
  EXPECT_LE(two.W1, 159);
  button.resize(159, 44);
  const QImage image = button.grab().toImage();
  EXPECT_FALSE(image.isNull());
}

TEST(PanelButton, HighlightFrameAndGlyph) {
  TPanelButton button;
  button.SetColor(0xFFFFFF);
  ButtonFrameColor = 0x00FF00;
  ButtonFrameWidth = 5;
  // (77, 2) lies near the top edge in the middle of the 154 pixel button. It shows the face colour
  // until highlighting draws the 5 pixel frame there.
  EXPECT_EQ(button.grab().toImage().pixel(77, 2), Rgb(0xFFFFFF));
  button.SetHighlighted(true);
  EXPECT_EQ(button.grab().toImage().pixel(77, 2), Rgb(0x00FF00));
  button.SetHighlighted(false);

  QImage glyph(8, 8, QImage::Format_RGB32);
  glyph.fill(qRgb(255, 0, 255));  // the corner's colour: transparent
  for (int i = 2; i < 6; ++i)
    for (int j = 2; j < 6; ++j) glyph.setPixel(i, j, qRgb(0, 0, 255));
  // No magenta pixel reaches the image, while the 16 blue ones show.
  button.SetGlyph(glyph);
  const QImage image = button.grab().toImage();
  EXPECT_GT(Count(image, qRgb(0, 0, 255)), 10);
  EXPECT_EQ(Count(image, qRgb(255, 0, 255)), 0);
}

TEST(CardButton, NamedCaptionedAndPlaced) {
  QWidget dealPanel;
  dealPanel.resize(200, 500);
  struct Case {
    int suit, rank;
    const char* name;
  } cases[] = {{3, 14, "SA"}, {3, 13, "SK"}, {0, 2, "C2"}, {2, 1, "HX"}, {1, 0, "D0"}, {2, 10, "HT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCardButton* b = new TCardButton(&dealPanel, c.suit, c.rank);
    EXPECT_EQ(b->objectName(), c.name);
    // As the cases show, the name is a suit letter followed by a rank character (14 as A, 13 K, 10
    // T, 1 X, 0 as the digit), and the caption is the name after an exclamation mark.
    EXPECT_EQ(b->Caption(), QStringLiteral("!") + c.name);
    EXPECT_EQ(b->DealtTo, 4);
    EXPECT_EQ(b->Holder(), 4);
    EXPECT_EQ(b->size(), QSize(41, 26));
    EXPECT_EQ(b->Rounding(), 1);
    EXPECT_EQ(b->BevelWidth(), 3);
  }
  const auto* ace = dealPanel.findChild<TCardButton*>("SA");
  const auto* king = dealPanel.findChild<TCardButton*>("SK");
  const auto* two = dealPanel.findChild<TCardButton*>("C2");
  EXPECT_EQ(king->y(), 63);
  EXPECT_LT(ace->y(), king->y());
  EXPECT_EQ(ace->x(), king->x());
  EXPECT_GT(two->x(), ace->x());  // clubs on the right, spades on the left
  // The gap is a fifth of the width left by four 41 pixel columns: (200 - 164) / 5 = 7. The first
  // column starts at 7 + 2 = 9.
  const int gx = (200 - 4 * 41) / 5;
  EXPECT_EQ(ace->x(), gx + 2);
  // Values out of range make a valid button, not a crash.
  TCardButton odd(&dealPanel, 9, 99);
  // Suit 9 and rank 99 are held to the highest suit and rank, giving SA.
  EXPECT_EQ(odd.objectName(), "SA");
}
