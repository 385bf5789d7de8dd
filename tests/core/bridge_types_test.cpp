/*
 * Checks the seat, strain, vulnerability and language helpers of the core types, the board-number
 * cycle of dealer and vulnerability, the number format used for files whatever the user's locale,
 * and ResetCoreGlobals. Seats run North, East, South, West clockwise, and nobidder gets its own
 * cases in several helpers. Tests that change globals such as FixedPlayerName or the default
 * locale put them back by hand at the end.
 */
#include "core/bridge_types.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <climits>

// Boards repeat every 16, so board 17 gets board 1's North dealer and no vulnerability; both
// tables are indexed by (board - 1) % 16.
TEST(BoardCycle, DealerAndVulnerabilityOfBoardsOneToThirtyTwo) {
  // The standard cycle written out: dealer letter and vulnerability of boards 1..16.
  const char* dealers = "NESWNESWNESWNESW";
  const TVul vuls[16] = {TVul::None, TVul::N_S,  TVul::E_W, TVul::Both, TVul::N_S,  TVul::E_W,
                         TVul::Both, TVul::None, TVul::E_W, TVul::Both, TVul::None, TVul::N_S,
                         TVul::Both, TVul::None, TVul::N_S, TVul::E_W};
  for (int board = 1; board <= 32; ++board) {
    SCOPED_TRACE(board);
    TVul vul;
    THand dealer;
    BoardVulDealer(board, vul, dealer);
    EXPECT_EQ(SeatLetter(dealer), QString(QChar(dealers[(board - 1) % 16])));
    EXPECT_EQ(vul, vuls[(board - 1) % 16]);
  }
}

// Boards below 1 are folded into 1 to 16 by multiples of 16, except board 0, which gets its own
// answer instead of board 16's.
TEST(BoardCycle, BoardBelowOneStaysInsideTheCycle) {
  TVul vul;
  THand dealer;
  BoardVulDealer(0, vul, dealer);  // no board of the cycle
  EXPECT_EQ(dealer, nobidder);
  EXPECT_EQ(vul, TVul::Both);
  BoardVulDealer(INT_MIN, vul, dealer);  // a multiple of 16, so board 16 again
  EXPECT_EQ(dealer, West);
  EXPECT_EQ(vul, TVul::E_W);
  BoardVulDealer(-14, vul, dealer);  // 16 boards before board 2
  EXPECT_EQ(dealer, East);
  EXPECT_EQ(vul, TVul::N_S);
}

// SeatAfter wraps any number onto a seat, so 7 gives 0 just as 3 does, and SideParity is 0 for
// partners and 1 for opponents. nobidder behaves like North for PrevSeat, PrevBidder and the side
// helpers, yet IsNorthSouth rejects it.
TEST(SeatArithmetic, ClockwiseAroundTheTable) {
  EXPECT_EQ(NextSeat(West), North);
  EXPECT_EQ(NextSeat(South), West);
  EXPECT_EQ(PrevSeat(North), West);
  EXPECT_EQ(PrevSeat(nobidder), West);
  EXPECT_EQ(PrevSeat(East), North);
  EXPECT_EQ(PrevBidder(nobidder), West);
  EXPECT_EQ(Partner(East), West);
  EXPECT_EQ(Partner(South), North);
  EXPECT_EQ(SeatAfter(3), 0);
  EXPECT_EQ(SeatAfter(7), 0);
  EXPECT_EQ(SideParity(North, South), 0);
  EXPECT_EQ(SideParity(North, East), 1);
  EXPECT_EQ(SideOf(nobidder), TVul::N_S);
  EXPECT_EQ(SideOf(West), TVul::E_W);
  EXPECT_TRUE(SameSide(North, nobidder));
  EXPECT_FALSE(SameSide(East, South));
  EXPECT_TRUE(IsNorthSouth(South));
  EXPECT_FALSE(IsNorthSouth(nobidder));
}

// With seat nobidder, IsEastWest looks up FixedPlayerName among the names without regard to case
// and answers by the side of the seat where it is found: the fourth name, West, gives true and the
// third, South, gives false. With a real seat the names play no part.
TEST(SeatArithmetic, BottomPlayerSidesByName) {
  const tPlayerNames names = {"Ann", "Bob", "Cy", "Dora"};
  FixedPlayerName = "dORA";
  EXPECT_TRUE(IsEastWest(nobidder, names));
  FixedPlayerName = "cy";
  EXPECT_FALSE(IsEastWest(nobidder, names));
  EXPECT_TRUE(IsEastWest(East, names));
  EXPECT_FALSE(IsEastWest(North, names));
  FixedPlayerName.clear();
}

// SeatFromText gives North for anything it can't read, including lower-case letters, the empty
// text and 4. The digits 2 and 3 give South and West, and a whole word counts by its first letter.
TEST(SeatTexts, ReadersNeverFail) {
  struct Case {
    const char* text;
    THand seat;
  } seats[] = {{"N", North}, {"E", East}, {"S", South}, {"W", West}, {"e", North},
               {"2", South}, {"3", West}, {"4", North}, {"", North}, {"West", West}};
  for (const auto& c : seats) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SeatFromText(c.text), c.seat);
  }
  EXPECT_TRUE(StartsWithSeatLetter("North"));
  EXPECT_FALSE(StartsWithSeatLetter("north"));
  EXPECT_FALSE(StartsWithSeatLetter(""));
}

// StrainFromChar takes the digits 0 to 4 or letters in either case, with T also meaning NT;
// anything else gives NoBid. SuitFromLetter gives spade for lower-case letters and for the empty
// text.
TEST(StrainTexts, StrainFromCharTable) {
  struct Case {
    const char* text;
    tAllTrump strain;
  } cases[] = {{"0", club},  {"C", club},  {"c", club},  {"1", diamond}, {"d", diamond}, {"2", heart},
               {"H", heart}, {"3", spade}, {"s", spade}, {"4", NT},      {"N", NT},      {"T", NT},
               {"t", NT},    {"n", NT},    {"X", NoBid}, {"5", NoBid},   {"", NoBid}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrainFromChar(c.text), c.strain);
  }
  EXPECT_EQ(SuitFromLetter("C"), club);
  EXPECT_EQ(SuitFromLetter("H"), heart);
  EXPECT_EQ(SuitFromLetter("c"), spade);
  EXPECT_EQ(SuitFromLetter(""), spade);
  EXPECT_EQ(NextStrain(NT), club);
  EXPECT_EQ(NextStrain(heart), spade);
}

// LanguageIndex matches names with case and gives 0 for unknown ones. IndexOfStr ignores case and
// returns the first hit, so bOb finds index 1 before index 2.
TEST(Languages, IndexAndLookup) {
  EXPECT_EQ(LanguageIndex("German"), 5);
  EXPECT_EQ(LanguageIndex("Hebrew"), 23);
  EXPECT_EQ(LanguageIndex("NoLanguage"), 0);
  EXPECT_EQ(LanguageIndex("english"), 0);
  EXPECT_EQ(LanguageIndex("german"), 0);
  EXPECT_EQ(IndexOfStr("bOb", {"ann", "Bob", "bob"}), 1);
  EXPECT_EQ(IndexOfStr("x", {"ann"}), -1);
  EXPECT_EQ(LanguageCodes[6], "gb");
  EXPECT_TRUE(IsSANTLanguage(LanguageIndex("French")));
  EXPECT_FALSE(IsSANTLanguage(LanguageIndex("Danish")));
}

// Several spellings and separators are accepted for each side, but the whole text must match: NS
// with anything after it, and garbage, give None.
TEST(Vulnerability, TextToVulTable) {
  struct Case {
    const char* text;
    TVul vul;
  } cases[] = {
      {"None", TVul::None}, {"Love", TVul::None},    {"Neither", TVul::None},     {"NS", TVul::N_S},
      {"n-s", TVul::N_S},   {"N/S", TVul::N_S},      {"NS and more", TVul::None}, {"EW", TVul::E_W},
      {"E/W", TVul::E_W},   {"e-w", TVul::E_W},      {"Both", TVul::Both},        {"All", TVul::Both},
      {"", TVul::None},     {"garbage", TVul::None}, {"NSx", TVul::None}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToVul(c.text), c.vul);
  }
}

// Even seats belong to North-South and odd seats to East-West.
TEST(Vulnerability, IsVulnerableBySide) {
  for (int seat = North; seat <= West; ++seat) {
    SCOPED_TRACE(seat);
    EXPECT_FALSE(IsVulnerable(TVul::None, seat));
    EXPECT_TRUE(IsVulnerable(TVul::Both, seat));
    EXPECT_EQ(IsVulnerable(TVul::N_S, seat), seat % 2 == 0);
    EXPECT_EQ(IsVulnerable(TVul::E_W, seat), seat % 2 == 1);
  }
}

TEST(StartUp, FileNumbersIgnoreTheUserLocale) {
  // CTest runs this once more with LANG=de_DE.UTF-8, where the screen format writes "1.234,5".
  if (qEnvironmentVariable("LANG").startsWith("de")) {
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1.234,5");
  }
  // DotFormat writes a dot and no group separator whatever the locale.
  EXPECT_EQ(DotFormat().toString(1234.5), "1234.5");
  EXPECT_EQ(DotFormat().toString(-0.25), "-0.25");
}

TEST(StartUp, GlobalsAndTheFileNumberFormat) {
  EXPECT_EQ(TrPass, "Pass");
  EXPECT_EQ(TrSeatNames[West], "West");
  EXPECT_EQ(TrSeatLetters[East], "E");
  EXPECT_EQ(ScreenDPI, 96);
  // The user's locale must not reach file numbers, whatever it is.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(DotFormat().toString(1234.5), "1234.5");
  // Reading accepts a comma as a thousands separator even while German is the default locale.
  EXPECT_EQ(DotFormat().toDouble("1,234.5"), 1234.5);
  QLocale::setDefault(QLocale::system());
}

// Counts, board numbers and scores in files: a text that is no whole int is no
// number at all (0 with ok false), never a part of it.
TEST(StartUp, WholeNumbersFromFiles) {
  struct Case {
    const char* text;
    int value;
    bool ok;
  } cases[] = {{"12", 12, true},
               {" 7 ", 7, true},
               {"-13", -13, true},
               {"+4", 4, true},
               {"", 0, false},
               {"?", 0, false},
               {"12a", 0, false},
               {"3.0", 0, false},
               {"99999999999", 0, false},
               {"2147483647", 2147483647, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // ok starts as the opposite of the expected flag, so the check proves DotInt writes it in
    // every case; 99999999999 does not fit in an int and so counts as no number.
    bool ok = !c.ok;
    EXPECT_EQ(DotInt(QString::fromLatin1(c.text), &ok), c.value);
    EXPECT_EQ(ok, c.ok);
    // Without a flag DotInt must give the same value, 0 for anything that is no whole int.
    EXPECT_EQ(DotInt(QString::fromLatin1(c.text)), c.value);
  }
}

// Sets every global ResetCoreGlobals covers to something other than its start value, then checks
// that each comes back, with all four colours back at 0.
TEST(CoreGlobals, ResetPutsBackEveryStartValue) {
  TrPass = QStringLiteral("Passe");
  TrSeatNames[0] = TrSeatLetters[0] = TrStrainNames[4] = TrVulNames[3] = QStringLiteral("x");
  ScreenDPI = 144;
  CurrentLanguage = 5;
  CurrentFormColor = CurrentPanelColor = CurrentTableColor = CurrentGridColor = 0x123456;
  FixedPlayerName = QStringLiteral("Me");
  ProgramPhase = 3;
  DataFolder = SettingsFolder = ProgramFolder = ProgramVersion = QStringLiteral("/x");
  ResetCoreGlobals();
  EXPECT_EQ(TrPass, QStringLiteral("Pass"));
  EXPECT_EQ(TrSeatNames, SeatNames);
  EXPECT_EQ(TrSeatLetters, SeatLetters);
  EXPECT_EQ(TrStrainNames[4], QStringLiteral("NT"));
  EXPECT_EQ(TrVulNames[3], QStringLiteral("Both"));
  EXPECT_EQ(ScreenDPI, 96);
  EXPECT_EQ(CurrentLanguage, 0);
  EXPECT_EQ(CurrentFormColor | CurrentPanelColor | CurrentTableColor | CurrentGridColor, 0u);
  EXPECT_TRUE(FixedPlayerName.isEmpty());
  EXPECT_EQ(ProgramPhase, 0);
  EXPECT_TRUE(DataFolder.isEmpty() && SettingsFolder.isEmpty() && ProgramFolder.isEmpty());
  EXPECT_EQ(ProgramVersion, QStringLiteral("1.00A"));
}
