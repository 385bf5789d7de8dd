/*
 * These tests cover TCardDeck: card sizes by style and zoom, the face and back pictures,
 * recolouring the back, honour letters by language, and the picture resources. The helpers take
 * rectangles in card units (71 by 95) and scale them by the face's device pixel ratio, so
 * high-resolution faces are compared at their real pixels. Two tests change the globals ScreenDPI
 * and the active language, and put them back at the end.
 */
#include "controls/card_deck.h"

#include "core/translations.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

namespace {

// The faces at their device pixels, for comparisons.
QImage Pixels(const QImage& face) {
  // Converting to ARGB32 and resetting the ratio to 1 makes pixel(x, y) address device pixels.
  QImage copy = face.convertToFormat(QImage::Format_ARGB32);
  copy.setDevicePixelRatio(1);
  return copy;
}

// Whether two faces differ inside a rectangle given in card units (71 x 95).
bool DiffersIn(const QImage& a, const QImage& b, const QRect& cardRect) {
  const QImage pa = Pixels(a), pb = Pixels(b);
  // The ratio is cut to an int. At a ratio of 3, kTopLeftBox becomes (3, 3) with size 39 by 51.
  const int s = int(a.devicePixelRatio());
  const QRect r(cardRect.topLeft() * s, cardRect.size() * s);
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (pa.pixel(x, y) != pb.pixel(x, y)) return true;
  return false;
}

int CountColour(const QImage& image, QRgb colour, const QRect& cardRect) {
  const QImage px = Pixels(image);
  const int s = int(image.devicePixelRatio());
  const QRect r(cardRect.topLeft() * s, cardRect.size() * s);
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((px.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  return n;
}

// The top-left and bottom-right corner regions of a 71 by 95 card, where the tests below expect
// the letters to change with the language.
const QRect kTopLeftBox(1, 1, 13, 17);
const QRect kBottomRightBox(57, 77, 13, 17);

}  // namespace

TEST(CardDeck, CardSizesPerStyleAndZoom) {
  struct Case {
    const char* id;
    int style, zoom, width, height;
  } cases[] = {
      {"text style", 0, 0, 71, 95},  {"strip", 1, 0, 71, 95},          {"pictures", 2, 0, 62, 95},
      {"drawn", 3, 0, 71, 95},       {"strip +50", 1, 50, 106, 142},   {"pictures +50", 2, 50, 93, 142},
      {"strip -40", 1, -40, 42, 57}, {"pictures -40", 2, -40, 37, 57},
  };
  // Zoom scales the base size and the result is cut down. At +50, 71 × 1.5 = 106.5 gives 106 and
  // 95 × 1.5 = 142.5 gives 142; at -40, 95 × 0.6 = 57.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TCardDeck deck(nullptr, c.style, c.zoom, 0);
    EXPECT_EQ(deck.CardWidth(), c.width);
    EXPECT_EQ(deck.CardHeight(), c.height);
    EXPECT_EQ(deck.ScreenPct(), c.zoom);
  }
}

TEST(CardDeck, ZoomCanBeChangedInPlace) {
  TCardDeck deck(nullptr, 2, 0, 0);
  deck.SetScreenPct(0);
  EXPECT_EQ(deck.CardHeight(), 95);
  deck.SetScreenPct(20);
  EXPECT_EQ(deck.CardWidth(), 75);  // 240 * 95 / 306 = 74.5...
  EXPECT_EQ(deck.CardHeight(), 114);
  // ScreenDPI is a global that the card size depends on, so it is saved and restored.
  const int saved = ScreenDPI;
  ScreenDPI = 120;
  // The zoom is unchanged, so nothing is recomputed even though ScreenDPI changed.
  deck.SetScreenPct(20);
  EXPECT_EQ(deck.CardHeight(), 114) << "the same zoom again changes nothing";
  deck.SetScreenPct(0);
  EXPECT_EQ(deck.CardHeight(), 119);  // 382 * 95 / 306 = 118.6
  ScreenDPI = saved;
}

TEST(CardDeck, HoldsEveryFaceAndTheBack) {
  for (int style = 0; style < 4; ++style) {
    SCOPED_TRACE(style);
    TCardDeck deck(nullptr, style, 0, 0);
    const QSize base(deck.BaseWidth(), deck.BaseHeight());
    // Style 2 has a base of 200 by 306 and every other style 71 by 95. There is a face for suits 0
    // to 3 and ranks 0 to 14; any index outside that gives a null image.
    EXPECT_EQ(base, style == 2 ? QSize(200, 306) : QSize(71, 95));
    EXPECT_DOUBLE_EQ(deck.LabelPosition(), style == 2 ? 0.25 : 0.29);
    for (int suit = 0; suit < 4; ++suit)
      for (int rank = 0; rank < 15; ++rank) {
        const QImage& face = deck.Face(suit, rank);
        ASSERT_FALSE(face.isNull()) << suit << " " << rank;
        EXPECT_EQ(face.deviceIndependentSize().toSize(), base);
      }
    EXPECT_TRUE(deck.Face(4, 2).isNull());
    EXPECT_TRUE(deck.Face(0, 15).isNull());
    EXPECT_EQ(deck.BackPicture().size(), QSize(200, 306));
  }
}

TEST(CardDeck, FacesAreAllDifferentPictures) {
  TCardDeck deck(nullptr, 2, 0, 0);
  // All 60 faces must hash differently.
  QSet<qint64> seen;
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 0; rank < 15; ++rank) {
      const QImage& face = deck.Face(suit, rank);
      // Hash of the pixels: two equal faces would mean a wrong resource name.
      seen.insert(qHashBits(face.constBits(), face.sizeInBytes()));
    }
  EXPECT_EQ(seen.size(), 60);
}

TEST(CardDeck, PictureNamesAndResources) {
  // A name is "c", a rank character and a suit letter. Suit 4 gives an empty name, resource lookup
  // ignores case, and an unknown name loads as null.
  EXPECT_EQ(CardPictureName(0, 2), "c2C");
  EXPECT_EQ(CardPictureName(3, 14), "cAS");
  EXPECT_EQ(CardPictureName(2, 1), "cxH");
  EXPECT_EQ(CardPictureName(1, 0), "cvD");
  EXPECT_EQ(CardPictureName(1, 10), "cTD");
  EXPECT_TRUE(CardPictureName(4, 2).isEmpty());

  EXPECT_EQ(LoadCardPicture("CXH").size(), QSize(200, 306));
  EXPECT_EQ(LoadCardPicture("cxh").size(), QSize(200, 306));
  EXPECT_EQ(LoadCardPicture("Deck4").size(), QSize(75 * 71, 95));
  EXPECT_EQ(LoadCardPicture("cBack").size(), QSize(200, 306));
  EXPECT_EQ(LoadCardPicture("ChkBox").size(), QSize(26, 13));
  EXPECT_TRUE(LoadCardPicture("nothing").isNull());
}

TEST(CardDeck, BackColourRecoloursTheKeyColour) {
  TCardDeck deck(nullptr, 1, 0, 0);
  // The back colour 0x800000 appears as qRgb(0, 0, 128), so a TColor holds blue in its high byte.
  EXPECT_EQ(deck.BackColor(), 0x800000u);
  const QImage navy = deck.BackPicture();
  EXPECT_EQ(navy.pixel(80, 20) & 0xFFFFFF, qRgb(0, 0, 128) & 0xFFFFFF);
  const int keyPixels = CountColour(navy, qRgb(0, 0, 128), navy.rect());
  EXPECT_GT(keyPixels, 10000);

  deck.SetBackColor(0x0000FF);  // red
  // Recolouring replaces exactly the key pixels, and a second change works from the last colour
  // with the same count.
  EXPECT_EQ(CountColour(deck.BackPicture(), qRgb(255, 0, 0), navy.rect()), keyPixels);
  EXPECT_EQ(CountColour(deck.BackPicture(), qRgb(0, 0, 128), navy.rect()), 0);
  deck.SetBackColor(0x008000);  // and again, from the last colour
  EXPECT_EQ(CountColour(deck.BackPicture(), qRgb(0, 128, 0), navy.rect()), keyPixels);
  EXPECT_EQ(CountColour(deck.BackPicture(), qRgb(255, 0, 0), navy.rect()), 0);

  // An unchanged cache key shows the picture was not rebuilt.
  const qint64 key = deck.BackPicture().cacheKey();
  deck.SetBackColor(0x008000);
  EXPECT_EQ(deck.BackPicture().cacheKey(), key) << "the same colour does nothing";
}

TEST(CardDeck, HonourLettersFollowTheLanguageInStripStyles) {
  for (int style : {1, 3}) {
    SCOPED_TRACE(style);
    TCardDeck english(nullptr, style, 0, 0);
    TCardDeck french(nullptr, style, 0, 3);  // V D R 1
    // The red of the diamonds differs between strip style 1 and drawn style 3.
    const QRgb red = style == 1 ? qRgb(0xF9, 0x0A, 0x09) : qRgb(0xFF, 0, 0);
    for (int rank = 11; rank <= 14; ++rank) {
      SCOPED_TRACE(rank);
      const QImage& en = english.Face(1, rank);
      const QImage& fr = french.Face(1, rank);
      EXPECT_TRUE(DiffersIn(en, fr, kTopLeftBox));
      EXPECT_TRUE(DiffersIn(en, fr, kBottomRightBox));
      EXPECT_FALSE(DiffersIn(en, fr, QRect(15, 20, 41, 55))) << "the centre is untouched";
      EXPECT_GT(CountColour(fr, red, kTopLeftBox), 10) << "diamonds in the style's red";
      EXPECT_GT(CountColour(french.Face(3, rank), qRgb(0, 0, 0), kTopLeftBox), 10) << "spades in black";
    }
    // Language changes only the honours; number cards 2 to 10 are identical.
    for (int rank = 2; rank <= 10; ++rank)
      EXPECT_FALSE(DiffersIn(english.Face(2, rank), french.Face(2, rank), QRect(0, 0, 71, 95)));
  }
}

TEST(CardDeck, KnightIsWrittenKnOnlyInStyleOne) {
  // Languages 2 and 4 share the letters "kDKE"; style 1 writes the knight of
  // language 4 as "kn".
  TCardDeck style1lang2(nullptr, 1, 0, 2), style1lang4(nullptr, 1, 0, 4);
  TCardDeck style3lang2(nullptr, 3, 0, 2), style3lang4(nullptr, 3, 0, 4);
  EXPECT_TRUE(DiffersIn(style1lang2.Face(0, 11), style1lang4.Face(0, 11), kTopLeftBox));
  EXPECT_FALSE(DiffersIn(style1lang2.Face(0, 12), style1lang4.Face(0, 12), QRect(0, 0, 71, 95)));
  EXPECT_FALSE(DiffersIn(style3lang2.Face(0, 11), style3lang4.Face(0, 11), QRect(0, 0, 71, 95)));
}

TEST(CardDeck, TextAndPictureStylesKeepEnglishLetters) {
  for (int style : {0, 2}) {
    SCOPED_TRACE(style);
    TCardDeck english(nullptr, style, 0, 0), french(nullptr, style, 0, 3);
    // Styles 0 and 2 give identical faces whatever the language.
    for (int rank = 11; rank <= 14; ++rank) EXPECT_EQ(english.Face(2, rank), french.Face(2, rank));
  }
}

// Languages beyond the first ten draw the letters of their catalogue, and the English
// ones without a catalogue.
TEST(CardDeck, LanguagesAboveNineDrawTheirCataloguesLetters) {
  // Language 12 has no catalogue, so it draws the English letters.
  TCardDeck english(nullptr, 1, 0, 0), other(nullptr, 1, 0, 12);
  EXPECT_EQ(english.Face(3, 13), other.Face(3, 13));
  TCardDeck pictures(nullptr, 2, 0, 12);
  EXPECT_EQ(pictures.Language(), 12);

  QTemporaryDir dir;
  QFile po(dir.filePath("quorbel.ru.po"));
  ASSERT_TRUE(po.open(QIODevice::WriteOnly));
  // Writes a minimal catalogue with a UTF-8 header and one translation under the context
  // texts.sb_honours. ApplyLanguage(14, ...) then loads it from the temporary folder.
  po.write(
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "msgctxt \"texts.sb_honours\"\nmsgid \"AKQJ\"\nmsgstr \"\xd0\xa2\xd0\x9a\xd0\x94\xd0\x92\"\n");
  po.close();
  ASSERT_TRUE(ApplyLanguage(14, {dir.path()}));
  for (int style : {1, 3}) {
    SCOPED_TRACE(style);
    TCardDeck russian(nullptr, style, 0, 14), englishStyle(nullptr, style, 0, 0);
    EXPECT_EQ(russian.Language(), 14);
    for (int rank : {11, 12, 14})  // В Д Т; the К of the king looks like the K
      EXPECT_TRUE(DiffersIn(englishStyle.Face(0, rank), russian.Face(0, rank), kTopLeftBox)) << rank;
  }
  // Back to language 0 so that later tests see English again.
  ApplyLanguage(0);
}

// The pictures are decoded on other threads as well as on demand: every face is the
// picture itself, whichever thread decoded it and in whatever order it is asked for,
// also after decks that went before their pictures were decoded.
TEST(CardDeck, FacesAreTheirPicturesWhoeverDecodedThem) {
  // Creating and deleting a deck of each style starts decoding, and the decks made afterwards must
  // still get the right pictures.
  for (int style : {0, 1, 2, 3}) delete new TCardDeck(nullptr, style, 0, 0);
  const QImage strip = LoadCardPicture("Deck4x3");
  ASSERT_FALSE(strip.isNull());
  for (int style : {1, 2}) {
    SCOPED_TRACE(style);
    TCardDeck deck(nullptr, style, 0, 0);
    // Faces are asked for in reverse, from cell 59 down. Cell = suit × 15 + rank, and each strip
    // cell is 213 by 285 at ratio 3, that is 71 by 95 in card units.
    for (int cell = 59; cell >= 0; --cell) {
      const int suit = cell / 15, rank = cell % 15;
      QImage expected =
          style == 2 ? LoadCardPicture(CardPictureName(suit, rank)) : strip.copy(cell * 213, 0, 213, 285);
      expected.setDevicePixelRatio(style == 2 ? 1 : 3);
      EXPECT_EQ(deck.Face(suit, rank), expected) << suit << " " << rank;
    }
  }
}

TEST(CardDeck, GlobalIsClearedWhenTheDeckGoes) {
  auto owner = std::make_unique<QObject>();
  // Deleting the owner frees the deck, and the global CardDeck pointer must become null rather
  // than be left dangling.
  CardDeck = new TCardDeck(owner.get(), 1, 0, 0);
  owner.reset();  // the owner frees the deck
  EXPECT_EQ(CardDeck, nullptr);
}
