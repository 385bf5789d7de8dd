// Pasted deal records: each form read from a fixture gives its deal, bad texts
// give their messages and place nothing wrong.
#include "sources/pasted_deal.h"

#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "sources/custom_hands.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Reads a fixture from the paste folder under QUORBEL_FIXTURES as UTF-8; a file that does not open
// is reported by name as a failure, and its empty text then fails the deal checks too.
QString Fixture(const QString& name) {
  QFile file(QStringLiteral(QUORBEL_FIXTURES "/paste/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromUtf8(file.readAll());
}

// The deal of the fixtures, by seat and suit (clubs first).
TDeal FixtureDeal() {
  // Builds a suit mask with bit r set for rank r: the two leading dots put '2' at index 2 and 'A'
  // at 14, so "AKQJ" sets bits 11 to 14.
  const auto m = [](const char* ranks) {
    int32_t mask = 0;
    for (const char* p = ranks; *p; ++p) {
      mask |= 1 << (QByteArray("..23456789TJQKA").indexOf(*p));
    }
    return mask;
  };
  TDeal d{};
  // Seats run 0 North, 1 East, 2 South, 3 West, and each row lists clubs, diamonds, hearts,
  // spades, so North holds spades AKQJ and clubs 32.
  d[0] = {m("32"), m("5432"), m("432"), m("AKQJ")};
  d[1] = {m("7654"), m("AKQ"), m("AKQ"), m("T98")};
  d[2] = {m("AKQ"), m("JT9"), m("JT98"), m("765")};
  d[3] = {m("JT98"), m("876"), m("765"), m("432")};
  return d;
}

}  // namespace

// Each form is checked twice: ReadPastedDeal must name its format, and PasteDeal into empty hands
// must give the fixture deal with no feedback text.
TEST(PastedDeal, EachFormGivesTheDeal) {
  const QString pbn = Fixture(QStringLiteral("pbn_deal.txt"));
  struct Case {
    const char* id;
    QString text;
    TPasteFormat format;
  };
  // The PBN variants cut the first two characters off the trimmed text (the seat prefix the case
  // name refers to) and lower-case it; the last case turns every line end into CRLF.
  const Case cases[] = {
      {"pbn", pbn, TPasteFormat::PBN},
      {"pbn-without-seat", pbn.trimmed().mid(2), TPasteFormat::PBN},
      {"pbn-lower-case", pbn.toLower(), TPasteFormat::PBN},
      {"symbols", Fixture(QStringLiteral("symbol_diagram.txt")), TPasteFormat::Symbols},
      {"plain", Fixture(QStringLiteral("plain_diagram.txt")), TPasteFormat::Plain},
      {"plain-crlf",
       Fixture(QStringLiteral("plain_diagram.txt")).replace(QStringLiteral("\n"), QStringLiteral("\r\n")),
       TPasteFormat::Plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ReadPastedDeal(c.text).Format, c.format);
    // A fresh recorder and fresh hands for each case keep the messages and cards of one form out
    // of the next.
    RecordingFeedback feedback;
    TCustomHands hands;
    PasteDeal(hands, c.text);
    EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(hands.Masks(), FixtureDeal());
  }
}

TEST(PastedDeal, DiagramEdgeCases) {
  // West void in spades: "-" before East's cards.
  const QString plain = QStringLiteral(
      "S AKQJ\nH 432\nD 5432\nC 32\n"
      "S -      S T98\nH 765      H AKQ\n");
  // Only North and two East-West lines are given, so the cards are counted by seat and suit rather
  // than compared as masks: West's "-" must give no spade and East's T98 three.
  const TPastedDeal read = ReadPlainDiagram(PreparePastedText(plain));
  int westSpades = 0, eastSpades = 0;
  for (const TPastedCard& c : read.Cards) {
    westSpades += c.Seat == 3 && c.Suit == 3;
    eastSpades += c.Seat == 1 && c.Suit == 3;
  }
  EXPECT_EQ(westSpades, 0);
  EXPECT_EQ(eastSpades, 3);

  // Hearts "NONE" in a symbol diagram and a ten written "10".
  const TPastedDeal symbols = ReadPastedDeal(QStringLiteral("♠ A 10\n♥ NONE\n♦ 2\n♣ K"));
  // Each card is seat, suit, rank; with no seat named all go to North (0), spades are suit 3, "10"
  // reads as rank 10 beside the ace's 14, and "NONE" adds no heart.
  EXPECT_EQ(symbols.Cards, (std::vector<TPastedCard>{{0, 3, 14}, {0, 3, 10}, {0, 1, 2}, {0, 0, 13}}));
  EXPECT_TRUE(symbols.Messages.isEmpty());

  // A card before any suit has nowhere to go.
  const TPastedDeal early = ReadSymbolDiagram(QStringLiteral("A♠K"));
  EXPECT_EQ(early.Messages, QStringList{QStringLiteral("Illegal character \"A\"")});
  EXPECT_EQ(early.Cards, (std::vector<TPastedCard>{{0, 3, 13}}));
}

TEST(PastedDeal, BadTextsGiveTheirMessages) {
  const QString pbn = Fixture(QStringLiteral("pbn_deal.txt")).trimmed();
  QString twelve = pbn;
  // North's club two moves to the end of East's clubs: the text keeps 52 cards, but North has 12
  // and East 14, and the message names North only.
  twelve.replace(QStringLiteral(".32 T98.AKQ.AKQ.7654"), QStringLiteral(".3 T98.AKQ.AKQ.76542"));
  QString twice = pbn;
  // West's club eight becomes the club ace, which South already holds in the fixture, so that card
  // is in two hands.
  twice.replace(QStringLiteral("876.JT98"), QStringLiteral("876.JT9A"));
  struct Case {
    const char* id;
    QString text;
    QStringList messages;
  };
  // The last case holds six bad characters, yet only the first four are reported before the deal
  // is found incomplete.
  const Case cases[] = {
      {"wrong-length",
       QStringLiteral("N:AKQJ.432"),
       {QStringLiteral("Pasted line is too short \"N:AKQJ.432\"")}},
      {"x-in-plain",
       QStringLiteral("S AKX\nH 2"),
       {QStringLiteral("Illegal character \"X\""), QStringLiteral("All 52 cards were not dealt")}},
      {"twelve-card-hand", twelve, {QStringLiteral("Pasted deal, North: 12 cards instead of 13")}},
      {"card-twice", twice, {QStringLiteral("Pasted deal, West: the card CA is given twice")}},
      {"four-illegal-characters",
       QStringLiteral("S AK?!\nH #$%&"),
       {QStringLiteral("Illegal character \"?\""), QStringLiteral("Illegal character \"!\""),
        QStringLiteral("Illegal character \"#\""), QStringLiteral("Illegal character \"$\""),
        QStringLiteral("All 52 cards were not dealt")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    RecordingFeedback feedback;
    TCustomHands hands;
    // South starts with the club ace so the test can see whether a refused paste took away or
    // overwrote cards already placed.
    hands.DealCard(2, 0, 14);
    const TDeal before = hands.Masks();
    PasteDeal(hands, c.text);
    EXPECT_EQ(feedback.texts(), c.messages);
    // Only the one-message cases are refused whole; the illegal-character cases also report an
    // incomplete deal, and what they placed is not checked.
    if (c.messages.size() == 1) {
      EXPECT_EQ(hands.Masks(), before);  // refused whole: nothing placed
    }
  }
}

TEST(PastedDeal, TwelveCardHandIsNamedInEachDiagramForm) {
  // One card left out of a fixture: the reading goes through, 51 cards are
  // placed, and the message names the hand that is short. West and East share
  // their lines in the plain diagram, so each is tried there.
  const QString symbols = Fixture(QStringLiteral("symbol_diagram.txt"));
  const QString plain = Fixture(QStringLiteral("plain_diagram.txt"));
  struct Case {
    const char* id;
    QString text;
    const char* from;
    const char* to;
    int seat;
    TPasteFormat format;
  };
  // The plain-west edit pads with a space so East's cards keep their column on the line the two
  // hands share.
  const Case cases[] = {
      {"symbols-north", symbols, "♣ 3 2\n", "♣ 3\n", 0, TPasteFormat::Symbols},
      {"symbols-west", symbols, "♣ J 10 9 8", "♣ J 10 9", 3, TPasteFormat::Symbols},
      {"symbols-south", symbols, "♦ J 10 9", "♦ J 10", 2, TPasteFormat::Symbols},
      {"plain-north", plain, "C 32\n", "C 3\n", 0, TPasteFormat::Plain},
      {"plain-west", plain, "C JT98 ", "C JT9  ", 3, TPasteFormat::Plain},
      {"plain-east", plain, "C 7654", "C 765", 1, TPasteFormat::Plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QString text = c.text;
    // The text to cut must occur exactly once, so the edit removes one card from one hand and
    // cannot match nothing or two places.
    ASSERT_EQ(text.count(QString::fromUtf8(c.from)), 1);
    text.replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
    const TPastedDeal read = ReadPastedDeal(text);
    EXPECT_EQ(read.Format, c.format);
    // A short hand does not stop the reader: it still returns the other 51 cards.
    EXPECT_EQ(read.Cards.size(), 51u);
    RecordingFeedback feedback;
    TCustomHands hands;
    PasteDeal(hands, text);
    // The short seat's name is appended to the message after " - ".
    EXPECT_EQ(feedback.texts(),
              QStringList{QStringLiteral("All 52 cards were not dealt - ") + TrSeatNames[c.seat]});
    for (int h = 0; h < 4; ++h) {
      EXPECT_EQ(hands.Hands[h].TotalCards(), h == c.seat ? 12 : 13) << h;
    }
  }
}

TEST(PastedDeal, PartialDiagramNamesEveryHandShortOf13) {
  // North and South only, as pasted before a random completion of the rest.
  RecordingFeedback feedback;
  TCustomHands hands;
  // With no seat named, the one-line symbol diagram fills North's 13 cards, and the message lists
  // East, South and West in seat order.
  PasteDeal(hands, QStringLiteral("♠ A K Q J ♥ 4 3 2 ♦ 5 4 3 2 ♣ 3 2"));
  EXPECT_EQ(feedback.texts(),
            QStringList{QStringLiteral("All 52 cards were not dealt - ") + TrSeatNames[1] +
                        QStringLiteral(", ") + TrSeatNames[2] + QStringLiteral(", ") + TrSeatNames[3]});
}

TEST(PastedDeal, PastingOverPlacedCardsNamesTheHandsAtFault) {
  // East already holds North's spade ace: the diagram's ace is skipped quietly,
  // so 52 cards are there, but North has 12 and East 14.
  RecordingFeedback feedback;
  TCustomHands hands;
  // East (seat 1) is given the spade ace (suit 3, rank 14) before the paste.
  hands.DealCard(1, 3, 14);
  PasteDeal(hands, Fixture(QStringLiteral("symbol_diagram.txt")));
  // One message for each hand at fault, North before East.
  EXPECT_EQ(feedback.texts(), (QStringList{QStringLiteral("Invalid deal - file not saved. - North"),
                                           QStringLiteral("Invalid deal - file not saved. - East")}));
  // East still holds the spade ace, so a card already placed wins over the pasted one.
  EXPECT_EQ(hands.Hands[1].Suits[3].Cards & (1 << 14), 1 << 14);
}
