// The PBN files the import benchmarks share: made by bench/make_pbn_corpus.sh with
// Debian's dealer (deals-10000.pbn, deals-100000.pbn), looked for in
// $QUORBEL_PBN_CORPUS, else build/pbn-corpus below the current folder.
#pragma once

#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <cstdint>

inline QString PbnCorpusFolder() {
  const QString folder = qEnvironmentVariable("QUORBEL_PBN_CORPUS");
  return folder.isEmpty() ? QDir::current().filePath(QStringLiteral("build/pbn-corpus")) : folder;
}

// The corpus file of the given size, made when it is missing; empty, with the
// reason in why, when it cannot be. A seed other than 0 deals another set of games.
inline QString PbnCorpusFile(int64_t games, QString& why, int seed = 0) {
  const QString file = QDir(PbnCorpusFolder())
                           .filePath(seed == 0 ? QStringLiteral("deals-%1.pbn").arg(games)
                                               : QStringLiteral("deals-%1-s%2.pbn").arg(games).arg(seed));
  if (QFileInfo(file).size() > 0) return file;
  const QString script =
      QStringLiteral(QUORBEL_BENCH_DIR "/make_pbn_corpus.sh");
  QProcess maker;
  maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (seed != 0) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SEED"), QString::number(seed));
    maker.setProcessEnvironment(environment);
  }
  maker.start(QStringLiteral("/bin/sh"), {script, PbnCorpusFolder(), QString::number(games)});
  if (!maker.waitForFinished(600000) || maker.exitCode() != 0 || QFileInfo(file).size() == 0) {
    why = QStringLiteral("missing %1 and %2 could not make it").arg(file, script);
    return {};
  }
  return file;
}

// The process's peak resident memory so far.
inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}
