/*
 * Tests DealToText, which turns a TDealTextInput (header fields, each seat's suits as rank masks,
 * optional auction rows and notes) into plain text. Each test starts from the shared input built
 * by Deal, changes its labels, language, bottom seat or auction, and compares the output with a
 * stored golden file. It then checks a few spacings directly. When the text differs and
 * QUORBEL_WRITE_GOLDEN is set, ExpectGolden overwrites the fixture with the new text.
 */
#include "mainwindow/deal_text.h"

#include "common/fixtures.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// Rank mask of a text of rank characters ("AKT2").
int32_t Mask(const char* ranks) {
  int32_t mask = 0;
  // The bit number is the character's index in the string, so '2' is bit 2 and 'A' bit 14; "AKT2"
  // sets bits 14, 13, 10 and 2.
  for (const char* c = ranks; *c; ++c) mask |= 1 << (QByteArray("..23456789TJQKA").indexOf(*c));
  return mask;
}

// A deal with every suit held: North spades AKQ, East a void in hearts...
TDealTextInput Deal() {
  TDealTextInput in;
  in.Event = QStringLiteral("Club pairs");
  in.Site = QStringLiteral("Leeds");
  in.Date = QStringLiteral("2024.05.06");
  in.Board = QStringLiteral("7");
  in.Dealer = QStringLiteral("S");
  in.Vulnerable = QStringLiteral("Both");
  // Seats North..West, suits clubs, diamonds, hearts, spades.
  in.Cards[North] = {Mask("T98"), Mask("QJT"), Mask("AK32"), Mask("AKQ")};
  // The zero hearts mask is the void the first test looks for.
  in.Cards[East] = {Mask("AKQJ765"), Mask("9876"), 0, Mask("J2")};
  in.Cards[South] = {Mask("32"), Mask("AK5"), Mask("QJT98"), Mask("T98")};
  in.Cards[West] = {Mask("4"), Mask("432"), Mask("7654"), Mask("76543")};
  return in;
}

QString Golden(const char* name) {
  QFile file(FixturePath(QStringLiteral("clipboard/") + QLatin1String(name)));
  // An unreadable fixture gives "<missing>", so the comparison fails rather than matching an empty
  // text.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

void ExpectGolden(const QString& text, const char* name) {
  SCOPED_TRACE(name);
  const QString golden = Golden(name);
  // The fixture is written only on a mismatch. The check below still compares against the golden
  // read before the write, so the run that rewrites fails and the next run passes.
  if (text != golden && qEnvironmentVariableIsSet("QUORBEL_WRITE_GOLDEN")) {
    QFile out(FixturePath(QStringLiteral("clipboard/") + QLatin1String(name)));
    if (out.open(QIODevice::WriteOnly)) out.write(text.toUtf8());
  }
  EXPECT_EQ(text.toStdString(), golden.toStdString());
}

}  // namespace

TEST(DealToText, WithoutAuctionGivesHeaderAndDiagramOnly) {
  TDealTextInput in = Deal();
  in.Notes = {QStringLiteral("01:never shown without an auction")};
  const QString text = DealToText(in);
  ExpectGolden(text, "no_auction.txt");
  // Notes are left out when there are no auction rows.
  EXPECT_FALSE(text.contains(QStringLiteral("never shown")));
  // East's void hearts: the symbol and one blank, nothing else.
  EXPECT_TRUE(text.contains(QStringLiteral("\u2665 \r\n")));
}

TEST(DealToText, AuctionCellsArePaddedToTwelveCharactersWithSymbolsCountingOne) {
  TDealTextInput in = Deal();
  in.BottomSeat = South;  // columns West, North, East, South
  in.AuctionRows = {
      {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy"), QStringLiteral("Di")},
      {QStringLiteral(" \u2014\u2014"), QStringLiteral(" \u2014\u2014"), QStringLiteral(" \u2014\u2014"),
       QStringLiteral("1!S")},
      {QStringLiteral("Pass"), QStringLiteral("2!c"), QStringLiteral("Pass"), QStringLiteral("3!N")},
      {QStringLiteral("Pass"), QStringLiteral("Pass"), QStringLiteral("Pass"), QString()},
  };
  in.Notes = {QStringLiteral("01:Drury, 2!C shows a fit")};
  const QString text = DealToText(in);
  ExpectGolden(text, "auction.txt");
  // Each cell is twelve characters wide with a suit symbol counting as one. "1!S" becomes "1♠",
  // two characters plus 10 blanks. "3!N" becomes "3NT", 3 plus 9 blanks.
  EXPECT_TRUE(text.contains(QStringLiteral("1\u2660") + QString(10, u' ')));
  EXPECT_TRUE(text.contains(QStringLiteral("3NT") + QString(9, u' ')));
  EXPECT_TRUE(text.contains(QStringLiteral("Pass") + QString(8, u' ')));
  // The em-dash cells " ——" come out as " --", three characters plus 9 blanks, and no em dash is
  // left in the text.
  EXPECT_TRUE(text.contains(QStringLiteral(" --") + QString(9, u' ')));
  EXPECT_FALSE(text.contains(QChar(0x2014)));
  // The last note ends the text.
  EXPECT_TRUE(text.endsWith(QStringLiteral("(1) 01:Drury, 2\u2663 shows a fit")));
}

TEST(DealToText, AccentedTextsAndOtherHonourLettersKeepTheColumns) {
  TDealTextInput in = Deal();
  in.Event = QStringLiteral("Coupe d'Été");
  in.Site = QStringLiteral("Besançon");
  in.BoardLabel = QStringLiteral("Donne");
  in.DealerLabel = QStringLiteral("Donneur");
  in.VulLabel = QStringLiteral("Vulnérable");
  in.Vulnerable = QStringLiteral("Tous");
  in.SeatNames = {QStringLiteral("Nord"), QStringLiteral("Est"), QStringLiteral("Sud"),
                  QStringLiteral("Ouest")};
  in.Language = 3;  // French: R, D, V for the honours
  ExpectGolden(DealToText(in), "accents.txt");
}

TEST(DealToText, RussianSeatNamesAndLabelsKeepTheColumns) {
  TDealTextInput in = Deal();
  in.BoardLabel = QStringLiteral("Сдача");
  in.DealerLabel = QStringLiteral("Сдающий");
  in.VulLabel = QStringLiteral("Зона");
  in.Vulnerable = QStringLiteral("Все");
  in.SeatNames = {QStringLiteral("Север"), QStringLiteral("Восток"), QStringLiteral("Юг"),
                  QStringLiteral("Запад")};
  in.Language = 14;
  in.BottomSeat = North;
  in.AuctionRows = {{QString(), QString(), QStringLiteral("1!H"), QStringLiteral("Пас")}};
  const QString text = DealToText(in);
  ExpectGolden(text, "russian.txt");
  // Each line of the diagram's middle: West's suit in 26 characters, then East's.
  for (const QString& line : text.split(QStringLiteral("\r\n")))
    if (line.startsWith(QStringLiteral("\u2663 4"))) {
      EXPECT_EQ(line.indexOf(QStringLiteral("\u2663 AKQJ765")), 26);
    }
}
