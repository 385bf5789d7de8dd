/*
 * Paints a caption that may contain suit markup and several lines. The setters store a value and
 * call update(). paintEvent takes DisplayText, which is wrapped to width()/9 characters when
 * WordWrap is set, splits it at LineBreak and passes each line to DrawMarkupText. Right-aligned
 * and centred lines call DrawMarkupText twice: first to get the line's width, then to draw it at
 * the offset that width gives. WordWrap and CommaOnly are plain fields, so a change to them shows
 * only at the next repaint.
 */
#include "controls/bridge_lab.h"

#include "core/suit_markup_paint.h"

#include <QFontMetrics>
#include <QPainter>

TBridgeLab::TBridgeLab(QWidget* AOwner) : QWidget(AOwner) {
  resize(53, 16);
  FFont = TFont(QStringLiteral("Tahoma"), 12, 0x000000);
  FCaption = QStringLiteral("4!N N");
}

void TBridgeLab::SetCaption(const QString& Value) {
  // An unchanged caption returns without calling update(); the other setters always call it.
  if (Value == FCaption) return;
  FCaption = Value;
  update();
}

void TBridgeLab::SetAlignment(int Value) {
  FAlignment = Value;
  update();
}

void TBridgeLab::SetFont(const TFont& Value) {
  FFont = Value;
  update();
}

void TBridgeLab::SetColor(TColor Value) {
  FColor = Value;
  update();
}

void TBridgeLab::SetParentColor(bool Value) {
  FParentColor = Value;
  update();
}

QString TBridgeLab::WrapText(const QString& Text, int MaxCol, bool CommaOnly) {
  MaxCol = std::max(1, MaxCol);
  QString result;
  QString line;
  qsizetype lastBreak = -1;  // index in line after which it may end
  // Ends the line after index at, drops blanks on both sides of the cut and appends the head to
  // result. The rest becomes the new line, and it is rescanned for its last break point because
  // lastBreak must index into the new line.
  const auto endLine = [&](qsizetype at) {
    QString head = line.left(at + 1);
    QString rest = line.mid(at + 1);
    while (head.endsWith(u' ')) head.chop(1);
    while (rest.startsWith(u' ')) rest.remove(0, 1);
    result += head + LineBreak;
    line = rest;
    lastBreak = -1;
    for (qsizetype k = 0; k < line.size(); ++k)
      if (CommaOnly ? line[k] == u',' : line[k] == u' ') lastBreak = k;
  };
  for (const QChar c : Text) {
    // A LineBreak already in the text always ends the line and clears the break point.
    if (c == LineBreak) {
      result += line + LineBreak;
      line.clear();
      lastBreak = -1;
      continue;
    }
    line += c;
    // Example with MaxCol 3 and "ab cd": the blank sets lastBreak to 2, and at "ab c" the line is
    // 4 long, so it ends after the blank, giving "ab", LineBreak, "cd". Without an earlier break
    // point the line keeps growing, so a long word stays whole.
    if (CommaOnly ? c == u',' : c == u' ') lastBreak = line.size() - 1;
    while (line.size() > MaxCol && lastBreak >= 0 && lastBreak < line.size() - 1) endLine(lastBreak);
  }
  return result + line;
}

QString TBridgeLab::DisplayText() const {
  if (!WordWrap) return FCaption;
  // A label 90 pixels wide wraps at 10 characters a line.
  return WrapText(FCaption, width() / 9, CommaOnly);
}

void TBridgeLab::paintEvent(QPaintEvent*) {
  // An empty caption returns before anything is painted, so not even the background fill happens.
  if (FCaption.isEmpty()) return;
  QPainter p(this);
  const QRect R = rect();
  // With ParentColor nothing is filled: Qt draws the parent's own background
  // (a colour panel, a gradient) behind the label.
  if (!FParentColor) p.fillRect(R, ToQColor(FColor));
  p.setFont(FFont);
  p.setPen(ToQColor(FFont.Color));
  p.setBrush(Qt::NoBrush);
  const QFontMetrics metrics(FFont, this);
  QString T = DisplayText();
  int y = 0;
  while (!T.isEmpty()) {
    const qsizetype at = T.indexOf(LineBreak);
    const QString line = at >= 0 ? T.left(at) : T;
    T = at >= 0 ? T.mid(at + 1) : QString();
    if (FAlignment == 0) {
      DrawMarkupText(p, R, 0, y, line, true, isEnabled());
    } else {
      // The width returned here places the line: with W 100 and w 40, right alignment draws at x
      // 60 and centring at x 30.
      const int w = DrawMarkupText(p, R, 0, y, line, false, isEnabled());
      const int W = R.width();
      const int x = FAlignment == 1 ? W - w : (W - w) / 2;
      DrawMarkupText(p, R, x, y, line, true, true);
    }
    // Each line sits one font height plus 3 pixels below the one before.
    y += metrics.height() + 3;
  }
}
