#include "core/help_topics.h"

#include "core/bridge_types.h"
#include "core/screen_helpers.h"

#include <QCoreApplication>

const QList<THelpTopic>& HelpTopics() {
  // The numbers are those the help files were always opened at; the pages are named
  // after them, so a number changes only together with its page.
  static const QList<THelpTopic> topics = {
      {QStringLiteral("Solver"), QString::fromLatin1(kQuorbelHelp), 1000},
      {QStringLiteral("GetDDOptions"), QString::fromLatin1(kQuorbelHelp), 1112},
      {QStringLiteral("AboutBox"), QString::fromLatin1(kQuorbelHelp), 1113},
      {QStringLiteral("TeamScoreCard"), QString::fromLatin1(kQuorbelHelp), 1500},
      {QStringLiteral("FilterReport"), QString::fromLatin1(kQuorbelHelp), 2000},
      {QStringLiteral("CommentForm"), QString::fromLatin1(kQuorbelHelp), 3000},
      {QStringLiteral("ScoreBoard"), QString::fromLatin1(kQuorbelHelp), 4095},
      {QStringLiteral("BBOForm"), QString::fromLatin1(kQuorbelHelp), 4444},
      {QStringLiteral("CustDealer"), QString::fromLatin1(kCustomDealerHelp), 1000},
  };
  return topics;
}

THelpTopic HelpTopicOf(const QString& FormName) {
  for (const THelpTopic& topic : HelpTopics())
    if (topic.FormName == FormName) return topic;
  return HelpTopics().constFirst();
}

QString HelpBookFile(const QString& Book) {
  // Nothing sets the program's folder on this platform; an empty one would put the
  // pages at the root of the file system and every Help command would fail.
  const QString folder = ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
  return folder + QStringLiteral("/") + Book + QStringLiteral(".chm");
}

void ShowFormHelp(const QString& FormName) {
  const THelpTopic topic = HelpTopicOf(FormName);
  ShowHelpTopic(HelpBookFile(topic.Book), topic.Context);
}
