// The keyboard after a file opens: the table has the focus, so the keys a player uses
// reach the window without a click first, whatever the first deal holds.
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

struct TFirstDeal {
  const char* what;
  const char* tags;  // the first game's contract tags; the other games are played in 3NT
};

const TFirstDeal kFirstDeals[] = {
    {"a contract", "[Declarer \"S\"]\n[Contract \"3NT\"]\n[Result \"9\"]\n"},
    {"passed out", "[Declarer \"\"]\n[Contract \"Pass\"]\n[Result \"\"]\n"},
    // As a vugraph file gives a board nobody played yet.
    {"no contract", ""},
};

void PrintTo(const TFirstDeal& Deal, std::ostream* Out) { *Out << Deal.what; }

class FocusAfterOpen : public MainWindowOnFile, public ::testing::WithParamInterface<TFirstDeal> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowOnFile::SetUp());
    Options.DDCardsOn = false;
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
  }
};

TEST_P(FocusAfterOpen, TheTableTakesTheKeys) {
  QString text;
  for (int board = 1; board <= 3; ++board)
    text += QStringLiteral(
                "[Event \"Club\"]\n[Board \"%1\"]\n[West \"Wendy\"]\n[North \"Nora\"]\n[East \"Ed\"]\n"
                "[South \"Sam\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"%2\"]\n%3\n")
                .arg(board)
                .arg(SeededDeal(unsigned(board)))
                .arg(board == 1 ? QString::fromUtf8(GetParam().tags)
                                : QStringLiteral("[Declarer \"S\"]\n[Contract \"3NT\"]\n[Result \"9\"]\n"));
  const QString pbn = dir.filePath(QStringLiteral("club.pbn"));
  QFile f(pbn);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.toUtf8());
  f.close();
  ASSERT_NO_FATAL_FAILURE(OpenChoosingFirstPlayer(pbn));
  ASSERT_NE(DealFile, nullptr);
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  // Back from the dialogs, as the window manager gives the window back; no click.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus, ControlNamed(*window, QStringLiteral("Table")))
      << focus->metaObject()->className() << " " << focus->objectName().toStdString();
  // Space presses no button of the window (the file dialog does not come up again).
  QTest::keyClick(focus, Qt::Key_Space);
  EXPECT_EQ(dialogs.Calls().size(), 1);
  // F3: the next deal; F2: back.
  QTest::keyClick(focus, Qt::Key_F3);
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2"));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  EXPECT_EQ(QApplication::focusWidget(), ControlNamed(*window, QStringLiteral("Table")));
}

INSTANTIATE_TEST_SUITE_P(FirstDeals, FocusAfterOpen, ::testing::ValuesIn(kFirstDeals),
                         [](const ::testing::TestParamInfo<TFirstDeal>& info) {
                           return QString::fromUtf8(info.param.what).remove(QLatin1Char(' ')).toStdString();
                         });

}  // namespace
