#include "deals/dds_binding.h"

#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "deals/seat.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Deals made by Debian's dealer (seed 7), with their dealer and vulnerability.
struct FixtureDeal {
  const char* pbn;
  const char* dealer;
  const char* vul;
  int dealerSeat, vulCode;  // as the library numbers them, written out here
};
const FixtureDeal kDeals[] = {
    {"N:AQT6542.5.T86.A5 K7.QJT743.74.KQ6 983.A96.J9.J9432 J.K82.AKQ532.T87", "N", "None", 0, 0},
    {"N:A752.K62.J64.KQ4 QT3.JT.AQT2.AJ87 986.A953.93.T952 KJ4.Q874.K875.63", "E", "NS", 1, 2},
    {"N:AK84.J62.A64.KQ5 J632.753.KQ2.J93 T97.K984.T853.72 Q5.AQT.J97.AT864", "S", "EW", 2, 3},
    {"N:K73.AK652.A.Q652 J652.Q8.QT976.K4 AQ9.J7.K43.JT987 T84.T943.J852.A3", "W", "All", 3, 1},
};

// The same deal with every hand moved on by `turns` seats: another deal for the
// solver, whose table is the original's rotated.
std::string Rotated(const char* pbn, int turns) {
  QStringList hands = QString::fromLatin1(pbn + 2).split(QLatin1Char(' '));
  for (int i = 0; i < turns; ++i) hands.prepend(hands.takeLast());
  return ("N:" + hands.join(QLatin1Char(' '))).toStdString();
}

// spades.hearts.diamonds.clubs into a seat's suits.
void SetHand(TSeat& seat, const char* pbnHand) {
  const QStringList parts = QString::fromLatin1(pbnHand).split(QLatin1Char('.'));
  for (int s = 0; s < 4; ++s) {
    TSuitData& suit = seat.Suits[s];
    suit.Cards = 0;
    for (QChar c : parts[3 - s]) suit.Cards |= RankBit(QString(c));
    suit.Length = suit.CardCount();
  }
}

int SolveBoardCode = 0;
int FakeSolveBoard(deal, int, int, int, futureTricks*, int) { return SolveBoardCode; }
int ThrowingSolveBoard(deal, int, int, int, futureTricks*, int) {
  throw std::runtime_error("inside the library");
}

const TCardTricks* ValueOf(const std::vector<TCardTricks>& values, CardCode card) {
  for (const TCardTricks& value : values)
    if (value.Card == card) return &value;
  return nullptr;
}

void* HideDealerPar(void* handle, const char* name) {
  return std::strcmp(name, "DealerPar") == 0 ? nullptr : dlsym(handle, name);
}
void* HideSolveBoard(void* handle, const char* name) {
  return std::strcmp(name, "SolveBoard") == 0 ? nullptr : dlsym(handle, name);
}

}  // namespace

class Solver : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(LoadSolverLibrary(), 0); }
  // No FreeSolverMemory here: the library's working memory is the whole test
  // program's, and its batch calls crash on a later suite's worker threads once
  // it was freed. The program too frees it once, at its end.

  void SetUp() override {
    savedPhase_ = ProgramPhase;
    ProgramPhase = 2;
    for (int p = 0; p < 4; ++p) Seats[p] = new TSeat(uint8_t(p));
    CurrentCard = 0;
  }
  void TearDown() override {
    for (TSeat*& seat : Seats) {
      delete seat;
      seat = nullptr;
    }
    ProgramPhase = savedPhase_;
    CardsPlayed = TricksDone = DeclarerTricks = 0;
    if (!SolverEntryPoints.SolveBoard || !SolverEntryPoints.DealerPar) LoadSolverLibrary();
  }

  // Deals four hands and sets the play state at the start of a trick.
  void Position(const char* north, const char* east, const char* south, const char* west, uint8_t leader,
                int tricksDone, int declarerTricks) {
    const char* hands[] = {north, east, south, west};
    for (int p = 0; p < 4; ++p) {
      SetHand(*Seats[p], hands[p]);
      Seats[p]->DealCards(NT);
      Seats[p]->TrickCard = 0;
    }
    TrickLeader = SeatToPlay = leader;
    TrickPosition = 1;
    TricksDone = tricksDone;
    DeclarerTricks = declarerTricks;
    CardsPlayed = 4 * tricksDone;
  }

  // Plays a card from SeatToPlay onto the current trick, as the play engine does.
  void Play(CardCode card) {
    TSeat* seat = Seats[SeatToPlay];
    seat->Suits[card & 3].Cards &= ~(card & ~3);
    seat->Suits[card & 3].Length -= 1;
    seat->TrickCard = card;
    if (TrickPosition == 1) LedSuit = uint8_t(card & 3);
    ++TrickPosition;
    ++CardsPlayed;
    SeatToPlay = (SeatToPlay + 1) & 3;
  }

  // The score of the result entry for a card, or of the entry declaring it equal.
  static int ScoreOf(CardCode card) {
    const TDDCardResults& r = SolverCardResults;
    for (int i = 0; i < r.cards; ++i)
      if (3 - r.suit[i] == (card & 3) && ((1 << r.rank[i]) == (card & ~3) || (r.equals[i] & card & ~3)))
        return r.score[i];
    return -100;
  }

  uint8_t savedPhase_ = 0;
};

TEST_F(Solver, StartUpTakesTheEntryPointsOfTheLinkedLibrary) {
  TrumpFilter.fill(1);
  ASSERT_EQ(LoadSolverLibrary(), 0);
  EXPECT_NE(SolverEntryPoints.Handle, nullptr);
  EXPECT_EQ(SolverEntryPoints.SolveBoard, &::SolveBoard);
  EXPECT_EQ(SolverEntryPoints.CalcAllTablesPBN, &::CalcAllTablesPBN);
  EXPECT_EQ(SolverEntryPoints.DealerPar, &::DealerPar);
  EXPECT_EQ(SolverEntryPoints.CalcDDtablePBN, &::CalcDDtablePBN);
  EXPECT_EQ(SolverEntryPoints.FreeMemory, &::FreeMemory);
  EXPECT_EQ(SolverEntryPoints.SolveBoardBin, nullptr);  // Windows builds only; not required
  for (int f : TrumpFilter) EXPECT_EQ(f, 0);
}

TEST_F(Solver, StartUpReportsWhatIsMissing) {
  RecordingFeedback feedback;
  EXPECT_EQ(LoadSolverLibraryFrom("libnotthere.so.0"), -1);
  EXPECT_EQ(LoadSolverLibraryFrom(""), -1);
  EXPECT_EQ(SolverEntryPoints.CalcAllTablesPBN, nullptr);
  EXPECT_EQ(LoadSolverLibraryFrom(SolverLibraryFile, HideDealerPar), -1);
  EXPECT_EQ(SolverEntryPoints.DealerPar, nullptr);
  const QStringList texts = feedback.texts();
  ASSERT_EQ(texts.size(), 3);
  // What was asked for and what the system's loader said of it; where the library is
  // looked for, the system's folder last, and the package that brings it.
  EXPECT_TRUE(
      texts[0].startsWith("libnotthere.so.0 not found / not loaded\nProgram will be terminated\n\n"
                          "The system says: libnotthere.so.0: "))
      << texts[0].toStdString();
  EXPECT_TRUE(
      texts[1].startsWith(" not found / not loaded\nProgram will be terminated\n\nQuorbel looks for "))
      << texts[1].toStdString();
  EXPECT_TRUE(texts[2].startsWith("Double Dummy functions not found! The file libdds.so.0 found at /"))
      << texts[2].toStdString();
  EXPECT_TRUE(
      texts[2].contains("is not the double-dummy solver library: it lacks DealerPar.\n"
                        "Program will be terminated\n\n"))
      << texts[2].toStdString();
  for (const QString& text : texts) {
    EXPECT_TRUE(text.contains("in these folders, in this order: ")) << text.toStdString();
    EXPECT_TRUE(
        text.contains(". The package libdds0 provides it: install it with your system's package manager "
                      "(for example: sudo apt install libdds0)"))
        << text.toStdString();
    EXPECT_FALSE(text.contains(".exe")) << text.toStdString();
  }
  EXPECT_EQ(SolverLibraryFailure(), texts[2]);

  // SolveBoard is not required at start-up; without it a solve fails like a fault.
  feedback.clear();
  ASSERT_EQ(LoadSolverLibraryFrom(SolverLibraryFile, HideSolveBoard), 0);
  Position("A.2..", "2..A.", "..2.A", "..3.K", South, 11, 0);
  EXPECT_EQ(SolvePosition(1, false, NT, 0), 0);
  EXPECT_EQ(feedback.texts(), QStringList({"Access error"}));
}

TEST_F(Solver, TablesAndParEqualTheLibrarysOwn) {
  // The four deals, and each turned by one seat.
  std::vector<std::string> deals;
  for (int i = 0; i < 8; ++i) deals.push_back(Rotated(kDeals[i % 4].pbn, i / 4));
  auto fill = [&](int count) {
    for (int i = 0; i < count; ++i) {
      std::memset(TableDeals.deals[i].cards, 0, sizeof TableDeals.deals[i].cards);
      std::strncpy(TableDeals.deals[i].cards, deals[i % 8].c_str(), 79);
    }
  };
  // The batch records hold no more than the library computes in one call.
  fill(SolverBatchSize + 1);
  EXPECT_EQ(CallCalcAllTables(SolverBatchSize + 1), RETURN_TOO_MANY_TABLES);

  fill(8);
  ASSERT_EQ(CallCalcAllTables(8), RETURN_NO_FAULT);

  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(deals[i]);
    ddTableDealPBN one{};
    std::strncpy(one.cards, deals[i].c_str(), 79);
    ddTableResults direct{};
    ASSERT_EQ(::CalcDDtablePBN(one, &direct), RETURN_NO_FAULT);
    for (int k = 0; k < 5; ++k)
      for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(TableResults.results[i].resTable[k][p], direct.resTable[k][p]);
      }

    // The program's table: seat-major, strains clubs .. no trump.
    TDDTable dd{};
    TableResultToDDTable(TableResults.results[i], dd);
    EXPECT_EQ(dd[North][club], direct.resTable[3][0]);
    EXPECT_EQ(dd[East][spade], direct.resTable[0][1]);
    EXPECT_EQ(dd[West][NT], direct.resTable[4][3]);
    ddTableResults back{};
    DDTableToTableResult(dd, back);
    EXPECT_EQ(std::memcmp(&back, &direct, sizeof back), 0);

    if (i < 4) {
      const FixtureDeal& d = kDeals[i];
      ASSERT_EQ(CallDealerPar(TableResults.results[i], SeatFromText(d.dealer), SolverVulnerability(d.vul)),
                RETURN_NO_FAULT);
      parResultsDealer expected{};
      ASSERT_EQ(::DealerPar(&direct, &expected, d.dealerSeat, d.vulCode), RETURN_NO_FAULT);
      EXPECT_EQ(DealerParResult.number, expected.number);
      EXPECT_EQ(DealerParResult.score, expected.score);
      for (int c = 0; c < expected.number; ++c)
        EXPECT_STREQ(DealerParResult.contracts[c], expected.contracts[c]);
    }
  }
}

// South to lead at no trump with two cards each: the spade finesse through West
// takes both tricks; the heart gives both to East.
TEST_F(Solver, EndPositionValuesEveryCardOfTheSeatToPlay) {
  Position("AQ...", ".A3..", "3.2..", "K2...", South, 11, 9);
  EXPECT_EQ(SolvePosition(3, false, NT, 0), 11);
  EXPECT_EQ(SolverTricks, 11);
  EXPECT_EQ(SolverCardResults.cards, 2);
  EXPECT_EQ(ScoreOf(MakeCard(3, spade)), 2);
  EXPECT_EQ(ScoreOf(MakeCard(2, heart)), 0);
  EXPECT_EQ(SolverBestCard, MakeCard(3, spade));

  // A contract of four: the cards show over- and undertricks.
  const std::vector<TCardTricks> values = CardTrickValues(10, false);
  ASSERT_EQ(values.size(), 2u);
  const TCardTricks* spadeThree = ValueOf(values, MakeCard(3, spade));
  const TCardTricks* heartTwo = ValueOf(values, MakeCard(2, heart));
  ASSERT_TRUE(spadeThree && heartTwo);
  EXPECT_EQ(spadeThree->Tricks, 1);
  EXPECT_TRUE(spadeThree->Best);
  EXPECT_EQ(heartTwo->Tricks, -1);
  EXPECT_FALSE(heartTwo->Best);
}

// The same position after South's spade: West is on play, and whatever West does
// the defenders take nothing more; declarer has 9 of 11 tricks, so 11 in all.
TEST_F(Solver, MidTrickPositionCarriesTheCardsOnTheTrick) {
  Position("AQ...", ".A3..", "3.2..", "K2...", South, 11, 9);
  BuildSolverDeal(NT);
  EXPECT_EQ(SolverDeal.first, South);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SolverDeal.currentTrickSuit[i], 0);
    EXPECT_EQ(SolverDeal.currentTrickRank[i], 0);
  }
  EXPECT_EQ(SolverDeal.trump, 4);
  EXPECT_EQ(SolverDeal.remainCards[North][0], (1u << 14) | (1u << 12));  // library suit 0 = spades
  EXPECT_EQ(SolverDeal.remainCards[East][1], (1u << 14) | (1u << 3));

  Play(MakeCard(3, spade));
  EXPECT_EQ(SolvePosition(3, true, NT, 0), 11);
  EXPECT_EQ(SolverDeal.first, South);
  EXPECT_EQ(SolverDeal.currentTrickSuit[0], 0);
  EXPECT_EQ(SolverDeal.currentTrickRank[0], 3);
  EXPECT_EQ(SolverDeal.currentTrickRank[1], 0);
  EXPECT_EQ(ScoreOf(MakeCard(13, spade)), 0);
  EXPECT_EQ(ScoreOf(MakeCard(2, spade)), 0);

  // With three cards on the trick the leader is three seats before the one on play.
  Play(MakeCard(2, spade));
  Play(MakeCard(12, spade));
  BuildSolverDeal(heart);
  EXPECT_EQ(SeatToPlay, East);
  EXPECT_EQ(SolverDeal.first, South);
  EXPECT_EQ(SolverDeal.trump, 1);
  EXPECT_EQ(SolverDeal.currentTrickRank[0], 3);
  EXPECT_EQ(SolverDeal.currentTrickRank[1], 2);
  EXPECT_EQ(SolverDeal.currentTrickRank[2], 12);
}

// North leads at no trump: either top spade takes two tricks, the heart none.
TEST_F(Solver, EqualCardsShowTheSameCount) {
  Position("AK.2..", ".AKQ..", "...432", "..432.", North, 10, 6);
  EXPECT_EQ(SolvePosition(3, false, NT, 0), 8);
  EXPECT_EQ(ScoreOf(MakeCard(14, spade)), 2);
  EXPECT_EQ(ScoreOf(MakeCard(13, spade)), 2);
  EXPECT_EQ(ScoreOf(MakeCard(2, heart)), 0);
  EXPECT_EQ(SolverCardResults.cards, 2);  // the king rides on the ace's entry

  // The king has a value of its own, though the library names it only as equal to the ace.
  const std::vector<TCardTricks> values = CardTrickValues(10, false);
  EXPECT_EQ(values.size(), 3u);
  TSeat* north = Seats[North];
  for (int rank : {14, 13}) {
    const TCardTricks* value = ValueOf(values, MakeCard(rank, spade));
    ASSERT_TRUE(value) << rank;
    EXPECT_EQ(value->Tricks, -2);
    EXPECT_TRUE(value->Best);
  }
  ASSERT_TRUE(ValueOf(values, MakeCard(2, heart)));
  EXPECT_EQ(ValueOf(values, MakeCard(2, heart))->Tricks, -4);

  // The chosen card stays the proposal when it is one of the best.
  const int king = north->PanelOfRank(13, spade), heartTwo = north->PanelOfRank(2, heart);
  SolvePosition(3, false, NT, king);
  EXPECT_EQ(SolverBestCard, MakeCard(13, spade));
  SolvePosition(3, false, NT, heartTwo);
  EXPECT_EQ(SolverBestCard, (1 << SolverCardResults.rank[0]) | (3 - SolverCardResults.suit[0]));
  EXPECT_EQ(SolverBestCard & 3, spade);
  SolvePosition(3, false, NT, 17);  // no such control
  EXPECT_EQ(SolverBestCard & 3, spade);
}

// One reset clears every result of the binding; the loaded library stays.
TEST_F(Solver, ResetForgetsEveryResultButNotTheLibrary) {
  Position("AK.2..", ".AKQ..", "...432", "..432.", North, 10, 6);
  ASSERT_EQ(SolvePosition(3, false, NT, 0), 8);
  TrumpFilter[2] = 1;
  BatchDealInfo[3].Vul = QStringLiteral("NS");
  TableResults.noOfBoards = 5;
  DealerParResult.number = 2;
  ResetSolverResults();
  EXPECT_EQ(SolverTricks, 0);
  EXPECT_EQ(SolverBestCard, 0);
  EXPECT_EQ(SolverCardResults.cards, 0);
  EXPECT_TRUE(CardTrickValues(0, false).empty());
  EXPECT_EQ(SolverDeal.remainCards[North][0], 0u);
  EXPECT_EQ(TrumpFilter[2], 0);
  EXPECT_TRUE(BatchDealInfo[3].Vul.isEmpty());
  EXPECT_EQ(TableResults.noOfBoards, 0);
  EXPECT_EQ(DealerParResult.number, 0);
  EXPECT_NE(SolverEntryPoints.SolveBoard, nullptr);
  EXPECT_EQ(SolvePosition(3, false, NT, 0), 8);
}

TEST_F(Solver, FailedSolveIsReportedAndLeavesALowCard) {
  RecordingFeedback feedback;
  Position("AQ...", ".A3..", "3.2..", "K72...", South, 11, 9);
  Play(MakeCard(3, spade));  // West to follow to a spade
  SolverTricks = 5;
  SolverBestCard = MakeCard(9, club);
  struct Case {
    int code;
    QStringList messages;
  } cases[] = {
      {-5, {"target < -1"}},
      {-12, {"Suit or rank value out of range for Suit or Rank"}},
      {-13, {"Access error"}},
      {-201, {"DD error -201"}},
      {0, {"Unknown error in DLL  0"}},
      {2, {"Unknown error in DLL  2"}},
  };
  SolverEntryPoints.SolveBoard = FakeSolveBoard;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    feedback.clear();
    CurrentCard = 0;
    SolveBoardCode = c.code;
    EXPECT_EQ(SolvePosition(1, true, NT, 0), 0);
    EXPECT_EQ(feedback.texts(), c.messages);
    EXPECT_EQ(CurrentCard, MakeCard(2, spade));
    EXPECT_EQ(SolverTricks, 5);
    EXPECT_EQ(SolverBestCard, MakeCard(9, club));
  }

  feedback.clear();
  SolverEntryPoints.SolveBoard = ThrowingSolveBoard;
  EXPECT_EQ(SolvePosition(1, true, NT, 0), 0);
  EXPECT_EQ(feedback.texts(), QStringList({"Access error"}));
  LoadSolverLibrary();
}

TEST(SolverMessages, ErrorTextsByCode) {
  RecordingFeedback feedback;
  for (int code = 1; code <= 13; ++code) ShowSolverError(-code);
  ShowSolverError(-14);
  ShowSolverError(-99);
  const QStringList texts = feedback.texts();
  ASSERT_EQ(texts.size(), 15);
  EXPECT_EQ(texts[0], "No valid card");
  EXPECT_EQ(texts[5], "target=0");
  EXPECT_EQ(texts[10], "Quorbel needs at least 512 MB RAM to solve this difficult hand");
  EXPECT_EQ(texts[12], "Access error");
  EXPECT_EQ(texts[13], "DD error -14");
  EXPECT_EQ(texts[14], "DD error -99");
  feedback.clear();
  CheckSolverResult(1);
  CheckSolverResult(-4);
  EXPECT_TRUE(feedback.texts().isEmpty());
}

TEST(SolverNumbering, StrainsAndVulnerability) {
  EXPECT_EQ(ToSolverStrain(club), 3);
  EXPECT_EQ(ToSolverStrain(diamond), 2);
  EXPECT_EQ(ToSolverStrain(heart), 1);
  EXPECT_EQ(ToSolverStrain(spade), 0);
  EXPECT_EQ(ToSolverStrain(NT), 4);
  struct Case {
    const char* text;
    int code;
  } cases[] = {{"None", 0}, {"", 0},  {"Both", 1}, {"ALL", 1}, {"NS", 2},
               {"E-W", 3},  {"-", 0}, {"love", 0}, {"n", 2},   {"nonE", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SolverVulnerability(QString::fromLatin1(c.text)), c.code);
  }
}
