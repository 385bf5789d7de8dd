/*
 * Exercises TColorProgress through a shown subclass that counts its paints. The tests cover
 * clamping of the value, the percent it reports, when it repaints, and the pixels each kind draws.
 * The fixture shows a 200 by 24 bar and processes events before each test, so paints reach
 * paintEvent and can be counted.
 */
#include "controls/color_progress.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

namespace {

QRgb Rgb(TColor c) { return ToQColor(c).rgb(); }

// Counts the paints that reach the control.
class CountingProgress : public TColorProgress {
 public:
  int paints = 0;

 protected:
  // The repaint test compares this count around each SetProgress.
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    TColorProgress::paintEvent(event);
  }
};

// A shown progress control with the range the long operations set.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar.resize(200, 24);
    bar.show();
    QCoreApplication::processEvents();  // until the window is exposed
    bar.SetProgress(0);
    bar.SetMinValue(0);
  }
  CountingProgress bar;
};

}  // namespace

TEST_F(ProgressTest, StartsWithItsDefaults) {
  TColorProgress fresh;
  EXPECT_EQ(fresh.size(), QSize(100, 20));
  EXPECT_EQ(fresh.BackColor(), 0xFFFFFFu);
  EXPECT_EQ(fresh.ForeColor(), 0u);
  EXPECT_EQ(fresh.ForeStyle(), Qt::SolidPattern);
  EXPECT_EQ(fresh.Kind(), ckHorizontalBar);
  EXPECT_EQ(fresh.MinValue(), 0);
  EXPECT_EQ(fresh.MaxValue(), 100);
  EXPECT_EQ(fresh.Progress(), 0);
  EXPECT_TRUE(fresh.ShowText());
  EXPECT_FALSE(fresh.ImagePrepared());
}

TEST_F(ProgressTest, ClampsIntoTheRange) {
  bar.SetMaxValue(100);
  bar.SetProgress(-5);
  EXPECT_EQ(bar.Progress(), 0);
  bar.SetProgress(500);
  EXPECT_EQ(bar.Progress(), 100);
  EXPECT_EQ(bar.PercentDone(), 100);
}

TEST_F(ProgressTest, RepaintsOnlyWhenTheWholePercentChanges) {
  bar.SetMaxValue(1000);
  bar.SetProgress(400);
  const int afterFirst = bar.paints;
  bar.SetProgress(400);
  EXPECT_EQ(bar.paints, afterFirst) << "the same value again";
  // 401 of 1000 is still 40 percent, so the value is stored but nothing is painted. Only 410
  // changes the whole percent, and the paint then happens before SetProgress returns.
  bar.SetProgress(401);
  EXPECT_EQ(bar.Progress(), 401);
  EXPECT_EQ(bar.paints, afterFirst) << "still 40 %";
  bar.SetProgress(410);
  EXPECT_EQ(bar.paints, afterFirst + 1) << "41 %, painted before the call returned";
  EXPECT_EQ(bar.LastPercent(), 41);

  // A long operation: 100,000 steps cost about a hundred paints.
  bar.SetProgress(0);
  bar.SetMaxValue(100000);
  const int before = bar.paints;
  // About one paint per whole percent from 1 to 100, however many steps are set.
  for (int i = 1; i <= 100000; ++i) bar.SetProgress(i);
  EXPECT_LE(bar.paints - before, 101);
  EXPECT_GE(bar.paints - before, 100);
}

TEST_F(ProgressTest, PercentIsMeasuredFromZero) {
  bar.SetMaxValue(100);
  bar.SetMinValue(50);
  bar.SetProgress(75);
  // The percent is Progress / MaxValue, 75 of 100, not the share of the 50 to 100 range; the
  // minimum only clamps, turning 10 into 50.
  EXPECT_EQ(bar.PercentDone(), 75);
  bar.SetProgress(10);
  EXPECT_EQ(bar.Progress(), 50);
}

TEST_F(ProgressTest, LoweredMaximumKeepsProgressAndShowsMoreThanAHundred) {
  bar.SetMaxValue(100);
  bar.SetProgress(80);
  bar.SetMaxValue(40);
  EXPECT_EQ(bar.Progress(), 80);
  // 80 against a maximum of 40 gives 200 percent; only the next SetProgress clamps, turning 90
  // into 40.
  EXPECT_EQ(bar.PercentDone(), 200);
  bar.grab();  // paints without trouble
  bar.SetProgress(90);
  EXPECT_EQ(bar.Progress(), 40);
}

TEST_F(ProgressTest, ZeroMaximumIsHarmless) {
  // A file with one deal gives its operation zero steps.
  bar.SetMaxValue(0);
  bar.SetProgress(1);
  // A maximum of 0 clamps the value to 0 and gives 0 percent, with no division by zero; every kind
  // from ckText to ckBitmap must still paint.
  EXPECT_EQ(bar.Progress(), 0);
  EXPECT_EQ(bar.PercentDone(), 0);
  for (int kind = ckText; kind <= ckBitmap; ++kind) {
    bar.SetKind(TColorProgressKind(kind));
    EXPECT_FALSE(bar.grab().isNull());
  }
}

TEST_F(ProgressTest, BarsFillTheirShareInForeColour) {
  bar.SetShowText(false);
  bar.SetBackColor(0xFFFFFF);
  bar.SetForeColor(0x00FF00);
  bar.SetMaxValue(100);

  bar.SetProgress(0);
  QImage image = bar.grab().toImage();
  EXPECT_EQ(image.pixel(20, 12), Rgb(0xFFFFFF)) << "at 0 % only the frame";

  bar.SetProgress(50);
  image = bar.grab().toImage();
  // At 50 percent of the 200 wide bar the fill ends near x 100: x 97 is filled and x 103 is not.
  EXPECT_EQ(image.pixel(20, 12), Rgb(0x00FF00));
  EXPECT_EQ(image.pixel(97, 12), Rgb(0x00FF00));
  EXPECT_EQ(image.pixel(103, 12), Rgb(0xFFFFFF));

  bar.SetKind(ckVerticalBar);
  image = bar.grab().toImage();
  // The vertical bar fills upward, so at 50 percent y 20 of 24 is filled and y 4 is not.
  EXPECT_EQ(image.pixel(100, 20), Rgb(0x00FF00)) << "fills from the bottom";
  EXPECT_EQ(image.pixel(100, 4), Rgb(0xFFFFFF));

  bar.SetKind(ckHorRoundBar);
  image = bar.grab().toImage();
  EXPECT_EQ(image.pixel(50, 12), Rgb(0x00FF00));
  EXPECT_EQ(image.pixel(150, 12), Rgb(0xFFFFFF));
}

TEST_F(ProgressTest, PieGrowsClockwiseFromTwelve) {
  bar.resize(100, 100);
  bar.SetKind(ckPie);
  bar.SetShowText(false);
  bar.SetForeColor(0x0000FF);
  bar.SetMaxValue(100);
  bar.SetProgress(25);
  QImage image = bar.grab().toImage();
  // At 25 percent only the quarter right of twelve o'clock is filled; at 75 percent the lower half
  // joins it and the upper left stays empty.
  EXPECT_EQ(image.pixel(70, 30), Rgb(0x0000FF)) << "upper right quarter";
  EXPECT_EQ(image.pixel(30, 30), Rgb(0xFFFFFF));
  EXPECT_EQ(image.pixel(70, 70), Rgb(0xFFFFFF));
  bar.SetProgress(75);
  image = bar.grab().toImage();
  EXPECT_EQ(image.pixel(70, 70), Rgb(0x0000FF));
  EXPECT_EQ(image.pixel(30, 70), Rgb(0x0000FF));
  EXPECT_EQ(image.pixel(30, 30), Rgb(0xFFFFFF));
}

TEST_F(ProgressTest, TextFollowsShowTextExceptForTheTextKind) {
  bar.SetMaxValue(100);
  bar.SetProgress(0);
  bar.SetBackColor(0xFFFFFF);
  // Counts dark pixels in the bar's middle band, where the percent text lands; with a white back
  // and no progress, nothing else there is dark.
  auto darkPixels = [&] {
    const QImage image = bar.grab().toImage();
    int n = 0;
    for (int y = 4; y < image.height() - 4; ++y)
      for (int x = 60; x < 140; ++x)
        if (qGray(image.pixel(x, y)) < 100) ++n;
    return n;
  };
  bar.SetShowText(true);
  EXPECT_GT(darkPixels(), 0) << "0% is written";
  bar.SetShowText(false);
  EXPECT_EQ(darkPixels(), 0);
  bar.SetKind(ckText);
  EXPECT_GT(darkPixels(), 0) << "the text kind always writes it";
}

TEST_F(ProgressTest, BitmapShowsTheStretchedPictureUpToTheProgress) {
  QImage picture(10, 10, QImage::Format_ARGB32);
  picture.fill(QColor(0, 0, 200));
  bar.SetForeImage(picture);
  bar.SetKind(ckBitmap);
  bar.SetShowText(false);
  bar.SetMaxValue(100);
  bar.SetProgress(0);
  QImage image = bar.grab().toImage();
  EXPECT_TRUE(bar.ImagePrepared());
  EXPECT_EQ(image.pixel(50, 12), Rgb(0xFFFFFF)) << "nothing copied at 0 %";
  bar.SetProgress(50);
  image = bar.grab().toImage();
  // The 10 by 10 picture is stretched over the bar but drawn only up to the progress.
  EXPECT_EQ(image.pixel(50, 12), qRgb(0, 0, 200));
  EXPECT_EQ(image.pixel(150, 12), Rgb(0xFFFFFF));
  // The caller's picture is its own.
  EXPECT_EQ(picture.size(), QSize(10, 10));
}
