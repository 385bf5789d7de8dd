// The main window's save commands.
#include "deals/open_deal_file.h"
#include "deals/save_deals.h"
#include "mainwindow/save_dialog.h"
#include "mainwindow/solver.h"

#include <QAction>

void TSolver::AddSaveCommands() {
  connect(Commands.SavePemmet, &QAction::triggered, this, &TSolver::SavePemmetClick);
}

void TSolver::SavePemmetClick() {
  if (DealFile == nullptr || !DealFile->IsValid()) {
    return;
  }
  if (!SaveDialog) {
    SaveDialog = std::make_shared<TSaveDialog>(this);
  }
  // Export mode only for this one export: every other save writes the whole game.
  DealFile->ExportMode = true;
  SaveDealsAs(*DealFile, *SaveDialog, ssWholeFile, QString(), {}, QStringLiteral("DD"),
              QStringLiteral(".pbn"));
  DealFile->ExportMode = false;
}
