// Corpus check: converts every .pbn and .lin file under one or more folders into deal
// files in a temporary folder and prints one line per file:
//
//   <file relative to its folder> TAB <games> TAB <problems> TAB <ok | FAIL: why> [TAB <seconds>]
//
// The first four columns are stable from run to run (cut -f1-4 to compare); --no-time
// leaves the time out. Each file is converted in a child process (this program run
// with --one), so a crash is reported for its file and the others still run, and a
// child that takes longer than the time limit is stopped and reported as a hang.
//
// A file fails on a crash, a hang, games the reader counted that table Game does not
// hold, Data rows of games that do not exist, or stored text that is not valid UTF-8.
//
// Usage: corpus_check [--no-time] [--limit <seconds>] <folder>...
//        corpus_check --one <file> [<folder to keep the deal file in>]
// QUORBEL_CORPUS=<folder> in the environment replaces the folders given.
#include "core/bridge_types.h"
#include "core/file_helpers.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/lin_import.h"
#include "deals/pbn_reader.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const char kResultMark[] = "RESULT\t";

// Every text value of the table is valid UTF-8; the first one that is not is described.
bool CheckUtf8(sqlite3* db, const char* table, QString* why) {
  sqlite3_stmt* stmt = nullptr;
  const QByteArray sql = QByteArray("SELECT * FROM ") + table;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
    *why = QStringLiteral("cannot read table %1").arg(QString::fromLatin1(table));
    sqlite3_finalize(stmt);
    return false;
  }
  bool ok = true;
  while (ok && sqlite3_step(stmt) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      if (sqlite3_column_type(stmt, c) != SQLITE_TEXT) continue;
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
      const int size = sqlite3_column_bytes(stmt, c);
      QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
      (void)decoder.decode(QByteArrayView(bytes, size));
      if (decoder.hasError()) {
        *why = QStringLiteral("text not UTF-8 in %1 row %2 column %3")
                   .arg(QString::fromLatin1(table))
                   .arg(sqlite3_column_int64(stmt, 0))
                   .arg(QString::fromUtf8(sqlite3_column_name(stmt, c)));
        ok = false;
        break;
      }
    }
  }
  sqlite3_finalize(stmt);
  return ok;
}

qint64 QueryNumber(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  qint64 value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    value = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return value;
}

// The child: converts one file and prints its RESULT line.
// With keepIn the deal file is made there and kept, for a look at what was stored.
int ConvertOne(const QString& path, const QString& keepIn) {
  InitCoreModules();
  RecordingFeedback feedback;
  QTemporaryDir temporary;
  const QDir dir(keepIn.isEmpty() ? temporary.path() : keepIn);
  if (!temporary.isValid() || !dir.exists()) {
    std::printf("%s0\t0\tFAIL: no temporary folder\n", kResultMark);
    return 0;
  }
  const QFileInfo info(path);
  const bool lin = info.suffix().compare(QLatin1String("lin"), Qt::CaseInsensitive) == 0;
  // The deal file is made in the temporary folder, never beside the source file.
  TBDB db(dir.filePath(lin ? QStringLiteral("corpus.lin") : QStringLiteral("corpus.pbn")), false);
  if (!db.IsValid()) {
    std::printf("%s0\t0\tFAIL: deal file not created\n", kResultMark);
    return 0;
  }
  // Read as opening the file in the program reads it: as a stream of lines.
  TSourceLines source;
  QString error;
  if (!source.Open(path, error)) {
    std::printf("%s0\t0\tFAIL: unreadable: %s\n", kResultMark, qPrintable(error));
    return 0;
  }
  TFillRecord record;
  qint64 counted = 0;
  qint64 problems = 0;
  bool writeFailed = false;
  if (lin) {
    LinFileName = path;
    const TLinImportResult r = ImportLINSource(source, db, QString(), record);
    counted = r.Games;
    problems = r.Problems.size();
    writeFailed = r.WriteFailed;
    if (!db.Commit()) writeFailed = true;
  } else {
    if (!ImportPBNFile(path, record, db)) {
      std::printf("%s0\t0\tFAIL: unreadable\n", kResultMark);
      return 0;
    }
    // The reader numbers its games 1, 2, 3 ...; the last one it wrote is still the
    // buffered ID of the database.
    counted = db.BufferedID.toLongLong();
    problems = feedback.messages().size();
    if (db.WriteFailed()) writeFailed = true;
  }
  if (db.ReplacementPending() && !db.FinishReplacement()) writeFailed = true;

  sqlite3* handle = db.Connection.Handle();
  QString status = QStringLiteral("ok");
  const qint64 rows = QueryNumber(handle, "SELECT COUNT(*) FROM Game");
  const qint64 maxData = QueryNumber(handle, "SELECT IFNULL(MAX(ID),0) FROM Data WHERE ID>0");
  counted = std::max(counted, maxData);
  const QByteArray held =
      QByteArray("SELECT COUNT(*) FROM Game WHERE ID BETWEEN 1 AND ") + QByteArray::number(counted);
  const qint64 heldCount = QueryNumber(handle, held.constData());
  const qint64 orphans = QueryNumber(
      handle, "SELECT COUNT(DISTINCT ID) FROM Data WHERE ID>0 AND ID NOT IN (SELECT ID FROM Game)");
  QString why;
  if (writeFailed)
    status = QStringLiteral("FAIL: a write to the deal file failed");
  else if (heldCount != counted)
    status = QStringLiteral("FAIL: %1 games read, %2 held").arg(counted).arg(heldCount);
  else if (orphans != 0)
    status = QStringLiteral("FAIL: Data rows of %1 missing games").arg(orphans);
  else if (!CheckUtf8(handle, "Game", &why) || !CheckUtf8(handle, "Data", &why))
    status = QStringLiteral("FAIL: ") + why;
  std::printf("%s%lld\t%lld\t%s\n", kResultMark, static_cast<long long>(rows),
              static_cast<long long>(problems), qPrintable(status));
  std::fflush(stdout);
  return 0;
}

struct Outcome {
  QString games = QStringLiteral("-");
  QString problems = QStringLiteral("-");
  QString status;
  bool failed = true;
};

Outcome RunChild(const QString& path, int limitSeconds) {
  Outcome out;
  QProcess child;
  child.setProgram(QCoreApplication::applicationFilePath());
  child.setArguments({QStringLiteral("--one"), path});
  child.start();
  if (!child.waitForStarted(30000)) {
    out.status = QStringLiteral("FAIL: child did not start");
    return out;
  }
  if (!child.waitForFinished(limitSeconds * 1000)) {
    child.kill();
    child.waitForFinished(10000);
    out.status = QStringLiteral("FAIL: hang (over %1 s)").arg(limitSeconds);
    return out;
  }
  const QString text = QString::fromUtf8(child.readAllStandardOutput());
  const QString errors = QString::fromUtf8(child.readAllStandardError());
  QString line;
  for (const QString& l : text.split(QLatin1Char('\n'))) {
    if (l.startsWith(QLatin1String(kResultMark))) line = l.mid(int(sizeof(kResultMark)) - 1);
  }
  if (child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0 || line.isEmpty()) {
    out.status = child.exitStatus() == QProcess::CrashExit
                     ? QStringLiteral("FAIL: crash")
                     : QStringLiteral("FAIL: exit code %1").arg(child.exitCode());
    if (line.isEmpty() && child.exitStatus() != QProcess::CrashExit && child.exitCode() == 0)
      out.status = QStringLiteral("FAIL: no result");
    const QStringList tail = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(0, 20);
    for (const QString& e : tail) std::fprintf(stderr, "  | %s\n", qPrintable(e));
    return out;
  }
  const QStringList parts = line.split(QLatin1Char('\t'));
  if (parts.size() < 3) {
    out.status = QStringLiteral("FAIL: no result");
    return out;
  }
  out.games = parts.at(0);
  out.problems = parts.at(1);
  out.status = parts.mid(2).join(QLatin1Char(' ')).trimmed();
  out.failed = out.status != QLatin1String("ok");
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.size() >= 2 && args.at(0) == QLatin1String("--one")) return ConvertOne(args.at(1), args.value(2));

  bool showTime = true;
  int limit = 60;
  QStringList folders;
  for (int k = 0; k < args.size(); ++k) {
    if (args.at(k) == QLatin1String("--no-time")) {
      showTime = false;
    } else if (args.at(k) == QLatin1String("--limit") && k + 1 < args.size()) {
      limit = std::max(1, args.at(++k).toInt());
    } else {
      folders.append(args.at(k));
    }
  }
  const QString corpus = qEnvironmentVariable("QUORBEL_CORPUS");
  if (!corpus.isEmpty()) folders = QStringList{corpus};
  if (folders.isEmpty()) {
    std::fprintf(stderr, "usage: corpus_check [--no-time] [--limit <seconds>] <folder>...\n");
    return 2;
  }

  int files = 0;
  int failures = 0;
  for (const QString& folder : folders) {
    const QDir root(folder);
    if (!root.exists()) {
      std::printf("%s\t-\t-\tFAIL: no such folder\n", qPrintable(folder));
      ++failures;
      continue;
    }
    // With several folders each name keeps its folder's name in front, so the lines
    // stay apart; with one the names are relative to it.
    const QString prefix = folders.size() > 1 ? root.dirName() + QLatin1Char('/') : QString();
    QStringList paths;
    QDirIterator it(root.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString suffix = QFileInfo(path).suffix().toLower();
      if (suffix == QLatin1String("pbn") || suffix == QLatin1String("lin")) paths.append(path);
    }
    paths.sort();
    for (const QString& path : std::as_const(paths)) {
      QElapsedTimer timer;
      timer.start();
      const Outcome r = RunChild(path, limit);
      ++files;
      if (r.failed) ++failures;
      const QString name = prefix + root.relativeFilePath(path);
      QString line =
          name + QLatin1Char('\t') + r.games + QLatin1Char('\t') + r.problems + QLatin1Char('\t') + r.status;
      if (showTime)
        line += QLatin1Char('\t') + QString::number(timer.elapsed() / 1000.0, 'f', 2) + QLatin1Char('s');
      std::printf("%s\n", qPrintable(line));
      std::fflush(stdout);
    }
  }
  std::printf("# %d files, %d failed\n", files, failures);
  return failures == 0 ? 0 : 1;
}
