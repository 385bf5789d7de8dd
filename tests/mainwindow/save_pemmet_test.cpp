// "Save entire file for Pemmet": the whole open file as PBN in export mode, through
// the main window's save dialog, and the export mode off again afterwards.
#include "common/fixtures.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"
#include "deals/save_deals.h"
#include "mainwindow/solver.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// Answers every save request with the one file name given to its constructor and keeps the
// proposed name and filter of the request, so the test can check what the window offered without a
// dialog on screen.
class FixedChooser final : public TSaveTargetChooser {
 public:
  explicit FixedChooser(QString name) : name_(std::move(name)) {}
  QString ChooseFile(const QString& proposed, const QString&, const QString& filter,
                     const QString&) override {
    this->proposed = proposed;
    this->filter = filter;
    return name_;
  }
  // Empty until ChooseFile runs; each call overwrites both.
  QString proposed, filter;

 private:
  QString name_;
};

// Works on a copy of the fixture, then checks three things: what the window proposed to the
// chooser, that export mode is off again after the command, and the text written, which has three
// boards, keeps the score tag and has no stage tag.
TEST(SavePemmet, WritesTheWholeFileAsPBNInExportMode) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = dir.filePath(QStringLiteral("rules.pbn"));
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
  TSolver window;
  ASSERT_FALSE(window.StartupFailed);
  ASSERT_TRUE(window.OpenDealFile(source));
  const QString target = dir.filePath(QStringLiteral("pemmet.pbn"));
  auto chooser = std::make_shared<FixedChooser>(target);
  // The shared pointer keeps the chooser alive after the trigger, so its recorded request can
  // still be read.
  window.SaveDialog = chooser;

  QAction* command = window.findChild<QAction*>(QStringLiteral("SavePemmet"));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
  command->trigger();

  EXPECT_TRUE(chooser->proposed.startsWith(QStringLiteral("DD ")));
  EXPECT_TRUE(chooser->proposed.endsWith(QStringLiteral(".pbn")));
  EXPECT_EQ(chooser->filter, QStringLiteral("PBN Bridge text file|*.pbn"));
  ASSERT_NE(DealFile, nullptr);
  // Read after the save: export mode must be off again once the file is written.
  EXPECT_FALSE(DealFile->ExportMode);
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_EQ(text.count(QStringLiteral("[Board ")), 3);
  EXPECT_TRUE(text.contains(QStringLiteral("[Score \"NS 400\"]")));
  EXPECT_FALSE(text.contains(QStringLiteral("[Stage ")));
  ASSERT_FALSE(feedback.texts().isEmpty());
  // The last message told to the user names the file just written.
  EXPECT_EQ(feedback.texts().last(), QStringLiteral(".pbn file written\n") + target);
}

}  // namespace
