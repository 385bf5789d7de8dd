// A main window as a user meets it in a test: the file dialogs answered from a
// script, the messages recorded, a folder of its own for the files it opens and
// writes (the program writes its deal file beside what it opens, so samples are
// copied there first), and the modal windows it shows driven as they come up.
#pragma once

#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "mainwindow/solver.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class TPlayerTableForm;

// Runs Act on the modal window of type T as soon as it is up and Ready, when given,
// says so; the timer runs in the modal window's own event loop, so nothing waits by
// sleeping.
// A modal window that is not the one awaited, or never gets Ready, is closed after
// two minutes with a failure, so that the test ends instead of waiting for ever.
template <class T>
void WhenModal(QObject* Context, std::function<void(T*)> Act, std::function<bool(T*)> Ready = {}) {
  auto* poll = new QTimer(Context);
  poll->setInterval(5);
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  QObject::connect(poll, &QTimer::timeout, Context, [poll, Act, Ready, waited] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<T*>(modal);
    if (dialog && (!Ready || Ready(dialog))) {
      poll->stop();
      poll->deleteLater();
      Act(dialog);
    } else if (modal && waited->elapsed() > 120000) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "the modal window " << modal->metaObject()->className() << " \""
                    << modal->windowTitle().toStdString() << "\" was not the one awaited or never got ready";
      modal->close();
    }
  });
  poll->start();
}

class MainWindowOnFile : public ::testing::Test {
 protected:
  // The window is made but not shown, so a test can set its options first and then
  // call ShowWindow. The options in force before are given back at the end.
  void SetUp() override;
  void TearDown() override;

  // Shows the window and waits until it is the active one.
  void ShowWindow();
  // A copy of File in the test's folder; empty when it could not be copied.
  QString CopyIn(const QString& File);
  // A file of the given bytes in the test's folder, by its full name.
  QString Write(const QString& Name, const QByteArray& Bytes);
  // A key as the user presses it in the main window, once it has the focus back from
  // the windows shown over it.
  void Key(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier);
  // File > Open Bridge File (Ctrl+B) on Name, the bottom-player dialog answered with
  // its first player once the list is in; OnForm, when given, runs on the Player-table window as it comes
  // up. Asked, when given, tells whether the bottom-player dialog came up.
  void OpenChoosingFirstPlayer(const QString& Name, std::function<void(TPlayerTableForm*)> OnForm = {},
                               bool* Asked = nullptr);

  RecordingFeedback feedback;
  ScriptedFileDialogs dialogs;
  QTemporaryDir dir;
  std::unique_ptr<TSolver> window;

 private:
  TOption savedOptions;
};
