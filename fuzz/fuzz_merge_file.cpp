// A damaged deal file picked for a merge: listed as the merge dialog lists it, then
// merged into a small good deal file with a Player table, built and paged through as
// the window does (its deal list left open). Afterwards the file must hold its own
// games and Data rows exactly as before, its Player rows too unless the merge dropped
// the table for another bottom player, and open every game, the merged ones with them.
// The good file is the deal file kept open for the run: what a merge added is deleted
// again after each input.
#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/merge_file.h"
#include "deals/merge_files.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "deals/sqlite_db.h"
#include "fuzz/fuzz_support.h"

#include <QStringList>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kGoodGames = 4;
// The good games and the first merged ones are loaded after each merge: what a merged
// game can upset in loading shows in the first few (the games of a file are made
// alike), and loading a dozen would cost more than the merge.
constexpr int kGamesLoaded = kGoodGames + 4;
QString goodRows, goodShape;
const QString kPlayerRows = QStringLiteral("Player:\n");

// Every column of every row of the good games, in one text, with their Player rows
// after a line of its own (the merge drops table Player for another bottom player).
QString Rows(TBridgeINI& file) {
  QString rows;
  // Each compiled once for the run (SQLite compiles it again itself after a merge
  // dropped or made table Player).
  static const std::array<QString, 3> sqls{
      QStringLiteral("SELECT * FROM Game WHERE ID<=4 ORDER BY ID"),
      QStringLiteral("SELECT * FROM Data WHERE ID<=4 ORDER BY ID, Key"),
      QStringLiteral("SELECT * FROM Player WHERE IDNo<=4 ORDER BY IDNo")};
  static std::array<SqlQuery, 3> queries{SqlQuery(file.Connection), SqlQuery(file.Connection),
                                         SqlQuery(file.Connection)};
  for (size_t i = 0; i < sqls.size(); ++i) {
    const QString& sql = sqls[i];
    SqlQuery& query = queries[i];
    if (i == 2) rows += kPlayerRows;
    if (!query.Open(sql)) {
      rows += QStringLiteral("[no rows: %1]").arg(sql);
      continue;
    }
    for (; !query.Eof(); query.Next()) {
      for (int c = 0; c < query.ColumnCount(); ++c) rows += query.LongText(c) + QLatin1Char('|');
      rows += QLatin1Char('\n');
    }
    query.Close();
  }
  return rows;
}

// The good games' rows without their Player rows.
QString WithoutPlayerRows(const QString& rows) { return rows.left(rows.indexOf(kPlayerRows)); }

// The good file's rows of every table and its layout, counted: with the good games'
// rows as they were, the same counts mean no row came or went, the same schema
// version no table or index.
QString Shape(TBridgeINI& file) {
  static SqlQuery shape(file.Connection);
  if (!shape.Open(QStringLiteral(
          "SELECT (SELECT count(*) FROM Game), (SELECT count(*) FROM Data), "
          "(SELECT count(*) FROM Player), (SELECT schema_version FROM pragma_schema_version)")))
    return QStringLiteral("[no shape: %1]").arg(shape.LastError());
  QString text;
  for (int c = 0; c < shape.ColumnCount(); ++c) text += shape.Text(c) + QLatin1Char('|');
  shape.Close();
  return text;
}

// Four games of Me, one of them with a score table, and their Player rows.
void MakeGoodFile(TBridgeINI& file) {
  TFillRecord record;
  const std::array<const char*, 4> contracts{"4S", "3NT", "2H", "6D"};
  for (int g = 1; g <= kGoodGames; ++g) {
    const QString id = QString::number(g);
    const auto tag = [&](const char* name, const QString& value) {
      file.SetTag(id, QLatin1String(name), record, value);
    };
    tag("Event", QStringLiteral("Club"));
    tag("Date", QStringLiteral("2026.03.0%1").arg(g));
    tag("Board", id);
    tag("Scoring", QStringLiteral("IMP"));
    tag("North", QStringLiteral("Me"));
    tag("East", QStringLiteral("Eve"));
    tag("South", QStringLiteral("Bob"));
    tag("West", QStringLiteral("Finn"));
    tag("Dealer", QStringLiteral("N"));
    tag("Vulnerable", QStringLiteral("None"));
    // Four deals: the same deal twice would make the games two rooms of a match.
    const std::array<const char*, 4> hands{"AKQ.AKQ.AKQ.AKQ2", "876.876.876.8764", "5432.5432.5432.5",
                                           "JT9.JT9.JT9.JT93"};
    QStringList deal;
    for (int h = 0; h < 4; ++h) deal << QLatin1String(hands[size_t((h + g) % 4)]);
    tag("Deal", QStringLiteral("N:") + deal.join(QLatin1Char(' ')));
    tag("Auction", QStringLiteral("N,Pass,Pass,Pass"));
    tag("Contract", QLatin1String(contracts[size_t(g - 1)]));
    tag("Declarer", QStringLiteral("N"));
    tag("Result", QStringLiteral("10"));
    tag("Score", QStringLiteral("NS 420"));
  }
  file.WriteGame(QString::number(kGoodGames), record, true);
  file.WriteData(QStringLiteral("2"), QStringLiteral("Note1"), QStringLiteral("strong"));
  file.WriteData(QStringLiteral("0"), QStringLiteral("FixedPlayer"), QStringLiteral("Me"));
  // Loaded once, as the window does when it opens the file, so that what loading
  // settles is settled before the file's rows are kept.
  if (!file.Commit() || BuildPlayerTable(file) != TBuildResult::Done)
    qFatal("good deal file not made: %s", qPrintable(file.Connection.LastError()));
  fuzz::LoadEveryGame(file);
  if (!file.Commit() ||
      !file.Connection.Execute(QStringLiteral("CREATE TEMP TABLE GoodGame AS SELECT * FROM Game; "
                                              "CREATE TEMP TABLE GoodData AS SELECT * FROM Data; "
                                              "CREATE TEMP TABLE GoodPlayer AS SELECT * FROM Player")) ||
      !file.Commit())
    qFatal("good deal file not kept: %s", qPrintable(file.Connection.LastError()));
  goodRows = Rows(file);
  goodShape = Shape(file);
}

// Back to the good games alone, as they were: what loading the merged games wrote is
// dropped, and a merge of a file of another bottom player drops table Player.
void Restore(TBridgeINI& file) {
  SqlDatabase& db = file.Connection;
  file.Rollback();
  // Compiled once for the run, as the rows read above.
  static const std::array<QString, 6> sqls{
      QStringLiteral("DELETE FROM Game"),
      QStringLiteral("INSERT INTO Game SELECT * FROM temp.GoodGame"),
      QStringLiteral("DELETE FROM Data"),
      QStringLiteral("INSERT INTO Data SELECT * FROM temp.GoodData"),
      QStringLiteral("DELETE FROM Player"),
      QStringLiteral("INSERT INTO Player SELECT * FROM temp.GoodPlayer")};
  static std::array<SqlQuery, 6> statements{SqlQuery(db), SqlQuery(db), SqlQuery(db),
                                            SqlQuery(db), SqlQuery(db), SqlQuery(db)};
  const auto run = [&](size_t i) { return statements[i].Exec(sqls[i]); };
  const bool restored = run(0) && run(1) && run(2) && run(3) &&
                        (file.TableExists(QStringLiteral("Player")) ? run(4) : file.CreatePlayerTable()) &&
                        run(5) && file.Commit();
  if (!restored) qFatal("good deal file not restored: %s", qPrintable(db.LastError()));
}

// What a merge or loading left in the open file's memory goes, as after opening it.
void ForgetGame(TBridgeINI& file) {
  file.BufferedID.clear();
  file.Changed = false;
  file.CurrentGame.ClearGame();
  file.CurrentGame.UsePlayerTable = true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  MakeGoodFile(fuzz::ScratchDealFile());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::FreshPath(QStringLiteral("picked.sql"));
  if (!fuzz::WriteFile(path, data, size)) return 0;
  const TMergeListing listing = ListMergeFile(path);
  TBridgeINI& file = fuzz::ScratchDealFile();
  // The Player rows go along only for the same bottom player: half the files that name
  // one are merged for theirs.
  const QString saved = FixedPlayerName;
  if (listing.Error.isEmpty() && listing.FixedPlayer != QStringLiteral("----") && size % 2 == 0)
    FixedPlayerName = listing.FixedPlayer;
  const TMergeOutcome outcome = MergeFile(file, path);
  MergeReport({outcome});
  FixedPlayerName = saved;
  EscapePressed = false;
  const QString rows = Rows(file);
  // A merge that went through drops table Player unless the file was of the same
  // bottom player; the games and their Data stay as they were all the same.
  const bool playerDropped =
      !outcome.Skipped && !outcome.Failed && !file.TableExists(QStringLiteral("Player"));
  if (playerDropped ? WithoutPlayerRows(rows) != WithoutPlayerRows(goodRows) : rows != goodRows) {
    std::fprintf(stderr, "The merge changed the good file's own games:\n%s\ninstead of\n%s\n",
                 qPrintable(rows), qPrintable(goodRows));
    std::abort();
  }
  // Most damaged files are refused before a row is written. A file left with the good
  // rows alone and its layout loads as it did when the run began: loading and
  // restoring it again would cost most of the input and test nothing new.
  if (outcome.Merged == 0 && Shape(file) == goodShape) {
    file.Rollback();
  } else {
    fuzz::LoadEveryGame(file, kGamesLoaded);
    Restore(file);
    // Table Player made anew counts as a change of layout.
    goodShape = Shape(file);
  }
  ForgetGame(file);
  return 0;
}
