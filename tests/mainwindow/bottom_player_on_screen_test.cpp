// The bottom-player dialog on a desktop's screen, reached as a user reaches it: a file
// opened, then Options > Change Bottom Player. The row of the player in force is shown
// chosen and a click moves the choice; the zoom keys grow the dialog and its words,
// and it stays whole on the screen. Its own test entry gives the offscreen platform a
// screen of 1600 by 1000 pixels; on a smaller screen the test has nothing to show.
#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/format_options.h"
#include "controls/panel_button.h"
#include "core/color.h"
#include "core/options.h"
#include "deals/deal_file_globals.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

namespace {

class BottomPlayerOnScreen : public MainWindowOnFile {
 protected:
  // The colour the list paints in the middle of a row's name cell.
  static QColor RowColour(TBridgeGrid& Grid, int Row) {
    const QRect cell = Grid.visualRect(Grid.model()->index(Row - Grid.FixedRows(), 1));
    const QImage picture = Grid.viewport()->grab().toImage();
    return picture.pixelColor(cell.left() + 3, cell.center().y());
  }
  static int RowOf(TBridgeGrid& Grid, const QString& Name) {
    for (int r = 1; r < Grid.RowCount(); ++r)
      if (Grid.Cells(0, r) == Name) return r;
    return -1;
  }
};

TEST_F(BottomPlayerOnScreen, OnADesktopScreenTheChosenRowShowsAndZoomKeepsItWhole) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  if (screen.width() < 1600) GTEST_SKIP() << "the screen is " << screen.width() << " pixels wide";
  // The player the statistics follow is chosen at once when the file opens.
  Options.FixedPlayer = QStringLiteral("Sam");
  Options.Zooming = true;
  Options.BPZoom = 0;
  ShowWindow();
  const QString file = CopyIn(FixturePath(QStringLiteral("open/team_match.pbn")));
  ASSERT_FALSE(file.isEmpty());
  dialogs.QueueOpen({file});
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_NE(DealFile, nullptr);
  ASSERT_EQ(FixedPlayerName, "Sam");

  struct TSeen {
    bool reached = false;
    QColor chosen, other, moved, left;
    QRect frame;
    int zoom = 0;
    double plainFont = 0, zoomedFont = 0;
    bool buttonOnScreen = false;
    int selectedAfterClick = -1;
  } seen;
  const int clicked = 3;
  WhenModal<TGetDDOptions>(window.get(), [](TGetDDOptions* options) {
    ASSERT_TRUE(options->ChangeBottomBtn->isEnabled());
    QTest::mouseClick(options->ChangeBottomBtn, Qt::LeftButton);
  });
  WhenModal<TGetFixedPlayer>(
      window.get(),
      [&seen, &screen, clicked](TGetFixedPlayer* dialog) {
        seen.reached = true;
        TBridgeGrid& grid = *dialog->NameGrid;
        const int sam = RowOf(grid, QStringLiteral("Sam"));
        ASSERT_GT(sam, 1);
        ASSERT_NE(sam, clicked);
        seen.chosen = RowColour(grid, sam);
        seen.other = RowColour(grid, clicked);
        auto* north = dialog->findChild<QGroupBox*>(QStringLiteral("BSeat"))->findChild<QRadioButton*>();
        seen.plainFont = QFontInfo(north->font()).pixelSize();
        for (int i = 0; i < 4; ++i)
          QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Plus,
                          Qt::ControlModifier);
        QApplication::processEvents();
        seen.zoom = Options.BPZoom;
        seen.frame = dialog->frameGeometry();
        seen.zoomedFont = QFontInfo(north->font()).pixelSize();
        const QRect button(dialog->SelectPlayerBtn->mapToGlobal(QPoint(0, 0)),
                           dialog->SelectPlayerBtn->size());
        seen.buttonOnScreen = screen.contains(button);
        // A click on another name chooses it.
        const QRect cell = grid.visualRect(grid.model()->index(clicked - grid.FixedRows(), 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        seen.selectedAfterClick = dialog->SelectedRow;
        seen.moved = RowColour(grid, clicked);
        seen.left = RowColour(grid, sam);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
      },
      [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(seen.reached);

  const QColor selection = ToQColor(clSelection), white(Qt::white);
  EXPECT_EQ(seen.chosen, selection) << "the row of the player in force";
  EXPECT_EQ(seen.other, white);
  EXPECT_EQ(seen.selectedAfterClick, clicked);
  EXPECT_EQ(seen.moved, selection) << "the row clicked";
  EXPECT_EQ(seen.left, white);

  EXPECT_EQ(seen.zoom, 40);
  EXPECT_TRUE(screen.contains(seen.frame))
      << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width() << "x" << seen.frame.height();
  EXPECT_TRUE(seen.buttonOnScreen);
  EXPECT_GE(seen.zoomedFont, seen.plainFont * 1.3) << "the seats' names grow with the zoom";
}

}  // namespace
