/*
 * Checks the card-suit markup helpers: strains turned into symbols, words and colours, bids and
 * chat text turned into "!" markup, markup turned into plain text, and DrawMarkupText measuring
 * and painting markup. The text tests change the globals CurrentLanguage and TrPass, which the
 * fixture resets after each test. The drawing tests paint onto a white 320 × 60 image with a
 * 24-pixel font. They compare pixel colours and widths against QFontMetrics advances computed on
 * the same image, so the expectations follow the installed font rather than fixed numbers.
 */
#include "core/suit_markup.h"
#include "core/suit_markup_paint.h"
#include "core/translations.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>

namespace {

// Each symbol is a single UTF-16 unit, so one symbol adds exactly one QChar to a string.
const QString kClub = QString(QChar(0x2663)), kDiamond = QString(QChar(0x2666)),
              kHeart = QString(QChar(0x2665)), kSpade = QString(QChar(0x2660));

// Restores the language and pass word the tests change.
class SuitMarkupText : public ::testing::Test {
 protected:
  // Both globals are reset after every test, even a failed one, so no case leaks a language or
  // pass word into the next.
  void TearDown() override {
    CurrentLanguage = 0;
    TrPass = "Pass";
  }
};

// Suit symbols are the same in every language, and only the no trump word follows CurrentLanguage.
// Languages 0, 1 and 6 give "NT"; 3, 5, 9 and 11 give "SA"; and 22 gives "Sz". NoBid gives an
// empty string.
TEST_F(SuitMarkupText, StrainSymbolFollowsTheInterfaceLanguage) {
  struct Case {
    const char* id;
    TLang lang;
    int strain;
    QString symbol;
  } cases[] = {
      {"club", 0, club, kClub},           {"diamond", 0, diamond, kDiamond}, {"heart", 0, heart, kHeart},
      {"spade", 0, spade, kSpade},        {"english NT", 0, NT, "NT"},       {"british NT", 6, NT, "NT"},
      {"german NT", 5, NT, "SA"},         {"french NT", 3, NT, "SA"},        {"dutch NT", 9, NT, "SA"},
      {"portuguese NT", 11, NT, "SA"},    {"hungarian NT", 22, NT, "Sz"},    {"danish NT", 1, NT, "NT"},
      {"german spade", 5, spade, kSpade}, {"no strain", 0, NoBid, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CurrentLanguage = c.lang;
    EXPECT_EQ(StrainSymbol(c.strain), c.symbol);
  }
}

// A one-entry catalogue with the context "texts.s_nt" is enough to replace the no trump word.
// ApplyLanguage loads it from the given folder, while CurrentLanguage must be set separately for
// StrainSymbol to use it. ApplyLanguage(0) unloads the catalogue so later tests see "NT" again.
TEST_F(SuitMarkupText, NoTrumpWordComesFromTheCatalogueInForce) {
  QTemporaryDir dir;
  QFile po(dir.filePath("quorbel.ru.po"));
  ASSERT_TRUE(po.open(QIODevice::WriteOnly));
  po.write(QStringLiteral("msgctxt \"texts.s_nt\"\nmsgid \"NT\"\nmsgstr \"БК\"\n").toUtf8());
  po.close();
  ASSERT_TRUE(ApplyLanguage(14, {dir.path()}));
  CurrentLanguage = 14;
  EXPECT_EQ(StrainSymbol(NT), "БК");
  EXPECT_EQ(StrainSymbol(heart), kHeart);
  ApplyLanguage(0);
  CurrentLanguage = 0;
  EXPECT_EQ(StrainSymbol(NT), "NT");
}

// The colours are stored with blue in the high byte, as HexToColor produces. So 0x221CA9 is
// painted red, as QColor(0xA9, 0x1C, 0x22), and 0xA70000 is painted dark blue. Every value beyond
// spade, including NoBid and 255, gives 0x800080, which reads the same in either byte order.
TEST_F(SuitMarkupText, StrainColorsAreBlackRedBlueAndPurpleForTheRest) {
  EXPECT_EQ(StrainColor(club), 0u);
  EXPECT_EQ(StrainColor(diamond), 0x221CA9u);
  EXPECT_EQ(StrainColor(heart), 0x221CA9u);
  EXPECT_EQ(StrainColor(spade), 0u);
  EXPECT_EQ(StrainColor(NT), 0xA70000u);
  EXPECT_EQ(StrainColor(NoBid), 0x800080u);
  EXPECT_EQ(StrainColor(255), 0x800080u);
}

// The marker goes after the first character, counting a surrogate pair as one character. Text
// already containing "!" anywhere is left alone. Both the pass word and a lone "P" become TrPass,
// which this test sets to "Passe".
TEST_F(SuitMarkupText, MarkBidSuitPutsTheMarkerAfterTheFirstCharacter) {
  TrPass = "Passe";
  struct Case {
    const char* id;
    QString in, out;
  } cases[] = {
      {"empty", "", ""},
      {"pass word", "Pass", "Passe"},
      {"lone P", "P", "Passe"},
      {"suit", "1S", "1!S"},
      {"no trump", "3NT", "3!NT"},
      {"result", "4HX= N", "4!HX= N"},
      {"marked", "1!S", "1!S"},
      {"marked later", "4S!", "4S!"},
      {"wide first character", QString::fromUtf8("\xF0\x9F\x82\xA1S"),
       QString::fromUtf8("\xF0\x9F\x82\xA1!S")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(MarkBidSuit(c.in), c.out);
  }
}

// "!" or "@" followed by C, D, H or S in either case becomes the suit symbol. "!N" becomes "NT"
// and swallows a T right after it. A marker before anything else stays as typed, which is why
// "@!C" keeps its "@" and converts only "!C". A backslash followed by n or nt, then a blank,
// becomes "\NT". U+017F upper-cases to S in Unicode but is left alone, so only ASCII letters count
// as strains.
TEST_F(SuitMarkupText, MarkupToPlainGivesSymbols) {
  struct Case {
    const char* id;
    QString in, out;
  } cases[] = {
      {"empty", "", ""},
      {"spade", "4!S", "4" + kSpade},
      {"two suits", "4!S 3!H", "4" + kSpade + " 3" + kHeart},
      {"lower case", "2!d 1!c", "2" + kDiamond + " 1" + kClub},
      {"at sign", "@h", kHeart},
      {"at sign upper", "5@C", "5" + kClub},
      {"no trump", "3!N", "3NT"},
      // MarkBidSuit writes 3!NT: it must not become 3NTT.
      {"marked no trump", MarkBidSuit("3NT"), "3NT"},
      {"no trump with result", "3!NT= S", "3NT= S"},
      {"not a strain", "!x and @x", "!x and @x"},
      {"marker at end", "1!S!", "1" + kSpade + "!"},
      {"comment escape nt", "a\\nt b", "a\\NT b"},
      {"comment escape n", "a\\n b", "a\\NT b"},
      {"escape without blank", "a\\nx", "a\\nx"},
      {"markers side by side", "@!C !!N !N!S", "@" + kClub + " !NT NT" + kSpade},
      {"both escapes", "\\nt \\n x\\N ", "\\NT \\NT x\\N "},
      {"not a letter", "!\u017F", "!\u017F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(MarkupToPlain(c.in), c.out);
  }
}

// "@" becomes "!" only before a suit letter that no letter of any script precedes, which keeps
// mail addresses intact. "@N" and a trailing "@" are left unchanged, and existing "!" markers pass
// through.
TEST_F(SuitMarkupText, CommentMarkupReadsTheAtSignBeforeASuitAsAMarker) {
  struct Case {
    const char* id;
    QString in, out;
  } cases[] = {
      {"chat line", "safety play @H to 7", "safety play !H to 7"},
      {"lower case after digits", "2@s or 1@c", "2!s or 1!c"},
      {"in brackets", "(@d)", "(!d)"},
      {"first and last", "@h@S", "!h!S"},
      {"after a marker", "!h@S or 4@s@h", "!h!S or 4!s!h"},
      {"address", "joe@club.org", "joe@club.org"},
      {"address after a letter of any script", "Jürgenä@hotmail", "Jürgenä@hotmail"},
      {"not a suit", "@x and @N and @", "@x and @N and @"},
      {"bang stays", "4!S", "4!S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(CommentMarkup(c.in), c.out);
  }
}

// The result is the 0-based index of the strain character, which equals the 1-based index of its
// "!", and 0 means no marker was found. A "!" before something that is not a strain is skipped.
// Per these cases, 4, T and lower-case n count as strains while 5 does not.
TEST_F(SuitMarkupText, NextSuitMarkerFindsTheFirstMarkerFollowedByAStrain) {
  struct Case {
    const char* id;
    QString text;
    int pos;
  } cases[] = {
      {"empty", "", 0},    {"none", "abc", 0},      {"lone bang", "!", 0}, {"bang at end", "4S!", 0},
      {"spade", "4!S", 2}, {"skips !x", "!x!h", 3}, {"digit", "!4", 1},    {"digit 5", "!5", 0},
      {"T", "1!T", 2},     {"lower n", "2!n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(NextSuitMarker(c.text), c.pos);
  }
}

// ---- Drawing -------------------------------------------------------------------------

constexpr QRgb kWhite = 0xFFFFFFFF;
// The components are the stored value's bytes in reverse order, matching how StrainColor values
// are painted.
const QColor kRed(0xA9, 0x1C, 0x22);  // $221CA9

class SuitMarkupPaint : public ::testing::Test {
 protected:
  // Each test gets a fresh white picture and the 24-pixel font. Draw copies image_, so the blank
  // picture is reused.
  void SetUp() override {
    image_ = QImage(320, 60, QImage::Format_RGB32);
    image_.fill(Qt::white);
    font_ = QFont("DejaVu Sans");
    font_.setPixelSize(24);
  }

  // Draws Text on a fresh white picture with a black pen and no brush.
  QImage Draw(const QString& text, int dx = 4, int dy = 10, bool enabled = true, QColor pen = Qt::black,
              int* width = nullptr) {
    QImage image = image_;
    QPainter p(&image);
    p.setFont(font_);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // With the draw flag set, the call paints and still returns the width it used.
    const int w = DrawMarkupText(p, image.rect(), dx, dy, text, true, enabled);
    if (width) *width = w;
    return image;
  }

  // The draw flag is false, so only the width is computed. A later test checks that this leaves
  // the picture untouched.
  int Measure(const QString& text) {
    QPainter p(&image_);
    p.setFont(font_);
    return DrawMarkupText(p, image_.rect(), 0, 0, text, false, true);
  }

  // sizeDelta reproduces the symbol fonts: +1 for suits and -2 for no trump. Measuring on image_
  // keeps the font resolution the same as in drawing.
  int Advance(const QString& s, int sizeDelta = 0) {
    QFont f = font_;
    f.setPixelSize(font_.pixelSize() + sizeDelta);
    return QFontMetrics(f, &image_).horizontalAdvance(s);
  }

  // The ranges are half-open, and a negative end means up to the picture's edge. Alpha is masked
  // off so only RGB is compared.
  static int CountColor(const QImage& image, const QColor& color, int x0 = 0, int x1 = -1, int y0 = 0,
                        int y1 = -1) {
    if (x1 < 0) x1 = image.width();
    if (y1 < 0) y1 = image.height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (color.rgb() & 0xFFFFFF)) ++n;
    return n;
  }

  // The scan goes column by column so the leftmost inked column is found first. A blank picture
  // gives -1.
  static int FirstInkColumn(const QImage& image) {
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != kWhite) return x;
    return -1;
  }

  QImage image_;
  QFont font_;
};

// Each symbol adds a 1-pixel gap before it plus its advance in its own font size. So "!SAKQ" is 1
// + Advance(spade, 1) + Advance("AKQ"). "3!NT" measures like "3!N", and "1!x" measures as plain
// text. MarkupTextWidth must give the same width from just a font and a device.
TEST_F(SuitMarkupPaint, MeasuresSymbolsWithTheirOwnFontAndOnePixelBeforeEach) {
  // Suit symbols are one pixel larger, no trump two smaller; bold never applies to them.
  EXPECT_EQ(Measure("AKQ"), Advance("AKQ"));
  EXPECT_EQ(Measure("4!S 3!H"),
            Advance("4") + 1 + Advance(kSpade, 1) + Advance(" 3") + 1 + Advance(kHeart, 1));
  EXPECT_EQ(Measure("!SAKQ"), 1 + Advance(kSpade, 1) + Advance("AKQ"));
  EXPECT_EQ(Measure("3!N"), Advance("3") + 1 + Advance("NT", -2));
  EXPECT_EQ(Measure("3!NT"), Measure("3!N"));
  EXPECT_EQ(Measure("1!x"), Advance("1!x"));
  EXPECT_EQ(Measure(""), 0);
  EXPECT_EQ(MarkupTextWidth(font_, "4!S 3!H", &image_), Measure("4!S 3!H"));
}

// Column positions start at the offset 4 and add the 1-pixel gap before each symbol. Red must fall
// only inside the heart's advance, and the thresholds above 20 pixels allow for anti-aliasing at
// the glyph edges.
TEST_F(SuitMarkupPaint, DrawsSuitSymbolsInTheirColours) {
  int width = 0;
  const QImage image = Draw("4!S 3!H", 4, 10, true, Qt::black, &width);
  EXPECT_EQ(width, Measure("4!S 3!H"));
  const int spadeLeft = 4 + Advance("4") + 1;
  const int heartLeft = spadeLeft + Advance(kSpade, 1) + Advance(" 3") + 1;
  const int heartRight = heartLeft + Advance(kHeart, 1);
  EXPECT_EQ(CountColor(image, kRed, 0, heartLeft), 0) << "nothing red before the heart";
  EXPECT_GT(CountColor(image, kRed, heartLeft, heartRight), 20) << "the heart is red";
  EXPECT_GT(CountColor(image, Qt::black, spadeLeft, spadeLeft + Advance(kSpade, 1)), 20)
      << "the spade is black";
  EXPECT_EQ(CountColor(image, kRed, heartRight), 0);
}

TEST_F(SuitMarkupPaint, NoTrumpIsDarkBlue) {
  const QImage image = Draw("3!N");
  // StrainColor(NT) is stored as 0xA70000 and appears on screen as QColor(0, 0, 0xA7).
  EXPECT_GT(CountColor(image, QColor(0x00, 0x00, 0xA7)), 10);
}

// Disabled text draws the heart in the palette's Dark colour. A grey pen, at either of the two
// shades, makes the symbol take the pen's colour instead of red. Counting starts after the "2", so
// only the heart's pixels count.
TEST_F(SuitMarkupPaint, DisabledAndGreyedTextKeepsSymbolsGrey) {
  const QColor shadow = QGuiApplication::palette().color(QPalette::Active, QPalette::Dark);
  const QImage disabled = Draw("2!H", 4, 10, false);
  EXPECT_EQ(CountColor(disabled, kRed), 0);
  EXPECT_GT(CountColor(disabled, shadow), 10);

  for (const QColor grey : {QColor(0x80, 0x80, 0x80), QColor(0x64, 0x64, 0x64)}) {
    SCOPED_TRACE(grey.name().toStdString());
    const QImage image = Draw("2!H", 4, 10, true, grey);
    EXPECT_EQ(CountColor(image, kRed), 0);
    EXPECT_GT(CountColor(image, grey, 4 + Advance("2")), 10);
  }
}

// Moving the offset from 0 to 7 shifts every pixel exactly 7 columns. A negative offset is held at
// 0 and gives the same picture as offset 0.
TEST_F(SuitMarkupPaint, TextIsPlacedAtTheOffsetCorner) {
  const QImage a = Draw("AKQ", 0, 10);
  const QImage b = Draw("AKQ", 7, 10);
  const int inkA = FirstInkColumn(a);
  ASSERT_GE(inkA, 0);
  EXPECT_LT(inkA, 4);
  EXPECT_EQ(FirstInkColumn(b), inkA + 7);
  EXPECT_EQ(b.copy(7, 0, 300, 60), a.copy(0, 0, 300, 60));
  // Offsets that would put the text left of the picture are held at its edge.
  EXPECT_EQ(Draw("AKQ", -50, 10), a);
}

// Plain text drawn with its top at dy, which means a baseline at dy + ascent, must match the
// markup output pixel for pixel.
TEST_F(SuitMarkupPaint, AMarkerWithoutStrainIsPlainText) {
  const QImage marked = Draw("1!x");
  QImage plain = image_;
  {
    QPainter p(&plain);
    p.setFont(font_);
    p.setPen(Qt::black);
    p.drawText(QPoint(4, 10 + QFontMetrics(font_, &plain).ascent()), "1!x");
  }
  EXPECT_EQ(marked, plain);
}

// After both measuring and drawing, the painter's bold, underlined font and its pen colour must be
// back as the caller set them. The second part measures a two-line text and then compares every
// pixel with the blank picture.
TEST_F(SuitMarkupPaint, MeasuringDrawsNothingAndTheCallerKeepsFontAndPen) {
  QImage image = image_;
  QPainter p(&image);
  QFont font = font_;
  font.setBold(true);
  font.setUnderline(true);
  p.setFont(font);
  p.setPen(QColor(10, 20, 30));
  for (const QString text : {"4!S 3!H", "1!S\r\n2!H"}) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_GT(DrawMarkupText(p, image.rect(), 0, 0, text, false, true), 0);
    DrawMarkupText(p, image.rect(), 0, 0, text, true, true);
    EXPECT_EQ(p.font(), font);
    EXPECT_EQ(p.pen().color(), QColor(10, 20, 30));
  }
  p.end();
  QImage untouched = image_;
  QPainter q(&untouched);
  q.setFont(font_);
  DrawMarkupText(q, untouched.rect(), 0, 0, "1!S\r\n2!H", false, true);
  q.end();
  EXPECT_EQ(untouched, image_);
}

// At 16 pixels, the first line occupies rows 0 to h - 1 and the second starts at h. A CRLF and a
// lone LF break the line identically.
TEST_F(SuitMarkupPaint, TwoLinesEachShowTheirSymbols) {
  font_.setPixelSize(16);
  const int h = QFontMetrics(font_, &image_).height();
  const QImage image = Draw("1!S\r\n2!H", 0, 0);
  EXPECT_EQ(CountColor(image, kRed, 0, -1, 0, h), 0) << "first line has no red";
  EXPECT_GT(CountColor(image, kRed, 0, -1, h, -1), 5) << "second line has the heart";
  EXPECT_EQ(Draw("1!S\n2!H", 0, 0), image);
}

// The yellow fill starts at the heart's left edge, which is the offset plus the "1" plus the
// 1-pixel gap. Nothing to the left of it is filled.
TEST_F(SuitMarkupPaint, SymbolCellIsFilledWithTheBrush) {
  QImage image = image_;
  QPainter p(&image);
  p.setFont(font_);
  p.setPen(Qt::black);
  p.setBrush(QColor(Qt::yellow));
  DrawMarkupText(p, image.rect(), 4, 10, "1!H", true, true);
  p.end();
  const int left = 4 + Advance("1") + 1;
  EXPECT_GT(CountColor(image, Qt::yellow, left, left + Advance(kHeart, 1)), 50);
  EXPECT_EQ(CountColor(image, Qt::yellow, 0, left), 0);
}

// The T after "!N" is swallowed in drawing too, so both texts must give identical pixels.
TEST_F(SuitMarkupPaint, NoTrumpMarkersDrawAlike) { EXPECT_EQ(Draw("3!NT x"), Draw("3!N x")); }

}  // namespace
