// The table as a user sees it: the hands written as text with the double-dummy
// counts of the seat to play, long suits at the sides, hidden hands, the board
// symbol of a turned table, the play keys, the claim, the double-dummy table and
// the par panel, at the zooms and window sizes a user picks.
#include "mainwindow/window_on_file.h"

#include "controls/bridge_cell_painter.h"
#include "controls/bridge_grid.h"
#include "controls/color_panel.h"
#include "controls/elided_label.h"
#include "controls/format_options.h"
#include "controls/panel_button.h"
#include "controls/panel_card.h"
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/options.h"
#include "core/play_state.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/window_lookup.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <array>

namespace {

// South plays four spades; the play is recorded for three tricks, then claimed.
// South's player comes first in the list of players: the one a user takes here.
const char* kClaimed =
    "[Event \"Club night\"]\n[Board \"1\"]\n[West \"Wanda\"]\n[North \"Nora\"]\n[East \"Ed\"]\n"
    "[South \"Abel\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S Pass\nPass Pass\n"
    "[Play \"W\"]\nHQ HK H3 H2\nSK S4 S6 SJ\nDA D2 D3 D8\n*\n";

// The same deal stopped in two spades and played to its last card, with its
// double-dummy table and par: four spades was there.
const char* kPlayedOut =
    "[Event \"Club night\"]\n[Board \"1\"]\n[West \"Wanda\"]\n[North \"Nora\"]\n[East \"Ed\"]\n"
    "[South \"Abel\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"2S\"]\n[Result \"9\"]\n"
    "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 2S Pass\nPass Pass\n"
    "[Play \"W\"]\n"
    "HQ HK H3 H2\nSK S4 S6 SJ\nDA D2 D3 D8\nD4 D6 DJ DK\nS3 SA C2 S2\nS5 SQ C4 S9\nH7 H5 H4 HA\n"
    "D7 DT D5 DQ\nC5 H9 HT HJ\nD9 S7 H8 H6\nCK CA C9 C6\nS8 C8 CJ C7\nST C3 CQ CT\n"
    "[OptimumScore \"NS 420\"]\n[OptimumResult \"4S NS\"]\n"
    "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n"
    "N NT  6\nN  S 10\nN  H 11\nN  D  3\nN  C 12\n"
    "S NT  6\nS  S  9\nS  H 11\nS  D  3\nS  C 12\n"
    "E NT  4\nE  S  3\nE  H  2\nE  D 10\nE  C  0\n"
    "W NT  5\nW  S  3\nW  H  2\nW  D 10\nW  C  1\n";

// Every hand a single long suit: North thirteen diamonds, East twelve hearts, South
// twelve clubs, West thirteen spades. North plays seven diamonds; East leads.
const char* kLongSuits =
    "[Event \"Club night\"]\n[Board \"3\"]\n[West \"Wanda\"]\n[North \"Nora\"]\n[East \"Ed\"]\n"
    "[South \"Abel\"]\n[Dealer \"S\"]\n[Vulnerable \"All\"]\n"
    "[Deal \"N:..AKQJT98765432. .KQJT98765432..A .A..KQJT98765432 AKQJT98765432...\"]\n"
    "[Declarer \"N\"]\n[Contract \"7D\"]\n[Result \"13\"]\n";

// The same hands with South declaring seven clubs: West leads from thirteen spades,
// each with its count, in the narrow panel at the left.
const char* kLongSuitWestLeads =
    "[Event \"Club night\"]\n[Board \"3\"]\n[West \"Wanda\"]\n[North \"Nora\"]\n[East \"Ed\"]\n"
    "[South \"Abel\"]\n[Dealer \"S\"]\n[Vulnerable \"All\"]\n"
    "[Deal \"N:..AKQJT98765432. .KQJT98765432..A .A..KQJT98765432 AKQJT98765432...\"]\n"
    "[Declarer \"S\"]\n[Contract \"7C\"]\n[Result \"13\"]\n";

// The same cards without a double-dummy table or par in the file, as a deal made by
// hand comes. West's player comes first in the list of players.
const char* kNoTable =
    "[Event \"Club night\"]\n[Board \"4\"]\n[West \"Aaron\"]\n[North \"Nora\"]\n[East \"Ed\"]\n"
    "[South \"Sam\"]\n[Dealer \"W\"]\n[Vulnerable \"EW\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n";

class TableOnScreen : public MainWindowOnFile {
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
    // A new user's settings: hands as text, the counts on, all four hands shown.
    Options.Zooming = true;
    Options.DDCardsOn = true;
    Options.Show4Hands = true;
    Options.AutoPlay = false;
    Options.SlidingCards = false;
    Options.BottomSeat = South;
    window->SetCardStyle(0);
  }
  void TearDown() override {
    if (window && french) Choose(QStringLiteral("MenuItem32"));
    MainWindowOnFile::TearDown();
    qputenv("XDG_DATA_HOME", oldData);
  }

  // The PBN text as a file of the test's folder, opened from the File menu.
  void Open(const char* Pbn, const char* Name = "table.pbn") {
    const QString file = dir.filePath(QLatin1String(Name));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Pbn);
    f.close();
    if (!window->isVisible()) ShowWindow();
    OpenChoosingFirstPlayer(file);
    ASSERT_NE(DealFile, nullptr);
    ASSERT_TRUE(WaitForNumbers());
  }

  void Choose(const QString& Item) {
    auto* action = window->findChild<QAction*>(Item);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
  }
  void French() {
    french = true;
    Choose(QStringLiteral("MenuItem34"));
  }

  // Ctrl+0, then Ctrl+plus or Ctrl+minus until the zoom is reached, as a user zooms.
  void ZoomTo(int Zoom) {
    Key(Qt::Key_0, Qt::ControlModifier);
    for (int z = 0; z != Zoom; z += Zoom > 0 ? 10 : -10)
      Key(Zoom > 0 ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_EQ(window->MainZoom, Zoom);
    ASSERT_TRUE(WaitForNumbers());
  }

  // The client area at Size, or the smallest the zoom allows, as a user drags it.
  void SizeClient(QSize Size) {
    QWidget* client = window->centralWidget();
    const QSize chrome = window->size() - client->size();
    const QSize size = Size.expandedTo(client->minimumSize());
    window->resize(size + chrome);
    client->resize(size);
    window->FormResize();
    ASSERT_TRUE(WaitForNumbers());
  }

  bool WaitForNumbers() {
    if (!window->SolvePending()) return true;
    QSignalSpy solved(window.get(), &TSolver::PositionSolved);
    return solved.wait(20000);
  }

  // Ctrl and a key as a keyboard gives them when the user lets go of Ctrl a moment
  // before the key: Ctrl down, the key down, Ctrl up, the key up (without Ctrl then).
  void CtrlKey(Qt::Key Key) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyPress(target, Qt::Key_Control, Qt::NoModifier);
    QTest::keyPress(target, Key, Qt::ControlModifier);
    QTest::keyRelease(target, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyRelease(target, Key, Qt::NoModifier);
  }

  TPanelButton* Button(const char* Name) const {
    return qobject_cast<TPanelButton*>(ControlNamed(*window, QLatin1String(Name)));
  }
  QLabel* Label(const char* Name) const { return qobject_cast<QLabel*>(ControlNamed(*window, QLatin1String(Name))); }

  bool french = false;
  QByteArray oldData;
};

// The smallest type a hand written as text may be painted in, whatever the zoom: a
// long suit in a narrow side panel at the smallest zoom still reads.
constexpr double kLeastHandPoints = 7.0;

// Every card of every hand shown as text reads whole in its hand: its cell is inside
// the grid and the grid inside its panel, and the cell's text is painted without an
// ellipsis, at a readable size, in the font it is painted in. Returns the number of
// cards that carried a count.
int ExpectHandsReadWhole(const std::string& Where) {
  int counted = 0;
  for (int seat = 0; seat < 4; ++seat) {
    const TSeat& model = *Seats[size_t(seat)];
    TBridgeGrid* grid = SeatGrids[size_t(model.Position & 3)];
    if (!model.FaceUp) continue;
    SCOPED_TRACE(Where + " seat " + std::to_string(seat));
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(grid->parentWidget()->rect().contains(grid->geometry()));
    const int room = grid->viewport()->width();
    // A long suit may take two rows: each row says its suit, and every card of the
    // hand shows once.
    std::array<int, 4> shown{};
    for (int row = 0; row < grid->RowCount(); ++row) {
      const int suit = HandGridRowSuit(*grid, row);
      EXPECT_GE(suit, 0) << row;
      if (suit < 0) continue;
      for (int col = 1; col < grid->ColCount(); ++col) {
        const QString text = grid->Cells(col, row);
        if (text.isEmpty()) continue;
        SCOPED_TRACE("row " + std::to_string(row) + " col " + std::to_string(col) + " \"" + text.toStdString() +
                     "\"");
        ++shown[size_t(suit)];
        if (text.size() > 1 && text != QStringLiteral("10")) ++counted;
        EXPECT_LE(grid->columnViewportPosition(col) + grid->columnWidth(col), room);
        // The text room the grid paints a cell's text in.
        EXPECT_EQ(
            grid->FittedCellText(col, row, grid->columnWidth(col) - 2 * grid->CellPadding(), grid->viewport()),
            text);
        // FittedCellText left the cell's format in the grid: the font it is painted in.
        EXPECT_GE(grid->FormatOptions().Font.pointSizeF(), kLeastHandPoints);
      }
    }
    for (int suit = 0; suit < 4; ++suit)
      EXPECT_EQ(shown[size_t(suit)], model.Suits[size_t(suit)].Length) << suit;
    // Every row shows, and nothing of the grid below its rows.
    const int last = grid->RowCount() - 1;
    EXPECT_EQ(grid->viewport()->height(), grid->rowViewportPosition(last) + grid->rowHeight(last));
  }
  return counted;
}

}  // namespace

TEST_F(TableOnScreen, EveryRankOfTheHandToPlayReadsWholeWithItsCountAtEveryZoom) {
  Open(kClaimed);
  ASSERT_EQ(SeatToPlay, West);
  for (int zoom : {-20, 0, 40}) {
    ZoomTo(zoom);
    for (QSize size : {QSize(941, 633), QSize(1600, 1000)}) {
      SizeClient(size);
      const std::string where = "zoom " + std::to_string(zoom) + " " + std::to_string(size.width());
      // West leads: each of its thirteen cards carries its count.
      EXPECT_EQ(ExpectHandsReadWhole(where), 13) << where;
    }
  }
}

TEST_F(TableOnScreen, LongSuitsAtTheSidesShowEveryCardAndHiddenHandsShowNothing) {
  Open(kLongSuits);
  ASSERT_EQ(SeatToPlay, East);
  for (int zoom : {-20, 0, 40}) {
    ZoomTo(zoom);
    for (QSize size : {QSize(941, 633), QSize(1600, 1000)}) {
      SizeClient(size);
      const std::string where = "zoom " + std::to_string(zoom) + " " + std::to_string(size.width());
      EXPECT_EQ(ExpectHandsReadWhole(where), 13) << where;
    }
  }
  // Only the declarer's side shows now (dummy once the lead is made): the hands not
  // shown leave their places empty, no rows of card backs.
  QAction* hide = CommandNamed(*window, QStringLiteral("HideshowOppsCards"));
  ASSERT_TRUE(hide && hide->isEnabled());
  Key(Qt::Key_F6);
  ASSERT_FALSE(Options.Show4Hands);
  ASSERT_TRUE(WaitForNumbers());
  int hidden = 0;
  for (int seat = 0; seat < 4; ++seat) {
    SCOPED_TRACE(seat);
    const TSeat& model = *Seats[size_t(seat)];
    TBridgeGrid* grid = SeatGrids[size_t(model.Position & 3)];
    if (model.FaceUp) {
      EXPECT_TRUE(grid->isVisible());
      continue;
    }
    ++hidden;
    EXPECT_FALSE(grid->isVisible());
    for (int i = 1; i <= 13; ++i) EXPECT_FALSE(SeatViews[size_t(seat)]->Cards[size_t(i)]->isVisible()) << i;
  }
  EXPECT_EQ(hidden, 3);  // before the lead North's dummy waits face down too
  ExpectHandsReadWhole("four hands off");
}

TEST_F(TableOnScreen, ThirteenCardsWithTheirCountsAtTheLeftReadAtEveryZoom) {
  Open(kLongSuitWestLeads);
  ASSERT_EQ(SeatToPlay, West);
  ASSERT_EQ(Seats[West]->Position, 3);
  for (int zoom : {-20, 0, 40}) {
    ZoomTo(zoom);
    for (QSize size : {QSize(941, 633), QSize(1600, 1000)}) {
      SizeClient(size);
      const std::string where = "zoom " + std::to_string(zoom) + " " + std::to_string(size.width());
      EXPECT_EQ(ExpectHandsReadWhole(where), 13) << where;
    }
  }
  // At the smallest zoom the spades take two rows; a click on the first card of the
  // second plays that card.
  ZoomTo(-20);
  SizeClient(QSize(941, 633));
  TBridgeGrid* west = SeatGrids[3];
  ASSERT_EQ(west->RowCount(), 5);
  ASSERT_EQ(west->Cells(1, 1).left(1), QStringLiteral("7"));
  const QRect seven = west->visualRect(west->model()->index(1, 1));
  QTest::mouseClick(west->viewport(), Qt::LeftButton, Qt::NoModifier, seven.center());
  EXPECT_EQ(CardsPlayed, 1);
  EXPECT_EQ(Seats[West]->TrickCard, MakeCard(7, 3));
}

TEST_F(TableOnScreen, TheSuitSymbolsOfTheHandsFollowTheZoom) {
  Open(kClaimed);
  const auto symbolPoints = [](TBridgeGrid* Grid) {
    Grid->DoGetCellFormat(0, 0, 0);
    return Grid->FormatOptions().Font.pointSizeF();
  };
  ZoomTo(0);
  std::array<double, 4> design{};
  for (int position = 0; position < 4; ++position)
    design[size_t(position)] = symbolPoints(SeatGrids[size_t(position)]);
  for (int zoom : {-20, 40}) {
    ZoomTo(zoom);
    for (int position = 0; position < 4; ++position) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " position " + std::to_string(position));
      ASSERT_EQ(SeatGrids[size_t(position)]->Cells(0, 0), QStringLiteral("!S"));
      EXPECT_NEAR(symbolPoints(SeatGrids[size_t(position)]), design[size_t(position)] * (100 + zoom) / 100,
                  0.01);
    }
  }
}

// The number in the board symbol grows and shrinks with the rest of the symbol, also
// when the zoom changes after the deal was shown.
TEST_F(TableOnScreen, TheBoardNumberFollowsTheZoom) {
  Open(kClaimed);
  QLabel* number = Label("TheBoardNo");
  ASSERT_TRUE(number && number->isVisible());
  ASSERT_EQ(number->text(), QStringLiteral("1"));
  ZoomTo(0);
  const double design = number->font().pointSizeF();
  EXPECT_TRUE(number->font().bold());
  for (int zoom : {40, -20, 20}) {
    ZoomTo(zoom);
    EXPECT_NEAR(number->font().pointSizeF(), design * (100 + zoom) / 100, 0.01) << zoom;
    EXPECT_TRUE(number->font().bold());
  }
}

TEST_F(TableOnScreen, CtrlPeriodPlaysTheWholeTrickAsTheActualTrickButtonDoes) {
  Open(kClaimed);
  ASSERT_EQ(CardsPlayed, 0);
  ASSERT_TRUE(Button("ButActualTrick")->isEnabled());
  CtrlKey(Qt::Key_Period);
  EXPECT_EQ(CardsPlayed, 4);
  ASSERT_TRUE(WaitForNumbers());
  // Inside a trick it plays the trick's rest.
  Key(Qt::Key_Period);
  EXPECT_EQ(CardsPlayed, 5);
  ASSERT_TRUE(WaitForNumbers());
  CtrlKey(Qt::Key_Period);
  EXPECT_EQ(CardsPlayed, 8);
}

TEST_F(TableOnScreen, ClaimAcceptedStaysWhileTheProgramPlaysOn) {
  Options.AutoPlay = true;
  Open(kClaimed);
  ASSERT_EQ(window->ShownBottomSeat, South);
  QLabel* claim = Label("ClaimMsg");
  ASSERT_NE(claim, nullptr);
  // The recorded tricks; a new trick waits for a click on the table, and West, an
  // opponent of the bottom player, then leads by itself.
  CtrlKey(Qt::Key_Period);
  ASSERT_EQ(CardsPlayed, 4);
  QTest::mouseClick(window->Table, Qt::LeftButton);
  ASSERT_TRUE(WaitForNumbers());
  CtrlKey(Qt::Key_Period);
  ASSERT_EQ(CardsPlayed, 8);
  QTest::mouseClick(window->Table, Qt::LeftButton);
  ASSERT_TRUE(WaitForNumbers());
  ASSERT_EQ(CardsPlayed, 9);
  CtrlKey(Qt::Key_Period);
  ASSERT_TRUE(WaitForNumbers());
  // The record ends with West to lead: the claim shows.
  ASSERT_EQ(SeatToPlay, West);
  ASSERT_EQ(CardsPlayed, 12);
  EXPECT_TRUE(claim->isVisible());
  // West leads on by itself after the click on the table; the claim stays.
  QTest::mouseClick(window->Table, Qt::LeftButton);
  ASSERT_TRUE(WaitForNumbers());
  EXPECT_EQ(CardsPlayed, 13);
  EXPECT_TRUE(claim->isVisible());
  // The user plays North's card; East follows by itself.
  ASSERT_EQ(SeatToPlay, North);
  Key(Qt::Key_Return);
  ASSERT_TRUE(WaitForNumbers());
  EXPECT_EQ(CardsPlayed, 15);
  EXPECT_TRUE(claim->isVisible());
  // The deal from its start checks the record again.
  Key(Qt::Key_Home);
  ASSERT_TRUE(WaitForNumbers());
  EXPECT_EQ(CardsPlayed, 0);
  EXPECT_FALSE(claim->isVisible());
}

TEST_F(TableOnScreen, TheFrenchClaimNoteReadsWhole) {
  Open(kClaimed);
  French();
  auto* claim = dynamic_cast<TElidedLabel*>(Label("ClaimMsg"));
  ASSERT_NE(claim, nullptr);
  // The recorded tricks, each taken off the table by a click, to the claim.
  for (int trick = 0; trick < 3; ++trick) {
    if (trick > 0) {
      QTest::mouseClick(window->Table, Qt::LeftButton);
      ASSERT_TRUE(WaitForNumbers());
    }
    CtrlKey(Qt::Key_Period);
    ASSERT_TRUE(WaitForNumbers());
  }
  ASSERT_EQ(CardsPlayed, 12);
  ASSERT_TRUE(claim->isVisible());
  ASSERT_TRUE(claim->text().startsWith(QStringLiteral("Revendication"))) << claim->text().toStdString();
  for (int zoom : {-20, 0, 40}) {
    ZoomTo(zoom);
    for (QSize size : {QSize(941, 633), QSize(1600, 1000)}) {
      SizeClient(size);
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " " + std::to_string(size.width()));
      EXPECT_FALSE(claim->Elided()) << claim->ShownText().toStdString();
      EXPECT_TRUE(window->Table->rect().contains(claim->geometry()));
    }
  }
}

TEST_F(TableOnScreen, AfterTheLastCardDDPlayAndDDCardsAreOff) {
  Open(kPlayedOut);
  TPanelButton* play = Button("ButDDPlay");
  TPanelButton* cards = Button("ButDDCards");
  ASSERT_TRUE(play && cards);
  EXPECT_TRUE(play->isEnabled());
  EXPECT_TRUE(cards->isEnabled());
  TPanelButton* actualTrick = Button("ButActualTrick");
  for (int trick = 0; trick < 13; ++trick) {
    ASSERT_TRUE(actualTrick->isEnabled()) << trick;
    QTest::mouseClick(actualTrick, Qt::LeftButton);
    ASSERT_TRUE(WaitForNumbers());
    if (trick < 12) {
      EXPECT_TRUE(play->isEnabled()) << trick;
      EXPECT_TRUE(cards->isEnabled()) << trick;
    }
  }
  ASSERT_EQ(CardsPlayed, 52);
  EXPECT_FALSE(play->isEnabled());
  EXPECT_FALSE(cards->isEnabled());
  // Its keys do nothing either.
  Key(Qt::Key_B);
  EXPECT_EQ(CardsPlayed, 52);
}

// With West at the bottom the board lies sideways: North sits on the left and South
// on the right, so North-South's vulnerability is drawn on those two sides.
TEST_F(TableOnScreen, TheBoardsVulnerabilityTurnsWithTheTable) {
  Open(kNoTable);  // East-West vulnerable, dealer West; West's player followed
  ASSERT_EQ(window->ShownBottomSeat, West);
  QWidget* board = ControlNamed(*window, QStringLiteral("DupBdHorz"));
  ASSERT_TRUE(board && board->isVisible());
  auto colourOf = [&](const char* name) {
    QWidget* bar = ControlNamed(*window, QLatin1String(name));
    EXPECT_NE(bar, nullptr) << name;
    if (!bar) return QColor();
    const QImage image = bar->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
  };
  const QColor red(0xFF, 0, 0), grey(0x80, 0x80, 0x80);
  // Top and bottom: East and West, vulnerable; left and right: North and South.
  EXPECT_EQ(colourOf("NVul"), red);
  EXPECT_EQ(colourOf("SVul"), red);
  EXPECT_EQ(colourOf("WVul"), grey);
  EXPECT_EQ(colourOf("EVul"), grey);
}

// The double-dummy table fills its grid exactly at every zoom and size, every
// number whole; a card played takes it down and the button offers it again.
TEST_F(TableOnScreen, TheDDTableFitsItsGridAndItsButtonSaysShowAfterACard) {
  Open(kPlayedOut);
  TPanelButton* button = Button("ShowDDTableBut");
  ASSERT_TRUE(button && button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  auto* grid = qobject_cast<TBridgeGrid*>(ControlNamed(*window, QStringLiteral("DDGrid")));
  ASSERT_TRUE(grid && grid->isVisible());
  for (int zoom : {-20, 0, 40}) {
    ZoomTo(zoom);
    for (QSize size : {QSize(941, 633), QSize(1600, 1000)}) {
      SizeClient(size);
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " " + std::to_string(size.width()));
      ASSERT_TRUE(grid->isVisible());
      EXPECT_EQ(grid->columnViewportPosition(2) + grid->columnWidth(2), grid->viewport()->width());
      // And ends with its last row, inside the table.
      const int last = grid->RowCount() - grid->FixedRows() - 1;
      EXPECT_EQ(grid->rowViewportPosition(last) + grid->rowHeight(last), grid->viewport()->height());
      EXPECT_LE(grid->mapTo(window.get(), QPoint(0, grid->height())).y(),
                window->Table->mapTo(window.get(), QPoint(0, window->Table->height())).y());
      for (int row = 1; row < 6; ++row)
        for (int col = 1; col < 3; ++col)
          EXPECT_EQ(grid->FittedCellText(col, row, grid->columnWidth(col) - 6, grid->viewport()),
                    grid->Cells(col, row));
      EXPECT_EQ(button->Caption(), QStringLiteral("Hide DD Table"));
    }
  }
  Key(Qt::Key_Period);
  EXPECT_EQ(CardsPlayed, 1);
  EXPECT_FALSE(grid->isVisible());
  EXPECT_EQ(button->Caption(), QStringLiteral("Show DD Table"));
  EXPECT_TRUE(button->Font().bold());
  EXPECT_FALSE(button->Font().italic());
}

TEST_F(TableOnScreen, TheSortMarkStandsClearOfTheSortedTitle) {
  const QString file = CopyIn(QStringLiteral(QUORBEL_FIXTURES "/layout/traveller.pbn"));
  ASSERT_FALSE(file.isEmpty());
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  ShowWindow();
  OpenChoosingFirstPlayer(file);
  ASSERT_NE(DealFile, nullptr);
  auto* grid = qobject_cast<TBridgeGrid*>(ControlNamed(*window, QStringLiteral("ScoreGrid")));
  ASSERT_TRUE(grid && grid->isVisible());
  for (int zoom : {-20, 0, 40}) {
    ZoomTo(zoom);
    for (int col = 0; col < grid->ColCount(); ++col) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " column " + std::to_string(col));
      const QRect title(grid->horizontalHeader()->sectionViewportPosition(col), 0, grid->columnWidth(col),
                        grid->horizontalHeader()->height());
      QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, title.center());
      ASSERT_EQ(grid->FormatOptions().SortedColumn, col);
      grid->DoGetCellFormat(col, 0, 0);
      const int width = CellTextWidth(grid->FormatOptions().Font, grid->Cells(col, 0), QStringLiteral(";"),
                                      grid->viewport());
      // The title is centred in the cell's text room; the mark starts 8 pixels in from
      // its right edge.
      const int room = grid->columnWidth(col) - 6;
      EXPECT_LE((room + width) / 2, room - 8 - 1) << grid->Cells(col, 0).toStdString();
    }
  }
}

// The verdict stands whole in the par panel: on one line, or on two.
void ExpectVerdictReadsWhole(const QLabel& Verdict, const QWidget& Par) {
  const QString text = Verdict.text();
  const QFontMetrics metrics(Verdict.font(), &Verdict);
  if (Verdict.wordWrap()) {
    const QRect used =
        metrics.boundingRect(QRect(0, 0, Verdict.width(), 1000), Qt::TextWordWrap | int(Verdict.alignment()), text);
    EXPECT_LE(used.width(), Verdict.width());
    EXPECT_LE(used.height(), Verdict.height());
  } else {
    EXPECT_LE(metrics.horizontalAdvance(text), Verdict.width());
  }
  EXPECT_TRUE(Par.rect().contains(Verdict.geometry()));
  // And it is painted so: no ellipsis.
  if (const auto* elided = dynamic_cast<const TElidedLabel*>(&Verdict)) {
    EXPECT_FALSE(elided->Elided());
  }
}

TEST_F(TableOnScreen, TheFrenchBiddingVerdictReadsWhole) {
  Open(kPlayedOut);
  French();
  QLabel* verdict = Label("DDBidding");
  QWidget* par = ControlNamed(*window, QStringLiteral("ParPanel"));
  ASSERT_TRUE(verdict && par);
  // Two spades where more made: we missed it.
  ASSERT_TRUE(verdict->text().startsWith(QStringLiteral("Nous avons manqué"))) << verdict->text().toStdString();
  const QString verdictOfTheDeal = verdict->text();
  for (int zoom : {-20, 0, 40}) {
    ZoomTo(zoom);
    for (QSize size : {QSize(941, 633), QSize(1600, 1000)}) {
      SizeClient(size);
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " " + std::to_string(size.width()));
      ASSERT_EQ(verdict->text(), verdictOfTheDeal);
      ExpectVerdictReadsWhole(*verdict, *par);
      // Every other verdict of the language as well.
      for (const QString& text : DDBiddingLabels) {
        if (text.isEmpty()) continue;
        SCOPED_TRACE(text.toStdString());
        verdict->setText(text);
        window->FormResize();
        ExpectVerdictReadsWhole(*verdict, *par);
      }
      verdict->setText(verdictOfTheDeal);
      window->FormResize();
    }
  }
}

// The par panel's verdict and the vulnerability between the seats' bars read whole in
// the languages whose words for them are long, at the smallest and a large client area:
// every verdict of the language and every vulnerability.
TEST_F(TableOnScreen, TheVerdictAndTheVulnerabilityReadWholeInLongerLanguages) {
  Open(kPlayedOut);
  QLabel* verdict = Label("DDBidding");
  QWidget* par = ControlNamed(*window, QStringLiteral("ParPanel"));
  auto* vulnerability = dynamic_cast<TElidedLabel*>(Label("TheVul"));
  ASSERT_TRUE(verdict && par && vulnerability);
  const struct {
    const char* code;
    const char* item;
  } languages[] = {{"fi", "MenuItem33"}, {"cn", "MenuItem28"}, {"he", "MenuItem11"},
                   {"pl", "MenuItem47"}, {"ru", "MenuItem42"}, {"hu", "MenuItem3"}};
  french = true;  // a language to take back to English at the end
  for (const auto& language : languages) {
    SCOPED_TRACE(language.code);
    Choose(QLatin1String(language.item));
    const QString verdictOfTheDeal = verdict->text(), vulnerabilityOfTheDeal = vulnerability->text();
    for (int zoom : {0, 40}) {
      ZoomTo(zoom);
      for (QSize size : {QSize(941, 633), QSize(1600, 1000)}) {
        SizeClient(size);
        SCOPED_TRACE("zoom " + std::to_string(zoom) + " " + std::to_string(size.width()));
        for (const QString& text : DDBiddingLabels) {
          if (text.isEmpty()) continue;
          SCOPED_TRACE(text.toStdString());
          verdict->setText(text);
          window->FormResize();
          ExpectVerdictReadsWhole(*verdict, *par);
          // The column grown for a verdict on two lines stays clear of East's name (at
          // the design's zoom; larger zooms overlap the hands and the column by design).
          const QWidget* column = ControlNamed(*window, QStringLiteral("BRP"));
          const QLabel* east = Label("RotatedEast");
          ASSERT_TRUE(column && east);
          if (zoom == 0 && east->isVisible()) {
            const QRect e = east->geometry(), b = column->geometry();
            EXPECT_FALSE(e.intersects(b)) << e.x() << "," << e.y() << " " << e.width() << "x" << e.height() << " / "
                                          << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
          }
        }
        verdict->setText(verdictOfTheDeal);
        for (const QString& text : TrVulNames) {
          vulnerability->setText(text);
          EXPECT_FALSE(vulnerability->Elided()) << text.toStdString() << " shows as "
                                                << vulnerability->ShownText().toStdString();
          const auto size = [](const QFont& f) { return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize(); };
          EXPECT_GE(size(vulnerability->FittedFont()), 0.7 * size(vulnerability->font()));
        }
        vulnerability->setText(vulnerabilityOfTheDeal);
        window->FormResize();
      }
    }
  }
}
