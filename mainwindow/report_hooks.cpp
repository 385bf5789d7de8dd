#include "mainwindow/report_hooks.h"

#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/solver.h"

#include <QAction>

std::function<void(QWidget* Owner, int PerPage)> RunPrintFormHook;
std::function<void(QWidget* Owner)> ShowTotalScoresHook;
std::function<void(QWidget* Owner, bool Show)> TotalScoresForDealHook;

void ShowTotalScoresForDeal(TSolver& Solver) {
  const bool show =
      DealFile &&
      !DealFile->ReadData(DealFile->CurrentGame.ID, QStringLiteral("ScoreTable"), QString()).isEmpty();
  if (TotalScoresForDealHook) TotalScoresForDealHook(&Solver, show);
  Solver.Commands.ShowTotalScores->setVisible(show);
}

void PrintDeals(TSolver& Solver, int PerPage) {
  if (!DealFile || !RunPrintFormHook) return;
  const QString shown = DealFile->CurrentGame.ID;
  RunPrintFormHook(&Solver, PerPage);
  if (DealFile && !shown.isEmpty()) Solver.ShowGame(shown);
}

void ConnectReportCommands(TSolver& Solver) {
  // Each command does nothing while no deal file is open.
  const TSolverCommands& c = Solver.Commands;
  QObject::connect(c.PrintOne, &QAction::triggered, &Solver, [&Solver] { PrintDeals(Solver, 1); });
  c.PrintOne->setEnabled(true);
  QObject::connect(c.PrintManyHands1, &QAction::triggered, &Solver, [&Solver] { PrintDeals(Solver, 25); });
  // Printing the deal list follows the scoreboard: both need a list to walk.
  c.PrintManyHands1->setEnabled(c.Scoreboard1->isEnabled());
  QObject::connect(c.ShowTotalScores, &QAction::triggered, &Solver, [&Solver] {
    if (DealFile && ShowTotalScoresHook) ShowTotalScoresHook(&Solver);
  });
  c.ShowTotalScores->setEnabled(true);
}
