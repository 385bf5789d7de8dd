#include "controls/card_deck.h"

#include "core/screen_helpers.h"
#include "core/translations.h"

#include <QFile>
#include <QPainter>
#include <cmath>

TCardDeck* CardDeck = nullptr;

// The pictures live in this static library; naming the resource keeps the
// linker from dropping it. (Q_INIT_RESOURCE must stand outside any namespace.)
static void InitCardResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(cards);
    return true;
  }();
  (void)done;
}

namespace {

constexpr char kRankChars[] = "vx23456789TJQKA";
// The strip is drawn at three times its nominal 71 x 95 cells.
constexpr int kStripScale = 3;

// What differs between the two styles that write honour letters.
struct LetterStyle {
  QColor red;
  int fontHeight;
  int topLeftY;
  bool knightAsKn;
};

}  // namespace

QString CardPictureName(int Suit, int RankIndex) {
  if (Suit < 0 || Suit > 3 || RankIndex < 0 || RankIndex > 14) return QString();
  return QStringLiteral("c") + QChar(kRankChars[RankIndex]) + StrainLetters[Suit];
}

QImage LoadCardPicture(const QString& Name) {
  InitCardResources();
  QImage image(QStringLiteral(":/cards/") + Name.toUpper() + QStringLiteral(".png"));
  if (image.isNull()) return image;
  return image.convertToFormat(QImage::Format_ARGB32);
}

TCardDeck::TCardDeck(QObject* AOwner, int AStyle, int AScreenPct, TLang ALanguage) : QObject(AOwner) {
  FStyle = AStyle;
  FLanguage = ALanguage;
  FScreenPct = -99;  // so that the first setting always computes the size
  BuildFaces();
  SetScreenPct(AScreenPct);
  FBack = LoadCardPicture(QStringLiteral("cBack"));
  if (FBack.isNull()) {
    // The pictures are part of the build; a plain back still keeps the
    // program usable should one be missing.
    FBack = QImage(200, 306, QImage::Format_ARGB32);
    FBack.fill(Qt::white);
  }
  SetBackColor(0x800000);
}

TCardDeck::~TCardDeck() {
  if (CardDeck == this) CardDeck = nullptr;
}

const QImage& TCardDeck::Face(int Suit, int RankIndex) const {
  static const QImage none;
  if (Suit < 0 || Suit > 3 || RankIndex < 0 || RankIndex > 14) return none;
  return FFaces[Suit][RankIndex];
}

QImage TCardDeck::SharedPicture(const QString& Key, const std::function<QImage()>& Make) const {
  const auto found = FPictures.constFind(Key);
  if (found != FPictures.constEnd()) return *found;
  // Tints of drawn faces are the only open-ended part of the key.
  if (FPictures.size() >= 512) FPictures.clear();
  return *FPictures.insert(Key, Make());
}

void TCardDeck::SetScreenPct(int Value) {
  if (Value == FScreenPct) return;
  FScreenPct = Value;
  FPictures.clear();
  auto scale = [this](int v) {
    const int s = ScaleForZoom(v, FScreenPct);
    if (FStyle != 2) return s;
    return int(std::nearbyint(double(s) * 95.0 / FBaseHeight));  // halves to even
  };
  FCardWidth = scale(FBaseWidth);
  FCardHeight = scale(FBaseHeight);
}

void TCardDeck::SetBackColor(TColor Value) {
  if (Value == FBackColor) return;
  FBackColor = Value;
  FPictures.clear();
  if (FBack.width() <= 80 || FBack.height() <= 20) return;
  const QRgb key = FBack.pixel(80, 20);
  const QColor to = ToQColor(Value);
  auto close = [](int a, int b) { return std::abs(a - b) < 10; };
  for (int y = 0; y < FBack.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(FBack.scanLine(y));
    for (int x = 0; x < FBack.width(); ++x) {
      const QRgb px = line[x];
      if (close(qRed(px), qRed(key)) && close(qGreen(px), qGreen(key)) && close(qBlue(px), qBlue(key)))
        line[x] = qRgba(to.red(), to.green(), to.blue(), qAlpha(px));
    }
  }
}

void TCardDeck::BuildFaces() {
  if (FStyle == 2) {
    for (int suit = 0; suit < 4; ++suit)
      for (int rank = 0; rank < 15; ++rank) {
        QImage face = LoadCardPicture(CardPictureName(suit, rank));
        if (face.isNull()) {
          face = QImage(200, 306, QImage::Format_ARGB32);
          face.fill(Qt::white);
        }
        FFaces[suit][rank] = face;
      }
    FBaseHeight = 306;
    FBaseWidth = 200;
    FLabelPosition = 0.25;
    return;
  }
  FBaseWidth = 71;
  FBaseHeight = 95;
  const QImage strip = LoadCardPicture(QStringLiteral("Deck4x3"));
  const int cw = FBaseWidth * kStripScale, ch = FBaseHeight * kStripScale;
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 0; rank < 15; ++rank) {
      const int cell = 15 * suit + rank;
      QImage face;
      if (strip.width() >= (cell + 1) * cw && strip.height() >= ch) {
        face = strip.copy(cell * cw, 0, cw, ch);
      } else {
        face = QImage(cw, ch, QImage::Format_ARGB32);
        face.fill(Qt::white);
      }
      face.setDevicePixelRatio(kStripScale);
      FFaces[suit][rank] = face;
    }
  FLabelPosition = 0.29;
  ApplyHonourLetters();
}

void TCardDeck::ApplyHonourLetters() {
  if (FLanguage >= LanguageCount || FLanguage < 0) FLanguage = 0;
  const QString letters = HonourLettersOf(FLanguage);
  // The pictures already show the English letters.
  if (letters == HonourLettersOf(0) || (FStyle != 1 && FStyle != 3)) return;
  const LetterStyle look = FStyle == 1 ? LetterStyle{QColor(0xF9, 0x0A, 0x09), 18, -1, true}
                                       : LetterStyle{QColor(0xFF, 0x00, 0x00), 16, 2, false};
  for (int suit = 0; suit < 4; ++suit) {
    const QColor ink = (suit == 1 || suit == 2) ? look.red : QColor(Qt::black);
    for (int rank = 11; rank <= 14; ++rank) {
      QString text = letters.mid(rank - 11, 1);
      int fontHeight = look.fontHeight;
      int x = rank == 14 && FStyle == 1 ? 3 : 2;
      if (rank == 11 && FLanguage == 4 && look.knightAsKn) {
        text = QStringLiteral("kn");
        fontHeight = 12;
        x = 1;
      }
      const int w = rank == 14 ? 14 : 12;
      const int h = rank == 12 ? 18 : 16;

      QImage& face = FFaces[suit][rank];
      QPainter p(&face);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      QFont font;
      font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                        QStringLiteral("DejaVu Sans Mono")});
      font.setBold(true);
      font.setPixelSize(fontHeight);
      font.setStyleStrategy(QFont::NoAntialias);
      p.setFont(font);
      // Cover the printed indices, right and bottom edges exclusive.
      p.fillRect(QRect(1, 1, w - 1, h - 1), Qt::white);
      p.fillRect(QRect(FBaseWidth - w, FBaseHeight - h, w - 1, h - 1), Qt::white);
      p.setPen(ink);
      const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
      p.drawText(QRect(x, look.topLeftY, 0, 0), flags, text);
      p.translate(69, 94);
      p.rotate(180);
      p.drawText(QRect(0, 0, 0, 0), flags, text);
    }
  }
}
