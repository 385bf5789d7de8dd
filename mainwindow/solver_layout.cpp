#include "mainwindow/solver.h"

#include "controls/bridge_grid.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "controls/table_layout.h"
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/progress_feedback.h"
#include "core/screen_helpers.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/play_engine.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"
#include "platform/code_page.h"
#include "platform/system_settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QShowEvent>
#include "mainwindow/solver_p.h"

namespace {

constexpr int kHandPanelHeight = 150;
constexpr int kSideHandWidth = 330;

}  // namespace

void TSolver::LayoutPanels() {
  if (!Table) return;
  FinishAllSlides();
  const QRect area = centralWidget()->rect().adjusted(8, 8, -8, -8);
  const int cardH = CardDeck ? CardDeck->CardHeight() : 96;
  const int handH = std::max(ScaleForZoom(kHandPanelHeight, MainZoom), cardH + 16);
  // Zoomed side hands never take more than the middle keeps, or the top and bottom
  // fans would hide their cards' corners.
  const int sideW = std::min(ScaleForZoom(kSideHandWidth, MainZoom), area.width() / 3);
  HandPanels[North]->setGeometry(area.left() + sideW, area.top(), area.width() - 2 * sideW, handH);
  HandPanels[South]->setGeometry(area.left() + sideW, area.bottom() - handH, area.width() - 2 * sideW, handH);
  const int midTop = area.top() + handH + 8;
  const int midH = area.height() - 2 * handH - 16;
  HandPanels[West]->setGeometry(area.left(), midTop, sideW - 8, midH);
  HandPanels[East]->setGeometry(area.right() - sideW + 8, midTop, sideW - 8, midH);
  Table->setGeometry(area.left() + sideW, midTop, area.width() - 2 * sideW, midH);
  PBar->setGeometry(area.left(), area.bottom() - 24, sideW - 8, 20);
  ConvertLabel->setGeometry(area.left(), area.bottom() - 48, sideW - 8, 20);
  if (!Seats[North]) return;
  SetTrickSpots();
  // Cards of the trick follow their spots.
  for (int seat = North; seat <= West; ++seat) {
    TSeatView* view = SeatViews[seat];
    if (!view || Seats[seat]->TrickCard == 0) continue;
    const int index = view->PanelOfCard(Seats[seat]->TrickCard);
    if (index > 0 && view->Cards[index]) {
      view->Cards[index]->resize(CardDeck->CardWidth(), CardDeck->CardHeight());
      view->Cards[index]->move(Seats[seat]->TrickSpotLeft, Seats[seat]->TrickSpotTop);
    }
  }
  ShowHands();
}

void TSolver::SetTrickSpots() {
  for (TSeatView* view : SeatViews)
    if (view) view->SetTrickSpot();
}

void TSolver::SetMainZoom(int32_t Zoom) {
  Options.MainZoom = Zoom;
  if (MainZoom == Zoom) return;
  MainZoom = Zoom;
  if (CardDeck) CardDeck->SetScreenPct(MainZoom);
  LayoutPanels();
}

void TSolver::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayoutPanels();
}
