/*
 * Fills one worksheet with hand-record blocks: a page of deals from the deal list, or only the
 * deal that was current when the pages were made. Each deal is read into the file's current game
 * and laid out by one THandRecordLayout, whose TopRow carries the start of the next block. Next25
 * and Prior25 page by perPage_ deals, and only when the last fill allowed it.
 */
#include "reports/hand_record_pages.h"

#include "deals/deal_list.h"
#include "deals/open_deal_file.h"

#include <algorithm>

THandRecordPages::THandRecordPages(TBridgeINI& File, TDealList& List, int PerPage)
    : Options(THandRecordOptions::FromSettings()),
      Words(THandRecordWords::Current()),
      file_(File),
      list_(List),
      perPage_(PerPage == 1 ? 1 : DealsPerPage),
      openingID_(File.CurrentGame.ID) {}

void THandRecordPages::FillFirst() {
  if (perPage_ == 1) {
    FillFromIndex(0);
    return;
  }
  // A deal not in the list gives a negative index and the first page starts at 0.
  const int index = list_.IndexOf(openingID_);
  FillFromIndex(std::max(index, 0));
}

void THandRecordPages::Next25() {
  if (canNext_) FillFromIndex(startIndex_ + perPage_);
}

void THandRecordPages::Prior25() {
  if (canPrior_) FillFromIndex(std::max(startIndex_ - perPage_, 0));
}

QString THandRecordPages::Title() const { return file_.CurrentGame.Event; }

void THandRecordPages::SetCaption() {
  const TFillRecord& game = file_.CurrentGame;
  const QString head = QStringLiteral("Quorbel: ") + game.Event;
  const QString gap = QStringLiteral("   -    ");
  caption_ = head + gap + game.Site + gap + game.Date;
  // A caption of 101 or more characters drops the site, then the date as well.
  if (caption_.size() >= 101) caption_ = head + gap + game.Date;
  if (caption_.size() >= 101) caption_ = head;
}

void THandRecordPages::LayOut(const QString& ID, THandRecordLayout& Layout, int Count) {
  TFillRecord& game = file_.CurrentGame;
  game.ReadGame(ID, file_.GameQuery);
  game.ID = ID;
  game.BottomSeat = game.FixedPlayerSeat();
  file_.LoadNotes();
  // A mark before the 1st, 3rd, 5th ... block: printing starts a page there.
  if (Count % 2 == 1) {
    sheet_.SetText(Layout.TopRow - 1, 0, QStringLiteral("."));
    sheet_.Cell(Layout.TopRow - 1, 0).Font.Size = 3;
  }
  Layout.TopRow = Layout.FillEntireHand(game, file_.Notes, ID) + 1;
  laidOut_ << ID;
}

void THandRecordPages::FillFromIndex(int Index) {
  sheet_.Clear();
  laidOut_.clear();
  SetCaption();
  THandRecordLayout layout(sheet_, Options, Words);
  layout.SetColumnWidths();
  layout.TopRow = 1;
  if (perPage_ == 1) {
    startIndex_ = 0;
    if (!openingID_.isEmpty()) LayOut(openingID_, layout, 1);
    canNext_ = canPrior_ = false;
    return;
  }
  // The start stays within the list, at 0 when the list is empty.
  startIndex_ = std::clamp(Index, 0, std::max(list_.Count() - 1, 0));
  int count = 0;
  int index = startIndex_;
  for (; index < list_.Count() && count < perPage_; ++index) {
    ++count;
    LayOut(list_.Row(index).ID, layout, count);
  }
  // The list's cursor goes to the deal after the page, or to the last deal when the page reached
  // the end.
  if (!list_.IsEmpty()) list_.Locate(list_.Row(std::min(index, list_.Count() - 1)).ID);
  canNext_ = index < list_.Count();
  canPrior_ = startIndex_ > 0;
}
