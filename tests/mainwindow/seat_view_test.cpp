// The card controls of a seat follow its card places: what the seat deals, plays
// and what the solver says about its cards.
#include "mainwindow/seat_view.h"

#include "controls/panel_card.h"
#include "core/cards.h"
#include "core/play_state.h"
#include "deals/game_record.h"

#include <gtest/gtest.h>
#include <QWidget>

#include <memory>

namespace {

// Fixture with four seats and a view for each, all sharing one parent window; it swaps the globals
// TablePanel, ProgramPhase and Seats in SetUp and puts them back in TearDown.
class SeatViewTest : public ::testing::Test {
 protected:
  // Each seat is placed in the global Seats before its view is built, so the view and any code
  // reaching seats through Seats see the same object.
  void SetUp() override {
    savedTable_ = TablePanel;
    savedPhase_ = ProgramPhase;
    window_ = std::make_unique<QWidget>();
    for (int p = 0; p < 4; ++p) {
      seats_[p] = std::make_unique<TSeat>(uint8_t(p));
      Seats[p] = seats_[p].get();
      views_[p] = std::make_unique<TSeatView>(*seats_[p], window_.get(), window_.get());
    }
  }
  // The views go first, while their seats still exist, since a view leaving clears its seat's
  // Observer; the window goes after them.
  void TearDown() override {
    for (auto& view : views_) view.reset();
    Seats.fill(nullptr);
    window_.reset();
    TablePanel = savedTable_;
    ProgramPhase = savedPhase_;
  }
  // Every seat holds one whole suit: seat p the suit p.
  void DealOneSuitEach() {
    oneSuitEach_.DealValid = true;
    for (int p = 0; p < 4; ++p)
      for (int s = 0; s < 4; ++s) oneSuitEach_.CardMasks[p][s] = p == s ? 0x7FFC : 0;
    LoadSeatsFromGame(oneSuitEach_);
  }
  TFillRecord oneSuitEach_;

  std::unique_ptr<QWidget> window_;
  std::array<std::unique_ptr<TSeat>, 4> seats_;
  std::array<std::unique_ptr<TSeatView>, 4> views_;
  QWidget* savedTable_ = nullptr;
  uint8_t savedPhase_ = 0;
};

}  // namespace

// Places 1 to 16 each get a control, made hidden under the window; the view registers itself as
// its seat's Observer.
TEST_F(SeatViewTest, CreatesSixteenHiddenControlsMarkedWithTheSeat) {
  for (int p = 0; p < 4; ++p) {
    TSeatView* view = views_[p].get();
    EXPECT_TRUE(view->HasCardControls());
    EXPECT_EQ(seats_[p]->Observer, view);
    for (int i = 1; i <= 16; ++i) {
      ASSERT_TRUE(view->Cards[i]);
      EXPECT_EQ(view->Cards[i]->Seat, p);
      EXPECT_FALSE(view->Cards[i]->isVisibleTo(window_.get()));
      EXPECT_EQ(view->Cards[i]->parentWidget(), window_.get());
    }
  }
}

// North gets six cards, so places 1 to 6 carry them and 7 to 13 count as played; the highlight set
// on place 3 beforehand must be back to white after loading.
TEST_F(SeatViewTest, DealtHandIsOnTheControlsInPlaceOrder) {
  TFillRecord game;
  game.DealValid = true;
  game.Strain = heart;
  // North: AK spades, Q2 hearts, J diamonds, 3 clubs.
  game.CardMasks[North] = {1 << 3, 1 << 11, (1 << 12) | (1 << 2), (1 << 14) | (1 << 13)};
  ProgramPhase = 2;
  views_[North]->Cards[3]->SetHiliteColor(0x00FF00);
  LoadSeatsFromGame(game);
  const TSeat& north = *seats_[North];
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    TPanelCard* card = views_[North]->Cards[i];
    EXPECT_EQ(card->CardCode(), north.CardPlaces[i].Card);
    EXPECT_EQ(card->Tag, north.CardPlaces[i].Card);
    EXPECT_FALSE(card->Played());
    EXPECT_FALSE(card->isEnabled());
    EXPECT_EQ(card->HiliteColor(), 0xFFFFFFu);
  }
  // With hearts as trumps, the heart queen takes place 1.
  EXPECT_EQ(views_[North]->Cards[1]->CardCode(), MakeCard(12, heart));
  for (int i = 7; i <= 13; ++i) EXPECT_TRUE(views_[North]->Cards[i]->Played());
  EXPECT_EQ(views_[North]->CardOf(11, diamond), views_[North]->Cards[5].data());
  // North holds no two of spades, so no control is found.
  EXPECT_EQ(views_[North]->CardOf(2, spade), nullptr);
}

// Shown controls must still be hidden and marked played once a deal is no longer valid.
TEST_F(SeatViewTest, InvalidDealHidesEveryControl) {
  DealOneSuitEach();
  for (auto& view : views_)
    for (int i = 1; i <= 13; ++i) view->Cards[i]->show();
  oneSuitEach_.DealValid = false;
  LoadSeatsFromGame(oneSuitEach_);
  for (auto& view : views_) {
    for (int i = 1; i <= 13; ++i) {
      EXPECT_TRUE(view->Cards[i]->Played());
      EXPECT_TRUE(view->Cards[i]->isHidden());
    }
  }
}

// Changing a place's Played flag reaches the control only through NotifyCardsPlayed, and clearing
// the flag is followed as well.
TEST_F(SeatViewTest, APlayedPlaceMarksItsControlPlayed) {
  DealOneSuitEach();
  TSeat& west = *seats_[West];
  const int ace = west.PanelOfRank(14, spade);
  ASSERT_GT(ace, 0);
  west.CardPlaces[ace].Played = true;
  EXPECT_FALSE(views_[West]->Cards[ace]->Played());  // not told yet
  west.NotifyCardsPlayed();
  EXPECT_TRUE(views_[West]->Cards[ace]->Played());
  west.CardPlaces[ace].Played = false;  // the play engine takes the card back
  west.NotifyCardsPlayed();
  EXPECT_FALSE(views_[West]->Cards[ace]->Played());
}

// Each entry names a card, its trick count and whether it is best; an entry for a card South lacks
// is ignored.
TEST_F(SeatViewTest, SolverValuesMarkTheCardsTheyName) {
  DealOneSuitEach();
  TSeatView& south = *views_[South];
  south.MarkCardTricks({{MakeCard(3, heart), 1, true},
                        {MakeCard(2, heart), -1, false},
                        {MakeCard(14, spade), 5, true}});  // not South's: no control shows it
  EXPECT_EQ(south.CardOf(3, heart)->DDTricks(), 1);
  EXPECT_TRUE(south.CardOf(3, heart)->IsBestCard);
  EXPECT_EQ(south.CardOf(2, heart)->DDTricks(), -1);
  EXPECT_FALSE(south.CardOf(2, heart)->IsBestCard);
  // The heart ace is named by no entry and keeps 99.
  EXPECT_EQ(south.CardOf(14, heart)->DDTricks(), 99);
}

// The controls are the window's children, so they go with it; the view must notice this and
// loading a deal must not reach them.
TEST_F(SeatViewTest, ControlsOutlivedByTheViewAreNotFreedTwice) {
  window_.reset();  // the window deletes its children first
  for (auto& view : views_) EXPECT_FALSE(view->HasCardControls());
  DealOneSuitEach();  // a view without controls follows nothing
}

// Without a view the seat still fills its places: North's first place holds the club ace.
TEST_F(SeatViewTest, AViewGoneLeavesItsSeatUntold) {
  views_[North].reset();
  EXPECT_EQ(seats_[North]->Observer, nullptr);
  DealOneSuitEach();
  EXPECT_EQ(seats_[North]->CardPlaces[1].Card, MakeCard(14, club));
}

// A panel number runs 1 to 13; 0 means a card of another seat or card code 0. The club ten is
// North's fifth card after A, K, Q and J, so it is found at 5.
TEST_F(SeatViewTest, ControlsAreFoundByCardAndNoneIsZero) {
  DealOneSuitEach();  // seat p holds suit p: clubs North, diamonds East...
  for (int p = 0; p < 4; ++p) SeatViews[p] = views_[p].get();
  SeatToPlay = East;
  struct Case {
    const char* id;
    int seat;
    CardCode card;
    int panel;
  } cases[] = {
      {"the first card", East, MakeCard(14, diamond), 1},   {"the last card", East, MakeCard(2, diamond), 13},
      {"another seat's card", East, MakeCard(14, club), 0}, {"no card", East, 0, 0},
      {"a club of North", North, MakeCard(10, club), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(views_[c.seat]->PanelOfCard(c.card), c.panel);
    if (c.seat == East) {
      EXPECT_EQ(PanelOfCardToPlay(c.card), c.panel);
    }
  }
  // Puts back the globals set above, which PanelOfCardToPlay reads.
  SeatToPlay = North;
  SeatViews.fill(nullptr);
}
