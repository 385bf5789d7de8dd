/*
 * Checks the bid-code arithmetic, the texts written for each code, the readers that turn typed or
 * imported calls back into codes, and the auction helpers that decide completion and declarer. As
 * the tests lay the codes out, 0, 1 and 2 are redouble, double and pass, 3 to 37 are the 35
 * undoubled contracts in level-then-strain order, 39 to 73 are the same contracts doubled and 75
 * to 109 redoubled. Code 38 is the no-bid code, and 74 is a code every writer shows as unreadable.
 * Tests that touch the translated pass word, the seat letters or the language run in the BidsTest
 * fixture, which swaps these globals in SetUp and restores them in TearDown.
 */
#include "core/bids.h"

#include "core/suit_markup.h"

#include <gtest/gtest.h>

namespace {

// A text survives a trip through UTF-8 only when it holds no half characters
// (lone surrogates) and no stray bytes.
bool IsCleanUtf8(const QString& text) {
  // A lone surrogate cannot be encoded as it stands, so the decoded text no longer equals the
  // input; the second comparison catches bytes that do not come back the same.
  const QByteArray bytes = text.toUtf8();
  return QString::fromUtf8(bytes) == text && QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Only the TEST_F cases get Pass, the untranslated seat letters and language 0; plain TEST cases
// run with whatever the globals hold at the time.
class BidsTest : public ::testing::Test {
 protected:
  // The translated words are globals: each test sets its own and gives the
  // old ones back.
  void SetUp() override {
    savedPass_ = TrPass;
    savedLetters_ = TrSeatLetters;
    savedLanguage_ = CurrentLanguage;
    TrPass = "Pass";
    // SeatLetters is the untranslated table, so seat letters come out as N, E, S and W until a
    // test sets its own.
    TrSeatLetters = SeatLetters;
    CurrentLanguage = 0;
  }
  void TearDown() override {
    TrPass = savedPass_;
    TrSeatLetters = savedLetters_;
    CurrentLanguage = savedLanguage_;
  }
  // The values the globals held before the test, put back in TearDown so a test that changes them
  // leaves the next one unaffected.
  QString savedPass_;
  std::array<QString, 4> savedLetters_;
  TLang savedLanguage_ = 0;
};

}  // namespace

// Rebuilds every expected value from the code layout, where plain folds a doubled or redoubled
// code onto its undoubled one by subtracting 36 or 72. For code 42, plain is 6, so the level is
// (6-3)/5+1 = 1 and the strain is (6-3)%5 = 3, the 1SX of the text table below.
TEST(BidCodes, ArithmeticOverEveryCode) {
  for (int code = 0; code <= 120; ++code) {
    SCOPED_TRACE(code);
    // Codes 38 and 74 sit between the three blocks and are not contracts, and neither is any code
    // above 109.
    const bool contract =
        (code >= 3 && code <= 37) || (code >= 39 && code <= 73) || (code >= 75 && code <= 109);
    const int plain = code >= 75 ? code - 72 : code >= 39 ? code - 36 : code;
    // StripDouble maps the gap codes 38 and 74 to 2 (pass), while the calls 0 to 2 keep their own
    // codes.
    if (code <= 109) {
      EXPECT_EQ(StripDouble(code), code == 38 || code == 74 ? 2 : plain);
    }
    // Non-contracts give level 0 and strain 4, the same strain number a no-trump contract gets: 7
    // is 1NT and (7-3)%5 = 4.
    EXPECT_EQ(BidLevel(code), contract ? (plain - 3) / 5 + 1 : 0);
    EXPECT_EQ(BidStrain(code), contract ? (plain - 3) % 5 : 4);
    if (contract) {
      // MakeBid must undo the three readers on every contract code, including the doubled and
      // redoubled blocks.
      EXPECT_EQ(MakeBid(BidLevel(code), BidStrain(code), DoubledState(code)), code);
      EXPECT_EQ(DoubledState(code), code >= 75 ? 2 : code >= 39 ? 1 : 0);
    }
  }
  // Negative codes are read as non-contracts, giving level 0 and strain 4.
  EXPECT_EQ(BidLevel(-1), 0);
  EXPECT_EQ(BidStrain(-5), 4);
  // Each gap code takes the doubling of the block before it: 38 counts as undoubled and 74 as
  // doubled.
  EXPECT_EQ(DoubledState(38), 0);
  EXPECT_EQ(DoubledState(74), 1);
}

// A level of 0 or below gives BidPass, and a level above 7 is held at 7: level 9 in clubs gives 3
// + (7-1)*5 + 0 = 33.
TEST(BidCodes, MakeBidAndNextHigherBid) {
  EXPECT_EQ(MakeBid(0, spade, 1), BidPass);
  EXPECT_EQ(MakeBid(-3, NT, 0), BidPass);
  EXPECT_EQ(MakeBid(9, club, 0), 33);  // 7C
  EXPECT_EQ(MakeBid(7, NT, 2), 109);
  EXPECT_EQ(MakeBid(1, club, 0), 3);
  // Out-of-range strains or doublings must not land on another contract.
  EXPECT_EQ(MakeBid(1, NoBid, 0), BidNoBid);
  EXPECT_EQ(MakeBid(3, -1, 0), BidNoBid);
  EXPECT_EQ(MakeBid(3, heart, 3), BidNoBid);

  // Each pair is a code and what NextHigherBid returns for it. That is the undoubled contract
  // above the code's undoubled form, held at 37 (7NT), so 42 (1SX) and 78 (1SXX) both give 7.
  // Calls, gap codes and codes past 109 give 3 (1C).
  struct Case {
    int code;
    int next;
  } cases[] = {{7, 8}, {37, 37}, {42, 7}, {78, 7},  {3, 4},    {36, 37}, {0, 3},
               {1, 3}, {2, 3},   {38, 3}, {73, 37}, {109, 37}, {200, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(NextHigherBid(c.code), c.next);
  }
}

TEST_F(BidsTest, TextsOfCodes) {
  struct Case {
    int code;
    const char* text;
    const char* longText;
    const char* contract;
    const char* markup;
    const char* marked;
  } cases[] = {
      {0, "XX", "XX", "XX", "RDbl", "RDbl"},
      {1, "X", "X", "X", "Dbl", "Dbl"},
      {2, "P", "Pass", "P", "Pass", "Pass"},
      {3, "1C", "1C", "1C", "1C", "1!C"},
      {7, "1NT", "1NT", "1NT", "1NT", "1!N"},
      {17, "3NT", "3NT", "3NT", "3NT", "3!N"},
      {37, "7NT", "7NT", "7NT", "7NT", "7!N"},
      {38, "??", "??", "??", "\u2014\u2014\u2014 ", "\u2014\u2014\u2014 "},
      {42, "??", "??", "1SX", "1SX", "1!SX"},
      {74, "??", "??", "??", "????", "????"},
      {76, "??", "??", "1DXX", "1DXX", "1!DXX"},
      {77, "??", "??", "1HXX", "1HXX", "1!HXX"},
      {109, "??", "??", "7NTXX", "7NTXX", "7!NXX"},
      {110, "??", "??", "??", "????", "????"},
      {255, "??", "??", "??", "????", "????"},
  };
  // In markup the no-bid code 38 becomes three dashes and a blank, while 74 and codes past 109
  // become four question marks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(BidToText(c.code, false), QString::fromUtf8(c.text));
    EXPECT_EQ(BidToText(c.code, true), QString::fromUtf8(c.longText));
    EXPECT_EQ(ContractToText(c.code), QString::fromUtf8(c.contract));
    EXPECT_EQ(BidToMarkup(c.code, false), QString::fromUtf8(c.markup));
    EXPECT_EQ(BidToMarkup(c.code, true), QString::fromUtf8(c.marked));
  }
  // Codes away from the table: 80 is 80-72 = 8 in the redoubled block, which is 2C, and 60 is
  // 60-36 = 24 in the doubled block, which is 5D.
  EXPECT_EQ(ContractToText(80), "2CXX");
  EXPECT_EQ(ContractToText(60), "5DX");

  // CallToText adds the doubling in its second argument to a contract and spells calls out in
  // full, ignoring the doubling for them. Its third argument switches to the marked form, so 21
  // (4S) with 1 gives 4!SX.
  EXPECT_EQ(CallToText(0, 2, true), "ReDbl");
  EXPECT_EQ(CallToText(1, 0, false), "Double");
  EXPECT_EQ(CallToText(2, 1, false), "Pass");
  EXPECT_EQ(CallToText(38, 0, false), "No Bid");
  EXPECT_EQ(CallToText(21, 0, false), "4S");
  EXPECT_EQ(CallToText(21, 1, true), "4!SX");
  EXPECT_EQ(CallToText(17, 2, false), "3NTXX");
}

// The translated pass word and seat letters reach the output: East is written O and pass is
// written Passe. A call ignores the seat, and nobidder adds no letter.
TEST_F(BidsTest, MarkedContractTextsWithSeatAndResult) {
  TrPass = "Passe";
  TrSeatLetters = {"N", "O", "S", "W"};
  EXPECT_EQ(BidToMarkedText(0, 1), "XX");
  EXPECT_EQ(BidToMarkedText(1, 1), "X");
  EXPECT_EQ(BidToMarkedText(2, 1), "Passe");
  EXPECT_EQ(BidToMarkedText(MakeBid(4, heart, 1), West), "4!HX W");
  EXPECT_EQ(BidToMarkedText(MakeBid(6, NT, 2), East), "6!NXX O");
  EXPECT_EQ(BidToMarkedText(MakeBid(1, club, 0), nobidder), "1!C");

  // ContractResultText compares the tricks with level + 6. For 4H that is 10, so 9 tricks give -1,
  // 10 give = and 12 give +2. 0 tricks shows no result at all, while 3 gives -7.
  const int fourHearts = MakeBid(4, heart, 0);
  struct Case {
    int code;
    int seat;
    int tricks;
    const char* text;
  } cases[] = {
      {fourHearts, East, 9, "4!H O -1"},  {fourHearts, East, 10, "4!H O ="},
      {fourHearts, East, 12, "4!H O +2"}, {fourHearts, East, 0, "4!H O"},
      {fourHearts, East, 3, "4!H O -7"},  {MakeBid(7, NT, 1), South, 13, "7!NX S ="},
      {BidPass, North, 7, "Passe"},       {MakeBid(1, diamond, 2), nobidder, 8, "1!DXX +1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ContractResultText(c.code, c.seat, c.tricks), QString::fromUtf8(c.text));
  }
}

// Letters before the first blank are kept, so the N of 3!N stays as it is. Seat letters after the
// blank are translated one by one, with a result such as +1 left in place. A pair written SN comes
// out in N-S order as NdSy, and multi-byte letters such as Ø must survive UTF-8.
TEST_F(BidsTest, TranslateSeatLetters) {
  TrSeatLetters = {"Nd", "Ø", "Sy", "V"};
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"4!S", "4!S"},         {"4!S N", "4!S Nd"},        {"4!S NS", "4!S NdSy"},
      {"3!N E+1", "3!N Ø+1"}, {"5!DX EW-2", "5!DX ØV-2"}, {"2!H W -2", "2!H V -2"},
      {"1!C ", "1!C "},       {"1!C SN", "1!C NdSy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const QString out = TranslateSeatLetters(QString::fromUtf8(c.in));
    EXPECT_EQ(out, QString::fromUtf8(c.out));
    EXPECT_TRUE(IsCleanUtf8(out));
  }
}

// TextToBid skips surrounding blanks and one pair of enclosing parentheses, and ignores an alert
// or note after the call. It accepts lower-case strains and both N and NT, and reads an empty text
// or - as pass. An unclosed parenthesis, a missing strain or a symbol such as ♠ gives 38.
TEST(BidTexts, TextToBidReadsCallsAndContracts) {
  struct Case {
    const char* text;
    int code;
  } cases[] = {
      {"1!S", 6},     {"(2H)", 10},      {"(2H", 38},     {"()", 38},     {"(", 38},    {"3NT=alert=", 17},
      {"1SX", 42},    {"1SXX", 78},      {"Dbl", 1},      {"Redbl", 0},   {"P", 2},     {"", 2},
      {"X", 1},       {"XD", 1},         {"DX", 1},       {"XX", 0},      {"eR", 0},    {"aP", 2},
      {"-", 2},       {"1", 38},         {"1Z", 38},      {"Pass", 2},    {"pass", 2},  {"  4H \t", 20},
      {"4h", 20},     {"7N", 37},        {"7NT", 37},     {"1C", 3},      {"6SX*", 67}, {"4S$1", 21},
      {"3C*X", 13},   {"5D(alert)", 24}, {"2N!", 12},     {"AP", 38},     {"?", 38},    {"??", 38},
      {"1\u00c3", 6}, {"2\u00c8", 12},   {"3\u2660", 38}, {"\u00e9", 38},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToBid(QString::fromUtf8(c.text)), c.code);
  }
}

TEST(BidTexts, LevelOutsideOneToSevenIsNoBid) {
  // 8D and 9S would otherwise read as 1C doubled and 2S doubled, 0S and XS as 1S.
  for (const char* text : {"0S", "8C", "8D", "8NT", "9S", "9NTXX", "XS", "AS", "#H"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TextToBid(QString::fromUtf8(text)), BidNoBid);
  }
}

// Every call and contract written by ContractToText or by BidToMarkedText with seat -1 (no seat
// letter) must read back to its own code. The suit-marked markup is only compared after
// StripDouble on both sides.
TEST(BidTexts, ContractTextsReadBack) {
  for (int code = 0; code <= 109; ++code) {
    if (code == 38 || code == 74) continue;
    SCOPED_TRACE(code);
    EXPECT_EQ(TextToBid(ContractToText(code)), code);
    EXPECT_EQ(TextToBid(BidToMarkedText(code, -1)), code);
    EXPECT_EQ(StripDouble(TextToBid(BidToMarkup(code, true))), StripDouble(code));
  }
  // An unreadable contract must stay unreadable when written and read again.
  EXPECT_EQ(TextToBid(ContractToText(38)), BidNoBid);
  EXPECT_EQ(TextToBid(ContractToText(74)), BidNoBid);
}

// IsBidText takes only a level with an upper-case strain, or the word Pass, with an optional note
// in =...= or (...). X, XX and P alone are not bid texts. Pass with =abc= or (alert) is refused,
// while 2H(alert) is accepted.
TEST(BidTexts, IsBidText) {
  struct Case {
    const char* text;
    bool bid;
  } cases[] = {
      {"Pass", true},       {"1C", true},           {"7N", true},        {"7NT", true},
      {"3!S", true},        {"1S=1=", true},        {"Pass=1=", true},   {"Pass(ab)", true},
      {"Pass=abc=", false}, {"Pass(alert)", false}, {"2H(alert)", true}, {"8C", false},
      {"0S", false},        {"1X", false},          {"X", false},        {"XX", false},
      {"P", false},         {"AP", false},          {"1s", false},       {"(1)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsBidText(QString::fromUtf8(c.text)), c.bid);
  }
}

// With symbols true a strain becomes its StrainSymbol, except that a bare N stays N; otherwise it
// becomes the ! markup. A note =n= becomes (n), and NAG 1 or 15 becomes # unless a note is shown.
// The word Pass is translated but P is only expanded. A note too long for the cell is cut off
// without its closing sign.
TEST_F(BidsTest, ImportedBidToDisplay) {
  TrPass = "Passe";
  const QString spadeSym = StrainSymbol(spade), diamondSym = StrainSymbol(diamond);
  struct Case {
    const char* in;
    bool symbols;
    QString out;
  } cases[] = {
      {"1D", true, "1" + diamondSym},
      {"1N", true, "1N"},
      {"3NT", true, "3" + StrainSymbol(NT)},
      {"4S=1=", true, "4" + spadeSym + "(1)"},
      {"3NT", false, "3!N"},
      {"1S", false, "1!S"},
      {"1C=artificial=", false, "1!C(artificial)"},
      {"Pass", false, "Passe"},
      {"Pass=2=", true, "Passe(2)"},
      {"P", false, "Pass"},
      {"X", false, "X"},
      {"XX=1=", true, "XX(1)"},
      {"AP", false, "All Pass"},
      {"D", true, "X"},
      {"R", false, "XX"},
      {"2H$15", false, "2!H#"},
      {"2H$15=1=", false, "2!H(1)"},
      {"2H=1", false, "2!H=1"},
      // Annotation numbers: "!" (NAG 1) and NAG 15 mark an alert, the others are not shown.
      {"1C$1", false, "1!C#"},
      {"1NT $15", false, "1!N #"},
      {"1S=1=$1$15", false, "1!S(1)"},
      {"1S$1=1=", true, "1" + spadeSym + "(1)"},
      {"2H$1$15", true, "2" + StrainSymbol(heart) + "#"},
      {"1D$13", false, "1!D"},
      {"Pass$1", false, "Passe#"},
      {"X$2$15", false, "X#"},
      {"1S=pays $15=", false, "1!S(pays $15)"},
      {"1H$", false, "1!H$"},
      {"", false, ""},
      {"7", false, "7!"},
      {"1S=abcdefghijklmnopqrstuvwxyz=", false, "1!S=abcdefghijklmnopqr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ImportedBidToDisplay(QString::fromUtf8(c.in), c.symbols), c.out);
  }
}

TEST_F(BidsTest, AllPassIsTheTranslatedText) {
  // The fixture does not cover TrAllPass, so the test saves and restores it itself; AP shows the
  // translated text with or without symbols.
  const QString saved = TrAllPass;
  TrAllPass = "Alle passen";
  EXPECT_EQ(ImportedBidToDisplay("AP", false), "Alle passen");
  EXPECT_EQ(ImportedBidToDisplay("AP", true), "Alle passen");
  TrAllPass = saved;
}

// With symbols on in German, no-trump is shown as SA, while the ! markup still writes !N.
TEST_F(BidsTest, ImportedNoTrumpFollowsTheInterfaceLanguage) {
  CurrentLanguage = LanguageIndex("German");
  EXPECT_EQ(ImportedBidToDisplay("3NT=1=", true), "3SA(1)");
  EXPECT_EQ(ImportedBidToDisplay("3NT", false), "3!N");
}

TEST_F(BidsTest, EveryTextIsValidUtf8) {
  // Calls pasted from web pages carry symbols and emoji, which UTF-16 holds as
  // surrogate pairs; cutting a call for its cell must not split one.
  TrPass = QString::fromUtf8("Pas\u00e9");
  const QString emoji = QString::fromUtf8("\U0001F600");
  const QStringList inputs = {
      "1" + emoji,
      emoji + "S",
      "1S=" + QString(17, u'a') + emoji + emoji + "=",
      "3NT" + QString(19, u'b') + emoji,
      "2" + emoji + "abc",
      QString::fromUtf8("1\u2665=\u00fc=$15"),
      "Pass" + emoji,
  };
  for (const QString& in : inputs) {
    SCOPED_TRACE(in.toStdString());
    for (bool symbols : {false, true}) {
      const QString out = ImportedBidToDisplay(in, symbols);
      EXPECT_TRUE(IsCleanUtf8(out)) << out.toStdString();
    }
  }
  // Every code up to 255, including the gap codes and those past 109, goes through each writer
  // with an arbitrary seat, doubling and trick count.
  for (int code = 0; code <= 255; ++code) {
    SCOPED_TRACE(code);
    for (const QString& out :
         {BidToText(code, true), ContractToText(code), BidToMarkup(code, false), BidToMarkup(code, true),
          CallToText(code, 1, true), BidToMarkedText(code, 2), ContractResultText(code, 3, 9)})
      EXPECT_TRUE(IsCleanUtf8(out)) << out.toStdString();
  }
  // Pins the exact UTF-8 bytes of the code-38 markup, so any change in how its dashes are encoded
  // shows up here.
  EXPECT_EQ(BidToMarkup(38, false).toUtf8(), QByteArray("\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94 "));
}

// Four entries of 1S and three passes are not complete, while a pass or a seat letter before them
// makes them so. A passed-out auction needs four passes after the dealer letter, and a final
// double leaves the auction open. Upper-case AP, * and + end an auction at once, but a lower-case
// ap does not.
TEST(Auctions, AuctionComplete) {
  struct Case {
    const char* id;
    QStringList list;
    bool complete;
  } cases[] = {
      {"bid and three passes, four entries", {"1S", "P", "P", "P"}, false},
      {"pass, bid, three passes", {"P", "1S", "P", "P", "P"}, true},
      {"dealer letter, bid, three passes", {"N", "1S", "Pass", "Pass", "Pass"}, true},
      {"passed out", {"N", "Pass", "Pass", "Pass", "Pass"}, true},
      {"three passes after dealer", {"N", "Pass", "Pass", "Pass"}, false},
      {"double at the end", {"N", "1S", "Pass", "Pass", "X"}, false},
      {"all pass", {"1S", "AP"}, true},
      {"star", {"1S", "*"}, true},
      {"plus", {"+"}, true},
      {"empty", {}, false},
      {"lower-case ap", {"1S", "ap"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(AuctionComplete(c.list), c.complete);
  }
}

// The declarer is the first player of the winning side to name the final strain. Seats are counted
// from the dealer, or from a leading seat letter in either case, and the dealer is returned when
// there is no contract.
TEST(Auctions, FindDeclarer) {
  struct Case {
    const char* id;
    QStringList list;
    THand dealer;
    THand declarer;
  } cases[] = {
      {"partner's first naming", {"1H", "P", "2H", "P", "4H", "P", "P", "P"}, North, North},
      {"leading seat letter", {"E", "1S", "P", "4S", "P", "P", "P"}, North, East},
      {"lower-case seat letter", {"w", "P", "1N", "P", "3N", "P", "P", "P"}, North, North},
      {"responder names the strain first", {"1C", "P", "1S", "P", "4S", "AP"}, South, North},
      {"opponents' earlier bid of the strain", {"1S", "2S", "P", "3S", "P", "P", "P"}, North, East},
      {"doubled contract", {"S", "1H", "X", "XX", "P", "P", "P"}, West, South},
      {"passed out gives the dealer", {"W", "P", "P", "P", "P"}, North, West},
      {"empty list gives the dealer", {}, South, South},
      {"alerted calls still count", {"N", "1C=1=", "P", "1N(15-17)", "P", "3N", "P", "P", "P"}, East, South},
      // An unreadable entry is no no-trump bid: it must neither take the contract
      // nor hand it over to a partner.
      {"trailing all pass", {"S", "1N", "P", "P", "AP"}, North, South},
      {"unreadable entry before the bids", {"N", "??", "P", "1N", "P", "3N", "P", "P", "P"}, North, South},
      {"unreadable level", {"N", "1N", "P", "P", "9N", "P", "P", "P"}, North, North},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(FindDeclarer(c.list, c.dealer), c.declarer);
  }
}
