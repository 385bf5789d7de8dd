/*
 * Writes the games of a scope of the open deal file to another file, and runs the save command
 * around those writes. SaveDealsAs checks that the scope holds games and asks until it gets a name
 * with a known extension that is not the open file. It then hands off to AppendToFile, SaveAsCSV,
 * ExportPBN or SaveAsSQL and turns their TWriteOutcome into a message and a 0/1/2 result. The two
 * SQL writers commit the open file first, attach it to a second connection as SaveSource, and copy
 * Game and Data rows with one INSERT ... SELECT each through the temp table SaveOrder, which maps
 * old IDs to new ones. The CSV writer reads each game through the open connection and buffers its
 * lines before writing them to a TWholeFile.
 */
#include "deals/save_deals.h"

#include "core/bridge_types.h"
#include "core/file_helpers.h"
#include "core/progress_feedback.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "core/whole_file.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/pbn_writer.h"
#include "deals/sqlite_db.h"
#include "deals/sqlite_reason.h"
#include "deals/write_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The schema name under which the open deal file is attached to the output connection; both copy
// statements name their source tables through it.
const QString kSource = QStringLiteral("SaveSource");
// Buffered CSV bytes go to the file once they reach 1 << 20 = 1,048,576 bytes, so the buffer stays
// near that size however many games are written.
constexpr qsizetype kFlushBytes = qsizetype(1) << 20;

TWriteOutcome Failure(const QString& error) {
  TWriteOutcome outcome;
  outcome.kind = TWriteOutcome::Failed;
  outcome.error = error;
  return outcome;
}

// Copies the games listed in out's temp table SaveOrder (NewID, OldID) from the attached
// source into out's tables Game and Data, inside out's open transaction.
bool CopyListedGames(SqlDatabase& out) {
  // The JOIN on OldID takes only the listed games, and ORDER BY NewID inserts them in scope order;
  // an ID with no source row gives no row. The Data rows follow under the same new IDs. The &&
  // stops at the first failed statement, and the caller rolls back.
  return out.Execute(QStringLiteral("INSERT INTO main.Game (ID") + GameColumnList(QString()) +
                     QStringLiteral(") SELECT o.NewID") + GameColumnList(QStringLiteral("g.")) +
                     QStringLiteral(" FROM temp.SaveOrder o JOIN ") + kSource +
                     QStringLiteral(".Game g ON g.ID=o.OldID ORDER BY o.NewID")) &&
         out.Execute(QStringLiteral("INSERT INTO main.Data (ID,Key,Value) SELECT o.NewID,d.Key,d.Value FROM "
                                    "temp.SaveOrder o JOIN ") +
                     kSource + QStringLiteral(".Data d ON d.ID=o.OldID ORDER BY o.NewID"));
}

// Fills out's temp table SaveOrder with the new IDs base+1, base+2 ... for ids.
bool ListGames(SqlDatabase& out, const QList<int64_t>& ids, int64_t base) {
  // A temp table lives only on this connection, so SaveOrder never reaches the written file.
  if (!out.Execute(QStringLiteral("CREATE TEMP TABLE SaveOrder (NewID INTEGER PRIMARY KEY, OldID int)"))) {
    return false;
  }
  SqlQuery insert(out);
  for (qsizetype i = 0; i < ids.size(); ++i) {
    // Example: base 40 and ids {7, 3} give rows (41, 7) and (42, 3), so game 3 follows game 7 in
    // the target as it does in the scope.
    if (!insert.Prepare(QStringLiteral("INSERT INTO temp.SaveOrder (NewID, OldID) VALUES (?1, ?2)")) ||
        !insert.Bind(1, int64_t(base + i + 1)) || !insert.Bind(2, ids.at(i)) || !insert.Exec()) {
      return false;
    }
  }
  return true;
}

// The deal file as its own connection last committed it: the copies read it through a
// second connection, which sees no uncommitted change.
bool CommitSource(TBridgeINI& db, QString& error) {
  // Only an open transaction needs a commit. A failed commit stops the save rather than copying
  // the file without its pending changes.
  if (db.Connection.InTransaction() && !db.Commit()) {
    error = Tr("texts.sb_changesnotstored");
    return false;
  }
  return true;
}

// A copy done by one statement shows where it ended.
void ShowDone(int count) {
  // Starts, fills and finishes the progress in one step, since a single statement reports no steps
  // between.
  Progress().Start(count, QString(TrWritingSQL));
  Progress().SetProgress(count);
  Progress().Finish();
}

// The four hands of a PBN deal text by seat N, E, S, W; empty texts for no deal.
std::array<QString, 4> HandsOf(const QString& deal) {
  std::array<QString, 4> hands;
  // The text must start with a seat letter and a colon; anything shorter or different gives four
  // empty hands.
  if (deal.size() < 3 || deal.at(1) != QLatin1Char(':')) {
    return hands;
  }
  // The first hand belongs to the named seat and the rest follow in NESW order. For example, "E:h1
  // h2 h3 h4" puts h1 at index 1, h2 at 2, h3 at 3 and h4 at 0.
  const int first = int(QStringLiteral("NESW").indexOf(deal.at(0).toUpper()));
  if (first < 0) {
    return hands;
  }
  const QStringList parts = deal.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Hands past the fourth are ignored; fewer than four leave the remaining seats empty.
  for (qsizetype k = 0; k < parts.size() && k < 4; ++k) {
    hands[size_t((first + k) % 4)] = parts.at(k);
  }
  return hands;
}

QString CSVLine(const QStringList& fields) {
  QString line;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      line += QLatin1Char(',');
    }
    line += CSVField(fields.at(i));
  }
  return line + QStringLiteral("\r\n");
}

}  // namespace

// Only a comma, double quote, CR or LF makes a field quoted, and then each quote is doubled: a"b,c
// is written as "a""b,c". Every other field, including an empty one, is written as it is.
QString CSVField(const QString& AValue) {
  for (const QChar c : AValue) {
    if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      QString quoted = AValue;
      quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
      return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
  }
  return AValue;
}

QStringList CSVHeader() {
  QStringList header = {QStringLiteral("ID"),     QStringLiteral("Event"),     QStringLiteral("Site"),
                        QStringLiteral("Date"),   QStringLiteral("Board"),     QStringLiteral("West"),
                        QStringLiteral("North"),  QStringLiteral("East"),      QStringLiteral("South"),
                        QStringLiteral("Dealer"), QStringLiteral("Vulnerable")};
  // Before the language is applied (tools without the main window) the English names.
  for (size_t seat = 0; seat < TrSeatNames.size(); ++seat) {
    // One hand column per entry of TrSeatNames.
    header << (TrSeatNames[seat].isEmpty() ? SeatNames[seat] : TrSeatNames[seat]);
  }
  header << QStringLiteral("Auction") << QStringLiteral("Scoring") << QStringLiteral("Declarer")
         << QStringLiteral("Contract") << QStringLiteral("Result") << QStringLiteral("Score")
         << QStringLiteral("ScoreIMP") << QStringLiteral("ScoreMP") << QStringLiteral("ScorePercentage")
         << QStringLiteral("OptimumResult") << QStringLiteral("OptimumScore") << QStringLiteral("Lead")
         << QStringLiteral("Code") << QStringLiteral("DD Bidding text");
  return header;
}

TWriteOutcome SaveAsCSV(TBridgeINI& DealFile, const QString& AFileName, int AScope, const QStringList& AIDs) {
  // IDs in scope order; an ID without a Game row is skipped below but still counts toward the
  // progress.
  const QList<int64_t> ids = ScopeGameIDs(DealFile, AScope, DealFile.CurrentGame.ID, AIDs);
  TWholeFile file(AFileName);
  if (!file.Open()) {
    return Failure(file.Error());
  }
  TWriteOutcome outcome;
  QString error;
  // The header line starts the buffer and reaches the file at the first flush.
  QByteArray bytes = CSVLine(CSVHeader()).toUtf8();
  // flush(false) writes only a buffer of at least kFlushBytes; flush(true) writes whatever is
  // left. The buffer is cleared even after a failed write, and that failure's text is kept in
  // error.
  const auto flush = [&](bool all) {
    if (!all && bytes.size() < kFlushBytes) {
      return true;
    }
    const bool ok = file.Write(bytes);
    bytes.clear();
    if (!ok) {
      error = file.Error();
    }
    return ok;
  };
  // Without a Player table the code and label columns stay empty for every game.
  const bool hasPlayer = DealFile.TableExists(QStringLiteral("Player"));
  SqlQuery game(DealFile.Connection), player(DealFile.Connection);
  const QString gameSQL =
      QStringLiteral("SELECT ID") + GameColumnList(QString()) + QStringLiteral(" FROM Game WHERE ID=?1");
  // A current-game export shows no progress and is not stopped by Esc. Other scopes clear
  // EscapePressed first, so an earlier Esc does not end this export at once.
  if (AScope != ssCurrentGame) {
    EscapePressed = false;
    Progress().Start(int(ids.size()),
                     QString(TrWritingSQL).replace(QStringLiteral("SQL"), QStringLiteral(".csv")));
  }
  bool ok = true;
  int done = 0;
  for (const int64_t id : ids) {
    if (game.Prepare(gameSQL) && game.Bind(1, id) && game.Open() && !game.Eof()) {
      // Column 0 holds the ID and the tags follow from column 1, so tag k reads column k - tpEvent
      // + 1.
      const auto tag = [&](int k) { return game.LongText(k - tpEvent + 1); };
      QStringList fields;
      fields << game.Text(0);
      for (int k = tpEvent; k <= tpVulnerable; ++k) {
        fields << tag(k);
      }
      for (const QString& hand : HandsOf(tag(tpDeal))) {
        fields << hand;
      }
      // A game without calls ("?" or nothing) reads as passed out, like a bare dealer.
      QString calls = tag(tpAuction);
      calls.replace(QLatin1Char(','), QLatin1Char('-'));
      calls.replace(QStringLiteral("Pass"), QStringLiteral("P"));
      // Example: "N,1S,Pass" becomes "N-1S-P" and is written as "1S-P", with its first two
      // characters dropped.
      fields << (calls.size() < 4 ? QStringLiteral("Pass") : calls.mid(2));
      for (int k : {tpScoring, tpDeclarer, tpContract, tpResult, tpScore, tpScoreIMP, tpScoreMP, tpScorePct,
                    tpOptResult, tpOptScore, tpDDLead}) {
        fields << tag(k);
      }
      QString code, label;
      if (hasPlayer && player.Prepare(QStringLiteral("SELECT DDBidding FROM Player WHERE IDNo=?1")) &&
          player.Bind(1, id) && player.Open() && !player.Eof()) {
        bool numeric = false;
        // A stored code that is not a number leaves both columns empty. The sign is dropped, so -7
        // and 7 both write code 7.
        const int value = player.Text(0).trimmed().toInt(&numeric);
        if (numeric) {
          // Wider than the stored number: the lowest int has no negation in int.
          const qint64 absolute = value < 0 ? -qint64(value) : value;
          code = QString::number(absolute);
          // Only codes 0 to 24 get a label; a larger code is written with an empty label.
          label = absolute <= 24 ? DDBiddingLabels[size_t(absolute)] : QString();
        }
      }
      player.Close();
      fields << code << label;
      bytes += CSVLine(fields).toUtf8();
      ++outcome.games;
      // A failed flush ends the loop after this game has been counted.
      ok = flush(false);
    }
    game.Close();
    // Counts every ID tried, with or without a row, so the progress reaches ids.size().
    ++done;
    if (!ok) {
      break;
    }
    if (AScope != ssCurrentGame) {
      Progress().SetProgress(done);
      Progress().ProcessEvents();
      if (EscapePressed) {
        // A stop skips the final flush and commit, and the file is cancelled below.
        outcome.kind = TWriteOutcome::Stopped;
        break;
      }
    }
  }
  // Only a run that was neither stopped nor failed writes the rest and commits. A commit failure
  // with no earlier write error takes the file's own message.
  if (ok && outcome.kind == TWriteOutcome::Written) {
    ok = flush(true) && file.Commit();
    if (!ok && error.isEmpty()) {
      error = file.Error();
    }
  }
  if (!ok) {
    outcome.kind = TWriteOutcome::Failed;
    outcome.error = error;
  }
  // Both Stopped and Failed outcomes cancel the file.
  if (outcome.kind != TWriteOutcome::Written) {
    file.Cancel();
  }
  if (AScope != ssCurrentGame) {
    Progress().Finish();
  }
  return outcome;
}

TWriteOutcome SaveAsSQL(TBridgeINI& DealFile, const QString& AFileName, int AScope, const QStringList& AIDs) {
  // The new file replaces its target, and the open file is also the source attached below, so
  // writing onto it is refused.
  if (MapsOntoFile(AFileName, DealFile.FullName)) {
    return Failure(Tr("texts.sb_isopenfile"));
  }
  const QList<int64_t> ids = ScopeGameIDs(DealFile, AScope, DealFile.CurrentGame.ID, AIDs);
  QString error;
  // The second connection sees only committed data, so pending changes of the open file are
  // committed first.
  if (!CommitSource(DealFile, error)) {
    return Failure(error);
  }
  // The new deal file is built in a work file beside the target and replaces the target only when
  // complete.
  const QString work = WorkFileBeside(AFileName);
  bool ok = false;
  {
    SqlDatabase out(work, SqlDatabase::OpenMode::Create);
    // Tables are created and games listed from base 0, so they are numbered from 1. Rows are
    // copied and the indexes made after the data, in one chain that stops at the first failure.
    ok = out.IsOpen() && out.Attach(DealFile.FullName, kSource, true) && out.Execute(GameTableSQL()) &&
         out.Execute(DataTableSQL()) && ListGames(out, ids, 0) && CopyListedGames(out) &&
         out.Execute(DealFileIndexSQL().join(QLatin1Char(';'))) && out.Commit();
    if (!ok) {
      // The SQLite result code gives the reason; with no code the message stays empty.
      error = out.LastErrorCode() != 0 ? SqliteReason(out.LastErrorCode()) : QString();
      out.Rollback();
    }
  }
  QString why;
  if (ok && !ReplaceWithWork(work, AFileName, why)) {
    ok = false;
    error = Tr("texts.mg_notreplaced");
  }
  if (!ok) {
    // Any failure, whether writing or replacing, removes the work file.
    DropWork(work);
    return Failure(error);
  }
  ShowDone(int(ids.size()));
  TWriteOutcome outcome;
  outcome.games = int(ids.size());
  return outcome;
}

TWriteOutcome AppendToFile(TBridgeINI& DealFile, const QString& AFileName, int AScope,
                           const QStringList& AIDs) {
  if (MapsOntoFile(AFileName, DealFile.FullName)) {
    return Failure(Tr("texts.sb_isopenfile"));
  }
  const QList<int64_t> ids = ScopeGameIDs(DealFile, AScope, DealFile.CurrentGame.ID, AIDs);
  QString error;
  if (!CommitSource(DealFile, error)) {
    return Failure(error);
  }
  {
    // A deal file of an older layout takes new games only after its upgrade, which is
    // a complete step of its own (committed, or the file left as it was).
    SqlDatabase probe(AFileName, SqlDatabase::OpenMode::ReadOnly);
    SqlQuery columns(probe);
    int count = 0;
    if (probe.IsOpen() && probe.IsDatabase() && columns.Open(QStringLiteral("PRAGMA table_info(Game)"))) {
      for (; !columns.Eof(); columns.Next()) {
        ++count;
      }
    }
    columns.Close();
    if (count == 0) {
      return Failure(Tr("texts.sb_notadealfile"));
    }
    // The probe is closed before TBDB opens the same file; a result that is not valid refuses the
    // append.
    if (count < tpDDLead) {
      probe.Close();
      TBDB upgrade(AFileName, false);
      if (!upgrade.IsValid()) {
        return Failure(Tr("texts.sb_notadealfile"));
      }
    }
  }
  // Appending writes to the target itself. The listing, the copies and one Commit go together, and
  // a failure rolls back.
  SqlDatabase out(AFileName, SqlDatabase::OpenMode::ReadWrite);
  SqlQuery last(out);
  bool ok = out.IsOpen() && out.Attach(DealFile.FullName, kSource, true) &&
            last.Open(QStringLiteral("SELECT coalesce(max(ID),0) FROM main.Game"));
  // New IDs start after the target's highest ID, and coalesce turns an empty Game table into 0.
  // For example, a highest ID of 120 and three games give 121, 122 and 123.
  const int64_t base = ok ? last.Integer(0) : 0;
  last.Close();
  ok = ok && ListGames(out, ids, base) && CopyListedGames(out) && out.Commit();
  if (!ok) {
    error = SqliteReason(out.LastErrorCode());
    out.Rollback();
    return Failure(error);
  }
  ShowDone(int(ids.size()));
  TWriteOutcome outcome;
  outcome.games = int(ids.size());
  return outcome;
}

int SaveDealsAs(TBridgeINI& DealFile, TSaveTargetChooser& ADialog, int AScope, const QString& AFileName,
                const QStringList& AIDs, const QString& APrefix, const QString& AExt) {
  if (ScopeGameIDs(DealFile, AScope, DealFile.CurrentGame.ID, AIDs).isEmpty()) {
    // A file of no games would be reported as written, and read back as nothing.
    Feedback().Information(Tr("texts.sb_nogamestosave"));
    return 2;
  }
  QString proposed = AFileName;
  // The open file's name, in any case, is never proposed; a unique dated name in DataFolder, built
  // from APrefix, a space and AExt, takes its place.
  if (proposed.isEmpty() || proposed.toUpper() == DealFile.FullName.toUpper()) {
    proposed = QFileInfo(UniqueDatedFileName(DataFolder, APrefix + QLatin1Char(' '), AExt)).fileName();
  }
  DealFile.SaveAsName = proposed;
  const QString defaultExt = AExt.toLower();
  // The filter follows AExt; any extension other than .pbn or .csv offers the SQL filter.
  QString filter = Tr("texts.sb_filtersqldata") + QStringLiteral("|*.sql");
  if (defaultExt == QStringLiteral(".pbn")) {
    filter = Tr("texts.sb_filterpbntext") + QStringLiteral("|*.pbn");
  } else if (defaultExt == QStringLiteral(".csv")) {
    filter = Tr("texts.sb_filtercsvfile") + QStringLiteral("|*.csv");
  }
  QString name, ext;
  bool append = false, existed = false;
  // Asks again after each refusal: an unknown extension, the open file's name, or an existing file
  // the user neither replaces nor appends to. Cancelling ends with 2.
  for (;;) {
    name = ADialog.ChooseFile(proposed, DataFolder, filter, defaultExt.mid(1));
    if (name.isEmpty()) {
      return 2;
    }
    proposed = name;
    // Cleared for each chosen name, so only this write can turn a success into 2 at the end.
    BatchAborted = false;
    DealFile.SaveAsName = name;
    // The writer is chosen by the chosen name's extension, lower-cased, not by AExt.
    ext = QLatin1Char('.') + QFileInfo(name).suffix().toLower();
    if (ext != QStringLiteral(".sql") && ext != QStringLiteral(".pbn") && ext != QStringLiteral(".csv")) {
      Feedback().Information(TrOnlyFileType);
      continue;
    }
    // Also "Club.SQL" for an open "Club.sql": on a file system that ignores case it
    // is that file.
    if (MapsOntoFile(name, DealFile.FullName)) {
      Feedback().Information(Tr("texts.sb_openfilename").arg(name));
      continue;
    }
    existed = QFileInfo::exists(name);
    append = false;
    // Declining to replace an existing .sql file offers appending; declining that too asks for
    // another name.
    if (existed && !Feedback().YesNo(TrReplaceFile)) {
      // Appending fits only a deal file; a PBN or CSV file is replaced or left alone.
      if (ext != QStringLiteral(".sql") ||
          !Feedback().YesNo(TrAppend + QLatin1Char(' ') + name + QLatin1Char('?'))) {
        continue;
      }
      append = true;
    }
    break;
  }
  TWriteOutcome outcome;
  // Appending takes precedence and only happens for .sql; otherwise the extension picks the
  // writer, with .sql falling to SaveAsSQL.
  if (append) {
    outcome = AppendToFile(DealFile, name, AScope, AIDs);
  } else if (ext == QStringLiteral(".csv")) {
    outcome = SaveAsCSV(DealFile, name, AScope, AIDs);
  } else if (ext == QStringLiteral(".pbn")) {
    outcome = ExportPBN(DealFile, name, AScope, true, AIDs);
  } else {
    outcome = SaveAsSQL(DealFile, name, AScope, AIDs);
  }
  // For a target that existed, the stop and failure messages add that it was left as it was.
  const QString kept = existed ? QStringLiteral("\n\n") + Tr("texts.sb_leftasitwas").arg(name) : QString();
  if (outcome.kind == TWriteOutcome::Stopped) {
    Feedback().Information(Tr("texts.sb_writingstopped").arg(name) + kept);
    return 2;
  }
  if (outcome.kind == TWriteOutcome::Failed) {
    Feedback().Information(Tr("texts.sb_unabletowrite").arg(name, outcome.error) + kept);
    return 0;
  }
  // Only a written file moves DataFolder, so the next proposal starts in that folder.
  DataFolder = QFileInfo(name).absolutePath();
  const QString message =
      append ? TrDealAppended : QString(TrFileWritten).replace(QStringLiteral("PBN"), ext);
  Feedback().Information(message + QLatin1Char('\n') + name);
  // A write that succeeded still returns 2 when BatchAborted was set during it.
  return BatchAborted ? 2 : 1;
}
