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
#include "deals/lead_classes.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "mainwindow/new_contract.h"
#include "mainwindow/solver.h"
#include "mainwindow/solver_p.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <chrono>
#include <future>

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

// FinishDoubleDummy off the window's thread: one solve of an early position can take
// the library a while, and the window keeps drawing meanwhile; it takes no input, the
// command being under way.
TDDFinish FinishWhileDrawing(const TFillRecord& Game, const std::vector<CardCode>& Played) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The worker gets copies: the window's own answers change the record meanwhile.
  std::future<TDDFinish> done =
      std::async(std::launch::async, [hands = Game.CardMasks, strain = int(Game.Strain),
                                      declarer = int(Game.DeclarerSeat), Played] {
        return FinishDoubleDummy(hands, strain, declarer, Played);
      });
  using namespace std::chrono_literals;
  while (done.wait_for(15ms) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QApplication::restoreOverrideCursor();
  return done.get();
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
  if (!DealFile) return;
  const QString id = DealFile->CurrentGame.ID;
  if (AskBottomPlayer) AskBottomPlayer(*this);
  if (!DealFile) return;
  EscapePressed = false;
  // However the question ended (a choice built, Cancel, Esc, a build stopped or
  // failed), the game's row follows what was stored, for the bottom player in force.
  if (!UpdatePlayerRow(*DealFile, id) || !DealFile->Commit()) {
    DealFile->Rollback();
    Feedback().Information(Tr("texts.sb_playertablenotrebuilt"));
  }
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
    // The stored auction stays as it was. The game's Player row is written with the
    // Game row and committed with it, for the bottom player in force: the statistics
    // never show a contract the file no longer holds, and nobody is asked.
    const bool ok = DealFile->UpdateGameField(game.ID, QStringLiteral("Contract"), game.Contract) &&
                    DealFile->UpdateGameField(game.ID, QStringLiteral("Declarer"), game.Declarer) &&
                    DealFile->UpdateGameField(game.ID, QStringLiteral("Result"), game.Result) &&
                    DealFile->UpdateGameField(game.ID, QStringLiteral("Score"), game.Score) &&
                    ClassifyLead(*DealFile, game.ID) && UpdatePlayerRow(*DealFile, game.ID) &&
                    DealFile->Commit();
    if (!ok) {
      DealFile->Rollback();
      Feedback().Information(Tr("texts.sb_contractnotsaved"));
      ProcessDeal(false);
      return;
    }
    // The result shown as the deal's own is the one now stored.
    game.TricksMade = ResultTricks;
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
    if (CardsPlayed < 52) {
      // A play cut short is scored where it leads: the tricks taken plus the
      // double-dummy tricks of the rest from the position reached, as the table shows
      // them. The tricks taken alone would score the contract down by every trick not
      // played, and that score would go into every statistic.
      std::vector<CardCode> played;
      for (int k = 0; k < CardsPlayed; ++k) played.push_back(history[size_t(k)].Card);
      const TDDFinish finish = FinishWhileDrawing(game, played);
      if (finish.declarerTricks < 0) {
        Feedback().Information(Tr("texts.sb_ddplayfailed").arg(CardsPlayed).arg(finish.error));
        return;
      }
      declarerTricks = finish.declarerTricks;
    }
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
  // The contracts themselves are compared, level, strain and doubling: their texts
  // differ for one contract ("1NT" stored, "1N" read). The same contract keeps the
  // text and the auction the file holds.
  const QString stored = DealFile->ReadGameField(game.ID, QStringLiteral("Contract"), QString());
  if (TextToBid(stored) == code) {
    game.Contract = stored;
  } else {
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
                  // The lead's class was worked out for the play and contract stored before,
                  // and only unclassed leads are classed when the statistics are built.
                  ClassifyLead(*DealFile, game.ID) && DealFile->Commit();
  if (!ok) {
    if (!DealFile) return;
    BidGridEdit.clear();
    LastShownID.clear();
    ProcessDeal(false);
    return;
  }
  const QString id = game.ID;
  RebuildPlayerTable();
  // The question may have built table Player anew: the list walked next is read from
  // it, the saved game shown again from the file.
  RereadDealList(id);
}
