#include "deals/merge_file.h"

#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "core/translations.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "deals/sqlite_reason.h"

#include <sqlite3.h>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <vector>

namespace {

const QString kSource = QStringLiteral("MergeSource");
// Games copied by one statement, so that the statements cost little beside the copying.
constexpr qsizetype kStep = 4096;
// Games between two looks at the keyboard inside a step: often enough for Esc to take
// at once, seldom enough to cost nothing beside the copying.
constexpr int64_t kLookEvery = 256;

// The statements of a step ask it, game by game in ID order, whether to go on. It shows
// the progress and lets the window system breathe now and then; once Esc is seen it
// lets the game in hand through and refuses every later one, so a stop falls between
// two whole games.
struct TMergeGate {
  int64_t seen = 0;  // games of the source the choosing statement looked at
  int64_t calls = 0;
  int64_t lastPassed = -1;  // the argument of the last game let through
  bool stopped = false;
  bool looking = true;  // off once the games to copy are fixed after a stop

  bool Pass(int64_t id, bool choosing) {
    if (stopped) {
      return false;
    }
    if (choosing) {
      ++seen;
    }
    lastPassed = id;
    if (looking && ++calls % kLookEvery == 0) {
      Progress().SetProgress(int(seen));
      Progress().ProcessEvents();
      stopped = EscapePressed;
    }
    return true;
  }
};

// Nothing may throw through the library: a failure in the events pumped here ends the
// statement with an error, and the merge of this file is rolled back.
void GateFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  auto* gate = static_cast<TMergeGate*>(sqlite3_user_data(context));
  const bool choosing = argc > 1 && sqlite3_value_int(argv[1]) != 0;
  try {
    sqlite3_result_int(context, gate->Pass(sqlite3_value_int64(argv[0]), choosing) ? 1 : 0);
  } catch (...) {
    sqlite3_result_error(context, "the merge was interrupted", -1);
  }
}

QSet<QString> Columns(SqlDatabase& db, const QString& table) {
  QSet<QString> names;
  SqlQuery query(db);
  if (query.Open(QStringLiteral("PRAGMA %1.table_info(%2)").arg(kSource, table))) {
    for (; !query.Eof(); query.Next()) {
      names.insert(query.Text(QStringLiteral("name")).toLower());
    }
  }
  return names;
}

// The source's column, or "?" when its layout lacks it.
QString SourceColumn(const QSet<QString>& columns, const QString& alias, const QString& name) {
  return columns.contains(name.toLower()) ? alias + name : QStringLiteral("'?'");
}

bool SameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

}  // namespace

TMergeOutcome MergeFile(TBridgeINI& DealFile, const QString& AFileName) {
  TMergeOutcome outcome;
  outcome.FileName = AFileName;
  const auto skip = [&](const QString& why) {
    outcome.Skipped = true;
    outcome.Why = why;
    return outcome;
  };
  if (SameFile(AFileName, DealFile.FullName)) {
    return skip(Tr("texts.mg_sametarget"));
  }
  if (!QFileInfo(AFileName).isFile()) {
    return skip(Tr("texts.mg_nosuchfile"));
  }
  {
    SqlDatabase probe(AFileName, SqlDatabase::OpenMode::ReadOnly);
    if (!probe.IsOpen() || !probe.IsDatabase()) {
      return skip(Tr("texts.mg_nodealfile"));
    }
  }
  SqlDatabase& db = DealFile.Connection;
  if (db.InTransaction() && !DealFile.Commit()) {
    return skip(Tr("texts.mg_notstored"));
  }
  // A statement of the open file still on a row (the deal list, the game shown) keeps
  // the file read: table Player could not be dropped, nor the source detached after.
  for (SqlQuery* open : {&DealFile.WorkQuery, &DealFile.GameQuery, &DealFile.GridQuery,
                         &DealFile.SameDealQuery, &DealFile.DealListQuery, &DealFile.StatementQuery}) {
    open->Close();
  }
  if (!db.Attach(AFileName, kSource, true)) {
    return skip(Tr("texts.mg_unreadable").arg(SqliteReason(db.LastErrorCode())));
  }
  const QSet<QString> gameColumns = Columns(db, QStringLiteral("Game"));
  const QSet<QString> dataColumns = Columns(db, QStringLiteral("Data"));
  const QSet<QString> playerColumns = Columns(db, QStringLiteral("Player"));
  if (!gameColumns.contains(QStringLiteral("id"))) {
    db.Rollback();
    db.Detach(kSource);
    return skip(Tr("texts.mg_nodealfile"));
  }

  SqlQuery query(db);
  std::vector<int64_t> ids;
  if (query.Open(QStringLiteral("SELECT ID FROM %1.Game ORDER BY ID").arg(kSource))) {
    for (; !query.Eof(); query.Next()) {
      ids.push_back(query.Integer(0));
    }
  }
  query.Close();
  outcome.Games = int(ids.size());
  int64_t lastID = 0;
  if (query.Open(QStringLiteral("SELECT coalesce(max(ID),0) FROM main.Game"))) {
    lastID = query.Integer(0);
  }
  query.Close();

  bool ok = true;
  const bool usedPlayerTable = DealFile.CurrentGame.UsePlayerTable;
  // Player rows stay only when both files keep them for the same bottom player.
  bool samePlayer = false;
  if (DealFile.TableExists(QStringLiteral("Player"))) {
    QString sourcePlayer;
    if (dataColumns.contains(QStringLiteral("key")) &&
        query.Open(
            QStringLiteral("SELECT Value FROM %1.Data WHERE ID=0 AND Key='FixedPlayer'").arg(kSource)) &&
        !query.Eof()) {
      sourcePlayer = query.LongText(0);
    }
    query.Close();
    samePlayer = !sourcePlayer.isEmpty() && sourcePlayer == FixedPlayerName;
    if (!samePlayer) {
      ok = db.Execute(QStringLiteral("DROP TABLE main.Player"));
      DealFile.CurrentGame.UsePlayerTable = false;
    }
  }
  const bool copyPlayer = samePlayer && playerColumns.contains(QStringLiteral("idno"));

  // Each column the target has, from the source's column of that name (an older
  // source may lack some).
  const QString columns = GameColumnList(QString());
  QString values;
  for (int k = tpEvent; k <= tpDDLead; ++k)
    values += QLatin1Char(',') + SourceColumn(gameColumns, QStringLiteral("s."), TagNames[size_t(k)]);
  // Every game is appended: one that is in the target already, or twice in the source,
  // is found by the duplicate check when the merged file is opened, which asks whether
  // to delete it. Nothing is dropped on the way unasked.
  const QString chooseSQL =
      QStringLiteral(
          "INSERT INTO temp.MergeOrder (NewID, OldID) SELECT ?1 + row_number() OVER (ORDER BY s.ID), s.ID "
          "FROM %1.Game s WHERE s.ID BETWEEN ?2 AND ?3 AND MergeGo(s.ID, 1)")
          .arg(kSource);
  // CROSS JOIN keeps MergeOrder the outer loop, so the gate sees the games in NewID order
  // and a stop leaves the first ones; their Data and Player rows follow them (?2 is the
  // last NewID copied).
  const QString gameSQL =
      QStringLiteral("INSERT INTO main.Game (ID") + columns + QStringLiteral(") SELECT m.NewID") + values +
      QStringLiteral(
          " FROM temp.MergeOrder m CROSS JOIN %1.Game s ON s.ID=m.OldID WHERE m.NewID > ?1 AND "
          "MergeGo(m.OldID, 0) ORDER BY m.NewID")
          .arg(kSource);
  const QString dataSQL =
      QStringLiteral(
          "INSERT INTO main.Data (ID,Key,Value) SELECT m.NewID,d.Key,d.Value FROM temp.MergeOrder "
          "m JOIN %1.Data d ON d.ID=m.OldID WHERE m.NewID > ?1 AND m.NewID <= ?2 AND m.OldID <> 0")
          .arg(kSource);
  QString playerColumnsText, playerValues;
  for (size_t i = 1; i < PlayerColumnNames.size(); ++i) {
    playerColumnsText += QLatin1Char(',') + PlayerColumnNames[i];
    playerValues +=
        QLatin1Char(',') + SourceColumn(playerColumns, QStringLiteral("p."), PlayerColumnNames[i]);
  }
  const QString playerSQL =
      QStringLiteral("INSERT OR REPLACE INTO main.Player (IDNo") + playerColumnsText +
      QStringLiteral(") SELECT m.NewID") + playerValues +
      QStringLiteral(
          " FROM temp.MergeOrder m JOIN %1.Player p ON p.IDNo=m.OldID WHERE m.NewID > ?1 AND m.NewID <= ?2")
          .arg(kSource);

  ok = ok &&
       db.Execute(QStringLiteral(
           "CREATE TEMP TABLE IF NOT EXISTS MergeOrder (NewID INTEGER PRIMARY KEY, OldID int)")) &&
       db.Execute(QStringLiteral("DELETE FROM temp.MergeOrder"));
  EscapePressed = false;
  TMergeGate gate;
  ok = ok && sqlite3_create_function_v2(db.Handle(), "MergeGo", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, &gate,
                                        GateFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
  Progress().Start(outcome.Games, Tr("texts.mg_merging").arg(QFileInfo(AFileName).fileName()));
  SqlQuery choose(db), games(db), data(db), players(db);
  int64_t next = lastID;
  for (size_t from = 0; ok && from < ids.size(); from += size_t(kStep)) {
    const size_t to = std::min(ids.size(), from + size_t(kStep)) - 1;
    gate.looking = true;
    ok = choose.Prepare(chooseSQL) && choose.Bind(1, next) && choose.Bind(2, ids[from]) &&
         choose.Bind(3, ids[to]) && choose.Exec();
    // A stop while choosing has fixed the games of the step: they are copied whole.
    const bool stoppedChoosing = gate.stopped;
    int64_t lastConsidered = gate.lastPassed;
    gate.stopped = false;
    gate.looking = !stoppedChoosing;
    ok = ok && games.Prepare(gameSQL) && games.Bind(1, next) && games.Exec();
    const int copied = ok ? int(db.Changes()) : 0;
    if (ok && dataColumns.contains(QStringLiteral("key"))) {
      ok = data.Prepare(dataSQL) && data.Bind(1, next) && data.Bind(2, next + copied) && data.Exec();
    }
    if (ok && copyPlayer) {
      ok = players.Prepare(playerSQL) && players.Bind(1, next) && players.Bind(2, next + copied) &&
           players.Exec();
    }
    if (!ok) {
      break;
    }
    const bool stopped = stoppedChoosing || gate.stopped;
    if (gate.stopped) {
      lastConsidered = gate.lastPassed;  // the source ID of the last game copied
    }
    const size_t considered = stopped
                                  ? size_t(std::upper_bound(ids.begin() + qsizetype(from),
                                                            ids.begin() + qsizetype(to) + 1, lastConsidered) -
                                           ids.begin()) -
                                        from
                                  : to - from + 1;
    next += copied;
    outcome.Merged += copied;
    Progress().SetProgress(int(from + considered));
    if (!stopped) {
      Progress().ProcessEvents();
    }
    if ((stopped || EscapePressed) && from + considered < ids.size()) {
      outcome.Stopped = true;
      break;
    }
  }
  sqlite3_create_function_v2(db.Handle(), "MergeGo", 2, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                             nullptr);
  if (ok) {
    ok = db.Execute(QStringLiteral("DELETE FROM temp.MergeOrder")) && DealFile.Commit();
  }
  if (!ok) {
    outcome.Failed = true;
    outcome.Why = SqliteReason(db.LastErrorCode());
    outcome.Merged = 0;
    outcome.Stopped = false;
    db.Rollback();
    // The rollback brought the Player table back.
    DealFile.CurrentGame.UsePlayerTable = usedPlayerTable;
  }
  db.Detach(kSource);
  Progress().Finish();
  return outcome;
}

QString MergeReport(const QList<TMergeOutcome>& AOutcomes) {
  QStringList lines;
  for (const TMergeOutcome& o : AOutcomes) {
    const QString name = QFileInfo(o.FileName).fileName();
    if (o.Skipped) {
      lines << Tr("texts.mg_notmerged").arg(name, o.Why);
    } else if (o.Failed) {
      lines << Tr("texts.mg_leftasitwas").arg(name, o.Why);
    } else {
      // Whole sentences, so that each language orders and ends them as it writes.
      const QString games = QString::number(o.Merged);
      if (o.Stopped)
        lines << Tr("texts.mg_mergedgamesstopped").arg(name, games, QString::number(o.Games));
      else
        lines << Tr("texts.mg_mergedgames").arg(name, games);
    }
  }
  return lines.join(QLatin1Char('\n'));
}
