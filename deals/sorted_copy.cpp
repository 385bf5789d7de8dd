/*
 * Writes a copy of the open deal file whose games are renumbered 1..n by date. The open file is
 * attached read-only to a new work file. A temporary SortOrder table maps each new ID to the old
 * one. Games, their Data rows and any Player rows are then copied in ranges of kStep, with
 * progress shown and Esc checked between ranges. The work file is committed, indexed, synced and
 * renamed over the target; any failure removes it.
 */
#include "deals/sorted_copy.h"

#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "core/translations.h"
#include "deals/deal_db.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "deals/write_target.h"

#include <QStringList>

namespace {

// Schema name under which the open file is attached to the new connection.
const QString kSource = QStringLiteral("SortSource");
// Games per step: Esc is looked at between steps, each a few milliseconds of work.
constexpr int64_t kStep = 2048;

// Starts at entry 1 because the statements name the key column themselves; each name comes out as
// ",<prefix><name>" to follow it directly.
QString PlayerColumns(const QString& prefix) {
  QString columns;
  for (size_t i = 1; i < PlayerColumnNames.size(); ++i) {
    columns += QLatin1Char(',') + prefix + PlayerColumnNames[i];
  }
  return columns;
}

// Looks through the attached schema, so it sees the table as the second connection sees the file.
bool SourceHasPlayerTable(SqlDatabase& db) {
  SqlQuery query(db);
  return query.Open(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name='Player'")
                        .arg(kSource)) &&
         !query.Eof();
}

// Row ID 0 holds file-level data; INSERT OR REPLACE keeps the last value written for a key.
bool WriteFileData(SqlDatabase& out, const QString& key, const QString& value) {
  SqlQuery insert(out);
  return insert.Prepare(QStringLiteral("INSERT OR REPLACE INTO main.Data (ID,Key,Value) VALUES (0,?1,?2)")) &&
         insert.Bind(1, key) && insert.Bind(2, value) && insert.Exec();
}

}  // namespace

TSortedCopyOutcome CopySortedByDate(TBridgeINI& DealFile, const QString& ATargetName) {
  TSortedCopyOutcome outcome;
  // Every failure reports no games copied, whatever the loop reached.
  const auto fail = [&](const QString& error) {
    outcome.kind = TSortedCopyOutcome::Failed;
    outcome.error = error;
    outcome.copied = 0;
    return outcome;
  };
  if (!DealFile.IsValid()) {
    return fail(Tr("texts.sb_nodealfileopen"));
  }
  if (MapsOntoFile(ATargetName, DealFile.FullName)) {
    return fail(Tr("texts.sb_isopenfile"));
  }
  // The copy reads the file through a second connection, which sees committed rows only.
  if (DealFile.Connection.InTransaction() && !DealFile.Commit()) {
    return fail(Tr("texts.sb_changesnotstored"));
  }
  const bool withPlayer = DealFile.TableExists(QStringLiteral("Player"));
  const QString ptType = DealFile.ReadData(QStringLiteral("0"), QStringLiteral("PtType"), QString());
  // Ends any transaction the reads opened, so the open connection holds no lock while the copy
  // reads the file.
  DealFile.Commit();

  const QString work = DealWorkFileBeside(ATargetName);
  bool ok = false;
  QString error;
  {
    SqlDatabase out(work, SqlDatabase::OpenMode::Create);
    SqlQuery count(out), games(out), data(out), players(out);
    // A new file that is thrown away when anything fails: its journal may live in
    // memory; the file is put on the disk before it replaces the target.
    ok = out.IsOpen() && out.ExecuteDirect(QStringLiteral("PRAGMA journal_mode=MEMORY")) &&
         out.ExecuteDirect(QStringLiteral("PRAGMA synchronous=OFF")) &&
         out.ExecuteDirect(QStringLiteral("PRAGMA cache_size=-65536")) &&
         out.Attach(DealFile.FullName, kSource, true);
    // Player rows are copied only when both connections see the table.
    const bool copyPlayer = ok && withPlayer && SourceHasPlayerTable(out);
    // Execute opens the one transaction that holds every write until the final commit.
    ok = ok && out.Execute(GameTableSQL()) && out.Execute(DataTableSQL()) &&
         (!copyPlayer || out.Execute(PlayerTableSQL())) &&
         WriteFileData(out, QStringLiteral("FixedPlayer"), FixedPlayerName) &&
         WriteFileData(out, QStringLiteral("Version"), ProgramVersion) &&
         // The Player rows were built for this point count; without it they would be
         // read under another.
         (!copyPlayer || ptType.isEmpty() || WriteFileData(out, QStringLiteral("PtType"), ptType)) &&
         out.Execute(QStringLiteral("CREATE TEMP TABLE SortOrder (NewID INTEGER PRIMARY KEY, OldID int)")) &&
         out.Execute(QStringLiteral("INSERT INTO temp.SortOrder (NewID, OldID) SELECT row_number() OVER "
                                    "(ORDER BY Date, ID), ID FROM %1.Game")
                         .arg(kSource)) &&
         count.Open(QStringLiteral("SELECT count(*) FROM temp.SortOrder"));
    // A failed setup leaves total at 0, so the copy loop never runs.
    outcome.total = ok ? int(count.Integer(0)) : 0;
    count.Close();
    const QString gameSQL =
        QStringLiteral("INSERT INTO main.Game (ID") + GameColumnList(QString()) +
        QStringLiteral(") SELECT o.NewID") + GameColumnList(QStringLiteral("g.")) +
        QStringLiteral(
            " FROM temp.SortOrder o JOIN %1.Game g ON g.ID=o.OldID WHERE o.NewID BETWEEN ?1 AND ?2 "
            "ORDER BY o.NewID")
            .arg(kSource);
    // Source rows with ID 0 are file data, not a game's, and are already written above.
    const QString dataSQL =
        QStringLiteral(
            "INSERT INTO main.Data (ID,Key,Value) SELECT o.NewID,d.Key,d.Value FROM "
            "temp.SortOrder o JOIN %1.Data d ON d.ID=o.OldID WHERE o.NewID BETWEEN ?1 AND "
            "?2 AND o.OldID <> 0 ORDER BY o.NewID, d.Key")
            .arg(kSource);
    const QString playerSQL =
        QStringLiteral("INSERT OR REPLACE INTO main.Player (IDNo") + PlayerColumns(QString()) +
        QStringLiteral(") SELECT o.NewID") + PlayerColumns(QStringLiteral("p.")) +
        QStringLiteral(
            " FROM temp.SortOrder o JOIN %1.Player p ON p.IDNo=o.OldID WHERE o.NewID BETWEEN ?1 "
            "AND ?2 ORDER BY o.NewID")
            .arg(kSource);
    Progress().Start(outcome.total, QString());
    // Ranges for 5000 games: 1..2048, 2049..4096, 4097..5000; each Prepare reuses the statement
    // because the same text object is passed.
    for (int64_t from = 1; ok && from <= outcome.total; from += kStep) {
      const int64_t to = std::min<int64_t>(outcome.total, from + kStep - 1);
      ok = games.Prepare(gameSQL) && games.Bind(1, from) && games.Bind(2, to) && games.Exec() &&
           data.Prepare(dataSQL) && data.Bind(1, from) && data.Bind(2, to) && data.Exec() &&
           (!copyPlayer ||
            (players.Prepare(playerSQL) && players.Bind(1, from) && players.Bind(2, to) && players.Exec()));
      if (!ok) {
        break;
      }
      outcome.copied = int(to);
      Progress().SetProgress(int(to));
      Progress().ProcessEvents();
      // Esc during the last range still counts as a whole copy; a stop leaves ok true, so the
      // partial copy is committed and replaces the target.
      if (EscapePressed && to < outcome.total) {
        outcome.kind = TSortedCopyOutcome::Stopped;
        break;
      }
    }
    // Indexes are built once after all rows are in, which is cheaper than keeping them up to date
    // per range.
    ok = ok && out.Execute(QStringLiteral("DROP TABLE temp.SortOrder")) &&
         out.Execute(DealFileIndexSQL().join(QLatin1Char(';'))) && out.Commit();
    if (!ok) {
      // Taken before Rollback, whose own execution clears the error.
      error = out.LastError();
      out.Rollback();
    }
    games.Close();
    data.Close();
    players.Close();
    // The statements are reset first, because a running statement on the attached schema would
    // block the detach.
    out.Detach(kSource);
  }
  Progress().Finish();
  // Runs only after the connection has closed at the end of the block above; synchronous was off,
  // so this is the only flush to disk.
  if (ok && !SyncFile(work)) {
    ok = false;
    error = Tr("texts.mg_notsynced");
  }
  if (ok && !ReplaceWithWorkFile(work, ATargetName)) {
    ok = false;
    error = Tr("texts.mg_notreplaced");
  }
  if (!ok) {
    DropWorkFile(work);
    // A step that left no error text still reports a generic failure.
    return fail(error.isEmpty() ? Tr("texts.sb_copynotwritten") : error);
  }
  return outcome;
}
