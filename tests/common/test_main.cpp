// Test entry: a Qt application object exists for the whole run, as in the program.
#include "core/bridge_types.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#if defined(QUORBEL_TEST_CORE_ONLY)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#elif defined(QUORBEL_TEST_GUI_ONLY)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

int main(int argc, char** argv) {
  InitCoreModules();
  ::testing::InitGoogleTest(&argc, argv);
  // The main window reads and writes the user's settings: tests keep theirs apart.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  TestApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
