/*
 * Holds the report hooks and the main window's commands that use them. Each hook is an empty
 * std::function until the program sets it, and every call checks it first. PrintDeals brackets the
 * formatter with ReportWindowShown and then shows the saved game again. ConnectReportCommands ties
 * the three report actions to the solver.
 */
#include "mainwindow/report_hooks.h"

#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/solver.h"

#include <QAction>

std::function<void(QWidget* Owner, int PerPage)> RunPrintFormHook;
std::function<void(QWidget* Owner)> ShowTotalScoresHook;
std::function<void(QWidget* Owner, bool Show)> TotalScoresForDealHook;

void ShowTotalScoresForDeal(TSolver& Solver) {
  // The table is shown only when a file is open and the current game has ScoreTable data.
  const bool show =
      DealFile &&
      !DealFile->ReadData(DealFile->CurrentGame.ID, QStringLiteral("ScoreTable"), QString()).isEmpty();
  if (TotalScoresForDealHook) TotalScoresForDealHook(&Solver, show);
  Solver.Commands.ShowTotalScores->setVisible(show);
}

void PrintDeals(TSolver& Solver, int PerPage) {
  if (!DealFile || !RunPrintFormHook) return;
  // The ID is saved before the formatter runs. The game is shown again only if a file is still
  // open and a game was shown, so with an empty ID the window stays as the formatter left it.
  const QString shown = DealFile->CurrentGame.ID;
  Solver.ReportWindowShown(true);
  RunPrintFormHook(&Solver, PerPage);
  Solver.ReportWindowShown(false);
  if (DealFile && !shown.isEmpty()) Solver.ShowGame(shown);
}

void ConnectReportCommands(TSolver& Solver) {
  // The window's enabling table says when each can be used.
  const TSolverCommands& c = Solver.Commands;
  // Each lambda holds the solver by reference. The solver is also the context object, so Qt drops
  // the connections when the solver is destroyed.
  QObject::connect(c.PrintOne, &QAction::triggered, &Solver, [&Solver] { PrintDeals(Solver, 1); });
  QObject::connect(c.PrintManyHands1, &QAction::triggered, &Solver, [&Solver] { PrintDeals(Solver, 25); });
  QObject::connect(c.ShowTotalScores, &QAction::triggered, &Solver, [&Solver] {
    if (DealFile && ShowTotalScoresHook) ShowTotalScoresHook(&Solver);
  });
}
