// The merge dialog and the contract dialog show every text whole at their first size.
// With QUORBEL_SCREENSHOT_DIR set, they are saved there as pictures to look at.
#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/recording_feedback.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "mainwindow/merge_dialog.h"
#include "mainwindow/new_contract.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

void ExpectNothingCut(QWidget& Window) {
  QApplication::processEvents();
  const QRect inside = Window.rect();
  for (QWidget* w : Window.findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
    SCOPED_TRACE(w->objectName().toStdString() + " " + w->property("text").toString().toStdString());
    EXPECT_GE(w->width(), w->sizeHint().width());
    const QRect placed(w->mapTo(&Window, QPoint(0, 0)), w->size());
    EXPECT_TRUE(inside.contains(placed));
  }
}

void Picture(QWidget& Window, const QString& Name) {
  const QString dir = qEnvironmentVariable("QUORBEL_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QApplication::processEvents();
  Window.grab().save(QDir(dir).filePath(Name + QStringLiteral(".png")));
}

TEST(FilesDialogsFit, ContractDialogShowsEveryTextWhole) {
  ApplyColorScheme();
  TFillRecord game;
  game.ContractCode = uint8_t(4 + 5 * 1 - 2);  // 1NT
  game.DeclarerSeat = 1;
  game.Result = QStringLiteral("13");
  game.TricksMade = 13;  // +6, shown as it is
  game.Board = QStringLiteral("12");
  TNewContract dialog(game);
  dialog.show();
  ExpectNothingCut(dialog);
  EXPECT_TRUE(dialog.ResultItems[9]->isVisible());
  Picture(dialog, QStringLiteral("contract"));
}

TEST(FilesDialogsFit, MergeDialogShowsEveryTextWhole) {
  ApplyColorScheme();
  RecordingFeedback feedback;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList files;
  for (const char* name : {"Club Pairs 2024-03", "Club Pairs 2024-04 with a longer name"}) {
    const QString pbn = dir.filePath(QLatin1String(name) + QStringLiteral(".pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), pbn));
    TBridgeINI converted(pbn, false);
    ASSERT_TRUE(converted.IsValid());
    // A bottom player's name of 30 characters, as the online service gives them.
    ASSERT_TRUE(converted.WriteData(QStringLiteral("0"), QStringLiteral("FixedPlayer"),
                                    QStringLiteral("Bartholomew Featherstonha#9021")));
    ASSERT_TRUE(converted.Commit());
    files << converted.FullName;
  }
  TNewFilename dialog;
  dialog.SelectedFiles = files;
  ASSERT_TRUE(dialog.FormShow());
  dialog.show();
  ExpectNothingCut(dialog);
  EXPECT_EQ(dialog.Edit1->text(), dir.filePath(QStringLiteral("Club Pairs 2024-0")));
  EXPECT_EQ(dialog.Grid->RowCount(), 3);
  // Every column at its natural width: the names are whole, nothing scrolls sideways.
  QApplication::processEvents();
  TBridgeGrid& grid = *dialog.Grid;
  for (int c : {0, 1, 2, 4})
    for (int r = 0; r < grid.RowCount(); ++r) EXPECT_EQ(grid.CellToolTip(c, r), QString()) << c << " " << r;
  EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
  // The sort arrow stands at the right edge of the sorted column's title: the column
  // keeps the title clear of it on both sides. A click on the Date title sorts by
  // date, and the arrow and the room go with it.
  const auto roomForArrow = [&](int c) {
    SCOPED_TRACE(grid.Cells(c, 0).toStdString());
    QFont bold = grid.font();
    bold.setBold(true);
    EXPECT_GE(grid.columnWidth(c), QFontMetrics(bold).horizontalAdvance(grid.Cells(c, 0)) + 2 * 10);
  };
  EXPECT_EQ(grid.FormatOptions().SortedColumn, 1);
  roomForArrow(1);
  QHeaderView* titles = grid.horizontalHeader();
  QTest::mouseClick(
      titles->viewport(), Qt::LeftButton, {},
      QPoint(titles->sectionViewportPosition(2) + grid.columnWidth(2) / 2, titles->height() / 2));
  QApplication::processEvents();
  EXPECT_EQ(grid.FormatOptions().SortedColumn, 2);
  roomForArrow(2);
  Picture(dialog, QStringLiteral("merge"));
}

}  // namespace
