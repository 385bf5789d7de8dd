// Checking what the program was asked to open before any deal file is touched.
#include "deals/open_request.h"

#include "core/recording_feedback.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(OpenRequest, KindAndSourceAreSettledBeforeAnyDatabase) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    // The mixed-case extension checks that the kind does not depend on letter case; the bytes are
    // the UTF-8 form of the text the PBN case expects, so SourceText must come out decoded as
    // UTF-8.
    QFile pbn(dir.filePath(QStringLiteral("club.Pbn")));
    ASSERT_TRUE(pbn.open(QIODevice::WriteOnly));
    pbn.write("[Event \"Caf\xC3\xA9\"]\n");
  }
  // A folder with a source extension exists, so its refusal must be the read failure, not the
  // missing-file one.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.lin")));
  struct Case {
    const char* id;
    QString name;
    TOpenRequest::Kind kind;
    QString refusal;  // the start of the message; empty when the request stands
    QString text;
  } cases[] = {
      {"deal file, missing or not: the database decides",
       QStringLiteral("new.SQL"),
       TOpenRequest::Kind::SQL,
       {},
       {}},
      {"pbn in any case is read",
       QStringLiteral("club.Pbn"),
       TOpenRequest::Kind::PBN,
       {},
       QString::fromUtf8("[Event \"Café\"]\n")},
      {"missing source",
       QStringLiteral("gone.lin"),
       TOpenRequest::Kind::LIN,
       QStringLiteral("File not found:  "),
       {}},
      {"a folder is no source",
       QStringLiteral("folder.lin"),
       TOpenRequest::Kind::LIN,
       QStringLiteral("Unable to read "),
       {}},
      {"other extension",
       QStringLiteral("notes.txt"),
       TOpenRequest::Kind::Other,
       QStringLiteral("Only .PBN, .LIN and .SQL files can be read."),
       {}},
  };
  RecordingFeedback feedback;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString name = dir.filePath(c.name);
    const TOpenRequest request = TOpenRequest::Check(name);
    EXPECT_EQ(request.FileKind, c.kind);
    EXPECT_EQ(request.FileName, name);
    EXPECT_EQ(request.Refused(), !c.refusal.isEmpty());
    // An empty expected refusal is a prefix of any text, so for accepted requests this line checks
    // nothing and the Refused() check above carries the case.
    EXPECT_TRUE(request.Refusal.startsWith(c.refusal)) << request.Refusal.toStdString();
    EXPECT_EQ(request.SourceText, c.text);
  }
  EXPECT_TRUE(feedback.messages().isEmpty()) << "the request only describes a refusal";
  // Only the written file is there: checking new.SQL created no database file, and QDir::Files
  // leaves the folder out.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("club.Pbn")});
}
