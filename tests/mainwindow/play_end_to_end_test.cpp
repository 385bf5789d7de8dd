// The main window driven as a user drives it, in one process: a PBN file of
// another producer opened through the File menu's dialog and the bottom-player
// dialog, F3 and F2 over its deals, an ID typed into the jump dialog, the recorded
// play of the doubled five hearts replayed with "." up to the claim, a card of our
// own clicked, its numbers checked against the library, and Backspace. Keys and
// clicks go through QTest; answers are waited for with signal spies.
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include "controls/panel_button.h"
#include "controls/panel_card.h"
#include "core/cards.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "deals/dds_binding.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/jump_dialog.h"
#include "mainwindow/library_numbers.h"
#include "mainwindow/seat_view.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

namespace {

const char* kSample = QUORBEL_SAMPLES "/pbnstd_correct_20.pbn";

// The numbers on the enabled cards of the seat to play.
std::map<CardCode, int> ShownNumbers() {
  std::map<CardCode, int> shown;
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = SeatViews[SeatToPlay]->Cards[i];
    if (card->isEnabled()) shown[card->CardCode()] = card->DDTricks();
  }
  return shown;
}

// The cards each seat still holds, by suit.
std::array<std::array<int32_t, 4>, 4> Hands() {
  std::array<std::array<int32_t, 4>, 4> hands{};
  for (int s = 0; s < 4; ++s)
    for (int suit = 0; suit < 4; ++suit) hands[size_t(s)][size_t(suit)] = Seats[s]->Suits[size_t(suit)].Cards;
  return hands;
}

class PlayEndToEnd : public MainWindowOnFile {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowOnFile::SetUp());
    // The samples of other producers lie beside a checkout, not in it: a clone of the
    // project alone has none, and the play is left out there.
    if (!QFileInfo::exists(QString::fromUtf8(kSample)))
      GTEST_SKIP() << "no sample files in " << QUORBEL_SAMPLES << " (other producers' files, kept beside "
                   << "the checkout)";
    // The sample stays where it is: the program writes its deal file beside what it opens.
    copy = CopyIn(QString::fromUtf8(kSample));
    ASSERT_FALSE(copy.isEmpty()) << kSample;
    Options.AutoPlay = false;
    Options.DDCardsOn = true;
    window->SetCardStyle(2);
    PlayDelay = 0;
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
  }
  // Keys go to the window itself, whichever of its controls has the focus, once it is
  // the active window again, as for a user whose keys reach the window in front: the
  // windows shown over it while the file opened may leave no window active.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (!window->isActiveWindow()) {
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QTest::keyClick(window.get(), key, mods);
  }
  // The numbers of the position on the table, when they are still to come.
  bool Numbers() {
    if (!window->SolvePending()) return true;
    QSignalSpy solved(window.get(), &TSolver::PositionSolved);
    return solved.wait(30000);
  }
  QString Shown() const { return DealFile ? DealFile->CurrentGame.ID : QString(); }

  QString copy;
};

}  // namespace

TEST_F(PlayEndToEnd, OpensStepsJumpsReplaysPlaysAndTakesBack) {
  // File > Open Bridge File (Ctrl+B): the scripted dialog names the copy, then the
  // bottom-player dialog asks whose statistics to keep; its first name is chosen.
  bool asked = false;
  OpenChoosingFirstPlayer(copy, {}, &asked);
  ASSERT_EQ(dialogs.Calls().size(), 1);
  EXPECT_FALSE(dialogs.Calls().first().Save);
  EXPECT_TRUE(asked);
  ASSERT_NE(DealFile, nullptr);
  ASSERT_FALSE(Shown().isEmpty()) << feedback.texts().join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(Numbers());

  // F3 to the doubled five hearts: the deals between are each shown once, never a
  // second table of a deal already passed.
  QStringList seenDeals;
  QString fiveHearts;
  for (int step = 0; step < 40 && fiveHearts.isEmpty(); ++step) {
    SCOPED_TRACE(Shown().toStdString());
    EXPECT_FALSE(seenDeals.contains(DealFile->CurrentGame.Deal));
    seenDeals << DealFile->CurrentGame.Deal;
    if (DealFile->CurrentGame.Contract == QStringLiteral("5HX")) {
      fiveHearts = Shown();
      break;
    }
    Key(Qt::Key_F3);
    ASSERT_TRUE(Numbers());
  }
  ASSERT_FALSE(fiveHearts.isEmpty());
  EXPECT_GT(seenDeals.size(), 10);  // the fifteen boards of the first event came first
  const QString deal = DealFile->CurrentGame.Deal;
  Key(Qt::Key_F3);
  ASSERT_TRUE(Numbers());
  EXPECT_NE(DealFile->CurrentGame.Deal, deal);  // the other table of the deal is skipped
  const QString after = Shown();
  Key(Qt::Key_F2);
  ASSERT_TRUE(Numbers());
  EXPECT_EQ(DealFile->CurrentGame.Deal, deal);
  Key(Qt::Key_F3);
  ASSERT_TRUE(Numbers());
  EXPECT_EQ(Shown(), after);

  // Deal > Jump to Deal (Ctrl+J): the ID typed into the dialog.
  bool jumped = false;
  WhenModal<TJumpForm>(window.get(), [&jumped, fiveHearts](TJumpForm* jump) {
    jumped = true;
    jump->IDEdit->clear();
    QTest::keyClicks(jump->IDEdit, fiveHearts);
    QTest::mouseClick(jump->OKBtn, Qt::LeftButton);
  });
  Key(Qt::Key_J, Qt::ControlModifier);
  EXPECT_TRUE(jumped);
  ASSERT_EQ(Shown(), fiveHearts);
  ASSERT_TRUE(Numbers());

  // "." replays the recorded play up to the claim.
  QWidget* claim = ControlNamed(*window, QStringLiteral("ClaimMsg"));
  ASSERT_NE(claim, nullptr);
  for (int i = 0; i < 60 && !claim->isVisible(); ++i) Key(Qt::Key_Period);
  ASSERT_TRUE(claim->isVisible());
  EXPECT_EQ(CardsPlayed, 25);  // six tricks and South's lead of the heart two
  ASSERT_TRUE(Numbers());
  EXPECT_EQ(ShownNumbers(), LibraryNumbers());
  const std::map<CardCode, int> atClaim = ShownNumbers();
  const uint8_t seatAtClaim = SeatToPlay;
  const auto handsAtClaim = Hands();

  // A card of our choosing: the last playable card of the seat to play, clicked.
  TPanelCard* mine = nullptr;
  for (int i = 1; i <= 13; ++i)
    if (SeatViews[SeatToPlay]->Cards[i]->isEnabled()) mine = SeatViews[SeatToPlay]->Cards[i];
  ASSERT_NE(mine, nullptr);
  const CardCode card = mine->CardCode();
  QSignalSpy solved(window.get(), &TSolver::PositionSolved);
  QTest::mouseClick(mine, Qt::LeftButton);
  ASSERT_TRUE(solved.wait(30000));
  EXPECT_EQ(CardsPlayed, 26);
  EXPECT_EQ(Seats[seatAtClaim]->TrickCard, card);
  // Every playable card of the next seat against a direct library call.
  const std::map<CardCode, int> expected = LibraryNumbers();
  EXPECT_EQ(ShownNumbers(), expected);
  EXPECT_FALSE(expected.empty());

  // Backspace: the position and its numbers as they were.
  Key(Qt::Key_Backspace);
  ASSERT_TRUE(Numbers());
  EXPECT_EQ(CardsPlayed, 25);
  EXPECT_EQ(SeatToPlay, seatAtClaim);
  EXPECT_EQ(Hands(), handsAtClaim);
  EXPECT_EQ(ShownNumbers(), atClaim);
  EXPECT_FALSE(claim->isVisible());  // an undo never shows the claim
  // The messages of the run are the file's own faults; none of the play. The sample's
  // last games give one or two hands of their deals: no deal to solve, so the
  // double-dummy completion names the first five and gives up, whatever tests ran before.
  ASSERT_FALSE(feedback.messages().isEmpty());
  EXPECT_TRUE(feedback.texts().first().startsWith("A Contract exists but no Declarer"));
  const QStringList texts = feedback.texts();
  EXPECT_EQ(texts.filter(QStringLiteral("\r\nDeal error: this is no deal\r\n")).size(), 5)
      << texts.join("\n").toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Calculation terminated")));
  for (const QString& text : feedback.texts()) {
    EXPECT_FALSE(text.contains("not held")) << text.toStdString();
    EXPECT_FALSE(text.contains("card not found")) << text.toStdString();
    for (int code = 1; code <= 13; ++code) EXPECT_NE(text, SolverErrorText(code)) << text.toStdString();
  }
}
