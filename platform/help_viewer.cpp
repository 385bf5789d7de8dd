/*
 * Maps a help file name to its folder of HTML pages and picks the page for a topic, falling back
 * to the book's index.
 */
#include "platform/help_viewer.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString HelpBookFolder(const QString& HelpFile) {
  // Callers written for Windows join the folder and the name with a backslash.
  QString path = HelpFile;
  path.replace(u'\\', u'/');
  const QFileInfo info(path);
  // app\QuorbelHelp.chm gives app/help/QuorbelHelp; completeBaseName drops only the last suffix.
  return info.path() + QStringLiteral("/help/") + info.completeBaseName();
}

QUrl HelpTopicUrl(const QString& HelpFile, int Context) {
  if (HelpFile.trimmed().isEmpty()) return {};
  const QDir book(HelpBookFolder(HelpFile));
  const QString index = book.filePath(QStringLiteral("index.html"));
  // Without index.html nothing opens, even when the topic's own page exists.
  if (!QFileInfo(index).isFile()) return {};
  // A zero or negative Context always opens the index.
  if (Context > 0) {
    const QString topic = book.filePath(QString::number(Context) + QStringLiteral(".html"));
    if (QFileInfo(topic).isFile()) return QUrl::fromLocalFile(QFileInfo(topic).absoluteFilePath());
  }
  return QUrl::fromLocalFile(QFileInfo(index).absoluteFilePath());
}

QString HelpBookIndex(const QString& HelpFile) {
  return QDir(HelpBookFolder(HelpFile)).filePath(QStringLiteral("index.html"));
}

}  // namespace platform
