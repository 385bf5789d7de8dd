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

bool TSolver::OpenDealFile(const QString& FileName) {
  FinishAllSlides();
  CleanTable();
  delete DealFile;
  DealFile = nullptr;
  dealShown_ = false;
  ShowHands();
  auto* file = new TBridgeINI(FileName, false);
  if (!file->IsValid()) {
    delete file;
    return false;
  }
  DealFile = file;
  CurrentGame = &DealFile->CurrentGame;
  AddRecentDealFile(QFileInfo(FileName).absoluteFilePath());
  for (TSeat* seat : Seats) seat->FaceUp = true;
  DealFile->ReadIDRange();
  // LoadGame answers whether it worked out a score, not whether the game loaded:
  // a game without a result still has hands to show.
  if (!DealFile->FirstID.isEmpty()) DealFile->LoadGame(DealFile->FirstID, DealFile->CurrentGame, false);
  dealShown_ = !DealFile->FirstID.isEmpty() && DealFile->CurrentGame.DealValid;
  // Loading filled the record only; the seats take its hands here, and empty
  // hands when there is no deal to show, so none of the file before stays.
  const TFillRecord& game = DealFile->CurrentGame;
  if (!dealShown_) LoadSeatsFromGame(TFillRecord());
  if (dealShown_) {
    ProgramPhase = 2;
    LoadSeatsFromGame(game);
    for (TSeat* seat : Seats) seat->Trump = game.Strain;
    // The opening lead comes from declarer's left; a passed-out or unknown
    // contract leaves the dealer's left-hand opponent on play.
    SeatToPlay = uint8_t(NextSeat(HasContract(game) ? game.DeclarerSeat : game.DealerSeat));
    CardsPlayed = 0;
    ReplayRecordedPlay(DealFile->CurrentGame);
    ResetPlayState();
    SeatToPlay = TrickLeader = uint8_t(NextSeat(HasContract(game) ? game.DeclarerSeat : game.DealerSeat));
    for (TSeat* seat : Seats) seat->EvaluateHand();
  }
  SetTrickSpots();
  ShowHands();
  BeforeEachPlay();
  QString caption;
  DealFile->FileCaption(caption);
  setWindowTitle("Quorbel " + ProgramVersion + " -  " + caption);
  return true;
}

void TSolver::ShowHands() {
  if (!dealShown_) {
    HideAllCards();
    for (TBridgeGrid* grid : BG) grid->hide();
    return;
  }
  for (TSeatView* view : SeatViews)
    if (view) view->ShowHand();
  EnableCards();
}

void TSolver::EnableCards() {
  const bool onPlay = dealShown_ && DealFile && HasContract(DealFile->CurrentGame) && CardsPlayed < 52;
  for (int seat = North; seat <= West; ++seat)
    if (SeatViews[seat]) SeatViews[seat]->EnablePlayableCards(onPlay && seat == SeatToPlay);
}

void TSolver::CleanTable() {
  for (int seat = North; seat <= West; ++seat) {
    TSeat* s = Seats[seat];
    TSeatView* view = SeatViews[seat];
    if (!s || !view) continue;
    view->FinishSlide();
    if (s->TrickCard != 0) {
      const int index = view->PanelOfCard(s->TrickCard);
      if (index > 0 && view->Cards[index]) view->Cards[index]->hide();
    }
    s->TrickCard = 0;
    s->LiftedCard = 0;
  }
  TrickCompleted = false;
  if (Table) Table->update();
}
