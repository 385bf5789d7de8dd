#include "mainwindow/solver.h"

#include "controls/bridge_grid.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "controls/table_layout.h"
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/progress_feedback.h"
#include "core/screen_helpers.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/play_engine.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"
#include "platform/code_page.h"
#include "platform/system_settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QShowEvent>
#include "mainwindow/solver_p.h"

namespace {

// Message 1124 as it waits in the event queue, with the card it plays: the card
// control's own mouse handling ends before the card moves, and a later click
// cannot change which card this one plays.
class TPlayCardEvent : public QEvent {
 public:
  static constexpr QEvent::Type Kind = QEvent::Type(QEvent::User + PlayCardMessage);
  TPlayCardEvent(int card, int how) : QEvent(Kind), Card(card), How(how) {}
  const int Card;
  const int How;
};

}  // namespace

void TSolver::BeforeEachPlay() {
  TrickCompleted = TrickPosition == 4 && CardsPlayed > 0 && CardsPlayed % 4 == 0;
  SelectSeatToPlay();
  ResetAllCardPanels();
  // The hand grids show the trick counts of the seat to play only.
  if (CardDeck && CardDeck->Style() == 0)
    for (TSeatView* view : SeatViews)
      if (view && dealShown_) view->ShowHand();
  EnableCards();
}

void TSolver::MakePlay(int How) {
  Q_UNUSED(How);
  // A card still sliding lands before the next one moves.
  FinishAllSlides();
  if (!DealFile || !dealShown_ || !HasContract(DealFile->CurrentGame) || CardsPlayed >= 52) return;
  TFillRecord& game = DealFile->CurrentGame;
  SelectSeatToPlay();
  TSeat* seat = Seats[SeatToPlay & 3];
  TSeatView* view = SeatViews[SeatToPlay & 3];
  if (!seat || !view) return;
  // A card the seat to play does not hold (a stale request, a card already on
  // the table) or one that does not follow suit is not played.
  if (!IsPlayableCard(*seat, CurrentCard)) {
    qDebug() << "card" << CardToText(CurrentCard) << "is not playable by seat" << SeatToPlay;
    return;
  }
  if (CardsPlayed == 0) ShowPartnerHand(game.DeclarerSeat);
  if (TrickPosition == 1) CleanTable();
  const int index = seat->PanelOfRank(uint8_t(CardRank(CurrentCard)), uint8_t(CardSuit(CurrentCard)));
  seat->LiftedCard = uint8_t(index);
  LastSeat = SeatToPlay;
  view->MoveCardToTable(true);
  seat->TrickCard = CurrentCard;
  const bool fourth = TrickPosition == 4;
  PlayCard(game);
  if (fourth) TrickCompleted = true;
  view->ShowHand();
  if (view->HandPanel) view->HandPanel->repaint();
  BeforeEachPlay();
}

void TSolver::ButUndoTrick() {
  FinishAllSlides();
  if (!DealFile || CardsPlayed == 0) return;
  CleanTable();
  UndoTrick(DealFile->CurrentGame);
  ResetAllCardPanels();
  Show4Hands();
  BeforeEachPlay();
}

void TSolver::LetterMouseUp(int Position, int Col, int Row) {
  if (!dealShown_ || Col < 1 || Row < 0 || Row > 3) return;
  TBridgeGrid* grid = SeatGrids[Position & 3];
  if (!grid) return;
  const int seatIndex = grid->property("Tag").toInt();
  if (seatIndex != SeatToPlay) return;
  const QString text = grid->Cells(Col, Row);
  if (text.isEmpty()) return;
  const int rank = RankOfChar(text.at(0));
  if (rank == 0) return;
  CurrentCard = MakeCard(rank, 3 - Row);
  MakePlay(1);
}

void TSolver::CardMessage(int Msg, int WParam, int LParam) {
  Q_UNUSED(LParam);
  if (Msg == PlayCardMessage) QCoreApplication::postEvent(this, new TPlayCardEvent(CurrentCard, WParam));
}

bool TSolver::event(QEvent* event) {
  if (event->type() == TPlayCardEvent::Kind) {
    const auto* play = static_cast<const TPlayCardEvent*>(event);
    CurrentCard = play->Card;
    MakePlay(play->How);
    return true;
  }
  return QMainWindow::event(event);
}

void TSolver::TableClick() {
  FinishAllSlides();
  if (TrickCompleted) CleanTable();
}
