// The double-dummy side of the card play: the solve of each position on the
// table, the numbers and tints it puts on the cards, what waits for it (DD Play,
// auto-play, Enter), and the trick grid with the costly cards of the recorded play.
#include "controls/bridge_grid.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "controls/format_options.h"
#include "controls/panel_button.h"
#include "controls/panel_card.h"
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/play_engine.h"
#include "deals/seat.h"
#include "deals/solve_worker.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"
#include "mainwindow/solver_p.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr TColor kPink = 0xDDDDFB;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kCostlyCell = 0xDDDDFB;
constexpr TColor kCostlyMark = 0x6464EB;

bool IsCard(int32_t card) { return card > 3 && CardRank(card) >= 2 && CardRank(card) <= 14; }

}  // namespace

void TSolver::ConnectPlayCommands() {
  // The only thread of the window. A solve of an early position can keep the
  // library busy long enough to be felt, and a window that stops drawing and
  // taking keys meanwhile looks hung; so the library searches a copy of the
  // position there while the window goes on, and the answer comes back here.
  solveWorker_ = new TSolveWorker(this);
  connect(solveWorker_, &TSolveWorker::Solved, this, [this](quint64 Sequence, const TSolveAnswer& Answer) {
    if (trickJob_ && Sequence == trickJob_->Sequence)
      TrickGridAnswer(Sequence, Answer);
    else
      PositionAnswer(Sequence, Answer);
  });

  const TSolverControls& c = Controls;
  auto onClick = [this](TPanelButton* b, auto slot) { connect(b, &TPanelButton::clicked, this, slot); };
  onClick(c.ButResetHand, [this] { StartNewDealClick(); });
  onClick(c.ButActualPlay, [this] { ButActualPlayClick(); });
  onClick(c.ButActualTrick, [this] { ButActualTrickClick(); });
  onClick(c.ButDDCards, [this] { ButDDCardsClick(); });
  onClick(c.ShowTrksBut, [this] { ShowTrkBtnClick(); });
  onClick(c.HideTrkBtn, [this] { HideTrkBtnClick(true); });
  // Undo and DD Play tell the buttons apart: their release is seen by the key
  // preview filter (eventFilter), the left one through clicked.
  onClick(c.ButUndo, [this] { ButUndoMouseUp(true); });
  onClick(c.ButDDPlay, [this] { ButDDResultsClick(false); });
  for (TPanelButton* b : {c.ButUndo, c.ButDDPlay}) b->installEventFilter(this);

  connect(Commands.HideshowOppsCards, &QAction::triggered, this, [this] { Hideshowoppscards1Click(); });

  // Dark text on a light note, readable on every table colour.
  QLabel* claim = c.ClaimMsg;
  claim->setAutoFillBackground(true);
  QPalette note = claim->palette();
  note.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
  note.setColor(QPalette::WindowText, Qt::black);
  claim->setPalette(note);

  {
    TBridgeGrid* grid = c.TrkGrid;
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->OnGetCellFormat = [this, grid](QObject*, int ACol, int ARow, TGridDrawState,
                                         TFormatOptions& format) {
      format.HorzAlign = 2;
      format.VertAlign = 2;
      format.Font.setPointSizeF(ZoomedPoints(10));
      format.Font.setBold(ARow == 0);
      if (ARow == 0) {
        format.CellColor = CurrentTableColor;
        format.Font.Color = kWhite;
        format.Framed = true;
        return;
      }
      format.CellColor = kWhite;
      const QString text = grid->Cells(ACol, ARow);
      if (text == QStringLiteral(" ")) return;
      // "!S5" shows the five of spades; the costly ones are tinted and marked.
      if (text.size() >= 3 && CostlyCards.contains(text.mid(1, 2))) {
        format.CellColor = kCostlyCell;
        format.TopLine = std::max(1, ScaleForZoom(2, MainZoom));
        format.TopLineColor = kCostlyMark;
      }
      // The seat that won the trick has its card underlined.
      const int trick = ARow - 1;
      if (DealFile && trick >= 0 && trick < 13 && ACol >= 0 && ACol < 4 &&
          DealFile->CurrentGame.TrickWinners[size_t(trick)] == (TrickOrder[size_t(ACol)] & 3))
        format.Font.setUnderline(true);
    };
  }
}

bool TSolver::SolvePending() const { return pendingSolve_ != 0; }

bool TSolver::TrickGridBusy() const { return trickJob_ != nullptr; }

void TSolver::CancelPositionSolve() {
  if (solveWorker_ && pendingSolve_ != 0) solveWorker_->Cancel();
  pendingSolve_ = 0;
  afterSolve_ = TAfterSolve::Nothing;
  answerIn_ = false;
}

void TSolver::RequestPositionSolve(TAfterSolve After) {
  CancelPositionSolve();
  if (!solveWorker_ || !DealFile || StartupFailed) return;
  // The trick grid's solves use the worker; the table asks again when they end.
  if (trickJob_) return;
  const TFillRecord& game = DealFile->CurrentGame;
  TSeat* seat = Seats[SeatToPlay & 3];
  chosenPanel_ = seat && seat->ChosenCard >= 1 && seat->ChosenCard <= 13 ? seat->ChosenCard : -1;
  Controls.DDResultTrks->clear();
  pendingSolve_ = solveWorker_->Request(TableSolveRequest(3, game.Strain));
  pendingPosition_ = {DealFile, game.ID, CardsPlayed};
  afterSolve_ = After;
}

void TSolver::PositionAnswer(quint64 Sequence, const TSolveAnswer& Answer) {
  if (Sequence == 0 || Sequence != pendingSolve_) return;
  pendingSolve_ = 0;
  const TAfterSolve after = afterSolve_;
  afterSolve_ = TAfterSolve::Nothing;
  // Belt and braces beside the sequence: the answer is for this file, game and card.
  if (!DealFile || !dealShown_ || pendingPosition_.File != DealFile ||
      pendingPosition_.ID != DealFile->CurrentGame.ID || pendingPosition_.CardsPlayed != CardsPlayed)
    return;
  TFillRecord& game = DealFile->CurrentGame;
  SolverCardResults = Answer.Results;
  // A failing library fails for every card of the deal: one message is enough.
  if (Answer.Code < 0 && !solverErrorShown_) {
    solverErrorShown_ = true;
    ShowSolverError(Answer.Code);
  }
  const int32_t chosen = CurrentCard;
  const int total = TakeSolverResults(Answer.Code, game.DefendersOnPlay(), chosenPanel_);
  game.DDTricksNow = total;
  if (QLabel* trks = Controls.DDResultTrks) trks->setText(QString::number(total));
  answerIn_ = Answer.Code == 1;
  if (!answerIn_) {
    // The low card the binding proposed after a failure is for nobody's Enter.
    CurrentCard = chosen;
    emit PositionSolved();
    return;
  }
  TrickTabCards();
  if (Options.DDCardsOn) ColorCards();
  // Enter plays the recorded card while it lies face up, else the solver's; a
  // card chosen with the keys meanwhile stays chosen.
  TSeat* seat = Seats[SeatToPlay & 3];
  if (SelectedPanel == 14) {
    const bool recordedUp = IsCard(RecordedCard) && seat && seat->FaceUp;
    CurrentCard = recordedUp ? RecordedCard : SolverBestCard;
  } else {
    CurrentCard = chosen;
  }
  if (TSeatView* view = SeatViews[SeatToPlay & 3]) {
    if (view->HandPanel) view->HandPanel->update();
  }
  emit PositionSolved();
  ContinueAfterSolve(after);
}

void TSolver::ContinueAfterSolve(TAfterSolve After) {
  switch (After) {
    case TAfterSolve::Nothing: return;
    case TAfterSolve::AutoPlay: CheckAutoPlay(false); return;
    case TAfterSolve::DDPlay:
    case TAfterSolve::DDTrick: PlayDDCard(After); return;
    case TAfterSolve::Enter: MakePlay(1); return;
  }
}

void TSolver::TrickTabCards() {
  if (!DealFile) return;
  const TFillRecord& game = DealFile->CurrentGame;
  TSeatView* view = SeatViews[SeatToPlay & 3];
  if (!view) return;
  // The numbers are over- and undertricks of the contract.
  const int base = game.Level + 6;
  view->MarkCardTricks(CardTrickValues(base, game.DefendersOnPlay()));
  if (TPanelButton* b = Controls.ButDDCards) {
    TFont f = b->Font();
    f.setItalic(Options.DDCardsOn);
    f.setBold(!Options.DDCardsOn);
    b->SetFont(f);
  }
  if (!Options.DDCardsOn) view->ResetCardPanels();
  if (CardDeck && CardDeck->Style() == 0 && view->Model.FaceUp) view->ShowHandGrid();
}

void TSolver::ColorCards() {
  if (!Options.NonDDPlayRed) return;
  TSeatView* view = SeatViews[SeatToPlay & 3];
  if (!view) return;
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = view->Cards[size_t(i)];
    if (!card || i == view->Model.LiftedCard) continue;
    const bool tint = (card->isEnabled() || card->Played()) && !card->IsBestCard && card->DDTricks() != 99;
    card->SetHiliteColor(tint ? kPink : kWhite);
  }
}

void TSolver::CheckAutoPlay(bool AfterTableClick) {
  if (!DealFile || !dealShown_ || Replaying || trickJob_) return;
  const TFillRecord& game = DealFile->CurrentGame;
  if (!HasContract(game) || TricksDone >= 13 || CardsPlayed >= 52) return;
  if (SeatToPlay == TrickLeader && !AfterTableClick) return;  // a new trick waits for a click
  if (ActualPlayMark == CardsPlayed) return;
  if (!Options.AutoPlay || SeatToPlay == ShownBottomSeat) return;
  if (SeatToPlay == PartnerOf(ShownBottomSeat) && SameSide(game.DeclarerSeat, ShownBottomSeat)) return;
  TPanelButton* actual = Controls.ButActualTrick;
  if (actual && actual->isEnabled()) {
    CurrentCard = NextRecordedCard(game);
  } else if (answerIn_) {
    CurrentCard = SolverBestCard;
  } else {
    if (pendingSolve_ == 0) RequestPositionSolve(TAfterSolve::AutoPlay);
    afterSolve_ = TAfterSolve::AutoPlay;
    return;
  }
  if (inPlay_) {
    MakePlayNow();
  } else {
    MakePlay(1);
  }
}

void TSolver::ButDDResultsClick(bool Rest) {
  TPanelButton* dd = Controls.ButDDPlay;
  if (!dd || !dd->isEnabled() || inPlay_ || trickJob_) return;
  PlayDDCard(Rest ? TAfterSolve::DDTrick : TAfterSolve::DDPlay);
}

void TSolver::PlayDDCard(TAfterSolve After) {
  if (!DealFile || !dealShown_ || CardsPlayed >= 52 || !HasContract(DealFile->CurrentGame)) return;
  if (TrickPosition == 1 && TrickCompleted) CleanTable();
  if (!answerIn_) {
    // The numbers of this position are on their way: the card follows them.
    if (pendingSolve_ == 0) RequestPositionSolve(After);
    afterSolve_ = After;
    return;
  }
  TSeat* seat = Seats[SeatToPlay & 3];
  TSeatView* view = SeatViews[SeatToPlay & 3];
  if (!seat || !view) return;
  // The recorded card while it is one of the best, so that the double-dummy play
  // stays on the record as long as the record is optimal.
  const int chosen = seat->ChosenCard;
  TPanelCard* chosenCard = chosen >= 1 && chosen <= 13 ? view->Cards[size_t(chosen)].data() : nullptr;
  if (chosenCard && chosenCard->IsBestCard && !chosenCard->Played())
    CurrentCard = chosenCard->CardCode();
  else
    CurrentCard = SolverBestCard;
  SelectedPanel = 14;
  const int before = CardsPlayed;
  MakePlay(1);
  // The rest of the trick: the next card follows the next answer.
  if (After == TAfterSolve::DDTrick && CardsPlayed != before && CardsPlayed % 4 != 0 && CardsPlayed < 52) {
    if (answerIn_)
      PlayDDCard(After);
    else if (pendingSolve_ != 0)
      afterSolve_ = After;
  }
}

void TSolver::Hideshowoppscards1Click() {
  Options.Show4Hands = !Options.Show4Hands;
  if (!DealFile || trickJob_) return;
  Show4Hands();
  // A hand turned face up shows the numbers it has, so the position is asked again.
  BeforeEachPlay();
}

void TSolver::ButDDCardsClick() {
  Options.DDCardsOn = !Options.DDCardsOn;
  if (answerIn_) {
    TrickTabCards();
    if (Options.DDCardsOn) ColorCards();
  }
}

// ---- the trick grid with the costly cards ----

void TSolver::ShowTrkBtnClick() {
  if (!DealFile || !dealShown_ || trickJob_ || inPlay_) return;
  TFillRecord& game = DealFile->CurrentGame;
  if (!DDTricksShown) {
    DDTricksShown = true;
    FillTrickGrid();
    QString bad;
    if (!game.CheckPlay(bad, true)) {
      if (!badRecordShown_) {
        badRecordShown_ = true;
        if (FirstReportOfDamage("play", game.ID)) Feedback().Information(BadRecordText(bad));
      }
      trickRecordUsable_ = false;
      ApplyCommandStates();
      DDTricksShown = false;
      return;
    }
    // The play starts again from the opening lead, as the grid shows it.
    ProcessDeal(false);
    if (CostlyCards.isEmpty() && !StartupFailed && solveWorker_) {
      CancelPositionSolve();
      auto job = std::make_unique<TTrickGridJob>();
      // The positions are copies made here: the start and the position after
      // each recorded card of the first twelve tricks. Views are not told.
      std::array<TSeatObserver*, 4> observers{};
      for (int p = 0; p < 4; ++p) {
        observers[size_t(p)] = Seats[size_t(p)]->Observer;
        Seats[size_t(p)]->Observer = nullptr;
      }
      auto addPosition = [&job, &game](const QString& card) {
        job->Requests.push_back(TableSolveRequest(2, game.Strain));
        job->Cards.push_back(card);
        job->Positions.push_back({TricksDone, DeclarerTricks, game.DefendersOnPlay()});
      };
      SelectSeatToPlay();
      addPosition(QString());
      for (int step = 0; step < 48; ++step) {
        SelectSeatToPlay();
        const int32_t card = NextRecordedCard(game);
        if (card == 0) break;
        CurrentCard = card;
        Seats[SeatToPlay & 3]->TrickCard = card;
        const uint8_t seat = SeatToPlay;
        if (!PlayCard(game)) break;
        if (TrickPosition == 4)
          for (TSeat* s : Seats) s->TrickCard = 0;
        addPosition(game.PlayTable[size_t((CardsPlayed - 1) / 4)][seat & 3]);
      }
      for (int p = 0; p < 4; ++p) Seats[size_t(p)]->Observer = observers[size_t(p)];
      trickJob_ = std::move(job);
      // The position on screen again, from the record; its own solve waits for the job.
      ProcessDeal(true);
      trickJob_->Totals.assign(trickJob_->Requests.size(), -1);
      QApplication::setOverrideCursor(Qt::WaitCursor);
      EscapePressed = false;
      PBar->SetMaxValue(int(trickJob_->Requests.size()));
      PBar->SetProgress(0);
      PBar->show();
      trickJob_->Sequence = solveWorker_->Request(trickJob_->Requests[0]);
      return;
    }
  }
  ShowTrickGridPanel();
}

void TSolver::TrickGridAnswer(quint64 Sequence, const TSolveAnswer& Answer) {
  if (!trickJob_ || Sequence != trickJob_->Sequence) return;
  TTrickGridJob& job = *trickJob_;
  if (Answer.Code != 1) {
    if (Answer.Code < 0 && !solverErrorShown_) {
      solverErrorShown_ = true;
      ShowSolverError(Answer.Code);
    }
    EndTrickGridJob(false);
    return;
  }
  const TTrickGridJob::TPosition& at = job.Positions[job.Next];
  job.Totals[job.Next] =
      DeclarerTotalOf(Answer.Results.score[0], at.DefendersOnPlay, at.TricksDone, at.DeclarerTricks);
  ++job.Next;
  PBar->SetProgress(int(job.Next));
  if (EscapePressed) {
    EscapePressed = false;
    EndTrickGridJob(false);
    return;
  }
  if (job.Next < job.Requests.size()) {
    job.Sequence = solveWorker_->Request(job.Requests[job.Next]);
    return;
  }
  int32_t now = job.Totals[0];
  for (size_t i = 1; i < job.Totals.size(); ++i) {
    if (now >= 0 && job.Totals[i] != now) CostlyCards << job.Cards[i];
    now = job.Totals[i];
  }
  if (CostlyCards.isEmpty()) CostlyCards << QStringLiteral("-");
  EndTrickGridJob(true);
}

void TSolver::AbortTrickGridJob() {
  if (!trickJob_) return;
  trickJob_.reset();
  QApplication::restoreOverrideCursor();
  PBar->hide();
  DDTricksShown = false;
}

void TSolver::EndTrickGridJob(bool Completed) {
  if (!trickJob_) return;
  trickJob_.reset();
  QApplication::restoreOverrideCursor();
  PBar->hide();
  // An aborted grid is built again at the next request.
  if (!Completed) DDTricksShown = false;
  BeforeEachPlay();
  if (Completed) {
    ShowTrickGridPanel();
    emit TrickGridShown();
  }
}

void TSolver::FillTrickGrid() {
  auto* grid = Controls.TrkGrid;
  if (!grid || !DealFile) return;
  const TFillRecord& game = DealFile->CurrentGame;
  grid->ClearCells(0);
  grid->SetColCount(4);
  grid->SetRowCount(14);
  grid->SetFixedRows(1);
  for (int j = 0; j < 4; ++j) grid->SetCells(j, 0, TrSeatNames[TrickOrder[size_t(j)] & 3]);
  for (int t = 0; t < 13; ++t)
    for (int j = 0; j < 4; ++j) {
      const QString text = game.PlayTable[size_t(t)][TrickOrder[size_t(j)] & 3];
      grid->SetCells(j, t + 1,
                     text.size() >= 2 && text != QStringLiteral("- ") ? QStringLiteral("!") + text
                                                                      : QStringLiteral(" "));
    }
}

void TSolver::ShowTrickGridPanel() {
  QWidget* panel = Controls.PriorTrkPanel;
  auto* grid = Controls.TrkGrid;
  if (!panel || !grid) return;
  panel->setGeometry(0, 0, Table->width(), Table->height());
  grid->setGeometry(panel->rect());
  grid->SetDefaultRowHeight(std::max(8, panel->height() / 14));
  for (int j = 0; j < 4; ++j) grid->SetColWidths(j, (panel->width() - 2) / 4);
  ClearDDPanel();
  panel->raise();
  panel->show();
  grid->viewport()->update();
  Controls.HideTrkBtn->show();
  Controls.ShowTrksBut->hide();
}

void TSolver::HideTrkBtnClick(bool FromButton) {
  Controls.PriorTrkPanel->hide();
  Controls.HideTrkBtn->hide();
  Controls.ShowTrksBut->show();
  if (FromButton) BeforeEachPlay();
}
