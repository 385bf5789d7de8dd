// When each command and button of the main window can be used: one table of rules,
// read against the states that hold now, applied after every change of them.
#include "controls/color_panel.h"
#include "controls/panel_button.h"
#include "core/options.h"
#include "core/play_state.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/download_hook.h"
#include "mainwindow/open_hooks.h"
#include "mainwindow/solver.h"
#include "mainwindow/solver_p.h"

#include <QAction>

namespace {

using C = TSolverCommands;
using W = TSolverControls;
using S = TSolver;

constexpr unsigned kReport = S::wsReportOpen;

constexpr S::TEnableRule Command(QAction* C::*Slot, unsigned Needs, unsigned Avoids = kReport) {
  return {Slot, nullptr, nullptr, -1, Needs, Avoids};
}
constexpr S::TEnableRule Button(TPanelButton* W::*Slot, unsigned Needs, unsigned Avoids = kReport) {
  return {nullptr, Slot, nullptr, -1, Needs, Avoids};
}
constexpr S::TEnableRule Panel(TColorPanel* W::*Slot, unsigned Needs, unsigned Avoids = kReport) {
  return {nullptr, nullptr, Slot, -1, Needs, Avoids};
}
constexpr S::TEnableRule Recent(int Index) { return {nullptr, nullptr, nullptr, Index, 0, kReport}; }

// While a report window works on the open file, nothing here may close, replace or
// rewrite it, nor move the deal shown; help, About and Exit stay.
constexpr S::TEnableRule kRules[] = {
    // File
    Command(&C::OpenBridgeFile1, 0),
    Button(&W::OpenFileBtn, 0),
    Command(&C::Openrecentbridgefile1, S::wsRecentChoice),
    // An entry without a file is there to choose too: it says that the file is gone.
    Recent(0),
    Recent(1),
    Recent(2),
    Recent(3),
    Recent(4),
    Recent(5),
    Recent(6),
    Recent(7),
    Command(&C::OpenBBOddb, S::wsPageImport),
    Command(&C::DownloadMenu, S::wsDownloadWindow),
    Command(&C::BBODownload1, S::wsDownloadWindow),
    Command(&C::InputCustomDeal1, 0),
    Command(&C::SaveEntireFile1, S::wsFileOpen),
    Command(&C::MenuItem14, S::wsFileOpen),
    Command(&C::MenuItem15, S::wsFileOpen),
    Command(&C::SavetoCSV, S::wsFileOpen),
    Command(&C::SaveFilteredHands1, S::wsFileOpen),
    Command(&C::MenuItem17, S::wsFileOpen),
    Command(&C::MenuItem18, S::wsFileOpen),
    Command(&C::SavetoCSVFilter, S::wsFileOpen),
    Command(&C::SavePemmet, S::wsFileOpen),
    Command(&C::SaveOneDeal, S::wsFileOpen),
    Command(&C::MenuItem16, S::wsFileOpen),
    Command(&C::MenuItem19, S::wsFileOpen),
    Command(&C::SaveNewPlays, S::wsFileOpen),
    // "DD Play" plays the contract shown; "New Play" stores the cards played on screen.
    Command(&C::MenuItem12, S::wsValidDeal | S::wsContract),
    Command(&C::MenuItem13, S::wsPlayUnderway),
    Command(&C::SortOnDate, S::wsFileOpen),
    Command(&C::Print1, S::wsFileOpen),
    Command(&C::PrintOne, S::wsFileOpen),
    Command(&C::PrintManyHands1, S::wsDealShown | S::wsListRows),
    Command(&C::Copydealtoclipboard1, S::wsFileOpen),
    Command(&C::Exit1, 0, 0),
    // Deal
    Command(&C::PriorHand1, S::wsNotFirst),
    Button(&W::ButPriorDeal, S::wsNotFirst),
    Command(&C::NextHand1, S::wsNotLast),
    Button(&W::ButNextDeal, S::wsNotLast),
    Command(&C::NextTable, S::wsTables),
    Button(&W::ButNextTab, S::wsTables),
    Command(&C::Jumptodeal, S::wsDealShown),
    Command(&C::ChangeContract, S::wsValidDeal),
    Command(&C::HideshowOppsCards, 0),
    Command(&C::MenuItem4, 0),
    // Also visible only for a deal that came with a score table.
    Command(&C::ShowTotalScores, S::wsDealShown),
    // The menu bar's own
    Command(&C::Scoreboard1, S::wsDealShown | S::wsListRows),
    Command(&C::TeamScores1, S::wsDealShown | S::wsListRows),
    Command(&C::FilterDeals1, S::wsDealShown | S::wsListRows),
    Command(&C::Options, 0),
    // Help
    Command(&C::MenuItem6, 0, 0),
    Command(&C::MenuItem7, 0, 0),
    Command(&C::MenuItem8, 0, 0),
    Command(&C::RecalcDD, S::wsFileOpen),
    Command(&C::MenuItem9, S::wsReportAddress, 0),
    Command(&C::MenuItem10, 0, 0),
    Button(&W::DonateButton, S::wsDonatePage, 0),
    // The play buttons and the panels beside the table
    Panel(&W::PanCtls, S::wsValidDeal),
    Button(&W::ButResetHand, S::wsValidDeal),
    Button(&W::ButActualTrick, S::wsFollowsRecord),
    Button(&W::ButActualPlay, S::wsFollowsRecord),
    Button(&W::ButUndo, S::wsValidDeal | S::wsPlayUnderway),
    Button(&W::ButDDPlay, S::wsContract | S::wsCardsLeft),
    Button(&W::ButDDCards, S::wsContract | S::wsCardsLeft),
    Button(&W::ShowTrksBut, S::wsRecordedPlay),
    Button(&W::ShowDDTableBut, S::wsValidDeal),
};

}  // namespace

std::span<const TSolver::TEnableRule> TSolver::EnableRules() { return kRules; }

bool TSolver::RuleHolds(const TEnableRule& Rule, unsigned States) {
  return (States & Rule.Needs) == Rule.Needs && (States & Rule.Avoids) == 0;
}

unsigned TSolver::WindowStates() const {
  unsigned states = 0;
  if (DealFile) {
    states |= wsFileOpen;
    const TFillRecord& game = DealFile->CurrentGame;
    if (!game.ID.isEmpty()) {
      states |= wsDealShown;
      if (!DealFile->DealList.IsEmpty()) states |= wsListRows;
      if (game.TableIDs.size() > 1) states |= wsTables;
      // The ends are those of the whole file: a filtered or re-ordered list may leave
      // "Next Deal" on at its last row, where the step shows the same deal again.
      if (game.ID != DealFile->FirstID && game.Deal != DealFile->FirstDeal) states |= wsNotFirst;
      if (game.ID != DealFile->LastID && game.Deal != DealFile->LastDeal) states |= wsNotLast;
    }
    if (dealShown_) {
      states |= wsValidDeal;
      if (HasContract(game)) states |= wsContract;
      if (CardsPlayed > 0) states |= wsPlayUnderway;
      if (CardsPlayed < 52) states |= wsCardsLeft;
      if (followsRecord_) states |= wsFollowsRecord;
      if (trickRecordUsable_) states |= wsRecordedPlay;
    }
  }
  if (!DealFile || !Options.RecentFiles[1].isEmpty()) states |= wsRecentChoice;
  if (ImportBBOddbHook) states |= wsPageImport;
  if (RunDownloadWindowHook) states |= wsDownloadWindow;
  if (!Options.ReportAddress.trimmed().isEmpty()) states |= wsReportAddress;
  if (IsWebAddress(Options.DonatePage)) states |= wsDonatePage;
  if (reportsOpen_ > 0) states |= wsReportOpen;
  return states;
}

void TSolver::ApplyCommandStates() {
  if (!Commands.Exit1) return;  // the menus are not made yet
  const unsigned states = WindowStates();
  for (const TEnableRule& rule : EnableRules()) {
    const bool on = RuleHolds(rule, states);
    if (rule.Command) (Commands.*rule.Command)->setEnabled(on);
    if (rule.Button) (Controls.*rule.Button)->setEnabled(on);
    if (rule.Panel) (Controls.*rule.Panel)->setEnabled(on);
    if (rule.RecentIndex >= 0) Commands.RecentFiles[size_t(rule.RecentIndex)]->setEnabled(on);
  }
}

void TSolver::ReportWindowShown(bool Open) {
  reportsOpen_ = std::max(0, reportsOpen_ + (Open ? 1 : -1));
  ApplyCommandStates();
}
