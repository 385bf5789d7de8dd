// Layout, zoom and the West area of the main window.
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "controls/control_font.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_design.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QResizeEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// The par panel's designed height.
constexpr int kParPanelHeight = 70;

// The file panel's deal buttons are half as wide as the panel: a caption such as
// "Donne précédente" goes on two lines, which their designed height cannot hold. Both
// take the height of two lines, and what stands below them in the panel moves down
// into the free room above the donate button.
void FitDealButtons(TPanelButton* Prior, TPanelButton* Next, std::initializer_list<QWidget*> Below,
                    const QWidget* Donate, int Zoom) {
  if (!Prior || !Next) return;
  int wanted = Prior->height();
  for (const TPanelButton* b : {Prior, Next}) {
    if (b->OneLineWidth() <= b->width()) continue;
    wanted = std::max(wanted, 2 * QFontMetrics(b->Font(), b).height() + 2 * b->BevelWidth() + 2);
  }
  int extra = wanted - Prior->height();
  if (extra <= 0) return;
  int lowest = Prior->geometry().bottom();
  for (const QWidget* w : Below)
    if (w) lowest = std::max(lowest, w->geometry().bottom());
  if (Donate) extra = std::min(extra, Donate->y() - ScaleForZoom(4, Zoom) - lowest - 1);
  if (extra <= 0) return;
  for (TPanelButton* b : {Prior, Next}) b->resize(b->width(), b->height() + extra);
  for (QWidget* w : Below)
    if (w) w->move(w->x(), w->y() + extra);
}

}  // namespace

void TSolver::LayoutPanels() { FormResize(); }

void TSolver::FormResize() {
  if (!Table || !Controls.BRP) return;
  // The table's rules below show hands and fill the auction; those may ask for a
  // layout again. Such a request waits for this one to end, and runs once.
  if (inResize_) {
    resizeAgain_ = true;
    return;
  }
  inResize_ = true;
  FinishAllSlides();

  if (ZoomPending) {
    ZoomPending = false;
    MainZoom = Options.MainZoom;
    if (CardDeck) CardDeck->SetScreenPct(MainZoom);
    Controls.DateLabel->setToolTip(Tr("texts.sb_zoom") + QStringLiteral(" %1 %").arg(MainZoom + 100));
  }
  const int zoom = MainZoom;
  auto s = [zoom](int v) { return ScaleForZoom(v, zoom); };
  if (laidOutZoom_ != zoom || centralWidget()->font().pixelSize() <= 0) {
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(std::max(6, s(DesignFontPixels)));
    centralWidget()->setFont(font);
    // Controls that carry a font of their own take the zoom too.
    auto zoomed = [&](QFont f, int pixels) {
      f.setPixelSize(std::max(6, s(pixels)));
      return TFont(f);
    };
    for (TBridgeLab* lab : centralWidget()->findChildren<TBridgeLab*>())
      lab->SetFont(zoomed(lab->Font(), 13));
    for (TPanelButton* b : centralWidget()->findChildren<TPanelButton*>()) b->SetFont(zoomed(b->Font(), 12));
    for (TBridgeGrid* g : {BidGrid, ScoreGrid}) {
      if (!g) continue;
      g->SetFont(zoomed(g->Font(), 12));
      g->SetDefaultRowHeight(s(20));
    }
    FitBoardNumberFont();
    laidOutZoom_ = zoom;
  }
  westExtra_ = westArea_ && CardDeck ? int(std::lround(0.7 * CardDeck->CardWidth())) : 0;

  // The smallest client area at this zoom, never more than the screen holds.
  QSize available;
  if (QScreen* screen = this->screen()) {
    // The window system's frame counts too: the whole window stays on the screen.
    const QSize frame = frameGeometry().size() - centralWidget()->size();
    available = screen->availableGeometry().size() - frame;
  }
  centralWidget()->setMinimumSize(MinimumClientSize(zoom, westExtra_, available));

  // Every control from its design rectangle, parents first.
  const QSize client = centralWidget()->size();
  const QSize scaledClient = ScaledDesignRect(QRect(QPoint(), DesignClientSize), zoom).size();
  const std::span<const TDesignEntry> design = WindowDesign();
  for (size_t i = 0; i < design.size() && i < designWidgets_.size(); ++i) {
    const TDesignEntry& entry = design[i];
    QWidget* w = designWidgets_[i];
    if (!w) continue;
    QSize parentSize = client, scaledParent = scaledClient;
    if (entry.Parent) {
      const TDesignEntry* parent = DesignEntry(QLatin1String(entry.Parent));
      if (!parent || !w->parentWidget()) continue;
      parentSize = w->parentWidget()->size();
      scaledParent = ScaledDesignRect(parent->Rect, zoom).size();
    }
    w->setGeometry(AnchoredRect(entry, zoom, scaledParent, parentSize));
  }

  // The table's own rules, from the design's places.
  const int gap = s(2);
  QRect table = Table->geometry();
  table.moveLeft(s(TableLeft) + westExtra_);
  Table->setGeometry(table);
  QWidget* panFile = Controls.PanFile;
  const int sideWidth = table.left() - (panFile ? panFile->x() : s(5));

  SizeGrids(false);
  FitDealButtons(Controls.ButPriorDeal, Controls.ButNextDeal, {Controls.ButNextTab, Controls.TableName},
                 Controls.DonateButton, zoom);

  {
    QWidget* panCtls = Controls.PanCtls;
    const int m = s(5);
    // The panel is as wide as the table in the design. A window narrower than the
    // zoomed design (its smallest size at a large zoom) or a long translation leaves
    // the buttons too narrow for their captions on one line, and two lines do not fit
    // their height: the panel then takes what the captions need from the free room up
    // to the right column.
    int widest = 0;
    for (TPanelButton* b : PlayButtons)
      if (b) widest = std::max(widest, b->OneLineWidth());
    if (QWidget* brp = Controls.BRP) {
      const int most = brp->x() - s(5) - panCtls->x();
      const int wanted = std::min(most, 3 * m + 2 * widest);
      if (wanted > panCtls->width()) panCtls->resize(wanted, panCtls->height());
    }
    const int w = (panCtls->width() - 3 * m) / 2;
    for (int i = 0; i < 6; ++i) {
      QWidget* b = reinterpret_cast<QWidget*>(PlayButtons[size_t(i)]);
      if (!b) continue;
      b->setGeometry(i < 3 ? m + 1 : 2 * m + w + 1, b->y(), w, b->height());
    }
  }
  {
    const QWidget* scorePanel = Controls.QuorbelScorePanel;
    QWidget* line = Controls.Line;
    line->setGeometry(scorePanel->width() / 4, line->y(), scorePanel->width() / 2, line->height());
    QWidget* showTrks = Controls.ShowTrksBut;
    QWidget* hideTrk = Controls.HideTrkBtn;
    hideTrk->resize(scorePanel->width() - s(20), hideTrk->height());
    showTrks->resize(hideTrk->width(), showTrks->height());
    QWidget* ddBut = Controls.ShowDDTableBut;
    ddBut->setGeometry(showTrks->x(), ddBut->y(), showTrks->width(), ddBut->height());
  }

  // The hands against the table, by the display position of their seat.
  for (int seat = North; seat <= West; ++seat) {
    const int position = Seats[seat] ? Seats[seat]->Position & 3 : seat;
    QWidget* panel = HandPanels[size_t(position)];
    if (!panel) continue;
    QRect r = panel->geometry();
    switch (position) {
      case 1:  // right
        r = QRect(table.right() + 1 + s(12), table.top(), sideWidth, table.height());
        break;
      case 3:  // left
        r = QRect(s(5), table.top(), sideWidth, table.height());
        break;
      case 0:  // top
        r = QRect(table.left(), table.top() - r.height() - s(6), table.width(), r.height());
        break;
      default:  // bottom
        r = QRect(table.left(), panFile ? panFile->y() : r.top(), table.width(), r.height());
        break;
    }
    panel->setGeometry(r);
    if (TBridgeGrid* grid = BG[size_t(position)])
      grid->setGeometry(0, 0, r.width(), std::max(0, r.height() - s(20)));
    if (QLabel* name = RotatedLabels[size_t(position)]) {
      // Under a side hand, in the gap above the file buttons; inside the foot of the
      // top and bottom panels, below their cards.
      const bool side = position == 1 || position == 3;
      name->setGeometry(r.x(), side ? r.bottom() + 1 : r.y() + r.height() - s(20), r.width(), s(18));
      name->raise();
    }
  }
  // The auction and score views start where East's hand does, clear of North's.
  if (QWidget* east = HandPanels[1]) {
    for (QWidget* w : {static_cast<QWidget*>(BidGrid), static_cast<QWidget*>(Controls.ScorePanel),
                       static_cast<QWidget*>(HtmlViewer1)}) {
      const int right = w->geometry().right();
      w->setGeometry(east->x(), w->y(), right - east->x() + 1, w->height());
    }
  }
  SizeGrids(false);
  SizeDDPanel();
  FitScoreLabels();
  FitParLines();
  FitNameLabels();
  if (QLabel* claim = Controls.ClaimMsg) {
    // "Claim accepted" is longer in some languages ("Revendication acceptée"): the
    // note takes the width its text needs, as far as the table reaches.
    const int most = std::max(1, Table->width() - 2 * claim->x());
    const int needed = claim->fontMetrics().horizontalAdvance(claim->text()) + s(8);
    claim->resize(std::clamp(needed, std::min(claim->width(), most), most), claim->height());
  }

  PBar->setGeometry(table.left(), table.bottom() + 1 + 2 * gap, table.width(), PBar->height());
  ConvertLabel->setGeometry(table.left(), PBar->y() + PBar->height() - gap, table.width(),
                            ConvertLabel->height());

  if (Seats[North]) {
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
    Show4Hands();
  }
  inResize_ = false;
  if (resizeAgain_) {
    resizeAgain_ = false;
    FormResize();
  }
}

void TSolver::FitScoreLabels() {
  QLabel* lab = Controls.DDResultLab;
  QLabel* tricks = Controls.DDResultTrks;
  const TDesignEntry* design = DesignEntry(QStringLiteral("DDResultLab"));
  if (!lab || !tricks || !design || !ActualContrk) return;
  // "DD Result" is longer in some languages ("DD-Ergebnis"): the label takes the room
  // its text needs, the tricks follow it, and both stay clear of the contract, which
  // stands right-aligned on the same line.
  const int zoom = MainZoom;
  const int designWidth = ScaleForZoom(design->Rect.width(), zoom);
  QString contract = ActualContrk->Caption();
  contract.remove(QLatin1Char('!'));
  const int contractLeft = ActualContrk->x() + ActualContrk->width() -
                           ActualContrk->fontMetrics().horizontalAdvance(contract) - ScaleForZoom(4, zoom);
  const int most = std::max(designWidth, contractLeft - tricks->width() - lab->x());
  const int needed = lab->fontMetrics().horizontalAdvance(lab->text()) + ScaleForZoom(2, zoom);
  lab->resize(std::clamp(needed, designWidth, most), lab->height());
  tricks->move(lab->x() + lab->width(), tricks->y());
}

void TSolver::FitNameLabels() {
  QWidget* client = centralWidget();
  if (!client) return;
  const int zoom = MainZoom;
  const int gap = ScaleForZoom(4, zoom);
  // What a name label may not run into: the other panels and views of the window
  // and the other names.
  const std::vector<const QWidget*> others = {
      Table,   Controls.BRP,        Controls.PanCtls, Controls.PanFile,
      BidGrid, Controls.ScorePanel, HtmlViewer1,      Controls.DupBd};
  for (size_t position = 0; position < 4; ++position) {
    QLabel* name = RotatedLabels[position];
    if (!name) continue;
    // Its own panel's width at least; more as its text needs and as far as the room
    // to its right reaches (a wide window has plenty), so that a long name shows whole.
    const QWidget* panel = HandPanels[position];
    const int least = panel ? panel->width() : name->width();
    int right = client->width() - ScaleForZoom(5, zoom);
    const auto block = [&](const QWidget* w) {
      if (!w || w == name || !w->isVisibleTo(client) || w->parentWidget() != client) return;
      const QRect r = w->geometry();
      if (r.bottom() < name->y() || r.top() > name->geometry().bottom() || r.left() <= name->x()) return;
      right = std::min(right, r.left() - gap);
    };
    for (const QWidget* w : others) block(w);
    for (size_t p = 0; p < 4; ++p) {
      if (p == position) continue;
      block(HandPanels[p]);
      block(RotatedLabels[p]);
    }
    const int needed = name->fontMetrics().horizontalAdvance(name->text()) + ScaleForZoom(6, zoom);
    int width = std::max(least, std::min(needed, right - name->x() + 1));
    // The right column grows upwards when its lines need more room (a verdict on two
    // lines at the smallest client area): a name stops short of it, whatever the width
    // of its hand's panel, so that the column's first line is not covered.
    if (const QWidget* column = Controls.BRP; column && column->isVisibleTo(client)) {
      const QRect r = column->geometry();
      if (r.top() <= name->geometry().bottom() && r.bottom() >= name->y() && r.left() > name->x())
        width = std::min(width, r.left() - gap - name->x() + 1);
    }
    name->resize(std::max(1, width), name->height());
  }
}

void TSolver::FitParLines() {
  QWidget* brp = Controls.BRP;
  QWidget* par = Controls.ParPanel;
  QWidget* button = Controls.ShowDDTableBut;
  QLabel* score = Controls.ParNSScore;
  QLabel* bidding = Controls.DDBidding;
  if (!brp || !par || !button || !score || !bidding || !ParContract) return;
  // The design gives each of the three lines under the button less height than the
  // font's line at some zooms, and the last one ran into the panel's bevel: each line
  // gets a whole text line, and the right column grows upwards by what they need more.
  const int zoom = MainZoom;
  const int line = std::max(ScaleForZoom(15, zoom), score->fontMetrics().height());
  const int bevel = ScaleForZoom(3, zoom);
  // A verdict longer than the line (as some languages word it) goes on to a second one.
  // Judged as the label cuts it, to the fraction of a pixel: a verdict whose rounded
  // width just fitted was still cut with an ellipsis.
  const int room = bidding->contentsRect().width() - 2 * bidding->margin();
  const bool twoLines =
      bidding->fontMetrics().elidedText(bidding->text(), Qt::ElideRight, std::max(0, room)) != bidding->text();
  bidding->setWordWrap(twoLines);
  int top = button->y() + button->height() + ScaleForZoom(1, zoom);
  for (QWidget* w :
       {static_cast<QWidget*>(ParContract), static_cast<QWidget*>(score), static_cast<QWidget*>(bidding)}) {
    const int height =
        w == bidding && twoLines
            ? std::max(2 * line, bidding->fontMetrics()
                                     .boundingRect(QRect(0, 0, bidding->width(), 10 * line),
                                                   Qt::TextWordWrap | int(bidding->alignment()), bidding->text())
                                     .height())
            : line;
    w->setGeometry(w->x(), top, w->width(), height);
    top += height;
  }
  // The panel is as tall as its lines need, never less than designed; what it gains
  // or gives back the right column takes at its top.
  const int wanted = std::max(ScaleForZoom(kParPanelHeight, zoom), top + bevel);
  const int extra = wanted - par->height();
  if (extra == 0) return;
  par->resize(par->width(), wanted);
  brp->setGeometry(brp->x(), brp->y() - extra, brp->width(), brp->height() + extra);
}

void TSolver::AdjustWest(bool WestArea) {
  westArea_ = WestArea;
  FormResize();
}

void TSolver::SizeGrids(bool Fit) {
  const int zoom = MainZoom;
  auto s = [zoom](int v) { return ScaleForZoom(v, zoom); };
  if (!Table) return;
  if (BidGrid && BidGrid->isVisibleTo(this)) {
    BidGrid->move(BidGrid->x(), Controls.DupBd->y());
    const int rows = BidGrid->RowCount() * BidGrid->DefaultRowHeight() + s(5);
    const int room = Table->y() - s(8) - BidGrid->y();
    BidGrid->resize(BidGrid->width(), std::max(0, std::min(rows, room)));
    BidGrid->setVerticalScrollBarPolicy(rows > room ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The four seats share the width whenever the auction is laid out.
    BidGrid->FitColumns(true);
  }
  QWidget* scorePanel = Controls.ScorePanel;
  if (scorePanel && scorePanel->isVisibleTo(this)) {
    scorePanel->resize(scorePanel->width(), std::max(0, Table->y() - s(12) - scorePanel->y()));
    if (ScoreGrid) {
      ScoreGrid->setGeometry(s(2), s(2), scorePanel->width() - s(4), scorePanel->height() - s(4));
      ScoreGrid->FitColumns(Fit);
    }
  }
  if (HtmlViewer1 && HtmlViewer1->isVisibleTo(this))
    HtmlViewer1->resize(HtmlViewer1->width(), std::max(0, Table->y() - s(12) - HtmlViewer1->y()));
}

void TSolver::SetTrickSpots() {
  for (TSeatView* view : SeatViews)
    if (view) view->SetTrickSpot();
}

void TSolver::SetMainZoom(int32_t Zoom) {
  const int from = MainZoom;
  Options.MainZoom = Zoom;
  if (MainZoom == Zoom && laidOutZoom_ == Zoom) return;
  ZoomPending = true;
  FormResize();
  FitWindowToZoom(from, Zoom);
}

void TSolver::FitWindowToZoom(int From, int To) {
  if (!isVisible() || isMaximized() || isFullScreen() || From == To) return;
  // Places are those of the frame (pos(), move()), sizes those of the window.
  const QRect now(pos(), size());
  if (!zoomUserGeometry_.isValid() || now != zoomSetGeometry_) {
    zoomUserGeometry_ = now;
    zoomUserZoom_ = From;
  }
  QRect wanted = zoomUserGeometry_;
  if (To != zoomUserZoom_) {
    // The client area grows and shrinks with the zoom in both directions, so that
    // what fitted before fits again; the menu bar keeps its height.
    const QSize chrome = size() - centralWidget()->size();
    const QSize userClient = zoomUserGeometry_.size() - chrome;
    const double k = (100.0 + To) / (100.0 + zoomUserZoom_);
    QSize client(int(std::lround(userClient.width() * k)), int(std::lround(userClient.height() * k)));
    client = client.expandedTo(centralWidget()->minimumSize());
    wanted.setSize(client + chrome);
  }
  // Inside the screen, frame included; the user's own window as it was at its zoom.
  const QScreen* screen = this->screen();
  if (screen && To != zoomUserZoom_) {
    const QRect area = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    wanted.setSize(wanted.size().boundedTo(area.size() - frame));
    const QSize outer = wanted.size() + frame;
    wanted.moveLeft(std::max(area.left(), std::min(wanted.left(), area.right() + 1 - outer.width())));
    wanted.moveTop(std::max(area.top(), std::min(wanted.top(), area.bottom() + 1 - outer.height())));
  }
  // The window's smallest size follows the new zoom's before the window may shrink.
  if (layout()) layout()->activate();
  resize(wanted.size());
  // Only when it must: a window system that has not told the frame's size yet would
  // take the window's own corner for the frame's and shift it.
  if (wanted.topLeft() != pos()) move(wanted.topLeft());
  zoomSetGeometry_ = QRect(pos(), size());
  // Laid out for the new size now, not when a burst of sizes has passed.
  FormResize();
}

void TSolver::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A drag sends a stream of sizes: the first is laid out at once, the rest of the
  // burst once when it has passed.
  if (resizeTimer_ && resizeTimer_->isActive()) {
    resizeQueued_ = true;
    FinishAllSlides();
    return;
  }
  FormResize();
  if (resizeTimer_) resizeTimer_->start();
}
