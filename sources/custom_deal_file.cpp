/*
 * Picks and keeps the database file the custom dealer writes deals into. That file is either the
 * deal file open in the main window or a new file the object owns in owned_. ChooseOutputFile must
 * run first: it sets output_ and target_, and when the chosen name already exists it also sets a
 * work file beside it. SaveDeal writes each deal as one game in a transaction, and after the first
 * save to a work file ReplaceTarget moves that file into the target's place and reopens it. Finish
 * commits and drops the Player table, and Close, also run by the destructor, removes an owned file
 * holding no game.
 */
#include "sources/custom_deal_file.h"

#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/file_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "core/whole_file.h"
#include "deals/open_deal_file.h"
#include "sources/custom_auction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString kGame = QStringLiteral("Game");

// Links and "." resolved where the file exists.
bool SameFile(const QString& a, const QString& b) {
  // canonicalFilePath is empty for a name that does not exist yet, so such a name falls back to
  // its cleaned absolute path; both names go through the same lambda, so a new name and an
  // existing file are still compared like for like.
  const auto path = [](const QString& name) {
    const QString canonical = QFileInfo(name).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(name).absoluteFilePath()) : canonical;
  };
  return path(a) == path(b);
}

// A deal file's name always ends in ".sql": the name as the file will be written.
QString AsDealFileName(const QString& name) {
  const QFileInfo info(name);
  // The suffix test ignores case, so "Deals.SQL" is kept as it is rather than becoming
  // "Deals.SQL.sql".
  if (info.suffix().compare(QStringLiteral("sql"), Qt::CaseInsensitive) == 0) {
    return QDir::cleanPath(info.absoluteFilePath());
  }
  // completeBaseName drops only the last suffix: "a.b.txt" becomes "a.b.sql", while a name without
  // any suffix keeps its whole file name and gets ".sql" added.
  const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  return QDir::cleanPath(QDir(info.absolutePath()).filePath(base + QStringLiteral(".sql")));
}

}  // namespace

TCustomDealFile::TCustomDealFile() = default;

TCustomDealFile::~TCustomDealFile() { Close(); }

bool TCustomDealFile::ChooseOutputFile(TBridgeINI* openFile, const TNameAsker& askName) {
  // Ends any earlier choice first, so an empty file made before is removed and the state is reset
  // before a new output is chosen.
  Close();
  const bool open = openFile != nullptr && openFile->IsValid();
  if (open && Feedback().YesNo(Tr("CustDealer.STackOn") + QStringLiteral("\r\n") + openFile->FullName)) {
    output_ = openFile;
    addingToOpen_ = true;
    target_ = openFile->FullName;
  } else {
    bool refusedFallback = false;
    for (;;) {
      // Loops until a usable name is found. A name equal to the open file, or an existing file the
      // user will not let go, asks again.
      QString name = askName(UniqueDatedFileName(DataFolder, QStringLiteral("DD "), QStringLiteral(".sql")));
      const bool cancelled = name.isEmpty();
      if (cancelled) {
        // The user has refused this name once already: asking on would never end.
        if (refusedFallback) {
          return false;
        }
        // On the first cancel the fixed fallback name is tried. refusedFallback then records that
        // it came from a cancel, so a second cancel after that fallback was rejected returns
        // false.
        name = QDir(DataFolder).filePath(QStringLiteral("Custom Deals.sql"));
      }
      name = AsDealFileName(name);
      // Compared after the ".sql" suffix is added, so a typed "x" matches an open "x.sql".
      if (open && SameFile(name, openFile->FullName)) {
        Feedback().Information(Tr("CustDealer.OpenFileName").arg(name));
        refusedFallback = cancelled;
        continue;
      }
      const bool exists = QFileInfo::exists(name);
      if (exists && !Feedback().YesNo(Tr("texts.sdeletefile") + QStringLiteral("\r\n") + name)) {
        refusedFallback = cancelled;
        continue;
      }
      target_ = name;
      // The file the user agreed to delete stays until a deal takes its place.
      workName_ = exists ? WorkFileBeside(name) : QString();
      break;
    }
    // Builds the work file when a replacement is pending, otherwise the target itself; the
    // existing target is not touched yet.
    owned_ = std::make_unique<TBridgeINI>(workName_.isEmpty() ? target_ : workName_, true);
    if (!owned_->IsValid()) {
      const QString made = owned_->FullName;
      owned_.reset();
      // Only a work file is dropped on failure, by the name the failed object reported.
      if (!workName_.isEmpty()) {
        DropWork(made);
      }
      workName_.clear();
      return false;
    }
    // The followed player of the main window's file stays as it is: only the new
    // file gets South as its bottom player.
    if (!owned_->WriteData(QStringLiteral("0"), QStringLiteral("FixedPlayer"), QStringLiteral("South")) ||
        !owned_->Commit()) {
      Close();
      return false;
    }
    output_ = owned_.get();
  }
  // Runs for both kinds of output: the Board of the game with the highest ID gives lastBoard_, and
  // an empty Game table gives 0.
  output_->StatementQuery.Open(QStringLiteral("SELECT Board FROM Game ORDER BY ID DESC LIMIT 1"));
  lastBoard_ = output_->StatementQuery.Eof() ? 0 : DotInt(output_->StatementQuery.Text(0));
  output_->StatementQuery.Close();
  return true;
}

bool TCustomDealFile::SaveDeal(const TCustomDeal& deal) {
  if (output_ == nullptr || !output_->IsValid()) {
    return false;
  }
  if (output_->IsReadOnly()) {
    Feedback().Information(Tr("CustDealer.WriteProtected").arg(output_->FullName));
    return false;
  }
  TBridgeINI& file = *output_;
  // A row set left open on the file (the main window's deal list, a grid) keeps
  // its tables locked, and the Player table could not be dropped: the save would
  // always fail on the open file.
  for (SqlQuery* query : {&file.DealListQuery, &file.GridQuery, &file.GameQuery, &file.WorkQuery,
                          &file.SameDealQuery, &file.StatementQuery}) {
    query->Close();
  }
  // The new game's ID follows the highest one, e.g. MAX(ID) 41 gives "42".
  file.StatementQuery.Open(QStringLiteral("SELECT MAX(ID) FROM Game"));
  const QString id = QString::number(file.StatementQuery.Integer(0) + 1);
  file.StatementQuery.Close();

  TFillRecord record;
  tGameRecord& tags = record.Tags;
  // Every tag starts empty, so tags this deal does not set are written blank.
  tags.fill(QString());
  tags[tpEvent] = QStringLiteral("Custom Deal");
  tags[tpSite] = QStringLiteral("Quorbel Custom Hand Dealer");
  tags[tpDate] = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
  tags[tpBoard] = QString::number(deal.Board);
  // The shown deal's names are used only when adding to the open file and North's name is neither
  // empty nor "?"; otherwise the translated seat names fill all four seats.
  const bool shownNames =
      addingToOpen_ && Shown && !Shown->Names[0].isEmpty() && Shown->Names[0] != QStringLiteral("?");
  static constexpr int kNameTag[4] = {tpNorth, tpEast, tpSouth, tpWest};
  for (int seat = 0; seat < 4; ++seat) {
    tags[kNameTag[seat]] = shownNames ? Shown->Names[seat] : TrSeatNames[seat];
  }
  tags[tpDealer] = SeatLetters[deal.Dealer];
  // The mask keeps the index within the four entries of VulTexts.
  tags[tpVulnerable] = VulTexts[deal.Vul & 3];
  tags[tpDeal] = DealToPBN(THand(deal.Dealer), deal.Masks);
  tags[tpScoring] = deal.MPScoring ? QStringLiteral("MP") : QStringLiteral("IMP");
  if (deal.Calls.isEmpty()) {
    tags[tpDeclarer] = QStringLiteral("?");
    tags[tpContract] = QStringLiteral("?");
  } else {
    QStringList calls = deal.Calls;
    // The passes are added to a copy only to find the declarer and contract; the stored auction
    // comes from CompleteAuction of the calls as given.
    while (!TBridgeINI::IsAuctionEnded(calls)) {
      calls << QStringLiteral("Pass");
    }
    const TAuctionState state = ProcessBids(calls, deal.Dealer);
    tags[tpDeclarer] = SeatLetters[state.Declarer];
    tags[tpContract] = CallToText(state.LastBid, state.Doubled, false);
    tags[tpAuction] = SeatLetters[deal.Dealer] + QLatin1Char(',') +
                      CompleteAuction(deal.Calls).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  }
  // The shown deal's result and play belong to its hands and contract only.
  const bool sameGame = addingToOpen_ && Shown && Shown->Masks == deal.Masks &&
                        Shown->Contract == tags[tpContract] && Shown->Declarer == tags[tpDeclarer];
  tags[tpResult] = sameGame ? Shown->Result : QString();
  // A lead chosen in the dealer wins over the shown game's play.
  tags[tpPlay] = !deal.Lead.isEmpty() ? deal.Lead : sameGame ? Shown->Play : QString();
  tags[tpRoom] = QStringLiteral("Open");

  file.Changed = true;
  bool ok = file.WriteGame(id, record, false);
  // Only the notes the saved auction refers to: "Clear All" keeps older alerts.
  for (const auto& [number, text] : deal.AlertTexts) {
    const QString ref = QStringLiteral("(%1)").arg(number);
    const bool used = std::any_of(deal.Calls.begin(), deal.Calls.end(),
                                  [&ref](const QString& call) { return call.contains(ref); });
    if (ok && used) {
      ok = file.WriteData(id, QStringLiteral("Note%1").arg(number), text);
    }
  }
  // The statistics of the file are built again by the main window.
  if (ok && !file.Connection.Execute(QStringLiteral("DROP TABLE IF EXISTS Player"))) {
    const QString error = file.Connection.LastError();
    file.Rollback();
    Feedback().Information(Tr("CustDealer.FileError").arg(id, error));
    return false;
  }
  if (!ok) {
    file.Commit();  // rolls back what the failed save wrote
    return false;
  }
  if (!file.Commit()) {
    Feedback().Information(Tr("CustDealer.FileError").arg(id, file.Connection.LastError()));
    return false;
  }
  file.CurrentGame.UsePlayerTable = false;
  // Counts successful saves only.
  ++saved_;
  // Only the first save finds workName_ set, because ReplaceTarget clears it; later saves go
  // straight to the reopened target.
  if (!workName_.isEmpty()) {
    ReplaceTarget();
  }
  return true;
}

bool TCustomDealFile::ReplaceTarget() {
  // Releases the work file's object before the move, so the file is no longer held open.
  owned_.reset();
  output_ = nullptr;
  const QString from = workName_;
  workName_.clear();
  QString why;
  if (!ReplaceWithWork(from, target_, why)) {
    Feedback().Information(Tr("CustDealer.NotReplaced").arg(target_, from));
    // When the move fails, the work file, which holds the deal, becomes the target, so later saves
    // and TargetName refer to it.
    target_ = from;
  }
  owned_ = std::make_unique<TBridgeINI>(target_, false);
  // If the reopen fails, output_ stays null and later SaveDeal calls return false.
  if (!owned_->IsValid()) {
    owned_.reset();
    return false;
  }
  output_ = owned_.get();
  return true;
}

bool TCustomDealFile::Finish() {
  if (output_ == nullptr) {
    return false;
  }
  // Pending writes are committed before the Player table is dropped, and that drop is committed on
  // its own.
  output_->Commit();
  FixedPlayerName.clear();
  if (output_->TableExists(QStringLiteral("Player"))) {
    output_->DropTable(QStringLiteral("Player"));
    output_->Commit();
  }
  output_->CurrentGame.UsePlayerTable = false;
  return true;
}

void TCustomDealFile::Close() {
  if (owned_) {
    // The owned file is removed only when it is valid and has no Game rows.
    const bool empty = owned_->IsValid() && owned_->CountRows(kGame) == 0;
    const QString name = owned_->FullName;
    // The object is released before DropWork, so the file is closed when it is removed.
    owned_.reset();
    if (empty) {
      DropWork(name);
    }
  } else if (output_ != nullptr && output_->IsValid()) {
    // A file not owned here, the open deal file, is only committed and never removed.
    output_->Commit();
  }
  output_ = nullptr;
  addingToOpen_ = false;
  workName_.clear();
}
