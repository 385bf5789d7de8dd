/*
 * Loads the current game of the open deal file into the main window and lays out everything that
 * depends on it. ProcessDeal is the main path: it stores pending auction and note edits, reads the
 * game from the file, picks the table and the bottom seat, replays the recorded play, then rotates
 * the seats and refills the board panel, navigation, auction and score labels. ShowNoDeal resets
 * the same widgets when no file is open. The functions share DealFile->CurrentGame,
 * ShownBottomSeat, dealShown_ and trickRecordUsable_. ChooseBottomSeat runs before RotateSeats,
 * DupBoard and FillBids because they all place seats relative to ShownBottomSeat.
 */
#include "mainwindow/solver.h"

#include "controls/bridge_grid.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "controls/panel_button.h"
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
#include <QTextBrowser>
#include "controls/bridge_lab.h"
#include "core/bids.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/score_tables.h"
#include "mainwindow/comment_form.h"
#include "mainwindow/report_hooks.h"
#include "mainwindow/score_html.h"
#include "mainwindow/solver_p.h"

// Returns false when no file is open or the game's ID field reads back empty. Otherwise it makes
// ID current and loads it afresh; clearing MovingToDeal keeps ProcessDeal from switching to
// another table of the deal.
bool TSolver::ShowGame(const QString& ID) {
  if (!DealFile || DealFile->ReadGameField(ID, QStringLiteral("ID"), QString()).isEmpty()) return false;
  DealFile->CurrentGame.ID = ID;
  MovingToDeal = false;
  ProcessDeal(false);
  return true;
}

// KeepRecord true shows the current record again without reading it from the file, and leaves the
// double-dummy panel and tab as they are.
void TSolver::ProcessDeal(bool KeepRecord) {
  FinishAllSlides();
  if (!DealFile) {
    ShowNoDeal();
    return;
  }
  // An auction edit still open is stored (or refused) for the game it was made in.
  BidGridcheck();
  TFillRecord& game = DealFile->CurrentGame;
  // The edited notes of the deal shown are stored before another is loaded; rows
  // the user chose to fix keep that deal on screen.
  if (CommentForm && !CommentForm->ReleaseDeal(game.ID)) {
    // The comment form refused to let go, so the deal it holds becomes current again and is the
    // one loaded below.
    game.ID = CommentDealID;
    DealFile->DealList.Locate(game.ID);  // the next step starts from this deal again
  }
  CancelPositionSolve();
  // Comparing with LastShownID means that showing the same game again keeps its trick grid, its
  // costly cards and its one-time report flags.
  if (game.ID != LastShownID) {
    // Another game: the trick grid and its costly cards are built again for it, and
    // those still being solved for the game before are dropped.
    AbortTrickGridJob();
    DDTricksShown = false;
    CostlyCards.clear();
    badRecordShown_ = false;
    solverErrorShown_ = false;
    LastShownID = game.ID;
  }
  if (!KeepRecord) {
    AuctionKeyPressed = false;
    HideTrkBtnClick(false);
    game.Deal = DealFile->ReadGameField(game.ID, QStringLiteral("Deal"), QString());
    DealFile->FindSameDeals();
    // Another table is looked for only when moving to a different deal that has more than one
    // table.
    if (PreviousDeal != TargetDeal && game.TableIDs.size() > 1 && MovingToDeal) ChooseTable();
    // Loading starts the record afresh; the tables of the deal stay what they are.
    const QStringList tables = game.TableIDs;
    const QString id = game.ID;
    if (!id.isEmpty()) DealFile->LoadGame(id, game, false);
    game.ID = id;
    game.TableIDs = tables;
    DealFile->TableIndex = int(tables.indexOf(id));
    DealFile->TrickList.Clear();
    ShowTotalScoresForDeal(*this);
    DealFile->GetTeamNames();
    ShowFileTitle();
    if (HtmlViewer1) HtmlViewer1->hide();
    if (!DealFile->Errors.isEmpty()) DealFile->ReportErrors(nullptr);
    if (!game.DealValid) ReportBadDeal(game);
    // A contract text longer than one character, or "P", is decoded as the contract. A single
    // other character on a valid deal falls back to par. On an invalid deal the loaded contract
    // fields are left as they are.
    if (game.Contract.size() > 1 || game.Contract == QStringLiteral("P")) {
      game.ContractCode = uint8_t(TextToBid(game.Contract));
    } else if (game.DealValid) {
      // No contract recorded ("?" or nothing): the deal is shown with its par contract.
      game.ContractCode = game.ParContractCode;
      game.Strain = uint8_t(BidStrain(game.ParContractCode));
      game.Level = uint8_t(BidLevel(game.ParContractCode));
      game.DeclarerSeat = game.ParDeclarer;
    }
    ResultTricks = game.TricksMade;
  }
  if (CommentForm) CommentForm->ShowForDeal();
  const bool valid = game.DealValid;
  // The recorded play belongs to the recorded contract: with another contract chosen
  // for study its costly cards would mean nothing.
  trickRecordUsable_ = valid && HasContract(game) && game.ContractCode == game.PlayContractCode &&
                       game.DeclarerSeat == game.PlayDeclarer && game.Play.size() > 3 &&
                       game.PlayItems.size() >= 2 && !badRecordShown_;
  followsRecord_ = false;
  if (!KeepRecord) ClearDDPanel();

  ProgramPhase = 2;
  // Trick cards of the deal shown before are cleared before the seats are loaded and CardsPlayed
  // restarts at 0.
  CleanTable();
  CardsPlayed = 0;
  if (valid) {
    ChooseBottomSeat();
    LoadSeatsFromGame(game);
    for (TSeat* seat : Seats) seat->Trump = game.Strain;
    // The opening leader sits left of the declarer, or left of the dealer when there is no
    // contract. It is set before the replay, and then set again with TrickLeader once
    // ResetPlayState has run, so play starts from the opening lead.
    SeatToPlay = uint8_t(NextSeat(HasContract(game) ? game.DeclarerSeat : game.DealerSeat));
    ReplayRecordedPlay(game);
    ResetPlayState();
    SeatToPlay = TrickLeader = uint8_t(NextSeat(HasContract(game) ? game.DeclarerSeat : game.DealerSeat));
  } else {
    // No hands to show: the seats hold nothing of the deal before.
    LoadSeatsFromGame(TFillRecord());
  }
  RotateSeats();
  for (QLabel* counter : {Controls.PlayPanelNSTrks, Controls.PlayPanelEWTrks}) {
    counter->clear();
    counter->hide();
  }
  dealShown_ = valid && !game.ID.isEmpty();
  // Seats in clockwise order from the leader. For example, leader 3 (West) gives 3, 0, 1, 2.
  for (int i = 0; i < 4; ++i) TrickOrder[size_t(i)] = uint8_t((TrickLeader + i) & 3);
  game.DDTricksNow = -1;
  // The notes on the cards are this game's: those of the game shown before go.
  DealFile->LoadPlayNotes();
  Controls.PlayMsg->hide();

  DupBoard();
  SetNavigation();
  FillBids();
  ShowActualContract();
  // A shown double-dummy tab stays shown. Otherwise it is hidden only on a fresh load, so a
  // KeepRecord redisplay leaves it untouched.
  if (DDTableShown)
    ShowingDDTab(true);
  else if (!KeepRecord)
    ShowingDDTab(false);
  FormResize();
  BeforeEachPlay();
}

// True only the first time a given kind and ID pair is seen, for example "deal 12". Every later
// call for the same pair returns false, so each damage is reported once.
bool TSolver::FirstReportOfDamage(const char* kind, const QString& id) {
  const QString key = QLatin1String(kind) + QLatin1Char(' ') + id;
  if (damageReported_.contains(key)) return false;
  damageReported_.insert(key);
  return true;
}

void TSolver::ReportBadDeal(const TFillRecord& game) {
  // A game kept without hands (results only) has nothing to report.
  const QString deal = game.Deal.trimmed();
  if (deal.isEmpty() || deal == QStringLiteral("?") || game.ID.isEmpty()) return;
  if (!FirstReportOfDamage("deal", game.ID)) return;
  // The message names the game, the file's full name and the deal text, quoted.
  Feedback().Information(Tr("texts.sb_unreadabledeal").arg(game.ID, DealFile->FullName, QuotedFileText(deal)));
}

// Looks through the tables of the deal, in order, for the player at the current bottom seat, or
// for FixedPlayerName when that seat has no name. Each table's North, East, South and West fields
// are checked without regard to case. The first match becomes the current game and TableIndex.
// With no match or an empty name, nothing changes.
void TSolver::ChooseTable() {
  TFillRecord& game = DealFile->CurrentGame;
  QString follow = game.Names[ShownBottomSeat & 3].toUpper();
  if (follow.isEmpty()) follow = FixedPlayerName.toUpper();
  static const char* kColumns[4] = {"North", "East", "South", "West"};
  for (int t = 0; t < game.TableIDs.size(); ++t) {
    for (const char* column : kColumns) {
      const QString name = DealFile->ReadGameField(game.TableIDs.at(t), QLatin1String(column), QString());
      if (!follow.isEmpty() && name.toUpper() == follow) {
        game.ID = game.TableIDs.at(t);
        DealFile->TableIndex = t;
        return;
      }
    }
  }
}

// Options.BottomSeat 0 to 3 fixes the seat and 5 follows the declarer. Any other value searches
// every table of the deal for FixedPlayerName and takes the first seat found. It falls back to
// South when there is no name or no match.
void TSolver::ChooseBottomSeat() {
  const TFillRecord& game = DealFile->CurrentGame;
  const int choice = Options.BottomSeat;
  if (choice >= 0 && choice <= 3) {
    ShownBottomSeat = uint8_t(choice);
  } else if (choice == 5) {
    ShownBottomSeat = game.DeclarerSeat & 3;
  } else {
    ShownBottomSeat = South;
    if (FixedPlayerName.isEmpty()) return;
    for (const QString& id : game.TableIDs) {
      tPlayerNames names;
      DealFile->GetPlayerNames(id, names);
      for (int seat = North; seat <= West; ++seat) {
        if (names[size_t(seat)].compare(FixedPlayerName, Qt::CaseInsensitive) == 0) {
          ShownBottomSeat = uint8_t(seat);
          return;
        }
      }
    }
  }
}

// Builds the seat's translated name, then the shortened player name after " - ", or after three
// spaces when the name is "-". The player name is left out when it is empty or equals the
// untranslated seat name. For example, South, "Name", 12 HCP gives "South - Name  [12]".
QString SeatLabelText(uint8_t Seat, const QString& PlayerName, bool WithHCP, int HCP) {
  QStringList pieces{TrSeatNames[Seat & 3]};
  const QString name = ShortenName(PlayerName);
  if (!name.isEmpty() && name != SeatNames[Seat & 3])
    pieces << (name == QStringLiteral("-") ? QStringLiteral("   ") : QStringLiteral(" - ")) << name;
  if (WithHCP) pieces << QStringLiteral("  [") + QString::number(HCP) + QStringLiteral("]");
  return LeftToRightJoin(pieces);
}

// Seat i steps clockwise from the bottom seat and gets position (2+i)&3. For example, bottom East
// (1) puts seat 1 at 2, seat 2 at 3, seat 3 at 0 and seat 0 at 1. Each seat view takes the hand
// panel of its position.
void TSolver::RotateSeats() {
  const TFillRecord* game = DealFile ? &DealFile->CurrentGame : nullptr;
  for (int i = 0; i < 4; ++i) {
    const int seat = (ShownBottomSeat + i) & 3;
    const int position = (2 + i) & 3;  // bottom, left, top, right
    TSeat* model = Seats[size_t(seat)];
    TSeatView* view = SeatViews[size_t(seat)];
    if (!model || !view) continue;
    model->Position = uint8_t(position);
    view->HandPanel = HandPanels[size_t(position)];
    // HCP is evaluated only for a valid deal; otherwise the label shows whatever model->HCP held
    // before, and the label is hidden anyway.
    if (game && game->DealValid) model->EvaluateHand();
    if (QLabel* label = RotatedLabels[size_t(position)]) {
      label->setText(SeatLabelText(uint8_t(seat), game ? game->Names[size_t(seat)] : QString(),
                                   Options.DisplayHCP, model->HCP));
      label->setVisible(game && game->DealValid);
    }
  }
  FitNameLabels();
  SetTrickSpots();
}

// The next-table button and the table label appear only when the deal has more than one table. The
// label is lined up with the button. With three or more tables it reads "Table n", counted from 1.
// With exactly two it shows the team name, the second one for the closed room.
void TSolver::SetNavigation() {
  const TFillRecord& game = DealFile->CurrentGame;
  const bool tables = game.TableIDs.size() > 1;
  ApplyCommandStates();
  Controls.ButNextTab->setVisible(tables);
  QLabel* label = Controls.TableName;
  if (!tables) {
    label->hide();
    return;
  }
  const QWidget* but = Controls.ButNextTab;
  label->setGeometry(but->x(), label->y(), but->width(), label->height());
  if (game.TableIDs.size() > 2)
    label->setText(Tr("texts.s_table") + QStringLiteral(" ") + QString::number(DealFile->TableIndex + 1));
  else
    label->setText(DealFile->TeamNames[game.ClosedRoom ? 1 : 0]);
  label->show();
}

void TSolver::FitBoardNumberFont() {
  const TSolverControls& c = Controls;
  // A board number that is no number counts as 0: it gets the larger font.
  bool isNumber = false;
  const int board = DealFile ? DealFile->CurrentGame.Board.trimmed().toInt(&isNumber) : 0;
  // Board numbers under 100 get 9 points and the rest 8, scaled by MainZoom as a percentage. For
  // example, MainZoom 25 gives 9 × 125 / 100 = 11.25.
  const int boardPoints = (isNumber ? board : 0) < 100 ? 9 : 8;
  for (QLabel* l : {c.TheBoardNo, c.TheBoardNo1}) {
    if (!l) continue;
    QFont f = l->font();
    f.setPointSizeF(boardPoints * (100 + MainZoom) / 100.0);
    f.setBold(true);
    l->setFont(f);
  }
}

// With no current game every board label is cleared. Otherwise the upright panel serves a North or
// South bottom seat and the sideways panel serves East or West.
void TSolver::DupBoard() {
  const TSolverControls& c = Controls;
  QWidget* upright = c.DupBd;
  QWidget* sideways = c.DupBdHorz;
  if (!DealFile || DealFile->CurrentGame.ID.isEmpty()) {
    for (QLabel* l : {c.TableNum, c.TheBoardNo, c.TheVul, c.TheDealer, c.TableNum1, c.TheBoardNo1, c.TheVul1,
                      c.TheDealer1, c.DateLabel})
      l->clear();
    return;
  }
  const TFillRecord& game = DealFile->CurrentGame;
  // VulCode 1 is North-South, 2 is East-West, 3 is both; any other value leaves both sides not
  // vulnerable.
  const bool nsVul = game.VulCode == 1 || game.VulCode == 3;
  const bool ewVul = game.VulCode == 2 || game.VulCode == 3;
  auto paint = [](QLabel* bar, bool vulnerable, QColor outline, int width) {
    bar->setStyleSheet(QStringLiteral("background-color: %1; border: %2px solid %3;")
                           .arg(vulnerable ? QStringLiteral("#ff0000") : QStringLiteral("#808080"))
                           .arg(width)
                           .arg(outline.name()));
  };
  const QString vulText = TrVulNames[game.VulCode & 3];
  const QString dealer = TrSeatLetters[game.DealerSeat & 3];
  FitBoardNumberFont();
  // The outline is at least 1 pixel, whatever the zoom.
  const int width = std::max(1, ScaleForZoom(1, MainZoom));
  // The bars stand top, right, bottom and left as the seats sit round the table on
  // the screen, so each one takes the seat shown at its side.
  auto seatAt = [this](int position) { return (position + ShownBottomSeat + 2) & 3; };
  if (ShownBottomSeat == North || ShownBottomSeat == South) {
    c.TableNum->setText(QStringLiteral(" # ") + game.ID);
    c.TheBoardNo->setText(game.Board);
    c.TheVul->setText(vulText);
    c.TheDealer->setText(dealer);
    for (int position = 0; position < 4; ++position) {
      const int seat = seatAt(position);
      // Even seats are North and South. On the upright panel the dealer's bar has a black outline
      // and the rest white.
      paint(c.Vul[size_t(position)], seat % 2 == 0 ? nsVul : ewVul,
            seat == game.DealerSeat ? Qt::black : Qt::white, width);
    }
    sideways->hide();
    upright->show();
  } else {
    c.TableNum1->setText(QStringLiteral(" # ") + game.ID);
    c.TheBoardNo1->setText(game.Board);
    c.TheDealer1->setText(dealer);
    c.TheVul1->setText(vulText);
    for (int position = 0; position < 4; ++position) {
      const int seat = seatAt(position);
      // On the sideways panel only the dealer's bar gets an outline, white and 1 pixel wide; the
      // others have width 0.
      paint(c.Vul1[size_t(position)], seat % 2 == 0 ? nsVul : ewVul,
            seat == game.DealerSeat ? Qt::white : Qt::black, seat == game.DealerSeat ? 1 : 0);
    }
    upright->hide();
    sideways->show();
  }
  c.DateLabel->setText(game.Date);
}

void TSolver::ShowNoDeal() {
  // Cleared first, so that ShowHands below hides all cards and the hand grids.
  dealShown_ = false;
  const TSolverControls& c = Controls;
  ShowTotalScoresForDeal(*this);
  // The window is as it was before any deal: nothing of a deal shown before (of this
  // file or of the one open before it), nor the empty grid of none, stays in view.
  CleanTable();
  LoadSeatsFromGame(TFillRecord());
  ShowHands();
  DupBoard();
  // The bars go back to the plain panel: no side vulnerable, no dealer marked.
  for (const auto& bars : {c.Vul, c.Vul1})
    for (QLabel* bar : bars)
      if (bar) bar->setStyleSheet(QString());
  ClearScorePanel();
  HideTrkBtnClick(false);
  ClearDDPanel();
  if (ParContract) ParContract->SetCaption(QString());
  for (QLabel* label : {c.ParNSScore, c.DDBidding, c.DDResultTrks, c.PlayPanelNSTrks, c.PlayPanelEWTrks})
    if (label) label->clear();
  for (QWidget* w : {static_cast<QWidget*>(BidGrid), static_cast<QWidget*>(ScoreGrid),
                     static_cast<QWidget*>(HtmlViewer1), static_cast<QWidget*>(c.PlayPanelNSTrks),
                     static_cast<QWidget*>(c.PlayPanelEWTrks), static_cast<QWidget*>(c.PlayMsg),
                     static_cast<QWidget*>(c.TableName), static_cast<QWidget*>(c.ButNextTab)})
    if (w) w->hide();
  for (QLabel* name : RotatedLabels) {
    if (!name) continue;
    name->clear();
    name->hide();
  }
  c.ClaimMsg->hide();
  followsRecord_ = trickRecordUsable_ = false;
  ApplyCommandStates();
}

void TSolver::ShowFileTitle() {
  // The title is the program name and version, followed by the file's caption when a file is open.
  QString title = QStringLiteral("Quorbel ") + ProgramVersion;
  if (DealFile) {
    QString caption;
    DealFile->FileCaption(caption);
    title += QStringLiteral(" -  ") + caption;
  }
  setWindowTitle(title);
}

void TSolver::ClearScorePanel() {
  // Without a deal file nothing of the deal shown last may stay on the panel.
  for (TBridgeLab* label : {ThisContract, ActualContrk, OtherContractLab})
    if (label) label->SetCaption(QString());
  // The scoring's title names the bottom player of the deal shown last.
  for (QLabel* label : {Controls.ActMade, Controls.ActScore, Controls.IMPLab, Controls.ScoringLab})
    if (label) label->clear();
  // The score title goes back to the bare ScoreLab text, without a player's name.
  if (Controls.Label3) Controls.Label3->setText(Controls.ScoreLab->text());
  for (QWidget* w : {static_cast<QWidget*>(Controls.OtherTable), static_cast<QWidget*>(OtherContractLab),
                     static_cast<QWidget*>(Controls.Line)})
    if (w) w->hide();
}

// With no actual contract caption, the made, score and IMP labels show "-". A score of 0 shows
// "--". Otherwise the North-South score is negated for an East-West view; for example, 420 seen
// from East becomes -420.
void TSolver::ShowActualContract() {
  QLabel* made = Controls.ActMade;
  QLabel* score = Controls.ActScore;
  QLabel* imp = Controls.IMPLab;
  QLabel* scoring = Controls.ScoringLab;
  QLabel* label3 = Controls.Label3;
  if (!DealFile) return;
  const TFillRecord& game = DealFile->CurrentGame;
  if (!ActualContrk || ActualContrk->Caption().isEmpty()) {
    made->setText(QStringLiteral("-"));
    score->setText(QStringLiteral("-"));
    imp->setText(QStringLiteral("-"));
    return;
  }
  const QString bottom = game.Names[ShownBottomSeat & 3];
  QString side;
  bool ewView;
  // A seat chosen as the bottom player ("**South**"), or no bottom player chosen at all
  // (a file given on the command line), follows whoever sits at the bottom: the score is
  // that seat's. Only a named player who did not play here has teammates to speak for.
  const bool followsSeat = FixedPlayerName.isEmpty() || (FixedPlayerName.startsWith(QStringLiteral("**")) &&
                                                         FixedPlayerName.endsWith(QStringLiteral("**")));
  // When the bottom seat is followed, or is the named player, the score is that seat's side.
  // Otherwise it is the teammates', who sit the other way, so ewView is flipped.
  if (followsSeat || (!bottom.isEmpty() && bottom.compare(FixedPlayerName, Qt::CaseInsensitive) == 0)) {
    side = ShortenName(bottom);
    if (side.isEmpty()) side = TrSeatNames[ShownBottomSeat & 3];
    ewView = ShownBottomSeat == East || ShownBottomSeat == West;
  } else {
    side = Tr("texts.sb_teammates");
    ewView = ShownBottomSeat == North || ShownBottomSeat == South;
  }
  label3->setText(LeftToRightJoin({Controls.ScoreLab->text(), QStringLiteral(" "), side}));
  made->setText(QString::number(ResultTricks));
  score->setText(game.ScoreNSValue == 0 ? QStringLiteral("--")
                                        : QString::number(ewView ? -game.ScoreNSValue : game.ScoreNSValue));
  if (game.MPScoring) {
    scoring->setText(LeftToRightJoin({Tr("texts.sb_actmps"), QStringLiteral(" "), side}));
    // "?" only when both the matchpoints and the percentage are "?"; otherwise the North-South
    // percentage is shown from the chosen side.
    imp->setText(game.ScoreMP == QStringLiteral("?") && game.ScorePercentage == QStringLiteral("?")
                     ? QStringLiteral("?")
                     : FormatPercent(game.PercentNS, ewView));
  } else {
    scoring->setText(Tr("texts.sb0_15"));
    imp->setText(FormatTwoDecimals(game.IMPValue, ewView));
  }
}

namespace {

// The contract and declarer the file holds, read from the tags as loading reads them:
// a contract stored from "Change Contract" is the deal's own at once, while the
// recorded play still belongs to the contract it was played in.
int RecordedContractCode(const TFillRecord& Game) {
  // With no contract tag the contract of the recorded play is used; a declarer tag works the same
  // way.
  return NoValue(Game.Contract) ? Game.PlayContractCode : TextToBid(Game.Contract);
}

int RecordedDeclarer(const TFillRecord& Game) {
  return NoValue(Game.Declarer) ? int(Game.PlayDeclarer) : int(SeatFromText(Game.Declarer));
}

}  // namespace

// ThisContract shows the contract under study. The actual contract is "-" for a "?" or "-"
// contract, the same text when there is no result, and otherwise the recorded contract with its
// tricks. The other table's line shows only when the file has its result. The lower area then
// shows one of HTML scores, the score table, or the auction grid, in that order of preference.
void TSolver::FillBids() {
  if (!DealFile) return;
  TFillRecord& game = DealFile->CurrentGame;
  const QString thisText = BidToMarkedText(game.ContractCode, game.DeclarerSeat);
  ThisContract->SetCaption(thisText);
  QString actual;
  if (game.Contract == QStringLiteral("?") || game.Contract == QStringLiteral("-"))
    actual = QStringLiteral("-");
  else if (game.Result.isEmpty())
    actual = thisText;
  else
    actual = ContractResultText(RecordedContractCode(game), RecordedDeclarer(game), game.TricksMade);
  ActualContrk->SetCaption(actual);
  const bool other = DealFile->GetOtherTableResult();
  if (other)
    OtherContractLab->SetCaption(
        ContractResultText(DealFile->OtherContractCode, DealFile->OtherDeclarer, DealFile->OtherResult));
  for (QWidget* w : {static_cast<QWidget*>(Controls.OtherTable), static_cast<QWidget*>(OtherContractLab),
                     static_cast<QWidget*>(Controls.Line)})
    w->setVisible(other);

  QWidget* scorePanel = Controls.ScorePanel;
  const QString html = DealFile->ReadData(game.ID, QStringLiteral("HTMLScores"), QString());
  if (!html.isEmpty()) {
    BidGrid->hide();
    if (scorePanel) scorePanel->hide();
    ShowHtmlScores(html);
    return;
  }
  HtmlViewer1->hide();
  // The score table needs both the stored data and column titles.
  if (!DealFile->ReadData(game.ID, QStringLiteral("ScoreTable"), QString()).isEmpty() &&
      !game.ColumnTitles.IsEmpty()) {
    ShowScoreTable();
    return;
  }
  if (scorePanel) scorePanel->hide();
  FillAuctionGrid();
}

void TSolver::ShowHtmlScores(const QString& Html) {
  HtmlViewer1->setHtml(MarkFollowedPlayer(WithoutScripts(Html), FixedPlayerName));
  HtmlViewer1->raise();
  HtmlViewer1->show();
  SizeGrids(true);
}

// Row 0 holds the seat names and row 1 the player names. Calls start in row 2 at the dealer's
// column, with dashes in the columns before it. Entry 0 of AuctionCalls is skipped. For example,
// with the dealer in column 2, calls go to (2,2), (3,2), (0,3) and so on.
void TSolver::FillAuctionGrid() {
  const TFillRecord& game = DealFile->CurrentGame;
  BidGrid->ClearCells(0);
  BidGrid->SetRowCount(50);
  int declarerColumn = 0;
  for (int col = 0; col < 4; ++col) {
    const int seat = AuctionGridColumnSeat(ShownBottomSeat, col);
    BidGrid->SetCells(col, 0, TrSeatNames[size_t(seat)]);
    BidGrid->SetCells(col, 1, ShortenName(game.Names[size_t(seat)]));
    if (seat == game.DeclarerSeat) declarerColumn = col;
  }
  const int dealerColumn = AuctionGridSeatColumn(ShownBottomSeat, game.DealerSeat);
  for (int col = 0; col < dealerColumn; ++col) BidGrid->SetCells(col, 2, QStringLiteral(" \u2014\u2014"));
  int rowsUsed = 3;
  // With fewer than two calls only the contract is shown, in the declarer's column in row 3.
  if (game.AuctionCalls.size() < 2) {
    BidGrid->SetCells(declarerColumn, 3, ThisContract->Caption());
    rowsUsed = 4;
  } else {
    int col = dealerColumn, row = 2;
    for (int i = 1; i < game.AuctionCalls.size() && row < 50; ++i) {
      BidGrid->SetCells(col, row, ImportedBidToDisplay(game.AuctionCalls.at(i), false));
      rowsUsed = row + 1;
      if (++col > 3) {
        col = 0;
        ++row;
      }
    }
  }
  // The grid keeps at most 50 rows while filling, then shrinks to the rows used, but never to
  // fewer than 5. It is disabled when there are no calls.
  BidGrid->SetRowCount(std::max(rowsUsed, 5));
  BidGrid->setEnabled(!game.AuctionCalls.isEmpty());
  BidGrid->MeasureColumns();
  BidGrid->show();
  SizeGrids(true);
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
  // Only the seat to play gets playable cards, and only while a deal is shown, it has a contract,
  // and fewer than 52 cards have been played.
  const bool onPlay = dealShown_ && DealFile && HasContract(DealFile->CurrentGame) && CardsPlayed < 52;
  for (int seat = North; seat <= West; ++seat)
    if (SeatViews[seat]) SeatViews[seat]->EnablePlayableCards(onPlay && seat == SeatToPlay);
}

void TSolver::CleanTable() {
  for (int seat = North; seat <= West; ++seat) {
    TSeat* s = Seats[seat];
    TSeatView* view = SeatViews[seat];
    if (!s || !view) continue;
    // Any slide still running is finished before the seat's table card is hidden and its card
    // fields are reset to 0.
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
