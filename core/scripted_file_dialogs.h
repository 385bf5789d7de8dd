// File dialogs for tests and scripted runs: each call takes the next queued answer
// (none left: cancelled) and the requests are kept for the test to look at.
#pragma once

#include "core/file_dialogs.h"

#include <QList>

class ScriptedFileDialogs final : public FileDialogs {
 public:
  struct TCall {
    bool Save = false;
    bool Multiple = false;
    TFileDialogRequest Request;
  };

  void QueueOpen(const QStringList& names) { opens_.append(names); }
  void QueueSave(const QString& name) { saves_.append(name); }

  QStringList OpenFileNames(const TFileDialogRequest& Request, bool Multiple) override {
    calls_.append({false, Multiple, Request});
    return opens_.isEmpty() ? QStringList() : opens_.takeFirst();
  }
  QString SaveFileName(const TFileDialogRequest& Request) override {
    calls_.append({true, false, Request});
    return saves_.isEmpty() ? QString() : saves_.takeFirst();
  }

  const QList<TCall>& Calls() const { return calls_; }

 private:
  QList<QStringList> opens_;
  QStringList saves_;
  QList<TCall> calls_;
};
