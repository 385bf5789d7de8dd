// The names the bottom-player dialog offers for a file whose boards carry travellers
// that know the pairs by number only: the players the games name, each with the games
// played; and, where no game names anyone, the pair numbers, each of which the
// statistics then find in the travellers.
#include "mainwindow/window_on_file.h"

#include "controls/bridge_grid.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/window_lookup.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QTest>

namespace {

// Two boards of a pairs event where the hand records name nobody; the travellers give
// the pairs by number, pair 3 sitting North-South at both boards.
const char* kPairNumbers =
    "[Event \"Pairs night\"]\n[Board \"1\"]\n[West \"\"]\n[North \"\"]\n[East \"\"]\n[South \"\"]\n"
    "[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Scoring \"MP\"]\n[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[ScoreTable "
    "\"PairId_NS\\2R;PairId_EW\\2R;Contract\\4L;Declarer\\1R;Result\\2R;Score_NS\\5R;MP_NS\\4R\"]\n"
    " 1  2 4S   S 10   420 1.0\n"
    " 3  4 3NT  N  8  -50 0.0\n"
    "\n"
    "[Event \"Pairs night\"]\n[Board \"2\"]\n[West \"\"]\n[North \"\"]\n[East \"\"]\n[South \"\"]\n"
    "[Dealer \"E\"]\n[Vulnerable \"NS\"]\n"
    "[Deal \"N:6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5 AQ74.K95.T62.A83\"]\n"
    "[Scoring \"MP\"]\n[Declarer \"W\"]\n[Contract \"2H\"]\n[Result \"8\"]\n"
    "[ScoreTable "
    "\"PairId_NS\\2R;PairId_EW\\2R;Contract\\4L;Declarer\\1R;Result\\2R;Score_NS\\5R;MP_NS\\4R\"]\n"
    " 1  4 2H   W  8  -110 0.0\n"
    " 3  2 3H   W  8    50 1.0\n";

class BottomPlayerNames : public MainWindowOnFile {
 protected:
  void SetUp() override {
    MainWindowOnFile::SetUp();
    Options.BottomSeat = 4;
    Options.FixedPlayer.clear();
    FixedPlayerName.clear();
  }

  // Opens File from the File menu as a user does. The dialog's list is read as the
  // user sees it ("name hands" per row); then the row of Choose, when given, is
  // clicked, and "Select Bottom Player" pressed.
  QStringList OpenChoosing(const QString& File, const QString& Choose = {}) {
    QStringList listed;
    dialogs.QueueOpen({File});
    WhenModal<TGetFixedPlayer>(
        window.get(),
        [&listed, Choose](TGetFixedPlayer* dialog) {
          TBridgeGrid& grid = *dialog->NameGrid;
          int chosen = -1;
          for (int row = 1; row < grid.RowCount(); ++row) {
            listed << grid.Cells(0, row) + u' ' + grid.Cells(1, row);
            if (grid.Cells(0, row) == Choose) chosen = row;
          }
          if (chosen > 0) {
            const QRect cell = grid.visualRect(grid.model()->index(chosen - 1, 0));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
          }
          QTest::mouseClick(dialog->SelectPlayerBtn, Qt::LeftButton);
        },
        [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
    QAction* open = CommandNamed(*window, QStringLiteral("OpenBridgeFile1"));
    EXPECT_TRUE(open && open->isEnabled());
    Key(Qt::Key_B, Qt::ControlModifier);
    return listed;
  }

  QString Write(const char* Pbn, const char* Name) {
    const QString file = dir.filePath(QLatin1String(Name));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(Pbn);
    return file;
  }

  // Bottom player and seat (FP) of every Player row, in game order.
  static QStringList BottomRows() {
    QStringList rows;
    SqlQuery q(DealFile->Connection);
    if (!q.Open(QStringLiteral("SELECT Bottom, FP FROM Player ORDER BY IDNo"))) return rows;
    for (; !q.Eof(); q.Next()) rows << q.Text(0) + u'|' + q.Text(1);
    return rows;
  }
};

// The traveller's pair numbers are no players: the games name the four who sat at the
// table, and the one chosen is found at his seat.
TEST_F(BottomPlayerNames, TheGamesNamesComeBeforeATravellersPairNumbers) {
  const QString file = CopyIn(QStringLiteral(QUORBEL_FIXTURES "/layout/traveller.pbn"));
  ASSERT_FALSE(file.isEmpty());
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  ShowWindow();
  const QStringList listed = OpenChoosing(file, QStringLiteral("Nathaniel Fitzgerald-Hume#2024"));
  EXPECT_EQ(listed, QStringList({"Evangeline Montgomery-Bax#3310 1", "Nathaniel Fitzgerald-Hume#2024 1",
                                 "Sebastian Abercrombie-Lyn#4477 1", "Wilhelmina Vanderbergh-Ost#101 1"}));
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(FixedPlayerName, QStringLiteral("Nathaniel Fitzgerald-Hume#2024"));
  // North is seat 1.
  EXPECT_EQ(BottomRows(), QStringList({"Nathaniel Fitzgerald-Hume#2024|1"}));
}

// Where no game names a player, the pairs are chosen by number, and the pair chosen is
// the bottom player of every board it played: North-South pair 3 sits South.
TEST_F(BottomPlayerNames, APairChosenByItsNumberIsFoundInEveryTraveller) {
  const QString file = Write(kPairNumbers, "pairs.pbn");
  ASSERT_FALSE(file.isEmpty());
  ShowWindow();
  const QStringList listed = OpenChoosing(file, QStringLiteral("3"));
  EXPECT_EQ(listed, QStringList({"1 0", "2 0", "3 0", "4 0"}));
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(FixedPlayerName, QStringLiteral("3"));
  EXPECT_EQ(BottomRows(), QStringList({"3|3", "3|3"}));
}

}  // namespace
