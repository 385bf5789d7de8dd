// The auction grid of the main window: calls as the program shows them, whatever
// marks the file put behind them.
#include "mainwindow/solver.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "core/recording_feedback.h"

#include <gtest/gtest.h>
#include <QFile>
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
