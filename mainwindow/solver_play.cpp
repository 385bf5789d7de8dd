#include "mainwindow/solver.h"

#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "controls/format_options.h"
#include "controls/panel_button.h"
#include "controls/panel_card.h"
#include "controls/table_layout.h"
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/progress_feedback.h"
#include "core/screen_helpers.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/play_engine.h"
#include "deals/seat.h"
#include "deals/solve_worker.h"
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

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kChosenRecorded = 0xB9CFB6;  // light green
constexpr TColor kChosenOther = 0xE6C3AA;     // light blue

bool SeatHolds(const TSeat& seat, int32_t card) {
  return card > 3 && (seat.Suits[size_t(card & 3)].Cards & (card & ~3) & 0x7FFC) != 0;
}

}  // namespace

void TSolver::BeforeEachPlay() {
  // A new position: whatever the worker still solves belongs to the old one.
  CancelPositionSolve();
  ActualPlayMark = -1;
  TrickCompleted = TrickPosition == 4 && CardsPlayed > 0 && CardsPlayed % 4 == 0;
  SelectSeatToPlay();
  ResetAllCardPanels();
  for (TSeatView* view : SeatViews)
    if (view)
      for (int i = 1; i <= 13; ++i)
        if (TPanelCard* card = view->Cards[size_t(i)]) card->Chosen = false;
  // The hand grids show the trick counts of the seat to play only.
  if (CardDeck && CardDeck->Style() == 0)
    for (TSeatView* view : SeatViews)
      if (view && dealShown_) view->ShowHand();
  EnableCards();

  TFillRecord* game = DealFile && dealShown_ ? &DealFile->CurrentGame : nullptr;
  // "Claim accepted" stays while the cards after the claim are played (by hand or
  // automatically); the next check of the record takes it down.
  const bool actual = game && game->FollowsRecordedPlay() && ValidPlay();
  followsRecord_ = actual;
  ApplyCommandStates();
  auto* trks = Controls.DDResultTrks;
  if (!game || !game->DealValid) {
    if (trks) trks->clear();
    return;
  }
  if (!HasContract(*game)) {
    if (trks) trks->setText(QStringLiteral("-"));
    game->DDTricksNow = 0;
    CheckAutoPlay(false);
    return;
  }
  SelectedPanel = 14;
  RecordedCard = actual ? NextRecordedCard(*game) : 0;
  TSeat* seat = Seats[SeatToPlay & 3];
  TSeatView* view = SeatViews[SeatToPlay & 3];
  const int chosen = PanelOfCardToPlay(RecordedCard);
  if (seat) seat->ChosenCard = chosen > 0 ? chosen : 14;
  if (view && chosen > 0 && view->Cards[size_t(chosen)]) view->Cards[size_t(chosen)]->Chosen = true;
  if (RecordedCard != 0 && seat && seat->FaceUp) CurrentCard = RecordedCard;
  // The cards an undo plays again are not solved; the position it ends on is.
  if (CardsPlayed < 52 && !(Replaying && inPlay_)) RequestPositionSolve(TAfterSolve::Nothing);
  if (CardsPlayed >= 52 && trks) trks->setText(QString::number(DeclarerTricks));
  ShowSeatToPlay();
  if (Table && !Replaying) Table->setFocus();
  CheckAutoPlay(false);
}

void TSolver::ShowSeatToPlay() {
  // The seat to play's name stands out: silver on the system's button face, else white.
  const int atPosition = Seats[SeatToPlay & 3] ? Seats[SeatToPlay & 3]->Position & 3 : -1;
  const bool playing = CardsPlayed < 52;
  for (int position = 0; position < 4; ++position) {
    QLabel* label = RotatedLabels[size_t(position)];
    if (!label) continue;
    const TColor colour = playing && position == atPosition
                              ? (CurrentFormColor == clBtnFace ? TColor(0xC0C0C0) : TColor(0xFFFFFF))
                              : TColor(CurrentFormColor);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
  }
}

bool TSolver::ValidPlay() {
  Controls.ClaimMsg->hide();
  if (!DealFile) return false;
  TFillRecord& game = DealFile->CurrentGame;
  if (game.DeclarerSeat != game.PlayDeclarer || game.Strain != game.TrumpStrain) return false;
  if (CardsPlayed >= 52 || game.PlayItems.size() < 2) return false;
  // A play section with its end mark only ("*") records no card either: nothing was
  // claimed there.
  if (game.PlayItems.size() == 2 &&
      (game.PlayItems.at(1) == QStringLiteral("-") || game.PlayItems.at(1) == QStringLiteral("*")))
    return false;
  const QString text = game.PlayTable[size_t(TricksDone)][SeatToPlay & 3];
  if (text.size() < 2 || text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('*'))) {
    // The recorded play ends here: the rest was claimed.
    if (!Replaying)
      if (QWidget* claim = Controls.ClaimMsg) {
        claim->raise();
        claim->show();
      }
    return false;
  }
  RecordedCard = TextToCard(text);
  if (game.CardMissing(SeatToPlay, text) || !Seats[SeatToPlay & 3] ||
      !SeatHolds(*Seats[SeatToPlay & 3], RecordedCard)) {
    // A damaged record: said once, and the play goes on by hand from here.
    RecordedCard = 0;
    if (!Replaying) ReportBadRecordedCard();
    trickRecordUsable_ = false;
    ApplyCommandStates();
    return false;
  }
  CurrentCard = RecordedCard;
  return true;
}

QString TSolver::BadRecordText(const QString& card) const {
  QString text = Tr("texts.sb_leaderror").replace(QStringLiteral("cc"), card);
  if (DealFile) text += QStringLiteral("\n") + DealFile->FullName;
  return text;
}

void TSolver::ReportBadRecordedCard() {
  if (badRecordShown_ || !DealFile) return;
  badRecordShown_ = true;
  if (!FirstReportOfDamage("play", DealFile->CurrentGame.ID)) return;
  const QString text = DealFile->CurrentGame.PlayTable[size_t(TricksDone)][SeatToPlay & 3];
  Feedback().Information(BadRecordText(QuotedFileText(text)));
}

bool TSolver::BidGridcheck() {
  if (BidGridEdit.isEmpty()) return true;
  const QString id = BidGridEdit;
  BidGridEdit.clear();
  if (!DealFile || !BidGrid) return true;
  // What was typed in a cell still open counts.
  BidGrid->EndEditing();
  TAuctionGridCells cells;
  for (int row = 0; row < BidGrid->RowCount(); ++row) {
    QStringList line;
    for (int col = 0; col < BidGrid->ColCount(); ++col) line << BidGrid->Cells(col, row);
    cells << line;
  }
  const bool illegal = DealFile->SaveAuctionGrid(id, cells, ShownBottomSeat);
  Controls.PanCtls->setFocus();
  // A stored auction lets the card follow; one refused for an illegal call stops it,
  // so the user sees the message before the play goes on.
  return !illegal;
}

void TSolver::MakePlay(int How) {
  Q_UNUSED(How);
  // A request that comes while a card is being played (from a message box's
  // loop, or an undo replaying) or while the trick grid is solved is ignored;
  // so is a click while a card slides (ClickComesDuringSlide).
  if (inPlay_ || trickJob_) return;
  inPlay_ = true;
  MakePlayNow();
  inPlay_ = false;
}

void TSolver::MakePlayNow() {
  // A card still sliding lands before the next one moves.
  FinishAllSlides();
  if (!DealFile || !dealShown_ || !HasContract(DealFile->CurrentGame) || CardsPlayed >= 52) return;
  ClearDDPanel();
  if (!BidGridcheck()) return;
  HideTrkBtnClick(false);
  TFillRecord& game = DealFile->CurrentGame;
  SelectSeatToPlay();
  TSeat* seat = Seats[SeatToPlay & 3];
  TSeatView* view = SeatViews[SeatToPlay & 3];
  if (!seat || !view) return;
  // A card the seat to play does not hold (a stale request, a card already on
  // the table) or one that does not follow suit is not played. A recorded revoke
  // is: the record replays as it was played.
  const bool recorded = CurrentCard == RecordedCard && SeatHolds(*seat, CurrentCard);
  if (!IsPlayableCard(*seat, CurrentCard) && !recorded) {
    qDebug() << "card" << CardToText(CurrentCard) << "is not playable by seat" << SeatToPlay;
    return;
  }
  // The numbers of this position no longer matter; an answer still on its way is dropped.
  CancelPositionSolve();
  if (CardsPlayed == 0) ShowPartnerHand(game.DeclarerSeat);
  if (TrickPosition == 1) CleanTable();
  for (int i = 1; i <= 13; ++i)
    if (TPanelCard* card = view->Cards[size_t(i)]) card->Chosen = false;
  const int index = seat->PanelOfRank(uint8_t(CardRank(CurrentCard)), uint8_t(CardSuit(CurrentCard)));
  if (SelectedPanel >= 1 && SelectedPanel <= 13 && view->Cards[size_t(SelectedPanel)])
    view->Cards[size_t(SelectedPanel)]->SetHiliteColor(kWhite);
  SelectedPanel = 14;
  seat->LiftedCard = uint8_t(index);
  LastSeat = SeatToPlay;
  if (TrickPosition == 1) Controls.PlayMsg->hide();
  view->MoveCardToTable(true);
  seat->TrickCard = CurrentCard;
  const bool fourth = TrickPosition == 4;
  PlayCard(game);
  RecordedCard = NextRecordedCard(game);
  DisplayPlayMsg(CurrentCard);
  if (fourth) {
    TrickCompleted = true;
    ShowTricksWon();
  }
  view->ShowHand();
  if (view->HandPanel) view->HandPanel->repaint();
  BeforeEachPlay();
}

void TSolver::ShowTricksWon() {
  if (!DealFile) return;
  const int declarer = DealFile->CurrentGame.DeclarerSeat;
  const int ns = declarer == East || declarer == West ? TricksDone - DeclarerTricks : DeclarerTricks;
  const int ew = TricksDone - ns;
  auto show = [](QLabel* label, const QString& side, int tricks) {
    // The side's name goes with its count: two bare numbers beside the tricks made
    // would not say which is whose.
    label->setText(side + QLatin1Char(' ') + QString::number(tricks));
    label->show();
  };
  show(Controls.PlayPanelNSTrks, Tr("texts.sb_n") + QLatin1Char('-') + Tr("texts.sb_s"), ns);
  show(Controls.PlayPanelEWTrks, Tr("texts.sb_e") + QLatin1Char('-') + Tr("texts.sb_w"), ew);
  Controls.QuorbelScorePanel->repaint();
}

void TSolver::DisplayPlayMsg(int32_t Card) {
  if (!DealFile || DealFile->PlayNotes.isEmpty()) return;
  auto* msg = Controls.PlayMsg;
  if (!msg || !Table) return;
  // The notes are keyed "SA" for the spade ace: suit letter, then rank.
  const QString key = CardToSuitRankText(Card);
  if (key.size() < 2) return;
  for (const QString& entry : DealFile->PlayNotes) {
    if (!entry.startsWith(key + QLatin1Char('='), Qt::CaseInsensitive)) continue;
    // "!HQ" draws the heart symbol before the queen.
    msg->SetCaption(QStringLiteral("!") + key + QStringLiteral(" ") + entry.mid(key.size() + 1));
    msg->setGeometry(Table->x(), Table->geometry().bottom() + 1 + ScaleForZoom(6, MainZoom), Table->width(),
                     msg->height());
    msg->raise();
    msg->show();
    return;
  }
}

void TSolver::ButUndoTrick() {
  FinishAllSlides();
  if (!DealFile || CardsPlayed == 0) return;
  CancelPositionSolve();
  // Taking back the opening lead shows the deal from its start.
  if (CardsPlayed == 1) {
    ProcessDeal(false);
    return;
  }
  CleanTable();
  UndoTrick(DealFile->CurrentGame);
  ResetAllCardPanels();
  Controls.ClaimMsg->hide();
  ShowTricksWon();
  Show4Hands();
  BeforeEachPlay();
}

void TSolver::ButUndoClick(int Count) {
  if (inPlay_ || trickJob_ || !DealFile || !dealShown_ || CardsPlayed == 0 || Count < 1) return;
  TFillRecord& game = DealFile->CurrentGame;
  const int target = std::max(0, int(CardsPlayed) - Count);
  const auto history = game.PlayHistory;
  inPlay_ = true;
  Replaying = true;
  const int32_t delay = PlayDelay;
  PlayDelay = 0;
  ButUndoTrick();
  while (CardsPlayed < target) {
    const int before = CardsPlayed;
    CurrentCard = RecordedCard = history[size_t(CardsPlayed)].Card;
    if (TSeat* seat = Seats[SeatToPlay & 3]) seat->ChosenCard = PanelOfCardToPlay(CurrentCard);
    MakePlayNow();
    if (CardsPlayed == before) break;
  }
  game.DDTricksNow = -1;
  PlayDelay = delay;
  inPlay_ = false;
  // Still replaying: auto-play must not play again the card just taken back.
  BeforeEachPlay();
  Replaying = false;
}

void TSolver::ButUndoMouseUp(bool Left) {
  if (!DealFile || CardsPlayed == 0) return;
  ButUndoClick(Left ? 1 : (CardsPlayed % 4 == 0 ? 4 : CardsPlayed % 4));
}

void TSolver::StartNewDealClick() {
  if (!DealFile || trickJob_) return;
  LastShownID.clear();
  ProcessDeal(false);
}

void TSolver::ButActualPlayClick() {
  if (!DealFile || !dealShown_ || inPlay_ || trickJob_) return;
  ActualPlayMark = CardsPlayed;
  if (TrickPosition == 1 && TrickCompleted) CleanTable();
  if (ValidPlay()) MakePlay(1);
}

void TSolver::ButActualTrickClick() {
  if (!DealFile || !dealShown_ || inPlay_ || trickJob_) return;
  do {
    const int before = CardsPlayed;
    ButActualPlayClick();
    if (CardsPlayed == before) break;
  } while (CardsPlayed % 4 != 0 && CardsPlayed < 52 && Controls.ButActualPlay->isEnabled());
}

void TSolver::SelectNextCard(int Step) {
  TSeat* seat = Seats[SeatToPlay & 3];
  TSeatView* view = SeatViews[SeatToPlay & 3];
  if (!seat || !view || CardsPlayed >= 52) return;
  auto playable = [&](int i) {
    const TCardPlace& place = seat->CardPlaces[size_t(i)];
    return place.Card != 0 && !place.Played && IsPlayableCard(*seat, place.Card);
  };
  int at = SelectedPanel >= 1 && SelectedPanel <= 13 ? SelectedPanel : (Step > 0 ? 0 : 14);
  int next = 0;
  for (int k = 0; k < 13; ++k) {
    at += Step;
    if (at > 13) at = 1;
    if (at < 1) at = 13;
    if (playable(at)) {
      next = at;
      break;
    }
  }
  if (next == 0) return;
  if (SelectedPanel >= 1 && SelectedPanel <= 13 && view->Cards[size_t(SelectedPanel)])
    view->Cards[size_t(SelectedPanel)]->SetHiliteColor(kWhite);
  SelectedPanel = next;
  CurrentCard = seat->CardPlaces[size_t(next)].Card;
  if (TPanelCard* card = view->Cards[size_t(next)])
    card->SetHiliteColor(CurrentCard == RecordedCard ? kChosenRecorded : kChosenOther);
}

bool TSolver::FormKeyUp(int Key, Qt::KeyboardModifiers Shift) {
  if (AuctionKeyPressed || !DealFile) return false;
  const Qt::KeyboardModifiers mods = Shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const bool ctrlOnly = mods == Qt::ControlModifier;
  switch (Key) {
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9: return true;
    case Qt::Key_PageUp:
    case Qt::Key_Left: SelectNextCard(-1); return true;
    case Qt::Key_PageDown:
    case Qt::Key_Right: SelectNextCard(1); return true;
    case Qt::Key_Backspace:
      if (CardsPlayed > 0) ButUndoMouseUp(!ctrlOnly);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (TricksDone >= 13 || !dealShown_ || !DealFile->CurrentGame.DealValid ||
          !HasContract(DealFile->CurrentGame) || inPlay_ || trickJob_)
        return true;
      // Enter plays the card the keys chose, or the one the numbers propose: that
      // one waits for the answer when it is not in yet.
      const bool known = SelectedPanel != 14 || answerIn_ || RecordedCard != 0;
      if (known)
        MakePlay(1);
      else if (pendingSolve_ != 0)
        afterSolve_ = TAfterSolve::Enter;
      return true;
    }
    case Qt::Key_Home:
      if (!trickJob_) ProcessDeal(false);
      return true;
    case Qt::Key_Period:
      if (Controls.ButActualPlay->isEnabled()) {
        if (ctrlOnly)
          ButActualTrickClick();
        else
          ButActualPlayClick();
      }
      return true;
    case Qt::Key_B:
      // Ctrl+B belongs to the menu's Open Bridge File.
      if (!ctrlOnly && Controls.ButDDPlay->isEnabled()) ButDDResultsClick(false);
      return !ctrlOnly;
    default: return false;
  }
}

bool TSolver::ClickComesDuringSlide() {
  // A click while a card slides is taken as meant for that card, not as the next
  // play: the card lands and the clicked one stays in its hand.
  if (!AnySliding()) return false;
  FinishAllSlides();
  return true;
}

void TSolver::LetterMouseUp(int Position, int Col, int Row) {
  if (!dealShown_ || Col < 1 || Row < 0) return;
  if (ClickComesDuringSlide()) return;
  TBridgeGrid* grid = SeatGrids[Position & 3];
  if (!grid) return;
  const int suit = HandGridRowSuit(*grid, Row);
  if (suit < 0) return;
  const int seatIndex = grid->property("Tag").toInt();
  if (seatIndex != SeatToPlay) return;
  const QString text = grid->Cells(Col, Row);
  if (text.isEmpty()) return;
  const int rank = RankOfChar(text.at(0));
  if (rank == 0) return;
  CurrentCard = MakeCard(rank, suit);
  MakePlay(1);
}

void TSolver::CardMessage(int Msg, int WParam, int LParam) {
  Q_UNUSED(LParam);
  if (Msg == PlayCardMessage) QCoreApplication::postEvent(this, new TPlayCardEvent(CurrentCard, WParam));
}

bool TSolver::event(QEvent* event) {
  if (event->type() == TPlayCardEvent::Kind) {
    const auto* play = static_cast<const TPlayCardEvent*>(event);
    if (ClickComesDuringSlide()) return true;
    CurrentCard = play->Card;
    MakePlay(play->How);
    return true;
  }
  if (event->type() == QEvent::WindowDeactivate) FormDeactivate();
  return QMainWindow::event(event);
}

void TSolver::FormDeactivate() {
  // A call typed into the auction and left there when the user turns to another
  // window is stored (or refused) for the game it was typed in.
  BidGridcheck();
}

void TSolver::TableClick() {
  FinishAllSlides();
  if (TrickCompleted) CleanTable();
  if (!inPlay_) CheckAutoPlay(true);
}
