// The bottom-player dialog and the Player-table form on a small deal file. With
// QUORBEL_SHOTS set to a folder, the windows are also saved there as pictures (run
// under xvfb-run to look at them as a user would see them).
#include "common/drawn_look.h"
#include "controls/bridge_grid.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/rect.h"
#include "deals/dds_binding.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/player_table_form.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <map>
#include <memory>
#include <vector>

namespace {

const QString kDeal = QStringLiteral("N:AK32.KQ4.A52.J73 QJ9.AJ5.KJ4.K652 T87.T98.QT98.AQ8 654.7632.763.T94");

void Shot(QWidget& w, const char* name) {
  const QString folder = qEnvironmentVariable("QUORBEL_SHOTS");
  if (folder.isEmpty()) return;
  w.grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name));
}

class PlayerTableDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(LoadSolverLibrary(), 0); }
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (int p = 0; p < 4; ++p) Seats[p] = new TSeat(uint8_t(p));
    name_ = dir_.filePath(QStringLiteral("dialogs.sql"));
    {
      TBDB db(name_, false);
      ASSERT_TRUE(db.IsValid());
      // Ann sits North in 10 games and South in 5, Bob East in 15, Cid West in 15.
      for (int i = 1; i <= 15; ++i) {
        const bool annNorth = i <= 10;
        std::map<QString, QString> tags = {
            {QStringLiteral("Deal"), kDeal},
            {QStringLiteral("Dealer"), QStringLiteral("N")},
            {QStringLiteral("Vulnerable"), QStringLiteral("None")},
            {QStringLiteral("North"), annNorth ? QStringLiteral("Ann") : QStringLiteral("O'Neil \"Jr\"")},
            {QStringLiteral("South"), annNorth ? QStringLiteral("Dan") : QStringLiteral("ann")},
            {QStringLiteral("East"), QStringLiteral("Bob")},
            {QStringLiteral("West"), QStringLiteral("Cid")},
            {QStringLiteral("Declarer"), QStringLiteral("S")},
            {QStringLiteral("Contract"), QStringLiteral("3NT")},
            {QStringLiteral("Result"), QStringLiteral("9")},
            {QStringLiteral("Auction"), QStringLiteral("N,1C,Pass,1NT,Pass,3NT,Pass,Pass,Pass")},
            {QStringLiteral("Play"), QStringLiteral("W,H7")},
            {QStringLiteral("Score"), QStringLiteral("NS 400")},
            {QStringLiteral("Scoring"), QStringLiteral("IMP")},
            {QStringLiteral("ScoreIMP"), QStringLiteral("NS 1")}};
        TFillRecord w;
        for (const auto& [k, v] : tags) ASSERT_TRUE(db.SetTag(QString::number(i), k, w, v));
        ASSERT_TRUE(db.WriteGame(QString::number(i), w, true));
      }
      ASSERT_TRUE(db.Commit());
    }
    file_ = std::make_unique<TBridgeINI>(name_, false);
    ASSERT_TRUE(file_->IsValid());
    FixedPlayerName.clear();
    Options.FixedPlayer.clear();
    Options.BottomSeat = 4;
    ApplyColorScheme();
    EscapePressed = false;
  }
  void TearDown() override {
    file_.reset();
    for (TSeat*& seat : Seats) {
      delete seat;
      seat = nullptr;
    }
    FixedPlayerName.clear();
    EscapePressed = false;
  }
  int PlayerRows() { return file_->CountRows(QStringLiteral("Player")); }
  // The dialog with its zoom keys on, at zoom 0, shown and active as a user meets it.
  std::unique_ptr<TGetFixedPlayer> ShowZoomingDialog() {
    Options.Zooming = true;
    Options.BPZoom = 0;
    auto dialog = std::make_unique<TGetFixedPlayer>(*file_);
    dialog->ShowPlayerTableForm = false;
    dialog->show();
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    return dialog;
  }
  // A zoom key (Ctrl with it) as the user presses it: to the focused control.
  static void PressZoomKey(QWidget& Dialog, Qt::Key Key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Dialog;
    QTest::keyClick(target, Key, Qt::ControlModifier);
  }

  QTemporaryDir dir_;
  QString name_;
  RecordingFeedback feedback_;
  std::unique_ptr<TBridgeINI> file_;
};

TEST_F(PlayerTableDialogs, NamesFromTheGamesMostGamesFirst) {
  TGetFixedPlayer dialog(*file_);
  dialog.show();
  dialog.SetupNameGrid();
  TBridgeGrid& grid = *dialog.NameGrid;
  // Ann's 10 games North and 5 South ("ann") add up; equal counts by name.
  ASSERT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Cells(0, 1), QStringLiteral("Ann"));
  EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("15"));
  EXPECT_EQ(grid.Cells(0, 2), QStringLiteral("Bob"));
  EXPECT_EQ(grid.Cells(0, 3), QStringLiteral("Cid"));
  EXPECT_EQ(grid.Cells(1, 4), QStringLiteral("10"));  // Dan
  EXPECT_EQ(grid.Cells(0, 5), QStringLiteral("O'Neil \"Jr\""));
  Shot(dialog, "bottom-player-dialog.png");
}

TEST_F(PlayerTableDialogs, SeatChoiceAndEsc) {
  TGetFixedPlayer dialog(*file_);
  dialog.ShowPlayerTableForm = false;
  dialog.SetupNameGrid();
  dialog.SetSeatItem(3);
  dialog.SelectPlayerBtnClick();
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(FixedPlayerName, QStringLiteral("**West**"));
  EXPECT_EQ(Options.BottomSeat, 3);
  TGetFixedPlayer again(*file_);
  again.reject();
  EXPECT_EQ(again.result(), 11);
}

// Until the list holds the names neither the button nor Enter chooses: a choice made
// then took the list's title, "Name", for the bottom player.
TEST_F(PlayerTableDialogs, TheChoiceWaitsForTheNames) {
  TGetFixedPlayer dialog(*file_);
  dialog.ShowPlayerTableForm = false;
  dialog.show();
  EXPECT_FALSE(dialog.SelectPlayerBtn->isEnabled());
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(FixedPlayerName.isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.SelectPlayerBtn->isEnabled(); }));
  ASSERT_EQ(dialog.NameGrid->Cells(0, 1), QStringLiteral("Ann"));
  QTest::mouseClick(dialog.SelectPlayerBtn, Qt::LeftButton);
  EXPECT_EQ(FixedPlayerName, QStringLiteral("Ann"));
  EXPECT_EQ(dialog.result(), 1);
}

// The dialog up and active with its list filled, the Player-table form left out.
void ShowToTheUser(TGetFixedPlayer& Dialog) {
  Dialog.ShowPlayerTableForm = false;
  Dialog.show();
  Dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
  Dialog.SetupNameGrid();
}

// A field of the dialog clicked and its text typed anew, as a user does.
void TypeInto(QLineEdit* Field, const QString& Text) {
  QTest::mouseClick(Field, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), Field);
  QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Field, Qt::Key_Delete);
  QTest::keyClicks(Field, Text);
  ASSERT_EQ(Field->text(), Text);
}

// The names typed reach every seat, in any case, exactly as typed: a quote or a piece
// of SQL in a name is a name like any other, and the message shows it as typed.
TEST_F(PlayerTableDialogs, RenamingReachesEverySeatInAnyCaseAndIsCommitted) {
  TGetFixedPlayer dialog(*file_);
  ASSERT_NO_FATAL_FAILURE(ShowToTheUser(dialog));
  struct TRename {
    const char* current;
    const char* renamed;
    int games;  // Ann North in 10 games and "ann" South in 5
  };
  const TRename renames[] = {
      {"ANN", "Anne O'Hara", 15},
      {"anne o'hara", "Bob'); DROP TABLE Game; --", 15},
      {"Bob'); DROP TABLE Game; --", "O'Neil \"Jr\" ''", 15},
  };
  for (const TRename& r : renames) {
    SCOPED_TRACE(r.renamed);
    const QString renamed = QString::fromUtf8(r.renamed);
    ASSERT_NO_FATAL_FAILURE(TypeInto(dialog.CurrentName, QString::fromUtf8(r.current)));
    ASSERT_NO_FATAL_FAILURE(TypeInto(dialog.NewName, renamed));
    feedback_.clear();
    ASSERT_TRUE(dialog.ChangeNameBtn->isEnabled());
    QTest::mouseClick(dialog.ChangeNameBtn, Qt::LeftButton);
    EXPECT_EQ(feedback_.texts(),
              QStringList{QStringLiteral("%1 name records now = '%2'").arg(r.games).arg(renamed)});
    // Committed: the file read anew holds the new name on both seats.
    TBridgeINI again(name_, false);
    ASSERT_TRUE(again.IsValid());
    EXPECT_EQ(again.CountRows(QStringLiteral("Game")), 15);
    EXPECT_EQ(again.ReadGameField(QStringLiteral("1"), QStringLiteral("North"), QString()), renamed);
    EXPECT_EQ(again.ReadGameField(QStringLiteral("12"), QStringLiteral("South"), QString()), renamed);
    // The list shows it too.
    bool listed = false;
    for (int row = 1; row < dialog.NameGrid->RowCount(); ++row)
      listed |= dialog.NameGrid->Cells(0, row) == renamed;
    EXPECT_TRUE(listed);
  }
  feedback_.clear();
  TypeInto(dialog.CurrentName, QString());
  QTest::mouseClick(dialog.ChangeNameBtn, Qt::LeftButton);
  EXPECT_EQ(feedback_.texts(), QStringList{QStringLiteral("Please insert both Current and New Names")});
}

// A write-protected file: the rename says that nothing was changed, instead of a count
// of 0 that reads as done.
TEST_F(PlayerTableDialogs, RenamingInAWriteProtectedFileSaysNothingWasChanged) {
  file_.reset();
  ASSERT_TRUE(QFile::setPermissions(name_, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  file_ = std::make_unique<TBridgeINI>(name_, false);
  ASSERT_TRUE(file_->IsReadOnly());
  TGetFixedPlayer dialog(*file_);
  ASSERT_NO_FATAL_FAILURE(ShowToTheUser(dialog));
  ASSERT_NO_FATAL_FAILURE(TypeInto(dialog.CurrentName, QStringLiteral("Ann")));
  ASSERT_NO_FATAL_FAILURE(TypeInto(dialog.NewName, QStringLiteral("Anne")));
  feedback_.clear();
  ASSERT_TRUE(dialog.ChangeNameBtn->isEnabled());
  QTest::mouseClick(dialog.ChangeNameBtn, Qt::LeftButton);
  EXPECT_EQ(feedback_.texts(),
            QStringList{QStringLiteral("No name was changed: %1 cannot be written.").arg(name_)});
  EXPECT_EQ(file_->ReadGameField(QStringLiteral("1"), QStringLiteral("North"), QString()),
            QStringLiteral("Ann"));
}

TEST_F(PlayerTableDialogs, FormBuildsEverythingAndClosesWithOne) {
  FixedPlayerName = QStringLiteral("Bob");
  TPlayerTableForm form(*file_);
  // Grab the window while it works, at the first step it shows.
  QTimer::singleShot(60, &form, [&form]() { Shot(form, "player-table-form.png"); });
  EXPECT_EQ(form.exec(), 1);
  EXPECT_EQ(PlayerRows(), 15);
  EXPECT_EQ(file_->ReadData(QStringLiteral("0"), QStringLiteral("FixedPlayer"), QString()),
            QStringLiteral("Bob"));
  EXPECT_EQ(file_->ReadGameField(QStringLiteral("1"), QStringLiteral("OptimumResultTable"), QString()).size(),
            20);
  EXPECT_EQ(Options.FixedPlayer, QStringLiteral("Bob"));
}

TEST_F(PlayerTableDialogs, EscInTheFormKeepsTheEarlierTableAndPlayer) {
  FixedPlayerName = QStringLiteral("Bob");
  {
    TPlayerTableForm form(*file_);
    ASSERT_EQ(form.exec(), 1);
  }
  FixedPlayerName = QStringLiteral("Cid");
  TPlayerTableForm form(*file_);
  // Esc as soon as the work runs: the tables are done, the build is stopped.
  QTimer::singleShot(0, &form, []() { EscapePressed = true; });
  QTimer::singleShot(30, &form, []() { EscapePressed = true; });
  EXPECT_EQ(form.exec(), 2);
  EXPECT_EQ(PlayerRows(), 15);
  EXPECT_EQ(file_->ReadData(QStringLiteral("0"), QStringLiteral("FixedPlayer"), QString()),
            QStringLiteral("Bob"));
  EXPECT_EQ(FixedPlayerName, QStringLiteral("Bob"));
}

// The dialog's zoom keys as a user presses them (Ctrl with +, - and 0 while zooming is
// on): the window grows with the zoom and comes back to its size, and is never lower
// than three times the top of the name box plus its height.
TEST_F(PlayerTableDialogs, ZoomKeysGrowTheDialogAndBringItBack) {
  const TOption saved = Options;
  const std::unique_ptr<TGetFixedPlayer> shown = ShowZoomingDialog();
  TGetFixedPlayer& dialog = *shown;
  dialog.SetupNameGrid();
  const QSize before = dialog.size();
  auto lowest = [&dialog]() {
    const QWidget* box = dialog.findChild<QWidget*>(QStringLiteral("GroupBox1"));
    return 3 * box->y() + box->height();
  };
  EXPECT_GE(dialog.height(), lowest());
  auto press = [&dialog](Qt::Key key) { PressZoomKey(dialog, key); };
  press(Qt::Key_Plus);
  press(Qt::Key_Plus);
  EXPECT_EQ(Options.BPZoom, 20);
  EXPECT_EQ(dialog.CurrentZoom(), 20);
  EXPECT_GT(dialog.height(), before.height());
  EXPECT_GE(dialog.height(), lowest());
  EXPECT_GT(dialog.findChild<QWidget*>(QStringLiteral("GroupBox1"))->height(), 222);
  press(Qt::Key_Minus);
  press(Qt::Key_Minus);
  EXPECT_EQ(Options.BPZoom, 0);
  EXPECT_EQ(dialog.size(), before);
  press(Qt::Key_Minus);
  EXPECT_EQ(Options.BPZoom, -10);
  press(Qt::Key_0);
  EXPECT_EQ(Options.BPZoom, 0);
  EXPECT_EQ(dialog.size(), before);
  // Not lower than the rule, whatever the user asks.
  dialog.resize(dialog.width(), 100);
  EXPECT_GE(dialog.height(), lowest());
  Options = saved;
}

// At every zoom the keys reach, the name box shows its whole title, its rows start
// below the title and the frame, and it stays clear of the seats beside it.
TEST_F(PlayerTableDialogs, TheNameBoxFitsItsTitleAndRowsAtEveryZoom) {
  const TOption saved = Options;
  const std::unique_ptr<TGetFixedPlayer> shown = ShowZoomingDialog();
  TGetFixedPlayer& dialog = *shown;
  auto press = [&dialog](Qt::Key key) { PressZoomKey(dialog, key); };
  auto* box = dialog.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
  auto* seats = dialog.findChild<QGroupBox*>(QStringLiteral("BSeat"));
  ASSERT_TRUE(box && seats);
  for (const auto& [keys, zoom] :
       {std::pair{std::vector<Qt::Key>{Qt::Key_Minus, Qt::Key_Minus}, -20},
        std::pair{std::vector<Qt::Key>{Qt::Key_0, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus},
                  40}}) {
    for (Qt::Key key : keys) press(key);
    ASSERT_EQ(Options.BPZoom, zoom);
    SCOPED_TRACE(zoom);
    EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->title()), box->width() - 8);
    EXPECT_FALSE(box->geometry().intersects(seats->geometry()));
    for (QWidget* row : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!row->isVisible()) continue;
      EXPECT_GE(row->y(), box->contentsRect().top()) << row->metaObject()->className();
      EXPECT_TRUE(box->rect().contains(row->geometry())) << row->metaObject()->className();
    }
  }
  Options = saved;
}

// The seat circles grow with the zoom keys, as the seat names beside them do.
TEST_F(PlayerTableDialogs, SeatCirclesGrowWithTheZoom) {
  const TOption saved = Options;
  const std::unique_ptr<TGetFixedPlayer> shown = ShowZoomingDialog();
  TGetFixedPlayer& dialog = *shown;
  auto* seats = dialog.findChild<QGroupBox*>(QStringLiteral("BSeat"));
  ASSERT_TRUE(seats);
  const QList<QRadioButton*> circles = seats->findChildren<QRadioButton*>();
  ASSERT_EQ(circles.size(), 6);
  const int plain = drawn_look::DrawnCircleHeight(circles.first());
  for (int i = 0; i < 4; ++i) PressZoomKey(dialog, Qt::Key_Plus);
  ASSERT_EQ(Options.BPZoom, 40);
  for (QRadioButton* circle : circles) EXPECT_GE(drawn_look::DrawnCircleHeight(circle), plain * 13 / 10);
  PressZoomKey(dialog, Qt::Key_0);
  EXPECT_EQ(drawn_look::DrawnCircleHeight(circles.first()), plain);
  Options = saved;
}

// Esc keeps the window's place and size for the next time; Cancel does not.
TEST_F(PlayerTableDialogs, EscKeepsThePlaceCancelDoesNot) {
  const TOption saved = Options;
  Options.FixedPlayerRect = TRect{20, 30, 20 + 950, 30 + 400};
  {
    TGetFixedPlayer dialog(*file_);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.size(), QSize(950, 400));
    dialog.resize(1000, 420);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), 11);
  }
  EXPECT_EQ(Options.FixedPlayerRect.Width(), 1000);
  EXPECT_EQ(Options.FixedPlayerRect.Height(), 420);
  {
    TGetFixedPlayer dialog(*file_);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.size(), QSize(1000, 420));
    dialog.resize(960, 410);
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 2);
  }
  EXPECT_EQ(Options.FixedPlayerRect.Width(), 1000);
  Options = saved;
}

// Names of 30 characters in the list: shown whole, or shortened with the whole name
// where the mouse rests; the count keeps its column.
TEST_F(PlayerTableDialogs, LongNamesFitOrShowWholeOnHover) {
  const QString longName = QStringLiteral("Bartholomew Featherstonha#9021");
  TGetFixedPlayer dialog(*file_);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.SetupNameGrid();
  dialog.CurrentName->setText(QStringLiteral("Bob"));
  dialog.NewName->setText(longName);
  QTest::mouseClick(dialog.ChangeNameBtn, Qt::LeftButton);
  TBridgeGrid& grid = *dialog.NameGrid;
  int row = -1;
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.Cells(0, r) == longName) row = r;
  ASSERT_GT(row, 0);
  // Both columns inside the list.
  EXPECT_LE(grid.ColWidths(0) + grid.ColWidths(1), grid.viewport()->width());
  EXPECT_GE(grid.ColWidths(1), QFontMetrics(grid.Font()).horizontalAdvance(grid.Cells(1, 0)));
  const int room = grid.ColWidths(0) - 6;
  const QRect cell = grid.visualRect(grid.model()->index(row - 1, 0));
  QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
  QToolTip::hideText();
  QApplication::sendEvent(grid.viewport(), &help);
  if (QFontMetrics(grid.Font()).horizontalAdvance(longName) > room) {
    EXPECT_EQ(QToolTip::text(), longName);
  } else {
    EXPECT_FALSE(QToolTip::isVisible());
  }
}

}  // namespace
