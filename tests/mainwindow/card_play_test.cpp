// Card play with the double-dummy numbers: the solves run on the window's worker
// and their answers are waited for with signal spies, never with sleeps.
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"

#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "controls/panel_button.h"
#include "controls/panel_card.h"
#include "core/bids.h"
#include "core/cards.h"
#include "core/color.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "deals/solve_worker.h"
#include "mainwindow/library_numbers.h"
#include "mainwindow/seat_view.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// South plays four spades; West leads the heart queen, North's king wins; North
// leads a spade to West's king; West cashes the diamond ace; the rest is claimed.
const char* kPlayed =
    "[Event \"Club night\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S Pass\nPass Pass\n"
    "[Play \"W\"]\nHQ HK H3 H2\nSK S4 S6 SJ\nDA D2 D3 D8\n*\n";

// The same deal whose second trick gives West the club two, which East holds.
const char* kDamaged =
    "[Event \"Club night\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S Pass\nPass Pass\n"
    "[Play \"W\"]\nHQ HK H3 H2\nC2 S4 S6 SJ\n*\n";

// West revokes in the second trick: a diamond on North's spade lead.
const char* kRevoke =
    "[Event \"Club night\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S Pass\nPass Pass\n"
    "[Play \"W\"]\nHQ HK H3 H2\nD4 S4 S6 SJ\nH7 H5 H4 HA\n*\n";

// Another deal without a recorded play: North and South change hands, West keeps
// the heart queen.
const char* kSecondGame =
    "[Event \"Club night\"]\n[Board \"2\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:J92.AJ62.KQ8.T76 6.T843.J53.QJ942 AQ74.K95.T62.A83 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n";

// A solver that always fails as a library short of memory would.
int FailingSolve(deal, int, int, int, futureTricks*, int) { return -11; }

class CardPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<TSolver>();
    Options.AskFileEXT = false;
    Options.AutoPlay = false;
    Options.DDCardsOn = true;
    Options.NonDDPlayRed = true;
    ASSERT_FALSE(window->StartupFailed);
    window->SetCardStyle(2);
    PlayDelay = 0;
    window->show();
  }
  void TearDown() override {
    window.reset();
    Options.AutoPlay = false;
  }

  QString Write(const char* text, const char* name = "play.pbn") {
    const QString file = dir.filePath(name);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return file;
  }
  bool Open(const char* text, const char* name = "play.pbn") {
    QSignalSpy solved(window.get(), &TSolver::PositionSolved);
    if (!window->OpenDealFile(Write(text, name))) return false;
    return solved.wait(20000);
  }
  // Waits for the numbers of the position on the table.
  bool WaitForNumbers() {
    if (!window->SolvePending()) return true;
    QSignalSpy solved(window.get(), &TSolver::PositionSolved);
    return solved.wait(20000);
  }
  void PlayAt(CardCode card) {
    CurrentCard = card;
    window->CardMessage(PlayCardMessage, 1, 0);
    QCoreApplication::sendPostedEvents(window.get(), 0);
  }
  // A click on the card as it lies in the seat's hand.
  void Click(int seat, CardCode card) {
    TPanelCard* control = SeatViews[size_t(seat)]->CardOf(CardRank(card), CardSuit(card));
    ASSERT_TRUE(control);
    ASSERT_TRUE(control->isVisible() && control->isEnabled());
    QTest::mouseClick(control, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(window.get(), 0);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(window->Table, key, mods);
  }
  QString ResultText() const {
    auto* l = qobject_cast<QLabel*>(ControlNamed(*window, QStringLiteral("DDResultTrks")));
    return l ? l->text() : QString();
  }
  TPanelButton* Button(const char* name) const {
    return qobject_cast<TPanelButton*>(ControlNamed(*window, QLatin1String(name)));
  }

  // The numbers count the declaring side's tricks: the defenders' best is the lowest.
  static int BestForSideOnPlay(const std::map<CardCode, int>& numbers) {
    const bool defenders = ((SeatToPlay ^ DealFile->CurrentGame.DeclarerSeat) & 1) != 0;
    int best = defenders ? 99 : -99;
    for (const auto& [card, n] : numbers) best = defenders ? std::min(best, n) : std::max(best, n);
    return best;
  }
  // Every card the seat to play may play shows its number, and only those do.
  static void ExpectNumbersMatchLibrary() {
    const std::map<CardCode, int> expected = LibraryNumbers();
    int enabled = 0;
    for (int s = 0; s < 4; ++s)
      for (int i = 1; i <= 13; ++i) {
        TPanelCard* card = SeatViews[s]->Cards[i];
        if (s != SeatToPlay || !card->isEnabled()) {
          EXPECT_EQ(card->DDTricks(), 99)
              << "seat " << s << " " << CardToText(card->CardCode()).toStdString();
          continue;
        }
        ++enabled;
        const auto it = expected.find(card->CardCode());
        ASSERT_NE(it, expected.end()) << CardToText(card->CardCode()).toStdString();
        EXPECT_EQ(card->DDTricks(), it->second) << CardToText(card->CardCode()).toStdString();
      }
    EXPECT_EQ(size_t(enabled), expected.size());
  }

  RecordingFeedback feedback;
  QTemporaryDir dir;
  std::unique_ptr<TSolver> window;
};

}  // namespace

TEST_F(CardPlayTest, NumbersOfEveryPositionComeFromTheWorkerAndMatchTheLibrary) {
  ASSERT_TRUE(Open(kPlayed));
  EXPECT_FALSE(window->SolvePending());
  ExpectNumbersMatchLibrary();
  const int total = DealFile->CurrentGame.DDTricksNow;
  EXPECT_EQ(ResultText(), QString::number(total));
  EXPECT_TRUE(total >= 0 && total <= 13) << total;
  // The recorded lead is framed, and Enter would play it.
  EXPECT_EQ(window->RecordedCard, MakeCard(12, heart));
  EXPECT_EQ(CurrentCard, MakeCard(12, heart));
  EXPECT_TRUE(SeatViews[West]->CardOf(12, heart)->Chosen);
  // Cards that give a trick away are pink; the best ones white.
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = SeatViews[West]->Cards[i];
    SCOPED_TRACE(CardToText(card->CardCode()).toStdString());
    EXPECT_EQ(card->HiliteColor(), card->IsBestCard ? TColor(0xFFFFFF) : TColor(0xDDDDFB));
  }
  for (CardCode card : {MakeCard(12, heart), MakeCard(13, heart)}) {
    PlayAt(card);
    ASSERT_TRUE(WaitForNumbers());
    ExpectNumbersMatchLibrary();
  }
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join("\n").toStdString();
}

// Hands drawn as letters in French: the recorded lead, the queen of hearts, is framed
// in West's hand although the hand shows it as "D".
TEST_F(CardPlayTest, TheRecordedCardIsFramedInTheLettersOfTheLanguage) {
  const TLang saved = CurrentLanguage;
  CurrentLanguage = 3;
  window->SetCardStyle(0);
  const bool opened = Open(kPlayed);
  TBridgeGrid* west = window->BG[West];
  const int row = 3 - heart;
  const QString shown = west->Cells(1, row);
  west->DoGetCellFormat(1, row, west->CellDrawState(1, row));
  const bool queenFramed = west->FormatOptions().Framed;
  west->DoGetCellFormat(2, row, west->CellDrawState(2, row));
  const bool sevenFramed = west->FormatOptions().Framed;
  CurrentLanguage = saved;
  ASSERT_TRUE(opened);
  EXPECT_TRUE(shown.startsWith(QLatin1Char('D'))) << shown.toStdString();
  EXPECT_TRUE(queenFramed);
  EXPECT_FALSE(sevenFramed);
}

TEST_F(CardPlayTest, ACardPlayedBeforeTheAnswerDropsIt) {
  ASSERT_TRUE(window->OpenDealFile(Write(kPlayed)));
  ASSERT_TRUE(window->SolvePending());
  QSignalSpy solved(window.get(), &TSolver::PositionSolved);
  PlayAt(MakeCard(12, heart));  // before West's numbers came
  ASSERT_EQ(CardsPlayed, 1);
  // The queen went to the table white: it was never judged.
  EXPECT_EQ(SeatViews[West]->CardOf(12, heart)->HiliteColor(), TColor(0xFFFFFF));
  ASSERT_TRUE(solved.wait(20000));
  EXPECT_EQ(solved.count(), 1);  // North's answer only; West's was dropped
  EXPECT_EQ(SeatToPlay, North);
  ExpectNumbersMatchLibrary();
  // Nothing more arrives for the old position.
  QCoreApplication::processEvents();
  EXPECT_EQ(solved.count(), 1);
}

TEST_F(CardPlayTest, EnterAndDDPlayWaitForTheAnswerWithoutANestedLoop) {
  ASSERT_TRUE(Open(kPlayed));
  // Off the record: the numbers decide what Enter and DD Play play.
  PlayAt(MakeCard(7, heart));
  ASSERT_TRUE(window->SolvePending());
  Key(Qt::Key_Return);
  // Enter returned at once; the card follows the answer.
  EXPECT_EQ(CardsPlayed, 1);
  ASSERT_TRUE(WaitForNumbers());  // North's numbers, then North's best card is played
  QSignalSpy solved(window.get(), &TSolver::PositionSolved);
  if (CardsPlayed == 1) {
    ASSERT_TRUE(solved.wait(20000));
  }
  EXPECT_EQ(CardsPlayed, 2);
  const CardCode northCard = Seats[North]->TrickCard;
  EXPECT_EQ(CardSuit(northCard), heart);
  ASSERT_TRUE(WaitForNumbers());
  // B: one double-dummy card for East, played when its answer is in.
  const std::map<CardCode, int> east = LibraryNumbers();
  Key(Qt::Key_B);
  EXPECT_EQ(CardsPlayed, 3);
  const CardCode eastCard = Seats[East]->TrickCard;
  const int best = BestForSideOnPlay(east);
  ASSERT_TRUE(east.count(eastCard));
  EXPECT_EQ(east.at(eastCard), best);
}

TEST_F(CardPlayTest, ActualPlayFollowsTheRecordToTheClaimAndUndoRestoresTheNumbers) {
  ASSERT_TRUE(Open(kPlayed));
  for (int i = 0; i < 12; ++i) Key(Qt::Key_Period);
  EXPECT_EQ(CardsPlayed, 12);
  auto* claim = ControlNamed(*window, QStringLiteral("ClaimMsg"));
  ASSERT_TRUE(claim);
  EXPECT_TRUE(claim->isVisible());
  EXPECT_FALSE(Button("ButActualPlay")->isEnabled());
  ASSERT_TRUE(WaitForNumbers());
  ExpectNumbersMatchLibrary();
  std::map<CardCode, int> before;
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = SeatViews[SeatToPlay]->Cards[i];
    if (card->isEnabled()) before[card->CardCode()] = card->DDTricks();
  }
  const uint8_t seat = SeatToPlay;
  const QString total = ResultText();

  // A card of our own, then Backspace: position and numbers as they were.
  CardCode mine = 0;
  for (int i = 1; i <= 13 && !mine; ++i)
    if (SeatViews[seat]->Cards[i]->isEnabled()) mine = SeatViews[seat]->Cards[i]->CardCode();
  PlayAt(mine);
  ASSERT_EQ(CardsPlayed, 13);
  ASSERT_TRUE(WaitForNumbers());
  Key(Qt::Key_Backspace);
  EXPECT_EQ(CardsPlayed, 12);
  EXPECT_EQ(SeatToPlay, seat);
  EXPECT_FALSE(claim->isVisible());  // never shown by an undo
  ASSERT_TRUE(WaitForNumbers());
  for (const auto& [card, n] : before)
    EXPECT_EQ(SeatViews[seat]->CardOf(uint8_t(CardRank(card)), uint8_t(CardSuit(card)))->DDTricks(), n);
  EXPECT_EQ(ResultText(), total);
  // Ctrl+Backspace at a trick's start takes back the whole trick before.
  Key(Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(CardsPlayed, 8);
  ASSERT_TRUE(WaitForNumbers());
  ExpectNumbersMatchLibrary();
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join("\n").toStdString();
}

TEST_F(CardPlayTest, KeysChooseOnlyPlayableCardsCyclically) {
  ASSERT_TRUE(Open(kPlayed));
  PlayAt(MakeCard(12, heart));
  ASSERT_TRUE(WaitForNumbers());
  // North must follow hearts: K, 9, 5 in the hand's order.
  std::vector<CardCode> seen;
  for (int i = 0; i < 4; ++i) {
    Key(Qt::Key_PageDown);
    seen.push_back(CurrentCard);
    EXPECT_EQ(CardSuit(CurrentCard), heart);
  }
  EXPECT_EQ(seen[3], seen[0]);  // three hearts, then round again
  Key(Qt::Key_PageUp);
  EXPECT_EQ(CurrentCard, seen[2]);
  TPanelCard* chosen = SeatViews[North]->CardOf(uint8_t(CardRank(CurrentCard)), heart);
  EXPECT_EQ(chosen->HiliteColor(), CurrentCard == window->RecordedCard ? TColor(0xB9CFB6) : TColor(0xE6C3AA));
  const CardCode card = CurrentCard;
  Key(Qt::Key_Return);
  EXPECT_EQ(Seats[North]->TrickCard, card);
}

TEST_F(CardPlayTest, AutoPlayPlaysTheDefendersAfterTheUsersCard) {
  Options.AutoPlay = true;
  const int32_t bottom = Options.BottomSeat;
  Options.BottomSeat = South;
  ASSERT_TRUE(window->OpenDealFile(Write(kPlayed)));
  // The opening lead waits for a click on the table.
  EXPECT_EQ(CardsPlayed, 0);
  QSignalSpy solved(window.get(), &TSolver::PositionSolved);
  QTest::mouseClick(window->Table, Qt::LeftButton);
  // West follows the record at once, North is the user's (South declares).
  EXPECT_EQ(CardsPlayed, 1);
  EXPECT_EQ(SeatToPlay, North);
  PlayAt(MakeCard(13, heart));
  EXPECT_EQ(CardsPlayed, 3);   // East played the recorded three
  PlayAt(MakeCard(6, heart));  // off the record now
  ASSERT_EQ(CardsPlayed, 4);
  PlayAt(MakeCard(4, spade));  // North's lead after winning
  // East now plays the solver's best card once its answer is in.
  ASSERT_TRUE(WaitForNumbers());
  EXPECT_EQ(CardsPlayed, 6);
  Options.BottomSeat = bottom;
}

TEST_F(CardPlayTest, ACardTheRecordGivesToTheWrongSeatIsReportedOnceAndPlayGoesOn) {
  ASSERT_TRUE(Open(kDamaged));
  for (int i = 0; i < 9; ++i) Key(Qt::Key_Period);
  EXPECT_EQ(CardsPlayed, 7);  // the record stops before West's club two
  ASSERT_EQ(feedback.messages().size(), 1);
  EXPECT_EQ(feedback.texts().first(), "Error: C2 not held by leader\n" + DealFile->FullName);
  EXPECT_FALSE(Button("ButActualPlay")->isEnabled());
  EXPECT_FALSE(Button("ShowTrksBut")->isEnabled());
  ASSERT_TRUE(WaitForNumbers());
  ExpectNumbersMatchLibrary();
  // By hand from here, with numbers, and no second message.
  PlayAt(MakeCard(4, spade));
  ASSERT_TRUE(WaitForNumbers());
  ExpectNumbersMatchLibrary();
  Key(Qt::Key_Backspace);
  ASSERT_TRUE(WaitForNumbers());
  EXPECT_EQ(feedback.messages().size(), 1);
}

TEST_F(CardPlayTest, ASolverErrorIsShownOnceNotPerCard) {
  const auto saved = SolverEntryPoints.SolveBoard;
  SolverEntryPoints.SolveBoard = FailingSolve;
  ASSERT_TRUE(Open(kPlayed));
  PlayAt(MakeCard(12, heart));
  ASSERT_TRUE(WaitForNumbers());
  PlayAt(MakeCard(13, heart));
  ASSERT_TRUE(WaitForNumbers());
  SolverEntryPoints.SolveBoard = saved;
  ASSERT_EQ(feedback.messages().size(), 1);
  EXPECT_EQ(feedback.texts().first(), SolverErrorText(11));
  EXPECT_EQ(ResultText(), "0");
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(SeatViews[SeatToPlay]->Cards[i]->DDTricks(), 99);
  // Play goes on by hand.
  PlayAt(MakeCard(3, heart));
  EXPECT_EQ(CardsPlayed, 3);
}

TEST_F(CardPlayTest, TheTrickGridMarksTheCardsThatCostATrick) {
  ASSERT_TRUE(Open(kPlayed));
  const std::map<CardCode, int> start = LibraryNumbers();
  const int best = BestForSideOnPlay(start);
  PlayAt(MakeCard(12, heart));
  QSignalSpy shown(window.get(), &TSolver::TrickGridShown);
  window->ShowTrkBtnClick();
  ASSERT_TRUE(window->TrickGridBusy());
  EXPECT_EQ(CardsPlayed, 0);  // the grid shows the play from its start
  EXPECT_TRUE(window->PBar->isVisible());
  // Cards clicked meanwhile are not played.
  PlayAt(MakeCard(12, heart));
  EXPECT_EQ(CardsPlayed, 0);
  ASSERT_TRUE(shown.wait(60000));
  EXPECT_FALSE(window->TrickGridBusy());
  EXPECT_FALSE(window->PBar->isVisible());
  EXPECT_FALSE(window->CostlyCards.isEmpty());
  // The lead is costly exactly when the library ranks it below the best lead.
  EXPECT_EQ(window->CostlyCards.contains("HQ"), start.at(MakeCard(12, heart)) != best);
  const QStringList recorded = {"HQ", "HK", "H3", "H2", "SK", "S4", "S6", "SJ", "DA", "D2", "D3", "D8", "-"};
  for (const QString& card : window->CostlyCards) EXPECT_TRUE(recorded.contains(card)) << card.toStdString();
  QWidget* panel = ControlNamed(*window, QStringLiteral("PriorTrkPanel"));
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(ControlNamed(*window, QStringLiteral("HideTrkBtn"))->isVisible());
  auto* grid = qobject_cast<TBridgeGrid*>(ControlNamed(*window, QStringLiteral("TrkGrid")));
  EXPECT_EQ(grid->Cells(0, 1), "!HQ");
  EXPECT_EQ(grid->Cells(1, 1), "!HK");
  // A card hides the grid; the numbers of the table come back.
  ASSERT_TRUE(WaitForNumbers());
  ExpectNumbersMatchLibrary();
  PlayAt(MakeCard(12, heart));
  EXPECT_FALSE(panel->isVisible());
  // Home keeps the costly cards of the deal: the grid comes back at once, tinted.
  const QStringList costly = window->CostlyCards;
  Key(Qt::Key_Home);
  window->ShowTrkBtnClick();
  EXPECT_FALSE(window->TrickGridBusy());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(window->CostlyCards, costly);
}

TEST_F(CardPlayTest, ClosingDuringTheTrickGridWaitsForTheSolveAndLeavesNoCursor) {
  ASSERT_TRUE(Open(kPlayed));
  window->ShowTrkBtnClick();
  ASSERT_TRUE(window->TrickGridBusy());
  window->close();
  window.reset();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CardPlayTest, ARecordedRevokeReplaysAsRecorded) {
  ASSERT_TRUE(Open(kRevoke));
  for (int i = 0; i < 12; ++i) Key(Qt::Key_Period);
  EXPECT_EQ(CardsPlayed, 12);
  EXPECT_EQ(Seats[West]->Suits[diamond].Length, 3);
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join("\n").toStdString();
  // By hand a revoke is still refused.
  Key(Qt::Key_Backspace, Qt::ControlModifier);
  Key(Qt::Key_Backspace, Qt::ControlModifier);
  ASSERT_EQ(CardsPlayed, 4);
  PlayAt(MakeCard(4, spade));
  PlayAt(MakeCard(6, spade));
  PlayAt(MakeCard(11, spade));
  ASSERT_EQ(CardsPlayed, 7);
  PlayAt(MakeCard(14, diamond));
  EXPECT_EQ(CardsPlayed, 7);
  ASSERT_TRUE(WaitForNumbers());
  ExpectNumbersMatchLibrary();
}

TEST_F(CardPlayTest, AResizeKeepsTheNumbersItHasAndAsksNothingNew) {
  ASSERT_TRUE(Open(kPlayed));
  PlayAt(MakeCard(12, heart));
  ASSERT_TRUE(WaitForNumbers());
  QSignalSpy solved(window.get(), &TSolver::PositionSolved);
  window->resize(window->width() - 80, window->height() - 50);
  window->FormResize();
  EXPECT_FALSE(window->SolvePending());
  ExpectNumbersMatchLibrary();
  QCoreApplication::processEvents();
  EXPECT_EQ(solved.count(), 0);
}

TEST_F(CardPlayTest, PlayKeysAtTheEdgesOfThePlay) {
  struct Case {
    const char* id;
    int cardsBefore;  // Actual Play presses first
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int cardsAfter;
  } cases[] = {
      {"Backspace with no card played does nothing", 0, Qt::Key_Backspace, Qt::NoModifier, 0},
      {"Ctrl+Backspace with no card played does nothing", 0, Qt::Key_Backspace, Qt::ControlModifier, 0},
      {"Backspace takes back one card", 6, Qt::Key_Backspace, Qt::NoModifier, 5},
      {"Ctrl+Backspace inside a trick goes back to its start", 6, Qt::Key_Backspace, Qt::ControlModifier, 4},
      {"Ctrl+Backspace at a trick's start takes back the trick before", 8, Qt::Key_Backspace,
       Qt::ControlModifier, 4},
      {"Backspace of the opening lead shows the deal afresh", 1, Qt::Key_Backspace, Qt::NoModifier, 0},
      {"Home starts the deal again", 5, Qt::Key_Home, Qt::NoModifier, 0},
      {"F7 is ignored", 2, Qt::Key_F7, Qt::NoModifier, 2},
      {"Ctrl+. plays the rest of the trick", 1, Qt::Key_Period, Qt::ControlModifier, 4},
      {"Ctrl+. at a trick's start plays the whole trick", 4, Qt::Key_Period, Qt::ControlModifier, 8},
      {". at the claim does nothing", 12, Qt::Key_Period, Qt::NoModifier, 12},
  };
  ASSERT_TRUE(Open(kPlayed));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Key(Qt::Key_Home);
    for (int i = 0; i < c.cardsBefore; ++i) window->ButActualPlayClick();
    ASSERT_EQ(CardsPlayed, c.cardsBefore);
    Key(c.key, c.mods);
    EXPECT_EQ(CardsPlayed, c.cardsAfter);
    ASSERT_TRUE(WaitForNumbers());
    ExpectNumbersMatchLibrary();
  }
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join("\n").toStdString();
}

// The notes stored with a game show under the table when its card is played, with
// the suit drawn as its symbol; another game's cards show none of them.
TEST_F(CardPlayTest, APlayNoteShowsUnderTheTableWithItsCardOnlyInItsOwnGame) {
  ASSERT_TRUE(Open((std::string(kPlayed) + "\n" + kSecondGame).c_str()));
  const QString first = DealFile->CurrentGame.ID;
  // The file holds the notes of the first game, as the comment window stores them.
  ASSERT_TRUE(DealFile->WriteData(first, QStringLiteral("PlayNoteHQ"), QStringLiteral("top of a doubleton")));
  ASSERT_TRUE(DealFile->WriteData(first, QStringLiteral("PlayNoteHK"), QStringLiteral("wins the trick")));
  ASSERT_TRUE(DealFile->Commit());
  QAction* next = CommandNamed(*window, QStringLiteral("NextHand1"));
  QAction* prior = CommandNamed(*window, QStringLiteral("PriorHand1"));
  ASSERT_TRUE(next && prior);
  ASSERT_TRUE(next->isEnabled());
  next->trigger();
  ASSERT_TRUE(prior->isEnabled());
  prior->trigger();
  ASSERT_EQ(DealFile->CurrentGame.ID, first);
  ASSERT_TRUE(WaitForNumbers());

  auto* msg = qobject_cast<TBridgeLab*>(ControlNamed(*window, QStringLiteral("PlayMsg")));
  ASSERT_TRUE(msg);
  EXPECT_FALSE(msg->isVisible());
  Click(West, MakeCard(12, heart));
  ASSERT_EQ(CardsPlayed, 1);
  EXPECT_TRUE(msg->isVisible());
  EXPECT_EQ(msg->Caption(), "!HQ top of a doubleton");
  EXPECT_GT(msg->y(), window->Table->geometry().bottom());
  // The heart is drawn as a red symbol, not as the letter H.
  const QImage shown = msg->grab().toImage();
  int red = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c = shown.pixelColor(x, y);
      if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++red;
    }
  EXPECT_GT(red, 4);
  for (CardCode card : {MakeCard(13, heart), MakeCard(3, heart), MakeCard(2, heart)}) {
    ASSERT_TRUE(WaitForNumbers());
    PlayAt(card);
  }
  EXPECT_EQ(msg->Caption(), "!HK wins the trick");  // the three and two have none
  // The next lead takes it away.
  PlayAt(MakeCard(4, spade));
  EXPECT_FALSE(msg->isVisible());

  // The same cards in the next game have no note.
  next->trigger();
  ASSERT_NE(DealFile->CurrentGame.ID, first);
  ASSERT_TRUE(WaitForNumbers());
  Click(West, MakeCard(12, heart));
  ASSERT_EQ(CardsPlayed, 1);
  EXPECT_FALSE(msg->isVisible());
}

TEST_F(CardPlayTest, AnAuctionEditIsStoredBeforeTheCardAndAnIllegalCallStopsIt) {
  ASSERT_TRUE(Open(kPlayed));
  const QString id = DealFile->CurrentGame.ID;
  const QString stored = DealFile->ReadGameField(id, QStringLiteral("Auction"), QString());
  struct Case {
    const char* id;
    bool pending;
    const char* call;  // typed over North's second call
    int cardsAfter;
    int messages;
    bool changed;
  } cases[] = {
      {"no edit pending: the card is played", false, nullptr, 1, 0, false},
      {"an illegal call: reported, not stored, no card", true, "4Z", 0, 1, false},
      {"a stored edit lets the card follow", true, "3S", 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Key(Qt::Key_Home);
    feedback.clear();
    // The grid's columns are West, North, East, South with South at the bottom.
    if (c.call) window->BidGrid->SetCells(1, 3, QString::fromLatin1(c.call));
    if (c.pending) window->BidGridEdit = id;
    PlayAt(MakeCard(12, heart));
    EXPECT_EQ(CardsPlayed, c.cardsAfter);
    EXPECT_EQ(feedback.messages().size(), c.messages) << feedback.texts().join("\n").toStdString();
    EXPECT_TRUE(window->BidGridEdit.isEmpty());
    EXPECT_EQ(DealFile->ReadGameField(id, QStringLiteral("Auction"), QString()) != stored, c.changed);
    ASSERT_TRUE(WaitForNumbers());
  }
}

TEST_F(CardPlayTest, F6TurnsTheOpponentsHandsAndKeepsTheNumbers) {
  ASSERT_TRUE(Open(kPlayed));
  PlayAt(MakeCard(12, heart));
  ASSERT_TRUE(WaitForNumbers());
  const bool before = Options.Show4Hands;
  QAction* f6 = CommandNamed(*window, QStringLiteral("HideshowOppsCards"));
  ASSERT_TRUE(f6);
  ASSERT_TRUE(f6->isEnabled());
  f6->trigger();
  EXPECT_EQ(Options.Show4Hands, !before);
  EXPECT_EQ(CardsPlayed, 1);
  ASSERT_TRUE(WaitForNumbers());
  ExpectNumbersMatchLibrary();
  f6->trigger();
  EXPECT_EQ(Options.Show4Hands, before);
  ASSERT_TRUE(WaitForNumbers());
  ExpectNumbersMatchLibrary();
}

// A deal without recorded cards has nothing that could have been claimed: neither a
// missing play nor a play section holding only its end mark shows "Claim accepted",
// before or after a double-dummy card.
TEST_F(CardPlayTest, NoClaimWithoutRecordedCards) {
  const std::string base =
      "[Event \"Club night\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
      "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
      "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n";
  for (const std::string& play : {std::string(), std::string("[Play \"W\"]\n*\n")}) {
    SCOPED_TRACE(play);
    ASSERT_TRUE(Open((base + play).c_str()));
    QWidget* claim = ControlNamed(*window, QStringLiteral("ClaimMsg"));
    ASSERT_TRUE(claim);
    EXPECT_FALSE(claim->isVisible());
    TPanelButton* dd = Button("ButDDPlay");
    ASSERT_TRUE(dd->isEnabled());
    QTest::mouseClick(dd, Qt::LeftButton);
    ASSERT_EQ(CardsPlayed, 1);
    ASSERT_TRUE(WaitForNumbers());
    EXPECT_FALSE(claim->isVisible());
    EXPECT_FALSE(Button("ButActualPlay")->isEnabled());
  }
}

TEST_F(CardPlayTest, DDPlayWithTheRightButtonPlaysToTheEndOfTheTrick) {
  ASSERT_TRUE(Open(kPlayed));
  PlayAt(MakeCard(7, heart));  // off the record
  TPanelButton* dd = Button("ButDDPlay");
  ASSERT_TRUE(dd->isEnabled());
  QSignalSpy solved(window.get(), &TSolver::PositionSolved);
  QTest::mouseClick(dd, Qt::RightButton);
  // North, East and South follow, each when its answer is in.
  while (CardsPlayed < 4) ASSERT_TRUE(solved.wait(20000));
  EXPECT_EQ(CardsPlayed, 4);
  EXPECT_TRUE(window->TrickCompleted);
  // The next trick waits for the user.
  ASSERT_TRUE(WaitForNumbers());
  EXPECT_EQ(CardsPlayed, 4);
  // Undo with the right button takes back the whole trick.
  QTest::mouseClick(Button("ButUndo"), Qt::RightButton);
  EXPECT_EQ(CardsPlayed, 0);
}

TEST_F(CardPlayTest, DDCardsTakesTheNumbersOffAndPutsThemBack) {
  ASSERT_TRUE(Open(kPlayed));
  TPanelButton* cards = Button("ButDDCards");
  EXPECT_TRUE(cards->Font().italic());
  QTest::mouseClick(cards, Qt::LeftButton);
  EXPECT_FALSE(Options.DDCardsOn);
  EXPECT_TRUE(cards->Font().bold());
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(SeatViews[West]->Cards[i]->DDTricks(), 99);
  // The best cards are still known: a costly one played now lies pink on the table.
  QTest::mouseClick(cards, Qt::LeftButton);
  EXPECT_TRUE(Options.DDCardsOn);
  ExpectNumbersMatchLibrary();
}

// West's hand stands in suit rows, each row covering the lower part of the one above:
// the count on every card of an upper row must stay in the strip that still shows.
TEST_F(CardPlayTest, SideHandCountsAreNotHiddenByTheNextSuitRow) {
  window->resize(941, 633);
  ASSERT_TRUE(Open(kPlayed));
  ASSERT_EQ(SeatToPlay, West);
  for (int style : {1, 2, 3}) {
    window->SetCardStyle(style);
    QCoreApplication::processEvents();
    int checked = 0;
    for (int i = 1; i <= 13; ++i) {
      TPanelCard* card = SeatViews[West]->Cards[i];
      if (!card->isVisible() || !card->TrickLabel()->isVisibleTo(card)) continue;
      const QRect badge = card->TrickLabel()->geometry().translated(card->pos());
      const QObjectList& stack = card->parentWidget()->children();
      for (int j = 1; j <= 13; ++j) {
        TPanelCard* other = SeatViews[West]->Cards[j];
        if (other == card || !other->isVisible() || other->y() <= card->y()) continue;
        if (stack.indexOf(other) < stack.indexOf(card)) continue;
        EXPECT_FALSE(badge.intersects(other->geometry()))
            << "style " << style << ": the count of " << CardToText(card->CardCode()).toStdString()
            << " lies under " << CardToText(other->CardCode()).toStdString();
      }
      ++checked;
    }
    EXPECT_GE(checked, 10) << "style " << style;
  }
}

TEST_F(CardPlayTest, AnUndoOfAnAutomaticCardIsNotPlayedAgainByAutoPlay) {
  Options.AutoPlay = true;
  const int32_t bottom = Options.BottomSeat;
  Options.BottomSeat = South;
  ASSERT_TRUE(window->OpenDealFile(Write(kPlayed)));
  QTest::mouseClick(window->Table, Qt::LeftButton);  // West leads by itself
  PlayAt(MakeCard(13, heart));                       // North's king; East follows by itself
  ASSERT_EQ(CardsPlayed, 3);
  ASSERT_EQ(SeatToPlay, South);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(CardsPlayed, 2);
  EXPECT_EQ(SeatToPlay, East);
  ASSERT_TRUE(WaitForNumbers());
  EXPECT_EQ(CardsPlayed, 2);
  ExpectNumbersMatchLibrary();
  Options.BottomSeat = bottom;
}

TEST_F(CardPlayTest, AnotherGameShownDuringTheTrickGridDropsItsSolves) {
  const std::string two =
      std::string(kPlayed) + "\n" +
      std::string(kPlayed).replace(std::string(kPlayed).find("[Board \"1\"]"), 11, "[Board \"2\"]");
  ASSERT_TRUE(Open(two.c_str()));
  const QString first = DealFile->CurrentGame.ID;
  window->ShowTrkBtnClick();
  ASSERT_TRUE(window->TrickGridBusy());
  QString other;
  for (int id = first.toInt() + 1; id < first.toInt() + 5 && other.isEmpty(); ++id)
    if (window->ShowGame(QString::number(id))) other = QString::number(id);
  ASSERT_FALSE(other.isEmpty());
  EXPECT_FALSE(window->TrickGridBusy());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(window->PBar->isVisible());
  // The new game's numbers come, and no grid of the old one shows up.
  QSignalSpy shown(window.get(), &TSolver::TrickGridShown);
  ASSERT_TRUE(WaitForNumbers());
  ExpectNumbersMatchLibrary();
  QCoreApplication::processEvents();
  EXPECT_EQ(shown.count(), 0);
  EXPECT_TRUE(window->CostlyCards.isEmpty());
  EXPECT_FALSE(ControlNamed(*window, QStringLiteral("PriorTrkPanel"))->isVisible());
}

TEST_F(CardPlayTest, TheNameOfTheSeatToPlayStandsOut) {
  ASSERT_TRUE(Open(kPlayed));
  for (int card = 0; card < 3; ++card) {
    SCOPED_TRACE(card);
    const int at = Seats[SeatToPlay]->Position & 3;
    for (int position = 0; position < 4; ++position) {
      const QColor colour = window->RotatedLabels[position]->palette().color(QPalette::Window);
      if (position == at)
        EXPECT_TRUE(colour == QColor(Qt::white) || colour == QColor(0xC0, 0xC0, 0xC0))
            << colour.name().toStdString();
      else
        EXPECT_EQ(colour, ToQColor(CurrentFormColor));
    }
    window->ButActualPlayClick();
  }
}

TEST_F(CardPlayTest, TheTrickCountersShowEachSidesTricksFromTheFirstTrickOn) {
  ASSERT_TRUE(Open(kPlayed));
  auto* ns = qobject_cast<QLabel*>(ControlNamed(*window, QStringLiteral("PlayPanelNSTrks")));
  auto* ew = qobject_cast<QLabel*>(ControlNamed(*window, QStringLiteral("PlayPanelEWTrks")));
  ASSERT_TRUE(ns && ew);
  QWidget* panel = ControlNamed(*window, QStringLiteral("QuorbelScorePanel"));
  EXPECT_EQ(ns->parentWidget(), panel);
  EXPECT_EQ(ew->parentWidget(), panel);
  EXPECT_FALSE(ns->isVisible());  // no trick taken yet
  EXPECT_FALSE(ew->isVisible());
  struct Step {
    const char* id;
    int cards;  // recorded cards played with "."
    const char* ns;
    const char* ew;
  } steps[] = {
      {"a card of the first trick", 1, nullptr, nullptr},
      {"North's king wins the first trick for the declaring side", 4, "N-S 1", "E-W 0"},
      {"West's king wins the second", 8, "N-S 1", "E-W 1"},
      {"the diamond ace the third", 12, "N-S 1", "E-W 2"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.id);
    while (CardsPlayed < s.cards) {
      const int before = CardsPlayed;
      Key(Qt::Key_Period);
      ASSERT_NE(CardsPlayed, before);
    }
    EXPECT_EQ(ns->isVisible(), s.ns != nullptr);
    EXPECT_EQ(ew->isVisible(), s.ew != nullptr);
    EXPECT_EQ(ns->text(), s.ns ? QLatin1String(s.ns) : QLatin1String());
    EXPECT_EQ(ew->text(), s.ew ? QLatin1String(s.ew) : QLatin1String());
  }
  // Taking back the last trick counts again; another deal starts without them.
  Key(Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(CardsPlayed, 8);
  EXPECT_EQ(ns->text(), QStringLiteral("N-S 1"));
  EXPECT_EQ(ew->text(), QStringLiteral("E-W 1"));
  window->StartNewDealClick();
  EXPECT_FALSE(ns->isVisible());
  EXPECT_FALSE(ew->isVisible());
}

// A card that gives a trick away lies pink on the table only while "Red card for
// every non-DD play" is on; otherwise every card played stays white.
TEST_F(CardPlayTest, ACostlyCardIsPinkOnTheTableOnlyWhenAskedFor) {
  for (const bool red : {false, true}) {
    SCOPED_TRACE(red ? "red cards on" : "red cards off");
    Options.NonDDPlayRed = red;
    ASSERT_TRUE(Open(kPlayed));
    ASSERT_TRUE(WaitForNumbers());
    TPanelCard* costly = nullptr;
    for (int i = 1; i <= 13 && !costly; ++i) {
      TPanelCard* card = SeatViews[West]->Cards[size_t(i)];
      if (card->isEnabled() && !card->IsBestCard) costly = card;
    }
    ASSERT_TRUE(costly);
    // In the hand too, the tint follows the choice.
    EXPECT_EQ(costly->HiliteColor(), red ? TColor(0xDDDDFB) : TColor(0xFFFFFF));
    Click(West, costly->CardCode());
    ASSERT_EQ(CardsPlayed, 1);
    EXPECT_EQ(costly->HiliteColor(), red ? TColor(0xDDDDFB) : TColor(0xFFFFFF));
  }
}

// The double-dummy table and the trick grid share the table: showing one takes the
// other down, and the table's button says, and the next deals follow, what is shown.
TEST_F(CardPlayTest, TheDDTableAndTheTrickGridNeverShowTogether) {
  ASSERT_TRUE(Open(kPlayed));
  TPanelButton* table = Button("ShowDDTableBut");
  TPanelButton* tricks = Button("ShowTrksBut");
  QWidget* ddPanel = ControlNamed(*window, QStringLiteral("DDPanel"));
  QWidget* trickPanel = ControlNamed(*window, QStringLiteral("PriorTrkPanel"));
  ASSERT_TRUE(table && tricks && ddPanel && trickPanel);
  const QString showCaption = table->Caption();
  ASSERT_TRUE(table->isEnabled());
  QTest::mouseClick(table, Qt::LeftButton);
  EXPECT_TRUE(ddPanel->isVisible());
  EXPECT_TRUE(window->DDTableShown);

  ASSERT_TRUE(tricks->isVisible() && tricks->isEnabled());
  QSignalSpy shown(window.get(), &TSolver::TrickGridShown);
  QTest::mouseClick(tricks, Qt::LeftButton);
  ASSERT_TRUE(shown.wait(60000));
  EXPECT_TRUE(trickPanel->isVisible());
  EXPECT_FALSE(ddPanel->isVisible());
  EXPECT_EQ(table->Caption(), showCaption);

  struct Step {
    const char* id;
    bool tableShown;
  } steps[] = {{"the table comes back over the trick grid", true},
               {"and goes again", false},
               {"and comes again", true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.id);
    QTest::mouseClick(table, Qt::LeftButton);
    EXPECT_EQ(ddPanel->isVisible(), step.tableShown);
    EXPECT_FALSE(trickPanel->isVisible());
    EXPECT_EQ(window->DDTableShown, step.tableShown);
    EXPECT_EQ(table->Caption() == showCaption, !step.tableShown);
  }
  // The trick grid again takes the table down; a card closes the grid.
  QTest::mouseClick(tricks, Qt::LeftButton);
  EXPECT_TRUE(trickPanel->isVisible());
  EXPECT_FALSE(ddPanel->isVisible());
}

// "Show DD Tricks" judges the recorded play, so it is offered only while the deal
// is shown with the contract that play was made in: a game whose contract is not
// known is shown with its par contract, which the play does not belong to.
TEST_F(CardPlayTest, ShowDDTricksOnlyWithTheRecordedContract) {
  ASSERT_TRUE(Open((std::string(kPlayed) + "\n" + kSecondGame).c_str()));
  const QString first = DealFile->CurrentGame.ID;
  TPanelButton* tricks = Button("ShowTrksBut");
  ASSERT_TRUE(tricks);
  EXPECT_TRUE(tricks->isEnabled());
  // The file has lost the first game's contract but knows its par, four spades.
  for (const auto& [column, value] :
       {std::pair{"Contract", "?"}, {"OptimumResult", "4S S"}, {"OptimumScore", "NS 420"}})
    ASSERT_TRUE(DealFile->UpdateGameField(first, QLatin1String(column), QLatin1String(value)));
  ASSERT_TRUE(DealFile->Commit());
  QAction* next = CommandNamed(*window, QStringLiteral("NextHand1"));
  QAction* prior = CommandNamed(*window, QStringLiteral("PriorHand1"));
  ASSERT_TRUE(next && next->isEnabled());
  next->trigger();
  ASSERT_TRUE(prior->isEnabled());
  prior->trigger();
  ASSERT_TRUE(WaitForNumbers());
  const TFillRecord& game = DealFile->CurrentGame;
  ASSERT_EQ(game.ID, first);
  ASSERT_GE(game.PlayItems.size(), 2);
  ASSERT_EQ(BidLevel(game.ContractCode), 4);  // the par contract is shown
  EXPECT_FALSE(tricks->isEnabled());
}

// The trick grid: titles white and bold on the table colour in a frame; each card
// centred, underlined for the seat that won the trick, tinted and marked when it
// cost a trick.
TEST_F(CardPlayTest, TheTrickGridShowsWinnersAndCostlyCards) {
  ASSERT_TRUE(Open(kPlayed));
  QSignalSpy shown(window.get(), &TSolver::TrickGridShown);
  TPanelButton* tricks = Button("ShowTrksBut");
  ASSERT_TRUE(tricks && tricks->isEnabled());
  QTest::mouseClick(tricks, Qt::LeftButton);
  ASSERT_TRUE(shown.wait(60000));
  auto* grid = qobject_cast<TBridgeGrid*>(ControlNamed(*window, QStringLiteral("TrkGrid")));
  ASSERT_TRUE(grid && grid->isVisible());
  // Columns from the opening leader: West, North, East, South.
  ASSERT_EQ(grid->Cells(1, 1), "!HK");
  const auto format = [grid](int col, int row) {
    grid->DoGetCellFormat(col, row, grid->CellDrawState(col, row));
    return grid->FormatOptions();
  };
  const TFormatOptions title = format(0, 0);
  EXPECT_TRUE(title.Font.bold());
  EXPECT_EQ(title.Font.Color, clWhite);
  EXPECT_EQ(title.CellColor, CurrentTableColor);
  EXPECT_TRUE(title.Framed);
  EXPECT_EQ(title.HorzAlign, 2);
  struct Case {
    int col, row;
    bool won;
  } cases[] = {
      {1, 1, true},   // North's king wins the first trick
      {0, 1, false},  // West's queen
      {0, 2, true},   // West's spade king wins the second
      {0, 3, true},   // and the diamond ace the third
      {3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(grid->Cells(c.col, c.row).toStdString());
    const TFormatOptions cell = format(c.col, c.row);
    EXPECT_EQ(cell.HorzAlign, 2);
    EXPECT_EQ(cell.Font.underline(), c.won);
    const bool costly = window->CostlyCards.contains(grid->Cells(c.col, c.row).mid(1, 2));
    EXPECT_EQ(cell.CellColor == TColor(0xDDDDFB), costly);
    EXPECT_EQ(cell.TopLine > 0 && cell.TopLineColor == TColor(0x6464EB), costly);
  }
}
