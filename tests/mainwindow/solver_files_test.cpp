// The main window's file commands: which deals each save asks for, the copy by date
// opened afterwards, the merge of chosen files through its dialog, and every target
// that maps onto the open or a listed file refused with the files left byte for byte.
#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "core/scripted_file_dialogs.h"
#include "deals/deal_file_probes.h"
#include "deals/game_record.h"
#include "deals/main_query.h"
#include "deals/open_deal_file.h"
#include "mainwindow/merge_dialog.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QByteArray Hash(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class SolverFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    SetFileDialogs(&dialogs_);
    savedFolder_ = DataFolder;
    DataFolder = dir_.path();
  }
  void TearDown() override {
    window_.reset();
    SetFileDialogs(nullptr);
    DataFolder = savedFolder_;
  }
  // The fixture's three games converted, with Player rows for games 1 and 3.
  QString OpenRules() {
    const QString source = dir_.filePath(QStringLiteral("rules.pbn"));
    EXPECT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
    // One window at a time: a window going away takes the seats with it.
    if (!window_) window_ = std::make_unique<TSolver>();
    EXPECT_FALSE(window_->StartupFailed);
    EXPECT_TRUE(window_->OpenDealFile(source));
    EXPECT_NE(DealFile, nullptr);
    if (!DealFile) return {};
    EXPECT_TRUE(DealFile->CreatePlayerTable());
    SqlQuery q(DealFile->Connection);
    // Filter codes as wide as this program writes them: an older table is dropped on opening.
    const QString codes(FilterCodesWidth - 2, QLatin1Char('0'));
    EXPECT_TRUE(
        q.Exec(QStringLiteral("INSERT INTO Player (IDNo, FP, FilterCodes) VALUES (1, '0', ?1), (3, '2', ?1)"),
               {codes}));
    EXPECT_TRUE(DealFile->Commit());
    return DealFile->FullName;
  }
  QAction* Command(const char* name) { return CommandNamed(*window_, QLatin1String(name)); }

  QTemporaryDir dir_;
  ScriptedFileDialogs dialogs_;
  RecordingFeedback feedback_;
  std::unique_ptr<TSolver> window_;
  QString savedFolder_;
};

TEST_F(SolverFiles, CommandsFollowTheOpenFile) {
  window_ = std::make_unique<TSolver>();
  for (const char* name : {"MenuItem14", "SavetoCSVFilter", "MenuItem19", "SortOnDate", "RecalcDD"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(Command(name), nullptr);
    EXPECT_FALSE(Command(name)->isEnabled());
  }
  OpenRules();
  for (const char* name : {"MenuItem14", "SavetoCSVFilter", "MenuItem19", "SortOnDate", "RecalcDD"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Command(name)->isEnabled());
  }
}

TEST_F(SolverFiles, SaveEntireFileWritesTheUnfilteredListAndKeepsTheFilter) {
  OpenRules();
  // The filter: only the bottom player's deals (FP from "1"), which is game 3.
  TMainQuery filter;
  filter.BottomOnly = true;
  DealFile->DealListSQL = filter;
  struct Case {
    const char* command;
    const char* target;
    int games;
  } cases[] = {
      {"MenuItem14", "entire.sql", 2},    // the games with a Player row
      {"MenuItem17", "filtered.sql", 1},  // the filter
      {"MenuItem15", "entire.pbn", 3},    // PBN: every game
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const QString target = dir_.filePath(QLatin1String(c.target));
    dialogs_.QueueSave(target);
    Command(c.command)->trigger();
    EXPECT_EQ(DealFile->DealListSQL, filter);
    if (target.endsWith(QStringLiteral(".sql"))) {
      TBDB saved(target, false);
      EXPECT_EQ(saved.CountRows(QStringLiteral("Game")), c.games);
    } else {
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(QString::fromUtf8(file.readAll()).count(QStringLiteral("[Board ")), c.games);
    }
  }
  // The SQL save proposes a dated name, never the open file.
  EXPECT_TRUE(dialogs_.Calls().first().Request.FileName.startsWith(QStringLiteral("DD ")));
}

TEST_F(SolverFiles, SortOnDateRefusesTheOpenFileThenCopiesAndOpensTheCopy) {
  const QString open = OpenRules();
  ASSERT_FALSE(open.isEmpty());
  DealFile->Commit();
  const QByteArray before = Hash(open);
  // The open file, the same with the extension in capitals, its PBN name (the copy is a
  // deal file, so "rules.pbn" would be written as "rules.sql"), then a free name.
  dialogs_.QueueSave(open);
  dialogs_.QueueSave(dir_.filePath(QStringLiteral("rules.SQL")));
  dialogs_.QueueSave(dir_.filePath(QStringLiteral("rules.pbn")));
  const QString target = dir_.filePath(QStringLiteral("rules.sql by date.sql"));
  dialogs_.QueueSave(target);
  Command("SortOnDate")->trigger();
  ASSERT_EQ(dialogs_.Calls().size(), 4);
  EXPECT_EQ(dialogs_.Calls().first().Request.FileName, QStringLiteral("rules.sql by date"));
  EXPECT_EQ(feedback_.texts().size(), 3) << feedback_.texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Hash(open), before);
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->FullName, target);
  EXPECT_EQ(DealFile->CountRows(QStringLiteral("Game")), 3);
  EXPECT_TRUE(DealFile->TableExists(QStringLiteral("Player")));
}

TEST_F(SolverFiles, MergeDialogListsProposesRefusesAListedFileAndMerges) {
  window_ = std::make_unique<TSolver>();
  QStringList files;
  for (const char* name : {"Club 2023-01", "Club 2023-02"}) {
    const QString pbn = dir_.filePath(QLatin1String(name) + QStringLiteral(".pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), pbn));
    TBridgeINI converted(pbn, false);
    ASSERT_TRUE(converted.IsValid());
    files << converted.FullName;
  }
  {
    SqlDatabase db(files[1]);
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM Game WHERE ID=1")) && db.Commit());
  }
  const QByteArray first = Hash(files[0]), second = Hash(files[1]);
  int shown = 0;
  QStringList listed, proposals;
  // Each time the dialog shows: look at it, then name the target; the first time a listed file.
  std::function<void()> answer = [&]() {
    auto* dialog = qobject_cast<TNewFilename*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(10, answer);
      return;
    }
    ++shown;
    for (int r = 1; r < dialog->Grid->RowCount(); ++r)
      listed << dialog->Grid->Cells(0, r) + QLatin1Char('|') + dialog->Grid->Cells(1, r) + QLatin1Char('|') +
                    dialog->Grid->Cells(4, r);
    proposals << dialog->Edit1->text();
    // The dialog comes back as the user left it: the proposal is typed in again.
    dialog->Edit1->setText(shown == 1 ? files[1] : proposals.first());
    dialog->OKClick();
    if (shown == 1) QTimer::singleShot(10, answer);
  };
  QTimer::singleShot(10, answer);
  // A merged file keeps no Player table: opening it asks for the bottom player.
  int asked = 0;
  window_->AskBottomPlayer = [&](TSolver&) {
    ++asked;
    return 0;
  };
  EXPECT_TRUE(window_->OpenFiles(files));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(asked, 1);
  ASSERT_GE(listed.size(), 2);
  // Most deals first.
  EXPECT_EQ(listed[0], QStringLiteral("Club 2023-01.sql|3|----"));
  EXPECT_EQ(listed[1], QStringLiteral("Club 2023-02.sql|2|----"));
  EXPECT_EQ(proposals[0], dir_.filePath(QStringLiteral("Club 2023-0")));
  ASSERT_FALSE(feedback_.texts().isEmpty());
  EXPECT_TRUE(feedback_.texts().first().contains(QStringLiteral("is one of the files to merge")));
  EXPECT_EQ(Hash(files[0]), first);
  EXPECT_EQ(Hash(files[1]), second);
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->FullName, dir_.filePath(QStringLiteral("Club 2023-0.sql")));
  // The second file's two games are the first's too (same deal, date and South): both
  // are merged and the merged file's duplicate check asks about them (the answer No).
  EXPECT_TRUE(feedback_.texts().last().startsWith(QStringLiteral("2 duplicate deals in this SQL file.")))
      << feedback_.texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(DealFile->CountRows(QStringLiteral("Game")), 5);
}

TEST_F(SolverFiles, OnlyDealFilesMayBeMerged) {
  window_ = std::make_unique<TSolver>();
  const QString pbn = dir_.filePath(QStringLiteral("a.pbn"));
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), pbn));
  EXPECT_FALSE(window_->OpenFiles({pbn, dir_.filePath(QStringLiteral("b.sql"))}));
  EXPECT_EQ(feedback_.texts(), QStringList{QStringLiteral("Only .sql files may be merged.")});
}

}  // namespace

namespace {

TEST_F(SolverFiles, RecalculationSolvesEveryTableAgainAndDropsTheFilter) {
  OpenRules();
  ASSERT_NE(DealFile, nullptr);
  // The fixture's tables are made up: a recalculation replaces every one.
  const QString madeUp = StoredColumn(*DealFile, 1, QStringLiteral("OptimumResultTable"));
  TMainQuery filter;
  filter.BottomOnly = true;
  DealFile->DealListSQL = filter;
  Command("RecalcDD")->trigger();
  ASSERT_NE(DealFile, nullptr);
  for (int id = 1; id <= 3; ++id) {
    SCOPED_TRACE(id);
    const QString table = StoredColumn(*DealFile, id, QStringLiteral("OptimumResultTable"));
    EXPECT_EQ(table.size(), 20);
    EXPECT_NE(table, madeUp);
  }
  EXPECT_TRUE(DealFile->DealListSQL.IsDefault());
  EXPECT_TRUE(DealFile->TableExists(QStringLiteral("Player")));
}

// Every row of table Player, column by column, in IDNo order.
QStringList PlayerRows(TBridgeINI& file) {
  QStringList rows;
  SqlQuery q(file.Connection);
  if (!q.Open(QStringLiteral("SELECT * FROM Player ORDER BY IDNo"))) return rows;
  for (; !q.Eof(); q.Next()) {
    QStringList row;
    for (int c = 0; c < q.ColumnCount(); ++c) row << q.Text(c);
    rows << row.join(QLatin1Char('|'));
  }
  return rows;
}

// Tables solved before Esc are stored; table Player is built from them as after a whole
// run, so its figures never describe the tables they replaced.
TEST_F(SolverFiles, RecalculationStoppedByEscRebuildsThePlayerTable) {
  OpenRules();
  ASSERT_NE(DealFile, nullptr);
  const QStringList madeUp = PlayerRows(*DealFile);
  {
    RecordingProgress progress;
    progress.escapeAt = 1;
    Command("RecalcDD")->trigger();
  }
  ASSERT_NE(DealFile, nullptr);
  EXPECT_TRUE(feedback_.texts().join(QLatin1Char('\n')).contains(QStringLiteral("Recalculation stopped")));
  const QStringList afterStop = PlayerRows(*DealFile);
  Command("RecalcDD")->trigger();
  ASSERT_NE(DealFile, nullptr);
  const QStringList afterWholeRun = PlayerRows(*DealFile);
  EXPECT_FALSE(afterWholeRun.isEmpty());
  EXPECT_NE(afterWholeRun, madeUp);
  EXPECT_EQ(afterStop, afterWholeRun);
}

// Esc during a merge: the partial file is closed like a whole one (no Player table),
// takes the target's place and opens, and the user learns how many files went in.
TEST_F(SolverFiles, MergeStoppedByEscOpensThePartialFileAndSaysHowManyFilesWentIn) {
  window_ = std::make_unique<TSolver>();
  QStringList files;
  for (const char* name : {"a", "b", "c"}) {
    const QString pbn = dir_.filePath(QLatin1String(name) + QStringLiteral(".pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), pbn));
    TBridgeINI converted(pbn, false);
    ASSERT_TRUE(converted.IsValid());
    files << converted.FullName;
  }
  const QString target = dir_.filePath(QStringLiteral("merged"));
  std::function<void()> answer = [&]() {
    auto* dialog = qobject_cast<TNewFilename*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(10, answer);
      return;
    }
    dialog->Edit1->setText(target);
    dialog->OKClick();
  };
  QTimer::singleShot(10, answer);
  int asked = 0;
  window_->AskBottomPlayer = [&](TSolver&) {
    ++asked;
    return 0;
  };
  RecordingProgress progress;
  progress.escapeAt = 0;  // during the first file appended to the base
  EXPECT_TRUE(window_->OpenFiles(files));
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->FullName, target + QStringLiteral(".sql"));
  EXPECT_FALSE(DealFile->TableExists(QStringLiteral("Player")));
  EXPECT_EQ(asked, 1);  // the opening steps ran
  ASSERT_FALSE(feedback_.texts().isEmpty());
  EXPECT_TRUE(feedback_.texts()
                  .join(QLatin1Char('\n'))
                  .contains(QStringLiteral("The merge was stopped: 2 of 3 files went into")))
      << feedback_.texts().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
