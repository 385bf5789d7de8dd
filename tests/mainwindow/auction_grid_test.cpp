// The auction grid of the main window: calls as the program shows them, whatever
// marks the file put behind them.
#include "mainwindow/solver.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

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
