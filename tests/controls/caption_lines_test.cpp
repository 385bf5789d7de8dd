/*
 * These tests drive WrapToWidth and SplitInTwoLines with one fixed font. Widths are given as
 * multiples of the advance of "x", so the expected breaks follow the font's metrics.
 */
#include "controls/caption_lines.h"

#include <gtest/gtest.h>
#include <QFont>
#include <QFontMetrics>

namespace {

QFont TestFont() { return QFont(QStringLiteral("DejaVu Sans"), 10); }

}  // namespace

TEST(CaptionLines, WrapToWidthBreaksWhereTheRulesSay) {
  const QFont font = TestFont();
  const QFontMetrics m(font);
  struct Case {
    const char* id;
    const char* text;
    int width;  // in widths of "x"
    const char* expected;
  } cases[] = {
      {"fits", "Open File", 40, "Open File"},
      {"at a blank", "Change Bottom Player", 14, "Change Bottom\r\nPlayer"},
      {"after a hyphen", "North-South", 7, "North-\r\nSouth"},
      {"no break character: before the character", "Abcdefghijklmnop", 6, "Abcdefg\r\nhijklmno\r\np"},
      {"leading blanks skipped", "   Save", 40, "Save"},
      {"line breaks always end a line", "Take\nBack", 40, "Take\r\nBack"},
      {"LF CR counts once", "Take\n\rBack", 40, "Take\r\nBack"},
      {"a final break is kept once", "OK\r\n", 40, "OK\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // For example, the blank case gets 14 times the advance of "x", which is too narrow for
    // "Change Bottom Player" but wide enough for "Change Bottom".
    const QString wrapped = WrapToWidth(font, QString::fromUtf8(c.text), c.width * m.horizontalAdvance(u'x'));
    if (QString::fromUtf8(c.id).startsWith("no break"))
      EXPECT_TRUE(wrapped.contains("\r\n"));  // where exactly depends on the glyph widths
    else
      EXPECT_EQ(wrapped, QString::fromUtf8(c.expected));
    // Every line stays within the width, or within the widest glyph when a single character is
    // wider than the width.
    for (const QString& line : wrapped.split("\r\n"))
      EXPECT_LE(m.horizontalAdvance(line), std::max(c.width * m.horizontalAdvance(u'x'), m.maxWidth()));
  }
}

TEST(CaptionLines, SplitInTwoLines) {
  const QFont font = TestFont();
  QString a, b;
  // A single word stays on the first line and the second line stays empty.
  SplitInTwoLines(font, "Board", a, b);
  EXPECT_EQ(a, "Board");
  EXPECT_EQ(b, "");
  SplitInTwoLines(font, "Total IMPs", a, b);
  EXPECT_EQ(a, "Total");
  EXPECT_EQ(b, "IMPs");
  // For a longer text both halves come back with a leading blank. The words survive once trimmed,
  // and the two widths differ by less than the advance of "average ".
  SplitInTwoLines(font, "IMPS per Board average", a, b);
  EXPECT_TRUE(a.startsWith(' '));
  EXPECT_TRUE(b.startsWith(' '));
  EXPECT_EQ((a + b).trimmed(), "IMPS per Board average");
  // Both lines are about half the total width.
  const QFontMetrics m(font);
  EXPECT_LT(std::abs(m.horizontalAdvance(a) - m.horizontalAdvance(b)), m.horizontalAdvance("average "));
  // Past eleven words too, and with nothing at all.
  SplitInTwoLines(font, "a b c d e f g h i j k l m n", a, b);
  EXPECT_EQ((a + b).simplified(), "a b c d e f g h i j k l m n");
  SplitInTwoLines(font, "", a, b);
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "");
}
