// The hand-record formatter window and its outputs: pages of a deal list 25 deals at a
// time (a full list and a filtered one), the PDF two deals a page on the paper of the
// locale, spreadsheet saves with their messages, failed prints and saves that leave the
// old file and say why, and the saved page read back by other readers.
#include "reports/print_form.h"

#include "common/file_size_limit.h"
#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/file_dialogs.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_list.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "mainwindow/report_hooks.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"
#include "reports/print_grid.h"
#include "reports/spreadsheet_writer.h"
#include "reports/worksheet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

const char* kAllGames = "SELECT ID,Date,Deal FROM Game ORDER BY ID";

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfInfo(const QString& file, const QString& key) {
  for (const QString& line : RunTool(QStringLiteral("pdfinfo"), {file}).split(QLatin1Char('\n')))
    if (line.startsWith(key + QLatin1Char(':'))) return line.mid(key.size() + 1).trimmed();
  return {};
}

class PrintFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCoreGlobals();
    ASSERT_TRUE(dir_.isValid());
    for (int p = 0; p < 4; ++p) Seats[size_t(p)] = new TSeat(uint8_t(p));
    SetFileDialogs(&dialogs_);
    Options.PrintInfo = Options.PrintBids = Options.PrintPlays = Options.PrintDD = Options.PrintShowHCP =
        Options.PrintFourColors = Options.PrintNames = Options.PrintIDNo = true;
  }
  void TearDown() override {
    SetFileDialogs(nullptr);
    DealFile = nullptr;
    file_.reset();
    for (TSeat*& seat : Seats) {
      delete seat;
      seat = nullptr;
    }
  }
  // The three-deal fixture, or Copies copies of its second deal (boards 1..Copies).
  void Open(int Copies = 0) {
    const QString source = dir_.filePath(QStringLiteral("deals.pbn"));
    if (Copies == 0) {
      ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("hand_records/three_deals.pbn")), source));
    } else {
      QFile f(source);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      for (int b = 1; b <= Copies; ++b)
        f.write(
            QStringLiteral("[Event \"Many\"]\n[Board \"%1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
                           "[Deal \"N:T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765 "
                           "AKQJ.T98.765.432\"]\n[Contract \"3NT\"]\n[Declarer \"W\"]\n[Result \"9\"]\n\n")
                .arg(b)
                .toUtf8());
    }
    file_ = std::make_unique<TBridgeINI>(source, false);
    ASSERT_TRUE(file_->IsValid());
    DealFile = file_.get();
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  RecordingFeedback feedback_;
  ScriptedFileDialogs dialogs_;
  QTemporaryDir dir_;
  std::unique_ptr<TBridgeINI> file_;
  TDealList list_;
};

TEST_F(PrintFormTest, ManyDealsPageByTwentyFive) {
  Open(60);
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  file_->CurrentGame.ID = QStringLiteral("1");
  TPrintForm form(*file_, list_, 25);
  form.FillFirst();
  EXPECT_EQ(form.Pages().LaidOut().size(), 25);
  EXPECT_EQ(form.Pages().LaidOut().first(), QStringLiteral("1"));
  EXPECT_TRUE(form.Next25->isEnabled());
  EXPECT_FALSE(form.Prior25->isEnabled());
  form.Next25Click();
  EXPECT_EQ(form.Pages().LaidOut().first(), QStringLiteral("26"));
  EXPECT_TRUE(form.Prior25->isEnabled());
  form.Next25Click();
  EXPECT_EQ(form.Pages().LaidOut(),
            QStringList({"51", "52", "53", "54", "55", "56", "57", "58", "59", "60"}));
  EXPECT_FALSE(form.Next25->isEnabled());
  form.Prior25Click();
  EXPECT_EQ(form.Pages().LaidOut().first(), QStringLiteral("26"));
  // The layout starts over at the deal the formatter opened on, not at the page shown
  // (after new options).
  form.FillFirst();
  EXPECT_EQ(form.Pages().LaidOut().first(), QStringLiteral("1"));
  // Opened on deal 30, the page starts there; Prior 25 goes to 5, then to 1.
  file_->CurrentGame.ID = QStringLiteral("30");
  TPrintForm second(*file_, list_, 25);
  second.FillFirst();
  EXPECT_EQ(second.Pages().LaidOut().first(), QStringLiteral("30"));
  second.Prior25Click();
  EXPECT_EQ(second.Pages().LaidOut().first(), QStringLiteral("5"));
  second.Prior25Click();
  EXPECT_EQ(second.Pages().LaidOut().first(), QStringLiteral("1"));
  EXPECT_FALSE(second.Prior25->isEnabled());
  // The sheet holds the rows used, not a fixed count.
  const int rows = form.Grid->model()->rowCount();
  EXPECT_EQ(rows, form.Pages().Sheet().RowCount());
  EXPECT_LT(rows, 875);
}

// On a filtered list (every third deal) the pages follow the list's own rows.
TEST_F(PrintFormTest, AFilteredListPagesByItsRows) {
  Open(90);
  ASSERT_TRUE(list_.Load(file_->Connection,
                         QStringLiteral("SELECT ID,Date,Deal FROM Game WHERE ID % 3 = 0 ORDER BY ID")));
  ASSERT_EQ(list_.Count(), 30);
  file_->CurrentGame.ID = QStringLiteral("2");  // not in the list: the page starts at its first row
  TPrintForm form(*file_, list_, 25);
  form.FillFirst();
  EXPECT_EQ(form.Pages().LaidOut().first(), QStringLiteral("3"));
  EXPECT_EQ(form.Pages().LaidOut().last(), QStringLiteral("75"));
  form.Next25Click();
  EXPECT_EQ(form.Pages().LaidOut(), QStringList({"78", "81", "84", "87", "90"}));
  EXPECT_FALSE(form.Next25->isEnabled());
}

TEST_F(PrintFormTest, OneDealAtRowOneWithoutPaging) {
  Open();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  // The caption names the deal of the main window, loaded when the formatter opens.
  file_->LoadGame(QStringLiteral("2"), file_->CurrentGame, false);
  file_->CurrentGame.ID = QStringLiteral("2");
  TPrintForm form(*file_, list_, 1);
  form.FillFirst();
  EXPECT_EQ(form.Pages().LaidOut(), QStringList({"2"}));
  EXPECT_FALSE(form.Next25->isEnabled());
  EXPECT_FALSE(form.Prior25->isEnabled());
  EXPECT_EQ(form.Pages().Sheet().Text(0, 0), QStringLiteral("."));
  EXPECT_EQ(form.windowTitle(),
            QStringLiteral("Quorbel: Club <Night> & Pairs   -    Town Hall   -    2024.05.17"));
}

// The first start's window rectangle is 500 x 500: the window opens as wide as the page.
TEST_F(PrintFormTest, OpensAsWideAsThePage) {
  Open();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  file_->LoadGame(QStringLiteral("2"), file_->CurrentGame, false);
  file_->CurrentGame.ID = QStringLiteral("2");
  const TRect saved = Options.WindowRect(u"PrintDeals");
  Options.WindowRect(u"PrintDeals") = TRect{10, 10, 510, 510};
  {
    TPrintForm form(*file_, list_, 1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    int page = 0;
    for (int c = 0; c < form.Grid->model()->columnCount(); ++c) page += form.Grid->columnWidth(c);
    const int room =
        form.screen()->availableGeometry().width() - (form.frameGeometry().width() - form.width());
    EXPECT_GE(form.Grid->viewport()->width(), std::min(page, room - 100));
    EXPECT_GT(form.width(), 500);
    form.reject();
  }
  Options.WindowRect(u"PrintDeals") = saved;
}

// A caption of 101 characters or more drops the Site, then the Date.
TEST_F(PrintFormTest, ALongCaptionDropsTheSiteThenTheDate) {
  Open();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  TFillRecord& game = file_->CurrentGame;
  const QString gap = QStringLiteral("   -    ");
  struct Case {
    int eventLength;
    QString expected;
  } cases[] = {
      {30, QStringLiteral("Quorbel: ") + QString(30, 'e') + gap + QString(30, 's') + gap + "2024.05.17"},
      {50, QStringLiteral("Quorbel: ") + QString(50, 'e') + gap + "2024.05.17"},
      {90, QStringLiteral("Quorbel: ") + QString(90, 'e')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eventLength);
    // The record as the main window left it; each layout loads the deal over it.
    game.ID = QStringLiteral("1");
    game.Event = QString(c.eventLength, QLatin1Char('e'));
    game.Site = QString(30, QLatin1Char('s'));
    game.Date = QStringLiteral("2024.05.17");
    THandRecordPages pages(*file_, list_, 1);
    pages.FillFirst();
    EXPECT_EQ(pages.Caption(), c.expected);
    EXPECT_LT(pages.Caption().size(), 101);
  }
}

TEST_F(PrintFormTest, PrintsTwoDealsAPageOnThePaperOfTheLocale) {
  Open();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  file_->CurrentGame.ID = QStringLiteral("1");
  TPrintForm form(*file_, list_, 25);
  form.FillFirst();
  struct Case {
    QLocale locale;
    const char* size;
  } cases[] = {{QLocale(QLocale::German, QLocale::Germany), "595 x 842 pts (A4)"},
               {QLocale(QLocale::English, QLocale::UnitedStates), "612 x 792 pts (letter)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    QLocale::setDefault(c.locale);
    const QString pdf = Path(QStringLiteral("records.pdf"));
    dialogs_.QueueSave(pdf);
    feedback_.clear();
    form.PrintClick();
    ASSERT_EQ(feedback_.texts(), QStringList({QStringLiteral("PDF file created\r\n") + pdf}));
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));  // three deals, two a page
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Page size")), QLatin1String(c.size));
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Club <Night> & Pairs"));
  }
  QLocale::setDefault(QLocale::c());
  // A cancelled dialog prints nothing and says nothing.
  feedback_.clear();
  form.PrintClick();
  EXPECT_TRUE(feedback_.texts().isEmpty());
}

// Every deal of the list is printed, two to a page, whichever parts the print options
// leave out: six deals (played, unplayed, passed out, twice) make three pages, the
// first two deals on page 1, the next two on page 2, the last two on page 3.
TEST_F(PrintFormTest, EveryOptionCombinationPrintsEveryDealTwoToAPage) {
  const QString source = dir_.filePath(QStringLiteral("six.pbn"));
  {
    QFile in(FixturePath(QStringLiteral("hand_records/three_deals.pbn")));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray three = in.readAll();
    QByteArray again = three;
    for (int b = 1; b <= 3; ++b)
      again.replace(QStringLiteral("[Board \"%1\"]").arg(b).toUtf8(),
                    QStringLiteral("[Board \"%1\"]").arg(b + 3).toUtf8());
    QFile out(source);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(three + "\n" + again);
  }
  file_ = std::make_unique<TBridgeINI>(source, false);
  ASSERT_TRUE(file_->IsValid());
  DealFile = file_.get();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  ASSERT_EQ(list_.Count(), 6);
  const QString pdf = Path(QStringLiteral("six.pdf"));
  // The parts that place a block's rows: board data, play, points and names; the
  // auction and the double-dummy table lengthen it (the ID in the compass names the
  // deal on the page). Colours change no row.
  for (int bits = 0; bits < 32; ++bits) {
    Options.PrintInfo = bits & 1;
    Options.PrintPlays = bits & 2;
    Options.PrintShowHCP = bits & 4;
    Options.PrintNames = bits & 8;
    Options.PrintBids = Options.PrintDD = bits & 16;
    Options.PrintIDNo = Options.PrintFourColors = true;
    SCOPED_TRACE(QStringLiteral("info %1 plays %2 points %3 names %4 auction and table %5")
                     .arg(bits & 1)
                     .arg((bits >> 1) & 1)
                     .arg((bits >> 2) & 1)
                     .arg((bits >> 3) & 1)
                     .arg((bits >> 4) & 1)
                     .toStdString());
    file_->CurrentGame.ID = QStringLiteral("1");
    TPrintForm form(*file_, list_, 25);
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.Pages().LaidOut(), QStringList({"1", "2", "3", "4", "5", "6"}));
    QFile::remove(pdf);
    dialogs_.QueueSave(pdf);
    feedback_.clear();
    ASSERT_TRUE(form.Print->isEnabled());
    form.Print->trigger();
    ASSERT_EQ(feedback_.texts(), QStringList({QStringLiteral("PDF file created\r\n") + pdf}));
    const QStringList pages =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
      QStringList ids;
      for (const QRegularExpressionMatch& m :
           QRegularExpression(QStringLiteral("#(\\d+)")).globalMatch(pages.at(p)))
        ids << m.captured(1);
      EXPECT_EQ(ids, QStringList({QString::number(2 * p + 1), QString::number(2 * p + 2)}))
          << "page " << p + 1;
      // The mark that starts a page is not printed.
      EXPECT_FALSE(pages.at(p).contains(QRegularExpression(QStringLiteral("(^|\\n)\\.\\s"))))
          << "page " << p + 1;
    }
    form.close();
  }
}

// Two deals whose auctions carry many notes are longer than a page: the rows that do not
// fit go on to the next page instead of off the paper, and every note prints.
TEST_F(PrintFormTest, ABlockLongerThanThePageGoesOnToTheNextPage) {
  const QString source = dir_.filePath(QStringLiteral("notes.pbn"));
  {
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int b = 1; b <= 2; ++b) {
      f.write(
          QStringLiteral("[Event \"Notes\"]\n[Board \"%1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
                         "[Deal \"N:T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765 AKQJ.T98.765.432\"]\n"
                         "[Declarer \"N\"]\n[Contract \"1NT\"]\n[Result \"7\"]\n[Auction \"N\"]\n"
                         "1NT =1= Pass Pass Pass\n")
              .arg(b)
              .toUtf8());
      for (int n = 1; n <= 40; ++n)
        f.write(QStringLiteral("[Note \"%1:board %2 note %1\"]\n").arg(n).arg(b).toUtf8());
      f.write("\n");
    }
  }
  file_ = std::make_unique<TBridgeINI>(source, false);
  ASSERT_TRUE(file_->IsValid());
  DealFile = file_.get();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  file_->CurrentGame.ID = QStringLiteral("1");
  TPrintForm form(*file_, list_, 25);
  form.show();
  QApplication::processEvents();
  const QString pdf = Path(QStringLiteral("notes.pdf"));
  dialogs_.QueueSave(pdf);
  ASSERT_TRUE(form.Print->isEnabled());
  form.Print->trigger();
  ASSERT_EQ(feedback_.texts(), QStringList({QStringLiteral("PDF file created\r\n") + pdf}));
  const QString text =
      RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  for (int b = 1; b <= 2; ++b)
    for (int n : {1, 20, 40}) {
      const QString note = QStringLiteral("board %1 note %2").arg(b).arg(n);
      EXPECT_TRUE(text.contains(note)) << note.toStdString();
    }
  EXPECT_GT(PdfInfo(pdf, QStringLiteral("Pages")).toInt(), 1);
  form.close();
}

// Hand records in the language chosen in the main window: the double-dummy table's side
// titles are the language's seat letters (not the first characters of the seat names)
// and the ranks of the hands and of the play its honour letters, as the main window's
// cards show them.
TEST(PrintFormLanguage, HandRecordsUseTheLanguagesSeatAndCardLetters) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
  const QString catalogues = dir.filePath(QStringLiteral("data/Quorbel/languages"));
  QDir().mkpath(catalogues);
  const QDir source(QStringLiteral(QUORBEL_FIXTURES "/../../languages"));
  for (const QString& po : source.entryList({QStringLiteral("*.po")}))
    ASSERT_TRUE(QFile::copy(source.filePath(po), catalogues + u'/' + po));
  const QString name = dir.filePath(QStringLiteral("three.pbn"));
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("hand_records/three_deals.pbn")), name));
  Options.AskFileEXT = false;
  Options.PrintInfo = Options.PrintBids = Options.PrintPlays = Options.PrintDD = Options.PrintShowHCP =
      Options.PrintFourColors = Options.PrintNames = Options.PrintIDNo = true;
  auto window = std::make_unique<TSolver>();
  ASSERT_FALSE(window->StartupFailed);
  ASSERT_TRUE(window->OpenDealFile(name));
  RunPrintFormHook = [](QWidget* owner, int perPage) { RunPrintForm(owner, perPage); };
  struct Case {
    const char* language;  // the Language menu's item
    QStringList sides;     // the double-dummy table's titles
    const char* spades;    // North's spades of board 1: ace, king, queen, jack
    const char* played;    // the heart queen of the third trick
  } cases[] = {
      {"MenuItem47", {"NS", "EW"}, "A K D W ", "\u2665D"},  // Polish
      {"MenuItem11", {"NS", "EW"}, "A K Q J ", "\u2665Q"},  // Hebrew
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    QAction* language = window->menuBar()->findChild<QAction*>(QLatin1String(c.language));
    ASSERT_NE(language, nullptr);
    ASSERT_TRUE(language->isEnabled());
    language->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(window->ShowGame(QStringLiteral("1")));
    QAction* print = CommandNamed(*window, QStringLiteral("PrintManyHands1"));
    ASSERT_TRUE(print && print->isEnabled());
    QStringList sides;
    QStringList hands, plays;
    bool seen = false;
    // The formatter is modal: it is read while it shows, then closed with Esc.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* form = qobject_cast<TPrintForm*>(QApplication::activeModalWidget());
      if (!form || !form->isVisible()) return;
      poll.stop();
      seen = true;
      const Worksheet& sheet = form->Pages().Sheet();
      for (int r = 0; r < 40; ++r) {
        if (!sheet.Text(r, 16).isEmpty() && !sheet.Text(r, 17).isEmpty() && sheet.Text(r, 15).isEmpty())
          sides = QStringList({sheet.Text(r, 16), sheet.Text(r, 17)});
        for (int col : {2, 7, 11}) hands << sheet.Text(r, col);
        for (int col : {15, 16, 17, 18}) plays << sheet.Text(r, col);
      }
      if (sides.isEmpty()) sides << QStringLiteral("none");
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(form, &esc);
      QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(form, &up);
      if (form->isVisible()) form->reject();
    });
    poll.start(20);
    print->trigger();
    poll.stop();
    ASSERT_TRUE(seen);
    EXPECT_EQ(sides, c.sides);
    EXPECT_TRUE(hands.contains(QLatin1String(c.spades))) << hands.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(plays.contains(QString::fromUtf8(c.played))) << plays.join(QLatin1Char('|')).toStdString();
  }
  RunPrintFormHook = nullptr;
  window->LanguageClick(0);
  window.reset();
  qputenv("XDG_DATA_HOME", oldData);
}

// Long player names over the auction stay apart in the PDF: each runs on over the empty
// cells beside it and no further, and what does not fit ends in an ellipsis.
TEST_F(PrintFormTest, LongNamesOverTheAuctionElideInsteadOfOverlapping) {
  const QString source = dir_.filePath(QStringLiteral("names.pbn"));
  {
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[Event \"Long names\"]\n[Board \"1\"]\n[West \"Wilhelmina Vanderbilt-Ox\"]\n"
        "[North \"Nathaniel Montgomery-Fox\"]\n[East \"Evangeline Fitzpatrickss\"]\n"
        "[South \"Sebastian Worthington-Ye\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
        "[Deal \"N:T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765 AKQJ.T98.765.432\"]\n"
        "[Contract \"3NT\"]\n[Declarer \"N\"]\n[Result \"9\"]\n[Auction \"N\"]\n1NT Pass 3NT Pass\nPass "
        "Pass\n\n");
  }
  file_ = std::make_unique<TBridgeINI>(source, false);
  ASSERT_TRUE(file_->IsValid());
  DealFile = file_.get();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  file_->CurrentGame.ID = QStringLiteral("1");
  TPrintForm form(*file_, list_, 1);
  form.show();
  QApplication::processEvents();
  const QString pdf = Path(QStringLiteral("names.pdf"));
  dialogs_.QueueSave(pdf);
  ASSERT_TRUE(form.Print->isEnabled());
  form.Print->trigger();
  ASSERT_EQ(feedback_.texts(), QStringList({QStringLiteral("PDF file created\r\n") + pdf}));
  const QString text =
      RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // The line of the auction's names: every name begins whole, and the ones too long
  // for their room end in an ellipsis.
  QString line;
  for (const QString& l : text.split(u'\n'))
    if (l.contains(QStringLiteral("Nathaniel")) && l.contains(QStringLiteral("Sebastian"))) line = l;
  ASSERT_FALSE(line.isEmpty()) << text.toStdString();
  for (const char* start : {"Wilhelmina", "Nathaniel", "Evangeline", "Sebastian"})
    EXPECT_TRUE(line.contains(QLatin1String(start))) << line.toStdString();
  EXPECT_TRUE(line.contains(QChar(0x2026))) << line.toStdString();
  EXPECT_FALSE(line.contains(QStringLiteral("Vanderbilt-Ox"))) << line.toStdString();
  if (const QString shot = qEnvironmentVariable("QUORBEL_PDF_COPY"); !shot.isEmpty()) {
    QFile::remove(shot);
    QFile::copy(pdf, shot);
    form.resize(900, 600);
    QApplication::processEvents();
    form.grab().save(shot + QStringLiteral(".png"));
  }
}

// The print options come up where the screen shows them, wherever their owner stands.
TEST_F(PrintFormTest, ThePrintOptionsStayOnTheScreen) {
  TPrintOptionsForm options;
  options.move(9000, 9000);
  options.show();
  QApplication::processEvents();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(screen.intersects(options.geometry())) << options.x() << "," << options.y();
  options.close();
}

TEST_F(PrintFormTest, SavesSpreadsheetsAndNamesTheFormat) {
  Open();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  file_->CurrentGame.ID = QStringLiteral("1");
  TPrintForm form(*file_, list_, 25);
  form.FillFirst();
  for (const char* name : {"records.xlsx", "records.ods"}) {
    SCOPED_TRACE(name);
    const QString target = Path(QLatin1String(name));
    dialogs_.QueueSave(target);
    feedback_.clear();
    form.CopytoXLSClick();
    const QString ext = QStringLiteral(".") + QFileInfo(target).suffix().toUpper();
    EXPECT_EQ(feedback_.texts(), QStringList({ext + QStringLiteral(" file written\r\n") + target}));
    EXPECT_TRUE(QFile::exists(target));
  }
  EXPECT_TRUE(dialogs_.Calls().last().Request.FileName.endsWith(QStringLiteral("deals.xlsx")));
  dialogs_.QueueSave(Path(QStringLiteral("records.xls")));
  feedback_.clear();
  form.CopytoXLSClick();
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(feedback_.texts().first().startsWith(QStringLiteral("Error raised, with message : ")));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("records.xls"))));
}

// A print that cannot be written (a full disk, a folder the user may not write) leaves
// the file that was there and says why; no "PDF file created".
TEST_F(PrintFormTest, AFailedPrintKeepsTheOldFileAndSaysWhy) {
  Open();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  file_->CurrentGame.ID = QStringLiteral("1");
  TPrintForm form(*file_, list_, 25);
  form.FillFirst();
  const QByteArray old = QByteArrayLiteral("an older print");
  const QString pdf = Path(QStringLiteral("old.pdf"));
  {
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  dialogs_.QueueSave(pdf);
  {
    FileSizeLimit limit(2048);
    form.PrintClick();
  }
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_FALSE(feedback_.texts().first().contains(QStringLiteral("PDF file created")));
  EXPECT_TRUE(feedback_.texts().first().contains(pdf));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), old);

  const QString locked = Path(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(locked));
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QString error;
  const bool printed =
      PrintWorksheetToPdf(form.Pages().Sheet(), locked + QStringLiteral("/x.pdf"), {}, &error);
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // Root writes anywhere; the check means something only for other users.
  if (getuid() != 0) {
    EXPECT_FALSE(printed);
    EXPECT_TRUE(error.contains(QStringLiteral("x.pdf")));
  }
}

// The page on screen as on paper: the compass frame drawn thick and black, a bid's
// heart red beside its black level.
TEST_F(PrintFormTest, TheGridPaintsFramesAndRedSuits) {
  Open();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  file_->CurrentGame.ID = QStringLiteral("1");
  TPrintForm form(*file_, list_, 25);
  form.resize(1150, 760);
  form.FillFirst();
  form.show();
  const Worksheet& sheet = form.Pages().Sheet();
  int frameRow = -1, bidRow = -1, bidColumn = -1;
  for (auto it = sheet.Cells().cbegin(); it != sheet.Cells().cend(); ++it) {
    if (frameRow < 0 && it->Borders == (BorderTop | BorderLeft)) frameRow = Worksheet::RowOf(it.key());
    if (bidRow < 0 && it->IsRich() && it->Text() == QStringLiteral("1\u2665(1)")) {
      bidRow = Worksheet::RowOf(it.key());
      bidColumn = Worksheet::ColumnOf(it.key());
    }
  }
  ASSERT_GE(frameRow, 0);
  ASSERT_GE(bidRow, 0);
  const QImage image = form.Grid->viewport()->grab().toImage();
  const QRect frame = form.Grid->visualRect(form.Grid->model()->index(frameRow, 6));
  EXPECT_EQ(QColor(image.pixel(frame.left() + 1, frame.center().y())), QColor(Qt::black));
  EXPECT_EQ(QColor(image.pixel(frame.center().x(), frame.top() + 1)), QColor(Qt::black));
  const QRect bid = form.Grid->visualRect(form.Grid->model()->index(bidRow, bidColumn));
  int red = 0, dark = 0;
  for (int x = bid.left(); x <= bid.right(); ++x)
    for (int y = bid.top(); y <= bid.bottom(); ++y) {
      const QColor c(image.pixel(x, y));
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
      if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++dark;
    }
  EXPECT_GT(red, 5);
  EXPECT_GT(dark, 5);
}

// The saved page read back by a reader other than ours: openpyxl for the .xlsx (its
// rich text flattened, so the red runs are read in the shared strings), the XML of the
// .ods; names with "<" and "&" come back as they were. The .ods page is also read as a
// spreadsheet reader lays it out: its column widths and every cell's frame.
TEST_F(PrintFormTest, SavedPageReadsBack) {
  Open();
  ASSERT_TRUE(list_.Load(file_->Connection, QLatin1String(kAllGames)));
  file_->CurrentGame.ID = QStringLiteral("1");
  THandRecordPages pages(*file_, list_, 25);
  pages.FillFirst();
  const QString xlsx = Path(QStringLiteral("page.xlsx"));
  const QString ods = Path(QStringLiteral("page.ods"));
  QString error;
  ASSERT_TRUE(SaveWorksheet(pages.Sheet(), xlsx, &error)) << error.toStdString();
  ASSERT_TRUE(SaveWorksheet(pages.Sheet(), ods, &error)) << error.toStdString();
  const QString script = QStringLiteral(R"(
import sys, zipfile, openpyxl
b = openpyxl.load_workbook(sys.argv[1]); s = b.active
print("A1", s["A1"].value)
print("P2", s["P2"].value)
print("merges", len(s.merged_cells.ranges))
print("widthH", round(s.column_dimensions["H"].width, 1))
print("G7", s["G7"].border.top.style, s["G7"].border.left.style)
print("H7", s["H7"].font.b, s["H7"].font.color.rgb)
print("H8", s["H8"].value, s["H8"].font.sz)
shared = zipfile.ZipFile(sys.argv[1]).read("xl/sharedStrings.xml").decode()
print("redrun", 'FFFF0000' in shared and '<t>\u2665</t>' in shared)
z = zipfile.ZipFile(sys.argv[2])
print("mimetype", z.namelist()[0], z.read("mimetype").decode())
content = z.read("content.xml").decode()
print("odsname", "Wendy &lt;W&amp;D&gt;" in content)
print("odsspan", content.count("<text:span") > 0)
print("odsmerge", content.count('table:number-rows-spanned="2"'))
# The real page as a reader lays it out: repeated columns, rows and cells counted,
# covered cells in their places, each style looked up by its name.
import xml.etree.ElementTree as ET
T = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
S = "{urn:oasis:names:tc:opendocument:xmlns:style:1.0}"
F = "{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}"
root = ET.fromstring(z.read("content.xml"))
styles = {e.get(S + "name"): e for e in root.iter(S + "style")}
def props(name, kind):
  e = styles[name].find(S + kind) if name in styles else None
  return e.attrib if e is not None else {}
table = next(root.iter(T + "table"))
cols = []
for c in table.iter(T + "table-column"):
  cols += [c.get(T + "style-name")] * int(c.get(T + "number-columns-repeated", "1"))
print("odswidths", *[round(float(w[:-2]) * 96) if w.endswith("in") else w
      for w in (props(c, "table-column-properties").get(S + "column-width", "") for c in cols[:19])])
rows = []
for r in table.iter(T + "table-row"):
  cells = []
  for c in r:
    if c.tag in (T + "table-cell", T + "covered-table-cell"):
      cells += [c] * int(c.get(T + "number-columns-repeated", "1"))
  rows += [cells] * int(r.get(T + "number-rows-repeated", "1"))
sides = ("top", "left", "right", "bottom")
def odsBorders(row, column):
  p = props(rows[row][column].get(T + "style-name"), "table-cell-properties")
  return [side for side in sides if p.get(F + "border-" + side) == "2.5pt solid #000000"]
print("odsG7", *odsBorders(6, 6))
# Every cell framed as the .xlsx frames it, merged cells aside.
from openpyxl.cell.cell import MergedCell
framed = differ = 0
for r, cells in enumerate(rows):
  for c in range(len(cells)):
    x = s.cell(row=r + 1, column=c + 1)
    if isinstance(x, MergedCell) or cells[c].tag == T + "covered-table-cell": continue
    mine = odsBorders(r, c)
    theirs = [side for side in sides if getattr(x.border, side).style == "thick"]
    framed += bool(mine)
    differ += mine != theirs
print("odsframed", framed > 20, "differ", differ)
)");
  const QStringList out =
      RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, xlsx, ods})
          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QStringList expected = {
      "A1 .",
      "P2 Wendy <W&D>",
      "merges 9",
      "widthH 10.0",
      "G7 thick thick",
      "H7 True FFFF0000",
      "H8 #1 14.0",
      "redrun True",
      "mimetype mimetype application/vnd.oasis.opendocument.spreadsheet",
      "odsname True",
      "odsspan True",
      "odsmerge 9",
      // The formatter's column widths in screen pixels, as the page shows them.
      "odswidths 18 19 24 29 55 15 19 70 20 6 19 65 76 9 15 70 70 70 70",
      "odsG7 top left",
      "odsframed True differ 0",
  };
  EXPECT_EQ(out, expected) << out.join(QLatin1Char('|')).toStdString();
}

}  // namespace
