// The auction grid of the main window: calls as the program shows them, whatever
// marks the file put behind them.
#include "mainwindow/solver.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

TEST(AuctionGrid, AlertMarksShowAsTheProgramsMarkNotAsNumbers) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath("alerts.pbn");
  ASSERT_TRUE(QFile::copy(FixturePath("pbn/alerted_calls.pbn"), name));
  TSolver window;
  ASSERT_FALSE(window.StartupFailed);
  ASSERT_TRUE(window.OpenDealFile(name));
  QStringList calls;
  for (int r = 2; r < window.BidGrid->RowCount(); ++r)
    for (int c = 0; c < 4; ++c)
      if (!window.BidGrid->Cells(c, r).trimmed().isEmpty()) calls << window.BidGrid->Cells(c, r);
  // South at the bottom: West, North, East, South from left to right, the dealer
  // North's call in the second column.
  const QStringList expected{QString::fromUtf8(" \u2014\u2014"),
                             "1!C#",
                             "Pass",
                             "1!H#",
                             "Pass",
                             "1!S(1)",
                             "Pass",
                             "4!S",
                             "Pass",
                             "Pass",
                             "Pass"};
  EXPECT_EQ(calls, expected) << calls.join("|").toStdString();
}

// Editing a call and saving the grid stores the auction with the right dealer, with
// any seat drawn at the bottom: the columns are read by the seat each one shows.
TEST(AuctionGrid, AnEditedCallIsStoredWithTheDealerWhicheverSeatIsAtTheBottom) {
  struct Case {
    const char* id;
    int bottomSeat;
    int dealerColumn;      // where East's opening bid stands
    int editCol, editRow;  // West's 2H
  } cases[] = {
      {"North at the bottom: East, South, West, North", North, 0, 2, 2},
      {"East at the bottom: South, West, North, East", East, 3, 1, 3},
      {"South at the bottom: West, North, East, South", South, 2, 0, 3},
      {"West at the bottom: North, East, South, West", West, 1, 3, 2},
  };
  const int savedBottom = Options.BottomSeat;
  RecordingFeedback feedback;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("edit.pbn");
    QFile out(name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(
        "[Event \"Edit\"]\n[Board \"1\"]\n[Dealer \"E\"]\n[Vulnerable \"None\"]\n"
        "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
        "[Declarer \"E\"]\n[Contract \"4H\"]\n[Result \"10\"]\n[Auction \"E\"]\n"
        "1H Pass 2H Pass\n4H Pass Pass Pass\n");
    out.close();
    TSolver window;
    ASSERT_FALSE(window.StartupFailed);
    Options.BottomSeat = c.bottomSeat;
    ASSERT_TRUE(window.OpenDealFile(name));
    ASSERT_EQ(window.ShownBottomSeat, c.bottomSeat);
    TBridgeGrid& grid = *window.BidGrid;
    ASSERT_EQ(grid.Cells(c.dealerColumn, 2), QStringLiteral("1!H"));
    ASSERT_EQ(grid.Cells(c.editCol, c.editRow), QStringLiteral("2!H"));

    // The user types over West's call in the grid's own editor.
    ASSERT_TRUE(grid.Editing());
    grid.SetCurrentCell(c.editCol, c.editRow);
    grid.edit(grid.currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(window.BidGridEdit, DealFile->CurrentGame.ID);
    editor->setText(QStringLiteral("3H"));
    const QString id = DealFile->CurrentGame.ID;
    EXPECT_TRUE(window.BidGridcheck());
    EXPECT_TRUE(window.BidGridEdit.isEmpty());
    EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join("|").toStdString();

    EXPECT_EQ(DealFile->ReadGameField(id, QStringLiteral("Auction"), QString()),
              QStringLiteral("E,1H,Pass,3H,Pass,4H,Pass,Pass,Pass"));
    window.LastShownID.clear();
    window.ProcessDeal(false);
    EXPECT_EQ(DealFile->CurrentGame.DealerSeat, East);
    EXPECT_EQ(grid.Cells(c.dealerColumn, 2), QStringLiteral("1!H"));
    EXPECT_EQ(grid.Cells(c.editCol, c.editRow), QStringLiteral("3!H"));
  }
  Options.BottomSeat = savedBottom;
}

namespace {

QString WriteEditDeal(const QTemporaryDir& dir) {
  const QString name = dir.filePath("edit.pbn");
  QFile out(name);
  if (!out.open(QIODevice::WriteOnly)) return QString();
  out.write(
      "[Event \"Edit\"]\n[Board \"1\"]\n[Dealer \"E\"]\n[Vulnerable \"None\"]\n[West \"Wanda\"]\n"
      "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
      "[Declarer \"E\"]\n[Contract \"4H\"]\n[Result \"10\"]\n[Auction \"E\"]\n"
      "1H Pass 2H Pass\n4H Pass Pass Pass\n");
  return name;
}

}  // namespace

// The seat titles bold, the names below them italic, both centred; the calls regular,
// each column's calls aligned as one block.
TEST(AuctionGrid, TitlesBoldNamesItalicCallsAsABlock) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const int savedBottom = Options.BottomSeat;
  const bool savedAsk = Options.AskFileEXT;
  TSolver window;
  // The window reads its settings as it is made; the first-start notes are no message
  // of this edit.
  Options.AskFileEXT = false;
  ASSERT_FALSE(window.StartupFailed);
  Options.BottomSeat = South;
  window.show();
  ASSERT_TRUE(window.OpenDealFile(WriteEditDeal(dir)));
  Options.BottomSeat = savedBottom;
  Options.AskFileEXT = savedAsk;
  TBridgeGrid& grid = *window.BidGrid;
  ASSERT_TRUE(grid.isVisible());
  const auto format = [&grid](int col, int row) {
    grid.DoGetCellFormat(col, row, grid.CellDrawState(col, row));
    return grid.FormatOptions();
  };
  struct Case {
    const char* id;
    int row;
    bool bold, italic;
    int align;
  } cases[] = {
      {"seat titles", 0, true, false, 2},
      {"players' names", 1, false, true, 2},
      {"first calls", 2, false, false, 4},
      {"later calls", 3, false, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    for (int col = 0; col < 4; ++col) {
      const TFormatOptions f = format(col, c.row);
      EXPECT_EQ(f.Font.bold(), c.bold) << col;
      EXPECT_EQ(f.Font.italic(), c.italic) << col;
      EXPECT_EQ(f.HorzAlign, c.align) << col;
      if (c.row <= 1) {
        EXPECT_EQ(f.CellColor, grid.FixedColor()) << col;
      }
    }
  }
  EXPECT_EQ(grid.Cells(0, 1), "Wanda");
}

// A call typed into the auction and left there while the user turns to another
// window is stored for the deal it was typed in.
TEST(AuctionGrid, AnEditLeftOpenIsStoredWhenTheUserTurnsToAnotherWindow) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const int savedBottom = Options.BottomSeat;
  const bool savedAsk = Options.AskFileEXT;
  TSolver window;
  // The window reads its settings as it is made; the first-start notes are no message
  // of this edit.
  Options.AskFileEXT = false;
  ASSERT_FALSE(window.StartupFailed);
  Options.BottomSeat = South;
  window.show();
  ASSERT_TRUE(window.OpenDealFile(WriteEditDeal(dir)));
  QApplication::setActiveWindow(&window);
  TBridgeGrid& grid = *window.BidGrid;
  // West, North, East, South: West's 2H in the first column of the second row of calls.
  ASSERT_EQ(grid.Cells(0, 3), QStringLiteral("2!H"));
  const QString id = DealFile->CurrentGame.ID;
  grid.setFocus();
  grid.SetCurrentCell(0, 3);
  QTest::keyClick(&grid, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, QStringLiteral("3H"));
  // Another window takes the focus.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&window, &deactivate);
  EXPECT_TRUE(window.BidGridEdit.isEmpty());
  EXPECT_EQ(DealFile->ReadGameField(id, QStringLiteral("Auction"), QString()),
            QStringLiteral("E,1H,Pass,3H,Pass,4H,Pass,Pass,Pass"));
  EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join("|").toStdString();
  Options.BottomSeat = savedBottom;
  Options.AskFileEXT = savedAsk;
}
