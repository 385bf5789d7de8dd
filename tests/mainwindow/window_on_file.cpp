/*
 * Drives a main window for tests: SetUp saves the options, installs the scripted file dialogs and
 * builds the window, and TearDown undoes these in reverse. The other helpers act as a user would:
 * copying or writing files into the test's folder, sending keys to whatever has the focus, and
 * opening a file through Ctrl+B. When the open asks for a bottom player, watchers armed beforehand
 * answer it.
 */
#include "mainwindow/window_on_file.h"

#include "controls/panel_button.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/player_table_form.h"
#include "mainwindow/window_lookup.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTest>

void MainWindowOnFile::SetUp() {
  ASSERT_TRUE(dir.isValid());
  savedOptions = Options;
  SetFileDialogs(&dialogs);
  window = std::make_unique<TSolver>();
  Options.AskFileEXT = false;
  ASSERT_FALSE(window->StartupFailed);
}

void MainWindowOnFile::TearDown() {
  // The window goes first, while the scripted dialogs it was given are still installed.
  window.reset();
  SetFileDialogs(nullptr);
  Options = savedOptions;
}

void MainWindowOnFile::ShowWindow() {
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

QString MainWindowOnFile::CopyIn(const QString& File) {
  const QString copy = dir.filePath(QFileInfo(File).fileName());
  return QFile::copy(File, copy) ? copy : QString();
}

QString MainWindowOnFile::Write(const QString& Name, const QByteArray& Bytes) {
  const QString name = dir.filePath(Name);
  QFile f(name);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
  return name;
}

void MainWindowOnFile::Key(Qt::Key Key, Qt::KeyboardModifiers Mods) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
  QTest::keyClick(target, Key, Mods);
}

void MainWindowOnFile::OpenChoosingFirstPlayer(const QString& Name,
                                               std::function<void(TPlayerTableForm*)> OnForm, bool* Asked) {
  // Queued before Ctrl+B so the open dialog answers with Name.
  dialogs.QueueOpen({Name});
  // Armed before the key because the dialog runs its own event loop inside the keypress; Ready
  // holds back the click until the button is enabled.
  WhenModal<TGetFixedPlayer>(
      window.get(),
      [this, OnForm, Asked](TGetFixedPlayer* dialog) {
        if (Asked) *Asked = true;
        // Armed before the click, since that click may bring up the player-table window modally.
        if (OnForm) WhenModal<TPlayerTableForm>(window.get(), OnForm);
        QTest::mouseClick(dialog->SelectPlayerBtn, Qt::LeftButton);
      },
      [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
  // Without an enabled command Ctrl+B does nothing, and the armed watcher would only fail after
  // two minutes.
  QAction* open = CommandNamed(*window, QStringLiteral("OpenBridgeFile1"));
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->isEnabled());
  Key(Qt::Key_B, Qt::ControlModifier);
}
