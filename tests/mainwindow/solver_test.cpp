#include "mainwindow/solver.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "core/cards.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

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
    ASSERT_FALSE(window->StartupFailed);
  }
  void TearDown() override { window.reset(); }

  QString WritePbn() {
    const QString name = dir.filePath("club.pbn");
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kDeal);
    return name;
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
  window->show();
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  ASSERT_NE(DealFile, nullptr);
  // The conversion ran its twelve lines on the bar and took it away again.
  EXPECT_EQ(window->PBar->MaxValue(), 11);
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
  const QPointF at(king->width() / 2.0, king->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, king->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, king->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(king, &press);
  QApplication::sendEvent(king, &release);

  EXPECT_EQ(CurrentCard, MakeCard(13, spade));
  EXPECT_EQ(west->TrickCard, MakeCard(13, spade));
  EXPECT_TRUE(west->CardPlaces[index].Played);
  EXPECT_TRUE(king->Played());
  EXPECT_TRUE(window->Table->geometry().intersects(king->geometry()));
  EXPECT_EQ(CardsPlayed, 1);
  EXPECT_EQ(SeatToPlay, North);
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join("\n").toStdString();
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
