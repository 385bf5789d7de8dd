// What a user writes into a deal file from the main window stays right, read back from
// the file by a connection of its own: a play saved after three cards keeps the
// no-trump auction and stores a score the play can lead to; the bottom-player question
// after it shows the choice in force, and Cancel leaves the game's Player row in step
// with its Game row; "Change Contract" > "Save in File" brings the Player row up to date
// without asking and the score panel shows the stored contract at once; the statistics
// windows say why they have nothing to show; merged files keep every game and the
// duplicate check asks.
#include "controls/bridge_lab.h"
#include "controls/panel_button.h"
#include "controls/panel_card.h"
#include "controls/bridge_grid.h"
#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/scoring.h"
#include "core/translations.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "deals/sqlite_db.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/merge_dialog.h"
#include "mainwindow/new_contract.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <map>

namespace {

const QString kDealOne = QStringLiteral("N:AK32.KQ4.A52.J73 QJ9.AJ5.KJ4.K652 T87.T98.QT98.AQ8 654.7632.763.T94");

// Game 1: one no trump by North; game 2: four hearts by South; game 3 another deal.
QString ThreeGamesPbn() {
  const QString head = QStringLiteral(
      "[Event \"Club\"]\n[Date \"2024.03.01\"]\n[Board \"%1\"]\n[West \"Wendy\"]\n[North \"Nora\"]\n"
      "[East \"Ed\"]\n[South \"Sue\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"%2\"]\n"
      "[Scoring \"IMP\"]\n[Declarer \"%3\"]\n[Contract \"%4\"]\n[Result \"%5\"]\n[Auction \"N\"]\n%6\n\n");
  return head.arg(QStringLiteral("1"), kDealOne, QStringLiteral("N"), QStringLiteral("1NT"), QStringLiteral("8"),
                  QStringLiteral("1NT Pass Pass Pass")) +
         head.arg(QStringLiteral("2"), SeededDeal(2), QStringLiteral("S"), QStringLiteral("4H"),
                  QStringLiteral("10"), QStringLiteral("Pass Pass 4H Pass\nPass Pass")) +
         head.arg(QStringLiteral("3"), SeededDeal(3), QStringLiteral("S"), QStringLiteral("3NT"),
                  QStringLiteral("9"), QStringLiteral("Pass Pass 3NT Pass\nPass Pass"));
}

// The file as another program reads it: its own read-only connection, committed rows only.
class FileReader {
 public:
  explicit FileReader(const QString& Name) : db_(Name, SqlDatabase::OpenMode::ReadOnly) {}
  QString Value(const QString& Sql, const QStringList& Binds = {}) {
    SqlQuery q(db_);
    if (!q.Open(Sql, Binds) || q.Eof()) return QStringLiteral("<none>");
    return q.LongText(0);
  }
  // Every column of every row, "ID|col|col..." per row.
  QStringList Rows(const QString& Table, const QString& Key) {
    QStringList rows;
    SqlQuery q(db_);
    if (!q.Open(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(Table, Key))) return rows;
    for (; !q.Eof(); q.Next()) {
      QStringList cells;
      for (int c = 0; c < q.ColumnCount(); ++c) cells << q.LongText(c);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }

 private:
  SqlDatabase db_;
};

class StoredPlay : public MainWindowOnFile {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowOnFile::SetUp());
    pbn = dir.filePath(QStringLiteral("club.pbn"));
    QFile f(pbn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ThreeGamesPbn().toUtf8());
    f.close();
    Options.AutoPlay = false;
    Options.DDCardsOn = true;
    // No bottom player from before: the question waits for the user's choice.
    Options.FixedPlayer.clear();
    FixedPlayerName.clear();
    window->SetCardStyle(2);
    PlayDelay = 0;
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
  }
  void TearDown() override {
    MainWindowOnFile::TearDown();
    FixedPlayerName.clear();
    EscapePressed = false;
  }
  // A click where a user clicks a choice: on its round mark, not in the empty width.
  static void Choose(QAbstractButton* Item) {
    QTest::mouseClick(Item, Qt::LeftButton, Qt::NoModifier, QPoint(6, Item->height() / 2));
    ASSERT_TRUE(Item->isChecked()) << Item->text().toStdString();
  }
  // The numbers of the position on the table, when they are still to come.
  bool Solved() {
    if (!window->SolvePending()) return true;
    QSignalSpy solved(window.get(), &TSolver::PositionSolved);
    return solved.wait(30000);
  }
  // Clicks the first card the seat to play may play, as a user does.
  void PlayACard() {
    ASSERT_TRUE(Solved());
    TPanelCard* card = nullptr;
    for (int i = 1; i <= 13 && !card; ++i)
      if (SeatViews[SeatToPlay]->Cards[size_t(i)]->isEnabled()) card = SeatViews[SeatToPlay]->Cards[size_t(i)];
    ASSERT_NE(card, nullptr);
    const int before = CardsPlayed;
    // The card is played once the window takes its message; then the next position is solved.
    QSignalSpy solved(window.get(), &TSolver::PositionSolved);
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_TRUE(solved.wait(30000));
    ASSERT_EQ(CardsPlayed, before + 1);
  }
  QAction* Command(const char* Name) { return CommandNamed(*window, QLatin1String(Name)); }
  void Trigger(const char* Name) {
    QAction* action = Command(Name);
    ASSERT_NE(action, nullptr) << Name;
    ASSERT_TRUE(action->isEnabled()) << Name;
    action->trigger();
  }
  // The game shown, reached as a user does: F3 from the first.
  void ShowGame(int ID) {
    for (int step = 0; step < 5 && DealFile->CurrentGame.ID != QString::number(ID); ++step) {
      Key(Qt::Key_F3);
      ASSERT_TRUE(Solved());
    }
    ASSERT_EQ(DealFile->CurrentGame.ID, QString::number(ID));
  }
  QString Game(int ID, const char* Column) {
    return FileReader(file).Value(QStringLiteral("SELECT %1 FROM Game WHERE ID=?1").arg(QLatin1String(Column)),
                                  {QString::number(ID)});
  }
  QString Player(int ID, const char* Column) {
    return FileReader(file).Value(
        QStringLiteral("SELECT %1 FROM Player WHERE IDNo=?1").arg(QLatin1String(Column)), {QString::number(ID)});
  }

  QString pbn, file;
};

// New Play after three cards of one no trump: the contract played is the one stored,
// so the auction stays; the result is the tricks taken plus the double-dummy tricks of
// the rest that the table showed, and the score is that result's. The bottom-player
// question comes with the player in force chosen; Cancel still leaves the game's Player
// row in step with its Game row, and no other row of the file changes.
TEST_F(StoredPlay, ThreeCardsOfNoTrumpKeepTheAuctionStoreAReachableScoreAndCancelKeepsPlayerInStep) {
  OpenChoosingFirstPlayer(pbn);
  ASSERT_NE(DealFile, nullptr);
  file = DealFile->FullName;
  const QString chosen = FixedPlayerName;
  ASSERT_FALSE(chosen.isEmpty());
  ShowGame(1);
  const QString auction = Game(1, "Auction");
  const QString contract = Game(1, "Contract");
  ASSERT_TRUE(auction.contains(QStringLiteral("1NT"))) << auction.toStdString();
  QStringList gamesBefore = FileReader(file).Rows(QStringLiteral("Game"), QStringLiteral("ID"));
  QStringList playersBefore = FileReader(file).Rows(QStringLiteral("Player"), QStringLiteral("IDNo"));
  ASSERT_EQ(playersBefore.size(), 3);

  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(PlayACard());
  auto* shownDD = qobject_cast<QLabel*>(ControlNamed(*window, QStringLiteral("DDResultTrks")));
  ASSERT_NE(shownDD, nullptr);
  bool isNumber = false;
  const int tableShows = shownDD->text().toInt(&isNumber);
  ASSERT_TRUE(isNumber) << shownDD->text().toStdString();

  bool asked = false;
  QString rowChosen;
  int itemChosen = -1;
  WhenModal<TGetFixedPlayer>(
      window.get(),
      [&](TGetFixedPlayer* dialog) {
        asked = true;
        rowChosen = dialog->NameGrid->Cells(0, dialog->SelectedRow);
        itemChosen = dialog->SeatItem();
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
      },
      [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
  Trigger("MenuItem13");  // Save play in SQL > New Play
  ASSERT_TRUE(asked);
  EXPECT_EQ(rowChosen, chosen);
  EXPECT_EQ(itemChosen, 4);

  // The Game row as the file holds it.
  EXPECT_EQ(Game(1, "Auction"), auction);
  EXPECT_EQ(Game(1, "Contract"), contract);
  EXPECT_EQ(Game(1, "Declarer"), QStringLiteral("N"));
  const QString play = Game(1, "Play");
  EXPECT_TRUE(play.contains(QLatin1Char('*'))) << play.toStdString();
  EXPECT_EQ(Game(1, "Result"), QString::number(tableShows));
  EXPECT_EQ(Game(1, "Score"), QString::number(NSContractScore(TextToBid(QStringLiteral("1NT")), North, tableShows,
                                                               false)));
  EXPECT_GE(tableShows, 4);  // North-South hold 25 points: never seven down

  // The Player row follows the Game row; the other games' rows are as they were.
  const QString score = Game(1, "Score");
  const QString fpScore = Player(1, "FPScore");
  EXPECT_TRUE(fpScore == score || fpScore == QString::number(-score.toInt())) << fpScore.toStdString();
  EXPECT_TRUE(Player(1, "FPResult").startsWith(QStringLiteral("1N N"))) << Player(1, "FPResult").toStdString();
  const QStringList gamesAfter = FileReader(file).Rows(QStringLiteral("Game"), QStringLiteral("ID"));
  const QStringList playersAfter = FileReader(file).Rows(QStringLiteral("Player"), QStringLiteral("IDNo"));
  ASSERT_EQ(gamesAfter.size(), 3);
  ASSERT_EQ(playersAfter.size(), 3);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(gamesAfter[i], gamesBefore[i]);
    EXPECT_EQ(playersAfter[i], playersBefore[i]);
  }
}

// A play saved with another opening lead than the one stored: the lead is classed
// again, for the statistics only class leads never classed before.
TEST_F(StoredPlay, ASavedPlaysOpeningLeadIsClassedAgainAndThePlayerRowFollows) {
  OpenChoosingFirstPlayer(pbn);
  ASSERT_NE(DealFile, nullptr);
  file = DealFile->FullName;
  ShowGame(1);
  ASSERT_EQ(Game(1, "Lead"), QStringLiteral("0"));  // no play recorded
  for (const bool best : {true, false}) {
    SCOPED_TRACE(best ? "the double-dummy lead" : "a lead that costs a trick");
    ASSERT_TRUE(Solved());
    TPanelCard* lead = nullptr;
    for (int i = 1; i <= 13 && !lead; ++i) {
      TPanelCard* card = SeatViews[SeatToPlay]->Cards[size_t(i)];
      if (card->isEnabled() && card->IsBestCard == best) lead = card;
    }
    ASSERT_NE(lead, nullptr);
    QSignalSpy solved(window.get(), &TSolver::PositionSolved);
    QTest::mouseClick(lead, Qt::LeftButton);
    ASSERT_TRUE(solved.wait(30000));
    ASSERT_EQ(CardsPlayed, 1);
    feedback.Script({true});  // the play stored before is overwritten
    WhenModal<TGetFixedPlayer>(
        window.get(), [](TGetFixedPlayer* dialog) { QTest::mouseClick(dialog->SelectPlayerBtn, Qt::LeftButton); },
        [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
    Trigger("MenuItem13");  // Save play in SQL > New Play
    EXPECT_EQ(Game(1, "Lead"), best ? QStringLiteral("1") : QStringLiteral("2"));
    const QString codes = Player(1, "FilterCodes");
    ASSERT_EQ(codes.size(), 47) << codes.toStdString();
    EXPECT_EQ(codes.at(35), QLatin1Char(best ? 'B' : 'C')) << codes.toStdString();  // "Opening lead (not) DD"
    ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  }
}

// The statistics of a file follow its own point count, not the one of the file open
// before: opened after a file whose filter report has HCP chosen, a file without a
// count of its own gets the category codes it gets when opened alone, and a saved play
// then brings only its own game's Player row up to date.
TEST_F(StoredPlay, AFilesStatisticsFollowItsOwnPointCountNotTheFileOpenBefore) {
  // As at the program's start.
  ResetSeatModel();
  const auto openClub = [this](const char* Folder) {
    const QString folder = dir.filePath(QLatin1String(Folder));
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString copy = QDir(folder).filePath(QStringLiteral("club.pbn"));
    EXPECT_TRUE(QFile::copy(pbn, copy));
    Options.FixedPlayer.clear();
    FixedPlayerName.clear();
    OpenChoosingFirstPlayer(copy);
    EXPECT_NE(DealFile, nullptr);
    return DealFile ? DealFile->FullName : QString();
  };
  const QString alone = openClub("alone");
  ASSERT_FALSE(alone.isEmpty());
  const QString codesAlone = FileReader(alone).Rows(QStringLiteral("Player"), QStringLiteral("IDNo")).join('\n');

  // A file whose statistics are built with HCP, as its filter report leaves it.
  const QString hcp = MakeDealFile(dir.path(), QStringLiteral("hcp"),
                                   {{QStringLiteral("A"), QStringLiteral("Sue")}, {QStringLiteral("B"), QStringLiteral("Sue")}});
  ASSERT_FALSE(hcp.isEmpty());
  {
    SqlDatabase db(hcp);
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Data (ID, Key, Value) VALUES (0, 'PtType', '3')")) &&
                db.Commit());
  }
  dialogs.QueueOpen({hcp});
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_NE(DealFile, nullptr);
  ASSERT_EQ(DealFile->FullName, hcp);
  ASSERT_EQ(PointsShown, 3);

  file = openClub("after");
  ASSERT_FALSE(file.isEmpty());
  const QStringList before = FileReader(file).Rows(QStringLiteral("Player"), QStringLiteral("IDNo"));
  ASSERT_EQ(before.size(), 3);
  EXPECT_EQ(before.join('\n'), codesAlone);

  ShowGame(1);
  ASSERT_NO_FATAL_FAILURE(PlayACard());
  feedback.Script({true});
  WhenModal<TGetFixedPlayer>(
      window.get(), [](TGetFixedPlayer* dialog) { QTest::mouseClick(dialog->SelectPlayerBtn, Qt::LeftButton); },
      [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
  Trigger("MenuItem13");  // Save play in SQL > New Play
  const QStringList after = FileReader(file).Rows(QStringLiteral("Player"), QStringLiteral("IDNo"));
  ASSERT_EQ(after.size(), 3);
  // Game 1's row follows its new play; the others are as they were built.
  const QString score = Game(1, "Score");
  EXPECT_TRUE(Player(1, "FPScore") == score || Player(1, "FPScore") == QString::number(-score.toInt()));
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
}

// "Change Contract" > "Save in File": four spades... here four hearts by South becomes
// three no trump by South, made. The Game row gets its four columns, the Player row is
// brought up to date without a question, and the score panel shows the stored contract
// at once.
TEST_F(StoredPlay, SaveInFileUpdatesThePlayerRowWithoutAskingAndThePanelShowsTheStoredContract) {
  OpenChoosingFirstPlayer(pbn);
  ASSERT_NE(DealFile, nullptr);
  file = DealFile->FullName;
  ShowGame(2);
  const QString auction = Game(2, "Auction");
  const QStringList playersBefore = FileReader(file).Rows(QStringLiteral("Player"), QStringLiteral("IDNo"));
  ASSERT_EQ(playersBefore.size(), 3);
  ASSERT_TRUE(Player(2, "FPResult").startsWith(QStringLiteral("4H S"))) << Player(2, "FPResult").toStdString();

  bool contractShown = false;
  WhenModal<TNewContract>(window.get(), [&](TNewContract* dialog) {
    contractShown = true;
    Choose(dialog->LevelItems[2]);   // 3
    Choose(dialog->TrumpItems[4]);   // no trump
    Choose(dialog->ResultItems[4]);  // =
    QTest::mouseClick(dialog->SaveBtn, Qt::LeftButton);
  });
  // Any bottom-player question would be a fault: it is answered with Cancel and noted.
  bool asked = false;
  WhenModal<TGetFixedPlayer>(window.get(), [&](TGetFixedPlayer* dialog) {
    asked = true;
    dialog->done(2);
  });
  ASSERT_TRUE(Command("ChangeContract")->isEnabled());
  Key(Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(contractShown);
  EXPECT_FALSE(asked);

  EXPECT_EQ(Game(2, "Contract"), QStringLiteral("3NT"));
  EXPECT_EQ(Game(2, "Declarer"), QStringLiteral("S"));
  EXPECT_EQ(Game(2, "Result"), QStringLiteral("9"));
  EXPECT_EQ(Game(2, "Score"), QStringLiteral("400"));
  EXPECT_EQ(Game(2, "Auction"), auction);
  EXPECT_TRUE(Player(2, "FPResult").startsWith(QStringLiteral("3N S"))) << Player(2, "FPResult").toStdString();
  EXPECT_TRUE(Player(2, "FPScore") == QStringLiteral("400") || Player(2, "FPScore") == QStringLiteral("-400"))
      << Player(2, "FPScore").toStdString();
  const QStringList playersAfter = FileReader(file).Rows(QStringLiteral("Player"), QStringLiteral("IDNo"));
  ASSERT_EQ(playersAfter.size(), 3);
  EXPECT_EQ(playersAfter[0], playersBefore[0]);
  EXPECT_EQ(playersAfter[2], playersBefore[2]);

  // The panel: the contract to play and the deal's own stored contract, both 3NT by South.
  const int threeNT = TextToBid(QStringLiteral("3NT"));
  EXPECT_EQ(window->ActualContrk->Caption(), ContractResultText(threeNT, South, 9));
  EXPECT_EQ(window->ThisContract->Caption(), BidToMarkedText(threeNT, South));
  // Shown again from the file, the panel is the same.
  const QString shown = window->ActualContrk->Caption();
  Key(Qt::Key_F2);
  ASSERT_TRUE(Solved());
  Key(Qt::Key_F3);
  ASSERT_TRUE(Solved());
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2"));
  EXPECT_EQ(window->ActualContrk->Caption(), shown);
}

// A bottom player that is a seat shows as that seat when the question comes after a
// saved play.
TEST_F(StoredPlay, TheQuestionAfterASavedPlayShowsASeatInForceAsThatSeat) {
  dialogs.QueueOpen({pbn});
  WhenModal<TGetFixedPlayer>(
      window.get(),
      [](TGetFixedPlayer* dialog) {
        for (QRadioButton* item : dialog->findChildren<QRadioButton*>())
          if (item->text() == Tr("texts.ssouth")) Choose(item);
        QTest::mouseClick(dialog->SelectPlayerBtn, Qt::LeftButton);
      },
      [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_NE(DealFile, nullptr);
  ASSERT_EQ(FixedPlayerName, QStringLiteral("**South**"));
  file = DealFile->FullName;
  ASSERT_NO_FATAL_FAILURE(PlayACard());
  int itemChosen = -1;
  WhenModal<TGetFixedPlayer>(
      window.get(),
      [&](TGetFixedPlayer* dialog) {
        itemChosen = dialog->SeatItem();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
      },
      [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
  Trigger("MenuItem13");
  EXPECT_EQ(itemChosen, 2);
  // Esc too leaves the rows in step.
  EXPECT_EQ(Player(1, "FPScore"), QString::number(Game(1, "Score").toInt()));
}

// The statistics windows of a file without a Player table say why they show nothing,
// and how to build it, instead of opening empty.
TEST_F(StoredPlay, TheStatisticsWindowsOfAFileWithoutStatisticsSayWhy) {
  // Opened without the question (as from the command line): no Player table.
  {
    TBridgeINI converted(pbn, false);
    ASSERT_TRUE(converted.IsValid());
    file = converted.FullName;
  }
  ASSERT_TRUE(window->OpenDealFile(file));
  ASSERT_NE(DealFile, nullptr);
  ASSERT_FALSE(DealFile->HasRows(QStringLiteral("Player")));
  struct Case {
    const char* command;
    Qt::Key key;
  } cases[] = {{"Scoreboard1", Qt::Key_S}, {"FilterDeals1", Qt::Key_F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    QAction* action = Command(c.command);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    feedback.clear();
    QString opened;
    WhenModal<QDialog>(window.get(), [&opened](QDialog* d) {
      opened = QString::fromLatin1(d->metaObject()->className());
      d->reject();
    });
    if (action->shortcut().matches(QKeySequence(Qt::ControlModifier | c.key)) == QKeySequence::ExactMatch)
      Key(c.key, Qt::ControlModifier);
    else
      action->trigger();
    EXPECT_EQ(feedback.texts(), QStringList{Tr("texts.sb_nostatistics")});
    EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
  }
}

// Several files chosen: every game of each goes into the merged file, and the duplicate
// check asks about the games they share; the answer decides whether they go.
TEST_F(StoredPlay, MergedFilesKeepEveryGameAndTheDuplicateCheckAsks) {
  struct Case {
    const char* id;
    bool deleteThem;
    int games;
  } cases[] = {{"duplicates kept", false, 5}, {"duplicates deleted", true, 3}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString folder = dir.filePath(QStringLiteral("run%1").arg(++n));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The two files share boards 1 and 2, as overlapping downloads of one session do.
    const QString a = MakeDealFile(folder, QStringLiteral("Club A"),
                                   {{QStringLiteral("B"), QStringLiteral("Sue")},
                                    {QStringLiteral("C"), QStringLiteral("Sue")},
                                    {QStringLiteral("A"), QStringLiteral("Sue")}});
    const QString b = MakeDealFile(folder, QStringLiteral("Club B"),
                                   {{QStringLiteral("B"), QStringLiteral("Sue")},
                                    {QStringLiteral("C"), QStringLiteral("Sue")}});
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    const QString target = QDir(folder).filePath(QStringLiteral("merged"));
    dialogs.QueueOpen({a, b});
    WhenModal<TNewFilename>(window.get(), [target](TNewFilename* merge) {
      merge->Edit1->selectAll();
      QTest::keyClicks(merge->Edit1, target);
      QTest::mouseClick(merge->OKBtn, Qt::LeftButton);
    });
    WhenModal<TGetFixedPlayer>(window.get(), [](TGetFixedPlayer* dialog) { dialog->done(2); });
    feedback.clear();
    feedback.Script({c.deleteThem});
    Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_NE(DealFile, nullptr);
    EXPECT_EQ(DealFile->FullName, target + QStringLiteral(".sql"));
    ASSERT_FALSE(feedback.texts().isEmpty());
    EXPECT_TRUE(feedback.texts().first().startsWith(QStringLiteral("2 duplicate deals in this SQL file.")))
        << feedback.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FileReader(target + QStringLiteral(".sql")).Value(QStringLiteral("SELECT count(*) FROM Game")),
              QString::number(c.games));
  }
}

}  // namespace
