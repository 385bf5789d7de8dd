/*
 * Owner-drawn tab widget whose tabs sit in an owned vector, share one width worked out from the
 * widget's width, and are painted passive ones first and the active one on top. A press selects
 * the tab under the mouse. Moving past DragDistance starts an in-strip drag, and leaving the
 * widget during that drag hands the active tab to a platform drag. A short release is a click on
 * the plus tab, the menu arrow or a close button; any other release during a drag moves the active
 * tab to the hovered place. Between strips the drag carries the source strip's address, accepted
 * only if it is in the live-strip registry, and owner callbacks can veto closing, switching, menus
 * and drawing.
 */
#include "controls/tab_strip.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace {

// Rectangles here run from left/top to an exclusive right/bottom edge.
QRect Box(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }
// One past the last pixel column, unlike QRect::right(), which is x + width - 1; Box and these two
// stay consistent with each other.
int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

// A dragged tab carries this format, with the source strip's address as decimal text, which
// SourceOf reads back.
const char* const kTabMime = "application/x-quorbel-tab-strip";

// The strips alive in this program: a drop names its source strip by address, and only
// a live one is taken at its word.
QSet<const TTabStrip*>& LiveStrips() {
  // Function-local static, so the set exists before the first strip's constructor registers
  // itself.
  static QSet<const TTabStrip*> strips;
  return strips;
}

}  // namespace

TTabStrip::TTabStrip(QWidget* parent) : QWidget(parent) {
  // Registered here and removed in the destructor, so only strips still alive can be resolved from
  // a drag payload.
  LiveStrips().insert(this);
  resize(400, 35);
  setFocusPolicy(Qt::NoFocus);
  // Lets mouseMoveEvent track the hovered tab with no button held.
  setMouseTracking(true);
  setAcceptDrops(true);
  // paintEvent fills the whole rectangle first, so Qt need not clear the background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont f;
  f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
  f.setPointSize(8);
  setFont(f);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, ToQColor(0xE0E0E0));
  setPalette(pal);
}

TTabStrip::~TTabStrip() { LiveStrips().remove(this); }

int TTabStrip::AddTab(int AIndex, const QString& ACaption, QObject* AObject, bool AModified, TColor AColor,
                      int AImageIndex, QMenu* AMenu) {
  auto data = std::make_unique<TATTabData>();
  data->Caption = ACaption;
  data->DataObject = AObject;
  data->Modified = AModified;
  data->Color = AColor;
  data->ImageIndex = AImageIndex;
  data->Menu = AMenu;
  // With 3 tabs, AIndex 1 inserts before the old tab 1; AIndex 3 or -1 appends and returns 3.
  if (AIndex >= 0 && AIndex < TabCount()) {
    tabs_.insert(tabs_.begin() + AIndex, std::move(data));
  } else {
    tabs_.push_back(std::move(data));
    AIndex = TabCount() - 1;
  }
  update();
  // A new tab is reported as moving from -1.
  if (OnTabMove) OnTabMove(this, -1, AIndex);
  return AIndex;
}

bool TTabStrip::DeleteTab(int AIndex, bool AAllowEvent, bool AWithCancelBtn) {
  // Cleared so the release that follows a close click is neither a click nor a drag.
  mouseDown_ = false;
  if (AAllowEvent && OnTabClose) {
    // OnTabClose is asked before the index is checked, so an invalid index still reaches it;
    // canContinue starts at AWithCancelBtn and counts only when that is set.
    bool canClose = true, canContinue = AWithCancelBtn;
    OnTabClose(this, AIndex, canClose, canContinue);
    if (AWithCancelBtn && !canContinue) return false;
    if (!canClose) return true;
  }
  if (AIndex < 0 || AIndex >= TabCount()) return true;
  tabs_.erase(tabs_.begin() + AIndex);
  if (tabOver_ >= TabCount()) tabOver_ = NoTab;
  // With 4 tabs and tab 2 active: deleting 0 gives 1, keeping the same tab. Deleting 2 reselects
  // 2, now the next tab. If 3 is both active and deleted, 2 is selected. Deleting the only tab
  // leaves tabIndex_ at 0 with no tabs, because SetTabIndex(0) is then out of range.
  if (AIndex < tabIndex_ || (AIndex == tabIndex_ && tabIndex_ > 0 && tabIndex_ >= TabCount()))
    SetTabIndex(tabIndex_ - 1);
  else if (AIndex == tabIndex_)
    SetTabIndex(tabIndex_);
  update();
  // OnTabEmpty fires before OnTabMove, which reports the deleted index with -1 as its target.
  if (tabs_.empty() && OnTabEmpty) OnTabEmpty(this);
  if (OnTabMove) OnTabMove(this, AIndex, -1);
  return true;
}

void TTabStrip::SetTabIndex(int AIndex) {
  // Out-of-range values, including the negative hover codes a press passes in, are ignored.
  if (AIndex < 0 || AIndex >= TabCount()) return;
  bool canChange = true;
  if (OnTabChangeQuery) OnTabChangeQuery(this, AIndex, canChange);
  if (!canChange) return;
  tabIndex_ = AIndex;
  update();
  // Fires even when AIndex is already the active tab.
  if (OnTabClick) OnTabClick(this);
}

TATTabData* TTabStrip::GetTabData(int AIndex) const {
  return AIndex >= 0 && AIndex < TabCount() ? tabs_[size_t(AIndex)].get() : nullptr;
}

QRect TTabStrip::GetTabRect(int AIndex) const {
  // An invalid index gets a fixed 200 by 50 box at the origin.
  if (AIndex < 0 || AIndex >= TabCount()) return Box(0, 0, 200, 50);
  return TabRectAt(AIndex, TabWidth());
}

void TTabStrip::SetTabBottom(bool Value) {
  tabBottom_ = Value;
  if (QWidget* p = parentWidget()) {
    // Stuck to the bottom or the top edge of the parent, across its width.
    setGeometry(0, Value ? p->height() - height() : 0, p->width(), height());
  }
  update();
}

int TTabStrip::PlusTextWidth() const { return fontMetrics().horizontalAdvance(TabShowPlusText); }

int TTabStrip::TabWidth() const {
  const int n = TabCount();
  if (n == 0) return 0;
  // Room kept for the plus tab and the arrow. With width 400, 3 tabs and a plus text 15 pixels
  // wide, defaults give plus 32, arrow 20 and w = (400-32-10-0-4-20)/3 = 111, within the 20..130
  // clamp.
  const int plus = TabShowPlus ? PlusTextWidth() + 2 * TabIndentLeft + TabAngle : 0;
  const int arrow = TabShowMenu ? TabIndentArrowRight : 0;
  int w = (width() - plus - 2 * TabAngle - TabIndentInter - TabIndentInit - arrow) / n - TabIndentInter;
  if (w < TabWidthMin) return TabWidthMin;
  return std::min(w, TabWidthMax);
}

QRect TTabStrip::TabRectAt(int AIndex, int Width) const {
  // Walks every tab before AIndex, each starting TabIndentInter after the previous one's right
  // edge; with defaults, tab i starts at 9 + i * Width.
  int x = TabIndentInit + TabAngle;
  QRect r;
  for (int i = 0; i <= AIndex; ++i) {
    const int left = x + TabIndentInter;
    r = Box(left, TabIndentTop, left + Width, TabIndentTop + TabHeight);
    x = Right(r);
  }
  return r;
}

QRect TTabStrip::PlusRect() const {
  // The plus tab follows the last tab, or takes the first tab's place when there are none.
  const int left =
      tabs_.empty() ? TabIndentInit + TabAngle : Right(GetTabRect(TabCount() - 1)) + TabIndentInter;
  return Box(left, TabIndentTop, left + PlusTextWidth() + TabIndentLeft + TabAngle, TabIndentTop + TabHeight);
}

QRect TTabStrip::ArrowRect() const {
  // The rightmost TabIndentArrowRight pixels, in the same band as the tabs.
  return Box(width() - TabIndentArrowRight, TabIndentTop, width(), TabIndentTop + TabHeight);
}

QRect TTabStrip::CloseRect(int AIndex) const {
  const QRect r = GetTabRect(AIndex);
  const int s = TabIndentXSize;
  // With defaults the button starts 21 pixels left of the tab's right edge and is 12 pixels
  // square; for tabs at top 5 and height 24 its top is (5+29)/2 - 6 + 1 = 12.
  const int left = Right(r) - TabAngle - TabIndentXRight - s / 2;
  const int top = (r.y() + Bottom(r)) / 2 - s / 2 + 1;
  return Box(left, top, left + s, top + s);
}

bool TTabStrip::IsCloseShown(int AIndex) const {
  // Tabs share one width, so under HideCloseWidth every close button is hidden at once.
  if (AIndex < 0 || AIndex >= TabCount() || TabWidth() < HideCloseWidth) return false;
  switch (TabShowClose) {
    case tbShowAll: return true;
    case tbShowActive: return AIndex == tabIndex_;
    case tbShowMouseOver: return AIndex == tabOver_;
    case tbShowNone: return false;
  }
  return false;
}

int TTabStrip::HitTest(QPoint P) const {
  // The arrow is tested first, so it wins over any tab lying under it.
  if (TabShowMenu && ArrowRect().contains(P)) return MenuArrow;
  const int w = TabWidth();
  for (int i = 0; i < TabCount(); ++i) {
    const QRect r = TabRectAt(i, w);
    // Tabs run left to right, so a point left of this tab is in a gap, or before the first tab,
    // and the scan stops.
    if (P.x() < r.x()) return NoTab;
    if (r.contains(P)) return i;
  }
  if (TabShowPlus && PlusRect().contains(P)) return PlusTab;
  return NoTab;
}

// The hook may draw the element itself and clear canDraw to skip the built-in drawing.
bool TTabStrip::Before(QPainter& p, TATTabElemType Elem, int Index, const QRect& R) {
  bool canDraw = true;
  if (OnTabDrawBefore) OnTabDrawBefore(this, Elem, Index, p, R, canDraw);
  return canDraw;
}

void TTabStrip::After(QPainter& p, TATTabElemType Elem, int Index, const QRect& R) {
  bool canDraw = true;
  // The flag set by OnTabDrawAfter is ignored.
  if (OnTabDrawAfter) OnTabDrawAfter(this, Elem, Index, p, R, canDraw);
}

void TTabStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect all = rect();
  p.fillRect(all, ToQColor(ColorBg));
  if (Before(p, aeBackground, -1, all)) After(p, aeBackground, -1, all);

  const int w = TabWidth();
  // Bounds are refreshed only here, so rectangles read through GetTabData are those of the last
  // paint.
  for (int i = 0; i < TabCount(); ++i) tabs_[size_t(i)]->Bounds = TabRectAt(i, w);

  // The band the active tab opens into, with its base line.
  const int edge = tabBottom_ ? TabIndentTop : TabIndentTop + TabHeight;
  const QRect band = tabBottom_ ? Box(0, 0, width(), TabIndentTop) : Box(0, edge, width(), height());
  p.fillRect(band, ToQColor(ColorTabActive));
  p.setPen(ToQColor(ColorBorderActive));
  p.drawLine(0, edge, width() - 1, edge);

  if (TabShowPlus) {
    const bool over = tabOver_ == PlusTab;
    const QRect r = PlusRect();
    const TATTabElemType elem = over ? aeTabPlusOver : aeTabPlus;
    if (Before(p, elem, -1, r)) {
      DrawTab(p, elem, -1, r, TabShowPlusText, over && !dragging_ ? ColorTabOver : ColorTabPassive,
              ColorBorderPassive, ColorBorderActive, nullptr);
      After(p, elem, -1, r);
    }
  }
  // Passive tabs are drawn right to left and the active one last, so slanted sides overlap their
  // right neighbours and the active tab covers both of its neighbours.
  for (int i = TabCount() - 1; i >= 0; --i) {
    if (i == tabIndex_) continue;
    const TATTabData* d = tabs_[size_t(i)].get();
    const bool over = i == tabOver_;
    const TATTabElemType elem = over ? aeTabPassiveOver : aeTabPassive;
    if (Before(p, elem, i, d->Bounds)) {
      DrawTab(p, elem, i, d->Bounds, d->Caption, over && !dragging_ ? ColorTabOver : ColorTabPassive,
              ColorBorderPassive, ColorBorderActive, d);
      After(p, elem, i, d->Bounds);
    }
  }
  if (const TATTabData* d = GetTabData(tabIndex_)) {
    if (Before(p, aeTabActive, tabIndex_, d->Bounds)) {
      DrawTab(p, aeTabActive, tabIndex_, d->Bounds, d->Caption, ColorTabActive, ColorBorderActive,
              TabShowBorderActiveLow ? ColorBorderActive : ColorTabActive, d);
      After(p, aeTabActive, tabIndex_, d->Bounds);
    }
  }
  if (TabShowMenu) {
    const QRect r = ArrowRect();
    const QPoint c((r.x() + Right(r)) / 2, (r.y() + Bottom(r)) / 2);
    const int a = TabIndentArrowSize, b = TabIndentArrowSize / 2;
    const QPoint tri[3] = {QPoint(c.x() - a, c.y() - b), QPoint(c.x() + a, c.y() - b),
                           QPoint(c.x(), c.y() + b)};
    const QColor colour = ToQColor(tabOver_ == MenuArrow && !dragging_ ? ColorArrowOver : ColorArrow);
    p.setPen(colour);
    p.setBrush(colour);
    p.drawPolygon(tri, 3);
  }
  // The drop mark shows only while dragging with the pointer inside; a hover on no tab marks the
  // last tab.
  if (dragging_ && rect().contains(mapFromGlobal(QCursor::pos())) && TabCount() > 0) {
    const int drop = dropIndex_ >= 0 && dropIndex_ < TabCount() ? dropIndex_ : TabCount() - 1;
    if (drop != tabIndex_) {
      const QRect r = GetTabRect(drop);
      // The mark goes on the tab's far edge from the active tab: its right edge when dropping
      // after it, its left edge when before.
      const int x = drop > tabIndex_ ? Right(r) : r.x();
      const int d = TabIndentDropI;
      // With TabIndentDropI 4 the bar runs from x - 2 up to but not including x + 1.
      p.fillRect(Box(x - d / 2, r.y(), x - d / 2 + d - d / 2 + 1, Bottom(r)), ToQColor(ColorDrop));
    }
  }
}

void TTabStrip::DrawTab(QPainter& p, TATTabElemType Elem, int Index, const QRect& R, const QString& Caption,
                        TColor Fill, TColor Side, TColor Base, const TATTabData* Data) {
  Q_UNUSED(Elem);
  // Tabs pushed past the right edge by TabWidthMin are not drawn.
  if (R.x() >= width()) return;
  // With TabShowEntireColor the whole body takes the tab colour; otherwise the colour is only the
  // stripe drawn below.
  if (Data && TabShowEntireColor && Data->Color != clNone) Fill = Data->Color;
  const int l = R.x(), r = Right(R), t = R.y(), b = Bottom(R);
  // The outer edge is the top, or the bottom with the tabs upside down.
  const int outerY = tabBottom_ ? b - 1 : t, innerY = tabBottom_ ? t : b - 1;
  const QPointF outer1(l + TabAngle, outerY), outer2(r - TabAngle - 1, outerY);
  // The outer edge is TabAngle narrower and the inner edge TabAngle wider than R on each side,
  // which makes the slanted sides that overlap neighbours.
  const QPointF inner1(l - TabAngle, innerY), inner2(r + TabAngle - 1, innerY);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(Fill));
  const QPointF body[4] = {inner1, outer1, outer2, inner2};
  p.drawPolygon(body, 4);
  p.setPen(QPen(ToQColor(Side), 1));
  p.drawLine(inner1, outer1);
  p.drawLine(outer2, inner2);
  // Straight lines are drawn without antialiasing so they stay one sharp pixel.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.drawLine(outer1, outer2);
  // The active tab passes its own fill here unless TabShowBorderActiveLow is set, so it opens into
  // the band with no line between them.
  p.setPen(ToQColor(Base));
  p.drawLine(inner1, inner2);
  if (Data && Data->Color != clNone)
    p.fillRect(Box(l + TabAngle, tabBottom_ ? b - TabIndentColor : t, r - TabAngle,
                   tabBottom_ ? b : t + TabIndentColor),
               ToQColor(Data->Color));

  const bool close = Index >= 0 && IsCloseShown(Index);
  // A narrow plus tab, at most 30 pixels, gets a 2 pixel indent so its text fits.
  const int indent = (r - l <= 30 && Index == -1) ? 2 : TabIndentLeft;
  QRect text = Box(l + TabAngle + indent, t, r - TabAngle - indent - (close ? TabIndentXRight : 0), b);
  // The image index is checked against the vector's size, and the text moves right by the image's
  // width.
  if (Data && Images && Data->ImageIndex >= 0 && Data->ImageIndex < int(Images->size())) {
    const QPixmap& image = (*Images)[size_t(Data->ImageIndex)];
    p.drawPixmap(text.x(), t + (TabHeight - image.height()) / 2, image);
    text.setLeft(text.x() + image.width());
  }
  if (text.width() > 7) {
    // With TabNumPrefix "%1. " tab 0 shows "1. " before its caption; the modified mark goes before
    // the prefix.
    QString shown = Index >= 0 && !TabNumPrefix.isEmpty() ? TabNumPrefix.arg(Index + 1) + Caption : Caption;
    QColor colour = palette().color(QPalette::WindowText);
    if (Data && Data->Modified) {
      shown = TabShowModifiedText + shown;
      colour = ToQColor(ColorFontModified);
    }
    p.setPen(colour);
    p.setClipRect(text);
    const int y = t + (TabHeight - fontMetrics().height()) / 2 + 1;
    p.drawText(QPoint(text.x(), y + fontMetrics().ascent()), shown);
    p.setClipping(false);
  }
  p.restore();
  // Drawn after restore, over the finished tab.
  if (close) DrawClose(p, Index, R, Fill);
}

void TTabStrip::DrawClose(QPainter& p, int Index, const QRect& TabRect, TColor Fill) {
  Q_UNUSED(TabRect);
  const QRect r = CloseRect(Index);
  // Hover is read from the current cursor position, so it is right even when painting was not
  // caused by a mouse event.
  const bool over = Index == tabOver_ && !dragging_ && r.contains(mapFromGlobal(QCursor::pos()));
  TColor bg = over ? ColorCloseBgOver : ColorCloseBg;
  TColor border = over ? ColorCloseBorderOver : ColorCloseBg;
  const TColor cross = over ? ColorCloseXOver : ColorCloseX;
  // The element reported depends on whether a background colour is set, not on the hover itself.
  const TATTabElemType elem = bg != clNone ? aeXButtonOver : aeXButton;
  // A clNone colour falls back to the tab's fill, so the button blends into the tab.
  if (bg == clNone) bg = Fill;
  if (border == clNone) border = Fill;
  if (!Before(p, elem, Index, r)) return;
  p.save();
  p.fillRect(r, ToQColor(bg));
  p.setPen(ToQColor(border));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(ToQColor(cross), 2));
  const QRectF in = QRectF(r).adjusted(TabIndentXInner, TabIndentXInner, -TabIndentXInner, -TabIndentXInner);
  p.drawLine(in.topLeft(), in.bottomRight());
  p.drawLine(in.topRight(), in.bottomLeft());
  p.restore();
  After(p, elem, Index, r);
}

void TTabStrip::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Only left and middle presses can become clicks or drags; a right press only selects.
  mouseDown_ = event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton;
  downPoint_ = pos;
  downButton_ = event->button();
  tabOver_ = HitTest(pos);
  SetTabIndex(tabOver_);
  update();
  // The tab menu pops up only when the press left this tab active, so a veto from OnTabChangeQuery
  // suppresses it.
  if (event->button() == Qt::RightButton && tabOver_ >= 0 && tabOver_ == tabIndex_) {
    if (QMenu* menu = tabs_[size_t(tabOver_)]->Menu) menu->popup(event->globalPosition().toPoint());
  }
}

void TTabStrip::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  tabOver_ = HitTest(pos);
  // The drop target follows the hover, so the drop mark tracks the pointer.
  dropIndex_ = tabOver_;
  if (OnTabOver) OnTabOver(this, tabOver_);
  if (mouseDown_ && TabDragEnabled && TabCount() > 0 && !dragging_ &&
      (std::abs(pos.x() - downPoint_.x()) > DragDistance ||
       std::abs(pos.y() - downPoint_.y()) > DragDistance)) {
    dragging_ = true;
    setCursor(Qt::DragMoveCursor);
  }
  update();
  // Out of the strip with a tab: the platform's drag takes it to another strip.
  if (dragging_ && TabDragOutEnabled && !rect().contains(pos)) DragOut();
}

void TTabStrip::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  tabOver_ = HitTest(pos);
  // Clicks need less than ClickDistance on both axes and drags more than DragDistance, so a
  // release 4 to 10 pixels away does neither.
  if (mouseDown_ && !dragging_ && std::abs(pos.x() - downPoint_.x()) < ClickDistance &&
      std::abs(pos.y() - downPoint_.y()) < ClickDistance) {
    mouseDown_ = false;
    // The release after mouseDoubleClickEvent is used up here and never reaches HandleClick; any
    // negative hover code counts as no tab for TabDoubleClickPlus.
    if (doubleClick_) {
      doubleClick_ = false;
      if (tabOver_ >= 0 && TabDoubleClickClose)
        DeleteTab(tabOver_, true, true);
      else if (TabDoubleClickPlus && tabOver_ < 0 && OnTabPlusClick)
        OnTabPlusClick(this);
      return;
    }
    // Press button and point are used, so a close button counts only when pressed inside it;
    // tabOver_ comes from the release point.
    HandleClick(downButton_, downPoint_);
    return;
  }
  mouseDown_ = false;
  if (dragging_) {
    dropIndex_ = tabOver_;
    EndDrag();
    if (dropIndex_ >= 0 && dropIndex_ < TabCount()) MoveActiveTab(dropIndex_);
  }
  update();
}

void TTabStrip::mouseDoubleClickEvent(QMouseEvent* event) {
  doubleClick_ = true;
  // Qt sends the second press as this event: it still starts a click.
  mouseDown_ = event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton;
  downPoint_ = event->position().toPoint();
  downButton_ = event->button();
}

void TTabStrip::leaveEvent(QEvent* event) {
  // Cleared so no tab stays highlighted once the mouse is gone.
  tabOver_ = NoTab;
  update();
  QWidget::leaveEvent(event);
}

void TTabStrip::HandleClick(Qt::MouseButton Button, QPoint Down) {
  if (Button == Qt::MiddleButton) {
    if (TabMiddleClickClose && tabOver_ >= 0) DeleteTab(tabOver_, true, true);
    return;
  }
  if (Button != Qt::LeftButton) return;
  // The repaint is synchronous, so the arrow's hover highlight is gone before the menu appears.
  if (tabOver_ == MenuArrow) {
    EndDrag();
    tabOver_ = NoTab;
    repaint();
    ShowTabMenu();
  } else if (tabOver_ == PlusTab) {
    EndDrag();
    tabOver_ = NoTab;
    if (OnTabPlusClick) OnTabPlusClick(this);
  } else if (tabOver_ >= 0 && IsCloseShown(tabOver_) && CloseRect(tabOver_).contains(Down)) {
    EndDrag();
    DeleteTab(tabOver_, true, true);
  }
}

void TTabStrip::ShowTabMenu() {
  if (tabs_.empty()) return;
  bool canShow = true;
  if (OnTabMenu) OnTabMenu(this, canShow);
  if (!canShow) return;
  // Created once as the strip's child and rebuilt on each showing; each action keeps the index it
  // had when built.
  if (!tabMenu_) tabMenu_ = new QMenu(this);
  tabMenu_->clear();
  for (int i = 0; i < TabCount(); ++i) {
    QAction* item = tabMenu_->addAction(tabs_[size_t(i)]->Caption);
    item->setData(i);
    item->setCheckable(true);
    item->setChecked(i == tabIndex_);
    connect(item, &QAction::triggered, this, [this, i] { SetTabIndex(i); });
  }
  const QRect r = ArrowRect();
  tabMenu_->popup(mapToGlobal(QPoint(r.x(), Bottom(r))));
}

void TTabStrip::MoveActiveTab(int To) {
  const int from = tabIndex_;
  // With tabs [A,B,C,D] and A active, To 2 gives [B,C,A,D] with A at index 2.
  if (from < 0 || from >= TabCount() || To < 0 || To >= TabCount() || To == from) return;
  auto tab = std::move(tabs_[size_t(from)]);
  tabs_.erase(tabs_.begin() + from);
  tabs_.insert(tabs_.begin() + To, std::move(tab));
  SetTabIndex(To);
  if (OnTabMove) OnTabMove(this, from, To);
  update();
}

void TTabStrip::EndDrag() {
  dragging_ = false;
  unsetCursor();
}

void TTabStrip::DragOut() {
  mouseDown_ = false;
  EndDrag();
  auto* mime = new QMimeData;
  // exec blocks until the drop ends; meanwhile the target strip's dropEvent may call DropFrom on
  // this strip and delete its active tab.
  mime->setData(kTabMime, QByteArray::number(quintptr(this)));
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);
  update();
}

TTabStrip* TTabStrip::SourceOf(const QMimeData* Data) const {
  if (!Data || !Data->hasFormat(kTabMime)) return nullptr;
  bool ok = false;
  // Malformed text fails the parse, and an address not in LiveStrips gives null, so the pointer is
  // used only after it is found there.
  const quintptr address = Data->data(kTabMime).toULongLong(&ok);
  auto* strip = reinterpret_cast<TTabStrip*>(address);
  return ok && LiveStrips().contains(strip) ? strip : nullptr;
}

void TTabStrip::dragEnterEvent(QDragEnterEvent* event) {
  // The target strip's own drag flags decide whether it accepts.
  if (SourceOf(event->mimeData()) && TabDragEnabled && TabDragOutEnabled)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TTabStrip::dragMoveEvent(QDragMoveEvent* event) {
  if (SourceOf(event->mimeData()) && TabDragEnabled && TabDragOutEnabled)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TTabStrip::dropEvent(QDropEvent* event) {
  TTabStrip* source = SourceOf(event->mimeData());
  if (!source || !TabDragEnabled || !TabDragOutEnabled) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  DropFrom(source, event->position().toPoint());
}

void TTabStrip::DropFrom(TTabStrip* Source, QPoint P) {
  if (!Source) return;
  // A drop back on the same strip only reorders, and only onto a tab.
  if (Source == this) {
    const int to = HitTest(P);
    if (to >= 0) MoveActiveTab(to);
    return;
  }
  const TATTabData* d = Source->GetTabData(Source->TabIndex());
  if (!d) return;
  // A hit that is no tab is negative, so AddTab appends.
  const int at = TabDragEnabled ? HitTest(P) : -1;
  const int index = AddTab(at, d->Caption, d->DataObject, d->Modified, d->Color, d->ImageIndex, d->Menu);
  // A widget data object is moved under this strip's parent only when it was a child of the source
  // strip's parent.
  if (auto* widget = qobject_cast<QWidget*>(d->DataObject);
      widget && widget->parentWidget() == Source->parentWidget() && parentWidget())
    widget->setParent(parentWidget());
  // The fields are copied by AddTab first because d points into Source's storage, which this erase
  // frees; OnTabClose is not asked.
  Source->DeleteTab(Source->TabIndex(), false, false);
  SetTabIndex(index);
}
