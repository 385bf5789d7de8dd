// Deal files for the damaged-deal-file target to start from: each PBN or LIN file
// named is converted as the program converts it, each SQL text (a file of an older
// layout) run by SQLite, then written again in small pages; the deal files land in the
// output folder.
//   make_deal_file_seeds OUTPUT-FOLDER FILE...
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

bool FromSQLText(const QString& source, const QString& target) {
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = file.readAll();
  sqlite3* db = nullptr;
  const bool opened = sqlite3_open(QFile::encodeName(target).constData(), &db) == SQLITE_OK;
  const bool ran = opened && sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ran;
}

bool Converted(const QString& source, const QString& target, const QTemporaryDir& work) {
  const QString copy = work.filePath(QFileInfo(source).fileName());
  QFile::remove(copy);
  if (!QFile::copy(source, copy)) return false;
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  QString written;
  {
    TBridgeINI file(copy, false);
    if (!file.IsValid()) return false;
    written = file.FullName;
  }
  QFile::remove(target);
  return QFile::copy(written, target);
}

// The smallest pages SQLite allows: a deal file of a few games is then a few KiB
// rather than a 4 KiB page per table and index mostly empty, and a mutation lands in
// the rows far more often than in empty space.
bool SmallPages(const QString& target) {
  sqlite3* db = nullptr;
  const bool opened = sqlite3_open(QFile::encodeName(target).constData(), &db) == SQLITE_OK;
  const bool done =
      opened && sqlite3_exec(db, "PRAGMA page_size=512; VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  InitCoreModules();
  QGuiApplication app(argc, argv);
  RecordingFeedback quiet;  // the converted files' problems are no concern here
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: make_deal_file_seeds OUTPUT-FOLDER FILE...\n");
    return 2;
  }
  QTemporaryDir work;
  const QDir out(args.at(1));
  if (!work.isValid() || !QDir().mkpath(out.path())) return 1;
  int made = 0;
  for (const QString& source : args.mid(2)) {
    const QFileInfo info(source);
    const QString target =
        out.filePath(info.completeBaseName() + QLatin1Char('_') + info.suffix() + QStringLiteral(".sql"));
    const bool sqlText = info.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
    if ((sqlText ? FromSQLText(source, target) : Converted(source, target, work)) && SmallPages(target))
      ++made;
  }
  std::printf("%d deal files in %s\n", made, qPrintable(out.path()));
  return made > 0 ? 0 : 1;
}
