// The main window zoomed with Ctrl+plus and Ctrl+minus, in the languages of the
// Language menu, at a small and a large window: the play buttons and the deal buttons
// show their whole captions in the window's own text size, and the score table's column titles show
// whole in their columns.
#include "mainwindow/window_on_file.h"

#include "controls/bridge_grid.h"
#include "controls/format_options.h"
#include "controls/panel_button.h"
#include "core/screen_helpers.h"
#include "deals/deal_file_globals.h"
#include "mainwindow/window_design.h"
#include "mainwindow/window_lookup.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>

namespace {

class ZoomedWindow : public MainWindowOnFile {
 protected:
  void SetUp() override {
    MainWindowOnFile::SetUp();
    // Every catalogue where the program looks for it first.
    oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    const QString languages = dir.filePath(QStringLiteral("data/Quorbel/languages"));
    ASSERT_TRUE(QDir().mkpath(languages));
    const QDir catalogues(QStringLiteral(QUORBEL_FIXTURES "/../../languages"));
    for (const QString& po : catalogues.entryList({QStringLiteral("quorbel.*.po")}, QDir::Files))
      ASSERT_TRUE(QFile::copy(catalogues.filePath(po), languages + u'/' + po));
    Options.Zooming = true;
  }
  void TearDown() override {
    if (window) Choose(QStringLiteral("MenuItem32"));
    MainWindowOnFile::TearDown();
    qputenv("XDG_DATA_HOME", oldData);
  }

  void Open(const char* Fixture) {
    const QString file = CopyIn(QStringLiteral(QUORBEL_FIXTURES "/layout/") + QLatin1String(Fixture));
    ASSERT_FALSE(file.isEmpty());
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    ShowWindow();
    OpenChoosingFirstPlayer(file);
    ASSERT_NE(DealFile, nullptr);
  }

  void Choose(const QString& Item) {
    auto* action = window->findChild<QAction*>(Item);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
  }

  // Ctrl+0, then Ctrl+plus or Ctrl+minus until the zoom is reached, as a user zooms.
  void ZoomTo(int Zoom) {
    Key(Qt::Key_0, Qt::ControlModifier);
    for (int z = 0; z != Zoom; z += Zoom > 0 ? 10 : -10)
      Key(Zoom > 0 ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_EQ(window->MainZoom, Zoom);
  }

  // The client area at Size, or the smallest the zoom allows, as a user drags it.
  void SizeClient(QSize Size) {
    QWidget* client = window->centralWidget();
    const QSize chrome = window->size() - client->size();
    const QSize size = Size.expandedTo(client->minimumSize());
    window->resize(size + chrome);
    client->resize(size);
    window->FormResize();
  }

  QByteArray oldData;
};

// Every play and deal button: its caption as drawn, one line or two, stands whole
// inside the button, in the window's text size; the buttons stay in their panels, and
// the play buttons' panel clear of the right column.
// FullSize: the window is at least as wide as the zoom's smallest window on a screen
// that holds it; the captions then keep the window's text size. A window squeezed
// below that (a small screen) may draw them smaller, but whole.
void ExpectButtonsShowTheirCaptions(TSolver& window, bool FullSize, const std::string& where) {
  QWidget* panel = ControlNamed(window, "PanCtls");
  QWidget* right = ControlNamed(window, "BRP");
  ASSERT_TRUE(panel && right);
  EXPECT_FALSE(panel->geometry().intersects(right->geometry())) << where;
  EXPECT_LE(panel->geometry().right(), window.centralWidget()->width()) << where;
  QWidget* filePanel = ControlNamed(window, "PanFile");
  ASSERT_NE(filePanel, nullptr);
  for (const char* name : {"ButResetHand", "ButActualTrick", "ButActualPlay", "ButUndo", "ButDDPlay",
                           "ButDDCards", "ButPriorDeal", "ButNextDeal"}) {
    auto* button = qobject_cast<TPanelButton*>(ControlNamed(window, name));
    ASSERT_NE(button, nullptr) << name;
    SCOPED_TRACE(where + " " + name + " \"" + button->Caption().toStdString() + "\"");
    EXPECT_TRUE(button->parentWidget()->rect().contains(button->geometry()));
    // The deal buttons stay clear of what stands below them in their panel.
    if (button->parentWidget() == filePanel) {
      for (const char* below : {"ButNextTab", "TableName", "DonateButton"})
        EXPECT_FALSE(button->geometry().intersects(ControlNamed(window, below)->geometry())) << below;
    }
    const TPanelButton::CaptionLayout shown = button->ShownCaption();
    QString lines = shown.Line1 + shown.Line2, whole = button->Caption();
    lines.remove(u' ');
    whole.remove(u' ');
    EXPECT_EQ(lines, whole);
    const QFont font = button->CaptionFont();
    if (FullSize) {
      EXPECT_EQ(font.pixelSize(), button->Font().pixelSize());
    }
    const QFontMetrics metrics(font, button);
    const int inside = button->width() - 2 * button->BevelWidth();
    EXPECT_LE(metrics.horizontalAdvance(shown.Line1), inside);
    EXPECT_LE(metrics.horizontalAdvance(shown.Line2), inside);
    if (shown.Line2.isEmpty()) {
      EXPECT_LE(metrics.height(), button->height());
    } else {
      EXPECT_LE(2 * metrics.height(), button->height() - 2 * button->BevelWidth());
    }
  }
}

}  // namespace

TEST_F(ZoomedWindow, EveryPlayAndDealButtonShowsItsWholeCaptionInEveryLanguage) {
  Open("long_names.pbn");
  QMenu* menu = window->findChild<QMenu*>(QStringLiteral("miLanguage"));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 21);
  for (QAction* language : menu->actions()) {
    Choose(language->objectName());
    for (int zoom : {-20, 0, 40}) {
      ZoomTo(zoom);
      for (QSize size : {QSize(941, 633), QSize(1600, 1000)}) {
        SizeClient(size);
        const bool fullSize = size.width() >= ScaleForZoom(DesignMinimumSize.width(), zoom);
        ExpectButtonsShowTheirCaptions(*window, fullSize,
                                       QStringLiteral("%1 zoom %2 %3x%4")
                                           .arg(language->text())
                                           .arg(zoom)
                                           .arg(size.width())
                                           .arg(size.height())
                                           .toStdString());
      }
    }
  }
}

// The score table's column titles are drawn in a font that grows with the zoom; each
// column is as wide as its title needs in that font.
TEST_F(ZoomedWindow, TheScoreTablesTitlesShowWholeAtEveryZoom) {
  Open("traveller.pbn");
  TBridgeGrid* grid = window->ScoreGrid;
  ASSERT_TRUE(ControlNamed(*window, "ScorePanel")->isVisible());
  for (const char* language : {"MenuItem32", "MenuItem34", "MenuItem42", "MenuItem39"}) {
    Choose(QLatin1String(language));
    for (int zoom : {-20, 0, 40}) {
      ZoomTo(zoom);
      for (QSize size : {QSize(941, 633), QSize(1600, 1000)}) {
        SizeClient(size);
        ASSERT_EQ(grid->ColCount(), 7);
        for (int c = 0; c < grid->ColCount(); ++c) {
          const QString title = grid->Cells(c, 0);
          SCOPED_TRACE(QStringLiteral("%1 zoom %2 %3x%4 \"%5\"")
                           .arg(QLatin1String(language))
                           .arg(zoom)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(title)
                           .toStdString());
          ASSERT_FALSE(title.isEmpty());
          // The font the title is painted in, and the text room the cell leaves.
          TFormatOptions format;
          grid->OnGetCellFormat(grid, c, 0, 0, format);
          const int room = grid->columnWidth(c) - 6;
          EXPECT_LE(QFontMetrics(format.Font, grid->viewport()).horizontalAdvance(title), room);
          EXPECT_EQ(grid->FittedCellText(c, 0, room, grid->viewport()), title);
          EXPECT_TRUE(grid->CellToolTip(c, 0).isEmpty());
        }
      }
    }
  }
}
