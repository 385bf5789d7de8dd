/*
 * Checks the small text and number helpers: replacement and search, zero padding, splitting,
 * reversing and shortening by whole characters, byte sets, clamped differences, number formatting
 * by locale, hex colour parsing and quoting file content in messages. kSpadeAce, a surrogate pair,
 * and kEAcute, a letter with a combining accent, show where helpers must treat several UTF-16
 * units as one character. ExpectWholeCharacters checks that such results still survive a round
 * trip through UTF-8.
 */
#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// A text survives a trip through UTF-8 only when no surrogate was cut from its partner.
void ExpectWholeCharacters(const QString& text) {
  // isValidUtf16 fails on an unpaired surrogate, which is what a cut through a pair leaves behind.
  EXPECT_TRUE(text.isValidUtf16()) << text.toStdString();
  EXPECT_EQ(QString::fromUtf8(text.toUtf8()), text);
}

const QString kSpadeAce = QString::fromUtf8("\U0001F0A1");  // outside the BMP: two UTF-16 units
const QString kEAcute = QString::fromUtf8("e\u0301");       // letter plus combining accent

// Sets the user's locale for one test and puts the old one back.
class ScopedLocale {
 public:
  // QLocale() copies the current default before it is replaced, so the destructor can restore it.
  explicit ScopedLocale(const QLocale& locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(previous_); }

 private:
  QLocale previous_;
};

}  // namespace

// Matches are replaced left to right without overlap, so "aaa" with "aa" replaced by "b" gives
// "ba".
TEST(TextHelpers, ReplaceAllIsCaseSensitiveAndIgnoresAnEmptyPattern) {
  struct Case {
    const char* s;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"a&nbsp;b&nbsp;", "&nbsp;", "", "ab"},
      {"Ab ab AB", "ab", "x", "Ab x AB"},
      {"aaa", "aa", "b", "ba"},
      {"abc", "", "X", "abc"},  // not "XaXbXcX"
      {"", "a", "b", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(ReplaceAll(c.s, c.from, c.to), c.expected);
  }
}

// Zeros pad the digits only, and the minus sign comes before them without counting toward the
// width, so -7 gives "-007". A width of 0 or less adds nothing. INT32_MIN is printed whole.
TEST(TextHelpers, ZeroPaddedLikePrintf) {
  struct Case {
    int value, digits;
    const char* expected;
  } cases[] = {
      {7, 3, "007"},
      {1234, 2, "1234"},
      {0, 2, "00"},
      {0, 0, "0"},
      {-7, 3, "-007"},
      {5, -1, "5"},
      {INT32_MIN, 2, "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ZeroPadded(c.value, c.digits), c.expected);
  }
}

// Empty parts are dropped, but the parts are not trimmed, so the blanks around "a" remain.
TEST(TextHelpers, SplitTextKeepsOnlyNonEmptyParts) {
  EXPECT_EQ(SplitText(u';', ";a;;b;"), QStringList({"a", "b"}));
  EXPECT_EQ(SplitText(u';', ""), QStringList());
  EXPECT_EQ(SplitText(u';', ";;"), QStringList());
  EXPECT_EQ(SplitText(u',', " a ,b"), QStringList({" a ", "b"}));
}

// The result is the 1-based position of the last match, and matches may overlap, so "aa" in "aaa"
// gives 2. An empty pattern or no match gives 0.
TEST(TextHelpers, LastPosCountsFromOne) {
  struct Case {
    const char* sub;
    const char* s;
    int expected;
  } cases[] = {
      {"ab", "xabyab", 5}, {"ab", "ab", 1},  {"ab", "xyz", 0},
      {"", "abc", 0},      {"aa", "aaa", 2}, {"abc", "ab", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sub) + " in " + c.s);
    EXPECT_EQ(LastPos(c.sub, c.s), c.expected);
  }
}

// The surrogate pair and the letter with its accent move as units. So reversing twice gives back
// the original text.
TEST(TextHelpers, ReverseTextKeepsCharactersWhole) {
  EXPECT_EQ(ReverseText("abc"), "cba");
  EXPECT_EQ(ReverseText(""), "");
  const QString mixed = "a" + kSpadeAce + "b" + kEAcute;
  const QString reversed = ReverseText(mixed);
  EXPECT_EQ(reversed, kEAcute + "b" + kSpadeAce + "a");
  ExpectWholeCharacters(reversed);
  EXPECT_EQ(ReverseText(reversed), mixed);
}

// Names of up to 24 characters stay whole. Longer names keep their last 24 characters, starting
// after the first blank inside them when one exists. Otherwise all 24 are kept, as with the 25
// trailing z's.
TEST(TextHelpers, ShortenNameCutsToTheLastWordsThatFit) {
  struct Case {
    const char* id;
    QString name;
    QString expected;
  } cases[] = {
      {"short", "Zia Mahmood", "Zia Mahmood"},
      {"exactly 24", QString(24, u'x'), QString(24, u'x')},
      // 31 characters; the last 24 begin "rgaret Van der Berg-Smit": words after the blank.
      {"blank in tail", "Anne-Margaret Van der Berg-Smit", "Van der Berg-Smit"},
      {"no blank in tail", "Abcdefghij " + QString(25, u'z'), QString(24, u'z')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ShortenName(c.name), c.expected);
  }
}

TEST(TextHelpers, ShortenNameNeverHalvesACharacter) {
  // 26 characters, 52 UTF-16 units: a cut by units would split a surrogate pair.
  QString cards;
  for (int i = 0; i < 26; ++i) cards += kSpadeAce;
  const QString shortened = ShortenName(cards);
  ExpectWholeCharacters(shortened);
  EXPECT_EQ(shortened, cards.right(48));
  // 24 accented letters fit even though they take 48 units.
  QString accents;
  for (int i = 0; i < 24; ++i) accents += kEAcute;
  EXPECT_EQ(ShortenName(accents), accents);
  const QString longer = "x " + accents;
  EXPECT_EQ(ShortenName(longer), accents);
}

TEST(TextHelpers, ByteSetsAndDifferences) {
  // An explicit length of 6 keeps the leading NUL byte in the set. The blank appears twice, and
  // the duplicate changes nothing. Each neighbour of a member must stay out.
  const TByteSet set = MakeByteSet(QByteArray("\x00 A\x1F\x20\xFF", 6));
  for (const int c : {0, int('A'), 31, 32, 255, int(' ')}) EXPECT_TRUE(IsInSet(uint8_t(c), set)) << c;
  for (const int c : {1, int('B'), 30, 33, 254, 63, 64}) EXPECT_FALSE(IsInSet(uint8_t(c), set)) << c;
  // Negative differences become 0. The last two cases would overflow if subtracted directly, yet
  // give INT32_MAX and 0.
  EXPECT_EQ(PositiveDiff(5, 3), 2);
  EXPECT_EQ(PositiveDiff(3, 5), 0);
  EXPECT_EQ(PositiveDiff(4, 4), 0);
  EXPECT_EQ(PositiveDiff(INT32_MAX, -1), INT32_MAX);
  EXPECT_EQ(PositiveDiff(INT32_MIN, 1), 0);
}

// The flag negates: 3.14159 gives "-3.14", and 0.001 gives "0.00" with no sign. For percentages
// the flag gives 100 minus the value, so 55.5 becomes "44.50%". The decimal mark follows the
// default locale, and thousands are never grouped.
TEST(TextHelpers, NumberFormatsFollowTheUsersLocale) {
  {
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatTwoDecimals(1234.5, false), "1234.50");  // no thousands separator
    EXPECT_EQ(FormatTwoDecimals(3.14159, true), "-3.14");
    EXPECT_EQ(FormatTwoDecimals(-2, true), "2.00");
    EXPECT_EQ(FormatTwoDecimals(0, true), "0.00");
    EXPECT_EQ(FormatTwoDecimals(0.001, true), "0.00");  // never "-0.00"
    EXPECT_EQ(FormatPercent(55.5, false), "55.50%");
    EXPECT_EQ(FormatPercent(55.5, true), "44.50%");
    EXPECT_EQ(FormatPercent(100, true), "0.00%");
  }
  ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatTwoDecimals(1234.5, false), "1234,50");
  // Only the first five characters are compared, so the locale's form of the percent sign does not
  // matter.
  EXPECT_EQ(FormatPercent(12.345, false).left(5), "12,35");
}

// Six hex digits in either case are read as RRGGBB and stored with blue in the high byte, so
// "123456" gives 0x563412. Any other length, a non-hex digit, a sign or a prefix gives white.
TEST(TextHelpers, HexToColorSwapsRedAndBlue) {
  struct Case {
    const char* text;
    uint32_t color;
  } cases[] = {
      {"FF0000", 0x0000FF},
      {"00FF00", 0x00FF00},
      {"0000ff", 0xFF0000},
      {"123456", 0x563412},
      {"abc", 0xFFFFFF},
      {"", 0xFFFFFF},
      // Not six hexadecimal digits: white rather than a colour made of garbage.
      {"12345", 0xFFFFFF},
      {"GG0000", 0xFFFFFF},
      {"+12345", 0xFFFFFF},
      {"0x1234", 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HexToColor(c.text), c.color);
  }
}

// A file's content quoted in a message: a few short lines, whatever the file holds.
TEST(TextHelpers, QuotedFileTextIsShortAndShowsBytesThatAreNoTextAsEscapes) {
  const QString longLine(500, u'x');
  struct Case {
    const char* id;
    QString text;
    QString expected;
  } cases[] = {
      {"plain", QStringLiteral("[Deal \"N:AK\"]"), QStringLiteral("[Deal \"N:AK\"]")},
      {"controls", QString::fromLatin1("a\0b\x1b" "c\x7f", 6), QStringLiteral("a\\x00b\\x1Bc\\x7F")},
      {"undecodable", QStringLiteral("a") + QChar(0xFFFD) + QChar(0xE000), QStringLiteral("a\\u{FFFD}\\u{E000}")},
      {"tab", QStringLiteral("a\tb"), QStringLiteral("a b")},
      {"line of 72 fits", QString(72, u'y'), QString(72, u'y')},
      {"line of 73 cut", QString(73, u'y'), QString(69, u'y') + QStringLiteral("...")},
      {"long line", longLine, QString(69, u'x') + QStringLiteral("...")},
      {"two lines", QStringLiteral("one\r\ntwo\n"), QStringLiteral("one\ntwo")},
      {"three lines", QStringLiteral("one\ntwo\nthree"), QStringLiteral("one\ntwo...")},
      {"blank lines after", QStringLiteral("one\n\n \n"), QStringLiteral("one")},
      {"whole characters", kSpadeAce + kEAcute, kSpadeAce + kEAcute},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString quoted = QuotedFileText(c.text);
    EXPECT_EQ(quoted, c.expected);
    ExpectWholeCharacters(quoted);
  }
  // However many lines of bytes a binary file has, two short lines come out.
  QByteArray binary;
  // 37 is odd, so k × 37 mod 256 runs through every byte value, line breaks and control bytes
  // included.
  for (int k = 0; k < 20000; ++k) binary.append(char((k * 37) & 0xFF));
  const QStringList lines = QuotedFileText(QString::fromLatin1(binary)).split(u'\n');
  EXPECT_LE(lines.size(), 2);
  for (const QString& line : lines) {
    // Lines may run slightly past 72 characters here, up to 80, but every character shown must be
    // printable.
    EXPECT_LE(line.size(), 72 + 8) << line.toStdString();
    for (const QChar ch : line) EXPECT_TRUE(ch.isPrint()) << int(ch.unicode());
  }
}
