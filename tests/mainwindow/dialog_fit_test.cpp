// The options dialog and the About window show every text whole, in English and in
// German (whose texts are longer), at the design zoom and zoomed in. With
// QUORBEL_SCREENSHOT_DIR set, the windows are saved there as pictures to look at.
#include "controls/bridge_grid.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/translations.h"
#include "mainwindow/about_dialog.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/version_dialogs.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// Every label and button of Window shows its whole text, inside the window.
void ExpectNothingCut(QWidget& Window) {
  QApplication::processEvents();
  const QRect inside = Window.rect();
  for (QWidget* w : Window.findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w);
    if (!text) continue;
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_GE(w->width(), w->sizeHint().width());
    EXPECT_GE(w->height(), std::min(w->sizeHint().height(), w->minimumSizeHint().height()));
    const QRect placed(w->mapTo(&Window, QPoint(0, 0)), w->size());
    EXPECT_TRUE(inside.contains(placed))
        << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
  }
}

void Picture(QWidget& Window, const QString& Name) {
  const QString dir = qEnvironmentVariable("QUORBEL_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QApplication::processEvents();
  Window.grab().save(QDir(dir).filePath(Name + QStringLiteral(".png")));
}

class DialogFit : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The shipped catalogues in the user's data folder, where the About window finds
    // its credits.
    ASSERT_TRUE(data_.isValid());
    oldData_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    ASSERT_TRUE(QDir().mkpath(data_.filePath(QStringLiteral("Quorbel/languages"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORBEL_FIXTURES "/../../languages/quorbel.de.po"),
                            data_.filePath(QStringLiteral("Quorbel/languages/quorbel.de.po"))));
    ApplyColorScheme();
    savedLanguage_ = CurrentLanguage;
    if (GetParam() != 0) {
      CurrentLanguage = GetParam();
      ApplyLanguage(CurrentLanguage, {QStringLiteral(QUORBEL_FIXTURES "/../../languages")});
    }
  }
  void TearDown() override {
    qputenv("XDG_DATA_HOME", oldData_);
    ApplyLanguage(0);
    CurrentLanguage = savedLanguage_;
    Options.OptZoom = 0;
    Options.AboutZoom = 0;
  }
  QString Name(const char* Window, int Zoom) const {
    return QStringLiteral("%1_%2_zoom%3")
        .arg(QLatin1String(Window), LanguageCodes[size_t(GetParam())])
        .arg(Zoom);
  }
  RecordingFeedback feedback_;
  QTemporaryDir data_;
  QByteArray oldData_;
  TLang savedLanguage_ = 0;
};

}  // namespace

TEST_P(DialogFit, OptionsDialogShowsEveryTextWhole) {
  for (const int zoom : {0, 40}) {
    SCOPED_TRACE(zoom);
    Options.OptZoom = zoom;
    TGetDDOptions dialog;
    dialog.show();
    ExpectNothingCut(dialog);
    Picture(dialog, Name("options", zoom));
  }
}

TEST_P(DialogFit, AboutWindowShowsEveryTextWhole) {
  for (const int zoom : {0, 40}) {
    SCOPED_TRACE(zoom);
    Options.AboutZoom = zoom;
    TAboutBox about;
    about.show();
    ASSERT_EQ(about.Trans->RowCount(), 2);  // the German catalogue's credit
    EXPECT_EQ(about.Trans->Cells(1, 1), QStringLiteral("Quorbel developers"));
    ExpectNothingCut(about);
    Picture(about, Name("about", zoom));
  }
}

TEST_P(DialogFit, NotesAfterStartShowEveryTextWhole) {
  TNewVersionForm notice;
  notice.show();
  ExpectNothingCut(notice);
  Picture(notice, Name("newversion", 0));
  TTranslateForm hint;
  hint.show();
  ExpectNothingCut(hint);
  Picture(hint, Name("translate", 0));
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogFit, ::testing::Values(0, 5));
