#include "controls/card_deck.h"

#include "core/screen_helpers.h"
#include "core/translations.h"

#include <QFile>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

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

// The faces and who decodes them. A unit of work is one picture file (style 2)
// or the whole strip, which is one picture (the other styles); whichever thread
// claims a unit first decodes it, the others wait for it.
struct TCardDeck::TFaceStore {
  enum TUnitState : uint8_t { Waiting, Decoding, Done };

  explicit TFaceStore(bool APictures) : pictures(APictures), units(APictures ? 60 : 1, Waiting) {}

  // Makes sure the unit holding the face is decoded, on this thread if nobody has begun it.
  void Await(int Suit, int RankIndex) {
    const int unit = pictures ? 15 * Suit + RankIndex : 0;
    std::unique_lock<std::mutex> guard(lock);
    if (units[size_t(unit)] == Waiting) {
      units[size_t(unit)] = Decoding;
      guard.unlock();
      Decode(unit);
      return;
    }
    decoded.wait(guard, [&] { return units[size_t(unit)] == Done; });
  }

  // A helper thread: decodes the units nobody has claimed yet, in order, until
  // none is left or the deck has gone.
  void Help() {
    for (;;) {
      int unit = -1;
      {
        std::lock_guard<std::mutex> guard(lock);
        while (next < units.size() && units[next] != Waiting) ++next;
        if (abandoned || next == units.size()) return;
        unit = int(next);
        units[next] = Decoding;
      }
      Decode(unit);
    }
  }

  void Decode(int unit) {
    if (pictures) {
      const int suit = unit / 15, rank = unit % 15;
      QImage face = LoadCardPicture(CardPictureName(suit, rank));
      if (face.isNull()) {
        face = QImage(200, 306, QImage::Format_ARGB32);
        face.fill(Qt::white);
      }
      std::lock_guard<std::mutex> guard(lock);
      faces[size_t(suit)][size_t(rank)] = std::move(face);
      units[size_t(unit)] = Done;
    } else {
      const QImage strip = LoadCardPicture(QStringLiteral("Deck4x3"));
      const int cw = 71 * kStripScale, ch = 95 * kStripScale;
      std::array<std::array<QImage, 15>, 4> cut;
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
          cut[size_t(suit)][size_t(rank)] = std::move(face);
        }
      std::lock_guard<std::mutex> guard(lock);
      faces = std::move(cut);
      units[0] = Done;
    }
    decoded.notify_all();
  }

  const bool pictures;
  std::mutex lock;
  std::condition_variable decoded;
  // Written under lock; a face is read once its unit is Done.
  std::array<std::array<QImage, 15>, 4> faces;
  std::vector<TUnitState> units;
  size_t next = 0;
  bool abandoned = false;
};

TCardDeck::TCardDeck(QObject* AOwner, int AStyle, int AScreenPct, TLang ALanguage) : QObject(AOwner) {
  FStyle = AStyle;
  FLanguage = ALanguage;
  // The strip styles write honour letters in this language.
  if (FStyle != 2 && (FLanguage >= LanguageCount || FLanguage < 0)) FLanguage = 0;
  if (FStyle != 2) FLetters = HonourLettersOf(FLanguage);
  FScreenPct = -99;  // so that the first setting always computes the size
  if (FStyle == 2) {
    FBaseHeight = 306;
    FBaseWidth = 200;
    FLabelPosition = 0.25;
  } else {
    FBaseWidth = 71;
    FBaseHeight = 95;
    FLabelPosition = 0.29;
  }
  StartDecoding();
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
  // A helper ends after the picture it is decoding; the faces go with the last of them.
  std::lock_guard<std::mutex> guard(FStore->lock);
  FStore->abandoned = true;
}

void TCardDeck::StartDecoding() {
  InitCardResources();
  FStore = std::make_shared<TFaceStore>(FStyle == 2);
  // The strip is one picture: one helper. The separate pictures: a few, leaving a
  // core to the window.
  const int helpers = FStyle == 2 ? std::clamp(QThread::idealThreadCount() - 1, 1, 4) : 1;
  for (int i = 0; i < helpers; ++i) QThreadPool::globalInstance()->start([store = FStore] { store->Help(); });
}

const QImage& TCardDeck::Face(int Suit, int RankIndex) const {
  static const QImage none;
  if (Suit < 0 || Suit > 3 || RankIndex < 0 || RankIndex > 14) return none;
  FStore->Await(Suit, RankIndex);
  if (FStyle != 2 && !FLettersWritten) {
    FLettersWritten = true;
    ApplyHonourLetters();
  }
  return FStore->faces[size_t(Suit)][size_t(RankIndex)];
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

void TCardDeck::ApplyHonourLetters() const {
  const QString& letters = FLetters;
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

      QImage& face = FStore->faces[size_t(suit)][size_t(rank)];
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
