// Files that are not what their name says, or that were cut short: the user is told
// once, in a message that fits the screen and quotes the file in a few short lines of
// text, and the deal file keeps no game that later steps would trip on.
#include "common/fixtures.h"
#include "controls/bridge_lab.h"
#include "controls/message_box_feedback.h"
#include "core/bids.h"
#include "core/bridge_types.h"
#include "controls/panel_button.h"
#include "core/translations.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/window_on_file.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <random>

namespace {

const char* kDeals[] = {
    "N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5",
    "N:KT853.Q7.A974.K5 AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76",
    "N:J92.AJ62.KQ8.T76 KT853.Q7.A974.K5 AQ74.K95.T62.A83 6.T843.J53.QJ942",
};

QByteArray Board(int Number, const QString& DealLine) {
  return QStringLiteral(
             "[Event \"Club\"]\n[Date \"2024.03.01\"]\n[Board \"%1\"]\n[West \"Wendy\"]\n[North \"Nora\"]\n"
             "[East \"Ed\"]\n[South \"Sam\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n%2")
      .arg(Number)
      .arg(DealLine)
      .toUtf8();
}

// Three whole boards, then a fourth cut off in the middle of its deal.
QByteArray CutInADeal() {
  QByteArray text;
  for (int b = 1; b <= 3; ++b)
    text += Board(b, QStringLiteral("[Deal \"%1\"]\n[Scoring \"IMP\"]\n[Declarer \"S\"]\n[Contract \"3NT\"]\n"
                                     "[Result \"9\"]\n\n")
                         .arg(QString::fromLatin1(kDeals[b - 1])));
  text += Board(4, QStringLiteral("[Deal \"N:AQ74.K95.T6"));
  return text;
}

// Bytes of a program or a picture: every value, runs without a line break; the odd "["
// and quote among them read as a tag or two.
QByteArray Binary() {
  QByteArray bytes;
  std::mt19937 random(7);
  for (int k = 0; k < 60000; ++k) bytes.append(char(random() % 256));
  for (int k = 0; k < 40; ++k) bytes.append(QByteArray(1500, '\x01') + '\n');
  return bytes;
}


class BadInputMessages : public MainWindowOnFile {};

TEST_F(BadInputMessages, AFileOfBytesNamedPBNIsToldInOneShortMessageInsideTheScreen) {
  ShowWindow();
  const QString name = Write(QStringLiteral("picture.pbn"), Binary());
  // The program's own message boxes, each looked at and closed with its OK button.
  MessageBoxFeedback boxes(window.get());
  SetFeedback(&boxes);
  struct Seen {
    QString text;
    QRect frame;
  };
  QList<Seen> seen;
  QRect screen;
  auto* poll = new QTimer(window.get());
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, window.get(), [&seen, &screen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    screen = box->screen()->availableGeometry();
    seen.append({box->text(), box->frameGeometry()});
    const QString shots = qEnvironmentVariable("QUORBEL_SCREENSHOTS");
    if (!shots.isEmpty()) box->grab().save(QDir(shots).filePath(QStringLiteral("binary_pbn_message.png")));
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  poll->start();
  dialogs.QueueOpen({name});
  Key(Qt::Key_B, Qt::ControlModifier);
  poll->stop();
  SetFeedback(&feedback);

  ASSERT_EQ(seen.size(), 1) << (seen.isEmpty() ? std::string() : seen.last().text.toStdString());
  const QString& text = seen.first().text;
  EXPECT_TRUE(text.startsWith(Tr("texts.db_nodeals").arg(name))) << text.toStdString();
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
  EXPECT_LE(lines.size(), 40) << text.toStdString();
  for (const QString& line : lines) {
    EXPECT_LE(line.size(), std::max<qsizetype>(100, name.size())) << line.toStdString();
    for (const QChar c : line) EXPECT_TRUE(c.isPrint()) << "U+" << std::hex << int(c.unicode());
  }
  EXPECT_TRUE(screen.contains(seen.first().frame))
      << seen.first().frame.width() << "x" << seen.first().frame.height() << " on " << screen.width() << "x"
      << screen.height();
  // The few tags the stray brackets and quotes made hold no deal: nothing is opened, no
  // bottom player asked for, and no deal file is left beside the bytes.
  EXPECT_EQ(DealFile, nullptr);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("picture.sql"))));
}

TEST_F(BadInputMessages, APBNCutInADealIsToldOnceAndKeepsNoGameWithoutADeal) {
  ShowWindow();
  const QString name = Write(QStringLiteral("cut.pbn"), CutInADeal());
  OpenChoosingFirstPlayer(name);
  ASSERT_NE(DealFile, nullptr);
  const QString sql = DealFile->FullName;
  ASSERT_EQ(feedback.texts().size(), 1) << feedback.texts().join(QStringLiteral("\n----\n")).toStdString();
  const QString message = feedback.texts().first();
  EXPECT_TRUE(message.contains(QStringLiteral("Board 4"))) << message.toStdString();
  EXPECT_TRUE(message.contains(
      QStringLiteral("The file ends in the middle of this game, before its deal: the game is not kept.")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("[Deal \"N:AQ74.K95.T6"))) << message.toStdString();

  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Game")), QStringLiteral("3"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Game WHERE coalesce(length(Deal),0) < 69")),
            QStringLiteral("0"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Data WHERE ID=4")), QStringLiteral("0"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Player")), QStringLiteral("3"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Game WHERE length(OptimumResultTable) >= 18")),
            QStringLiteral("3"));
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  Key(Qt::Key_F3);
  Key(Qt::Key_F3);
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("3"));
  EXPECT_EQ(feedback.texts().size(), 1);
}

}  // namespace

namespace {

// A final's file gives each board's deal at its first table only: the second table is
// a game of its board like the first, walked, solved and counted in the statistics.
TEST_F(BadInputMessages, TheSecondTableOfABoardIsAGameOfItsBoard) {
  ShowWindow();
  const QString name = CopyIn(FixturePath(QStringLiteral("pbn/second_tables.pbn")));
  OpenChoosingFirstPlayer(name);
  ASSERT_NE(DealFile, nullptr);
  const QString sql = DealFile->FullName;
  EXPECT_TRUE(feedback.texts().isEmpty()) << feedback.texts().join(QStringLiteral("\n----\n")).toStdString();
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Game WHERE length(Deal) >= 69")), QStringLiteral("6"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(DISTINCT Deal) FROM Game")), QStringLiteral("3"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Game WHERE length(OptimumResultTable) = 20")),
            QStringLiteral("6"));
  EXPECT_EQ(FileValue(sql, QStringLiteral("SELECT count(*) FROM Player")), QStringLiteral("6"));

  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  QAction* nextTable = CommandNamed(*window, QStringLiteral("NextTable"));
  ASSERT_TRUE(nextTable->isEnabled());
  Key(Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2"));
  // The board's dealer opens the auction, and the contract is the declarer's the file names.
  EXPECT_EQ(DealFile->CurrentGame.DealerSeat, North);
  auto* contract = qobject_cast<TBridgeLab*>(ControlNamed(*window, QStringLiteral("ThisContract")));
  ASSERT_NE(contract, nullptr);
  EXPECT_EQ(contract->Caption(), BidToMarkedText(TextToBid(QStringLiteral("4SX")), North))
      << contract->Caption().toStdString();
  QAction* nextDeal = CommandNamed(*window, QStringLiteral("NextHand1"));
  ASSERT_TRUE(nextDeal->isEnabled());
  Key(Qt::Key_F3);
  EXPECT_EQ(DealFile->CurrentGame.Board, QStringLiteral("2"));
  EXPECT_EQ(feedback.texts().size(), 0);
}

// However many problems one message lists, the box lies inside the screen, its button in
// reach, and counts what it leaves out.
TEST_F(BadInputMessages, AMessageOfAThousandGamesWithoutADealFitsTheScreen) {
  ShowWindow();
  QByteArray text = Board(1, QStringLiteral("[Deal \"%1\"]\n\n").arg(QString::fromLatin1(kDeals[0])));
  for (int b = 2; b <= 1001; ++b) text += Board(b, QStringLiteral("[Contract \"3NT\"]\n[Declarer \"S\"]\n\n"));
  const QString name = Write(QStringLiteral("thousand.pbn"), text);
  MessageBoxFeedback boxes(window.get());
  SetFeedback(&boxes);
  QStringList texts;
  QList<QRect> frames;
  QRect screen;
  auto* poll = new QTimer(window.get());
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, window.get(), [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    screen = box->screen()->availableGeometry();
    texts << box->text();
    frames << box->frameGeometry();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  poll->start();
  WhenModal<TGetFixedPlayer>(
      window.get(), [](TGetFixedPlayer* d) { QTest::mouseClick(d->CancelBtn, Qt::LeftButton); },
      [](TGetFixedPlayer* d) { return d->SelectPlayerBtn->isEnabled(); });
  dialogs.QueueOpen({name});
  Key(Qt::Key_B, Qt::ControlModifier);
  poll->stop();
  SetFeedback(&feedback);
  ASSERT_EQ(texts.size(), 1) << texts.join(QStringLiteral("\n----\n")).toStdString();
  EXPECT_TRUE(texts.first().contains(QStringLiteral("Games without a deal, not kept: 1000. Their boards: 2, 3, 4")))
      << texts.first().toStdString();
  EXPECT_TRUE(screen.contains(frames.first())) << frames.first().width() << "x" << frames.first().height();
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(FileValue(DealFile->FullName, QStringLiteral("SELECT count(*) FROM Game")), QStringLiteral("1"));
}

}  // namespace
