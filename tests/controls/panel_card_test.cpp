/*
 * Tests TPanelCard together with the globals it works with. CardDeck supplies pictures and sizes,
 * TablePanel marks where a dragged card may be dropped, CurrentCard receives the played card, and
 * ProgramPhase can block play. The fixture builds a fresh deck, a 500 by 400 window that records
 * card messages, and a table child inside that window. NewCard sets suit and rank before calling
 * LoadPicture. The tests cover the trick-count label, backs, picture sharing and tinting, the
 * chosen frame, and how press time, movement and drop place decide whether a card is played.
 */
#include "controls/panel_card.h"

#include "controls/card_deck.h"
#include "core/play_state.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

QRgb Rgb(TColor c) { return ToQColor(c).rgb(); }

// A window that takes played cards, as the main window does.
class TableWindow : public QWidget, public TCardMessageTarget {
 public:
  // Each message records CurrentCard as it was on arrival, so a test can check that the card was
  // set first.
  struct Message {
    int msg, wParam, lParam, currentCard;
  };
  std::vector<Message> received;
  void CardMessage(int Msg, int WParam, int LParam) override {
    received.push_back({Msg, WParam, LParam, CurrentCard});
  }
};

class PanelCardTest : public ::testing::Test {
 protected:
  void UseDeck(int style) {
    // Cards made afterwards, or reloaded with LoadPicture, take their pictures and size from the
    // new deck.
    delete CardDeck;
    CardDeck = new TCardDeck(nullptr, style, 0, 0);
  }
  void SetUp() override {
    UseDeck(1);
    window.resize(500, 400);
    table = new QWidget(&window);
    // The table covers x 100 to 349 and y 150 to 349 in window coordinates; drops are judged
    // against this area.
    table->setGeometry(100, 150, 250, 200);
    TablePanel = table;
    window.show();
    QCoreApplication::processEvents();
    // Both globals are cleared so that no earlier test affects play.
    CurrentCard = 0;
    ProgramPhase = 0;
  }
  void TearDown() override {
    TablePanel = nullptr;
    delete CardDeck;
    ProgramPhase = 0;
  }
  TPanelCard* NewCard(int suit, int rank, QPoint at) {
    auto* card = new TPanelCard(&window);
    card->SetSuit(suit);
    card->SetRank(rank);
    card->LoadPicture();
    card->move(at);
    return card;
  }
  // The timestamp lets a test set how long a press lasts; on release no button is held, as Qt
  // reports it.
  static void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint local, ulong time) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(w, &event);
  }
  std::vector<QWidget*> Order() {
    std::vector<QWidget*> order;
    // Direct children in the window's child-list order; raising a widget moves it to the end, so
    // the last child is on top.
    for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) order.push_back(w);
    return order;
  }

  TableWindow window;
  QWidget* table = nullptr;
};

}  // namespace

TEST_F(PanelCardTest, StartsAsAKingOfHeartsWithoutCount) {
  TPanelCard card(&window);
  EXPECT_EQ(card.parentWidget(), &window);
  EXPECT_EQ(card.DDTricks(), 99);
  EXPECT_EQ(card.HiliteColor(), 0xFFFFFFu);
  EXPECT_EQ(card.Suit(), 2);
  EXPECT_EQ(card.Rank(), 13);
  EXPECT_EQ(card.size(), QSize(71, 95));
  EXPECT_EQ(card.pos(), QPoint(0, 0));
  EXPECT_FALSE(card.Chosen);
  // CardCode sets one bit for the rank above the suit: (1 << 13) | 2 for the king of suit 2, and 1
  // << 10 = 1024 for the ten of suit 0.
  EXPECT_EQ(card.CardCode(), (1 << 13) | 2);
  card.SetRank(10);
  card.SetSuit(0);
  EXPECT_EQ(card.CardCode(), 1024);
}

TEST_F(PanelCardTest, TrickLabelShowsTheCount) {
  struct Case {
    int tricks;
    bool visible;
    const char* text;
    TColor colour;
  } cases[] = {{99, false, "", 0},
               {0, true, " = ", 0xE6C3AA},
               {-1, true, " -1 ", 0xB7B7FB},
               {2, true, " 2 ", 0xD8F3BC}};
  TPanelCard* card = NewCard(0, 12, QPoint(10, 10));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tricks);
    card->SetDDTricks(c.tricks);
    // The label is brought up to date when the card paints, so each case grabs before looking at
    // it.
    card->grab();
    QLabel* label = card->TrickLabel();
    EXPECT_EQ(label->isVisibleTo(card), c.visible);
    if (!c.visible) continue;
    EXPECT_EQ(label->text(), c.text);
    // 0.29 of 95 is 27.55, which lands at 28.
    EXPECT_EQ(label->y(), 28) << "0.29 of the card height";
    EXPECT_EQ(card->grab().toImage().pixel(label->x() + 1, label->y() + 1), Rgb(c.colour));
  }
  UseDeck(2);
  card->LoadPicture();
  card->SetDDTricks(3);
  card->grab();
  EXPECT_EQ(card->TrickLabel()->y(), 30) << "under the suit of the new cards' index";
}

TEST_F(PanelCardTest, TextStyleNeverUpdatesTheLabelWhenPainting) {
  UseDeck(0);
  TPanelCard* card = NewCard(0, 12, QPoint(10, 10));
  card->SetDDTricks(2);
  card->grab();
  // Style 0 leaves the label hidden, even with a count set and a paint done.
  EXPECT_FALSE(card->TrickLabel()->isVisibleTo(card));
}

TEST_F(PanelCardTest, BackHidesTheLabelAndReloadsOnlyOnChange) {
  TPanelCard* card = NewCard(3, 14, QPoint(10, 10));
  card->SetDDTricks(1);
  const qint64 face = card->Picture().cacheKey();
  card->SetShowBack(false);
  // Setting the value the card already has keeps the same picture, as the unchanged cacheKey
  // shows.
  EXPECT_EQ(card->Picture().cacheKey(), face) << "same value: no reload";
  card->SetShowBack(true);
  EXPECT_NE(card->Picture().cacheKey(), face);
  const QImage image = card->grab().toImage();
  EXPECT_FALSE(card->TrickLabel()->isVisibleTo(card));
  EXPECT_EQ(image.pixel(35, 47), qRgb(0, 0, 128)) << "the navy back (not a face)";
}

TEST_F(PanelCardTest, TakesTheDeckSizeWithItsPictureAndPaintingChangesNoGeometry) {
  TPanelCard* card = NewCard(1, 5, QPoint(0, 0));
  EXPECT_EQ(card->size(), QSize(71, 95));
  card->resize(30, 30);
  card->grab();
  EXPECT_EQ(card->size(), QSize(30, 30)) << "a paint event only draws";
  CardDeck->SetScreenPct(50);
  card->LoadPicture();
  // 50 percent gives 71 * 1.5 = 106.5 and 95 * 1.5 = 142.5, cut to 106 by 142; LoadPicture resizes
  // the card to match.
  EXPECT_EQ(card->size(), QSize(106, 142));
  EXPECT_EQ(card->Picture().deviceIndependentSize(), QSizeF(106, 142));
}

TEST_F(PanelCardTest, CardsShareOnePicturePerCardSizeAndStyle) {
  TPanelCard* first = NewCard(2, 7, QPoint(0, 0));
  TPanelCard* second = NewCard(2, 7, QPoint(80, 0));
  TPanelCard* other = NewCard(2, 8, QPoint(160, 0));
  // Equal cacheKeys show that the same suit, rank, size and style share one picture; another rank
  // gets its own.
  EXPECT_EQ(first->Picture().cacheKey(), second->Picture().cacheKey());
  EXPECT_NE(first->Picture().cacheKey(), other->Picture().cacheKey());
  const qint64 shared = first->Picture().cacheKey();
  first->grab();
  second->grab();
  EXPECT_EQ(first->Picture().cacheKey(), shared) << "painting draws the picture it has";

  // A tint belongs to one card: the shared picture keeps its white.
  first->SetHiliteColor(0xDDDDFB);
  first->TintPicture();
  // Tinting the first card leaves the second card's white alone, and reloading the second from the
  // deck still gives white.
  EXPECT_EQ(second->Picture().pixel(35, 5), qRgb(255, 255, 255));
  second->LoadPicture();
  EXPECT_EQ(second->Picture().pixel(35, 5), qRgb(255, 255, 255));

  // Another size, or a back of another colour, is another picture.
  CardDeck->SetScreenPct(20);
  second->LoadPicture();
  EXPECT_NE(second->Picture().cacheKey(), shared);
  second->SetShowBack(true);
  const qint64 navy = second->Picture().cacheKey();
  CardDeck->SetBackColor(0x00FF00);
  second->LoadPicture();
  EXPECT_NE(second->Picture().cacheKey(), navy);
  const QImage back = second->Picture();
  int green = 0;
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x)
      green += qGreen(back.pixel(x, y)) > 200 && qRed(back.pixel(x, y)) < 50;
  // More than a quarter of the back must be strong green, so the reload drew the new back colour
  // rather than returning the navy picture.
  EXPECT_GT(green, back.width() * back.height() / 4) << "the new colour, not the old picture";
}

TEST_F(PanelCardTest, TintTurnsTheLightBackgroundIntoTheHighlight) {
  TPanelCard* card = NewCard(2, 7, QPoint(0, 0));
  EXPECT_EQ(card->Picture().pixel(35, 5), qRgb(255, 255, 255));
  const QRgb pip = card->Picture().pixel(20, 15);
  card->SetHiliteColor(0xDDDDFB);
  card->TintPicture();
  EXPECT_EQ(card->Picture().pixel(35, 5), Rgb(0xDDDDFB));
  // Only the light background takes the highlight; the pip at (20, 15) stays unchanged.
  EXPECT_EQ(card->Picture().pixel(20, 15), pip) << "the red pip keeps its colour";
}

TEST_F(PanelCardTest, ChosenCardHasAThickGreenFrame) {
  TPanelCard* card = NewCard(0, 9, QPoint(0, 0));
  card->Chosen = true;
  QImage image = card->grab().toImage();
  EXPECT_EQ(image.pixel(2, 47), qRgb(0x01, 0xC8, 0x6E));
  card->Chosen = false;
  image = card->grab().toImage();
  EXPECT_NE(image.pixel(2, 47), qRgb(0x01, 0xC8, 0x6E));
}

namespace {

// The index ink (rank and suit) in the top-left corner of a face: the pixels far from the
// white of the face, inside the outline and clear of its rounded corner.
std::vector<QPoint> IndexInk(const QImage& face) {
  std::vector<QPoint> ink;
  // Looks in the top 30 percent of the height and the left quarter of the width, starting 2 pixels
  // in, past the outline, and skips the corner triangle x + y <= width / 12. An ink pixel is
  // opaque and has some channel below 140.
  for (int y = 2; y < face.height() * 3 / 10; ++y)
    for (int x = 2; x < face.width() / 4; ++x) {
      if (x + y <= face.width() / 12) continue;
      const QColor c = face.pixelColor(x, y);
      if (c.alpha() == 255 && std::min({c.red(), c.green(), c.blue()}) < 140) ink.push_back({x, y});
    }
  return ink;
}

// Accepts any strongly green pixel, not only the exact 0x01C86E that the chosen-frame test
// expects.
bool FrameGreen(QRgb px) { return qGreen(px) > 150 && qRed(px) < 90 && qBlue(px) < 160; }

}  // namespace

TEST_F(PanelCardTest, ChosenFrameKeepsTheIndexReadableAndGrowsWithTheCard) {
  struct Case {
    int style, zoom;
  } cases[] = {{1, -20}, {1, 0}, {1, 40}, {2, -20}, {2, 0}, {2, 40}, {3, 0}, {3, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " zoom " << c.zoom);
    delete CardDeck;
    CardDeck = new TCardDeck(nullptr, c.style, c.zoom, 0);
    TPanelCard* card = NewCard(2, 10, QPoint(0, 0));  // the ten, whose "1" sits by the edge
    const QImage plain = card->grab().toImage();
    card->Chosen = true;
    const QImage chosen = card->grab().toImage();
    // Ink is found on the unchosen face; none of those points may turn frame green once the card
    // is chosen.
    const std::vector<QPoint> ink = IndexInk(plain);
    ASSERT_GT(ink.size(), 20u);
    int hidden = 0;
    for (const QPoint& at : ink)
      if (FrameGreen(chosen.pixel(at))) ++hidden;
    EXPECT_EQ(hidden, 0) << "index pixels under the frame, of " << ink.size();
    // The frame lies on the card's own edge, as wide as a small share of the card.
    const int middle = card->height() / 2;
    int band = 0;
    while (band < card->width() / 2 && FrameGreen(chosen.pixel(band, middle))) ++band;
    // The band is measured from the left edge on the middle row. For a 71 wide card the limits are
    // max(2, 2) = 2 and max(3, 3) = 3 pixels.
    EXPECT_GE(band, std::max(2, card->width() / 30));
    EXPECT_LE(band, std::max(3, card->width() / 18));
    delete card;
  }
}

TEST_F(PanelCardTest, TrickCountLeavesTheIndexReadableAtEveryZoom) {
  struct Case {
    int style, zoom;
  } cases[] = {{1, -20}, {1, 0}, {1, 40}, {2, -20}, {2, 0}, {2, 40}, {3, -20}, {3, 0}, {3, 40}};
  for (const Case& c : cases) {
    for (const auto& [suit, rank] :
         {std::pair{3, 14}, std::pair{0, 14}, std::pair{2, 10}, std::pair{1, 12}}) {
      SCOPED_TRACE(testing::Message()
                   << "style " << c.style << " zoom " << c.zoom << " card " << suit << "/" << rank);
      delete CardDeck;
      CardDeck = new TCardDeck(nullptr, c.style, c.zoom, 0);
      TPanelCard* card = NewCard(suit, rank, QPoint(0, 0));
      const std::vector<QPoint> ink = IndexInk(card->grab().toImage());
      ASSERT_GT(ink.size(), 20u);
      // -13 gives the count its longest text. The badge must cover no index pixel, end within the
      // top two thirds and be at least 7 pixels high.
      card->SetDDTricks(-13);
      card->grab();
      const QRect badge = card->TrickLabel()->geometry();
      ASSERT_TRUE(card->TrickLabel()->isVisibleTo(card));
      int covered = 0;
      for (const QPoint& at : ink)
        if (badge.contains(at)) ++covered;
      EXPECT_EQ(covered, 0) << "index pixels under the count, of " << ink.size();
      EXPECT_LE(badge.bottom(), card->height() * 2 / 3) << "the count stays by the index";
      EXPECT_GE(badge.height(), 7);
      delete card;
    }
  }
}

TEST_F(PanelCardTest, DrawnStyleFillsTheFaceWithTheHighlight) {
  UseDeck(3);
  TPanelCard* card = NewCard(3, 12, QPoint(0, 0));
  card->SetHiliteColor(0xC0FFFF);  // light yellow
  const QImage image = card->grab().toImage();
  // (35, 88) lies at the bottom middle of the 71 by 95 face, clear of the index, so it shows the
  // fill.
  EXPECT_EQ(image.pixel(35, 88), Rgb(0xC0FFFF));
  int black = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 20; ++x)
      if (qGray(image.pixel(x, y)) < 60) ++black;
  EXPECT_GT(black, 40) << "a black index in the top-left corner";
}

TEST_F(PanelCardTest, QuickClickPlaysTheCardThroughItsWindow) {
  TPanelCard* card = NewCard(1, 14, QPoint(20, 20));
  card->SetDDTricks(1);
  card->grab();
  // A 400 ms press with a move of a few pixels counts as a click. It sends one message, with
  // CurrentCard already set to (1 << 14) | 1, and hides the label.
  Send(card, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 10), 1000);
  Send(card, QEvent::MouseMove, Qt::LeftButton, QPoint(14, 12), 1100);  // a little wobble
  Send(card, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(14, 12), 1400);
  ASSERT_EQ(window.received.size(), 1u);
  EXPECT_EQ(window.received[0].msg, 1124);
  EXPECT_EQ(window.received[0].wParam, 1);
  EXPECT_EQ(window.received[0].lParam, 0);
  EXPECT_EQ(window.received[0].currentCard, (1 << 14) | 1) << "CurrentCard set before the message";
  EXPECT_FALSE(card->TrickLabel()->isVisibleTo(card));
}

TEST_F(PanelCardTest, LongPressDroppedOnTheTablePlays) {
  TPanelCard* card = NewCard(3, 2, QPoint(0, 0));
  Send(card, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 10), 5000);
  // The card moves by the mouse's offset from the press, (150, 180); there the 71 by 95 card
  // overlaps the table.
  Send(card, QEvent::MouseMove, Qt::LeftButton, QPoint(160, 190), 5300);
  EXPECT_EQ(card->pos(), QPoint(150, 180)) << "the card follows the mouse";
  // The release comes a second after the press, a long press; dropped over the table, it still
  // plays.
  Send(card, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(10, 10), 6000);
  ASSERT_EQ(window.received.size(), 1u);
  EXPECT_EQ(CurrentCard, (1 << 2) | 3);
}

TEST_F(PanelCardTest, LongPressDroppedElsewhereGoesBackWhereItWas) {
  TPanelCard* a = NewCard(0, 2, QPoint(5, 5));
  TPanelCard* b = NewCard(0, 3, QPoint(25, 5));
  TPanelCard* c = NewCard(0, 4, QPoint(45, 5));
  const std::vector<QWidget*> before = Order();
  ASSERT_EQ(before, (std::vector<QWidget*>{table, a, b, c}));
  Send(b, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 10), 100);
  EXPECT_EQ(Order().back(), b) << "lifted to the front while dragged";
  // Just right of the table: no overlap (the table ends before x 350).
  Send(b, QEvent::MouseMove, Qt::LeftButton, QPoint(10 + 350 - 25, 10 + 150), 300);
  // The offset of (325, 150) from the press puts b at (350, 155), one pixel past the table's right
  // edge.
  EXPECT_EQ(b->pos(), QPoint(350, 155));
  // No message is sent. The card returns to where it was pressed, and the child order is restored,
  // undoing the raise.
  Send(b, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(10, 10), 900);
  EXPECT_TRUE(window.received.empty());
  EXPECT_EQ(b->pos(), QPoint(25, 5));
  EXPECT_EQ(Order(), before);
}

TEST_F(PanelCardTest, OnlyTheLeftButtonPlays) {
  TPanelCard* card = NewCard(2, 8, QPoint(0, 0));
  Send(card, QEvent::MouseButtonPress, Qt::RightButton, QPoint(10, 10), 100);
  Send(card, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(10, 10), 150);
  EXPECT_TRUE(window.received.empty());
  // The drag has ended: a later move does not carry the card.
  Send(card, QEvent::MouseMove, Qt::NoButton, QPoint(40, 40), 200);
  // The right-button release ended the drag, so a move with no button held leaves the card at (0,
  // 0).
  EXPECT_EQ(card->pos(), QPoint(0, 0));
}

TEST_F(PanelCardTest, NothingIsPlayedWhileTheProgramCloses) {
  TPanelCard* card = NewCard(2, 8, QPoint(0, 0));
  // In phase 4 the click neither sends a message nor sets CurrentCard.
  ProgramPhase = 4;
  Send(card, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 10), 100);
  Send(card, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(10, 10), 150);
  EXPECT_TRUE(window.received.empty());
  EXPECT_EQ(CurrentCard, 0);
}

TEST_F(PanelCardTest, WithoutATablePanelOnlyClicksPlay) {
  TablePanel = nullptr;
  TPanelCard* card = NewCard(2, 8, QPoint(0, 0));
  Send(card, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 10), 100);
  Send(card, QEvent::MouseMove, Qt::LeftButton, QPoint(160, 190), 200);
  // With no TablePanel, a long press has nowhere to drop: no message is sent and the card returns
  // to (0, 0).
  Send(card, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(10, 10), 2000);
  EXPECT_TRUE(window.received.empty());
  EXPECT_EQ(card->pos(), QPoint(0, 0));
}
