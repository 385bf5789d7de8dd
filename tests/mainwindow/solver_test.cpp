#include "mainwindow/solver.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "core/cards.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <set>

namespace {

const char* kDeal =
    "[Event \"Club night\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S Pass\nPass Pass\n";

class SolverWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<TSolver>();
    // The notes of a first start are not what these tests are about.
    Options.AskFileEXT = false;
    ASSERT_FALSE(window->StartupFailed);
  }
  void TearDown() override { window.reset(); }

  QString WritePbn(const char* text = kDeal, const char* fileName = "club.pbn") {
    const QString name = dir.filePath(fileName);
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return name;
  }

  // A click as a user makes it: press and release within half a second.
  static void Click(TPanelCard* card) {
    ASSERT_TRUE(card);
    const QPointF at(card->width() / 2.0, card->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, card->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, card->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(card, &press);
    QApplication::sendEvent(card, &release);
  }
  // Delivers the messages posted to the window, and nothing else: no timer
  // runs a slide on meanwhile.
  void DeliverPlayMessages() { QCoreApplication::sendPostedEvents(window.get(), 0); }
  // A card asked for as a card control asks: its code, then message 1124.
  void PlayAt(CardCode card) {
    CurrentCard = card;
    window->CardMessage(PlayCardMessage, 1, 0);
    DeliverPlayMessages();
  }
  static std::set<CardCode> EnabledCards(int seat) {
    std::set<CardCode> cards;
    for (int i = 1; i <= 13; ++i)
      if (SeatViews[seat]->Cards[i]->isEnabled()) cards.insert(SeatViews[seat]->Cards[i]->CardCode());
    return cards;
  }

  RecordingFeedback feedback;
  QTemporaryDir dir;
  std::unique_ptr<TSolver> window;
};

}  // namespace

TEST_F(SolverWindowTest, CreatesTheServicesOthersRelyOn) {
  EXPECT_EQ(MainProgressBar, window->PBar);
  EXPECT_EQ(MainProgressLabel, window->ConvertLabel);
  EXPECT_EQ(window->ConvertLabel->text(), "Converting to SQL");
  EXPECT_TRUE(window->PBar->isHidden());
  EXPECT_TRUE(window->ConvertLabel->isHidden());
  EXPECT_EQ(TablePanel, window->Table);
  for (int seat = North; seat <= West; ++seat) {
    SCOPED_TRACE(seat);
    ASSERT_NE(Seats[seat], nullptr);
    EXPECT_EQ(Seats[seat]->Seat, seat);
    EXPECT_TRUE(Seats[seat]->FaceUp);
    ASSERT_NE(SeatViews[seat], nullptr);
    EXPECT_EQ(&SeatViews[seat]->Model, Seats[seat]);
    EXPECT_EQ(SeatViews[seat]->HandPanel, window->HandPanels[seat]);
    EXPECT_TRUE(SeatViews[seat]->HasCardControls());
    EXPECT_EQ(window->BG[seat]->objectName(), QStringLiteral("BG%1").arg(seat + 1));
  }
  // The model's long jobs show their progress on the window's bar.
  EXPECT_NE(dynamic_cast<MainWindowProgress*>(&Progress()), nullptr);
  window.reset();
  // Shut-down leaves nothing dangling behind.
  EXPECT_EQ(dynamic_cast<MainWindowProgress*>(&Progress()), nullptr);
  EXPECT_EQ(MainProgressBar, nullptr);
  EXPECT_EQ(TablePanel, nullptr);
  EXPECT_EQ(Seats[North], nullptr);
  EXPECT_EQ(SeatViews[North], nullptr);
}

TEST_F(SolverWindowTest, EveryKeyPressSetsTheEscFlag) {
  QWidget* inner = window->PBar;  // any control of the window
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  QApplication::sendEvent(inner, &esc);
  EXPECT_TRUE(EscapePressed);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(window->Table, &a);
  EXPECT_FALSE(EscapePressed);
  QApplication::sendEvent(window.get(), &esc);
  EXPECT_TRUE(EscapePressed);
  EscapePressed = false;
}

TEST_F(SolverWindowTest, OpensAFileAndPlaysAClickedCardToTheTable) {
  window->SetCardStyle(2);
  PlayDelay = 0;
  window->show();
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  ASSERT_NE(DealFile, nullptr);
  // The conversion ran its twelve lines on the bar and took it away again.
  EXPECT_EQ(window->PBar->MaxValue(), 11);
  EXPECT_EQ(window->PBar->ForeColor(), TColor(0x00FF00));
  EXPECT_EQ(window->PBar->BackColor(), TColor(0xFFFFFF));
  EXPECT_EQ(window->PBar->Progress(), 11);
  EXPECT_TRUE(window->PBar->isHidden());
  EXPECT_TRUE(window->ConvertLabel->isHidden());
  EXPECT_TRUE(window->windowTitle().startsWith("Quorbel 1.00A -  club"));
  EXPECT_EQ(SeatToPlay, West);  // South declares: West leads
  TSeat* west = Seats[West];
  EXPECT_EQ(west->Suits[spade].Cards, (1 << 13) | (1 << 10) | (1 << 8) | (1 << 5) | (1 << 3));
  EXPECT_EQ(west->HCP, 12);

  // West leads the king of spades with a click on its card.
  const int index = west->PanelOfRank(13, spade);
  ASSERT_GT(index, 0);
  TPanelCard* king = SeatViews[West]->Cards[index];
  ASSERT_TRUE(king->isVisible());
  Click(king);
  // The message waits in the queue until the card's mouse handling is over.
  EXPECT_EQ(CardsPlayed, 0);
  DeliverPlayMessages();

  EXPECT_EQ(CurrentCard, MakeCard(13, spade));
  EXPECT_EQ(west->TrickCard, MakeCard(13, spade));
  EXPECT_TRUE(west->CardPlaces[index].Played);
  EXPECT_TRUE(king->Played());
  EXPECT_EQ(king->pos(), QPoint(west->TrickSpotLeft, west->TrickSpotTop));  // no slide: it jumped
  EXPECT_TRUE(window->Table->geometry().contains(king->geometry()));
  EXPECT_EQ(CardsPlayed, 1);
  EXPECT_EQ(SeatToPlay, North);
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join("\n").toStdString();
}

TEST_F(SolverWindowTest, AClickDuringASlideLandsTheSlidingCardAndPlaysNothing) {
  window->SetCardStyle(1);
  window->show();
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  PlayDelay = 1;
  // West on lead: every card of West may be played, nobody else's.
  EXPECT_EQ(EnabledCards(West).size(), 13u);
  EXPECT_TRUE(EnabledCards(North).empty());

  TPanelCard* king = SeatViews[West]->CardOf(13, spade);
  const QPoint kingFrom = king->pos();
  Click(king);
  DeliverPlayMessages();
  EXPECT_EQ(CardsPlayed, 1);
  EXPECT_TRUE(SeatViews[West]->Sliding());
  EXPECT_EQ(king->pos(), kingFrom);  // on its way, not yet there

  // North holds spades: only its four spades may follow.
  std::set<CardCode> expected;
  for (int rank : {14, 12, 7, 4}) expected.insert(MakeCard(rank, spade));
  EXPECT_EQ(EnabledCards(North), expected);

  TPanelCard* ace = SeatViews[North]->CardOf(14, spade);
  const QPoint aceFrom = ace->pos();
  Click(ace);
  DeliverPlayMessages();
  // The click only lands the king on its spot: the ace stays in North's hand and
  // North is still to play the same cards.
  EXPECT_FALSE(SeatViews[West]->Sliding());
  EXPECT_EQ(king->pos(), QPoint(Seats[West]->TrickSpotLeft, Seats[West]->TrickSpotTop));
  EXPECT_EQ(CardsPlayed, 1);
  EXPECT_EQ(SeatToPlay, North);
  EXPECT_FALSE(SeatViews[North]->Sliding());
  EXPECT_EQ(ace->pos(), aceFrom);
  EXPECT_FALSE(ace->Played());
  EXPECT_EQ(Seats[North]->Suits[spade].Length, 4);
  EXPECT_EQ(EnabledCards(North), expected);

  // The next click plays the ace, once, and the king stays where it lay.
  Click(ace);
  DeliverPlayMessages();
  EXPECT_EQ(CardsPlayed, 2);
  EXPECT_EQ(Seats[North]->Suits[spade].Length, 3);
  EXPECT_EQ(SeatToPlay, East);
  EXPECT_TRUE(SeatViews[North]->Sliding());
  EXPECT_EQ(king->pos(), QPoint(Seats[West]->TrickSpotLeft, Seats[West]->TrickSpotTop));

  // The slide ends by itself on the spot.
  QElapsedTimer clock;
  clock.start();
  while (SeatViews[North]->Sliding() && clock.elapsed() < 5000) QApplication::processEvents();
  EXPECT_FALSE(SeatViews[North]->Sliding());
  EXPECT_EQ(ace->pos(), QPoint(Seats[North]->TrickSpotLeft, Seats[North]->TrickSpotTop));
  EXPECT_EQ(CardsPlayed, 2);
  PlayDelay = 0;
}

TEST_F(SolverWindowTest, CardsTheSeatToPlayMayNotPlayAreIgnored) {
  window->SetCardStyle(2);
  window->show();
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  PlayAt(MakeCard(13, spade));  // West leads a spade
  ASSERT_EQ(CardsPlayed, 1);
  struct Case {
    const char* id;
    CardCode card;
  } cases[] = {
      {"another seat's card", MakeCard(6, spade)},  // East's
      {"the card on the table", MakeCard(13, spade)},
      {"a revoke", MakeCard(13, heart)},  // North holds spades
      {"no card", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PlayAt(c.card);
    EXPECT_EQ(CardsPlayed, 1);
    EXPECT_EQ(SeatToPlay, North);
    EXPECT_EQ(Seats[North]->Suits[heart].Length, 3);
  }
  EXPECT_TRUE(feedback.messages().isEmpty());
}

TEST_F(SolverWindowTest, AFinishedTrickStaysUntilTheNextCardAndCounts) {
  window->SetCardStyle(2);
  window->show();
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  for (CardCode card : {MakeCard(12, heart), MakeCard(13, heart), MakeCard(3, heart), MakeCard(2, heart)})
    PlayAt(card);
  ASSERT_EQ(CardsPlayed, 4);
  EXPECT_EQ(DeclarerTricks, 1);  // North's king won it for declarer
  EXPECT_EQ(SeatToPlay, North);
  EXPECT_TRUE(window->TrickCompleted);
  TPanelCard* queen = SeatViews[West]->CardOf(12, heart);
  EXPECT_TRUE(queen->isVisible());
  PlayAt(MakeCard(4, spade));
  // The next lead clears the table of the last trick.
  EXPECT_FALSE(queen->isVisible());
  EXPECT_EQ(Seats[West]->TrickCard, 0);
  EXPECT_EQ(Seats[North]->TrickCard, MakeCard(4, spade));
  EXPECT_FALSE(window->TrickCompleted);
}

TEST_F(SolverWindowTest, AClickOnTheTableTakesAFinishedTrickOff) {
  window->SetCardStyle(2);
  PlayDelay = 0;
  window->show();
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  const QPointF middle(window->Table->width() / 2.0, window->Table->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, middle, window->Table->mapToGlobal(middle), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, middle, window->Table->mapToGlobal(middle), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  PlayAt(MakeCard(12, heart));
  TPanelCard* queen = SeatViews[West]->CardOf(12, heart);
  // A trick under way stays.
  QApplication::sendEvent(window->Table, &press);
  QApplication::sendEvent(window->Table, &release);
  EXPECT_TRUE(queen->isVisible());
  EXPECT_EQ(Seats[West]->TrickCard, MakeCard(12, heart));
  for (CardCode card : {MakeCard(13, heart), MakeCard(3, heart), MakeCard(2, heart)}) PlayAt(card);
  ASSERT_TRUE(window->TrickCompleted);
  QApplication::sendEvent(window->Table, &press);
  QApplication::sendEvent(window->Table, &release);
  EXPECT_FALSE(queen->isVisible());
  EXPECT_FALSE(window->TrickCompleted);
  EXPECT_EQ(Seats[West]->TrickCard, 0);
  EXPECT_EQ(CardsPlayed, 4);
  // Play goes on from the trick's winner.
  PlayAt(MakeCard(4, spade));
  EXPECT_EQ(CardsPlayed, 5);
}

TEST_F(SolverWindowTest, PlaysADealThroughTrickByTrick) {
  // Each hand one suit: North spades, East hearts, South diamonds, West clubs.
  // South plays four spades; West leads a club, North ruffs and then leads
  // spades to the end.
  const char* oneSuitEach =
      "[Event \"Club night\"]\n[Board \"2\"]\n[Dealer \"E\"]\n[Vulnerable \"NS\"]\n"
      "[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\n"
      "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"13\"]\n"
      "[Auction \"E\"]\nPass 1S Pass 2S\nPass 4S Pass Pass\nPass\n";
  window->SetCardStyle(1);
  PlayDelay = 0;
  window->show();
  ASSERT_TRUE(window->OpenDealFile(WritePbn(oneSuitEach, "suits.pbn")));
  ASSERT_EQ(SeatToPlay, West);
  const char* ranks = "AKQJT98765432";
  for (int t = 0; t < 13; ++t) {
    SCOPED_TRACE(t);
    const int rank = CardRank(TextToCard(QStringLiteral("S") + QLatin1Char(ranks[t])));
    for (int i = 0; i < 4; ++i) {
      const int seat = SeatToPlay;
      // Seat p holds suit 3 - p... North spades (3), East hearts (2), South
      // diamonds (1), West clubs (0).
      const CardCode card = MakeCard(rank, 3 - seat);
      if (i == 1 && t > 0) {
        // The card that led this trick, asked for again, is refused.
        PlayAt(Seats[LastSeat]->TrickCard);
        EXPECT_EQ(SeatToPlay, seat);
      }
      PlayAt(card);
      ASSERT_EQ(Seats[seat]->TrickCard, card);
    }
    EXPECT_EQ(TricksDone, t + 1);
    EXPECT_EQ(DeclarerTricks, t + 1);
    EXPECT_EQ(SeatToPlay, North);
    EXPECT_TRUE(window->TrickCompleted);
    // The finished trick lies on the table until the next lead.
    int onTable = 0;
    for (TSeatView* view : SeatViews)
      for (int i = 1; i <= 13; ++i)
        onTable += view->Cards[i]->Played() && view->Cards[i]->isVisible() ? 1 : 0;
    EXPECT_EQ(onTable, 4);
  }
  EXPECT_EQ(CardsPlayed, 52);
  EXPECT_EQ(DealFile->CurrentGame.PlayHistory[52].Seat, North);
  // Nothing more to play, nothing to click.
  for (TSeatView* view : SeatViews) EXPECT_TRUE(EnabledCards(view->Model.Seat).empty());
  PlayAt(MakeCard(2, spade));
  EXPECT_EQ(CardsPlayed, 52);
}

TEST_F(SolverWindowTest, UndoAndResizeFirstEndASlide) {
  window->SetCardStyle(3);
  window->show();
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  PlayDelay = 1;
  PlayAt(MakeCard(13, spade));
  TPanelCard* king = SeatViews[West]->CardOf(13, spade);
  ASSERT_TRUE(SeatViews[West]->Sliding());
  window->resize(window->width() - 60, window->height() - 40);
  EXPECT_FALSE(SeatViews[West]->Sliding());
  EXPECT_EQ(king->pos(), QPoint(Seats[West]->TrickSpotLeft, Seats[West]->TrickSpotTop));
  EXPECT_TRUE(window->Table->geometry().contains(king->geometry()));

  PlayAt(MakeCard(14, spade));
  ASSERT_TRUE(SeatViews[North]->Sliding());
  window->ButUndoTrick();
  EXPECT_EQ(CardsPlayed, 0);  // the trick in progress: both cards back
  EXPECT_FALSE(SeatViews[North]->Sliding());
  EXPECT_EQ(SeatToPlay, West);
  EXPECT_FALSE(king->Played());
  EXPECT_TRUE(king->isEnabled());
  EXPECT_TRUE(window->HandPanels[West]->geometry().intersects(king->geometry()));
  EXPECT_TRUE(Seats[North]->Suits[spade].HasCard(14));
  // Nothing left to take back.
  window->ButUndoTrick();
  EXPECT_EQ(CardsPlayed, 0);
  PlayDelay = 0;
}

TEST_F(SolverWindowTest, ANewCardStyleMovesTheTrickToItsNewSpots) {
  window->SetCardStyle(1);
  PlayDelay = 0;
  window->show();
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  PlayAt(MakeCard(13, spade));
  TPanelCard* king = SeatViews[West]->CardOf(13, spade);
  for (int style : {2, 0, 3}) {
    SCOPED_TRACE(style);
    window->SetCardStyle(style);
    EXPECT_EQ(king->pos(), QPoint(Seats[West]->TrickSpotLeft, Seats[West]->TrickSpotTop));
    EXPECT_EQ(king->size(), QSize(CardDeck->CardWidth(), CardDeck->CardHeight()));
    EXPECT_TRUE(king->isVisible());
    EXPECT_EQ(SeatGrids[0]->isVisible(), style == 0);
  }
}

TEST_F(SolverWindowTest, ANewDealFirstEndsASlide) {
  window->SetCardStyle(2);
  window->show();
  const QString file = WritePbn();
  ASSERT_TRUE(window->OpenDealFile(file));
  PlayDelay = 1;
  PlayAt(MakeCard(13, spade));
  ASSERT_TRUE(SeatViews[West]->Sliding());
  ASSERT_TRUE(window->OpenDealFile(file));
  EXPECT_FALSE(SeatViews[West]->Sliding());
  EXPECT_EQ(CardsPlayed, 0);
  EXPECT_EQ(SeatToPlay, West);
  EXPECT_EQ(Seats[West]->TrickCard, 0);
  TPanelCard* king = SeatViews[West]->CardOf(13, spade);
  EXPECT_FALSE(king->Played());
  EXPECT_TRUE(window->HandPanels[West]->geometry().intersects(king->geometry()));
  // No timer moves it afterwards.
  const QPoint at = king->pos();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 300) QApplication::processEvents();
  EXPECT_EQ(king->pos(), at);
  PlayDelay = 0;
}

TEST_F(SolverWindowTest, HandsAsTextShowTrickCountsOfTheSeatToPlay) {
  window->SetCardStyle(0);
  window->show();
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  TBridgeGrid* grid = SeatGrids[3];  // West, on the left
  ASSERT_TRUE(grid->isVisible());
  EXPECT_EQ(grid->Cells(0, 0), "!S");
  SeatViews[West]->MarkCardTricks({{MakeCard(13, spade), 0, true}, {MakeCard(12, heart), -3, false}});
  SeatViews[West]->ShowHandGrid();
  EXPECT_EQ(grid->Cells(1, 0), QString::fromUtf16(u"K˭"));
  EXPECT_EQ(grid->Cells(2, 0), "T");  // no count marked
  EXPECT_EQ(grid->Cells(1, 1), QString::fromUtf16(u"Q⁻³"));
  EXPECT_EQ(grid->Cells(5, 0), "3");
  EXPECT_EQ(grid->Cells(6, 0), "");
  // North is not to play: no counts.
  EXPECT_EQ(SeatGrids[0]->Cells(1, 0), "A");
  // The left grid is as wide as its own panel.
  EXPECT_EQ(grid->width(), window->HandPanels[West]->width() - 2);
  // No card control shows a hand as text.
  for (int i = 1; i <= 13; ++i) EXPECT_FALSE(SeatViews[West]->Cards[i]->isVisible());

  // A click on a rank plays that card; a played card goes on the table as a
  // picture, and never slides there from a hand that is text.
  PlayDelay = 1;
  window->LetterMouseUp(3, 1, 1);  // the queen of hearts
  PlayDelay = 0;
  EXPECT_EQ(CardsPlayed, 1);
  EXPECT_EQ(Seats[West]->TrickCard, MakeCard(12, heart));
  TPanelCard* queen = SeatViews[West]->CardOf(12, heart);
  EXPECT_TRUE(queen->isVisible());
  EXPECT_FALSE(SeatViews[West]->Sliding());
  EXPECT_EQ(queen->pos(), QPoint(Seats[West]->TrickSpotLeft, Seats[West]->TrickSpotTop));
  EXPECT_EQ(grid->Cells(1, 1), "7");
  // North must follow to the heart: counts show on its hearts alone.
  SeatViews[North]->MarkCardTricks({{MakeCard(14, spade), 1, true}, {MakeCard(13, heart), 2, true}});
  SeatViews[North]->ShowHandGrid();
  EXPECT_EQ(SeatGrids[0]->Cells(1, 1), QString::fromUtf16(u"K²"));
  EXPECT_EQ(SeatGrids[0]->Cells(1, 0), "A");
  // A click on a grid whose seat is not to play does nothing.
  window->LetterMouseUp(2, 1, 0);
  EXPECT_EQ(CardsPlayed, 1);
}

TEST_F(SolverWindowTest, AGameWithoutAResultStillShowsItsHands) {
  // A hand history whose first board was never finished: no result, no score.
  const QString name = dir.filePath("unfinished.lin");
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "pn|Eve,Fay,Gus,Hal|st||md|2SAK862HT652DT7CKQ,SQ7HK3DAQ2C965432,S9543HQJ984D83CJ7,|rh||"
      "ah|Board 8|sv|n|mb|p|mb|1N|mb|p|mb|3N|mb|p|mb|p|mb|p|pg||\n");
  f.close();
  window->SetCardStyle(2);
  window->show();
  ASSERT_TRUE(window->OpenDealFile(name));
  ASSERT_TRUE(DealFile->CurrentGame.DealValid);
  int shown = 0;
  for (TSeatView* view : SeatViews)
    for (int i = 1; i <= 13; ++i) shown += view->Cards[i]->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 52);
  const int ace = Seats[South]->PanelOfRank(14, spade);
  ASSERT_GT(ace, 0);
  EXPECT_TRUE(SeatViews[South]->Cards[ace]->isVisible());
}

TEST_F(SolverWindowTest, AFileThatCannotBeOpenedLeavesNoDealFile) {
  EXPECT_FALSE(window->OpenDealFile(dir.filePath("missing.pbn")));
  EXPECT_EQ(DealFile, nullptr);
  EXPECT_FALSE(feedback.messages().isEmpty());
}
