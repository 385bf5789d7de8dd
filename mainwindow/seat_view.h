// The card controls of one seat of the table: a view of the seat model
// (deals/seat.h) that follows its card places whenever the seat says they
// changed. Laying the cards out on the table is the main window's.
#pragma once

#include "deals/dds_binding.h"
#include "deals/seat.h"

#include <QPointer>
#include <array>
#include <vector>

class QWidget;
class TPanelCard;

class TSeatView final : public TSeatObserver {
 public:
  // cardParent owns the sixteen card controls; handPanel is where the hand lies
  // on screen. When TablePanel is still unset it becomes handPanel (the main
  // window sets it to its table first, so this applies only elsewhere).
  TSeatView(TSeat& seat, QWidget* cardParent, QWidget* handPanel);
  ~TSeatView() override;
  TSeatView(const TSeatView&) = delete;
  TSeatView& operator=(const TSeatView&) = delete;

  TSeat& Model;
  // Card controls 1..16 (entry 0 unused) for the seat's card places 1..16;
  // null once their parent window has deleted them.
  std::array<QPointer<TPanelCard>, 17> Cards;
  QWidget* HandPanel;
  QWidget* CardParent;

  bool HasCardControls() const { return !Cards[1].isNull(); }
  // The control showing that card, null when none does.
  TPanelCard* CardOf(uint8_t rank, uint8_t suit) const;

  // Shows the solver's values for the cards of this seat.
  void MarkCardTricks(const std::vector<TCardTricks>& values);

  void CardsDealt(const TSeat& seat) override;
  void CardsPlayed(const TSeat& seat) override;
};

// The views of Seats, by seat; null until the main window creates them.
extern std::array<TSeatView*, 4> SeatViews;
