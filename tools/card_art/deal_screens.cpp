// Lays one full deal out on a green table in every card style and saves a
// picture of each, for a person to judge the card art:
//
//   deal_screens OUTPUT_FOLDER
//
// writes style0.png .. style3.png (zoom 0, English), style1_french.png (honour
// letters of language 3), style3_french.png, and style1_zoom60.png and
// style2_zoom60.png (a large zoom).
#include "controls/card_deck.h"
#include "controls/panel_card.h"
#include "core/bridge_types.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// North, East, South, West; each hand spades, hearts, diamonds, clubs.
const char* const kDeal[4] = {"AQ74.K95.T62.A83", "J92.AJ62.KQ8.T76", "KT853.Q7.A974.K5", "6.T843.J53.QJ942"};
const char kRanks[] = "vx23456789TJQKA";

struct Card {
  int suit;
  int rank;
};

std::vector<Card> Hand(int seat) {
  std::vector<Card> cards;
  const QStringList suits = QString::fromLatin1(kDeal[seat]).split(QLatin1Char('.'));
  for (int i = 0; i < 4; ++i)
    for (QChar c : suits[i]) cards.push_back({3 - i, int(QByteArray(kRanks).indexOf(char(c.toLatin1())))});
  return cards;
}

TPanelCard* NewCard(QWidget* table, const Card& c, int x, int y) {
  auto* card = new TPanelCard(table);
  card->SetSuit(c.suit);
  card->SetRank(c.rank);
  card->SetPlayed(false);
  card->LoadPicture();
  card->move(x, y);
  card->raise();
  return card;
}

QString HandText(int seat) {
  const QStringList suits = QString::fromLatin1(kDeal[seat]).split(QLatin1Char('.'));
  QString text;
  for (int i = 0; i < 4; ++i) text += SuitSymbols[3 - i] + QLatin1Char(' ') + suits[i] + QLatin1Char('\n');
  return text.trimmed();
}

void LayOut(QWidget* table, int style) {
  const int W = CardDeck->CardWidth(), H = CardDeck->CardHeight();
  const double p = W * (style == 1 ? 0.24 : style == 2 ? 0.29 : 0.31);
  const double gap = style == 3 ? W * 0.05 : W * 0.31;
  const int tw = table->width(), th = table->height();
  const int margin = H / 5;

  // The trick in the middle: West led, North, East and South followed.
  const Card trick[4] = {{1, 11}, {2, 9}, {1, 13}, {1, 14}};  // N, E, S, W
  const QPoint spots[4] = {{tw / 2 - W / 2, th / 2 - H - H / 8},
                           {tw / 2 + W / 2 + W / 4, th / 2 - H / 2},
                           {tw / 2 - W / 2, th / 2 + H / 8},
                           {tw / 2 - W / 2 - W / 4 - W, th / 2 - H / 2}};

  if (style == 0) {
    // Hands as text, as the text style shows them; played cards as pictures.
    const QPoint places[4] = {
        {tw / 2 - 60, margin}, {tw - 230, th / 2 - 60}, {tw / 2 - 60, th - margin - 120}, {60, th / 2 - 60}};
    for (int seat = 0; seat < 4; ++seat) {
      auto* label = new QLabel(HandText(seat), table);
      QFont font(QStringLiteral("DejaVu Sans"));
      font.setPixelSize(22);
      label->setFont(font);
      label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
      label->move(places[seat]);
      label->adjustSize();
    }
  } else {
    for (int seat : {0, 2}) {
      const std::vector<Card> hand = Hand(seat);
      int suitsHeld = 0, last = -1;
      for (const Card& c : hand)
        if (c.suit != last) ++suitsHeld, last = c.suit;
      const double rowWidth = (hand.size() - 1) * p + W + (style == 3 ? 0 : (suitsHeld - 1) * p * 0.5);
      double x = (tw - rowWidth) / 2;
      const int y = seat == 0 ? margin : th - margin - H;
      last = hand.front().suit;
      for (const Card& c : hand) {
        if (c.suit != last && style != 3) x += p * 0.5;
        last = c.suit;
        TPanelCard* card = NewCard(table, c, int(std::lround(x)), y);
        if (seat == 2) {
          // South is on play: trick counts on the cards it may play, one chosen.
          if (c.suit == 1) card->SetDDTricks(c.rank == 14 ? 1 : c.rank == 9 ? 0 : -1);
          card->Chosen = c.suit == 1 && c.rank == 14;
        }
        x += p;
      }
    }
    for (int seat : {1, 3}) {
      const std::vector<Card> hand = Hand(seat);
      const double rowGap = (th - 2 * margin - H) / 3.0;
      int row = -1, last = -1;
      double x = 0;
      for (const Card& c : hand) {
        if (c.suit != last) {
          ++row;
          last = c.suit;
          x = seat == 3 ? margin : tw - margin - W - 4 * p;
        }
        NewCard(table, c, int(std::lround(x)), int(std::lround(margin + row * rowGap)));
        x += p;
      }
    }
    (void)gap;
  }
  for (int seat = 0; seat < 4; ++seat) {
    TPanelCard* card = NewCard(table, trick[seat], spots[seat].x(), spots[seat].y());
    if (style == 0 && seat == 1) {
      // A card that was not among the best, tinted as the table shows it.
      card->SetHiliteColor(0xDDDDFB);
      card->TintPicture();
    }
  }
  // A few backs: the deck still to be dealt from.
  for (int i = 0; i < 3; ++i) {
    TPanelCard* back = NewCard(table, {0, 2}, tw - W - margin / 2 - i * 4, th - H - margin / 2 - i * 4);
    back->SetShowBack(true);
  }
}

bool Shoot(const QString& path, int style, int zoom, TLang lang) {
  delete CardDeck;
  CardDeck = new TCardDeck(nullptr, style, zoom, lang);
  QWidget table;
  table.setAutoFillBackground(true);
  QPalette pal = table.palette();
  pal.setColor(QPalette::Window, QColor(0x1E, 0x6B, 0x3A));
  table.setPalette(pal);
  const double s = (100 + zoom) / 100.0;
  table.resize(int(1000 * s), int(720 * s));
  LayOut(&table, style);
  table.show();
  QApplication::processEvents();
  const bool ok = table.grab().save(path, "PNG");
  if (!ok) std::fprintf(stderr, "deal_screens: cannot write %s\n", qPrintable(path));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  InitCoreModules();
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: deal_screens OUTPUT_FOLDER\n");
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(QStringLiteral("."))) return 1;
  bool ok = true;
  for (int style = 0; style < 4; ++style)
    ok = Shoot(dir.filePath(QStringLiteral("style%1.png").arg(style)), style, 0, 0) && ok;
  ok = Shoot(dir.filePath(QStringLiteral("style1_french.png")), 1, 0, 3) && ok;
  ok = Shoot(dir.filePath(QStringLiteral("style3_french.png")), 3, 0, 3) && ok;
  ok = Shoot(dir.filePath(QStringLiteral("style2_zoom60.png")), 2, 60, 0) && ok;
  ok = Shoot(dir.filePath(QStringLiteral("style1_zoom60.png")), 1, 60, 0) && ok;
  delete CardDeck;
  return ok ? 0 : 1;
}
