/*
 * Tests of the double-dummy side of the main window. Three text and layout helpers are checked
 * against tables of cases, each traced with SCOPED_TRACE so a failure names its row. A fixture
 * then writes a two-board PBN, the first with a double-dummy table, par and contract and the
 * second with none, and opens it in a shown TSolver. The tests read the par panel, toggle the
 * table with its button, step to the board without a table, switch language, and check which seats
 * lie face up.
 */
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/color_panel.h"
#include "controls/elided_label.h"
#include "controls/panel_button.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/recording_feedback.h"
#include "core/translations.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// Each cell joins the tricks of the two seats of a side: one number when they match, "first -
// second" when they differ, and two blanks when the first is negative (-1 here), so no zero is
// shown for a missing value.
TEST(DDSideCell, OneNumberWhenBothMakeAsManyElseBoth) {
  EXPECT_EQ(DDSideCell(10, 9), "10 - 9");
  EXPECT_EQ(DDSideCell(7, 7), "7");
  EXPECT_EQ(DDSideCell(0, 13), "0 - 13");
  EXPECT_EQ(DDSideCell(-1, 5), "  ");
}

// The shown text is the side, three blanks and the amount. A bare negative amount goes to E-W
// ("-300" shows "E-W   300"), zero shows as a pass out, and an empty or "?" score shows "-".
TEST(ParScoreText, SideThreeBlanksAndAmount) {
  struct Case {
    const char* score;
    const char* shown;
  } cases[] = {
      {"EW 420", "E-W   420"},
      {"NS 620", "N-S   620"},
      {"-300", "E-W   300"},
      {"0", "Pass Out   0"},
      {"", "-"},
      {"?", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(ParScoreText(QString::fromLatin1(c.score)), QString::fromLatin1(c.shown));
  }
}

// A seat is face up at the bottom, for the declarer's side, or as dummy once at least one card is
// played; showAll or no contract turns every seat up.
TEST(SeatShownFaceUp, DeclarerSideAndDummyFromTheLead) {
  // Positions: 0 top, 1 right, 2 bottom, 3 left.
  struct Case {
    uint8_t position, seat, declarer;
    bool showAll, contract;
    int played;
    bool up;
  } cases[] = {
      // South declares with South at the bottom: North (dummy, top) goes up with the lead.
      {0, North, South, false, true, 0, false},
      {0, North, South, false, true, 1, true},
      {1, East, South, false, true, 0, false},
      {1, East, South, false, true, 5, false},
      {3, West, South, false, true, 5, false},
      {2, South, South, false, true, 0, true},
      // West declares, South at the bottom: East is dummy on the right.
      {1, East, West, false, true, 0, false},
      {1, East, West, false, true, 1, true},
      {3, West, West, false, true, 1, false},
      {0, North, West, false, true, 1, false},
      // North declares, North at the bottom: South (dummy) on top.
      {2, North, North, false, true, 0, true},
      {0, South, North, false, true, 3, true},
      // All four on request, and with nothing to play.
      {1, East, South, true, true, 0, true},
      {0, North, South, true, true, 0, true},
      {3, West, South, false, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << int(c.position) << " seat " << int(c.seat)
                                    << " declarer " << int(c.declarer) << " played " << c.played);
    EXPECT_EQ(SeatShownFaceUp(c.position, c.seat, c.declarer, c.showAll, c.contract, c.played), c.up);
  }
}

// Board 1 carries a full table (declarer, strain, tricks) and par; board 2 has neither, which the
// tests rely on for the blank case.
const char* kTwoBoards =
    "[Event \"Club night\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S Pass\nPass Pass\n"
    "[OptimumScore \"EW 420\"]\n[OptimumResult \"4S EW\"]\n"
    "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n"
    "N NT  6\nN  S 10\nN  H 11\nN  D  3\nN  C 12\n"
    "S NT  6\nS  S  9\nS  H 11\nS  D  3\nS  C 12\n"
    "E NT  4\nE  S  3\nE  H  2\nE  D 10\nE  C  0\n"
    "W NT  5\nW  S  3\nW  H  2\nW  D 10\nW  C  1\n"
    "\n"
    "[Event \"Club night\"]\n[Board \"2\"]\n[Dealer \"E\"]\n[Vulnerable \"NS\"]\n"
    "[Deal \"N:J92.AJ62.KQ8.T76 AQ74.K95.T62.A83 6.T843.J53.QJ942 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"N\"]\n[Contract \"3NT\"]\n[Result \"9\"]\n"
    "[Auction \"E\"]\n1NT Pass 3NT Pass\nPass Pass\n";

// Each test gets a fresh window on a fresh temporary folder; feedback is declared first so it
// outlives the window.
class DDPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<TSolver>();
    // Options are set before the file is opened, since opening lays out the seats from them: no
    // extension question, two hands only, South at the bottom.
    Options.AskFileEXT = false;
    Options.Show4Hands = false;
    Options.BottomSeat = South;
    ASSERT_FALSE(window->StartupFailed);
    const QString name = dir.filePath("dd.pbn");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kTwoBoards);
    f.close();
    window->SetCardStyle(2);
    // No delay between played cards keeps the tests from waiting.
    PlayDelay = 0;
    window->show();
    ASSERT_TRUE(window->OpenDealFile(name));
  }
  void TearDown() override { window.reset(); }
  // Null when no control of that name exists, so callers assert before use.
  TBridgeGrid* Grid() const { return qobject_cast<TBridgeGrid*>(ControlNamed(*window, "DDGrid")); }
  QString LabelText(const char* name) const {
    auto* label = qobject_cast<QLabel*>(ControlNamed(*window, QLatin1String(name)));
    // "(none)" keeps a missing label a plain failed comparison instead of a crash.
    return label ? label->text() : QStringLiteral("(none)");
  }
  TPanelButton* Button() const {
    return qobject_cast<TPanelButton*>(ControlNamed(*window, "ShowDDTableBut"));
  }

  RecordingFeedback feedback;
  QTemporaryDir dir;
  std::unique_ptr<TSolver> window;
};

}  // namespace

// The contract's suit shows as "!S", and "EW 420" becomes "E-W   420" through ParScoreText.
TEST_F(DDPanelTest, TheParPanelShowsWhatTheFileHolds) {
  EXPECT_TRUE(ControlNamed(*window, "ParPanel")->isVisible());
  EXPECT_EQ(window->ParContract->Caption(), "4!S EW");
  EXPECT_EQ(LabelText("ParNSScore"), "E-W   420");
  // The file has no Player table: no bidding class.
  EXPECT_EQ(LabelText("DDBidding"), "-");
  EXPECT_TRUE(Button()->isEnabled());
  EXPECT_FALSE(ControlNamed(*window, "DDPanel")->isVisible());
}

TEST_F(DDPanelTest, TheButtonShowsTheTableAndTakesItDownAgain) {
  ASSERT_TRUE(Button());
  emit Button()->clicked();
  ASSERT_TRUE(ControlNamed(*window, "DDPanel")->isVisible());
  EXPECT_TRUE(window->DDTableShown);
  EXPECT_EQ(Button()->Caption(), "Hide DD Table");
  TBridgeGrid* grid = Grid();
  ASSERT_TRUE(grid);
  // One header row plus one row per strain; cells are addressed column first, so Cells(1, 0) is
  // the N-S heading.
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->Cells(1, 0), "N-S");
  EXPECT_EQ(grid->Cells(2, 0), "E-W");
  // Expected from kTwoBoards through DDSideCell: NT N 6 and S 6 give "6", E 4 and W 5 give "4 -
  // 5"; spades N 10 and S 9 give "10 - 9".
  struct Row {
    const char* strain;
    const char* ns;
    const char* ew;
  } rows[] = {{"!N", "6", "4 - 5"},
              {"!S", "10 - 9", "3"},
              {"!H", "11", "2"},
              {"!D", "3", "10"},
              {"!C", "12", "0 - 1"}};
  for (int r = 0; r < 5; ++r) {
    SCOPED_TRACE(rows[r].strain);
    EXPECT_EQ(grid->Cells(0, r + 1), QLatin1String(rows[r].strain));
    EXPECT_EQ(grid->Cells(1, r + 1), QLatin1String(rows[r].ns));
    EXPECT_EQ(grid->Cells(2, r + 1), QLatin1String(rows[r].ew));
  }
  // The table stays inside the table area, all six rows inside the panel.
  QWidget* panel = ControlNamed(*window, "DDPanel");
  // The panel must fit inside the table area and the grid must hold all six rows at their default
  // height, so none is clipped.
  EXPECT_TRUE(QRect(QPoint(0, 0), window->Table->size()).contains(panel->geometry()));
  EXPECT_LE(grid->geometry().bottom(), panel->height() - 1);
  EXPECT_LE(6 * grid->DefaultRowHeight(), grid->height());
  // Texts set again by a language change keep the button's present meaning.
  QEvent change(QEvent::LanguageChange);
  QApplication::sendEvent(window.get(), &change);
  EXPECT_EQ(Button()->Caption(), "Hide DD Table");

  emit Button()->clicked();
  EXPECT_FALSE(ControlNamed(*window, "DDPanel")->isVisible());
  EXPECT_FALSE(window->DDTableShown);
  // Taken down, the button offers the table again, in bold.
  EXPECT_EQ(Button()->Caption(), "Show DD Table");
  EXPECT_TRUE(Button()->Font().bold());
  EXPECT_FALSE(Button()->Font().italic());
}

// The shown table stays up when stepping to board 2, which has no table.
TEST_F(DDPanelTest, TheTableStaysUpForTheNextDealWithoutInventedValues) {
  emit Button()->clicked();
  ASSERT_TRUE(window->ShowGame(QStringLiteral("2")));
  EXPECT_TRUE(ControlNamed(*window, "DDPanel")->isVisible());
  // Board 2 has no double-dummy table nor par: blanks and "-", never zeros, under a
  // title that says so.
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(Grid()->Cells(1, r), "  ");
    EXPECT_EQ(Grid()->Cells(2, r), "  ");
  }
  EXPECT_EQ(LabelText("Label7"), "No DD table for this deal");
  EXPECT_EQ(LabelText("ParNSScore"), "-");
  // A language chosen afterwards sets the window's texts again: the title still says
  // that this deal has no table.
  QEvent change(QEvent::LanguageChange);
  QApplication::sendEvent(window.get(), &change);
  EXPECT_EQ(LabelText("Label7"), "No DD table for this deal");
  // In French, through the Language menu, where the words are longer: whole.
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
  const QString languages = dir.filePath(QStringLiteral("data/Quorbel/languages"));
  ASSERT_TRUE(QDir().mkpath(languages));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUORBEL_FIXTURES "/../../languages/quorbel.fr.po"),
                          languages + QStringLiteral("/quorbel.fr.po")));
  auto* french = window->findChild<QAction*>(QStringLiteral("MenuItem34"));
  ASSERT_TRUE(french && french->isEnabled());
  french->trigger();
  QApplication::processEvents();
  auto* title = qobject_cast<TElidedLabel*>(ControlNamed(*window, "Label7"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), Tr("texts.sb_noddtable"));
  EXPECT_NE(title->text(), "No DD table for this deal");
  // Not elided means the longer French title fits whole in its label.
  EXPECT_FALSE(title->Elided()) << title->ShownText().toStdString();
  auto* english = window->findChild<QAction*>(QStringLiteral("MenuItem32"));
  ASSERT_TRUE(english && english->isEnabled());
  english->trigger();
  qputenv("XDG_DATA_HOME", oldData);
}

// With Show4Hands off, South at the bottom declares 4S and no card is played, so only South is up.
TEST_F(DDPanelTest, OnlyDeclarersSideShowsAndDummyFromTheLead) {
  // South declares 4S, South at the bottom: North is dummy on top.
  EXPECT_TRUE(Seats[South]->FaceUp);
  EXPECT_FALSE(Seats[North]->FaceUp);
  EXPECT_FALSE(Seats[East]->FaceUp);
  EXPECT_FALSE(Seats[West]->FaceUp);
  Options.Show4Hands = true;
  // The resize lays the seats out again, applying the changed option to every seat.
  window->FormResize();
  for (TSeat* seat : Seats) EXPECT_TRUE(seat->FaceUp) << int(seat->Seat);
}
