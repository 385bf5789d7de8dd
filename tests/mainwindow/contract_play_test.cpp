// "Change Contract" and "Save play in SQL": the dialog offers only results of 0 to 13
// tricks and keeps a stored result beyond its nine choices as it is; saving writes the
// Game row, a saved play then asks for the bottom player; a play is stored only when all 52 cards were
// played, and a play of no card is refused.
#include "common/fixtures.h"
#include "controls/panel_button.h"
#include "core/bids.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "core/scoring.h"
#include "deals/dd_play.h"
#include "deals/dds_binding.h"
#include "deals/deal_file_probes.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "mainwindow/new_contract.h"
#include "mainwindow/solver.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <bit>
#include <functional>

namespace {

// Each case builds the contract code as 5 × level − 2 + strain, with strains 0 to 4 from clubs to
// no trump, so 3 + 5 * 4 − 2 = 21 is four spades. The result items run from −4 to +4 with "=" at
// index 4. Four spades allows at most +3, so index 8 is the first one disabled. Code 2 stands for
// a passed-out deal, which opens at one club "=", seven tricks.
TEST(NewContract, InitialValuesAndTheResultsALevelAllows) {
  struct Case {
    const char* id;
    int code;
    int declarer;
    const char* result;
    int tricks;
    int level, strain;
    QString shownResult;  // the checked item's caption
    int chosenTricks;
    int firstDisabled;  // index of the first result item disabled, 9 when none
  } cases[] = {
      {"passed out opens at one club", 2, 0, "", 0, 1, 0, QStringLiteral("="), 7, 9},
      {"no result opens at =", 3 + 5 * 4 - 2, 2, "?", 0, 4, 3, QStringLiteral("="), 10, 8},
      {"four spades made ten", 3 + 5 * 4 - 2, 2, "10", 10, 4, 3, QStringLiteral("="), 10, 8},
      {"one no trump made thirteen is +6, as stored", 1 * 5 - 2 + 4, 1, "13", 13, 1, 4, QStringLiteral("+6"),
       13, 9},
      {"one no trump made two is -5, as stored", 1 * 5 - 2 + 4, 1, "2", 2, 1, 4, QStringLiteral("-5"), 2, 9},
      {"seven clubs offers no overtrick", 7 * 5 - 2, 3, "13", 13, 7, 0, QStringLiteral("="), 13, 5},
      {"five hearts offers up to +2", 2 + 5 * 5 - 2, 0, "11", 11, 5, 2, QStringLiteral("="), 11, 7},
  };
  // One dialog is built per case from a fresh record, so no case sees another's choices.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TFillRecord game;
    game.ContractCode = uint8_t(c.code);
    game.DeclarerSeat = uint8_t(c.declarer);
    // An empty or "?" result leaves the dialog at "=" for the level, as the passed-out and
    // no-result cases expect. For four spades that is 4 + 6 = 10 tricks.
    game.Result = QLatin1String(c.result);
    game.TricksMade = c.tricks;
    game.Board = QStringLiteral("7");
    TNewContract dialog(game);
    EXPECT_EQ(dialog.ChosenLevel(), c.level);
    EXPECT_EQ(dialog.ChosenStrain(), c.strain);
    EXPECT_EQ(dialog.ChosenDeclarer(), c.declarer);
    EXPECT_EQ(dialog.ChosenTricks(), c.chosenTricks);
    // A stored result beyond the nine choices, such as thirteen tricks in one no trump (+6), still
    // appears as the checked item's caption and stays as the chosen tricks.
    QString shown;
    for (QRadioButton* item : dialog.ResultItems)
      if (item->isChecked()) shown = item->text();
    EXPECT_EQ(shown, c.shownResult);
    // Items below the first disabled index must be enabled and the rest disabled. All nine stay
    // enabled for one no trump, whose range runs past both ends.
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(dialog.ResultItems[size_t(i)]->isEnabled(), i < c.firstDisabled) << i;
    EXPECT_TRUE(dialog.BdNumber->text().endsWith(QStringLiteral(" 7")));
  }
}

// Three spades made thirteen is +4. Raising to seven turns it into "=", and the chosen tricks stay
// 13 rather than being reset.
TEST(NewContract, ALevelThatNoLongerAllowsTheResultMovesItToTheMost) {
  TFillRecord game;
  game.ContractCode = uint8_t(3 + 5 * 3 - 2);  // 3S
  game.DeclarerSeat = 2;
  game.Result = QStringLiteral("13");
  game.TricksMade = 13;  // +4
  TNewContract dialog(game);
  EXPECT_EQ(dialog.ChosenTricks(), 13);
  dialog.LevelItems[6]->click();  // seven: only "=" makes 13
  EXPECT_EQ(dialog.ChosenLevel(), 7);
  EXPECT_EQ(dialog.ChosenTricks(), 13);
  // At level seven, index 5 (+1) would need fourteen tricks, so it is off.
  EXPECT_FALSE(dialog.ResultItems[5]->isEnabled());
}

// Ctrl with the zoom keys changes the dialog's own zoom "Contract" at once, only while
// zooming is on; its drawn buttons scale with it and the zoom they had before comes back
// when it closes.
TEST(NewContract, CtrlZoomKeysZoomTheDialogUnderItsOwnKey) {
  // The options and ButtonZoom are global. Both are saved here so the rest of the suite sees them
  // unchanged, and Options is restored at the end.
  const TOption saved = Options;
  Options.ContractZoom = 0;
  const int32_t outerButtonZoom = ButtonZoom;
  TFillRecord game;
  game.Board = QStringLiteral("1");
  TNewContract dialog(game);
  dialog.show();
  const qreal base = dialog.LevelItems[0]->font().pointSizeF();
  const QSize button = dialog.OKBtn->size();
  // The zoom reacts to key release, so only KeyRelease events are sent.
  const auto release = [&](int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&dialog, &event);
  };
  struct Step {
    const char* id;
    bool zooming;
    int key;
    Qt::KeyboardModifiers modifiers;
    int zoom;  // Options.ContractZoom afterwards
  } steps[] = {
      {"zooming off: nothing", false, Qt::Key_Plus, Qt::ControlModifier, 0},
      {"no Ctrl: nothing", true, Qt::Key_Plus, Qt::NoModifier, 0},
      {"Ctrl+plus", true, Qt::Key_Plus, Qt::ControlModifier, 10},
      {"Ctrl+equals", true, Qt::Key_Equal, Qt::ControlModifier, 20},
      {"Ctrl+minus", true, Qt::Key_Minus, Qt::ControlModifier, 10},
  };
  // The steps run in order on one dialog, and each zoom value builds on the one before. Plus and
  // equals each add 10 and minus takes 10 off, giving 0, 0, 10, 20, 10.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.id);
    Options.Zooming = step.zooming;
    release(step.key, step.modifiers);
    EXPECT_EQ(Options.ContractZoom, step.zoom);
    EXPECT_EQ(ButtonZoom, step.zoom);
    if (step.zoom > 0) {
      EXPECT_GT(dialog.LevelItems[0]->font().pointSizeF(), base);
      EXPECT_GT(dialog.OKBtn->width(), button.width());
      EXPECT_GT(dialog.OKBtn->height(), button.height());
    }
    // Zooming re-lays the dialog in place without closing it.
    EXPECT_TRUE(dialog.isVisible());
  }
  // Only ContractZoom changes; the other dialogs' zoom keys are left alone.
  EXPECT_EQ(Options.OptZoom, saved.OptZoom);
  EXPECT_EQ(Options.MainZoom, saved.MainZoom);
  // Closing restores the ButtonZoom in force before the dialog opened.
  dialog.done(2);
  EXPECT_EQ(ButtonZoom, outerButtonZoom);
  EXPECT_EQ(Options.ContractZoom, 10);  // kept for the next time
  Options = saved;
}

class ContractAndPlay : public ::testing::Test {
 protected:
  // The fixture file is copied into a temporary folder, so saves write to the copy and never to
  // the shared fixture.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString source = dir_.filePath(QStringLiteral("rules.pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
    window_ = std::make_unique<TSolver>();
    ASSERT_FALSE(window_->StartupFailed);
    ASSERT_TRUE(window_->OpenDealFile(source));
    // This replaces the prompt for the bottom player: it counts each call and always answers 1.
    // Tests use the count to tell whether a save went on to ask.
    window_->AskBottomPlayer = [this](TSolver&) {
      ++rebuilt_;
      return 1;
    };
  }
  void TearDown() override { window_.reset(); }
  void Show(int id) { ASSERT_TRUE(window_->ShowGame(QString::number(id))); }
  // Runs Work on the dialog once it shows (then it is closed by Work).
  void WhenDialogShows(std::function<void(TNewContract&)> Work) {
    // ChangeContractClick runs the dialog modally and blocks, so Work can only reach the dialog
    // from a timer firing inside that modal loop. The timer polls every 10 ms until a TNewContract
    // is the active modal widget.
    auto* timer = new QTimer(window_.get());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Work]() {
      if (auto* dialog = qobject_cast<TNewContract*>(QApplication::activeModalWidget())) {
        // The timer stops before Work runs, because Work closes the dialog and a second tick must
        // not find another one. Parenting to the window frees the timer even if no dialog ever
        // shows.
        timer->stop();
        timer->deleteLater();
        Work(*dialog);
      }
    });
    timer->start();
  }

  QTemporaryDir dir_;
  RecordingFeedback feedback_;
  std::unique_ptr<TSolver> window_;
  int rebuilt_ = 0;
};

// Four spades by North making "=" gives 10 tricks and a score of 420. The auction column must stay
// as it was, and saving to the file must not ask for the bottom player.
TEST_F(ContractAndPlay, SaveInFileStoresContractDeclarerResultAndScoreWithoutAskingForThePlayer) {
  Show(1);  // 3NT by South, 9 tricks
  const QString auction = StoredColumn(*DealFile, 1, QStringLiteral("Auction"));
  WhenDialogShows([](TNewContract& d) {
    d.LevelItems[3]->click();     // 4
    d.TrumpItems[3]->click();     // spades
    d.DeclarerItems[0]->click();  // North
    d.ResultItems[4]->click();    // =
    d.SaveBtn->click();
  });
  window_->ChangeContractClick();
  EXPECT_EQ(StoredColumn(*DealFile, 1, QStringLiteral("Contract")), QStringLiteral("4S"));
  EXPECT_EQ(StoredColumn(*DealFile, 1, QStringLiteral("Declarer")), QStringLiteral("N"));
  EXPECT_EQ(StoredColumn(*DealFile, 1, QStringLiteral("Result")), QStringLiteral("10"));
  EXPECT_EQ(StoredColumn(*DealFile, 1, QStringLiteral("Score")), QStringLiteral("420"));
  EXPECT_EQ(StoredColumn(*DealFile, 1, QStringLiteral("Auction")), auction);
  EXPECT_EQ(rebuilt_, 0);
  EXPECT_EQ(window_->ResultTricks, 10);
}

// OK changes the declarer and result only in the game held in memory. The file still says South
// for game 1.
TEST_F(ContractAndPlay, OKChangesOnlyTheDealShown) {
  Show(1);
  WhenDialogShows([](TNewContract& d) {
    d.DeclarerItems[0]->click();
    d.ResultItems[5]->click();  // +1: ten tricks in 3NT
    d.OKBtn->click();
  });
  window_->ChangeContractClick();
  EXPECT_EQ(window_->ResultTricks, 10);
  EXPECT_EQ(DealFile->CurrentGame.DeclarerSeat, 0);
  EXPECT_EQ(StoredColumn(*DealFile, 1, QStringLiteral("Declarer")), QStringLiteral("S"));
  EXPECT_EQ(rebuilt_, 0);
}

// Tag 1 is New Play and tag 0 is DD Play. Each refusal must give exactly one message, leave the
// Play column unchanged and never ask for the bottom player.
TEST_F(ContractAndPlay, PlaysThatCannotBeStoredAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* id;
    int game;
    int tag;
  } cases[] = {
      {"New Play before any card", 1, 1},
      {"DD Play of a passed-out deal", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Show(c.game);
    feedback_.clear();
    const QString play = StoredColumn(*DealFile, c.game, QStringLiteral("Play"));
    // The refusal for game 1 rests on no card having been played yet.
    ASSERT_EQ(CardsPlayed, 0);
    window_->SavePlaysClick(c.tag);
    EXPECT_EQ(feedback_.texts().size(), 1);
    EXPECT_EQ(StoredColumn(*DealFile, c.game, QStringLiteral("Play")), play);
    EXPECT_EQ(rebuilt_, 0);
  }
}

// The script answers yes to the overwrite question that a recorded play raises.
TEST_F(ContractAndPlay, DDPlayStoresAllFiftyTwoCardsWithTheirResult) {
  Show(1);  // 3NT by South with a play recorded: the overwrite is asked
  feedback_.Script({true});
  window_->SavePlaysClick(0);
  const QString play = StoredColumn(*DealFile, 1, QStringLiteral("Play"));
  const QStringList items = play.split(QLatin1Char(','));
  // A complete play is stored as the opening leader followed by all 52 cards. The leader is West,
  // who sits left of declarer South.
  ASSERT_EQ(items.size(), 53) << play.toStdString();
  EXPECT_EQ(items.first(), QStringLiteral("W"));
  EXPECT_FALSE(play.contains(QLatin1Char('*')));
  // The result and score are those of the play for South in no trump.
  TFillRecord deal;
  ASSERT_TRUE(deal.ParseDeal(StoredColumn(*DealFile, 1, QStringLiteral("Deal"))));
  // The stored result is checked against a separate double-dummy play of the same deal. Strain 4
  // is no trump and seat 2 is South, matching contract code 3 * 5 − 2 + 4 = 17.
  const TDDPlayOutcome direct = PlayDoubleDummy(deal.CardMasks, 4, 2);
  ASSERT_EQ(direct.kind, TDDPlayOutcome::Complete);
  EXPECT_EQ(StoredColumn(*DealFile, 1, QStringLiteral("Result")), QString::number(direct.declarerTricks));
  EXPECT_EQ(StoredColumn(*DealFile, 1, QStringLiteral("Score")),
            QString::number(NSContractScore(3 * 5 - 2 + 4, South, direct.declarerTricks, false)));
  // A stored play asks for the bottom player exactly once.
  EXPECT_EQ(rebuilt_, 1);
}

TEST_F(ContractAndPlay, DDPlayStoppedByEscStoresNothing) {
  Show(1);
  feedback_.Script({true});
  const QString play = StoredColumn(*DealFile, 1, QStringLiteral("Play"));
  // Esc as the job starts.
  QTimer::singleShot(0, []() { EscapePressed = true; });
  window_->SavePlaysClick(0);
  // EscapePressed is global and is cleared at once, so later solves in this suite do not stop.
  EscapePressed = false;
  EXPECT_EQ(StoredColumn(*DealFile, 1, QStringLiteral("Play")), play);
  EXPECT_EQ(rebuilt_, 0);
  ASSERT_FALSE(feedback_.texts().isEmpty());
  EXPECT_TRUE(feedback_.texts().last().contains(QStringLiteral("nothing was saved")));
}

// The library as it is until ten cards are played, then an error. It goes by the cards
// left, since the window's own solves of the position shown share the library.
decltype(SolverEntryPoints.SolveBoard) realSolve = nullptr;
// The cards still held are counted from the remaining-card masks. At 42 or fewer, ten cards have
// been played and the call returns −12. Counting cards rather than calls keeps the window's own
// solves of the shown position working.
int SolveThenFail(deal dl, int target, int solutions, int mode, futureTricks* futp, int thread) {
  int held = 0;
  for (const auto& hand : dl.remainCards)
    for (const unsigned suit : hand) held += std::popcount(suit);
  if (held <= 52 - 10) return -12;
  return realSolve(dl, target, solutions, mode, futp, thread);
}

TEST_F(ContractAndPlay, DDPlayStepThatPlaysNoCardStopsWithAMessageAndStoresNothing) {
  Show(1);
  feedback_.Script({true});
  const QString play = StoredColumn(*DealFile, 1, QStringLiteral("Play"));
  // The real entry point is kept in a global so SolveThenFail can forward to it. It is put back
  // straight after the play so no later test keeps the failing version.
  realSolve = SolverEntryPoints.SolveBoard;
  SolverEntryPoints.SolveBoard = SolveThenFail;
  window_->SavePlaysClick(0);
  SolverEntryPoints.SolveBoard = realSolve;
  EXPECT_EQ(StoredColumn(*DealFile, 1, QStringLiteral("Play")), play);
  EXPECT_EQ(rebuilt_, 0);
  ASSERT_FALSE(feedback_.texts().isEmpty());
  const QString message = feedback_.texts().last();
  // The message names the card count reached and the text for error 12, with its sign dropped, and
  // says that nothing was saved.
  EXPECT_TRUE(message.contains(QStringLiteral("after 10 cards"))) << message.toStdString();
  EXPECT_TRUE(message.contains(SolverErrorText(12))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("nothing was saved")));
}

}  // namespace
