// Print Screen to PDF, the deal on the clipboard, and the Help menu's documents.
#include "common/file_size_limit.h"
#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/screen_pdf.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"
#include "platform/shell_open.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Returns an empty array when the file can't be opened, so a missing file compares unequal to any
// expected content.
QByteArray ReadAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture that does not compress away, so that its page is larger than a few kB.
QImage Picture(int w, int h) {
  // Random pixels keep compression from shrinking the page, so the size limits below cut it.
  QImage image(w, h, QImage::Format_RGB32);
  // The fixed seed draws the same pixels on every run, so the page sizes the tests depend on stay
  // the same.
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A linear congruential step; unsigned arithmetic wraps it modulo 2^32.
      seed = seed * 1664525u + 1013904223u;
      // The top 24 bits of the state fill the RGB channels, and alpha is forced to opaque.
      image.setPixel(x, y, 0xFF000000u | (seed >> 8));
    }
  return image;
}

// The page's width and height in points as the file's MediaBox gives them.
QSizeF MediaBox(const QByteArray& pdf) {
  // Matches only a box whose origin is 0 0 and captures the two numbers after it. Being static,
  // the pattern is compiled once.
  static const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
  const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
  // On no match the size is empty, which fails the width and height checks.
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

}  // namespace

// The US, Canadian and Mexican locales get Letter; the other locales listed get A4.
TEST(ScreenPdf, PaperFollowsTheLocale) {
  struct Case {
    const char* Locale;
    QPageSize::PageSizeId Paper;
  } cases[] = {{"en_US", QPageSize::Letter}, {"en_CA", QPageSize::Letter}, {"es_MX", QPageSize::Letter},
               {"de_DE", QPageSize::A4},     {"en_GB", QPageSize::A4},     {"fr_FR", QPageSize::A4},
               {"ru_RU", QPageSize::A4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Locale);
    EXPECT_EQ(LocalePaperSize(QLocale(QString::fromLatin1(c.Locale))), c.Paper);
  }
}

TEST(ScreenPdf, OneLandscapePageOfTheChosenPaper) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const auto paper : {QPageSize::A4, QPageSize::Letter}) {
    // The paper's enum value goes into the name, so the two files differ.
    const QString name = dir.filePath(QStringLiteral("screen%1.pdf").arg(int(paper)));
    QString reason;
    ASSERT_TRUE(WriteScreenPdf(Picture(1190, 600), name, paper, reason)) << reason.toStdString();
    const QByteArray pdf = ReadAll(name);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const QSizeF points = QPageSize(paper).size(QPageSize::Point);
    const QSizeF box = MediaBox(pdf);
    EXPECT_NEAR(box.width(), points.height(), 1.0);  // landscape: the long side across
    EXPECT_NEAR(box.height(), points.width(), 1.0);
    // The three forms cover what may follow the page type; "/Type /Pages" has an 's' after "Page"
    // and so matches none of them.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
  }
}

// A write that fails part way must leave an existing file unchanged, byte for byte, and fill in
// the reason.
TEST(ScreenPdf, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("screen.pdf"));
  {
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old file");
  }
  QString reason;
  // A probe at the same size shows the page is over 8 kB, so the 4096-byte limit below surely cuts
  // it. The probe is removed afterwards so the final folder listing holds only the old file.
  ASSERT_TRUE(
      WriteScreenPdf(Picture(800, 500), dir.filePath(QStringLiteral("probe.pdf")), QPageSize::A4, reason));
  ASSERT_GT(QFileInfo(dir.filePath(QStringLiteral("probe.pdf"))).size(), 8192);
  ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("probe.pdf"))));
  {
    FileSizeLimit full(4096);  // a full disk: the page is larger
    EXPECT_FALSE(WriteScreenPdf(Picture(800, 500), name, QPageSize::A4, reason));
  }
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_EQ(ReadAll(name), QByteArray("the old file"));
  // A small page too, which a buffered write would have cut unseen.
  reason.clear();
  {
    FileSizeLimit full(64);
    // Even an 8 by 5 picture gives a page of more than 64 bytes, so this write must fail and
    // report why.
    EXPECT_FALSE(WriteScreenPdf(Picture(8, 5), name, QPageSize::A4, reason));
  }
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_EQ(ReadAll(name), QByteArray("the old file"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
            QStringList{QStringLiteral("screen.pdf")});  // no leftovers
  // A folder that cannot be written (here a file stands where the folder should be).
  reason.clear();
  // The old file stands where a folder is expected, so no file can be created under it.
  EXPECT_FALSE(WriteScreenPdf(Picture(80, 50), name + QStringLiteral("/inside.pdf"), QPageSize::A4, reason));
  EXPECT_FALSE(reason.isEmpty());
  // An empty image is refused as well.
  EXPECT_FALSE(WriteScreenPdf(QImage(), dir.filePath(QStringLiteral("none.pdf")), QPageSize::A4, reason));
}

// Each test gets scripted file dialogs and a URL opener that records URLs and opens nothing.
// TearDown undoes both and clears DonatePage, because all three are global and would otherwise
// carry into later tests.
class SolverCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetFileDialogs(&dialogs);
    platform::SetUrlOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
    window = std::make_unique<TSolver>();
    ASSERT_FALSE(window->StartupFailed);
    window->resize(900, 600);
  }
  void TearDown() override {
    window.reset();
    SetFileDialogs(nullptr);
    platform::SetUrlOpener({});
    Options.DonatePage.clear();
  }
  // Asserts the command exists and is enabled before triggering it, so a disabled command fails
  // the test instead of silently doing nothing.
  void Trigger(const char* name) {
    QAction* a = CommandNamed(*window, QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  QTemporaryDir dir;
  ScriptedFileDialogs dialogs;
  RecordingFeedback feedback;
  QList<QUrl> opened;
  std::unique_ptr<TSolver> window;
};

TEST_F(SolverCommands, PrintScreenWritesTheFileTheUserNamedAndSaysSoOnlyThen) {
  // The screen is printed once a deal file is open.
  EXPECT_FALSE(CommandNamed(*window, QStringLiteral("Print1"))->isEnabled());
  const QString source = dir.filePath(QStringLiteral("rules.pbn"));
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
  ASSERT_TRUE(window->OpenDealFile(source));
  feedback.clear();
  const QString name = dir.filePath(QStringLiteral("table.pdf"));
  // One queued answer for the next save dialog: the name the user would type.
  dialogs.QueueSave(name);
  Trigger("Print1");
  ASSERT_EQ(dialogs.Calls().size(), 1);
  EXPECT_TRUE(dialogs.Calls()[0].Save);
  EXPECT_EQ(dialogs.Calls()[0].Request.DefaultSuffix, QStringLiteral("pdf"));
  EXPECT_TRUE(ReadAll(name).startsWith("%PDF-"));
  ASSERT_EQ(feedback.texts().size(), 1);
  // The success message shows the path with the platform's native separators.
  EXPECT_EQ(feedback.texts()[0], QStringLiteral("PDF file created\n\n") + QDir::toNativeSeparators(name));
  // A copy to look at (pdfinfo, pdftoppm) when asked for.
  if (const QString shots = qEnvironmentVariable("QUORBEL_SCREENSHOT_DIR"); !shots.isEmpty())
    QFile::copy(name, QDir(shots).filePath(QStringLiteral("print_screen.pdf")));

  // Cancelled: nothing written, nothing said.
  Trigger("Print1");
  // Still one message: a cancelled save adds none.
  EXPECT_EQ(feedback.texts().size(), 1);

  // Failing: the old file stays and the reason is told, not success.
  const QByteArray old = ReadAll(name);
  dialogs.QueueSave(name);
  {
    FileSizeLimit full(2048);
    Trigger("Print1");
  }
  EXPECT_EQ(ReadAll(name), old);
  // The failure adds exactly one message, the reason, and no success text.
  ASSERT_EQ(feedback.texts().size(), 2);
  EXPECT_TRUE(feedback.texts()[1].startsWith(QStringLiteral("The PDF file could not be written:")));
  EXPECT_FALSE(feedback.texts()[1].contains(QStringLiteral("PDF file created")));
}

// The File menu's aboutToShow is emitted by hand before each check, as opening the menu would;
// before a file is open, Copy is disabled.
TEST_F(SolverCommands, CopyDealPutsTheShownDealOnTheClipboard) {
  const QString source = dir.filePath(QStringLiteral("rules.pbn"));
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
  auto* fileMenu = window->findChild<QMenu*>(QStringLiteral("File1"));
  ASSERT_NE(fileMenu, nullptr);
  emit fileMenu->aboutToShow();
  EXPECT_FALSE(CommandNamed(*window, QStringLiteral("Copydealtoclipboard1"))->isEnabled());  // no deal yet
  ASSERT_TRUE(window->OpenDealFile(source));
  emit fileMenu->aboutToShow();
  // Cleared first, so the text read back can only come from the command.
  QGuiApplication::clipboard()->clear();
  Trigger("Copydealtoclipboard1");
  const QString text = QGuiApplication::clipboard()->text();
  const TFillRecord& game = DealFile->CurrentGame;
  // The first line joins event, site and date with a dash that has two spaces on each side, and
  // ends with CR LF.
  EXPECT_TRUE(text.startsWith(game.Event + QStringLiteral("  -  ") + game.Site + QStringLiteral("  -  ") +
                              game.Date + QStringLiteral("\r\n")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Board     ")));
  EXPECT_TRUE(text.contains(QStringLiteral("\u2660 ")));
}

TEST_F(SolverCommands, SolverDocumentsComeFromTheDocsFolderOrAMessageSaysWhereTheyAreMissing) {
  // ProgramFolder is global: it points at the empty temporary folder here and is set back at the
  // end.
  const QString saved = ProgramFolder;
  ProgramFolder = dir.path();
  // With no docs folder, a message names the missing file and nothing is opened.
  Trigger("MenuItem7");
  ASSERT_EQ(feedback.texts().size(), 1);
  EXPECT_TRUE(feedback.texts()[0].contains(QStringLiteral("dll-description.pdf")));
  EXPECT_TRUE(opened.isEmpty());
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("docs")));
  QFile doc(dir.filePath(QStringLiteral("docs/Alg-dds_x.pdf")));
  ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
  doc.write("%PDF-1.4\n");
  doc.close();
  // Once the document exists under docs, it opens as a local file URL, exactly once.
  Trigger("MenuItem8");
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(doc.fileName()));
  ProgramFolder = saved;
}

TEST_F(SolverCommands, UserGuideOpensItsTopicOrSaysTheHelpIsMissing) {
  const QString saved = ProgramFolder;
  ProgramFolder = dir.path();
  // With no help folder, the message says the help file is missing.
  Trigger("MenuItem6");
  ASSERT_EQ(feedback.texts().size(), 1);
  EXPECT_TRUE(feedback.texts()[0].startsWith(QStringLiteral("Help File not found.")));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("help/QuorbelHelp")));
  for (const char* page : {"help/QuorbelHelp/index.html", "help/QuorbelHelp/1000.html"}) {
    QFile f(dir.filePath(QLatin1String(page)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
  }
  // With the index and page 1000 in place, the topic page is what opens.
  Trigger("MenuItem6");
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("help/QuorbelHelp/1000.html")));
  EXPECT_EQ(CommandNamed(*window, QStringLiteral("MenuItem6"))->shortcut(),
            QKeySequence(Qt::CTRL | Qt::Key_H));
  ProgramFolder = saved;
}

TEST_F(SolverCommands, MakerPagesNeedAWebAddress) {
  // The button is off while DonatePage is empty, and a click then opens nothing.
  EXPECT_FALSE(ControlNamed(*window, QStringLiteral("DonateButton"))->isEnabled());  // empty by default
  window->DonateBtnClick();
  EXPECT_TRUE(opened.isEmpty());
  // A file URL, a script URL and a bare name are each rejected; only the https address below is
  // opened.
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "notes.txt"}) {
    Options.DonatePage = QString::fromLatin1(address);
    window->DonateBtnClick();
  }
  EXPECT_TRUE(opened.isEmpty());
  Options.DonatePage = QStringLiteral("https://example.org/donate");
  window->DonateBtnClick();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/donate")));
  // A scheme with no host after it is not a web address.
  EXPECT_FALSE(IsWebAddress(QStringLiteral("https://")));
}
