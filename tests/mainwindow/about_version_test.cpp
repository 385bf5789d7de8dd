// The About window, the new-version notice and the translation hint.
#include "controls/bridge_grid.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/catalogue_credits.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/version_check.h"
#include "mainwindow/about_dialog.h"
#include "mainwindow/version_dialogs.h"
#include "mainwindow/window_lookup.h"
#include "mainwindow/window_on_file.h"
#include "platform/shell_open.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>
#include <algorithm>

// The test uses only EXPECT checks, so the line at its end that restores the global language is
// reached even when a check fails.
TEST(AboutBox, ListsTheCataloguesTranslatorsAndNamesTheVersion) {
  const TLang saved = CurrentLanguage;
  CurrentLanguage = 5;  // German, whose catalogue ships with the program
  TAboutBox about;
  about.show();
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quorbel"));
  EXPECT_EQ(about.VersionNumber->text(), QStringLiteral("Version ") + ProgramVersion);
  // Cells takes the column first and the row second, so row 0 holds the captions and the loop
  // below starts its languages at row 1.
  EXPECT_EQ(about.Trans->Cells(0, 0), QStringLiteral("Language"));
  EXPECT_EQ(about.Trans->Cells(1, 0), QStringLiteral("Translations by"));
  // Every listed language has its catalogue's credit; English has none and is not listed.
  for (int row = 1; row < about.Trans->RowCount(); ++row) {
    EXPECT_FALSE(about.Trans->Cells(1, row).isEmpty());
    EXPECT_NE(about.Trans->Cells(0, row), QStringLiteral("English"));
  }
  // Without a home page address the button has nowhere to go.
  EXPECT_FALSE(about.FromMoltraneButn->isEnabled());
  // The Escape key release goes straight to the box through sendEvent, with no press before it,
  // and the result code the box then holds is compared.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&about, &release);
  EXPECT_EQ(about.result(), 11);
  CurrentLanguage = saved;
}

// The shipped catalogues lie in the user's data folder, where the About window finds
// its credits.
class AboutFromHelpMenu : public MainWindowOnFile {
 protected:
  void SetUp() override {
    MainWindowOnFile::SetUp();
    // The old XDG_DATA_HOME is kept so that TearDown can put it back for the tests that follow,
    // while this one reads its catalogues from the temporary folder.
    oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data/Quorbel/languages")));
    // QUORBEL_FIXTURES is a string literal macro, so it joins the path text by adjacent-literal
    // concatenation; the catalogues lie two folders above the fixtures.
    const QDir shipped(QStringLiteral(QUORBEL_FIXTURES "/../../languages"));
    for (const QString& po : shipped.entryList({QStringLiteral("quorbel.*.po")}, QDir::Files))
      ASSERT_TRUE(QFile::copy(shipped.filePath(po), dir.filePath("data/Quorbel/languages/" + po)));
  }
  // The environment is restored before the base TearDown runs, the reverse of the order SetUp
  // used.
  void TearDown() override {
    qputenv("XDG_DATA_HOME", oldData);
    MainWindowOnFile::TearDown();
  }
  QByteArray oldData;
};

// Each language with a catalogue that credits its translator is listed once, under the
// caption its Language menu item shows.
TEST_F(AboutFromHelpMenu, ListsEachCatalogueLanguageOnceAsTheLanguageMenuNamesIt) {
  ShowWindow();
  QStringList expected;
  auto* languages = window->menuBar()->findChild<QMenu*>(QStringLiteral("miLanguage"));
  ASSERT_NE(languages, nullptr);
  // An expected caption is taken from each Language menu action whose data number equals a
  // credit's language, with its ampersand accelerator marks removed, so "&French" becomes "French"
  // as the grid shows it.
  for (const TTranslationCredit& credit : TranslationCredits())
    for (QAction* item : languages->actions())
      if (item->data().toInt() == credit.Language) expected << QString(item->text()).remove(u'&');
  ASSERT_GE(expected.size(), 19);

  QStringList listed;
  // The handler is set up before the command is triggered. It collects column 0 of every row after
  // the caption row and closes the box with Escape.
  WhenModal<TAboutBox>(window.get(), [&listed](TAboutBox* about) {
    for (int row = 1; row < about->Trans->RowCount(); ++row) listed << about->Trans->Cells(0, row);
    QTest::keyClick(about, Qt::Key_Escape);
  });
  QAction* about = CommandNamed(*window, QStringLiteral("MenuItem10"));
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(about->isEnabled());
  about->trigger();

  // removeDuplicates returns how many entries it dropped, so 0 means each language was listed
  // once; both lists are then sorted so that only their contents are compared, not their order.
  EXPECT_EQ(listed.removeDuplicates(), 0) << listed.join(u',').toStdString();
  std::sort(expected.begin(), expected.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);
  for (const char* name : {"Bulgarian", "French", "Italian", "Spanish", "Finnish", "Hebrew", "Hungarian"})
    EXPECT_TRUE(listed.contains(QString::fromLatin1(name))) << name;
}

TEST(NewVersionForm, ShowsTheNewVersionAndOpensThePage) {
  // The form is built after these globals are set and checked with no further call, so its labels
  // take their texts from them as it is made.
  NewestVersion = QStringLiteral("1.01");
  Options.VersionPage = QStringLiteral("https://example.org/quorbel");
  QList<QUrl> opened;
  // The URL opener is replaced by a recorder so the label click is captured instead of reaching
  // the platform. An empty function restores the default at the end.
  platform::SetUrlOpener([&opened](const QUrl& url) {
    opened << url;
    return true;
  });
  TNewVersionForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Quorbel ") + ProgramVersion);
  EXPECT_EQ(form.Label5->text(), QStringLiteral("1.01 Now available for download at"));
  EXPECT_EQ(form.Label2->text(), Options.VersionPage);
  form.Label2Click();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl(Options.VersionPage));
  platform::SetUrlOpener({});
  Options.VersionPage.clear();
  NewestVersion.clear();
}

TEST(TranslateForm, TickingAddsTheLanguageAndUntickingTakesItOut) {
  const TLang saved = CurrentLanguage;
  const QStringList savedList = NoMsgList;
  // NoMsgList holds language numbers as strings. Ticking appends "6" at the end, and unticking
  // removes only that entry, keeping the order of the others.
  NoMsgList = {QStringLiteral("0"), QStringLiteral("3")};
  CurrentLanguage = 6;
  EXPECT_TRUE(TranslationHintDue(6));
  EXPECT_FALSE(TranslationHintDue(0));  // English users are never asked
  TTranslateForm form;
  EXPECT_FALSE(form.Msg->isChecked());
  form.Msg->click();
  EXPECT_EQ(NoMsgList, QStringList({"0", "3", "6"}));
  EXPECT_FALSE(TranslationHintDue(6));
  form.Msg->click();
  EXPECT_EQ(NoMsgList, QStringList({"0", "3"}));
  CurrentLanguage = saved;
  NoMsgList = savedList;
}

TEST(TranslateForm, TheMemoQuotesOnlyTheAddressesThatAreSet) {
  // With both addresses empty, the memo must keep no unfilled %1 placeholder and no e-mail
  // wording.
  const QString none = TranslateMemoText(QString(), QString());
  EXPECT_FALSE(none.contains(QStringLiteral("%1")));
  EXPECT_FALSE(none.contains(QStringLiteral("e-mail")));
  const QString both =
      TranslateMemoText(QStringLiteral("help@example.org"), QStringLiteral("https://editor.example.org"));
  EXPECT_TRUE(both.contains(QStringLiteral("help@example.org")));
  EXPECT_TRUE(both.contains(QStringLiteral("https://editor.example.org")));
}
