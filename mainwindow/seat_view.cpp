#include "mainwindow/seat_view.h"

#include "controls/bridge_grid.h"
#include "controls/card_deck.h"
#include "controls/panel_card.h"
#include "controls/table_layout.h"
#include "core/cards.h"
#include "core/color.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/screen_helpers.h"

#include <QDebug>
#include <QPalette>
#include <QVariantAnimation>
#include <QVariantList>

#include <algorithm>
#include <cstdlib>

std::array<TSeatView*, 4> SeatViews{};
std::array<TBridgeGrid*, 4> SeatGrids{};
int32_t PlayDelay = 0;

namespace {

int DeckStyle() { return CardDeck ? CardDeck->Style() : 0; }
QSize CardSize() { return CardDeck ? QSize(CardDeck->CardWidth(), CardDeck->CardHeight()) : QSize(71, 95); }
int Zoom() { return CardDeck ? CardDeck->ScreenPct() : 0; }

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kNotBestTint = 0xDDDDFB;  // pink: the card gives away a trick
// The room a hand grid leaves between a cell's edges and its text, on each side: the
// cells are many and narrow. The painter starts a left-aligned text two pixels in.
constexpr int kHandCellPadding = 1;
constexpr int kHandCellRoom = 2 * kHandCellPadding + 2;
// A side hand of thirteen cards in one suit fits its panel well before this.
constexpr int kHandGridMostPointsLess = 6;
// The properties of a hand grid behind HandGridRowSuit and HandGridCardsBefore.
constexpr char kRowSuits[] = "RowSuits";
constexpr char kRowCardsBefore[] = "RowCardsBefore";

}  // namespace

TSeatView::TSeatView(TSeat& seat, QWidget* cardParent, QWidget* handPanel)
    : Model(seat), HandPanel(handPanel), CardParent(cardParent) {
  if (!TablePanel) TablePanel = HandPanel;
  for (int i = 1; i <= 16; ++i) {
    auto* card = new TPanelCard(CardParent);
    card->Seat = Model.Seat;
    card->hide();
    Cards[i] = card;
  }
  Model.Observer = this;
}

TSeatView::~TSeatView() {
  if (slide_) slide_->stop();
  delete slide_.data();
  if (Model.Observer == this) Model.Observer = nullptr;
  for (auto& card : Cards) delete card.data();
}

TPanelCard* TSeatView::CardOf(uint8_t rank, uint8_t suit) const {
  const int index = Model.PanelOfRank(rank, suit);
  return index > 0 ? Cards[index].data() : nullptr;
}

void TSeatView::CardsDealt(const TSeat& seat) {
  FinishSlide();
  valuesMarked_ = false;
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = Cards[i];
    if (!card) continue;
    const TCardPlace& place = seat.CardPlaces[i];
    if (place.Card != 0 && !place.Played) {
      card->SetSuit(CardSuit(place.Card));
      card->SetRank(CardRank(place.Card));
      card->Tag = place.Card;
      card->SetHiliteColor(0xFFFFFF);
      card->SetPlayed(false);
      card->setEnabled(false);
    } else {
      card->SetPlayed(true);
      card->hide();
    }
  }
}

void TSeatView::CardsPlayed(const TSeat& seat) {
  for (int i = 1; i <= 16; ++i)
    if (TPanelCard* card = Cards[i]) card->SetPlayed(seat.CardPlaces[i].Played);
}

void TSeatView::MarkCardTricks(const std::vector<TCardTricks>& values) {
  for (const TCardTricks& value : values) {
    TPanelCard* card = CardOf(uint8_t(CardRank(value.Card)), uint8_t(CardSuit(value.Card)));
    if (!card) continue;
    card->IsBestCard = value.Best;
    card->SetDDTricks(value.Tricks);
  }
  valuesMarked_ = !values.empty();
}

QRect TSeatView::TableRect() const {
  if (!TablePanel || !CardParent) return {};
  return QRect(TablePanel->mapTo(CardParent, QPoint(0, 0)), TablePanel->size());
}

QRect TSeatView::PanelRect() const {
  if (!HandPanel || !CardParent) return {};
  if (HandPanel == CardParent) return HandPanel->rect();
  return QRect(HandPanel->mapTo(CardParent, QPoint(0, 0)), HandPanel->size());
}

void TSeatView::ShowHand() {
  if (DeckStyle() == 0) {
    if (Model.FaceUp)
      ShowHandGrid();
    else
      ShowCardBacks();
    return;
  }
  if (TBridgeGrid* grid = SeatGrids[Model.Position & 3]) grid->hide();
  if (Model.FaceUp)
    ShowCardFaces();
  else
    ShowCardBacks();
}

void TSeatView::ShowCardFaces() {
  if (DeckStyle() == 0) {
    ShowHandGrid();
    return;
  }
  TFaceUpHand hand;
  hand.Style = DeckStyle();
  hand.Position = Model.Position;
  hand.HandPanel = PanelRect();
  hand.Table = TableRect();
  hand.Card = CardSize();
  for (int s = 0; s < 4; ++s) hand.Lengths[size_t(s)] = Model.Suits[size_t(s)].Length;
  hand.Suits.assign(13, -1);
  for (int i = 1; i <= 13; ++i) {
    const TCardPlace& place = Model.CardPlaces[size_t(i)];
    if (place.Card != 0 && !place.Played && i != Model.LiftedCard)
      hand.Suits[size_t(i - 1)] = CardSuit(place.Card);
  }
  const auto at = FaceUpLayout(hand);
  // The side hands stand in suit rows, each laid over the lower part of the row above.
  auto shownHeight = [&](const QPoint& corner) {
    int shown = 0;
    for (const auto& below : at)
      if (below && below->y() > corner.y() && std::abs(below->x() - corner.x()) < hand.Card.width())
        shown = shown == 0 ? below->y() - corner.y() : std::min(shown, below->y() - corner.y());
    return shown;
  };
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = Cards[size_t(i)];
    if (!card) continue;
    if (card->size() != hand.Card) card->resize(hand.Card);
    if (!at[size_t(i - 1)]) continue;
    card->SetShownHeight(shownHeight(*at[size_t(i - 1)]));
    card->SetShowBack(false);
    card->Chosen = Model.Seat == SeatToPlay && i == Model.ChosenCard;
    card->LoadPicture();
    card->raise();
    card->move(*at[size_t(i - 1)]);
    card->show();
  }
  if (HandPanel) HandPanel->update();
}

void TSeatView::ShowCardBacks() {
  if (TBridgeGrid* grid = SeatGrids[Model.Position & 3]) grid->hide();
  if (DeckStyle() == 0) {
    // A hand shown as text has no card backs: face down it is simply not there.
    if (Model.FaceUp)
      ShowHandGrid();
    else
      HideHandControls();
    if (HandPanel) HandPanel->update();
    return;
  }
  const QSize size = CardSize();
  const TCardRow row =
      FaceDownRow(Model.Position, PanelRect(), TableRect(), size, Zoom(), Model.TotalCards());
  QPoint at = row.First;
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = Cards[size_t(i)];
    const TCardPlace& place = Model.CardPlaces[size_t(i)];
    if (!card || place.Card == 0 || place.Played || i == Model.LiftedCard) continue;
    card->SetShowBack(true);
    card->setGeometry(QRect(at, size));
    card->LoadPicture();
    card->raise();
    card->show();
    at += row.Step;
  }
  if (HandPanel) HandPanel->update();
}

void TSeatView::HideHandControls() {
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = Cards[size_t(i)];
    const TCardPlace& place = Model.CardPlaces[size_t(i)];
    // Cards on the table stay.
    if (card && !place.Played && i != Model.LiftedCard) card->hide();
  }
}

void TSeatView::ShowHandGrid() {
  TBridgeGrid* grid = SeatGrids[Model.Position & 3];
  if (!grid || !Model.FaceUp) return;
  HideHandControls();
  grid->setProperty("Tag", int(Model.Seat));
  grid->SetCellPadding(kHandCellPadding);
  const bool counts = Model.Seat == SeatToPlay;
  const int longest = Model.LongestSuit();
  const int columnWidth = ScaleForZoom(HandGridColumnWidth(longest, counts), Zoom());
  const int suitWidth = ScaleForZoom(22, Zoom());
  const int columns = std::max(longest, 13);
  // Each card's text: its rank, and its count when the seat to play may play it.
  std::array<QStringList, 4> texts;
  for (int suit = 0; suit < 4; ++suit) {
    const QStringList ranks = RankTexts(Model.Suits[size_t(suit)].Cards);
    const bool mayPlay = counts && (TrickPosition == 1 || suit == (LedSuit & 3) ||
                                    Model.Suits[size_t(LedSuit & 3)].Length == 0);
    for (const QString& rankText : ranks) {
      QString text = rankText;
      if (mayPlay) {
        const int rank = RankOfChar(rankText.at(0));
        TPanelCard* card = rank > 0 ? CardOf(uint8_t(rank), uint8_t(suit)) : nullptr;
        if (!card) {
          // A hand that no longer matches its controls: say so where developers
          // look and show the rank bare, rather than stop the user with a box.
          qWarning() << "error showing" << ranks << "of seat" << Model.Seat;
        } else {
          text += TrickCountText(card->DDTricks());
        }
      }
      texts[size_t(suit)] << text;
    }
  }
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  grid->SetColCount(columns + 1);
  grid->SetColWidths(0, suitWidth);
  // The suits from spades down, each on one row, or on rows of PerRow cards (its
  // symbol on the first): a grid of as many rows.
  const auto fill = [&](int PerRow) {
    QVariantList suits, before;
    for (int suit = 3; suit >= 0; --suit) {
      const QStringList& cards = texts[size_t(suit)];
      int first = 0;
      do {
        suits << suit;
        before << first;
        first += PerRow;
      } while (first < cards.size());
    }
    grid->SetRowCount(int(suits.size()));
    grid->setProperty(kRowSuits, suits);
    grid->setProperty(kRowCardsBefore, before);
    for (int row = 0; row < suits.size(); ++row) {
      const int suit = suits[row].toInt(), first = before[row].toInt();
      const QStringList& cards = texts[size_t(suit)];
      grid->SetCells(0, row, first == 0 ? QStringLiteral("!") + StrainLetters[size_t(suit)] : QString());
      for (int col = 1; col <= columns; ++col) {
        const int card = first + col - 1;
        grid->SetCells(col, row, col <= PerRow && card < cards.size() ? cards[card] : QString());
      }
    }
    return int(suits.size());
  };
  // The grid fits the longest suit; the left one is as wide as its own panel.
  const QRect panel = HandPanel ? HandPanel->rect() : QRect();
  const int room = (Model.Position & 3) == 3 ? std::max(0, panel.width() - 2) : panel.width();
  const int rowHeight = ScaleForZoom(20, Zoom());
  // The widths above suit a bare rank and a short count in the design's font; a
  // count such as "⁻¹" behind a rank, or a larger zoom, needs more. Each card
  // column takes the room its widest text needs as painted, and a hand that then
  // outgrows its panel (a long suit at the side) is written a point smaller at a
  // time, down to the least size that still reads.
  struct TFit {
    int Need = 0;  // the room a card column needs
    int Less = 0;  // points smaller than the design's size
    bool Fits = false;
  };
  const auto fit = [&](int PerRow, int PerColumn) {
    TFit result;
    for (int less = 0;; ++less) {
      grid->setProperty(kHandGridPointsLess, less);
      grid->MeasureColumns();
      const std::vector<int>& widths = grid->FormatOptions().ContentWidths;
      result = {0, less, false};
      for (int c = 1; c <= PerRow && c < int(widths.size()); ++c)
        result.Need = std::max(result.Need, widths[size_t(c)] + kHandCellRoom);
      result.Fits = result.Need <= PerColumn;
      // A panel not laid out yet has no room to fit into.
      if (result.Fits || PerColumn <= 0 || less >= kHandGridMostPointsLess) break;
    }
    return result;
  };
  int perRow = std::max(longest, 1);
  int perColumn = (room - suitWidth) / perRow;
  int rows = fill(perRow);
  TFit fitted = fit(perRow, perColumn);
  // A long suit at the side with its counts goes into its panel on one row only
  // in small type, or not at all: the long suits then take two rows, which the
  // tall side panels have room for, when that lets the hand be written clearly
  // larger (a point more is not worth the second row).
  if ((!fitted.Fits || fitted.Less > 0) && perColumn > 0 && longest > 1) {
    const int half = (longest + 1) / 2;
    int wrappedRows = 0;
    for (const QStringList& cards : texts)
      wrappedRows += std::max<int>(1, (int(cards.size()) + half - 1) / half);
    if (wrappedRows * rowHeight <= panel.height()) {
      const int wrappedColumn = (room - suitWidth) / half;
      rows = fill(half);
      const TFit wrapped = fit(half, wrappedColumn);
      if (wrapped.Fits && (!fitted.Fits || wrapped.Less + 1 < fitted.Less)) {
        perRow = half;
        perColumn = wrappedColumn;
        fitted = wrapped;
      } else {
        rows = fill(perRow);
        fitted = fit(perRow, perColumn);
      }
    }
  }
  const int need = fitted.Need;
  const int width = std::max(need, std::min(columnWidth, perColumn));
  for (int c = 1; c <= columns; ++c) grid->SetColWidths(c, width);
  grid->SetDefaultRowHeight(rowHeight);
  // Exactly the rows and the suit's columns: the grid shows nothing of its own
  // below or beside them, and what a wide panel leaves over is the hand's colour.
  const int height = rows * rowHeight;
  const int wanted = suitWidth + perRow * width;
  QPalette palette = grid->viewport()->palette();
  palette.setColor(QPalette::Base, ToQColor(grid->Color()));
  grid->viewport()->setPalette(palette);
  const int top = std::max(0, (panel.height() - height) / 2);
  switch (Model.Position & 3) {
    case 3: grid->setGeometry(2, top, room, height); break;
    case 1: grid->setGeometry(0, top, std::min(wanted, room), height); break;
    default: {
      const int shown = std::min(wanted, room);
      grid->setGeometry((panel.width() - shown) / 2, top, shown, height);
    }
  }
  grid->show();
  grid->viewport()->update();
}

int HandGridRowSuit(const QObject& Grid, int Row) {
  const QVariantList suits = Grid.property(kRowSuits).toList();
  if (suits.isEmpty()) return Row >= 0 && Row <= 3 ? 3 - Row : -1;
  return Row >= 0 && Row < suits.size() ? suits[Row].toInt() : -1;
}

int HandGridCardsBefore(const QObject& Grid, int Row) {
  const QVariantList before = Grid.property(kRowCardsBefore).toList();
  return Row >= 0 && Row < before.size() ? before[Row].toInt() : 0;
}

void TSeatView::SetTrickSpot() {
  const QPoint spot = TrickSpot(TableRect(), CardSize(), Model.Position);
  Model.TrickSpotLeft = spot.x();
  Model.TrickSpotTop = spot.y();
}

void TSeatView::MoveCardToTable(bool Redraw) {
  FinishSlide();
  const int index = Model.LiftedCard;
  TPanelCard* card = index >= 1 && index <= 16 ? Cards[size_t(index)].data() : nullptr;
  if (!card) {
    qWarning() << "no card control lifted for seat" << Model.Seat;
    return;
  }
  card->SetShowBack(false);
  card->SetPlayed(true);
  card->setEnabled(false);
  card->Chosen = false;
  ResetCardPanels();
  const QPoint spot(Model.TrickSpotLeft, Model.TrickSpotTop);
  const int style = DeckStyle();
  // A card the solver judged costly lies pink on the table, when the user asked for it.
  card->SetHiliteColor(Options.NonDDPlayRed && valuesMarked_ && !card->IsBestCard ? kNotBestTint : kWhite);
  valuesMarked_ = false;
  card->LoadPicture();
  if (card->HiliteColor() != kWhite) card->TintPicture();
  if (style != 0 && Model.FaceUp && Redraw) ShowHand();
  card->resize(CardSize());
  if (PlayDelay == 0 || style == 0) {
    card->hide();
    card->move(spot);
    card->raise();
    card->show();
    card->update();
  } else {
    card->raise();
    card->show();
    const QPoint start = card->pos();
    auto* slide = new QVariantAnimation(card);
    slide->setStartValue(0);
    slide->setEndValue(SlideSteps);
    slide->setDuration(SlideMilliseconds);
    QPointer<TPanelCard> guarded(card);
    QObject::connect(slide, &QVariantAnimation::valueChanged, card,
                     [guarded, start, spot](const QVariant& v) {
                       if (guarded) guarded->move(SlidePosition(start, spot, v.toInt(), SlideSteps));
                     });
    slide_ = slide;
    slidingCard_ = card;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
  }
  if (TablePanel) TablePanel->update();
}

bool TSeatView::Sliding() const { return slide_ && slide_->state() == QAbstractAnimation::Running; }

void TSeatView::FinishSlide() {
  if (!slide_) return;
  QVariantAnimation* slide = slide_;
  slide_ = nullptr;
  // Jumping to the end moves the card onto its spot; stopping then deletes the animation.
  slide->setCurrentTime(slide->duration());
  slide->stop();
  if (slidingCard_) slidingCard_->move(Model.TrickSpotLeft, Model.TrickSpotTop);
  slidingCard_ = nullptr;
}

void TSeatView::EnablePlayableCards(bool OnPlay) {
  const int led = LedSuit & 3;
  const bool voidInLed = Model.Suits[size_t(led)].Length == 0;
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = Cards[size_t(i)];
    if (!card) continue;
    const bool playable = OnPlay && card->isVisible() && i != Model.LiftedCard && !card->Played() &&
                          (TrickPosition == 1 || card->Suit() == led || voidInLed);
    card->setEnabled(playable);
  }
}

void TSeatView::ResetCardPanels() {
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = Cards[size_t(i)];
    if (!card) continue;
    card->SetDDTricks(99);
    if (i != Model.LiftedCard) card->SetHiliteColor(kWhite);
  }
}

int TSeatView::PanelOfCard(int Card) const {
  for (int i = 1; i <= 13; ++i) {
    const TPanelCard* card = Cards[size_t(i)];
    if (card && Card != 0 && card->CardCode() == Card) return i;
  }
  return 0;
}

void ResetAllCardPanels() {
  for (TSeatView* view : SeatViews)
    if (view) view->ResetCardPanels();
}

void HideAllCards() {
  for (TSeatView* view : SeatViews) {
    if (!view) continue;
    view->FinishSlide();
    for (int i = 1; i <= 13; ++i)
      if (TPanelCard* card = view->Cards[size_t(i)]) card->hide();
    if (view->HandPanel) view->HandPanel->update();
  }
}

void ShowPartnerHand(uint8_t Seat) {
  TSeat* seat = Seats[Seat & 3];
  TSeat* partner = Seats[PartnerOf(Seat & 3)];
  if (!seat || !partner) return;
  partner->OwnHand = seat->OwnHand;
  partner->FaceUp = true;
  if (TSeatView* view = SeatViews[partner->Seat & 3]) view->ShowHand();
}

int PanelOfCardToPlay(int Card) {
  const TSeatView* view = SeatViews[SeatToPlay & 3];
  return view ? view->PanelOfCard(Card) : 0;
}

void FinishAllSlides() {
  for (TSeatView* view : SeatViews)
    if (view) view->FinishSlide();
}

bool AnySliding() {
  for (const TSeatView* view : SeatViews)
    if (view && view->Sliding()) return true;
  return false;
}
