// The main window's print and total-score commands: they reach the windows the program
// hooked in, "Print this deal" with one deal and "Print Deals" with 25, and the deal
// shown before comes back after the formatter (which loads other deals) has closed;
// the total score table shown or hidden with each deal, and its command with it.
#include "mainwindow/report_hooks.h"
#include "mainwindow/window_lookup.h"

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
  RunPrintFormHook = [&perPage](QWidget*, int PerPage) {
    perPage << PerPage;
    // The formatter leaves another deal in the record.
    DealFile->CurrentGame.ID = QStringLiteral("3");
  };
  // Without a file the commands do nothing.
  CommandNamed(*window, QStringLiteral("PrintManyHands1"))->trigger();
  EXPECT_TRUE(perPage.isEmpty());
  ASSERT_TRUE(window->OpenDealFile(name));
  ASSERT_TRUE(window->ShowGame(QStringLiteral("2")));
  // "Show Total Scores" is there only for a deal with a score table: tried below.
  for (const char* command : {"PrintOne", "PrintManyHands1"}) {
    QAction* action = CommandNamed(*window, QLatin1String(command));
    ASSERT_NE(action, nullptr) << command;
    EXPECT_TRUE(action->isEnabled()) << command;
    action->trigger();
    EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2")) << command;
    EXPECT_EQ(window->LastShownID, QStringLiteral("2")) << command;
  }
  EXPECT_EQ(perPage, QList<int>({1, 25}));
  EXPECT_TRUE(
      CommandNamed(*window, QStringLiteral("PrintManyHands1"))->shortcuts().contains(QKeySequence("Ctrl+P")));
  RunPrintFormHook = nullptr;
  window.reset();
}

// Board 1 came with the results of its travelling table, board 2 without.
const char* kTwoBoards =
    "[Event \"Pairs\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[ScoreTable \"PairId_NS\\2R;PairId_EW\\2R;Contract\\4L;Declarer\\1R;Result\\2R\"]\n"
    " 1  2 4S   S 10\n"
    " 3  4 3NT  N  9\n"
    "\n"
    "[Event \"Pairs\"]\n[Board \"2\"]\n[Dealer \"E\"]\n[Vulnerable \"NS\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"N\"]\n[Contract \"3NT\"]\n[Result \"9\"]\n"
    "\n";

TEST(ReportCommands, TheTotalScoreTableFollowsTheDealShown) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("two.pbn"));
  {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kTwoBoards);
  }
  Options.AskFileEXT = false;
  auto window = std::make_unique<TSolver>();
  ASSERT_FALSE(window->StartupFailed);
  // What the window was told at each deal shown: shown (1) or hidden (0).
  QList<int> told;
  int totals = 0;
  TotalScoresForDealHook = [&told](QWidget*, bool Show) { told << int(Show); };
  ShowTotalScoresHook = [&totals](QWidget*) { ++totals; };
  QAction* command = CommandNamed(*window, QStringLiteral("ShowTotalScores"));
  ASSERT_NE(command, nullptr);
  ASSERT_TRUE(window->OpenDealFile(name));
  struct Step {
    const char* id;
    bool shown;
  } steps[] = {{"1", true}, {"2", false}, {"1", true}, {"1", true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.id);
    told.clear();
    ASSERT_TRUE(window->ShowGame(QLatin1String(step.id)));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.back(), int(step.shown));
    // The command is there exactly while the window is, and brings it back after
    // the user closed it, on the same deal.
    EXPECT_EQ(command->isVisible(), step.shown);
    EXPECT_EQ(command->isEnabled(), step.shown);
    if (!step.shown) continue;
    const int before = totals;
    command->trigger();
    EXPECT_EQ(totals, before + 1);
    EXPECT_EQ(window->LastShownID, QLatin1String(step.id));
  }
  EXPECT_EQ(totals, 3);
  TotalScoresForDealHook = nullptr;
  ShowTotalScoresHook = nullptr;
  window.reset();
}

}  // namespace
