#include "mainwindow/download_hook.h"

#include "core/options.h"
#include "mainwindow/custom_dealer_hook.h"
#include "mainwindow/solver.h"

#include <QAction>

std::function<int(QWidget* owner, QString* outputFile)> RunDownloadWindowHook;

void ConnectDownloadCommands(TSolver& solver) {
  for (const char* name : {"DownloadMenu", "BBODownload1"}) {
    QAction* action = solver.Command(QLatin1String(name));
    if (!action) continue;
    QObject::connect(action, &QAction::triggered, &solver, [&solver] { BBODownloadClick(solver); });
    action->setEnabled(true);
  }
}

void BBODownloadClick(TSolver& solver) {
  if (!RunDownloadWindowHook) return;
  QString output;
  const int result = RunDownloadWindowHook(&solver, &output);
  if (result == 4) {
    InputCustomDeal(solver);
  } else if (result == 1 && !output.isEmpty()) {
    solver.OpenDealFile(output);
    SaveSettings();
  }
}
