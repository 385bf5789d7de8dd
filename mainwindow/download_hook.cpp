/*
 * Connects both download commands to BBODownloadClick, which runs the hooked download window and
 * acts on its result.
 */
#include "mainwindow/download_hook.h"

#include "core/options.h"
#include "mainwindow/custom_dealer_hook.h"
#include "mainwindow/solver.h"

#include <QAction>

std::function<int(QWidget* owner, QString* outputFile)> RunDownloadWindowHook;

void ConnectDownloadCommands(TSolver& solver) {
  for (QAction* action : {solver.Commands.DownloadMenu, solver.Commands.BBODownload1}) {
    QObject::connect(action, &QAction::triggered, &solver, [&solver] { BBODownloadClick(solver); });
  }
}

void BBODownloadClick(TSolver& solver) {
  if (!RunDownloadWindowHook) return;
  QString output;
  const int result = RunDownloadWindowHook(&solver, &output);
  // Result 4 hands over to the custom dealer; 1 opens the made file and saves settings.
  if (result == 4) {
    InputCustomDeal(solver);
  } else if (result == 1 && !output.isEmpty()) {
    solver.OpenDealFile(output);
    SaveSettings();
  }
}
