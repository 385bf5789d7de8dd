// The program's ties to the desktop: sizes scaled to the screen density and a window's
// zoom, window placement, the order of child controls, help topics, the PDF printer,
// printer dots, beeps and the keyboard.
//
// The window routines are templates over the widget type so that this library stays
// free of Qt Widgets: they are only compiled where a caller passes a QWidget (or a
// class derived from it). Rectangles are QRect with x/y/width/height; a rectangle stored
// as (Left, Top, Right, Bottom) has Right = x + width and Bottom = y + height.
#pragma once

#include "core/bridge_types.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>

class QScreen;
class QUrl;

// ---- Scaling -------------------------------------------------------------------------

// Value pixels at 96 dots per inch scaled to ScreenDPI and to the zoom percentage
// (added to 100): Value * ScreenDPI * (100 + Zoom) div 9600, truncating.
int ScaleForZoom(int Value, int Zoom);
// The symbol drawing's name for the same scaling.
inline int ScaleForZoomAlt(int Value, int Zoom) { return ScaleForZoom(Value, Zoom); }

// 96-dpi screen pixels to 600-dpi printer dots, rounded half to even.
int ScreenToPrinter(int Value);
inline int ScreenToPrinterAlt(int Value) { return ScreenToPrinter(Value); }

// A length laid out for FromDPI pixels per inch re-laid for ToDPI, rounded.
int ZoomRescale(int Value, int FromDPI, int ToDPI);
double ZoomRescale(double Value, int FromDPI, int ToDPI);

// Whether ApplyZoom may re-lay windows out: not on Windows before Vista.
bool CanApplyZoom();

// ---- Window placement ----------------------------------------------------------------

// The bounds a window should take so that it is not more than half off the screen:
// Bounds unchanged while it is fine, else Left 10, Top 10, Right = screen width div 2,
// Bottom = screen height div 2.
QRect KeepOnScreenRect(const QRect& Bounds, const QSize& Screen);
// The size of Screen, or of the primary screen when null (an empty size without one).
QSize ScreenSize(const QScreen* Screen);

template <class Control>
void ControlToRect(const Control& C, QRect& R) {
  R = QRect(C.x(), C.y(), C.width(), C.height());
}

// Position, then width, then height, so size constraints act as on separate setters.
template <class Control>
void RectToControl(const QRect& R, Control& C) {
  C.move(R.x(), R.y());
  C.resize(R.width(), C.height());
  C.resize(C.width(), R.height());
}

template <class Form>
void KeepOnScreen(Form& F, const QScreen* Screen = nullptr) {
  QRect bounds;
  ControlToRect(F, bounds);
  const QRect wanted = KeepOnScreenRect(bounds, ScreenSize(Screen));
  if (wanted != bounds) RectToControl(wanted, F);
}

// Horizontally centred in its parent; the vertical position stays.
template <class Control>
void CentreInParent(Control& C) {
  if (const auto* parent = C.parentWidget()) C.move((parent->width() - C.width()) / 2, C.y());
}

namespace screen_helpers_detail {

// The parent's child controls in drawing order (first drawn first); windows owned by
// the parent are not among them.
template <class Widget>
QList<Widget*> ChildControls(const Widget& parent) {
  QList<Widget*> result;
  for (Widget* child : parent.template findChildren<Widget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) result.append(child);
  return result;
}

}  // namespace screen_helpers_detail

// The control's index among its parent's child controls; 0 without a parent.
template <class Control>
int GetChildIndex(const Control& C) {
  const auto* parent = C.parentWidget();
  if (!parent) return 0;
  const auto children = screen_helpers_detail::ChildControls(*parent);
  for (int i = 0; i < children.size(); ++i)
    if (children.at(i) == &C) return i;
  return int(children.size()) - 1;
}

// Moves the control to position Index of its parent's child controls, which is also
// their drawing order; the others keep their order. Nothing happens without a parent or
// with a negative Index; an Index past the end puts the control last.
template <class Control>
void SetChildIndex(Control& C, int Index) {
  auto* parent = C.parentWidget();
  if (!parent || Index < 0) return;
  using Widget = std::remove_pointer_t<decltype(parent)>;
  auto children = screen_helpers_detail::ChildControls(std::as_const(*parent));
  Widget* self = &C;
  if (!children.removeOne(self)) return;
  children.insert(std::min<qsizetype>(Index, children.size()), self);
  // Raising puts a child on top of all others, so raising each in turn leaves this order.
  for (Widget* child : children) child->raise();
}

namespace screen_helpers_detail {

// Fonts and the bounds of controls not placed by a layout, from one density to another.
// Controls in layouts follow their fonts through the layout.
template <class Form>
void RescaleLayout(Form& F, int FromDPI, int ToDPI) {
  using Widget = std::remove_pointer_t<decltype(F.parentWidget())>;
  const auto descendants = F.template findChildren<Widget*>();
  for (Widget* child : descendants) {
    if (child->isWindow()) continue;
    // Children with a font size of their own do not inherit the form's new size.
    if (child->testAttribute(Qt::WA_SetFont) && (child->font().resolveMask() & QFont::SizeResolved)) {
      QFont font = child->font();
      if (font.pointSizeF() > 0)
        font.setPointSizeF(ZoomRescale(font.pointSizeF(), FromDPI, ToDPI));
      else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, ZoomRescale(font.pixelSize(), FromDPI, ToDPI)));
      child->setFont(font);
    }
    const Widget* parent = child->parentWidget();
    if (parent && !parent->layout()) {
      const QRect g = child->geometry();
      const QSize size(ZoomRescale(g.width(), FromDPI, ToDPI), ZoomRescale(g.height(), FromDPI, ToDPI));
      if (child->minimumSize() == child->maximumSize()) child->setFixedSize(size);
      child->setGeometry(
          QRect(QPoint(ZoomRescale(g.x(), FromDPI, ToDPI), ZoomRescale(g.y(), FromDPI, ToDPI)), size));
    }
  }
  QFont font = F.font();
  if (font.pointSizeF() > 0)
    font.setPointSizeF(ZoomRescale(font.pointSizeF(), FromDPI, ToDPI));
  else if (font.pixelSize() > 0)
    font.setPixelSize(std::max(1, ZoomRescale(font.pixelSize(), FromDPI, ToDPI)));
  F.setFont(font);
}

}  // namespace screen_helpers_detail

// Re-lays the form out for a new zoom (pixels per inch added to ScreenDPI): back to the
// base layout, then to the new zoom. The window keeps its place and size; only fonts and
// child controls change. Nothing happens when the zoom is unchanged or on Windows
// before Vista.
template <class Form>
void ApplyZoom(Form& F, int& CurrentZoom, int NewZoom) {
  if (CurrentZoom == NewZoom || !CanApplyZoom()) return;
  QRect bounds;
  ControlToRect(F, bounds);
  screen_helpers_detail::RescaleLayout(F, ScreenDPI + CurrentZoom, ScreenDPI);
  screen_helpers_detail::RescaleLayout(F, ScreenDPI, ScreenDPI + NewZoom);
  RectToControl(bounds, F);
  CurrentZoom = NewZoom;
}

// ---- System --------------------------------------------------------------------------

// "Win95" ... "Windows 11 " for the version numbers 1..13, "Windows " otherwise.
QString WindowsVersionName(int Version);
// The name of the running system's version (platform::WindowsVersion).
QString WindowsVersionName();

// The user's Downloads folder (created when missing), without a trailing separator.
QString DownloadsFolder();

// Opens the help that stands in for the compiled help file HelpFile at topic Context
// (see platform/help_viewer.h) in the desktop's browser. When no program on the
// desktop shows it, the program's own page view does (SetHelpPageViewer). When the
// pages are missing, says "Help File not found." and, after two line breaks, the
// book's first page that was looked for.
void ShowHelpTopic(const QString& HelpFile, int Context);

// The program's own view of a help page, set by the windows' layer at start-up; an
// empty function removes it (then a page nothing opened is reported).
using HelpPageViewer = std::function<void(const QUrl& Page)>;
void SetHelpPageViewer(HelpPageViewer Viewer);

// The index of the PDF printer to choose among Names: a name beginning with
// "Microsoft Print to PDF", or the program's own PDF output, wins (a later one over an
// earlier); otherwise the first name containing "PDF". -1 when none qualifies.
int ChoosePDFPrinter(const QStringList& Names);
// Makes the chosen PDF printer current; without one the first printer becomes current,
// the user is told that a PDF printer should be installed and the result is false.
bool SelectPDFPrinter();

void WarningBeep();
void PlayBeep(int Frequency, int Duration);

// The character a key gives: Key is a Qt key code (those of letters, digits and the
// blank equal the Windows virtual-key codes); letters follow the Shift state. 0 for keys
// that give no character, dead keys among them.
QChar KeyToChar(int Key);
QChar KeyToChar(int Key, Qt::KeyboardModifiers Modifiers);
