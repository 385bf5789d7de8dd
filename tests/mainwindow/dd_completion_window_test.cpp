// The double-dummy completion as a user meets it when opening a file without
// tables: the bottom player chosen, Esc pressed in the Player-table window after two
// batches were solved. The window then shows the file's first deal, every game solved
// keeps its table, and opening the file again solves only the deals left, its bar
// counting those.
#include "controls/bridge_grid.h"
#include "controls/color_progress.h"
#include "controls/panel_button.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "core/translations.h"
#include "deals/dds_binding.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/jump_dialog.h"
#include "mainwindow/player_table_form.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Distinct deals the library solves at once: each seat holds one suit but for one
// card swapped between North and East.
QString EasyDeal(int Index) {
  const QString ranks = QStringLiteral("AKQJT98765432");
  QString north = ranks, east = ranks;
  const int a = Index % 13, b = (Index / 13) % 13;
  const QChar n = north.at(a), e = east.at(b);
  north.remove(a, 1);
  east.remove(b, 1);
  // North: spades but one, and the heart of East; East the other way round.
  return QStringLiteral("N:%1.%2.. %3.%4.. ..%5. ...%5").arg(north, QString(e), QString(n), east, ranks);
}

constexpr int kBatches = 4;
constexpr int kGames = kBatches * MAXNOOFTABLES;

class DDCompletionWindow : public MainWindowOnFile {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowOnFile::SetUp());
    pbn = dir.filePath(QStringLiteral("club.pbn"));
    QFile f(pbn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < kGames; ++i) {
      f.write(QStringLiteral("[Event \"Club\"]\n[Board \"%1\"]\n[West \"Wes\"]\n[North \"Ann\"]\n"
                             "[East \"Bob\"]\n[South \"Sue\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
                             "[Deal \"%2\"]\n[Declarer \"N\"]\n[Contract \"1S\"]\n[Result \"7\"]\n\n")
                  .arg(i + 1)
                  .arg(EasyDeal(i))
                  .toLatin1());
    }
    f.close();
    Options.DDCardsOn = false;
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
  }
  void TearDown() override {
    MainWindowOnFile::TearDown();
    EscapePressed = false;
  }

  // ID -> table of every game that has one.
  std::map<QString, QString> Tables() {
    std::map<QString, QString> tables;
    SqlQuery q(DealFile->Connection);
    if (q.Open(QStringLiteral("SELECT ID, OptimumResultTable FROM Game ORDER BY ID")))
      for (; !q.Eof(); q.Next())
        if (q.Text(1).size() == 20) tables[q.Text(0)] = q.Text(1);
    q.Close();
    return tables;
  }

  QString pbn;
};

}  // namespace

TEST_F(DDCompletionWindow, EscAfterTwoBatchesKeepsThemShowsTheDealAndTheNextRunSolvesTheRest) {
  bool escSent = false;
  int firstMaximum = -1;
  OpenChoosingFirstPlayer(pbn, [&](TPlayerTableForm* form) {
    QObject::connect(form, &TPlayerTableForm::ProgressChanged, form, [&, form](int value, int maximum) {
      if (firstMaximum < 0) firstMaximum = maximum;
      if (escSent || value < 2 * MAXNOOFTABLES) return;
      escSent = true;
      // With QUORBEL_SHOTS set to a folder, the window as the user sees it then.
      if (const QString folder = qEnvironmentVariable("QUORBEL_SHOTS"); !folder.isEmpty())
        form->grab().save(folder + QStringLiteral("/player-table-form-time-left.png"));
      // The time left stands beside the bar while the deals are solved.
      EXPECT_TRUE(form->TimeLeft->isVisible());
      EXPECT_FALSE(form->TimeLeft->text().isEmpty());
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
      QTest::keyClick(target, Qt::Key_Escape);
    });
  });
  ASSERT_TRUE(escSent);
  EXPECT_EQ(firstMaximum, kGames);
  ASSERT_NE(DealFile, nullptr);
  EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join(u'\n').toStdString();

  // The window is usable: the first deal is shown and the next one a key away.
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  EXPECT_EQ(DealFile->CurrentGame.Deal, EasyDeal(0));
  QAction* next = CommandNamed(*window, QStringLiteral("NextHand1"));
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->isEnabled());
  Key(Qt::Key_F3);
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2"));

  // Every batch solved before the stop keeps its tables, the rest has none.
  const std::map<QString, QString> first = Tables();
  EXPECT_GE(int(first.size()), 2 * MAXNOOFTABLES);
  EXPECT_LT(int(first.size()), kGames);
  EXPECT_EQ(int(first.size()) % MAXNOOFTABLES, 0);
  EXPECT_EQ(DealFile->CountRows(QStringLiteral("Player")), 0);

  // A game left without a table shows no par: "-", as for any deal without one.
  QString unsolved;
  for (int id = 1; id <= kGames && unsolved.isEmpty(); ++id)
    if (!first.count(QString::number(id))) unsolved = QString::number(id);
  ASSERT_FALSE(unsolved.isEmpty());
  bool jumped = false;
  WhenModal<TJumpForm>(window.get(), [&jumped, unsolved](TJumpForm* jump) {
    jumped = true;
    QTest::keyClicks(jump->IDEdit, unsolved);
    QTest::mouseClick(jump->OKBtn, Qt::LeftButton);
  });
  Key(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(jumped);
  EXPECT_EQ(DealFile->CurrentGame.ID, unsolved);
  auto* parScore = qobject_cast<QLabel*>(ControlNamed(*window, QStringLiteral("ParNSScore")));
  ASSERT_NE(parScore, nullptr);
  EXPECT_EQ(parScore->text(), QStringLiteral("-"));
  // Its double-dummy table says that the deal has none, rather than show a grid of
  // blanks under "Maximum DD tricks"; the button takes it down again.
  auto* ddButton = qobject_cast<TPanelButton*>(ControlNamed(*window, QStringLiteral("ShowDDTableBut")));
  ASSERT_TRUE(ddButton && ddButton->isEnabled());
  QTest::mouseClick(ddButton, Qt::LeftButton);
  auto* ddGrid = qobject_cast<TBridgeGrid*>(ControlNamed(*window, QStringLiteral("DDGrid")));
  auto* ddTitle = qobject_cast<QLabel*>(ControlNamed(*window, QStringLiteral("Label7")));
  ASSERT_TRUE(ddGrid && ddTitle);
  ASSERT_TRUE(ddGrid->isVisible());
  EXPECT_EQ(ddTitle->text(), QStringLiteral("No DD table for this deal"));
  EXPECT_EQ(ddGrid->Cells(1, 1).trimmed(), QString());
  QTest::mouseClick(ddButton, Qt::LeftButton);
  EXPECT_FALSE(ddGrid->isVisible());

  // Opening the file again asks for the bottom player again; this run solves only
  // the deals left and builds the table.
  int secondMaximum = -1;
  const QString sql = DealFile->FullName;
  OpenChoosingFirstPlayer(sql, [&](TPlayerTableForm* form) {
    QObject::connect(form, &TPlayerTableForm::ProgressChanged, form, [&](int, int maximum) {
      if (secondMaximum < 0) secondMaximum = maximum;
    });
  });
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(secondMaximum, kGames - int(first.size()));
  const std::map<QString, QString> second = Tables();
  EXPECT_EQ(int(second.size()), kGames);
  for (const auto& [id, table] : first) EXPECT_EQ(second.at(id), table) << id.toStdString();
  EXPECT_EQ(DealFile->CountRows(QStringLiteral("Player")), kGames);
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
}

// Esc while the deals are solved stops the leads and the Player table, not the IMPs of
// the team games: the two tables of a deal get them all the same. The scoreboard then
// says why it has nothing to show instead of opening empty.
TEST_F(DDCompletionWindow, EscKeepsTheTeamIMPsAndTheScoreboardSaysWhyItIsEmpty) {
  {
    QFile f(pbn);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // The other table's players sit there.
    for (const auto& [score, south] : {std::pair{"430", "Sue"}, std::pair{"-50", "Sam"}})
      f.write(QStringLiteral("[Event \"Teams\"]\n[Board \"99\"]\n[West \"Wes\"]\n[North \"Ann\"]\n"
                             "[East \"Bob\"]\n[South \"%2\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
                             "[Deal \"N:AK32.KQ4.A52.J73 QJ9.AJ5.KJ4.K652 T87.T98.QT98.AQ8 654.7632.763.T94\"]\n"
                             "[Scoring \"IMP\"]\n[Declarer \"N\"]\n[Contract \"3NT\"]\n[Result \"10\"]\n"
                             "[Score \"%1\"]\n\n")
                  .arg(QLatin1String(score), QLatin1String(south))
                  .toLatin1());
  }
  QString sql;
  const QString first = QString::number(kGames + 1), second = QString::number(kGames + 2);
  {
    TBridgeINI converted(pbn, false);
    ASSERT_TRUE(converted.IsValid());
    sql = converted.FullName;
    // No IMPs yet and no other table found: what the completion fills in.
    SqlQuery q(converted.Connection);
    ASSERT_TRUE(q.Exec(QStringLiteral("UPDATE Game SET ScoreIMP='?', Inc='?' WHERE ID IN (?1, ?2)"),
                       {first, second}));
    ASSERT_TRUE(converted.Commit());
  }
  // No bottom player from before: the question waits for the user's choice.
  Options.FixedPlayer.clear();
  FixedPlayerName.clear();
  bool escSent = false;
  OpenChoosingFirstPlayer(sql, [&](TPlayerTableForm* form) {
    QObject::connect(form, &TPlayerTableForm::ProgressChanged, form, [&, form](int, int) {
      if (escSent) return;
      escSent = true;
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
      QTest::keyClick(target, Qt::Key_Escape);
    });
  });
  ASSERT_TRUE(escSent);
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->CountRows(QStringLiteral("Player")), 0);
  {
    // Read back as another program reads the file.
    SqlDatabase other(sql, SqlDatabase::OpenMode::ReadOnly);
    SqlQuery q(other);
    ASSERT_TRUE(q.Open(QStringLiteral("SELECT ID, Inc, ScoreIMP FROM Game WHERE ID IN (?1, ?2) ORDER BY ID"),
                       {first, second}));
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Text(1), second);
    EXPECT_EQ(q.Text(2), QStringLiteral("10"));  // 430 against -50: 480, 10 IMPs
    q.Next();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Text(1), first);
    EXPECT_EQ(q.Text(2), QStringLiteral("-10"));
  }

  QAction* scoreboard = CommandNamed(*window, QStringLiteral("Scoreboard1"));
  ASSERT_NE(scoreboard, nullptr);
  ASSERT_TRUE(scoreboard->isEnabled());
  feedback.clear();
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(feedback.texts(), QStringList{Tr("texts.sb_nostatistics")});
}

TEST_F(DDCompletionWindow, AFailedBuildIsReportedAndNeverClosesAsDone) {
  // A write-protected deal file: nothing can be stored, so the table cannot be built.
  {
    TBridgeINI converted(pbn, false);
    ASSERT_TRUE(converted.IsValid());
  }
  const QString sql = dir.filePath(QStringLiteral("club.sql"));
  ASSERT_TRUE(QFile::setPermissions(sql, QFileDevice::ReadOwner | QFileDevice::ReadUser));
  TBridgeINI file(sql, false);
  ASSERT_TRUE(file.IsValid());
  ASSERT_TRUE(file.IsReadOnly());
  FixedPlayerName = QStringLiteral("Ann");
  TPlayerTableForm form(file, window.get());
  EXPECT_EQ(form.exec(), TPlayerTableForm::FailedResult);
  // Whatever the steps said on the way, the window ends by saying that it failed.
  ASSERT_FALSE(feedback.texts().isEmpty());
  EXPECT_EQ(feedback.texts().last(), Tr("texts.sb_playertablefailed"));
  EXPECT_EQ(file.CountRows(QStringLiteral("Player")), 0);
  FixedPlayerName.clear();
}

// Broken deals met by the completion are each said once, with their game and why; the
// fifth ends the completion, which the statistics do not wait for. Recalculating says
// them once again, not once for the recalculation and once for the statistics after it.
TEST_F(DDCompletionWindow, BrokenDealsAreSaidOnceByTheCompletionAndOnceByARecalculation) {
  QFile f(pbn);
  ASSERT_TRUE(f.open(QIODevice::Append));
  for (int i = 0; i < 6; ++i) {
    // A hand dealt twice: 52 cards, 13 to each seat, and no deal.
    QStringList hands = EasyDeal(i).mid(2).split(QLatin1Char(' '));
    hands[3] = hands[0];
    f.write(QStringLiteral("[Event \"Club\"]\n[Board \"%1\"]\n[West \"Wes\"]\n[North \"Ann\"]\n[East \"Bob\"]\n"
                           "[South \"Sue\"]\n[Dealer \"N\"]\n[Deal \"N:%2\"]\n[Declarer \"N\"]\n[Contract \"1S\"]\n"
                           "[Result \"7\"]\n\n")
                .arg(kGames + i + 1)
                .arg(hands.join(QLatin1Char(' ')))
                .toLatin1());
  }
  f.close();
  const auto said = [this](const QString& What) {
    const QStringList texts = feedback.texts();
    return int(std::count_if(texts.begin(), texts.end(), [&What](const QString& text) { return text.contains(What); }));
  };
  OpenChoosingFirstPlayer(pbn);
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(said(QStringLiteral("Deal error: the hands do not hold 52 different cards, 13 each")), 5)
      << feedback.texts().join(u'\n').toStdString();
  EXPECT_EQ(said(QStringLiteral("Calculation terminated")), 1);
  feedback.clear();
  QAction* recalc = CommandNamed(*window, QStringLiteral("RecalcDD"));
  ASSERT_NE(recalc, nullptr);
  ASSERT_TRUE(recalc->isEnabled());
  recalc->trigger();
  EXPECT_EQ(said(QStringLiteral("Deal error")), 5) << feedback.texts().join(u'\n').toStdString();
  EXPECT_EQ(said(QStringLiteral("Calculation terminated")), 1);
  ASSERT_NE(DealFile, nullptr);
}
