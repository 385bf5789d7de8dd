// The main window's print and total-score commands: they reach the windows the program
// hooked in, "Print this deal" with one deal and "Print Deals" with 25, and the deal
// shown before comes back after the formatter (which loads other deals) has closed.
#include "mainwindow/report_hooks.h"

#include "common/fixtures.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/solver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

TEST(ReportCommands, PrintCommandsRunTheFormatterAndShowTheDealAgain) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("three.pbn"));
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("hand_records/three_deals.pbn")), name));
  Options.AskFileEXT = false;
  auto window = std::make_unique<TSolver>();
  ASSERT_FALSE(window->StartupFailed);
  QList<int> perPage;
  int totals = 0;
  RunPrintFormHook = [&perPage](QWidget*, int PerPage) {
    perPage << PerPage;
    // The formatter leaves another deal in the record.
    DealFile->CurrentGame.ID = QStringLiteral("3");
  };
  ShowTotalScoresHook = [&totals](QWidget*) { ++totals; };
  // Without a file the commands do nothing.
  window->Command(QStringLiteral("PrintManyHands1"))->trigger();
  EXPECT_TRUE(perPage.isEmpty());
  ASSERT_TRUE(window->OpenDealFile(name));
  ASSERT_TRUE(window->ShowGame(QStringLiteral("2")));
  for (const char* command : {"PrintOne", "PrintManyHands1", "ShowTotalScores"}) {
    QAction* action = window->Command(QLatin1String(command));
    ASSERT_NE(action, nullptr) << command;
    EXPECT_TRUE(action->isEnabled()) << command;
    action->trigger();
    EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2")) << command;
    EXPECT_EQ(window->LastShownID, QStringLiteral("2")) << command;
  }
  EXPECT_EQ(perPage, QList<int>({1, 25}));
  EXPECT_EQ(totals, 1);
  EXPECT_TRUE(
      window->Command(QStringLiteral("PrintManyHands1"))->shortcuts().contains(QKeySequence("Ctrl+P")));
  RunPrintFormHook = nullptr;
  ShowTotalScoresHook = nullptr;
  window.reset();
}

}  // namespace
