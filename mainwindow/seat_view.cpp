#include "mainwindow/seat_view.h"

#include "controls/panel_card.h"
#include "core/cards.h"

std::array<TSeatView*, 4> SeatViews{};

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
  if (Model.Observer == this) Model.Observer = nullptr;
  for (auto& card : Cards) delete card.data();
}

TPanelCard* TSeatView::CardOf(uint8_t rank, uint8_t suit) const {
  const int index = Model.PanelOfRank(rank, suit);
  return index > 0 ? Cards[index].data() : nullptr;
}

void TSeatView::CardsDealt(const TSeat& seat) {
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
}
