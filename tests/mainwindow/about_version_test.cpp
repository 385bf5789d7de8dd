// The About window, the new-version notice and the translation hint.
#include "controls/bridge_grid.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/version_check.h"
#include "mainwindow/about_dialog.h"
#include "mainwindow/version_dialogs.h"
#include "platform/shell_open.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>

TEST(AboutBox, ListsTheCataloguesTranslatorsAndNamesTheVersion) {
  const TLang saved = CurrentLanguage;
  CurrentLanguage = 5;  // German, whose catalogue ships with the program
  TAboutBox about;
  about.show();
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quorbel"));
  EXPECT_EQ(about.VersionNumber->text(), QStringLiteral("Version ") + ProgramVersion);
  EXPECT_EQ(about.Trans->Cells(0, 0), QStringLiteral("Language"));
  EXPECT_EQ(about.Trans->Cells(1, 0), QStringLiteral("Translations by"));
  // Every listed language has its catalogue's credit; English has none and is not listed.
  for (int row = 1; row < about.Trans->RowCount(); ++row) {
    EXPECT_FALSE(about.Trans->Cells(1, row).isEmpty());
    EXPECT_NE(about.Trans->Cells(0, row), QStringLiteral("English"));
  }
  // Without a home page address the button has nowhere to go.
  EXPECT_FALSE(about.FromMoltraneButn->isEnabled());
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&about, &release);
  EXPECT_EQ(about.result(), 11);
  CurrentLanguage = saved;
}

TEST(NewVersionForm, ShowsTheNewVersionAndOpensThePage) {
  NewestVersion = QStringLiteral("1.01");
  Options.VersionPage = QStringLiteral("https://example.org/quorbel");
  QList<QUrl> opened;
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
  const QString none = TranslateMemoText(QString(), QString());
  EXPECT_FALSE(none.contains(QStringLiteral("%1")));
  EXPECT_FALSE(none.contains(QStringLiteral("e-mail")));
  const QString both =
      TranslateMemoText(QStringLiteral("help@example.org"), QStringLiteral("https://editor.example.org"));
  EXPECT_TRUE(both.contains(QStringLiteral("help@example.org")));
  EXPECT_TRUE(both.contains(QStringLiteral("https://editor.example.org")));
}
