// The options dialog edits a copy: Cancel and Esc leave the switches, the card style,
// the scheme and the settings file as they were; OK takes every control and the main
// window applies it at once. The zooming box, the dialog's zoom keys and its place take
// effect when used, whatever closes the dialog.
#include "mainwindow/options_dialog.h"
#include "common/file_size_limit.h"
#include "common/fixtures.h"
#include "controls/color_panel.h"
#include "controls/panel_button.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_on_file.h"
#include "platform/system_settings.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const char* const kBoxes[] = {"CB2", "CB8", "CB4", "CB3", "CB7", "CB9", "CB10", "CB11"};

class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every save writes the time as LastPlayed; a fixed clock lets two saves compare.
    SettingsHooks.Now = [] { return QDateTime(QDate(2026, 3, 1), QTime(12, 0)); };
    ASSERT_TRUE(QDir().mkpath(platform::SettingsFolderPath()));
    QFile::remove(File());
    // Zooms away from 0, so that switching zooming off would show.
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[Options]\r\nAskFileExt=False\r\nCardStyle=2\r\nBackgroundColor=6\r\n[ScreenSize]\r\n"
        "Main=10\r\nOpt=20\r\nAbout=-10\r\nNotes=30\r\n");
    f.close();
    window = std::make_unique<TSolver>();
    ASSERT_TRUE(SaveSettings());
    before = Saved();
    ASSERT_FALSE(before.isEmpty());
  }
  void TearDown() override {
    TGetDDOptions::RunBottomPlayerDialog = nullptr;
    window.reset();
    CloseSettings();
    QFile::remove(File());
    ResetSettingsHooks();
  }
  static QString File() { return platform::SettingsFolderPath() + "/Quorbel.ini"; }
  static QByteArray Saved() {
    QFile f(File());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void Click(QWidget* w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
  static void Key(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
  // Every control changed: each box flipped, another card style, a scheme by its item
  // and another by a swatch, the dialog zoomed, zooming switched off.
  static void ChangeEverything(TGetDDOptions& d) {
    Key(&d, Qt::Key_Plus, Qt::ControlModifier, QStringLiteral("+"));
    EXPECT_EQ(d.Edited().OptZoom, 30);  // the dialog's own zoom, in the copy
    for (const char* name : kBoxes) d.Box(QLatin1String(name))->click();
    d.CardStyleItems[(Options.CardStyle + 1) % 4]->click();
    d.ColorItems[1]->click();
    Click(d.Swatches[3][2]);
  }

  RecordingFeedback feedback;
  std::unique_ptr<TSolver> window;
  QByteArray before;
};

}  // namespace

// Cancel and Esc leave the switches, the card style and the scheme as they were and
// write nothing; the dialog's zoom keys and the zooming box took effect when used and
// stay so.
TEST_F(OptionsDialogTest, CancelAndEscKeepOnlyWhatTookEffectAtOnce) {
  for (const bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "Esc" : "Cancel");
    const TOption old = Options;
    TGetDDOptions dialog(window.get());
    dialog.show();
    ChangeEverything(dialog);
    EXPECT_EQ(dialog.Edited().CardStyle, (Options.CardStyle + 1) % 4);
    EXPECT_EQ(dialog.Edited().BackgroundColor, 3);  // the swatch's scheme
    EXPECT_TRUE(dialog.ColorItems[3]->isChecked());
    if (esc)
      Key(&dialog, Qt::Key_Escape, Qt::NoModifier);
    else
      dialog.CancelBtn->click();
    EXPECT_EQ(dialog.result(), esc ? TGetDDOptions::kEsc : TGetDDOptions::kCancel);
    EXPECT_EQ(Saved(), before);  // nothing written
    EXPECT_EQ(Options.NonDDPlayRed, old.NonDDPlayRed);
    EXPECT_EQ(Options.DisplayHCP, old.DisplayHCP);
    EXPECT_EQ(Options.WestArea, old.WestArea);
    EXPECT_EQ(Options.CardStyle, old.CardStyle);
    EXPECT_EQ(Options.BackgroundColor, old.BackgroundColor);
    // Zooming went off when its box was cleared, every window back to its design size.
    EXPECT_FALSE(Options.Zooming);
    for (const char* key :
         {"Main", "Opt", "ScoreBoard", "Team", "Contract", "Filter", "Download", "About", "BP", "Notes"})
      EXPECT_EQ(Options.Zoom(QString::fromLatin1(key)), 0) << key;
    Options = old;
  }
}

// As a user meets it: Options from the main window, the zooming box cleared, Cancel.
// Zooming stays off, every zoom at 0, the main window back at its design size; the
// next opening shows the box clear.
TEST_F(OptionsDialogTest, ZoomingClearedThenCancelStaysOff) {
  window->show();
  QApplication::setActiveWindow(window.get());
  ASSERT_EQ(window->MainZoom, 10);
  QAction* command = nullptr;
  for (QAction* a : window->findChildren<QAction*>())
    if (a->objectName() == QLatin1String("Options")) command = a;
  ASSERT_TRUE(command);
  ASSERT_TRUE(command->isEnabled());
  WhenModal<TGetDDOptions>(window.get(), [](TGetDDOptions* d) {
    QCheckBox* zooming = d->Box(QStringLiteral("CB10"));
    ASSERT_TRUE(zooming->isChecked());
    Click(zooming);
    EXPECT_FALSE(zooming->isChecked());
    EXPECT_FALSE(Options.Zooming);  // at once
    Click(d->CancelBtn);
  });
  command->trigger();
  EXPECT_FALSE(Options.Zooming);
  for (const char* key :
       {"Main", "Opt", "ScoreBoard", "Team", "Contract", "Filter", "Download", "About", "BP", "Notes"})
    EXPECT_EQ(Options.Zoom(QString::fromLatin1(key)), 0) << key;
  EXPECT_EQ(window->MainZoom, 0);
  bool shownClear = false;
  WhenModal<TGetDDOptions>(window.get(), [&shownClear](TGetDDOptions* d) {
    shownClear = !d->Box(QStringLiteral("CB10"))->isChecked();
    Key(d, Qt::Key_Escape, Qt::NoModifier);
  });
  command->trigger();
  EXPECT_TRUE(shownClear);
}

// The dialog's zoom keys are kept at once, and its place whatever closes it. The place
// kept is the window's own corner, not its frame's: a window manager frames the dialog
// only after it is placed, and a frame's corner given to it then would bring it back a
// title bar higher at every opening.
TEST_F(OptionsDialogTest, ZoomKeysAndPlaceAreKeptAfterEsc) {
  TGetDDOptions dialog(window.get());
  dialog.show();
  ASSERT_EQ(Options.OptZoom, 20);
  Key(&dialog, Qt::Key_Plus, Qt::ControlModifier, QStringLiteral("+"));
  EXPECT_EQ(Options.OptZoom, 30);
  // Moved to the middle of the screen, where its whole frame fits.
  const QRect screen = dialog.screen()->availableGeometry();
  const QSize frame = dialog.frameGeometry().size();
  dialog.move(screen.left() + std::max(0, screen.width() - frame.width()) / 2,
              screen.top() + std::max(0, screen.height() - frame.height()) / 2);
  const QPoint place = dialog.geometry().topLeft();
  // The platform draws a frame, so its corner and the window's differ.
  ASSERT_NE(dialog.pos(), place);
  for (int opening = 0; opening < 3; ++opening) {
    Key(&dialog, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(dialog.result(), TGetDDOptions::kEsc);
    EXPECT_EQ(Options.OptionsRect.ToQRect().topLeft(), place);
    dialog.show();
    EXPECT_EQ(dialog.geometry().topLeft(), place);
  }
  EXPECT_EQ(Options.OptZoom, 30);
  dialog.CancelBtn->click();
}

// Zooming switched off, or the zoom keys back to 0, bring the dialog back to the size it
// has at its design zoom, not only its type: a window left at the zoomed size shows its
// controls stretched apart.
TEST_F(OptionsDialogTest, ItsDesignZoomBringsBackItsDesignSize) {
  struct Case {
    const char* Name;
    std::function<void(TGetDDOptions&)> Unzoom;
  } cases[] = {
      {"zooming off", [](TGetDDOptions& d) { d.Box(QStringLiteral("CB10"))->click(); }},
      {"Ctrl+0", [](TGetDDOptions& d) { Key(&d, Qt::Key_0, Qt::ControlModifier, QStringLiteral("0")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Options.Zooming = true;
    Options.OptZoom = 20;
    TGetDDOptions zoomed(window.get());
    zoomed.show();
    const QSize large = zoomed.size();
    c.Unzoom(zoomed);
    ASSERT_EQ(Options.OptZoom, 0);
    QCoreApplication::processEvents();
    TGetDDOptions plain(window.get());
    plain.show();
    QCoreApplication::processEvents();
    EXPECT_LT(plain.width(), large.width());
    EXPECT_EQ(zoomed.size(), plain.size());
    plain.CancelBtn->click();
    zoomed.CancelBtn->click();
  }
}

TEST_F(OptionsDialogTest, OkTakesEveryControlAndSavesAtOnce) {
  TGetDDOptions dialog(window.get());
  dialog.show();
  const TOption old = Options;
  ChangeEverything(dialog);
  dialog.OKBtn->click();
  EXPECT_EQ(dialog.result(), TGetDDOptions::kOK);
  EXPECT_EQ(Options.NonDDPlayRed, !old.NonDDPlayRed);
  EXPECT_EQ(Options.ShowDDBidding, !old.ShowDDBidding);
  EXPECT_EQ(Options.DDCardsOn, Options.ShowDDBidding);
  EXPECT_EQ(Options.DisplayHCP, !old.DisplayHCP);
  EXPECT_EQ(Options.WestArea, !old.WestArea);
  EXPECT_EQ(Options.CardStyle, (old.CardStyle + 1) % 4);
  EXPECT_EQ(Options.BackgroundColor, 3);
  // Zooming off puts all ten windows back to their design size.
  EXPECT_FALSE(Options.Zooming);
  for (const char* key :
       {"Main", "Opt", "ScoreBoard", "Team", "Contract", "Filter", "Download", "About", "BP", "Notes"})
    EXPECT_EQ(Options.Zoom(QString::fromLatin1(key)), 0) << key;
  const QByteArray saved = Saved();
  EXPECT_NE(saved, before);
  EXPECT_TRUE(saved.contains("CardStyle=" + QByteArray::number(Options.CardStyle) + "\r\n"));
  EXPECT_TRUE(saved.contains("BackgroundColor=3\r\n"));
  EXPECT_TRUE(saved.contains("Zooming=False\r\n"));
}

TEST_F(OptionsDialogTest, TheMainWindowAppliesCardStyleSchemeAndZoomAfterOk) {
  const int style = (Options.CardStyle + 1) % 4;
  QTimer::singleShot(0, [style] {
    auto* d = qobject_cast<TGetDDOptions*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->CardStyleItems[size_t(style)]->click();
    d->ColorItems[2]->click();
    d->OKBtn->click();
  });
  window->Options1Click();
  EXPECT_EQ(window->CardStyle(), style);
  EXPECT_EQ(CurrentFormColor, SchemeFormColor(2));
  EXPECT_EQ(window->MainZoom, Options.MainZoom);
}

TEST_F(OptionsDialogTest, CancelInTheMainWindowKeepsTheCardDeck) {
  const int style = window->CardStyle();
  const uint32_t form = CurrentFormColor;
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TGetDDOptions*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->CardStyleItems[0]->click();
    d->ColorItems[0]->click();
    d->CancelBtn->click();
  });
  window->Options1Click();
  EXPECT_EQ(window->CardStyle(), style);
  EXPECT_EQ(CurrentFormColor, form);
  EXPECT_EQ(Saved(), before);
}

TEST_F(OptionsDialogTest, ACancelledBottomPlayerDialogRestoresThePlayerJoin) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = dir.filePath(QStringLiteral("rules.pbn"));
  ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), source));
  ASSERT_TRUE(window->OpenDealFile(source));
  ASSERT_NE(DealFile, nullptr);
  ASSERT_TRUE(SaveSettings());  // the file joined the recent list
  before = Saved();
  for (const bool joined : {true, false}) {
    SCOPED_TRACE(joined ? "joined" : "not joined");
    DealFile->CurrentGame.UsePlayerTable = joined;
    bool joinWhileOpen = true;
    TGetDDOptions::RunBottomPlayerDialog = [&joinWhileOpen](QWidget*) {
      joinWhileOpen = DealFile->CurrentGame.UsePlayerTable;
      return TGetDDOptions::kCancel;
    };
    TGetDDOptions dialog(window.get());
    dialog.show();
    ASSERT_TRUE(dialog.ChangeBottomBtn->isEnabled());
    EXPECT_FALSE(dialog.BottomPlayer->text().isEmpty());
    dialog.Box(QStringLiteral("CB7"))->click();
    dialog.ChangeBottomBtn->click();
    EXPECT_FALSE(joinWhileOpen);  // the dialog's work loads games without the join
    EXPECT_EQ(dialog.result(), TGetDDOptions::kCancel);
    EXPECT_EQ(DealFile->CurrentGame.UsePlayerTable, joined);
    EXPECT_EQ(Saved(), before);
  }
}

TEST_F(OptionsDialogTest, WithoutADealFileTheBottomPlayerCannotBeChanged) {
  TGetDDOptions dialog(window.get());
  dialog.show();
  EXPECT_FALSE(dialog.ChangeBottomBtn->isEnabled());
  EXPECT_TRUE(dialog.BottomPlayer->text().isEmpty());
  // Each showing reloads the controls from the options.
  dialog.Box(QStringLiteral("CB2"))->click();
  dialog.CancelBtn->click();
  dialog.show();
  EXPECT_EQ(dialog.Box(QStringLiteral("CB2"))->isChecked(), Options.NonDDPlayRed);
}

TEST_F(OptionsDialogTest, AFailedSaveLeavesTheOldSettingsFileAndSaysWhy) {
  TGetDDOptions dialog(window.get());
  dialog.show();
  dialog.CardStyleItems[(Options.CardStyle + 1) % 4]->click();
  {
    FileSizeLimit full(64);  // a full disk: the settings are longer
    dialog.OKBtn->click();
  }
  EXPECT_EQ(Saved(), before);
  ASSERT_FALSE(feedback.texts().isEmpty());
  EXPECT_TRUE(feedback.texts().back().contains(File()) ||
              feedback.texts().back().contains(QDir::toNativeSeparators(File())))
      << feedback.texts().back().toStdString();
  EXPECT_EQ(QDir(platform::SettingsFolderPath()).entryList(QDir::Files),
            QStringList{QStringLiteral("Quorbel.ini")});
}
