// "Change Contract" and "Save play in SQL": the two commands that rewrite the current
// game of the open deal file, and the rebuilding of table Player after them.
#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/play_state.h"
#include "core/progress_feedback.h"
#include "core/scoring.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/dd_play.h"
#include "deals/open_deal_file.h"
#include "mainwindow/new_contract.h"
#include "mainwindow/solver.h"
#include "mainwindow/solver_p.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

bool Recorded(const QString& text) {
  return !text.trimmed().isEmpty() && text.trimmed() != QStringLiteral("?");
}

QString OverwritePlaysText() {
  const QString t = Tr("texts.s_overwriteplays");
  return t.isEmpty() || t == QStringLiteral("texts.s_overwriteplays")
             ? QStringLiteral("Overwrite cards played in .sql file?")
             : t;
}

}  // namespace

void TSolver::ConnectContractCommands() {
  connect(Commands.ChangeContract, &QAction::triggered, this, [this]() { ChangeContractClick(); });
  connect(Commands.MenuItem12, &QAction::triggered, this, [this]() { SavePlaysClick(0); });
  connect(Commands.MenuItem13, &QAction::triggered, this, [this]() { SavePlaysClick(1); });
  // The key of "Save play in SQL" opens its two choices over the table.
  connect(Commands.SaveNewPlays, &QAction::triggered, this,
          [this]() { Menus.SaveNewPlays->popup(mapToGlobal(rect().center())); });
}

void TSolver::RebuildPlayerTable() {
  if (DealFile && AskBottomPlayer) AskBottomPlayer(*this);
}

void TSolver::ChangeContractClick() {
  if (!DealFile || !DealFile->IsValid() || DealFile->CurrentGame.ID.isEmpty()) return;
  TFillRecord& game = DealFile->CurrentGame;
  int result = 0;
  int level = 1, strain = 0, declarer = 0, doubled = 0, tricks = 0;
  {
    TNewContract dialog(game, this);
    result = dialog.exec();
    level = dialog.ChosenLevel();
    strain = dialog.ChosenStrain();
    declarer = dialog.ChosenDeclarer();
    doubled = dialog.ChosenDoubled();
    tricks = dialog.ChosenTricks();
  }
  if (result != TNewContract::ResultOK && result != TNewContract::ResultYes) return;
  game.DeclarerSeat = uint8_t(declarer);
  game.Strain = uint8_t(strain);
  game.Level = uint8_t(level);
  int code = strain + 5 * level - 2;
  ResultTricks = tricks;
  game.Result = QString::number(tricks);
  if (doubled == 1) code += 36;
  if (doubled == 2) code += 72;
  game.ContractCode = uint8_t(code);
  // The auction shown no longer leads to this contract.
  game.AuctionCalls.clear();
  if (result == TNewContract::ResultYes) {
    game.Declarer = SeatLetter(declarer);
    game.Contract = ContractToText(code);
    game.DoubledState = DoubledState(code);
    game.ScoreNSValue = NSContractScore(code, TBidHandtype(declarer), ResultTricks,
                                        IsVulnerable(TVul(game.VulCode), declarer));
    game.Score = QString::number(game.ScoreNSValue);
    // The stored auction stays as it was.
    const bool ok = DealFile->UpdateGameField(game.ID, QStringLiteral("Contract"), game.Contract) &&
                    DealFile->UpdateGameField(game.ID, QStringLiteral("Declarer"), game.Declarer) &&
                    DealFile->UpdateGameField(game.ID, QStringLiteral("Result"), game.Result) &&
                    DealFile->UpdateGameField(game.ID, QStringLiteral("Score"), game.Score) &&
                    DealFile->Commit();
    if (ok) RebuildPlayerTable();
    if (!DealFile) return;
  }
  ProcessDeal(true);
}

void TSolver::SavePlaysClick(int Tag) {
  if (!DealFile || !DealFile->IsValid() || DealFile->CurrentGame.ID.isEmpty()) return;
  TFillRecord& game = DealFile->CurrentGame;
  if (Tag == 1 && CardsPlayed == 0) {
    Feedback().Information(Tr("texts.sb_noplaytosave"));
    return;
  }
  if (Tag == 0 && (!game.DealValid || !HasContract(game))) {
    Feedback().Information(Tr("texts.sb_nocontracttoplay"));
    return;
  }
  if (Recorded(game.Play) && !Feedback().YesNo(OverwritePlaysText())) return;

  std::array<TPlayedCard, 53> history{};
  int declarerTricks = 0;
  if (Tag == 0) {
    EscapePressed = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TDDPlayOutcome play = PlayDoubleDummy(game.CardMasks, game.Strain, game.DeclarerSeat);
    QApplication::restoreOverrideCursor();
    // Only a whole play is stored: a cut one would read as a claim at that point.
    if (play.kind == TDDPlayOutcome::Stopped) {
      Feedback().Information(Tr("texts.sb_ddplaystopped").arg(play.played));
      return;
    }
    if (play.kind == TDDPlayOutcome::Failed) {
      Feedback().Information(Tr("texts.sb_ddplayfailed").arg(play.played).arg(play.error));
      return;
    }
    for (size_t k = 0; k < 52; ++k) history[k] = {int32_t(play.cards[k]), play.seats[k]};
    declarerTricks = play.declarerTricks;
  } else {
    // Entries after the last card played may still hold cards taken back.
    for (int k = 0; k < CardsPlayed && k < 52; ++k) history[size_t(k)] = game.PlayHistory[size_t(k)];
    declarerTricks = DeclarerTricks;
  }
  // The record is loaded afresh from the file below.
  game.PlayHistory = history;
  game.PlayFromHistory();
  game.Result = QString::number(declarerTricks);
  const int code = game.ContractCode;
  game.ScoreNSValue = NSContractScore(code, TBidHandtype(game.DeclarerSeat), declarerTricks,
                                      IsVulnerable(TVul(game.VulCode), game.DeclarerSeat));
  game.Score = QString::number(game.ScoreNSValue);
  game.Declarer = SeatLetters[game.DeclarerSeat & 3];
  // With its doubling: compared without it, a doubled contract would lose its "X".
  if (ContractToText(code) != game.Contract) {
    // The recorded auction does not lead to the contract played.
    game.Contract = ContractToText(code);
    game.Auction.clear();
  }
  const bool ok = DealFile->UpdateGameField(game.ID, QStringLiteral("Auction"), game.Auction) &&
                  DealFile->UpdateGameField(game.ID, QStringLiteral("Play"), game.Play) &&
                  DealFile->UpdateGameField(game.ID, QStringLiteral("Result"), game.Result) &&
                  DealFile->UpdateGameField(game.ID, QStringLiteral("Score"), game.Score) &&
                  DealFile->UpdateGameField(game.ID, QStringLiteral("Contract"), game.Contract) &&
                  DealFile->UpdateGameField(game.ID, QStringLiteral("Declarer"), game.Declarer) &&
                  DealFile->Commit();
  if (ok) RebuildPlayerTable();
  if (!DealFile) return;
  BidGridEdit.clear();
  LastShownID.clear();
  ProcessDeal(false);
}
