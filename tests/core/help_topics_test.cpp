// The help topics the windows open, walked against the pages in the repository's
// help/ folder (the build copies that folder beside the program unchanged).
#include "core/help_topics.h"

#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "platform/shell_open.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace {

class HelpTopicTable : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ProgramFolder;
    platform::SetUrlOpener([this](const QUrl& url) {
      opened_.append(url);
      return true;
    });
  }
  void TearDown() override {
    platform::SetUrlOpener({});
    ProgramFolder = saved_;
  }

  // The checkout's root: help/ lies there as it lies beside the program.
  static QString SourceRoot() { return QDir(QStringLiteral(QUORBEL_FIXTURES "/../..")).absolutePath(); }

  QString saved_;
  QList<QUrl> opened_;
};

TEST_F(HelpTopicTable, EveryTopicOpensAPageOfItsOwn) {
  ProgramFolder = SourceRoot();
  RecordingFeedback feedback;
  for (const THelpTopic& topic : HelpTopics()) {
    SCOPED_TRACE(topic.FormName.toStdString());
    opened_.clear();
    ShowFormHelp(topic.FormName);
    ASSERT_EQ(opened_.size(), 1);
    const QString page = opened_.constFirst().toLocalFile();
    // Not the book's first page, which stands in for a missing topic.
    EXPECT_EQ(QFileInfo(page).fileName(), QString::number(topic.Context) + QStringLiteral(".html"));
    EXPECT_EQ(QFileInfo(page).dir().dirName(), topic.Book);
    EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
  }
  EXPECT_TRUE(feedback.messages().isEmpty());
}

TEST_F(HelpTopicTable, FormNamesAreUniqueAndTheUnknownOpenTheGuide) {
  QSet<QString> names;
  for (const THelpTopic& topic : HelpTopics()) {
    SCOPED_TRACE(topic.FormName.toStdString());
    EXPECT_FALSE(names.contains(topic.FormName));
    names.insert(topic.FormName);
    EXPECT_TRUE(topic.Book == QLatin1String(kQuorbelHelp) || topic.Book == QLatin1String(kCustomDealerHelp));
  }
  const THelpTopic other = HelpTopicOf(QStringLiteral("NoSuchForm"));
  EXPECT_EQ(other.Book, QLatin1String(kQuorbelHelp));
  EXPECT_EQ(other.Context, 1000);
}

// Nothing sets ProgramFolder on this platform; help must still be looked for beside
// the program, not at the root of the file system.
TEST_F(HelpTopicTable, WithoutAProgramFolderTheProgramsOwnFolderHoldsTheBooks) {
  ProgramFolder.clear();
  EXPECT_EQ(HelpBookFile(QStringLiteral("QuorbelHelp")),
            QCoreApplication::applicationDirPath() + QStringLiteral("/QuorbelHelp.chm"));
  ProgramFolder = QStringLiteral("/opt/quorbel");
  EXPECT_EQ(HelpBookFile(QStringLiteral("CustomQuorbelDealer")),
            QStringLiteral("/opt/quorbel/CustomQuorbelDealer.chm"));
}

}  // namespace
