// One file opened after another: each file's own bottom player decides how its deals are
// drawn, nothing of the deal shown from the file before stays in view when the second
// file shows none, and a converted file is remembered once, by its deal file.
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/panel_button.h"
#include "core/options.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

namespace {

const char* kDeal = "N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5";
const char* kOtherDeal = "N:KT853.Q7.A974.K5 AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76";

// Games of Deal at Tables tables, every one vulnerable, each table with its own players
// (West First at the first), then one game of another deal.
QByteArray Tables(const char* Deal, int Tables, const QString& First = QStringLiteral("Wendy")) {
  QByteArray text;
  for (int t = 0; t <= Tables; ++t) {
    const bool last = t == Tables;
    text += QStringLiteral(
                "[Event \"Club\"]\n[Date \"2024.03.01\"]\n[Board \"%1\"]\n[West \"%2\"]\n[North \"Nora%3\"]\n"
                "[East \"Ed%3\"]\n[South \"Sam%3\"]\n[Dealer \"E\"]\n[Vulnerable \"All\"]\n[Deal \"%4\"]\n"
                "[Scoring \"IMP\"]\n[Declarer \"S\"]\n[Contract \"3NT\"]\n[Result \"9\"]\n\n")
                .arg(last ? 2 : 1)
                .arg(t == 0 ? First : First + QString::number(t))
                .arg(t)
                .arg(QString::fromLatin1(last ? kOtherDeal : Deal))
                .toUtf8();
  }
  return text;
}

class FileAfterFile : public MainWindowOnFile {
 protected:
  // Ctrl+B on Name; Answer runs on the bottom-player question once its list is in
  // (a question not asked fails the test when Answer is given).
  void Open(const QString& Name, std::function<void(TGetFixedPlayer*)> Answer) {
    // A followed player from before who plays in the file is chosen by the question
    // itself; here the user answers it.
    Options.FixedPlayer.clear();
    dialogs.QueueOpen({Name});
    bool asked = false;
    if (Answer)
      WhenModal<TGetFixedPlayer>(
          window.get(),
          [&asked, Answer](TGetFixedPlayer* dialog) {
            asked = true;
            Answer(dialog);
          },
          [](TGetFixedPlayer* dialog) { return dialog->SelectPlayerBtn->isEnabled(); });
    ASSERT_TRUE(CommandNamed(*window, QStringLiteral("OpenBridgeFile1"))->isEnabled());
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(asked, bool(Answer)) << Name.toStdString();
  }
  static void ChooseSeat(TGetFixedPlayer* Dialog, int Seat) {
    const QList<QRadioButton*> items =
        Dialog->findChild<QGroupBox*>(QStringLiteral("BSeat"))->findChildren<QRadioButton*>();
    ASSERT_GT(items.size(), Seat);
    // On its round mark: the rest of the line is no part of the button.
    QTest::mouseClick(items[Seat], Qt::LeftButton, {}, QPoint(8, items[Seat]->height() / 2));
    ASSERT_TRUE(items[Seat]->isChecked());
    QTest::mouseClick(Dialog->SelectPlayerBtn, Qt::LeftButton);
  }
  static void ChoosePlayer(TGetFixedPlayer* Dialog, const QString& Name) {
    TBridgeGrid& grid = *Dialog->NameGrid;
    int row = -1;
    for (int r = 1; r < grid.RowCount(); ++r)
      if (grid.Cells(0, r) == Name) row = r;
    ASSERT_GT(row, 0) << Name.toStdString();
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(Dialog->SelectedRow, row);
    QTest::mouseClick(Dialog->SelectPlayerBtn, Qt::LeftButton);
  }
  QLabel* Label(const char* Name) { return qobject_cast<QLabel*>(ControlNamed(*window, QString::fromLatin1(Name))); }
  // The bottom-player line of the options dialog, read with Ctrl+O and closed by Cancel.
  QString OptionsBottomPlayer() {
    QString line;
    WhenModal<TGetDDOptions>(window.get(), [&line](TGetDDOptions* options) {
      line = options->BottomPlayer->text();
      QTest::mouseClick(options->CancelBtn, Qt::LeftButton);
    });
    Key(Qt::Key_O, Qt::ControlModifier);
    return line;
  }
};

TEST_F(FileAfterFile, EachFilesOwnBottomPlayerDecidesTheSeatAtTheBottom) {
  ShowWindow();
  const QString wendy = Write(QStringLiteral("wendy.pbn"), Tables(kDeal, 1));
  Open(wendy, [](TGetFixedPlayer* d) { ChoosePlayer(d, QStringLiteral("Wendy")); });
  const QString wendySql = DealFile->FullName;
  EXPECT_TRUE(Label("RotatedSouth")->text().contains(QStringLiteral("Wendy")));
  // A seat none of the others would give: not South, where a deal is drawn by default,
  // nor the seat of the player before.
  const QString seat = Write(QStringLiteral("north.pbn"), Tables(kOtherDeal, 1, QStringLiteral("Willa")));
  Open(seat, [](TGetFixedPlayer* d) { ChooseSeat(d, 0); });
  const QString seatSql = DealFile->FullName;
  EXPECT_TRUE(Label("RotatedSouth")->text().contains(QStringLiteral("Nora"))) << Label("RotatedSouth")->text().toStdString();
  ASSERT_TRUE(OptionsBottomPlayer().endsWith(QStringLiteral("**North**")));

  // The first file again: no question, and its own player at the bottom.
  Open(wendySql, nullptr);
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->FullName, wendySql);
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  QLabel* bottom = Label("RotatedSouth");
  EXPECT_TRUE(bottom->isVisible());
  EXPECT_TRUE(bottom->text().startsWith(TrSeatNames[3]) && bottom->text().contains(QStringLiteral("Wendy")))
      << bottom->text().toStdString();
  EXPECT_TRUE(OptionsBottomPlayer().endsWith(QStringLiteral("Wendy")));
  SqlDatabase db;
  ASSERT_TRUE(db.Open(wendySql, SqlDatabase::OpenMode::ReadOnly));
  SqlQuery q(db);
  ASSERT_TRUE(q.Open(QStringLiteral("SELECT Value FROM Data WHERE ID=0 AND Key='FixedPlayer'")) && !q.Eof());
  EXPECT_EQ(q.Text(0), QStringLiteral("Wendy"));
  q.Close();

  // The seat's file again, after the named player's: its seat at the bottom.
  Open(seatSql, nullptr);
  ASSERT_NE(DealFile, nullptr);
  bottom = Label("RotatedSouth");
  EXPECT_TRUE(bottom->text().startsWith(TrSeatNames[0]) && bottom->text().contains(QStringLiteral("Nora")))
      << bottom->text().toStdString();
  EXPECT_TRUE(OptionsBottomPlayer().endsWith(QStringLiteral("**North**")));
}

TEST_F(FileAfterFile, ASecondFileWithoutADealShowsNothingOfTheFirst) {
  ShowWindow();
  const QString first = Write(QStringLiteral("tables.pbn"), Tables(kDeal, 3));
  Open(first, [](TGetFixedPlayer* d) { ChooseSeat(d, 2); });
  ASSERT_NE(DealFile, nullptr);
  ASSERT_TRUE(CommandNamed(*window, QStringLiteral("NextTable"))->isEnabled());
  Key(Qt::Key_N, Qt::ControlModifier);
  Key(Qt::Key_N, Qt::ControlModifier);
  QLabel* table = Label("TableName");
  ASSERT_TRUE(table->isVisible() && table->text().endsWith(QStringLiteral("3"))) << table->text().toStdString();
  ASSERT_TRUE(Label("ParNSScore")->isVisible() && !Label("ParNSScore")->text().isEmpty());
  // Vulnerable both ways: the bars are red.
  const auto redPixels = [this] {
    int red = 0;
    for (const char* name : {"DupBd", "DupBdHorz"}) {
      QWidget* bars = ControlNamed(*window, QString::fromLatin1(name));
      if (!bars || !bars->isVisible()) continue;
      const QImage picture = bars->grab().toImage();
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) red += picture.pixelColor(x, y) == QColor(Qt::red);
    }
    return red;
  };
  ASSERT_GT(redPixels(), 0);

  const QString second = Write(QStringLiteral("second.pbn"), Tables(kOtherDeal, 1, QStringLiteral("Willa")));
  Open(second, [](TGetFixedPlayer* d) { QTest::mouseClick(d->CancelBtn, Qt::LeftButton); });
  ASSERT_NE(DealFile, nullptr);
  EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("second"))) << window->windowTitle().toStdString();
  for (const char* name : {"RotatedNorth", "RotatedEast", "RotatedSouth", "RotatedWest"})
    EXPECT_TRUE(!Label(name)->isVisible() || Label(name)->text().isEmpty())
        << name << ": " << Label(name)->text().toStdString();
  EXPECT_FALSE(table->isVisible()) << table->text().toStdString();
  EXPECT_FALSE(ControlNamed(*window, QStringLiteral("ButNextTab"))->isVisible());
  EXPECT_EQ(redPixels(), 0);
  for (const char* name : {"ParNSScore", "DDBidding", "TheBoardNo", "TheVul", "TheDealer", "DateLabel"})
    EXPECT_TRUE(!Label(name)->isVisible() || Label(name)->text().isEmpty())
        << name << ": " << Label(name)->text().toStdString();
  auto* par = qobject_cast<TBridgeLab*>(ControlNamed(*window, QStringLiteral("ParContract")));
  ASSERT_NE(par, nullptr);
  EXPECT_TRUE(!par->isVisible() || par->Caption().isEmpty()) << par->Caption().toStdString();
  EXPECT_FALSE(ControlNamed(*window, QStringLiteral("DDPanel"))->isVisible());
  for (const char* name : {"NextHand1", "PriorHand1", "NextTable", "Scoreboard1"})
    EXPECT_FALSE(CommandNamed(*window, QString::fromLatin1(name))->isEnabled()) << name;
  const QString shots = qEnvironmentVariable("QUORBEL_SCREENSHOTS");
  if (!shots.isEmpty()) window->grab().save(QDir(shots).filePath(QStringLiteral("second_file_after_first.png")));
}

TEST_F(FileAfterFile, AConvertedFileIsRememberedOnceByItsDealFile) {
  ShowWindow();
  for (QString& name : Options.RecentFiles) name.clear();
  const QString other = Write(QStringLiteral("other.pbn"), Tables(kOtherDeal, 1, QStringLiteral("Willa")));
  Open(other, [](TGetFixedPlayer* d) { QTest::mouseClick(d->CancelBtn, Qt::LeftButton); });
  const QString pbn = Write(QStringLiteral("club.pbn"), Tables(kDeal, 1));
  Open(pbn, [](TGetFixedPlayer* d) { QTest::mouseClick(d->CancelBtn, Qt::LeftButton); });
  auto* recent = window->menuBar()->findChild<QMenu*>(QStringLiteral("Openrecentbridgefile1"));
  ASSERT_NE(recent, nullptr);
  emit recent->aboutToShow();
  QStringList shown;
  for (int i = 0; i < 8; ++i) shown << CommandNamed(*window, QStringLiteral("F%1").arg(i))->text();
  EXPECT_EQ(shown, (QStringList{dir.filePath(QStringLiteral("club.sql")), dir.filePath(QStringLiteral("other.sql")),
                                QString(), QString(), QString(), QString(), QString(), QString()}));
  // The entry opens the deal file, which keeps the games read.
  WhenModal<TGetFixedPlayer>(window.get(),
                             [](TGetFixedPlayer* d) { QTest::mouseClick(d->CancelBtn, Qt::LeftButton); });
  CommandNamed(*window, QStringLiteral("F1"))->trigger();
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->FullName, dir.filePath(QStringLiteral("other.sql")));
  EXPECT_EQ(DealFile->CountRows(QStringLiteral("Game")), 2);
}

}  // namespace
