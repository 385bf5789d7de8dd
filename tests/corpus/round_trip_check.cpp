// Round-trip check of the PBN writer: every .pbn and .lin file under the folders given
// is converted into a deal file, exported as PBN, and the export converted again; the
// two deal files must hold the same games (Game columns and Data rows). One line per
// file:
//
//   <file> TAB <games compared> TAB <differences> [TAB the first difference]
//
// With --verbose every difference is listed below its file. The exit code is the number
// of files with differences (at most 100). QUORBEL_CORPUS=<folder> replaces the folders.
#include "common/deal_file_compare.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"
#include "deals/pbn_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// The deal file converted from a source, in its own folder of the work folder.
QString Convert(const QString& source, const QString& folder, const QString& name) {
  QDir().mkpath(folder);
  const QString copy = QDir(folder).filePath(name);
  QFile::remove(copy);
  if (!QFile::copy(source, copy)) return {};
  auto file = std::make_unique<TBridgeINI>(copy, false);
  if (!file->IsValid()) return {};
  return file->FullName;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool verbose = args.removeAll(QStringLiteral("--verbose")) > 0;
  const QString corpus = qEnvironmentVariable("QUORBEL_CORPUS");
  if (!corpus.isEmpty()) args = QStringList{corpus};
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: round_trip_check [--verbose] <folder>...\n");
    return 100;
  }
  RecordingFeedback quiet;
  QTemporaryDir work;
  int failed = 0, index = 0;
  for (const QString& folder : args) {
    QStringList files;
    QDirIterator it(
        folder,
        {QStringLiteral("*.pbn"), QStringLiteral("*.lin"), QStringLiteral("*.PBN"), QStringLiteral("*.LIN")},
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    for (const QString& source : files) {
      const QString here = work.filePath(QString::number(++index));
      const QString suffix = QFileInfo(source).suffix().toLower();
      const QString first = Convert(source, here + QStringLiteral("/a"), QStringLiteral("source.") + suffix);
      QString line = QDir(folder).relativeFilePath(source);
      if (first.isEmpty()) {
        std::printf("%s\t0\tnot converted\n", qPrintable(line));
        ++failed;
        continue;
      }
      QString exported = here + QStringLiteral("/export.pbn");
      TWriteOutcome outcome;
      {
        TBridgeINI deals(first, false);
        outcome = ExportPBN(deals, exported, ssWholeFile, true);
      }
      const QString second =
          outcome.kind == TWriteOutcome::Written
              ? Convert(exported, here + QStringLiteral("/b"), QStringLiteral("export.pbn"))
              : QString();
      if (second.isEmpty()) {
        std::printf("%s\t0\texport failed: %s\n", qPrintable(line), qPrintable(outcome.error));
        ++failed;
        continue;
      }
      const DealFileDifferences diff = CompareDealFiles(first, second);
      std::printf("%s\t%d\t%d", qPrintable(line), diff.games, int(diff.differences.size()));
      if (!diff.differences.isEmpty()) {
        ++failed;
        std::printf("\t%s", qPrintable(diff.differences.first()));
      }
      std::printf("\n");
      if (verbose) {
        for (const QString& d : diff.differences) std::printf("    %s\n", qPrintable(d));
      }
    }
  }
  return failed > 100 ? 100 : failed;
}
