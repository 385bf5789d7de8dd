// From starting the program to its first deal painted, on deal files of 100,000 and
// 1,000,000 games made from Debian's dealer (bench/make_pbn_corpus.sh), with a Player
// row for every game (/1) and without Player rows (/0, the file is walked game by
// game). The program is started as a user starts it on a file, offscreen, with its
// --startup-time switch, which prints when the first deal is painted and quits; the
// time runs from the start of the process (the loading of its libraries included)
// to that line. The yardstick, timed the same way in the same run: the sqlite3 shell
// opening the file and reading its first Game row.
//
// The deal files are converted once by the program's own reader and kept beside the
// corpus (first-deal-N[-player].sql); the program is looked for beside this benchmark
// (../app/quorbel in the build folder) or in $QUORBEL_BINARY. The program never opens
// the kept file itself: opening brings a file up to date (a file an older version
// converted gets the indexes it lacks), so a copy is made in a folder beside this
// benchmark, brought up to date once, and copied afresh for every run. The time of
// that first opening is the counter upgrade_ms.
//   QT_QPA_PLATFORM=offscreen nice bench_first_deal --benchmark_filter='/100000/'
#include "core/bridge_types.h"
#include "deals/deal_db.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "pbn_corpus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <vector>

namespace {

double LoadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QString Program() {
  const QString named = qEnvironmentVariable("QUORBEL_BINARY");
  if (!named.isEmpty()) return named;
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/quorbel"));
}

// The deal file of that many games, converted by the program's reader once.
QString DealFileOf(int64_t games, bool players, QString& why) {
  const QString name = QDir(PbnCorpusFolder())
                           .filePath(QStringLiteral("first-deal-%1%2.sql")
                                         .arg(games)
                                         .arg(players ? QStringLiteral("-player") : QString()));
  if (QFileInfo(name).size() > 0) return name;
  const QString corpus = PbnCorpusFile(games, why);
  if (corpus.isEmpty()) return {};
  QTemporaryDir dir(PbnCorpusFolder() + QStringLiteral("/first-deal-XXXXXX"));
  const QString pbn = dir.filePath(QStringLiteral("deals.pbn"));
  if (!QFile::link(QFileInfo(corpus).absoluteFilePath(), pbn)) {
    why = QStringLiteral("cannot link the corpus");
    return {};
  }
  {
    TBridgeINI file(pbn, false);
    if (!file.IsValid()) {
      why = QStringLiteral("the conversion failed");
      return {};
    }
    if (players) {
      SqlQuery insert(file.Connection);
      const QString codes(FilterCodesWidth - 2, QLatin1Char('A'));
      if (!file.CreatePlayerTable() ||
          !insert.Exec(
              QStringLiteral("INSERT INTO Player (IDNo, Bottom, Partner, Opp1, Opp2, FP, FilterCodes) "
                             "SELECT ID, South, North, East, West, '0', ?1 FROM Game"),
              {codes}) ||
          !file.WriteData(QStringLiteral("0"), QStringLiteral("FixedPlayer"), QStringLiteral("South 1")) ||
          !file.Commit()) {
        why = QStringLiteral("cannot write the Player rows");
        return {};
      }
    }
  }
  if (!QFile::rename(dir.filePath(QStringLiteral("deals.sql")), name)) {
    why = QStringLiteral("cannot keep the deal file");
    return {};
  }
  return name;
}

// Milliseconds from starting Program with Arguments until a line starting with Marker
// comes on its output (or, without a marker, until it ends); -1 when it does not.
double TimeTo(const QString& Program, const QStringList& Arguments, const QByteArray& Marker,
              const QProcessEnvironment& Environment, double* Printed = nullptr) {
  QProcess p;
  p.setProcessEnvironment(Environment);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  p.start(Program, Arguments);
  if (!p.waitForStarted(30000)) return -1;
  double ms = -1;
  if (Marker.isEmpty()) {
    if (p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
      ms = double(clock.nsecsElapsed()) / 1e6;
    return ms;
  }
  QByteArray out;
  while (ms < 0) {
    if (out.contains(Marker) && out.indexOf('\n', out.indexOf(Marker)) >= 0) {
      ms = double(clock.nsecsElapsed()) / 1e6;
      // The number after the marker: what the program counted from its own start.
      if (Printed) {
        const qsizetype at = out.indexOf(Marker) + Marker.size();
        *Printed = out.mid(at, out.indexOf('\n', at) - at).trimmed().toDouble();
      }
      break;
    }
    if (p.state() == QProcess::NotRunning) break;
    if (p.waitForReadyRead(100)) out += p.readAllStandardOutput();
    if (clock.elapsed() > 300000) break;
  }
  if (!p.waitForFinished(300000)) p.kill();
  return ms;
}

void BM_FirstDealPainted(benchmark::State& state) {
  const int64_t games = state.range(0);
  const bool players = state.range(1) != 0;
  if (games > 100000 && qEnvironmentVariable("QUORBEL_MILLION") != QLatin1String("1"))
    return state.SkipWithError("set QUORBEL_MILLION=1 for the files of a million deals");
  QString why;
  const QString file = DealFileOf(games, players, why);
  if (file.isEmpty()) return state.SkipWithError(qPrintable(why));
  if (!QFileInfo(Program()).isExecutable()) return state.SkipWithError("build the target quorbel first");
  // Settings and the single-instance lock of their own; an existing settings folder,
  // so no note about a first start waits for a click.
  QTemporaryDir home;
  QDir(home.path()).mkpath(QStringLiteral("config/Quorbel"));
  QDir(home.path()).mkpath(QStringLiteral("runtime"));
  QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
  // The copies live beside this benchmark, not in a temporary folder that may be
  // memory: a file of a million deals is 700 MB.
  QTemporaryDir work(
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("first-deal-XXXXXX")));
  const QString prepared = work.filePath(QStringLiteral("prepared.sql"));
  const QString opened = work.filePath(QStringLiteral("deals.sql"));
  if (!work.isValid() || !QFile::copy(file, prepared))
    return state.SkipWithError("cannot copy the deal file");
  QElapsedTimer upgrade;
  upgrade.start();
  {
    TBDB once(prepared, true);
    if (!once.IsValid()) return state.SkipWithError("the copy does not open");
  }
  const double upgradeMs = double(upgrade.nsecsElapsed()) / 1e6;
  std::vector<double> program, inMain, floor;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(opened);
    if (!QFile::copy(prepared, opened)) return state.SkipWithError("cannot copy the deal file");
    state.ResumeTiming();
    double printed = -1;
    const double ms =
        TimeTo(Program(), {QStringLiteral("--startup-time"), opened}, "startup_ms", env, &printed);
    if (ms < 0) return state.SkipWithError("the program showed no deal");
    program.push_back(ms);
    inMain.push_back(printed);
    state.PauseTiming();
    const double base =
        TimeTo(QStringLiteral("sqlite3"), {opened, QStringLiteral("SELECT * FROM Game LIMIT 1")}, {}, env);
    if (base < 0) return state.SkipWithError("the sqlite3 shell failed");
    floor.push_back(base);
    state.ResumeTiming();
  }
  state.counters["median_ms"] = Median(program);
  // From the program's own first static initialiser to the first deal: the start
  // without the loading of the libraries (the solver library sets itself up then).
  state.counters["after_load_ms"] = Median(inMain);
  state.counters["baseline_ms"] = Median(floor);
  state.counters["upgrade_ms"] = upgradeMs;
  state.counters["file_MB"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
  state.counters["cores"] = QThread::idealThreadCount();
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_FirstDealPainted)
    ->ArgNames({"games", "players"})
    ->ArgsProduct({{100000, 1000000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  InitCoreModules();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
