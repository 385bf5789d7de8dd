#include "controls/panel_card.h"

#include "controls/card_deck.h"
#include "core/play_state.h"
#include "core/screen_helpers.h"
#include "core/translations.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <functional>

QWidget* TablePanel = nullptr;

namespace {

constexpr char kRankChars[] = "vx23456789TJQKA";
constexpr int kClickMilliseconds = 500;

int DeckStyle() { return CardDeck ? CardDeck->Style() : 1; }

// Corner size of the rounded card outline: the width of the corner ellipse.
double CornerSize(int style, int cardWidth) { return std::lround(cardWidth * (style == 2 ? 0.16 : 0.1)); }

QPainterPath CardOutline(const QSizeF& size, double corner) {
  QPainterPath path;
  path.addRoundedRect(QRectF(QPointF(0, 0), size), corner / 2, corner / 2);
  return path;
}

QFont IndexRankFont(double scale) {
  QFont f;
  f.setFamilies({QStringLiteral("Calibri"), QStringLiteral("Carlito"), QStringLiteral("Liberation Sans"),
                 QStringLiteral("DejaVu Sans")});
  f.setBold(true);
  f.setPixelSize(std::max(1, int(std::lround(32 * scale))));  // 24 points at 96 dpi
  return f;
}

QFont IndexSuitFont(double scale) {
  QFont f;
  f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  f.setPixelSize(std::max(1, int(std::lround(26.67 * scale))));  // 20 points at 96 dpi
  return f;
}

// Text as an outline fitted into box: as high as the box (a capital's height
// when capital, else the glyphs' own height), squeezed when too wide, centred.
// Fitting to the glyphs keeps the index tidy whichever font the machine offers.
QPainterPath FittedPath(const QString& text, const QFont& font, const QRectF& box, bool capital) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF glyphs = path.boundingRect();
  if (glyphs.isEmpty()) return QPainterPath();
  QRectF measure = glyphs;
  if (capital) {
    QPainterPath ref;
    ref.addText(0, 0, font, QStringLiteral("H"));
    measure = ref.boundingRect();
  }
  const double sy = box.height() / measure.height();
  const double sx = std::min(sy, box.width() / glyphs.width());
  QTransform t;
  t.translate(box.left() + (box.width() - glyphs.width() * sx) / 2, box.top());
  t.scale(sx, sy);
  t.translate(-glyphs.left(), -measure.top());
  return t.map(path);
}

// A deck picture at cw x ch (times ratio) with its corners cut away.
QImage ScaledPicture(const QImage& source, int cw, int ch, qreal dpr, int style) {
  // Resampled for the screen's pixel density too, so cards stay sharp on dense
  // screens; smooth scaling keeps pips and letters clean at every zoom.
  const QSize pixels(int(std::lround(cw * dpr)), int(std::lround(ch * dpr)));
  QImage scaled = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32);
  scaled.setDevicePixelRatio(1);  // strip faces carry a ratio of their own
  // The corners are cut away here, anti-aliased, rather than by a window mask,
  // whose stair-stepped edge shows on a coloured table.
  QImage masked(pixels, QImage::Format_ARGB32);
  masked.fill(Qt::transparent);
  {
    QPainter p(&masked);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(dpr, dpr);
    p.fillPath(CardOutline(QSizeF(cw, ch), CornerSize(style, cw)), Qt::black);
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.drawImage(0, 0, scaled);
  }
  masked.setDevicePixelRatio(dpr);
  return masked;
}

// The face of display style 3, drawn by the program rather than copied.
void PaintOwnFace(QPainter& p, double W, double H, int suitIndex, int rankIndex, TColor hilite, TLang lang,
                  int zoom) {
  const bool red = suitIndex == 1 || suitIndex == 2;
  const QColor ink = red ? QColor(0xA9, 0x1C, 0x22) : QColor(Qt::black);
  const double corner = ScaleForZoom(8, zoom);
  p.setBrush(ToQColor(hilite));
  p.setPen(QPen(ink, 2));
  p.drawRoundedRect(QRectF(1, 1, W - 3, H - 3), corner / 2, corner / 2);

  QString rank = (rankIndex >= 0 && rankIndex <= 14) ? QString(QChar(kRankChars[rankIndex])) : QString();
  if (rankIndex >= 11 && rankIndex <= 14) rank = HonourLettersOf(lang).mid(rankIndex - 11, 1);
  if (rank == QLatin1String("T")) rank = QStringLiteral("10");
  if (rank == QLatin1String("k")) rank = QStringLiteral("kn");  // the knight of language 4
  const QString suit = SuitSymbols[suitIndex & 3];

  // Large indices: the rank over its suit, top left and again bottom right,
  // both upright. Boxes are fractions of the card so the face keeps its
  // proportions at every zoom; the left index fits the part of the card that
  // stays visible in a fanned hand.
  const QFont rankFont = IndexRankFont(1.0);
  const QFont suitFont = IndexSuitFont(1.0);
  const double bw = W * 0.27;
  p.setPen(Qt::NoPen);
  for (const QPointF& at : {QPointF(W * 0.045, H * 0.045), QPointF(W * 0.685, H * 0.50)}) {
    p.fillPath(FittedPath(rank, rankFont, QRectF(at.x(), at.y(), bw, H * 0.22), true), ink);
    p.fillPath(FittedPath(suit, suitFont, QRectF(at.x(), at.y() + H * 0.27, bw, H * 0.18), false), ink);
  }
  if (rankIndex >= 2) {
    const double s = H * 0.26;
    p.fillPath(FittedPath(suit, suitFont, QRectF((W - s) / 2, H * 0.34, s, s), false), ink);
  }
}

QImage OwnFacePicture(int cw, int ch, qreal dpr, int suit, int rank, TColor hilite, TLang lang, int zoom) {
  QImage face(QSize(int(std::lround(cw * dpr)), int(std::lround(ch * dpr))),
              QImage::Format_ARGB32_Premultiplied);
  face.fill(Qt::transparent);
  face.setDevicePixelRatio(dpr);
  QPainter p(&face);
  p.setRenderHint(QPainter::Antialiasing, true);
  PaintOwnFace(p, cw, ch, suit, rank, hilite, lang, zoom);
  return face;
}

// Width of the chosen card's frame: three pixels on a card of the base size.
double ChosenFrameWidth(int cardWidth) { return std::max(2.0, std::round(cardWidth / 28.0)); }

// The dark and coloured pixels (rank, suit, pips) of a face within Band pixels of its
// edge (the frame and the inner side of its rounded corners), all else transparent. The card's own outline,
// the outer Outline pixels, stays out, so the frame keeps a clean outer edge.
QImage InkUnderFrame(const QImage& face, double Band, int Outline) {
  const qreal dpr = face.devicePixelRatio();
  const QImage source = face.convertToFormat(QImage::Format_ARGB32);
  QImage ink(source.size(), QImage::Format_ARGB32);
  ink.fill(Qt::transparent);
  ink.setDevicePixelRatio(dpr);
  const int band = int(std::ceil(Band * dpr));
  const int edge = int(std::lround(Outline * dpr));
  const int w = source.width(), h = source.height();
  for (int y = edge; y < h - edge; ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    QRgb* to = reinterpret_cast<QRgb*>(ink.scanLine(y));
    const bool across = y < band || y >= h - band;
    for (int x = edge; x < w - edge; ++x) {
      if (!across && x >= band && x < w - band) x = w - band;
      const QRgb px = from[x];
      if (qAlpha(px) == 255 && std::min({qRed(px), qGreen(px), qBlue(px)}) < 140) to[x] = px;
    }
  }
  return ink;
}

}  // namespace

TPanelCard::TPanelCard(QWidget* AOwner) : QWidget(AOwner) {
  FTrickLabel = new QLabel(this);
  QFont font;
  font.setFamilies(
      {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(9);  // 7 points at 96 dpi
  font.setBold(true);
  FTrickLabel->setFont(font);
  FTrickLabel->setAutoFillBackground(true);
  // The card takes the label's mouse events itself, in its own coordinates.
  FTrickLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  FTrickLabel->setGeometry(1, 27, 14, 7);
  FTrickLabel->hide();
  move(0, 0);
  raise();
  resize(71, 95);
  show();
}

TPanelCard::~TPanelCard() = default;

void TPanelCard::SetDDTricks(int Value) {
  if (Value == FDDTricks) return;
  FDDTricks = Value;
  UpdateTrickLabel();
  update();
}

void TPanelCard::SetHiliteColor(TColor Value) {
  if (Value == FHiliteColor) return;
  FHiliteColor = Value;
  if (DeckStyle() == 3 && !FShowBack) LoadPicture();
}

void TPanelCard::SetShowBack(bool Value) {
  if (Value == FShowBack) return;
  FShowBack = Value;
  LoadPicture();
  update();
}

void TPanelCard::LoadPicture() {
  if (!CardDeck) return;
  const int cw = CardDeck->CardWidth(), ch = CardDeck->CardHeight();
  if (cw <= 0 || ch <= 0) {
    FPicture = QImage();
    return;
  }
  if (size() != QSize(cw, ch)) resize(cw, ch);
  UpdateTrickLabel();
  const int style = CardDeck->Style();
  const qreal dpr = devicePixelRatioF();
  const QString size = QStringLiteral(" %1x%2@%3").arg(cw).arg(ch).arg(dpr);
  if (style == 3 && !FShowBack) {
    const TLang lang = CardDeck->Language();
    const int zoom = CardDeck->ScreenPct();
    const QString key = QStringLiteral("drawn %1 %2 %3").arg(FSuit).arg(FRank).arg(FHiliteColor) + size;
    FPicture = CardDeck->SharedPicture(
        key, [&] { return OwnFacePicture(cw, ch, dpr, FSuit, FRank, FHiliteColor, lang, zoom); });
    return;
  }
  const QImage& source = FShowBack ? CardDeck->BackPicture() : CardDeck->Face(FSuit, FRank);
  if (source.isNull()) {
    FPicture = QImage();
    return;
  }
  const QString key =
      (FShowBack ? QStringLiteral("back") : QStringLiteral("face %1 %2").arg(FSuit).arg(FRank)) + size;
  FPicture = CardDeck->SharedPicture(key, [&] { return ScaledPicture(source, cw, ch, dpr, style); });
}

void TPanelCard::TintPicture() {
  if (FPicture.isNull()) return;
  const QColor tint = ToQColor(FHiliteColor);
  auto close = [](int a, int b) { return std::abs(a - b) < 80; };
  for (int y = 0; y < FPicture.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(FPicture.scanLine(y));
    for (int x = 0; x < FPicture.width(); ++x) {
      const QRgb px = line[x];
      if (close(qRed(px), tint.red()) && close(qGreen(px), tint.green()) && close(qBlue(px), tint.blue()))
        line[x] = qRgba(tint.red(), tint.green(), tint.blue(), qAlpha(px));
    }
  }
}

void TPanelCard::UpdateTrickLabel() {
  if (FShowBack) {
    FTrickLabel->hide();
    return;
  }
  // Hands shown as text (style 0) carry their counts in the grid, not on cards.
  if (!CardDeck || CardDeck->Style() == 0) return;
  FTrickLabel->setVisible(FDDTricks != 99);
  // Under the index's suit, wherever the deck's label position would put it higher:
  // the new cards' suit reaches lower than the deck's setting and the drawn face has a
  // tall index; a count over the suit makes a club read as a spade.
  const double indexBottom = CardDeck->Style() == 3 ? 0.5 : CardDeck->Style() == 2 ? 0.31 : 0.0;
  const int top = int(std::ceil(CardDeck->CardHeight() * std::max(CardDeck->LabelPosition(), indexBottom)));
  TColor colour;
  if (FDDTricks < 0) {
    FTrickLabel->setText(QStringLiteral(" %1 ").arg(FDDTricks));
    colour = 0xB7B7FB;
  } else if (FDDTricks == 0) {
    FTrickLabel->setText(QStringLiteral(" = "));
    colour = 0xE6C3AA;
  } else {
    FTrickLabel->setText(QStringLiteral(" %1 ").arg(FDDTricks));
    colour = 0xD8F3BC;
  }
  QPalette pal = FTrickLabel->palette();
  pal.setColor(QPalette::Window, ToQColor(colour));
  pal.setColor(QPalette::WindowText, Qt::black);
  FTrickLabel->setPalette(pal);
  // Seven points at the base size, growing with the card at larger zooms.
  QFont font = FTrickLabel->font();
  font.setPixelSize(std::max(7, int(std::lround(9.33 * CardDeck->CardHeight() / 95.0))));
  FTrickLabel->setFont(font);
  FTrickLabel->adjustSize();
  FTrickLabel->move(1, top);
}

void TPanelCard::paintEvent(QPaintEvent*) {
  // Only drawing here: the picture, the size and the label were set when what
  // the card shows changed.
  const int cw = CardDeck ? CardDeck->CardWidth() : width();
  const int ch = CardDeck ? CardDeck->CardHeight() : height();
  const int style = DeckStyle();

  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (!FPicture.isNull())
    p.drawImage(QRectF(0, 0, cw, ch), FPicture);
  else
    p.fillPath(CardOutline(QSizeF(cw, ch), CornerSize(style, cw)), Qt::white);

  const double corner = CornerSize(style, cw);
  p.setBrush(Qt::NoBrush);
  if (Chosen && !FShowBack) {
    // The frame of the chosen card lies wholly on the card's own edge, as wide as a
    // small share of the card, so it grows with the zoom; the index ink it crosses is
    // put back on top, so a "10" never reads "0".
    const double frame = ChosenFrameWidth(cw);
    p.setPen(QPen(QColor(0x01, 0xC8, 0x6E), frame));
    p.drawRoundedRect(QRectF(frame / 2, frame / 2, cw - frame, ch - frame),
                      std::max(0.0, (corner - frame) / 2), std::max(0.0, (corner - frame) / 2));
    if (!FPicture.isNull())
      p.drawImage(QRectF(0, 0, cw, ch), InkUnderFrame(FPicture, frame + corner / 2, style == 3 ? 2 : 1));
    return;
  }
  const bool redFace = !FShowBack && (FSuit == 1 || FSuit == 2) && (style == 2 || style == 3);
  p.setPen(QPen(redFace ? QColor(0xC7, 0x3F, 0x4C) : QColor(0x64, 0x64, 0x64), 1));
  p.drawRoundedRect(QRectF(0.5, 0.5, cw - 1, ch - 1), corner / 2, corner / 2);
}

void TPanelCard::mousePressEvent(QMouseEvent* event) {
  FEventTime = qint64(event->timestamp());
  const QPoint pos = event->position().toPoint();
  MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TPanelCard::mouseMoveEvent(QMouseEvent* event) {
  FEventTime = qint64(event->timestamp());
  const QPoint pos = event->position().toPoint();
  MouseMove(event->modifiers(), pos.x(), pos.y());
}

void TPanelCard::mouseReleaseEvent(QMouseEvent* event) {
  FEventTime = qint64(event->timestamp());
  const QPoint pos = event->position().toPoint();
  MouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TPanelCard::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
  FDownX = X;
  FDownY = Y;
  FDownLeft = x();
  FDownTop = this->y();
  FDownIndex = GetChildIndex(*this);
  raise();
  // The event's own time stamp measures how long the button was held, free of
  // the wall clock (which can jump, or pass midnight, during a press).
  FDownTime = FEventTime;
}

void TPanelCard::MouseMove(Qt::KeyboardModifiers, int X, int Y) {
  if (FDownX >= 0) move(x() + X - FDownX, y() + Y - FDownY);
}

void TPanelCard::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
  const bool wasDragging = FDownX >= 0;
  FDownX = -1;
  if (ProgramPhase == 4) return;  // the main window is closing
  if (Button != Qt::LeftButton || !wasDragging) return;
  const qint64 held = FEventTime - FDownTime;
  const bool click = held >= 0 && held < kClickMilliseconds;
  QPointer<TPanelCard> self(this);
  if (click || OverlapsTable()) {
    CurrentCard = CardCode();
    SendPlayMessage();
  } else {
    RestoreDownPlace();
  }
  if (self) FTrickLabel->hide();
}

bool TPanelCard::OverlapsTable() const {
  if (!TablePanel) return false;
  const QRect me(mapToGlobal(QPoint(0, 0)), size());
  const QRect table(TablePanel->mapToGlobal(QPoint(0, 0)), TablePanel->size());
  return me.left() < table.left() + table.width() && table.left() < me.left() + me.width() &&
         me.top() < table.top() + table.height() && table.top() < me.top() + me.height();
}

void TPanelCard::RestoreDownPlace() {
  move(FDownLeft, FDownTop);
  SetChildIndex(*this, FDownIndex);
}

void TPanelCard::SendPlayMessage() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* target = dynamic_cast<TCardMessageTarget*>(w)) {
      target->CardMessage(PlayCardMessage, 1, 0);
      return;
    }
  }
}
