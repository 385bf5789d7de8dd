// Several files chosen in the open dialog, as a user meets the merge: the merge dialog
// shows again where the user left it after a name is refused or a replacement declined,
// and while the merged file's bottom player is asked for, nothing of the file open
// before is drawn or named.
#include "controls/panel_button.h"
#include "controls/panel_card.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/merge_dialog.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

namespace {

class MergeWindow : public MainWindowOnFile {
 protected:
  // Two deal files of different deals (no duplicates to ask about).
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindowOnFile::SetUp());
    first = MakeDealFile(dir.path(), QStringLiteral("Club A"), {{"A", "Sue"}, {"B", "Sue"}});
    second = MakeDealFile(dir.path(), QStringLiteral("Club B"), {{"C", "Sam"}});
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
  }
  static void NameTarget(TNewFilename* Merge, const QString& Name) {
    Merge->Edit1->selectAll();
    QTest::keyClicks(Merge->Edit1, Name);
    QTest::mouseClick(Merge->OKBtn, Qt::LeftButton);
  }
  int CardsInView() const {
    int shown = 0;
    for (const TPanelCard* card : window->centralWidget()->findChildren<TPanelCard*>()) shown += card->isVisible();
    return shown;
  }

  QString first, second;
};

TEST_F(MergeWindow, TheMergeDialogShowsAgainWhereTheUserLeftIt) {
  ShowWindow();
  const QString existing = Write(QStringLiteral("existing.sql"), QByteArray());
  feedback.Script({false});  // "Replace this existing file": No
  QList<QPoint> places;
  QPoint left;
  std::function<void(TNewFilename*)> answer = [&](TNewFilename* merge) {
    places << merge->geometry().topLeft();
    if (places.size() == 1) {
      // It comes up over the middle of the main window.
      const QPoint off = merge->geometry().center() - window->geometry().center();
      EXPECT_LE(off.manhattanLength(), 1) << off.x() << "," << off.y();
      // The user drags it aside by its title bar: the window system moves it.
      left = merge->geometry().topLeft() + QPoint(-90, 70);
      merge->windowHandle()->setPosition(left);
      for (int i = 0; i < 200 && merge->geometry().topLeft() != left; ++i) QTest::qWait(5);
      ASSERT_EQ(merge->geometry().topLeft(), left);
    }
    if (places.size() < 3) WhenModal<TNewFilename>(window.get(), answer);
    if (places.size() == 1)
      NameTarget(merge, first);  // a listed file: refused
    else if (places.size() == 2)
      NameTarget(merge, existing);  // replacing it declined
    else
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  };
  WhenModal<TNewFilename>(window.get(), answer);
  dialogs.QueueOpen({first, second});
  ASSERT_TRUE(CommandNamed(*window, QStringLiteral("OpenBridgeFile1"))->isEnabled());
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_EQ(places.size(), 3);
  EXPECT_EQ(places[1], left);
  EXPECT_EQ(places[2], left);
  // The listed file refused, then the replacement asked about.
  ASSERT_EQ(feedback.messages().size(), 2) << feedback.texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(feedback.messages()[1].kind, RecordingFeedback::Kind::YesNo);
}

TEST_F(MergeWindow, WhileTheMergedFilesBottomPlayerIsAskedNothingOfTheFileBeforeIsInView) {
  ShowWindow();
  const QString before = MakeDealFile(dir.path(), QStringLiteral("before"), {{"D", "Sue"}});
  dialogs.QueueOpen({before});
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_NE(DealFile, nullptr);
  ASSERT_GT(CardsInView(), 0);
  ASSERT_TRUE(window->windowTitle().endsWith(QStringLiteral("before")));

  const QString merged = dir.filePath(QStringLiteral("merged"));
  WhenModal<TNewFilename>(window.get(), [merged](TNewFilename* merge) { NameTarget(merge, merged); });
  bool asked = false;
  WhenModal<TGetFixedPlayer>(
      window.get(),
      [&](TGetFixedPlayer* question) {
        asked = true;
        const QString title = window->windowTitle();
        EXPECT_FALSE(title.contains(QStringLiteral("before"))) << title.toStdString();
        EXPECT_TRUE(title.endsWith(QStringLiteral("merged"))) << title.toStdString();
        EXPECT_EQ(CardsInView(), 0);
        for (const char* name : {"RotatedNorth", "RotatedEast", "RotatedSouth", "RotatedWest", "TheBoardNo",
                                 "DateLabel", "ScoringLab", "ActScore"}) {
          auto* label = qobject_cast<QLabel*>(ControlNamed(*window, QString::fromLatin1(name)));
          ASSERT_NE(label, nullptr) << name;
          EXPECT_TRUE(!label->isVisible() || label->text().isEmpty()) << name << ": " << label->text().toStdString();
        }
        EXPECT_FALSE(ControlNamed(*window, QStringLiteral("BidGrid"))->isVisible());
        QTest::mouseClick(question->SelectPlayerBtn, Qt::LeftButton);
      },
      [](TGetFixedPlayer* question) { return question->SelectPlayerBtn->isEnabled(); });
  dialogs.QueueOpen({first, second});
  Key(Qt::Key_B, Qt::ControlModifier);
  ASSERT_TRUE(asked);
  // Answered: the merged file's first deal is drawn.
  ASSERT_NE(DealFile, nullptr);
  EXPECT_EQ(DealFile->FullName, merged + QStringLiteral(".sql"));
  EXPECT_GT(CardsInView(), 0);
  EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("merged"))) << window->windowTitle().toStdString();
}

}  // namespace
