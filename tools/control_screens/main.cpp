// A picture of the program's own controls for people to look at: a bridge grid
// with sorted titles, contracts, check boxes and block alignments; suit-markup
// labels; push buttons in their states, a column of card buttons and two tab strips,
// one hanging from the top and one upside down at the bottom.
//   control_screens OUTFILE.png
// Run it under xvfb-run (or QT_QPA_PLATFORM=offscreen) after building the target.
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/card_button.h"
#include "controls/panel_button.h"
#include "controls/tab_strip.h"
#include "core/bridge_types.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

namespace {

void FillGrid(TBridgeGrid& grid) {
  grid.SetColCount(6);
  grid.SetRowCount(9);
  const QStringList titles = {"Incl", "Contract", "Board", "Score", "IMPs", "Players"};
  for (int c = 0; c < titles.size(); ++c) grid.SetCells(c, 0, titles[c]);
  const char* rows[8][6] = {
      {"1", "4S N", "12", "420", "6.5", "North-South"}, {"0", "3NT W", "3", "-600", "-12", "East-West"},
      {"1", "Pass", "7", "0", "0", "Passed out"},       {"1", "6HX S", "21", "1,210", "13", "North"},
      {"0", "2D E", "1", "-90", "-2.25", "East"},       {"1", "1C N", "30", "70", "1", "Two\r\nlines"},
      {"0", "5CXX W", "9", "-1,000", "-11", "West"},    {"1", "7NT S", "14", "2,220", "17", "South"},
  };
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c) grid.SetCells(c, r + 1, rows[r][c]);
  grid.SetColor(0xF8F8F8);
  grid.SetFixedColor(0x804000);
  grid.Sortable = true;
  grid.OnGetCellFormat = [](QObject*, int col, int row, TGridDrawState, TFormatOptions& f) {
    f.Font.setPointSize(10);
    if (row == 0) {
      f.Font.setBold(true);
      f.Font.Color = 0xFFFFFF;
      f.HorzAlign = 2;
      return;
    }
    f.CellColor = row % 2 ? 0xFFFFFF : 0xF0F0F0;
    if (col == 0) f.TextKind = 4, f.HorzAlign = 2;
    if (col == 1) f.TextKind = 1, f.HorzAlign = 4;
    if (col >= 2 && col <= 4) f.HorzAlign = 3;
    if (row == 4 && col == 3) f.HatchColor = 0x8080FF;
    if (row == 2 && col == 5) f.BorderMode = 1, f.BorderColor = 0x0000FF;
    if (row == 5 && col == 1) f.UnderLine = 2, f.UnderLineColor = 0xEB6464;
  };
  grid.SortType = 12;
  grid.SortColumn(1);
  // Row heights stay with the row numbers: the two-line cell gets its room after sorting.
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.Cells(5, r).contains(u'\n')) grid.SetRowHeights(r, 36);
}

}  // namespace

int main(int argc, char* argv[]) {
  InitCoreModules();
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: control_screens OUTFILE.png\n");
    return 2;
  }
  QWidget window;
  window.setWindowTitle("Quorbel controls");
  window.resize(760, 620);
  window.setAutoFillBackground(true);

  auto* grid = new TBridgeGrid(&window);
  grid->setGeometry(10, 10, 520, 250);
  FillGrid(*grid);

  const char* captions[] = {"4!S N", "3!N W  -1", "6!HX S =", "Par: 5!DX E -800"};
  for (int i = 0; i < 4; ++i) {
    auto* lab = new TBridgeLab(&window);
    lab->setGeometry(550, 10 + 30 * i, 200, 26);
    lab->SetCaption(captions[i]);
    lab->SetAlignment(i % 3);
    lab->SetFont(TFont(QFont("DejaVu Sans", 12), 0x000000));
  }
  auto* wrapped = new TBridgeLab(&window);
  wrapped->setGeometry(550, 135, 200, 70);
  wrapped->WordWrap = true;
  wrapped->CommaOnly = true;
  wrapped->SetFont(TFont(QFont("DejaVu Sans", 10), 0x800000));
  wrapped->SetCaption("Anna Smith, Bert Jones, Carla Diaz, Dan Wu");

  struct ButtonSpec {
    const char* caption;
    int state;  // 0 up, 1 pressed, 2 disabled, 3 highlighted
  } specs[] = {
      {"Open File", 0}, {"Next !S deal", 1}, {"Undo", 2}, {"OK", 3}, {"Change Bottom Player now", 0}};
  for (int i = 0; i < 5; ++i) {
    auto* button = new TPanelButton(&window);
    button->setGeometry(10 + 150 * (i % 3), 280 + 40 * (i / 3), 140, i == 4 ? 34 : 26);
    button->SetCaption(specs[i].caption);
    if (specs[i].state == 1) {
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(button, &press);
    }
    if (specs[i].state == 2) button->setEnabled(false);
    if (specs[i].state == 3) button->SetHighlighted(true);
  }
  auto* deck = new QWidget(&window);
  // A panel as tall as the dealer's, so that the buttons find their rows in it.
  deck->setGeometry(470, 250, 280, 500);
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 10; rank <= 14; ++rank) new TCardButton(deck, suit, rank);

  for (int i = 0; i < 2; ++i) {
    auto* holder = new QWidget(&window);
    holder->setGeometry(10, 400 + 100 * i, 450, i == 0 ? 60 : 90);
    auto* strip = new TTabStrip(holder);
    strip->resize(450, 35);
    strip->TabShowClose = i == 0 ? tbShowAll : tbShowActive;
    strip->AddTab(-1, "Summary");
    strip->AddTab(-1, "Opening Leads", nullptr, true);
    strip->AddTab(-1, "Par Results", nullptr, false, 0x00C0FF);
    strip->SetTabIndex(i == 0 ? 0 : 1);
    strip->SetTabBottom(i == 1);
  }

  window.show();
  app.processEvents();
  grid->FitColumns();
  app.processEvents();
  const bool ok = window.grab().save(QString::fromLocal8Bit(argv[1]));
  std::printf("%s\n", argv[1]);
  return ok ? 0 : 1;
}
