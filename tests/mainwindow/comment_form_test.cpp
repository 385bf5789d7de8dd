// The comment window: its rows from the deal file, edits stored when the window is
// left, rejected rows kept with nothing written, and the HTML comment shown without
// loading anything it names.
#include "mainwindow/comment_form.h"
#include "controls/color_panel.h"
#include "controls/frame_placement.h"
#include "mainwindow/window_lookup.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/panel_card.h"
#include "core/cards.h"
#include "core/loopback_http_server.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "deals/open_deal_file.h"
#include "mainwindow/comment_view.h"
#include "mainwindow/deal_files_helper.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <memory>

namespace {

const char* kDeals =
    "[Event \"Club night\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S Pass\nPass Pass\n\n"
    "[Event \"Club night\"]\n[Board \"2\"]\n[Dealer \"E\"]\n[Vulnerable \"NS\"]\n"
    "[Deal \"E:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"W\"]\n[Contract \"3NT\"]\n[Result \"9\"]\n"
    "[Auction \"E\"]\n1NT Pass 3NT Pass\nPass Pass\n";

void Shot(QWidget& w, const char* name) {
  const QString folder = qEnvironmentVariable("QUORBEL_SHOTS");
  if (folder.isEmpty()) return;
  w.grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name));
}

// Pixels clearly red: the colour of hearts, or of an image or style that got in.
int RedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 150 && c.green() < 80 && c.blue() < 80) ++n;
    }
  return n;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void Settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
}

class CommentFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<TSolver>();
    Options.AskFileEXT = false;
    Options.ShowComments = true;
    Options.ShowHeader = false;
    ASSERT_FALSE(window->StartupFailed);
    ASSERT_NE(CommentForm, nullptr);
    const QString pbn = dir.filePath(QStringLiteral("club.pbn"));
    WriteFile(pbn, kDeals);
    ASSERT_TRUE(window->OpenDealFile(pbn));
    ASSERT_NE(DealFile, nullptr);
    feedback.clear();
  }
  void TearDown() override { window.reset(); }

  void Write(const QString& id, const QString& key, const QString& value) {
    ASSERT_TRUE(DealFile->WriteData(id, key, value));
    ASSERT_TRUE(DealFile->Commit());
  }

  // The deal's notes as a fresh connection reads them from the disk.
  QStringList StoredNotes(const QString& id) {
    SqlDatabase db(DealFile->FullName, SqlDatabase::OpenMode::ReadOnly);
    SqlQuery q(db);
    QStringList rows;
    if (q.Prepare(
            QStringLiteral("SELECT Key,Value FROM Data WHERE ID=?1 AND Key LIKE '%Note%' ORDER BY Key")) &&
        q.BindID(1, id) && q.Open())
      for (; !q.Eof(); q.Next()) rows << q.Text(0) + QLatin1Char('=') + q.Text(1);
    return rows;
  }

  RecordingFeedback feedback;
  QTemporaryDir dir;
  std::unique_ptr<TSolver> window;
};

TEST_F(CommentFormTest, ADealWithoutNotesKeepsTheWindowHidden) {
  EXPECT_EQ(CommentForm->Rows(), QStringList({"[Alerts]", " ", "[PlayNotes]", " "}));
  EXPECT_FALSE(CommentForm->isVisible());
  EXPECT_EQ(CommentDealID, QStringLiteral("1"));
}

TEST_F(CommentFormTest, NotesShowAndEditsGoBackWhenTheDealIsLeft) {
  Write("1", "Note1", "Stayman");
  Write("1", "PlayNoteS3", "low");
  ASSERT_TRUE(window->ShowGame("1"));
  EXPECT_EQ(CommentForm->Rows(),
            QStringList({"[Alerts]", "(1) Stayman", " ", "[PlayNotes]", "!S3 low", " "}));
  EXPECT_TRUE(CommentForm->isVisible());
  EXPECT_EQ(CommentForm->windowTitle(), QStringLiteral("Comments # 1"));
  EXPECT_TRUE(CommentForm->windowFlags() & Qt::WindowStaysOnTopHint);

  CommentForm->SetRows({"[Alerts]", "(1) Stayman", "(2) Jacoby", " ", "[PlayNotes]", "!hq queen", " "});
  ASSERT_TRUE(window->ShowGame("2"));
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join('|').toStdString();
  EXPECT_EQ(StoredNotes("1"), QStringList({"Note1=Stayman", "Note2=Jacoby", "PlayNoteHQ=queen"}));
  EXPECT_EQ(CommentDealID, QStringLiteral("2"));
}

TEST_F(CommentFormTest, RejectedRowsAreNamedKeptAndNothingIsWritten) {
  Write("1", "Note1", "Stayman");
  ASSERT_TRUE(window->ShowGame("1"));
  const QStringList edited = {"stray", "[Alerts]", "(1) changed", "12 Lebensohl", "[PlayNotes]", "!X3 good"};
  CommentForm->SetRows(edited);
  EXPECT_FALSE(CommentForm->SaveIfChanged());
  ASSERT_EQ(feedback.messages().size(), 1);
  const QString text = feedback.messages().first().text;
  for (const char* row : {"stray", "12 Lebensohl", "X3 good"})
    EXPECT_TRUE(text.contains(QLatin1String(row))) << row;
  EXPECT_TRUE(text.contains(QStringLiteral("Error: the top comments need a valid [Tag].")));
  EXPECT_EQ(StoredNotes("1"), QStringList({"Note1=Stayman"}));
  EXPECT_EQ(CommentForm->Rows(), edited);

  // Leaving the deal: the user chooses to fix the rows, so the deal stays.
  feedback.clear();
  feedback.Script({true});
  ASSERT_TRUE(window->ShowGame("2"));
  ASSERT_FALSE(feedback.messages().isEmpty());
  EXPECT_EQ(feedback.messages().last().kind, RecordingFeedback::Kind::YesNo);
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  EXPECT_EQ(CommentForm->Rows(), edited);
  EXPECT_TRUE(CommentForm->isVisible());

  // Now to let the changes go: the file stays as it was and deal 2 shows.
  feedback.clear();
  feedback.Script({false});
  ASSERT_TRUE(window->ShowGame("2"));
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2"));
  EXPECT_EQ(StoredNotes("1"), QStringList({"Note1=Stayman"}));
  ASSERT_TRUE(window->ShowGame("1"));
  EXPECT_EQ(CommentForm->Rows(), QStringList({"[Alerts]", "(1) Stayman", " ", "[PlayNotes]", " "}));
}

TEST_F(CommentFormTest, FixingRowsKeepsTheDealListOnTheDeal) {
  const QString file =
      MakeDealFile(dir.path(), QStringLiteral("listed"), {{"A", "Sam"}, {"B", "Sam"}, {"C", "Sam"}});
  ASSERT_TRUE(window->OpenDealFile(file));
  ASSERT_EQ(DealFile->DealList.Count(), 3);
  QAction* next = CommandNamed(*window, QStringLiteral("NextHand1"));
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  CommentForm->SetRows({"[Alerts]", "no number"});
  feedback.Script({true});
  next->trigger();
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("1"));
  EXPECT_EQ(DealFile->DealList.CurrentID(), QStringLiteral("1"));
  // Fixed: the next step goes to the deal after it.
  CommentForm->SetRows({"[Alerts]", "(1) numbered"});
  next->trigger();
  EXPECT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2"));
  EXPECT_EQ(StoredNotes("1"), QStringList({"Note1=numbered"}));
}

TEST_F(CommentFormTest, TurningToAnotherWindowStoresTheCellBeingEdited) {
  Write("1", "Note1", "Stayman");
  ASSERT_TRUE(window->ShowGame("1"));
  CommentForm->Memo->SetCurrentCell(0, 1);
  CommentForm->Memo->edit(CommentForm->Memo->currentIndex());
  auto* editor = CommentForm->Memo->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("(1) Stayman, typed"));
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(CommentForm, &deactivate);
  EXPECT_EQ(StoredNotes("1"), QStringList({"Note1=Stayman, typed"}));
  EXPECT_TRUE(feedback.messages().isEmpty());
}

TEST_F(CommentFormTest, HidingWithRejectedRowsBringsTheWindowBack) {
  ASSERT_TRUE(window->ShowGame("1"));
  CommentForm->show();
  CommentForm->SetRows({"[Alerts]", "12 Lebensohl"});
  QAction* command = CommandNamed(*window, QStringLiteral("MenuItem4"));
  ASSERT_NE(command, nullptr);
  command->trigger();  // hides: the save runs and rejects the row
  ASSERT_EQ(feedback.messages().size(), 1);
  Settle(20);
  EXPECT_TRUE(CommentForm->isVisible());
  EXPECT_EQ(CommentForm->Rows(), QStringList({"[Alerts]", "12 Lebensohl"}));
  // Save/Exit on the same rows asks for the save again: told again, still open.
  CommentForm->FormHide();
  EXPECT_EQ(feedback.messages().size(), 2);
  EXPECT_TRUE(CommentForm->isVisible());
}

TEST_F(CommentFormTest, NotesOfADeletedDealAreNotWritten) {
  Write("1", "Note1", "Stayman");
  ASSERT_TRUE(window->ShowGame("1"));
  CommentForm->SetRows({"[Alerts]", "(1) changed"});
  ASSERT_TRUE(DealFile->DeleteGames({QStringLiteral("1")}));
  CommentForm->hide();
  EXPECT_EQ(StoredNotes("1"), QStringList());
}

TEST_F(CommentFormTest, RowCommandsMakeTheNextHidingSave) {
  Write("1", "Note1", "Stayman");
  ASSERT_TRUE(window->ShowGame("1"));
  CommentForm->Memo->SetCurrentCell(0, 1);
  CommentForm->DownMenuClick();
  CommentForm->UpMenuClick();  // back as it was
  EXPECT_EQ(CommentForm->SavedText, QStringLiteral("xx"));
  // The row commands leave the texts as they were; the save still runs and stores them.
  Write("1", "Note5", "added behind the window's back");
  CommentForm->hide();
  EXPECT_EQ(StoredNotes("1"), QStringList({"Note1=Stayman"}));

  ASSERT_TRUE(window->ShowGame("1"));
  CommentForm->Memo->SetCurrentCell(0, 1);
  CommentForm->InsertMenuClick();
  EXPECT_EQ(CommentForm->Rows().at(2), QStringLiteral("(2)"));
  CommentForm->Memo->SetCurrentCell(0, 2);
  CommentForm->DeleteMenuClick();
  EXPECT_EQ(CommentForm->Rows(), QStringList({"[Alerts]", "(1) Stayman", " ", "[PlayNotes]", " "}));
}

TEST_F(CommentFormTest, HideShowBiddingNotesTogglesTheWindow) {
  QAction* command = CommandNamed(*window, QStringLiteral("MenuItem4"));
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->isEnabled());
  EXPECT_FALSE(CommentForm->isVisible());
  command->trigger();
  EXPECT_TRUE(CommentForm->isVisible());
  command->trigger();
  EXPECT_FALSE(CommentForm->isVisible());
}

TEST_F(CommentFormTest, HtmlCommentShowsWithRedHeartsAndItsMissingStyleSheetIsToldOnce) {
  const QString comment = QStringLiteral("{\r\nLead the 3\\H, then 1\\NT; \\S and \\d.\r\n}");
  for (const char* id : {"1", "2"}) {
    Write(id, "_Quorbel", comment);
    Write(id, "CSS", "../missing.css");
  }
  Write("1", "Note1", "Stayman");
  ASSERT_TRUE(window->ShowGame("1"));
  EXPECT_TRUE(CommentForm->HtmlMode);
  EXPECT_TRUE(CommentForm->isVisible());
  EXPECT_TRUE(CommentForm->HtmlViewer1->isVisible());
  EXPECT_TRUE(CommentForm->HtmlViewer1->toPlainText().contains(QStringLiteral("Lead the 3\u2665, then 1NT")));
  ASSERT_TRUE(window->ShowGame("2"));
  ASSERT_EQ(feedback.texts().size(), 1);
  EXPECT_EQ(feedback.texts().first(),
            QStringLiteral("This CSS file not found\r\n") +
                QFileInfo(DealFile->FullName).absoluteDir().filePath("missing.css"));

  CommentForm->resize(460, 320);
  Settle(50);
  EXPECT_GT(RedPixels(CommentForm->HtmlViewer1->grab().toImage()), 0);  // hearts and diamonds
  Shot(*CommentForm, "comment_form_html.png");
}

TEST_F(CommentFormTest, ScreenshotWithNotes) {
  Write("1", "Note1", "Stayman, asks for a major");
  Write("1", "Note2", "Transfer to \\H");
  Write("1", "Note10", "Forcing");
  Write("1", "PlayNoteS3", "low from three small");
  Write("1", "_Event", "\"Monday pairs\",\"second line\"");
  ASSERT_TRUE(window->ShowGame("1"));
  CommentForm->resize(460, 300);
  Settle(50);
  EXPECT_TRUE(CommentForm->isVisible());
  EXPECT_FALSE(CommentForm->HtmlViewer1->isVisible());
  Shot(*CommentForm, "comment_form_notes.png");
}

// A hand history's chat lines write a suit as "@H" as well as "!h": the comment window
// draws either as the suit's symbol, while its rows and the deal file keep the markup
// as it came. An address keeps its "@".
TEST_F(CommentFormTest, ChatLinesOfAHandHistoryShowTheirSuitsAsSymbols) {
  const QString lin = dir.filePath(QStringLiteral("chat.lin"));
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("lin/chat_suit_markup.lin")), lin));
  ASSERT_TRUE(window->OpenDealFile(lin));
  ASSERT_TRUE(CommentForm->isVisible());
  CommentForm->resize(460, 320);
  Settle(50);
  struct Case {
    const char* row;
    bool heartOrDiamond;
  } cases[] = {{"{safety play @H to 7}", true},
               {"{or lead a low @d}", true},
               {"{then !h again}", true},
               {"{write to ann@hearts.org}", false}};
  TBridgeGrid* memo = CommentForm->Memo;
  const QStringList rows = CommentForm->Rows();
  const QImage shown = memo->viewport()->grab().toImage();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.row);
    const int row = int(rows.indexOf(QString::fromUtf8(k.row)));
    ASSERT_GT(row, 0) << rows.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(RedPixels(shown.copy(memo->visualRect(memo->model()->index(row, 0)))) > 0, k.heartOrDiamond);
  }
  Shot(*CommentForm, "comment_form_chat.png");
  CommentForm->hide();
  EXPECT_TRUE(FileValue(DealFile->FullName, QStringLiteral("SELECT Value FROM Data WHERE Key='_Auction'"))
                  .contains(QStringLiteral("safety play @H to 7")));
}

TEST_F(CommentFormTest, AStyleSheetOutsideTheDealFilesFolderAndWhatTheCommentNamesStayUnread) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.Listening());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("deals")));
  const QString pbn = dir.filePath(QStringLiteral("deals/club.pbn"));
  WriteFile(pbn, kDeals);
  WriteFile(dir.filePath(QStringLiteral("x.css")), "body { background-color: red; color: red }");
  QImage red(32, 32, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString png = dir.filePath(QStringLiteral("deals/red.png"));
  ASSERT_TRUE(red.save(png));
  ASSERT_TRUE(window->OpenDealFile(pbn));
  feedback.clear();
  const QString comment =
      QStringLiteral(
          "{\r\nplain words<img src=\"%1\"><img src=\"%2\"><img src=\"red.png\">"
          "<span style=\"background-image: url(%1)\">more words</span><link rel=\"stylesheet\" href=\"%3\">"
          "<style>@import url(%3); p { background-image: url(%2) }</style>\r\n}")
          .arg(server.Url(QStringLiteral("/a.png")), QUrl::fromLocalFile(png).toString(),
               server.Url(QStringLiteral("/a.css")));
  Write("1", "_Quorbel", comment);
  Write("1", "CSS", "../x.css");
  ASSERT_TRUE(window->ShowGame("1"));
  ASSERT_TRUE(CommentForm->HtmlMode);
  CommentForm->resize(460, 320);
  Settle(300);
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_EQ(RedPixels(CommentForm->grab().toImage()), 0);
  EXPECT_TRUE(CommentForm->HtmlViewer1->toPlainText().contains(QStringLiteral("plain words")));
  EXPECT_TRUE(CommentForm->HtmlViewer1->toPlainText().contains(QStringLiteral("more words")));
  ASSERT_EQ(feedback.texts().size(), 1);
  EXPECT_EQ(feedback.texts().first(),
            QStringLiteral("This CSS file not found\r\n") + dir.filePath(QStringLiteral("deals/x.css")));
}

// ---- nothing the page names is loaded -------------------------------------------------

TEST(CommentView, LoadsNothingTheUntrustedPageNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  LoopbackHttpServer server;
  ASSERT_TRUE(server.Listening());
  QImage red(64, 64, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString png = dir.filePath(QStringLiteral("red.png"));
  ASSERT_TRUE(red.save(png));
  const QString css = dir.filePath(QStringLiteral("red.css"));
  WriteFile(css, "body { background-color: red; color: red } p { background-color: red }");
  const QString fileUrl = QUrl::fromLocalFile(png).toString();
  const QString cssUrl = QUrl::fromLocalFile(css).toString();
  const QString page =
      QStringLiteral(
          "<HTML><head><link rel=\"stylesheet\" href=\"%1\"><link rel=\"stylesheet\" href=\"%2\">"
          "<style>@import url(%1); @import url(\"%2\"); body { background-image: url(%3) } "
          "p { background-image: url(%4) }</style></head><body>"
          "<p>visible words</p><img src=\"%3\" width=64 height=64><img src=\"%4\" width=64 height=64>"
          "<img src=\"red.png\" width=64 height=64><table background=\"%4\"><tr><td>cell</td></tr></table>"
          "<a href=\"%3\">a link</a></body></HTML>")
          .arg(server.Url(QStringLiteral("/x.css")), cssUrl, server.Url(QStringLiteral("/red.png")), fileUrl);

  // The same page in a plain browser shows red: the check below would see a load.
  QTextBrowser plain;
  plain.setSearchPaths({dir.path()});
  plain.setHtml(page);
  plain.resize(400, 400);
  EXPECT_GT(RedPixels(plain.grab().toImage()), 1000);

  TCommentView view;
  view.document()->setBaseUrl(QUrl::fromLocalFile(dir.path() + QLatin1Char('/')));
  view.ShowPage(page);
  view.resize(400, 400);
  const QImage shown = view.grab().toImage();
  Settle(300);
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_EQ(RedPixels(shown), 0);
  EXPECT_GT(view.RefusedResources(), 0);
  EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("visible words")));
  EXPECT_FALSE(view.openLinks());
}

}  // namespace

// "Save/Exit" closes the window, whether or not a row was changed; a changed row is
// stored first.
TEST_F(CommentFormTest, SaveExitStoresAndClosesTheWindow) {
  Write("1", "Note1", "Stayman");
  ASSERT_TRUE(window->ShowGame("1"));
  ASSERT_TRUE(CommentForm->isVisible());
  QAction* save = CommentForm->SaveMenu;
  ASSERT_TRUE(save->isEnabled());
  save->trigger();
  EXPECT_FALSE(CommentForm->isVisible()) << "nothing changed";

  QAction* notes = CommandNamed(*window, QStringLiteral("MenuItem4"));
  ASSERT_TRUE(notes && notes->isEnabled());
  notes->trigger();
  ASSERT_TRUE(CommentForm->isVisible());
  TBridgeGrid* memo = CommentForm->Memo;
  ASSERT_EQ(memo->Cells(0, 1), "(1) Stayman");
  QApplication::setActiveWindow(CommentForm);
  memo->setFocus();
  memo->SetCurrentCell(0, 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, QStringLiteral("(1) Stayman, forcing"));
  save->trigger();
  EXPECT_FALSE(CommentForm->isVisible()) << "a row changed";
  EXPECT_EQ(StoredNotes("1"), QStringList({"Note1=Stayman, forcing"}));
  EXPECT_TRUE(feedback.messages().isEmpty()) << feedback.texts().join("|").toStdString();
}

// The window stays on top of the others, but never over a modal dialog of the program:
// while one is up it steps down, and it is on top again once the dialog has gone.
TEST_F(CommentFormTest, AModalDialogIsNeverUnderTheWindow) {
  Write("1", "Note1", "Stayman");
  ASSERT_TRUE(window->ShowGame("1"));
  ASSERT_TRUE(CommentForm->isVisible());
  QWindow* shown = CommentForm->windowHandle();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->flags() & Qt::WindowStaysOnTopHint);
  bool onTopDuringDialog = true;
  bool dialogSeen = false;
  QDialog dialog(window.get());
  QTimer::singleShot(0, &dialog, [&] {
    dialogSeen = dialog.isVisible();
    onTopDuringDialog = bool(shown->flags() & Qt::WindowStaysOnTopHint);
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(dialogSeen);
  EXPECT_FALSE(onTopDuringDialog);
  EXPECT_TRUE(shown->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(CommentForm->isVisible());
}

// The notes zoom, keyed as the user does, makes the rows' text and height follow it; a
// row longer than the column shows its whole text when the mouse rests on it.
TEST_F(CommentFormTest, RowsFollowTheNotesZoomAndALongRowShowsWholeOnHover) {
  const QString longAlert = QStringLiteral(
      "Long explanation of the two-suited overcall, showing hearts and a minor, five-five at "
      "least, with the strength to compete at the three level");
  Write("1", "Note1", longAlert);
  Options.Zooming = true;
  Options.NotesZoom = 0;
  ASSERT_TRUE(window->ShowGame("1"));
  ASSERT_TRUE(CommentForm->isVisible());
  TBridgeGrid* memo = CommentForm->Memo;
  const double plainSize = memo->Font().pointSizeF();
  const int plainHeight = memo->rowHeight(1);
  QApplication::setActiveWindow(CommentForm);
  memo->setFocus();
  memo->SetCurrentCell(0, 1);
  for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(Options.NotesZoom, 20);
  EXPECT_GT(memo->Font().pointSizeF(), plainSize);
  EXPECT_GT(memo->rowHeight(1), plainHeight);
  EXPECT_GE(memo->rowHeight(1), QFontMetrics(memo->Font()).height());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(memo->Font().pointSizeF(), plainSize);
  EXPECT_EQ(memo->rowHeight(1), plainHeight);

  ASSERT_EQ(memo->Cells(0, 1), "(1) " + longAlert);
  const QPoint shortCell = memo->visualRect(memo->model()->index(0, 0)).center();
  QHelpEvent onShort(QEvent::ToolTip, shortCell, memo->viewport()->mapToGlobal(shortCell));
  QApplication::sendEvent(memo->viewport(), &onShort);
  EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
  const QPoint longCell = memo->visualRect(memo->model()->index(1, 0)).center();
  QHelpEvent onLong(QEvent::ToolTip, longCell, memo->viewport()->mapToGlobal(longCell));
  QApplication::sendEvent(memo->viewport(), &onLong);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "(1) " + longAlert);
}

// Without a kept place the window opens beside the main window; a kept place partly
// off the screen is brought whole onto it.
TEST_F(CommentFormTest, TheWindowOpensWholeOnTheScreenBesideTheMainWindow) {
  const QRect screen = window->screen()->availableGeometry();
  Write("1", "Note1", "Stayman");
  Options.WindowRect(u"Comments") = TRect();
  window->show();
  ASSERT_TRUE(window->ShowGame("1"));
  ASSERT_TRUE(CommentForm->isVisible());
  const QRect placed = CommentForm->frameGeometry();
  EXPECT_TRUE(screen.contains(placed))
      << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
  const QRect main = window->frameGeometry();
  const bool room =
      screen.right() - main.right() >= placed.width() || main.left() - screen.left() >= placed.width();
  if (room) {
    EXPECT_FALSE(placed.intersects(main));
  }
  // Dragged half off the screen and closed, it opens whole on the screen again.
  QAction* notes = CommandNamed(*window, QStringLiteral("MenuItem4"));
  ASSERT_TRUE(notes && notes->isEnabled());
  notes->trigger();
  ASSERT_FALSE(CommentForm->isVisible());
  CommentForm->move(screen.right() - CommentForm->width() / 3, screen.bottom() - 40);
  notes->trigger();
  ASSERT_TRUE(CommentForm->isVisible());
  EXPECT_TRUE(screen.contains(CommentForm->frameGeometry()));
  Shot(*CommentForm, "comment_form_placed.png");
}

// A place kept at the screen's top edge opens with the title bar on the screen. At a
// start the window opens with the first deal's notes before any window of the program
// has been framed, so the frame's height is not known yet: the window is placed again
// once its frame is.
TEST_F(CommentFormTest, OpenedBeforeAnyFrameIsKnownItsTitleBarIsOnTheScreen) {
  Write("1", "Note1", "Stayman");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const int top = screen.top() + 2;
  Options.WindowRect(u"Comments") = TRect{screen.left() + 40, top, screen.left() + 500, top + 300};
  ASSERT_TRUE(window->ShowGame("1"));
  ASSERT_TRUE(CommentForm->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(CommentForm));
  Settle(300);
  const QRect frame = CommentForm->frameGeometry();
  EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
  EXPECT_EQ(CommentForm->geometry().left(), screen.left() + 40);
}

// Without a kept place the window's first size shows every row of the deal's notes and
// every command of its bar whole, whatever the notes zoom: nobody has to widen or
// lengthen it to read the notes it opened for.
class CommentFormFirstSize : public CommentFormTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    CommentFormTest::TearDown();
    Options.NotesZoom = 0;
  }
};

TEST_P(CommentFormFirstSize, ShowsEveryRowAndCommandWhole) {
  Options.NotesZoom = GetParam();
  Options.WindowRect(u"Comments") = TRect();
  Write("2", "Note1", "Stayman, asks for a four-card major");
  Write("2", "Note2", "Transfer to hearts");
  Write("2", "Note3", "Forcing to game");
  Write("2", "PlayNoteS3", "low from three small, the lead asked for");
  Write("2", "PlayNoteHQ", "top of a doubleton: the king is with North");
  Write("2", "_Event", "\"Club night, second session\" \"Swiss teams, round three of seven\"");
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QAction* next = CommandNamed(*window, QStringLiteral("NextHand1"));
  ASSERT_TRUE(next && next->isEnabled());
  next->trigger();
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2"));
  ASSERT_TRUE(CommentForm->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(CommentForm));
  Settle(100);

  const QStringList rows = CommentForm->Rows();
  ASSERT_EQ(rows.size(), 12) << rows.join(QLatin1Char('|')).toStdString();
  TBridgeGrid* grid = CommentForm->Memo;
  const QRect view = grid->viewport()->rect();
  TFont bold = grid->Font();
  bold.setBold(true);
  for (int r = 0; r < rows.size(); ++r) {
    const QString& row = rows.at(r);
    SCOPED_TRACE(row.toStdString());
    const QRect cell = grid->visualRect(grid->model()->index(r, 0));
    EXPECT_TRUE(view.contains(cell)) << cell.y() << "+" << cell.height() << " in " << view.height();
    // Tag lines are drawn in bold; the text stands 3 pixels in from each side.
    const QFontMetrics metrics(row.startsWith(QLatin1Char('[')) ? bold : grid->Font(), grid->viewport());
    EXPECT_LE(metrics.horizontalAdvance(row) + 6, cell.width()) << cell.width();
  }
  const QRect inside = CommentForm->rect();
  const QRect bar(CommentForm->MainMenu1->mapTo(CommentForm, QPoint(0, 0)), CommentForm->MainMenu1->size());
  EXPECT_TRUE(inside.contains(bar));
  for (QAction* command : CommentForm->MainMenu1->actions()) {
    SCOPED_TRACE(command->text().toStdString());
    const QRect place = CommentForm->MainMenu1->actionGeometry(command);
    EXPECT_TRUE(CommentForm->MainMenu1->rect().contains(place))
        << place.x() << "+" << place.width() << " in " << CommentForm->MainMenu1->width();
  }
  const QRect screen = window->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(CommentForm->frameGeometry()));
  Shot(*CommentForm,
       QStringLiteral("comment_form_first_size_zoom%1.png").arg(GetParam()).toLatin1().constData());
}

INSTANTIATE_TEST_SUITE_P(NotesZoom, CommentFormFirstSize, ::testing::Values(-20, 0, 40));

// At the first start the window opens beside the main window, not over its auction and
// scores: here the main window leaves room below it only, less than the window would
// like, and the window takes that room, inside the screen.
TEST_F(CommentFormTest, FirstOpensBesideTheMainWindowInsideTheScreen) {
  // A first start: the settings hold their default rectangle, no place of the user's.
  Options.WindowRect(u"Comments") = TOption::DefaultWindowRect(u"Comments");
  Write("2", "Note1", "Stayman, asks for a four-card major");
  Write("2", "PlayNoteS3", "low from three small");
  const QRect screen = window->screen()->availableGeometry();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->setGeometry(screen.left(), screen.top(), screen.width(), screen.height() - 170);
  Settle(100);
  const QRect main = window->frameGeometry();
  ASSERT_LE(main.bottom(), screen.bottom() - 150) << "the main window leaves room below";
  QAction* next = CommandNamed(*window, QStringLiteral("NextHand1"));
  ASSERT_TRUE(next && next->isEnabled());
  next->trigger();
  ASSERT_EQ(DealFile->CurrentGame.ID, QStringLiteral("2"));
  ASSERT_TRUE(CommentForm->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(CommentForm));
  Settle(100);
  const QRect notes = CommentForm->frameGeometry();
  EXPECT_FALSE(notes.intersects(window->frameGeometry()))
      << notes.x() << "," << notes.y() << " " << notes.width() << "x" << notes.height();
  EXPECT_TRUE(screen.contains(notes)) << notes.x() << "," << notes.y();
  // The bar and the first rows show.
  EXPECT_TRUE(CommentForm->MainMenu1->isVisible());
  EXPECT_GE(CommentForm->Memo->viewport()->height(), 3 * CommentForm->Memo->DefaultRowHeight());
}

// Where a window goes beside the main window, in screen coordinates: whole where a side
// has room for it (right, left, below; the second of two companions at the other end of
// the side), cut to a side's room when none has room for it whole, in a corner away from
// the auction and the scores when the main window fills the screen, and inside the
// screen in every case.
TEST(CommentFormPlace, BesideTheOwnerInsideTheScreen) {
  const QRect screen(0, 0, 1600, 1000);
  const QSize least(400, 100);
  struct Case {
    const char* id;
    QRect owner;
    QList<QRect> taken;
    QRect expected;
  } cases[] = {
      {"room on the right", QRect(0, 100, 941, 633), {}, QRect(945, 100, 460, 300)},
      {"room only on the left", QRect(700, 50, 900, 633), {}, QRect(236, 50, 460, 300)},
      {"room only below", QRect(101, 219, 1190, 623), {}, QRect(101, 846, 460, 154)},
      {"room below for the whole window", QRect(101, 100, 1190, 590), {}, QRect(101, 694, 460, 300)},
      {"the right taken by a companion: its other end",
       QRect(0, 100, 941, 633),
       {QRect(945, 100, 460, 300)},
       QRect(945, 433, 460, 300)},
      {"no room: the bottom-left corner, off the auction and scores at the right",
       QRect(0, 0, 1600, 1000),
       {},
       QRect(0, 700, 460, 300)},
      {"no room, the corner taken: stacked on the companion there",
       QRect(300, 0, 1200, 1000),
       {QRect(0, 780, 500, 220)},
       QRect(0, 476, 460, 300)},
      {"low owner: kept above the screen's bottom", QRect(0, 900, 941, 100), {}, QRect(945, 700, 460, 300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QRect place = BesideOwnerRect(QSize(460, 300), least, c.owner, screen, c.taken);
    EXPECT_EQ(place, c.expected) << place.x() << "," << place.y() << " " << place.width() << "x"
                                 << place.height();
    EXPECT_TRUE(screen.contains(place));
  }
  // A kept place partly off the screen comes whole onto it.
  EXPECT_EQ(InsideScreenRect(QRect(1400, 900, 460, 300), screen), QRect(1140, 700, 460, 300));
  EXPECT_EQ(InsideScreenRect(QRect(-100, -20, 460, 300), screen), QRect(0, 0, 460, 300));
}

// For a person to look at (QUORBEL_SHOTS names a folder; run under a window manager):
// the main window with a play note under the table and the comment window beside it.
TEST_F(CommentFormTest, ScreenshotOfThePlayNoteAndTheWindowBesideTheTable) {
  const QString folder = qEnvironmentVariable("QUORBEL_SHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "no QUORBEL_SHOTS folder";
  Write("1", "Note1", "Stayman, asks for a major");
  Write("1", "PlayNoteHQ", "top of a doubleton: the king is with North");
  Options.WindowRect(u"Comments") = TRect();
  window->move(0, 0);
  window->show();
  ASSERT_TRUE(window->ShowGame("1"));
  Settle(300);
  TPanelCard* queen = SeatViews[West]->CardOf(12, heart);
  ASSERT_TRUE(queen && queen->isEnabled());
  QTest::mouseClick(queen, Qt::LeftButton);
  Settle(1500);
  window->screen()->grabWindow(0).save(folder + QStringLiteral("/play_note_and_comments.png"));
  Shot(*window, "main_window_play_note.png");
  Shot(*CommentForm, "comment_window.png");
}
