/*
 * Checks TColorPanel's colours. The static Shade scales and clamps each channel, the panel derives
 * its light and dark bevel colours from its base colour, and a grab shows light rings at the top
 * and left, dark rings at the bottom and right, and the panel's own colour inside.
 */
#include "controls/color_panel.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

QRgb Rgb(TColor c) { return ToQColor(c).rgb(); }

}  // namespace

TEST(ColorPanel, ShadesClampEachChannel) {
  struct Case {
    const char* id;
    TColor base, light, dark;
  } cases[] = {
      {"default", 0xF0CAA6, 0xFFFFF9, 0xCCAB8D},
      {"black", 0x000000, 0x000000, 0x000000},
      {"channel above 170 saturates", 0x0000AB, 0x0000FF, 0x000091},
      {"channel 170 stays below", 0x0000AA, 0x0000FF, 0x000090},
      {"white", 0xFFFFFF, 0xFFFFFF, 0xD8D8D8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each channel is multiplied by 1 + factor, truncated and held at 255. For example, 0xA6 (166)
    // gives 249 (0xF9) at 0.5 and 141 (0x8D) at -0.15, and 170 at 0.5 gives exactly 255.
    EXPECT_EQ(TColorPanel::Shade(c.base, 0.5), c.light);
    EXPECT_EQ(TColorPanel::Shade(c.base, -0.15), c.dark);
  }
}

TEST(ColorPanel, StartsWithItsColourAndShades) {
  TColorPanel panel;
  EXPECT_EQ(panel.size(), QSize(140, 140));
  EXPECT_EQ(panel.BevelWidth(), 4);
  EXPECT_EQ(panel.BaseColor(), 0xF0CAA6u);
  EXPECT_EQ(panel.LightColor(), 0xFFFFF9u);
  EXPECT_EQ(panel.DarkColor(), 0xCCAB8Du);
  EXPECT_EQ(panel.Color(), 0xF0CAA6u);
  EXPECT_TRUE(panel.Caption().isEmpty());
}

TEST(ColorPanel, BaseColourChangesFrameNotBackground) {
  TColorPanel panel;
  panel.SetBaseColor(0x408000);
  EXPECT_EQ(panel.LightColor(), 0x60C000u);
  EXPECT_EQ(panel.DarkColor(), 0x366C00u);
  EXPECT_EQ(panel.Color(), 0xF0CAA6u);

  const QImage image = panel.grab().toImage();
  // Four rings of light on the top and left, dark on the bottom and right.
  EXPECT_EQ(image.pixel(50, 0), Rgb(0x60C000));
  EXPECT_EQ(image.pixel(3, 50), Rgb(0x60C000));
  EXPECT_EQ(image.pixel(50, 139), Rgb(0x366C00));
  EXPECT_EQ(image.pixel(136, 50), Rgb(0x366C00));
  // Inside the bevel only the panel's own colour; no caption is drawn.
  EXPECT_EQ(image.pixel(4, 50), Rgb(0xF0CAA6));
  EXPECT_EQ(image.pixel(70, 70), Rgb(0xF0CAA6));
}
