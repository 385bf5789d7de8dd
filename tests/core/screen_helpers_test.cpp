/*
 * Checks the screen, keyboard, sound, help, printer and folder helpers through their public calls.
 * Several tests replace a process-wide setting or handler: ScreenDPI, the beep handler, the URL
 * opener, the system version, the printer list, and the HOME and XDG_CONFIG_HOME variables. Each
 * of these tests puts the setting back before it ends, so later tests see the default again. The
 * help tests write fake help books into a temporary folder. They record each URL the installed
 * opener is asked to open instead of starting a program.
 */
#include "core/screen_helpers.h"

#include "common/fixtures.h"
#include "core/pdf_printer_error.h"
#include "core/recording_feedback.h"
#include "core/suit_markup_paint.h"
#include "platform/help_viewer.h"
#include "platform/pdf_printer.h"
#include "platform/printers.h"
#include "platform/shell_open.h"
#include "platform/sound.h"
#include "platform/special_folders.h"
#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <utility>

namespace {

// The expected values follow value × dpi / 96 × (100 + zoom) / 100, truncated toward zero. For
// example, 9 at 144 dpi with zoom 10 gives 9 × 1.5 × 1.1 = 14.85, which becomes 14, and 3 at 120
// dpi gives 3.75, which becomes 3. In the last case 20000000 × 192 alone is beyond the 32-bit int
// range, so the expected 64000000 only holds if the result is not wrapped.
TEST(ScreenScaling, ScaleForZoomScalesToDensityAndZoomTruncating) {
  struct Case {
    const char* id;
    int dpi, value, zoom, expected;
  } cases[] = {
      {"96 dpi", 96, 10, 0, 10},           {"120 dpi", 120, 10, 0, 12},
      {"zoom 50", 96, 10, 50, 15},         {"zoom -40", 96, 10, -40, 6},
      {"truncates", 120, 3, 0, 3},         {"144 dpi zoom 10", 144, 9, 10, 14},
      {"negative value", 96, -10, 0, -10}, {"large value", 192, 20000000, 60, 64000000},
  };
  // ScreenDPI is a global read by both helpers, so it is saved here and restored after the loop
  // for the tests that follow.
  const int saved = ScreenDPI;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ScreenDPI = c.dpi;
    EXPECT_EQ(ScaleForZoom(c.value, c.zoom), c.expected);
    // Both variants must agree on every case, so they can be swapped for one another.
    EXPECT_EQ(ScaleForZoomAlt(c.value, c.zoom), c.expected);
  }
  ScreenDPI = saved;
}

// Each screen pixel is 600 / 96 = 6.25 printer dots, and an exact half rounds to the even
// neighbour. So 2 gives 12.5, which becomes 12; 6 gives 37.5, which becomes 38; 10 gives 62.5,
// which becomes 62; and -2 gives -12.
TEST(ScreenScaling, ScreenToPrinterRoundsHalvesToEven) {
  struct Case {
    int value, dots;
  } cases[] = {{96, 600}, {1, 6}, {0, 0}, {2, 12}, {6, 38}, {10, 62}, {14, 88}, {40, 250}, {-2, -12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ScreenToPrinter(c.value), c.dots);
    EXPECT_EQ(ScreenToPrinterAlt(c.value), c.dots);
  }
}

// A window is reset only when more than half of its width lies past the left or right screen edge.
// For example, 400 wide at x = 1720 is exactly 200 off and stays, while x = 1721 is 201 off and is
// reset. The reset rectangle starts at (10, 10) and reaches half the screen's width and height.
// Vertical position is not checked, so a window far below the screen keeps its place.
TEST(WindowPlacement, KeepOnScreenPullsBackWindowsMoreThanHalfOff) {
  const QSize screen(1920, 1080);
  const QRect reset(10, 10, 960 - 10, 540 - 10);  // Right 960, Bottom 540
  struct Case {
    const char* id;
    QRect bounds, expected;
  } cases[] = {
      {"half off right", QRect(1920 - 100, 50, 400, 300), reset},
      {"exactly half off right", QRect(1920 - 200, 50, 400, 300), QRect(1920 - 200, 50, 400, 300)},
      {"one past half right", QRect(1920 - 199, 50, 400, 300), reset},
      {"exactly half off left", QRect(-200, 50, 400, 300), QRect(-200, 50, 400, 300)},
      {"one past half left", QRect(-201, 50, 400, 300), reset},
      {"on screen", QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
      {"below the screen stays", QRect(100, 5000, 400, 300), QRect(100, 5000, 400, 300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(KeepOnScreenRect(c.bounds, screen), c.expected);
  }
}

// Indexes 0 to 13 each have their own name, and any index outside that range, above or below,
// falls back to the generic name at index 0.
TEST(SystemNames, WindowsVersionNames) {
  const char* names[] = {"Windows ",       "Win95",      "WinNT",      "Win98",
                         "WinME",          "Win2000",    "WinXP",      "Windows Server 2003 ",
                         "Windows Vista ", "Windows 7 ", "Windows 8 ", "Windows 8.1 ",
                         "Windows 10 ",    "Windows 11 "};
  for (int version = 0; version <= 13; ++version) {
    SCOPED_TRACE(version);
    EXPECT_EQ(WindowsVersionName(version), names[version]);
  }
  EXPECT_EQ(WindowsVersionName(14), "Windows ");
  EXPECT_EQ(WindowsVersionName(-1), "Windows ");
  // With no argument the name of the running system is returned, which differs by host, so only
  // its first letter is checked.
  EXPECT_TRUE(WindowsVersionName().startsWith('W'));
}

// In the version numbering of the previous test, zoom is refused for versions 1 and 7 and allowed
// for 0, 8 and 13.
TEST(SystemNames, ZoomNeedsVistaOrAnotherSystem) {
  for (const auto& [version, can] : {std::pair{0, true}, {1, false}, {7, false}, {8, true}, {13, true}}) {
    SCOPED_TRACE(version);
    platform::SetWindowsVersion(version);
    EXPECT_EQ(CanApplyZoom(), can);
  }
  // Setting -1 last leaves no forced version for later tests, and zoom is then allowed.
  platform::SetWindowsVersion(-1);
  EXPECT_TRUE(CanApplyZoom());
}

// Letters come out in lower case unless Shift is held, and a Latin-1 key code gives that
// character. Escape, Return and Backspace give their control characters. Dead keys, function keys,
// a modifier pressed alone and the raw code 0x7F all give QChar(0), meaning no character was
// typed.
TEST(Keyboard, KeyToCharGivesTheTypedCharacter) {
  struct Case {
    const char* id;
    int key;
    Qt::KeyboardModifiers modifiers;
    QChar expected;
  } cases[] = {
      {"letter", Qt::Key_A, Qt::NoModifier, 'a'},
      {"shifted letter", Qt::Key_S, Qt::ShiftModifier, 'S'},
      {"digit", Qt::Key_5, Qt::NoModifier, '5'},
      {"blank", Qt::Key_Space, Qt::NoModifier, ' '},
      {"comma", Qt::Key_Comma, Qt::NoModifier, ','},
      {"latin-1", Qt::Key_Eacute, Qt::NoModifier, QChar(0xC9)},
      {"escape", Qt::Key_Escape, Qt::NoModifier, QChar(27)},
      {"return", Qt::Key_Return, Qt::NoModifier, QChar(13)},
      {"backspace", Qt::Key_Backspace, Qt::NoModifier, QChar(8)},
      {"dead key", Qt::Key_Dead_Acute, Qt::NoModifier, QChar(0)},
      {"function key", Qt::Key_F1, Qt::NoModifier, QChar(0)},
      {"shift alone", Qt::Key_Shift, Qt::ShiftModifier, QChar(0)},
      {"delete", 0x7F, Qt::NoModifier, QChar(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(KeyToChar(c.key, c.modifiers), c.expected);
  }
}

// The handler appends to a local list by reference, so it is removed before the list goes out of
// scope. The warning beep arrives as (0, 0), and a tone with zero frequency or zero duration never
// reaches the handler.
TEST(Sound, BeepsReachTheInstalledHandler) {
  QList<std::pair<int, int>> beeps;
  platform::SetBeepHandler([&](int f, int d) { beeps.append({f, d}); });
  WarningBeep();
  PlayBeep(275, 120);
  PlayBeep(0, 120);  // no tone without a frequency
  PlayBeep(440, 0);
  platform::SetBeepHandler({});
  EXPECT_EQ(beeps, (QList<std::pair<int, int>>{{0, 0}, {275, 120}}));
}

// ---- Help ----------------------------------------------------------------------------

class HelpTopics : public ::testing::Test {
 protected:
  // The opener records every URL and answers with openerWorks_, so a test can make every attempt
  // to open a page fail.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    platform::SetUrlOpener([this](const QUrl& url) {
      opened_.append(url);
      return openerWorks_;
    });
  }
  // Clearing the opener keeps the lambda, which captures this, from being called after the fixture
  // is destroyed.
  void TearDown() override { platform::SetUrlOpener({}); }

  // Parent folders are created first because QFile does not create them. An ASSERT failure here
  // ends only this helper, not the calling test.
  void WritePage(const QString& relative) {
    const QString path = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
  }

  QTemporaryDir dir_;
  QList<QUrl> opened_;
  bool openerWorks_ = true;
};

// A help file "<dir>/Name.chm" maps to pages under "<dir>/help/Name/". Topic 1000 opens 1000.html.
// Topic 4444 has no page and topic 0 names no page, and both open index.html instead. The first
// call uses a backslash separator and still resolves to the same folder.
TEST_F(HelpTopics, OpensTheTopicPageOrTheBookIndex) {
  WritePage("help/QuorbelHelp/index.html");
  WritePage("help/QuorbelHelp/1000.html");
  RecordingFeedback feedback;
  // Callers written for Windows join folder and file with a backslash.
  ShowHelpTopic(dir_.path() + "\\QuorbelHelp.chm", 1000);
  ShowHelpTopic(dir_.path() + "/QuorbelHelp.chm", 4444);
  ShowHelpTopic(dir_.path() + "/QuorbelHelp.chm", 0);
  EXPECT_TRUE(feedback.messages().isEmpty());
  ASSERT_EQ(opened_.size(), 3);
  EXPECT_EQ(opened_[0], QUrl::fromLocalFile(dir_.filePath("help/QuorbelHelp/1000.html")));
  EXPECT_EQ(opened_[1], QUrl::fromLocalFile(dir_.filePath("help/QuorbelHelp/index.html")));
  EXPECT_EQ(opened_[2], QUrl::fromLocalFile(dir_.filePath("help/QuorbelHelp/index.html")));
}

// A folder holding only a topic page counts as missing help, because index.html decides whether
// the book exists. The message names that index page in native separators and never the .chm name,
// even when the file name is empty. The opener is never called when the help is missing.
TEST_F(HelpTopics, MissingHelpSaysSoAndNamesThePageLookedFor) {
  WritePage("help/QuorbelHelp/1000.html");  // a topic without the book's index is no book
  RecordingFeedback feedback;
  const struct {
    QString file;
    QString page;
  } cases[] = {
      {dir_.path() + "/CustomQuorbelDealer.chm", dir_.filePath("help/CustomQuorbelDealer/index.html")},
      {dir_.path() + "/QuorbelHelp.chm", dir_.filePath("help/QuorbelHelp/index.html")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    feedback.clear();
    ShowHelpTopic(c.file, 1000);
    // The pages are what is missing; no compiled help file exists on this system.
    EXPECT_EQ(feedback.texts(), QStringList{"Help File not found.\n\n" + QDir::toNativeSeparators(c.page)});
    EXPECT_FALSE(feedback.texts().join(QString()).contains(".chm"));
  }
  feedback.clear();
  ShowHelpTopic(QString(), 1000);
  ASSERT_EQ(feedback.texts().size(), 1);
  EXPECT_TRUE(feedback.texts().first().startsWith("Help File not found."));
  EXPECT_FALSE(feedback.texts().first().contains(".chm"));
  EXPECT_TRUE(opened_.isEmpty());
}

// With the opener failing, the page goes to the viewer set by SetHelpPageViewer. The single
// recorded URL shows the opener was still tried first. Topic 1000 has no page here, so the viewer
// gets index.html.
TEST_F(HelpTopics, APageNoProgramOpensGoesToTheProgramsOwnView) {
  WritePage("help/QuorbelHelp/index.html");
  openerWorks_ = false;
  RecordingFeedback feedback;
  QList<QUrl> viewed;
  SetHelpPageViewer([&viewed](const QUrl& page) { viewed.append(page); });
  ShowHelpTopic(dir_.path() + "/QuorbelHelp.chm", 1000);
  SetHelpPageViewer({});
  EXPECT_EQ(opened_.size(), 1);
  EXPECT_EQ(viewed, QList<QUrl>{QUrl::fromLocalFile(dir_.filePath("help/QuorbelHelp/index.html"))});
  EXPECT_TRUE(feedback.messages().isEmpty());
  // Without a view of its own the program says no program opened the page, naming it.
  ShowHelpTopic(dir_.path() + "/QuorbelHelp.chm", 1000);
  EXPECT_EQ(feedback.texts(),
            QStringList{"No program could open this file:\n\n" +
                        QDir::toNativeSeparators(dir_.filePath("help/QuorbelHelp/index.html"))});
}

TEST_F(HelpTopics, TheProgramsHelpBooksArePresent) {
  // The pages that are copied beside the program.
  const QString program = QDir(FixturePath("../..")).absolutePath();
  for (const char* book : {"QuorbelHelp", "CustomQuorbelDealer"}) {
    SCOPED_TRACE(book);
    EXPECT_FALSE(platform::HelpTopicUrl(program + "/" + book + ".chm", 1000).isEmpty());
  }
}

// ---- Printers ------------------------------------------------------------------------

TEST(PdfPrinterChoice, ChoosesTheBuiltInPdfPrinterFirst) {
  // The index of the built-in PDF printer's name is chosen wherever it appears, and a later such
  // name replaces an earlier one. Otherwise the first name containing "PDF" wins, with case
  // mattering. An empty list, or one with no match, gives -1.
  struct Case {
    const char* id;
    QStringList names;
    int chosen;
  } cases[] = {
      {"later Microsoft wins", {"CutePDF Writer", "Microsoft Print to PDF"}, 1},
      {"Microsoft before other PDF", {"Microsoft Print to PDF", "CutePDF Writer"}, 0},
      {"later Microsoft replaces earlier", {"Microsoft Print to PDF", "Microsoft Print to PDF (copy)"}, 1},
      {"first other PDF", {"HP LaserJet", "PDF24", "CutePDF Writer"}, 1},
      {"none", {"HP LaserJet", "Canon"}, -1},
      {"case matters", {"pdf printer"}, -1},
      {"empty", {}, -1},
      {"the program's own", {"PDF24", platform::kPdfPrinterName}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ChoosePDFPrinter(c.names), c.chosen);
  }
}

// With no PDF printer installed, the call fails, the current printer stays on the first name and
// one message explains what to install. After ResetPrinterNames the default list is in force
// again, and the program's own PDF printer becomes current with no message.
TEST(PdfPrinterChoice, SelectPdfPrinterMakesItCurrentOrExplains) {
  RecordingFeedback feedback;
  platform::SetPrinterNames({"HP LaserJet", "Canon"});
  EXPECT_FALSE(SelectPDFPrinter());
  EXPECT_EQ(platform::CurrentPrinterName(), "HP LaserJet");
  EXPECT_EQ(feedback.texts(),
            QStringList{"\"Microsoft Print to PDF\" or another PDF printer should be installed"});

  feedback.clear();
  platform::ResetPrinterNames();
  EXPECT_TRUE(SelectPDFPrinter());
  EXPECT_EQ(platform::CurrentPrinterName(), platform::kPdfPrinterName);
  EXPECT_TRUE(feedback.messages().isEmpty());
}

TEST(PdfPrinter, PrintsATestPageToAPdfFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("test page.pdf");
  platform::TPdfPrinter printer(file);
  printer.SetTitle("Test page");
  ASSERT_TRUE(printer.BeginDoc()) << PdfPrinterError(printer).toStdString();
  EXPECT_TRUE(printer.Printing());
  // A4 at 600 dots per inch.
  EXPECT_NEAR(printer.PageWidth(), 4960, 5);
  EXPECT_NEAR(printer.PageHeight(), 7016, 5);
  QPainter* canvas = printer.Canvas();
  ASSERT_NE(canvas, nullptr);
  QFont font("DejaVu Sans");
  font.setPointSize(12);
  canvas->setFont(font);
  // Layout is given in screen pixels and converted to printer dots, so 40, 60, 400 and 20 become
  // 250, 375, 2500 and 125.
  const QRect line(ScreenToPrinter(40), ScreenToPrinter(60), ScreenToPrinter(400), ScreenToPrinter(20));
  EXPECT_GT(DrawMarkupText(*canvas, line, 0, 0, "4!S 3!H", true, true), 0);
  // Two pages are drawn, so the PDF's page tree must report "/Count 2".
  EXPECT_TRUE(printer.NewPage());
  canvas->drawText(line, Qt::AlignLeft, "Second page");
  EXPECT_TRUE(printer.EndDoc());
  EXPECT_FALSE(printer.Printing());
  // After EndDoc the painter is released, and Canvas gives null until another BeginDoc.
  EXPECT_EQ(printer.Canvas(), nullptr);

  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF")) << bytes.left(16).toStdString();
  EXPECT_TRUE(bytes.contains("/Count 2"));
}

// The folder in the path does not exist, so BeginDoc fails with CannotWrite and the message
// contains the file name. NewPage and EndDoc then fail because no document is open. A printer
// built without a file name fails with NoFileName instead.
TEST(PdfPrinter, UnwritableFileIsReportedAndLeavesNothingOpen) {
  QTemporaryDir dir;
  platform::TPdfPrinter printer(dir.filePath("no such folder/out.pdf"));
  EXPECT_FALSE(printer.BeginDoc());
  EXPECT_EQ(printer.Failure(), platform::TPdfFailure::CannotWrite);
  EXPECT_TRUE(PdfPrinterError(printer).contains(printer.FileName())) << PdfPrinterError(printer).toStdString();
  EXPECT_FALSE(printer.Printing());
  EXPECT_FALSE(printer.NewPage());
  EXPECT_FALSE(printer.EndDoc());

  platform::TPdfPrinter unnamed;
  EXPECT_FALSE(unnamed.BeginDoc());
  EXPECT_EQ(unnamed.Failure(), platform::TPdfFailure::NoFileName);
  EXPECT_FALSE(PdfPrinterError(unnamed).isEmpty());
}

// The printer is destroyed while printing. The file must still be a complete PDF that ends with
// the "%%EOF" trailer.
TEST(PdfPrinter, DocumentLeftOpenIsFinishedOnDestruction) {
  QTemporaryDir dir;
  const QString file = dir.filePath("open.pdf");
  {
    platform::TPdfPrinter printer(file);
    ASSERT_TRUE(printer.BeginDoc());
    printer.Canvas()->drawLine(0, 0, 600, 600);
  }
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
}

// ---- Folders -------------------------------------------------------------------------

// Points the home and XDG folders at a temporary folder for one test.
class TemporaryHome {
 public:
  // Both variables are saved before either is overwritten, and the destructor writes the saved
  // values back.
  explicit TemporaryHome(const QString& home) {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) saved_.append({name, qgetenv(name)});
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
  }
  ~TemporaryHome() {
    for (const auto& [name, value] : saved_) qputenv(name, value);
  }

 private:
  QList<std::pair<const char*, QByteArray>> saved_;
};

// The temporary home starts empty, so finding a folder afterwards shows that DownloadsFolder
// creates it. The comparison with the exact path also shows there is no trailing separator.
TEST(Folders, DownloadsFolderIsCreatedAndHasNoTrailingSeparator) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TemporaryHome home(dir.path());
  const QString downloads = DownloadsFolder();
  EXPECT_EQ(downloads, QDir::toNativeSeparators(dir.path() + "/Downloads"));
  EXPECT_TRUE(QFileInfo(downloads).isDir());
}

// Folders are looked up by number: 0x28 gives HOME, 0x05 gives some folder, and an unknown number
// gives an empty string. The combined number 0x1A | 0x8000 gives XDG_CONFIG_HOME, and that folder
// exists after the call even though the temporary home started empty.
TEST(Folders, SpecialFoldersByShellNumber) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TemporaryHome home(dir.path());
  EXPECT_EQ(platform::StandardFolderPath(0x28), dir.path());   // profile
  EXPECT_FALSE(platform::StandardFolderPath(0x05).isEmpty());  // documents
  EXPECT_TRUE(platform::StandardFolderPath(0x7777).isEmpty());
  const QString appData = platform::StandardFolderPath(0x1A | 0x8000);
  EXPECT_EQ(appData, dir.path() + "/.config");
  EXPECT_TRUE(QFileInfo(appData).isDir());
}

}  // namespace
