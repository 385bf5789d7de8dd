// Round-trip check of the PBN writer: every .pbn and .lin file under the folders given
// is converted into a deal file, exported as PBN, and the export converted again; the
// two deal files must hold the same games (Game columns and Data rows). The second deal
// file goes through the writer and the reader once more, and the third must equal it
// without any allowance. Each file is
// copied into a temporary folder first, so the folders given are only read. One line
// per file:
//
//   <file> TAB <games compared> TAB <differences> TAB <of them allowed> [TAB the first
//   difference not allowed]
//
// A few differences cannot be kept by any round trip; they are listed below with the
// files they are known in, and are allowed there only. With --verbose every difference
// is listed below its file; with --keep the work folder (deal files and exports, one
// numbered folder per file) is kept and named at the end. The exit code is the number of files with
// differences that are not allowed (at most 100). QUORBEL_CORPUS=<folder> replaces the folders.
#include "common/deal_file_compare.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"
#include "deals/pbn_writer.h"
#include "deals/sqlite_db.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Items of an Auction or comment value.
QStringList Items(const QString& value) { return SplitCommaText(value); }

// The LIN import keeps an alerted call as the call, a blank and its note reference
// ("1H =1=", or "1H $15" without an explanation), while the PBN reader joins a note
// reference or NAG to the call before it ("1H=1="); PBN has no way to write a blank
// inside a call. Same call, same note.
bool NoteReferenceJoined(const DealFileDifference& d) {
  if (d.field != QLatin1String("Auction")) return false;
  const QStringList a = Items(d.first), b = Items(d.second);
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    QString joined = a.at(i);
    joined.replace(QStringLiteral(" ="), QStringLiteral("="))
        .replace(QStringLiteral(" $"), QStringLiteral("$"));
    if (joined != b.at(i)) return false;
  }
  return true;
}

// A passed-out board: the LIN import stores the short contract text "P", PBN's
// Contract tag says "Pass"; both read as a pass.
bool PassedOutContract(const DealFileDifference& d) {
  return d.field == QLatin1String("Contract") && d.first == QLatin1String("P") &&
         d.second == QLatin1String("Pass");
}

// The writer turns a tab or line break in a value into a blank: a PBN tag value holds
// neither.
bool ControlCharacterBlank(const DealFileDifference& d) {
  if (d.field == QLatin1String("games") || d.first.isEmpty()) return false;
  QString blanked = d.first;
  for (const QChar c : {QChar(u'\t'), QChar(u'\r'), QChar(u'\n')}) blanked.replace(c, QLatin1Char(' '));
  return blanked != d.first && blanked == d.second;
}

// A brace comment that the source never closed is closed by the writer, or everything
// after it would be read as comment; the "}" comes back as one more comment line.
bool BraceClosed(const DealFileDifference& d) {
  if (!d.field.startsWith(QLatin1String("Data _"))) return false;
  const QStringList a = Items(d.first), b = Items(d.second);
  return !a.isEmpty() && a.last().contains(QLatin1Char('{')) && !d.first.contains(QLatin1Char('}')) &&
         b == a + QStringList{QStringLiteral("}")};
}

// The writer completes an unfinished auction with passes; the PBN reader would drop an
// unfinished one ended by a blank line.
bool AuctionCompleted(const DealFileDifference& d) {
  if (d.field != QLatin1String("Auction")) return false;
  const QStringList a = Items(d.first), b = Items(d.second);
  if (a.size() < 1 || b.size() <= a.size() || b.mid(0, a.size()) != a) return false;
  for (qsizetype i = a.size(); i < b.size(); ++i) {
    if (b.at(i) != QLatin1String("Pass")) return false;
  }
  return true;
}

struct TAllowance {
  bool (*matches)(const DealFileDifference&);
  QStringList files;  // relative to the folder given, as printed
};

// Every difference a round trip is known to add, and the only files it may appear in:
// any other difference, or one of these in another file, fails the check.
const QList<TAllowance>& Allowances() {
  static const QList<TAllowance> list{
      {NoteReferenceJoined,
       {QStringLiteral("endplay_bbo_hand_history.lin"), QStringLiteral("lin/hand_history.lin")}},
      {PassedOutContract, {QStringLiteral("lin/hand_history.lin"), QStringLiteral("open/Club.LIN")}},
      {ControlCharacterBlank, {QStringLiteral("pbnstd_errors_10.pbn")}},
      {BraceClosed, {QStringLiteral("pbn/every_error.pbn"), QStringLiteral("pbn/runaway_brace.pbn")}},
      {AuctionCompleted, {QStringLiteral("lin/garbage.lin"), QStringLiteral("lin/vugraph_bom_crlf.lin")}},
  };
  return list;
}

bool Allowed(const QString& file, const DealFileDifference& d) {
  for (const TAllowance& allowance : Allowances()) {
    if (allowance.files.contains(file) && allowance.matches(d)) return true;
  }
  return false;
}

// A PBN text whose games hold no deal at all is refused as holding no deals, as a
// file of another kind would be: no deal file is made, so there is nothing to compare.
bool PBNWithoutDeals(const QString& source) {
  if (QFileInfo(source).suffix().toLower() != QLatin1String("pbn")) return false;
  QFile f(source);
  if (!f.open(QIODevice::ReadOnly)) return false;
  static const QRegularExpression deal(QStringLiteral(R"(\[\s*Deal\s+"[^"\s])"),
                                       QRegularExpression::CaseInsensitiveOption);
  return !deal.match(QString::fromLatin1(f.readAll())).hasMatch();
}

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
  const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;
  const QString corpus = qEnvironmentVariable("QUORBEL_CORPUS");
  if (!corpus.isEmpty()) args = QStringList{corpus};
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: round_trip_check [--verbose] [--keep] <folder>...\n");
    return 100;
  }
  RecordingFeedback quiet;
  QTemporaryDir work;
  work.setAutoRemove(!keep);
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
      // An empty source makes no deal file at all, which is right: nothing to compare.
      if (first.isEmpty() && QFileInfo(source).size() == 0) {
        if (verbose) std::printf("%s\t0\tempty, nothing to convert\n", qPrintable(line));
        continue;
      }
      if (first.isEmpty() && PBNWithoutDeals(source)) {
        if (verbose) std::printf("%s\t0\tno deal, nothing to convert\n", qPrintable(line));
        continue;
      }
      if (first.isEmpty()) {
        std::printf("%s\t0\tnot converted\n", qPrintable(line));
        ++failed;
        continue;
      }
      // A game without a deal (a LIN file may hold one) does not come back from a PBN
      // export: the PBN reader leaves such games out. The others are compared.
      {
        SqlDatabase db(first, SqlDatabase::OpenMode::ReadWrite);
        const QString dealless = QStringLiteral("SELECT ID FROM Game WHERE trim(coalesce(Deal, '')) IN ('', '?')");
        if (!db.Execute(QStringLiteral("DELETE FROM Data WHERE ID IN (%1)").arg(dealless)) ||
            !db.Execute(QStringLiteral("DELETE FROM Game WHERE ID IN (%1)").arg(dealless)) || !db.Commit()) {
          std::printf("%s\t0\tgames without a deal not removed: %s\n", qPrintable(line), qPrintable(db.LastError()));
          ++failed;
          continue;
        }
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
      // A second round trip changes nothing at all: what one export may change, the
      // next keeps.
      QString third;
      {
        TBridgeINI deals(second, false);
        const QString again = here + QStringLiteral("/again.pbn");
        if (ExportPBN(deals, again, ssWholeFile, true).kind == TWriteOutcome::Written) {
          third = Convert(again, here + QStringLiteral("/c"), QStringLiteral("again.pbn"));
        }
      }
      const DealFileDifferences again =
          third.isEmpty() ? DealFileDifferences{} : CompareDealFiles(second, third);
      int allowed = 0;
      QString firstFault;
      QStringList listed;
      for (qsizetype k = 0; k < diff.items.size(); ++k) {
        const bool ok = Allowed(line, diff.items.at(k));
        allowed += ok ? 1 : 0;
        if (!ok && firstFault.isEmpty()) firstFault = diff.differences.at(k);
        listed << (ok ? QStringLiteral("    allowed: ") : QStringLiteral("    ")) + diff.differences.at(k);
      }
      if (third.isEmpty()) {
        firstFault = QStringLiteral("the second export failed");
      } else if (!again.differences.isEmpty() && firstFault.isEmpty()) {
        firstFault = QStringLiteral("second round trip: ") + again.differences.first();
      }
      for (const QString& d : again.differences) listed << QStringLiteral("    second round trip: ") + d;
      std::printf("%s\t%d\t%d\t%d", qPrintable(line), diff.games, int(diff.items.size()), allowed);
      if (!firstFault.isEmpty()) {
        ++failed;
        std::printf("\t%s", qPrintable(firstFault));
      }
      std::printf("\n");
      if (verbose || !firstFault.isEmpty()) {
        for (const QString& d : listed) std::printf("%s\n", qPrintable(d));
      }
    }
  }
  if (keep) std::printf("work folder: %s\n", qPrintable(work.path()));
  return failed > 100 ? 100 : failed;
}
