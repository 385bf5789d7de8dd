#include "mainwindow/custom_dealer_hook.h"

#include "mainwindow/solver.h"

#include <QAction>

std::function<int(QWidget* owner, QString* outputFile)> RunCustomDealerHook;

void AddCustomDealCommand(TSolver& solver) {
  auto* action = new QAction(QStringLiteral("Input Custom Deal"), &solver);
  action->setObjectName(QStringLiteral("InputCustomDeal"));
  QObject::connect(action, &QAction::triggered, &solver, [&solver] { InputCustomDeal(solver); });
  solver.addAction(action);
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
