// Test entry: a Qt application object exists for the whole run, as in the program.
#include "core/bridge_types.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#if defined(QUORBEL_TEST_CORE_ONLY)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#elif defined(QUORBEL_TEST_GUI_ONLY)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QApplication>
#include <QWidget>

#include <cstdio>
using TestApplication = QApplication;

namespace {
// A window a test leaves on the screen (a dialog shown and never closed, a report
// window) would take the next tests' keys, or stand as the modal window they wait
// for: every test starts with none, and the one that left it is named.
class LeftWindowsCloser : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& Test) override {
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      std::fprintf(stderr, "LEFT OPEN by %s.%s: %s \"%s\" \"%s\"%s\n", Test.test_suite_name(),
                   Test.name(), w->metaObject()->className(), qPrintable(w->objectName()),
                   qPrintable(w->windowTitle()), w->isModal() ? " (modal)" : "");
      w->close();
      w->hide();
    }
    QApplication::processEvents();
  }
};
}  // namespace
#endif

namespace {
// Each test starts from settings of its own: a window keeps what it was told in the
// settings file (the bottom player, the zoom, the language), and the next test's
// window would start from that.
class FreshSettingsFolder : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    folder = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", folder->path().toUtf8());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { folder.reset(); }
  std::unique_ptr<QTemporaryDir> folder;
};
}  // namespace

int main(int argc, char** argv) {
  InitCoreModules();
  ::testing::InitGoogleTest(&argc, argv);
  // The main window reads and writes the user's settings: tests keep theirs apart.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  TestApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettingsFolder);
#if !defined(QUORBEL_TEST_CORE_ONLY) && !defined(QUORBEL_TEST_GUI_ONLY)
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftWindowsCloser);
#endif
  return RUN_ALL_TESTS();
}
