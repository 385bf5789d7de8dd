// FileDialogs through Qt's own file dialogs, modal on the window given.
#pragma once

#include "core/file_dialogs.h"

class QWidget;

class QtFileDialogs final : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  QStringList OpenFileNames(const TFileDialogRequest& Request, bool Multiple) override;
  QString SaveFileName(const TFileDialogRequest& Request) override;

 private:
  QWidget* parent_;
};
