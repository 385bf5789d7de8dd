#include "mainwindow/custom_dealer_hook.h"

#include "mainwindow/solver.h"

#include <QAction>

std::function<int(QWidget* owner, QString* outputFile)> RunCustomDealerHook;

void AddCustomDealCommand(TSolver& solver) {
  QAction* action = solver.Commands.InputCustomDeal1;
  QObject::connect(action, &QAction::triggered, &solver, [&solver] { InputCustomDeal(solver); });
}

void InputCustomDeal(TSolver& solver) {
  if (!RunCustomDealerHook) {
    return;
  }
  QString output;
  RunCustomDealerHook(&solver, &output);
  // OpenDealFile frees the open file first: the name is a copy of its own.
  if (!output.isEmpty()) {
    solver.OpenDealFile(output);
  }
}
