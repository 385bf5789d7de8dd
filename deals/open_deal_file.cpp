#include "deals/open_deal_file.h"

#include "core/bids.h"
#include "core/comma_list.h"
#include "core/date_helpers.h"
#include "core/file_helpers.h"
#include "core/translations.h"
#include "deals/deal_list.h"
#include "deals/lin_import.h"
#include "deals/open_request.h"
#include "deals/pbn_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

bool IsPassEntry(const QString& entry) {
  return entry == QStringLiteral("Pass") || (entry.size() > 4 && entry.at(4) == QLatin1Char('=')) ||
         (entry.size() > 4 && entry.startsWith(QStringLiteral("Pass")));
}

// A cell of the bidding grid that an auction may hold. Doubles and redoubles are
// calls too, and the grid may show the pass in the interface language.
bool IsGridCall(QString& call) {
  QString bare = call;
  bare.remove(QLatin1Char('!'));
  const qsizetype mark = bare.indexOf(QLatin1Char('='));
  if (mark > 0) {
    bare.truncate(mark);
  }
  if (!TrPass.isEmpty() && TrPass != QStringLiteral("Pass") && bare == TrPass) {
    call.replace(0, TrPass.size(), QStringLiteral("Pass"));
    return true;
  }
  if (bare == QStringLiteral("X") || bare == QStringLiteral("XX") || bare == QStringLiteral("AP")) {
    return true;
  }
  return call.size() >= 2 && IsBidText(call);
}

}  // namespace

// ---------------------------------------------------------------------------
// TSortedStringList

bool TSortedStringList::Add(const QString& AText) {
  const auto less = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
  const auto at = std::lower_bound(items_.begin(), items_.end(), AText, less);
  if (at != items_.end() && at->compare(AText, Qt::CaseInsensitive) == 0) {
    return false;
  }
  items_.insert(at, AText);
  return true;
}

int TSortedStringList::IndexOf(const QString& AText) const {
  for (int i = 0; i < items_.size(); ++i) {
    if (items_.at(i).compare(AText, Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Creating

TBridgeINI::TBridgeINI(const QString& AFileName, bool ACheckDuplicates) {
  // The source is only surveyed here and read as a stream while it is converted.
  TOpenRequest request = TOpenRequest::Check(AFileName, TOpenRequest::Source::Survey);
  if (request.Refused()) {
    // No file is made or opened; the names are those of the request, for captions.
    CheckDuplicatesOnOpen = ACheckDuplicates;
    SetFileName(AFileName);
    IsSQLFile = request.FileKind == TOpenRequest::Kind::SQL;
    Feedback().Information(request.Refusal);
  } else {
    OpenFile(AFileName, ACheckDuplicates);
  }
  if (::CurrentGame == nullptr) {
    ::CurrentGame = &CurrentGame;
  }
  CurrentGame.UsePlayerTable = IsValid() && TableExists(QStringLiteral("Player"));
  ExportPlayerClasses = true;
  ExportMode = false;
  DealListSQL.Reset();
  if (IsValid() && !IsSQLFile) {
    Convert(request);
  }
  if (IsValid() && Connection.InTransaction()) {
    Commit();
  }
}

TBridgeINI::~TBridgeINI() {
  if (::CurrentGame == &CurrentGame) {
    ::CurrentGame = nullptr;
  }
}

void TBridgeINI::Convert(TOpenRequest& ARequest) {
  const bool replacing = ReplacementPending();
  if (ConversionStarting) {
    ConversionStarting(*this);
  }
  // The indexes are built once the games are in: kept up to date game by game they
  // cost a sixth of the conversion of a large file.
  const auto indexDeals = [this] {
    for (const QString& statement : DealFileIndexSQL()) {
      if (!Connection.Execute(statement)) {
        return false;
      }
    }
    return true;
  };
  bool ok = true;
  bool stopped = false;
  QString problems;
  if (ARequest.SourceSurvey.Lines > 0) {
    for (const QString& name : DealFileIndexNames()) {
      Connection.Execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
    }
    TSourceLines source;
    QString error;
    ok = source.Open(ARequest.FileName, error);
    if (ok) {
      BeginBulkWrite();
      ok = ARequest.FileKind == TOpenRequest::Kind::PBN ? ConvertPBN(source, ARequest, stopped, problems)
                                                        : ConvertLIN(source, ARequest, stopped);
    }
    if (!error.isEmpty() || !source.Error().isEmpty()) {
      Feedback().Information(
          Tr("texts.db_unabletoread").arg(ARequest.FileName, error.isEmpty() ? source.Error() : error));
      ok = false;
    }
    if (ok) {
      // Building the index of a million games takes a moment that shows no progress.
      Progress().SetBusy(true);
      ok = indexDeals();
      Progress().SetBusy(false);
    }
  }
  ok = ok && !WriteFailed() && Commit();
  EndBulkWrite();
  // A text without a single deal (a file of another kind named ".pbn", whose stray
  // brackets and quotes read as a few tags) is said in one message, its first problems
  // under the finding; else the problems come first.
  const auto withoutDeals = [this, &ARequest] {
    if (CountRows(QStringLiteral("Game")) == 0) return true;
    if (ARequest.FileKind != TOpenRequest::Kind::PBN) return false;
    SqlQuery q(Connection);
    const bool none = q.Open(QStringLiteral("SELECT count(*) FROM Game WHERE length(Deal) > 1")) && !q.Eof() &&
                      q.Integer(0) == 0;
    q.Close();
    return none;
  };
  const bool noDeals = ok && !stopped && withoutDeals();
  if (!problems.isEmpty() && !noDeals) Feedback().Information(problems);
  const QString noDealsDetail = problems.isEmpty() ? QString() : QStringLiteral("\n\n") + problems;
  if (ok && stopped && replacing) {
    Feedback().Information(Tr("texts.db_convertstopped").arg(ARequest.FileName, FullName));
    DiscardReplacement();
    return;
  }
  if (ok && stopped) {
    Feedback().Information(Tr("texts.db_convertstoppedafter")
                               .arg(ARequest.FileName, QString::number(CountRows(QStringLiteral("Game")))));
  }
  if (ok && replacing && noDeals) {
    // A source without a single deal is more likely a broken download than the
    // user's wish to empty the deal file converted before.
    Feedback().Information(Tr("texts.db_nodealsleft").arg(ARequest.FileName, FullName) +
                           noDealsDetail);
    DiscardReplacement();
    return;
  }
  if (ok && replacing) {
    ok = FinishReplacement();
  }
  if (!ok) {
    if (ReplacementPending()) {
      DiscardReplacement();
      Feedback().Information(Tr("texts.db_notconvertedleft").arg(ARequest.FileName, FullName));
      return;
    }
    Rollback();
    // The games committed before the failure stay, and are looked up by deal.
    if (indexDeals()) {
      Commit();
    }
    if (CountRows(QStringLiteral("Game")) > 0) {
      Feedback().Information(Tr("texts.db_notconvertedcompletely").arg(ARequest.FileName));
      return;
    }
    Feedback().Information(Tr("texts.db_notconverted").arg(ARequest.FileName));
    DiscardNewFile();
    return;
  }
  if (!replacing && (noDeals || CountRows(QStringLiteral("Game")) == 0)) {
    // Nothing came in: no deal file without deals is left beside the source. The LIN
    // reader has said so itself.
    if (!stopped && ARequest.FileKind == TOpenRequest::Kind::PBN) {
      Feedback().Information(Tr("texts.db_nodeals").arg(ARequest.FileName) + noDealsDetail);
    }
    DiscardNewFile();
  }
}

// The games of a conversion pass through a record of its own: the current game is the
// one the window shows, never a scratch buffer of an import.
bool TBridgeINI::ConvertPBN(TSourceLines& ASource, const TOpenRequest& ARequest, bool& AStopped,
                            QString& AProblems) {
  TFillRecord buffer;
  TPBNReader reader(buffer, *this, &Progress());
  // Read as a stream: a list of lines, or the whole text, would cost several times
  // the file itself.
  const bool ok = reader.RunSource(ASource, ARequest.SourceSurvey.Lines, ARequest.SourceSurvey.LastBraceLine);
  AStopped = reader.Stopped();
  if (ok) {
    CheckDeclarers();
  }
  AProblems = reader.ProblemsMessage();
  return ok;
}

bool TBridgeINI::ConvertLIN(TSourceLines& ASource, const TOpenRequest& ARequest, bool& AStopped) {
  const QFileInfo source(ARequest.FileName);
  LinFileName = source.fileName();
  QString date = DateFromFileName(LinFileName);
  if (date.isEmpty()) {
    // The source itself: on a case-sensitive file system "Club.LIN" has no "Club.lin".
    const QDateTime stamp = GetFileDate(ARequest.FileName);
    if (stamp.isValid()) {
      date = stamp.toString(QStringLiteral("yyyy.MM.dd"));
    }
  }
  TFillRecord buffer;
  const TLinImportResult result = ImportLINSource(ASource, *this, date, buffer, &Progress());
  AStopped = result.Stopped;
  return !result.WriteFailed && Commit();
}

// ---------------------------------------------------------------------------
// The tables of the current deal

void TBridgeINI::FindSameDeals() {
  // Games without a deal are no tables of one deal: rooms written into them would
  // pair unrelated games. Such a game stands alone, and the list is built afresh
  // for the next one.
  if (CurrentGame.Deal.trimmed().isEmpty() || CurrentGame.Deal == QStringLiteral("?")) {
    TableIDsDeal = QStringLiteral("xxx");
    CurrentGame.TableIDs.clear();
    if (!CurrentGame.ID.isEmpty()) {
      CurrentGame.TableIDs << CurrentGame.ID;
    }
    TableIndex = int(CurrentGame.TableIDs.indexOf(CurrentGame.ID));
    return;
  }
  if (CurrentGame.Deal != TableIDsDeal) {
    TableIDsDeal = CurrentGame.Deal;
    CurrentGame.TableIDs.clear();
    if (SameDealQuery.Open(QStringLiteral("SELECT ID FROM Game WHERE Deal=?1 ORDER BY ID ASC"),
                           {CurrentGame.Deal})) {
      for (; !SameDealQuery.Eof(); SameDealQuery.Next()) {
        CurrentGame.TableIDs << SameDealQuery.Text(0);
      }
    }
    SameDealQuery.Close();
    if (CurrentGame.TableIDs.size() > 1) {
      AssignRooms();
    } else {
      TableIndex = 0;
    }
    if (!roomsNamed_) {
      roomsNamed_ = true;
      NameRoomsOfAllTables();
    }
  }
  TableIndex = int(CurrentGame.TableIDs.indexOf(CurrentGame.ID));
}

// The rooms that AssignRooms gives the tables of one deal, given to every deal of the
// file at once: named only for the deals that were looked at, a saved or exported
// file would name the rooms of some games and not of others.
void TBridgeINI::NameRoomsOfAllTables() {
  // Without a deal held by two games there is no table to name: the update's grouping
  // of every game is spared.
  if (!IsValid() || IsReadOnly() || !HasSharedDeals()) {
    return;
  }
  Connection.Execute(
      QStringLiteral("UPDATE Game SET Room = CASE WHEN ID = (SELECT min(g.ID) FROM Game g WHERE g.Deal = "
                     "Game.Deal) THEN 'Open' ELSE 'Closed' END "
                     "WHERE (Room IS NULL OR Room = '' OR Room = '?') AND trim(Deal) <> '' AND Deal <> '?' "
                     "AND Deal IN (SELECT Deal FROM Game GROUP BY Deal HAVING count(*) > 1)"));
}

void TBridgeINI::AssignRooms() {
  const QStringList ids = CurrentGame.TableIDs;
  for (int i = 0; i < ids.size(); ++i) {
    const QString room = ReadGameField(ids.at(i), QStringLiteral("Room"), QString());
    if (!room.isEmpty() && room != QStringLiteral("?")) {
      continue;
    }
    const int k = i == 0 ? 0 : 1;
    TeamNames[size_t(k)] = ReadGameField(ids.at(i), QStringLiteral("North"), QString::number(i));
    // A write-protected file still shows rooms; they are only not stored.
    if (!IsReadOnly()) {
      UpdateGameField(ids.at(i), QStringLiteral("Room"), RoomNames[size_t(k)]);
    }
    if (ids.at(i) == CurrentGame.ID) {
      CurrentGame.Room = RoomNames[size_t(k)];
    }
  }
}

void TBridgeINI::SaveOptimumToSameDeals() {
  CurrentGame.OptimumResultTable = PackDDTable(CurrentGame.DDTable);
  // The blank parts contract and seats. Where the solver's "-" does that ("4S-NS",
  // "3NT-NS") it becomes the blank: the fixed position would cut "3NT" to "3N -NS".
  // A passed par ("pass", "Pass") has no seats to part.
  QString& par = CurrentGame.OptimumResult;
  const qsizetype dash = par.indexOf(QLatin1Char('-'));
  const qsizetype x = par.indexOf(QLatin1Char('X'));
  if (dash >= 0 && dash + 1 < par.size() && QStringView(u"NESW").contains(par.at(dash + 1))) {
    par[dash] = QLatin1Char(' ');
  } else if (!par.startsWith(QLatin1Char('p'), Qt::CaseInsensitive)) {
    if (x >= 0) {
      if (x + 1 < par.size()) {
        par[x + 1] = QLatin1Char(' ');
      }
    } else if (par.size() > 2) {
      par[2] = QLatin1Char(' ');
    }
  }
  for (const QString& id : CurrentGame.TableIDs) {
    UpdateGameField(id, QStringLiteral("OptimumResult"), CurrentGame.OptimumResult);
    UpdateGameField(id, QStringLiteral("OptimumScore"), CurrentGame.OptimumScore);
    UpdateGameField(id, QStringLiteral("OptimumResultTable"), CurrentGame.OptimumResultTable);
  }
}

std::array<QString, 2> TBridgeINI::TeamNamesOf(TBDB& AFile, const TFillRecord& AGame) {
  const QString ns = AFile.ReadData(AGame.ID, QStringLiteral("TeamNS"), QString());
  const QString ew = AFile.ReadData(AGame.ID, QStringLiteral("TeamEW"), QString());
  const uint8_t seat = AGame.FixedPlayerSeat();
  return seat == East || seat == West ? std::array<QString, 2>{ew, ns} : std::array<QString, 2>{ns, ew};
}

void TBridgeINI::GetTeamNames() {
  TeamNS = ReadData(CurrentGame.ID, QStringLiteral("TeamNS"), QString());
  if (!TeamNS.isEmpty() || TeamNames[0].isEmpty()) {
    TeamEW = ReadData(CurrentGame.ID, QStringLiteral("TeamEW"), QString());
    TeamNames = TeamNamesOf(*this, CurrentGame);
  }
}

bool TBridgeINI::GetOtherTableResult() {
  // The current game must be one of the two, else there is no "other" table.
  if (CurrentGame.TableIDs.size() != 2 || TableIndex < 0 || TableIndex > 1) {
    return false;
  }
  const QString other = CurrentGame.TableIDs.at(1 - TableIndex);
  OtherContractCode = uint8_t(TextToBid(ReadGameField(other, QStringLiteral("Contract"), QString())));
  OtherDeclarer = uint8_t(SeatFromText(ReadGameField(other, QStringLiteral("Declarer"), QString())));
  bool numeric = false;
  const int result = ReadGameField(other, QStringLiteral("Result"), QString()).trimmed().toInt(&numeric);
  OtherResult = numeric ? result : 0;
  return true;
}

// ---------------------------------------------------------------------------
// Notes and names

void TBridgeINI::LoadNotes() {
  Notes.clear();
  if (notesQuery_.Prepare(QStringLiteral("SELECT Key,Value FROM Data WHERE ID=?1 AND Key LIKE 'Note%'")) &&
      notesQuery_.BindID(1, CurrentGame.ID) && notesQuery_.Open()) {
    for (; !notesQuery_.Eof(); notesQuery_.Next()) {
      QString n = notesQuery_.Text(0).mid(4);
      if (n.size() == 1) {
        n.prepend(QLatin1Char('0'));
      }
      Notes << n + QLatin1Char(':') + notesQuery_.LongText(1);
    }
  }
  notesQuery_.Close();
}

void TBridgeINI::LoadPlayNotes() {
  PlayNotes.clear();
  if (notesQuery_.Prepare(
          QStringLiteral("SELECT Key,Value FROM Data WHERE ID=?1 AND Key LIKE 'PlayNote%' ORDER BY Key")) &&
      notesQuery_.BindID(1, CurrentGame.ID) && notesQuery_.Open()) {
    for (; !notesQuery_.Eof(); notesQuery_.Next()) {
      PlayNotes << notesQuery_.Text(0).mid(8) + QLatin1Char('=') + notesQuery_.LongText(1);
    }
  }
  notesQuery_.Close();
  PlayNotes.sort(Qt::CaseInsensitive);
}

void TBridgeINI::GetPlayerNames(const QString& AID, tPlayerNames& ANames) {
  if (AID == CurrentGame.ID) {
    ANames = {CurrentGame.North, CurrentGame.East, CurrentGame.South, CurrentGame.West};
    return;
  }
  ANames = {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
  if (notesQuery_.Prepare(QStringLiteral("SELECT North,East,South,West FROM Game WHERE ID=?1")) &&
      notesQuery_.BindID(1, AID) && notesQuery_.Open() && !notesQuery_.Eof()) {
    for (int seat = 0; seat < 4; ++seat) {
      ANames[size_t(seat)] = notesQuery_.Text(seat);
    }
  }
  notesQuery_.Close();
}

// ---------------------------------------------------------------------------
// The file

void TBridgeINI::FileCaption(QString& AText) const { AText = QFileInfo(FullName).completeBaseName(); }

void TBridgeINI::ReportErrors(QStringList* AList) {
  QString text = Tr("texts.db_errorsfound").arg(QString::number(Errors.size()), BareName) + QStringLiteral("\n\n");
  for (int i = 0; i < std::min<int>(4, int(Errors.size())); ++i) {
    text += Errors.at(i) + QLatin1Char('\n');
  }
  if (AList) {
    AList->append(text);
  } else {
    Feedback().Information(text);
  }
  Errors.clear();
}

// ---------------------------------------------------------------------------
// Auctions

bool TBridgeINI::IsAuctionEnded(const QStringList& ACalls) {
  if (ACalls.size() < 4) {
    return false;
  }
  if (ACalls.last() == QStringLiteral("AP")) {
    return true;
  }
  int passes = 0;
  for (qsizetype i = ACalls.size() - 1; i >= 0 && passes < 3; --i) {
    const QString& entry = ACalls.at(i);
    if (IsPassEntry(entry)) {
      ++passes;
    } else if (!IsAnnotation(entry)) {
      break;
    }
  }
  return passes == 3;
}

int AuctionGridColumnSeat(int BottomSeat, int Column) { return (BottomSeat + 1 + Column) & 3; }

int AuctionGridSeatColumn(int BottomSeat, int Seat) { return (Seat - BottomSeat + 3) & 3; }

bool TBridgeINI::SaveAuctionGrid(const QString& AID, const TAuctionGridCells& AGrid, int ABottomSeat) {
  // The grid's own filler cells carry an em dash (code 151 of the Windows code page).
  static const QChar fillers[] = {QChar(0x0097), QChar(0x2014)};
  QStringList calls;
  bool error = false;
  for (qsizetype row = 2; row < AGrid.size(); ++row) {
    const QStringList& cells = AGrid.at(row);
    for (int column = 0; column < 4 && column < cells.size(); ++column) {
      QString call = cells.at(column).trimmed();
      if (call.isEmpty() || call.contains(fillers[0]) || call.contains(fillers[1])) {
        continue;
      }
      if (calls.isEmpty()) {
        calls << SeatLetters[size_t(AuctionGridColumnSeat(ABottomSeat, column))];
      }
      const QString shown = call;
      call.replace(QLatin1Char('('), QLatin1Char('='));
      call.replace(QLatin1Char(')'), QLatin1Char('='));
      if (!IsGridCall(call)) {
        Feedback().Information(shown + QLatin1Char('\n') + TrBadBids);
        error = true;
      }
      calls << call;
    }
  }
  if (!error) {
    QString auction = CommaText(calls);
    auction.remove(QLatin1Char('!'));
    if (UpdateGameField(AID, QStringLiteral("Auction"), auction)) {
      Commit();
    }
  }
  return error;
}

// ---------------------------------------------------------------------------
// Texts of PBN sections

void TBridgeINI::TableToText(const QString& ATable, QString& AText) {
  QStringList lines = ATable.split(QLatin1Char('\r'));
  if (lines.size() > 1 && lines.last().trimmed().isEmpty()) {
    lines.removeLast();
  }
  AText.clear();
  if (lines.isEmpty()) {
    return;
  }
  QString header = lines.first();
  header.remove(QLatin1Char('\n'));
  QString first;
  for (const QString& item : SplitDelimitedText(header, QLatin1Char(';'))) {
    const qsizetype slash = item.indexOf(QLatin1Char('\\'));
    first += (slash >= 0 ? item.left(slash) : item) + QLatin1Char(' ');
  }
  AText += first + QLatin1Char('\n');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QString line = lines.at(i);
    line.remove(QLatin1Char('\n'));
    line.remove(QLatin1Char('"'));
    AText += line + QLatin1Char('\n');
  }
}

void TBridgeINI::PBNContractText(const QString& S, QString& R) {
  // A short text is kept, but "3T" is a no-trump contract all the same.
  if (S.size() < 2 || (S.size() == 2 && S.at(1) != QLatin1Char('T'))) {
    R = S;
    return;
  }
  R = S;
  R.remove(QLatin1Char('!'));
  if (R.size() >= 2 && R.at(1) == QLatin1Char('T')) {
    R = R.left(1) + QStringLiteral("NT") + R.mid(2);
  } else if (R.size() >= 3 && R.at(1) == QLatin1Char('N') && R.at(2) == QLatin1Char(' ')) {
    R = R.left(1) + QStringLiteral("NT") + R.mid(2);
  } else if (R.startsWith(QLatin1Char('P'))) {
    R.prepend(QLatin1Char('0'));
  }
}

bool IsAnnotation(const QString& S) {
  return S.startsWith(QLatin1Char('!')) || S.startsWith(QLatin1Char('=')) || S.startsWith(QLatin1Char('?'));
}

void StripParenPrefix(const QString& S, QString& R) {
  const qsizetype close = S.indexOf(QLatin1Char(')'));
  if (S.size() > 5 && S.startsWith(QLatin1Char('(')) && close >= 0 && close < 4) {
    R = S.mid(close + 1);
  } else {
    R = S;
  }
}
