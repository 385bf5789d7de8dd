// The main window's save dialog: where the save commands ask for the file to write.
#pragma once

#include "deals/save_deals.h"

class QWidget;

class TSaveDialog final : public TSaveTargetChooser {
 public:
  explicit TSaveDialog(QWidget* AParent) : parent_(AParent) {}
  // The save routine asks about an existing file itself (replace, or append to a deal
  // file), so the dialog does not.
  QString ChooseFile(const QString& AProposedName, const QString& AFolder, const QString& AFilter,
                     const QString& ADefaultSuffix) override;

 private:
  QWidget* parent_;
};
