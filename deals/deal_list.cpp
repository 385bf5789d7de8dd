#include "deals/deal_list.h"

#include "deals/deal_db.h"
#include "deals/sqlite_db.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {

// The first step: enough for the first screens of moves, read before the first deal
// shows. Later steps are larger; each is one statement run to its LIMIT.
constexpr int kFirstStep = 512;
constexpr int kStep = 4096;

}  // namespace

QString DefaultDealListSQL() { return DefaultMainQuerySQL(); }

bool OpenDealListQuery(TBDB& AFile) {
  QStringList values;
  const QString sql = AFile.DealListSQL.SQL(TMainQuery::fmDeals, values);
  return AFile.DealListQuery.Open(sql, values);
}

void TDealList::Clear() {
  ids_.clear();
  ids_.shrink_to_fit();
  oddIDs_.clear();
  rowOfID_.clear();
  rowOfID_.shrink_to_fit();
  current_ = -1;
  complete_ = true;
  ascendingIDs_ = false;
  stepSQL_.clear();
  stepValues_.clear();
}

bool TDealList::ParseID(const QString& AText, int64_t& AID) {
  // Only the canonical text of a number: "06" or " 6" name another ID.
  bool ok = false;
  const qlonglong n = AText.toLongLong(&ok);
  if (!ok || QString::number(n) != AText) return false;
  AID = n;
  return true;
}

bool TDealList::Load(SqlDatabase& ADatabase, const QString& ASQL, const QStringList& AValues) {
  Clear();
  db_ = &ADatabase;
  sql_ = ASQL;
  lastError_.clear();
  SqlQuery query(ADatabase);
  if (!query.Open(ASQL, AValues)) {
    lastError_ = query.LastError();
    return false;
  }
  const int idColumn = query.ColumnIndex(QStringLiteral("ID"));
  if (idColumn < 0) {
    lastError_ = QStringLiteral("The deal list's query has no column ID.");
    return false;
  }
  for (; !query.Eof(); query.Next()) {
    const QString text = query.Text(idColumn);
    int64_t id = 0;
    if (!ParseID(text, id)) {
      oddIDs_.emplace_back(int(ids_.size()), text);
      id = 0;
    }
    ids_.push_back(id);
  }
  if (!query.LastError().isEmpty()) {
    lastError_ = query.LastError();
    Clear();
    return false;
  }
  query.Close();
  IndexRows();
  if (!ids_.empty()) current_ = 0;
  return true;
}

void TDealList::IndexRows() {
  rowOfID_.clear();
  rowOfID_.reserve(ids_.size());
  for (size_t i = 0; i < ids_.size(); ++i) rowOfID_.emplace_back(ids_[i], int(i));
  // Stable on equal IDs: the first row of an ID the query yields twice comes first.
  std::sort(rowOfID_.begin(), rowOfID_.end());
}

bool TDealList::Load(SqlDatabase& ADatabase, const TMainQuery& AQuery) {
  QStringList values;
  const QString sql = AQuery.SQL(TMainQuery::fmDeals, values);
  if (AQuery.OrderBy != TMainQuery::DefaultOrder()) return Load(ADatabase, sql, values);
  Clear();
  db_ = &ADatabase;
  sql_ = sql;
  lastError_.clear();
  // Game drives the join in ID order (CROSS JOIN fixes the order of the loop), so a
  // step starts in the ID index where the last ended and stops at its LIMIT instead
  // of sorting what the filter leaves.
  QStringList where;
  stepSQL_ =
      QStringLiteral("SELECT ID FROM Game CROSS JOIN Player ON ID = IDNo WHERE ") + AQuery.Where(where);
  stepValues_ = where;
  stepSQL_ += QStringLiteral(" AND ID > ?%1 AND ID <= ?%2 ORDER BY ID ASC LIMIT ?%3")
                  .arg(where.size() + 1)
                  .arg(where.size() + 2)
                  .arg(where.size() + 3);
  ascendingIDs_ = true;
  complete_ = false;
  // IDs that are no whole numbers (no program writes them) sort after every number:
  // such a file is read whole, in the order of the query.
  {
    SqlQuery last(ADatabase);
    if (last.Open(QStringLiteral("SELECT ID FROM Game ORDER BY ID DESC LIMIT 1")) && !last.Eof()) {
      int64_t id = 0;
      if (!ParseID(last.Text(0), id)) {
        last.Close();
        return Load(ADatabase, sql, values);
      }
    }
    last.Close();
  }
  if (!ReadStep(kFirstStep)) return false;
  if (!ids_.empty()) current_ = 0;
  return true;
}

bool TDealList::LoadAllGames(SqlDatabase& ADatabase) {
  Clear();
  db_ = &ADatabase;
  sql_ = QStringLiteral("SELECT ID,Date,Deal FROM Game ORDER BY ID ASC");
  lastError_.clear();
  {
    SqlQuery last(ADatabase);
    if (last.Open(QStringLiteral("SELECT ID FROM Game ORDER BY ID DESC LIMIT 1")) && !last.Eof()) {
      int64_t id = 0;
      if (!ParseID(last.Text(0), id)) {
        last.Close();
        return Load(ADatabase, sql_);
      }
    }
    last.Close();
  }
  stepSQL_ = QStringLiteral("SELECT ID FROM Game WHERE ID > ?1 AND ID <= ?2 ORDER BY ID ASC LIMIT ?3");
  ascendingIDs_ = true;
  complete_ = false;
  if (!ReadStep(kFirstStep)) return false;
  if (!ids_.empty()) current_ = 0;
  return true;
}

bool TDealList::ReadStep(int AMaxRows, int64_t AUpTo) {
  if (complete_ || !db_) return true;
  SqlQuery query(*db_);
  if (!query.Prepare(stepSQL_) || !query.BindAll(stepValues_)) {
    lastError_ = query.LastError();
    complete_ = true;
    return false;
  }
  const int n = int(stepValues_.size());
  const int64_t after = ids_.empty() ? INT64_MIN : ids_.back();
  const int64_t upTo = AUpTo < 0 ? INT64_MAX : AUpTo;
  query.Bind(n + 1, after);
  query.Bind(n + 2, upTo);
  query.Bind(n + 3, int64_t(AMaxRows < 0 ? -1 : AMaxRows));
  if (!query.Open()) {
    lastError_ = query.LastError();
    complete_ = true;
    return false;
  }
  int read = 0;
  for (; !query.Eof(); query.Next(), ++read) ids_.push_back(query.Integer(0));
  const bool failed = !query.LastError().isEmpty();
  if (failed) lastError_ = query.LastError();
  query.Close();
  // A step that stopped short of its LIMIT without a bound of its own reached the end.
  if (failed || (AUpTo < 0 && (AMaxRows < 0 || read < AMaxRows))) complete_ = true;
  return !failed;
}

bool TDealList::LoadMore(std::chrono::milliseconds ABudget) {
  QElapsedTimer clock;
  clock.start();
  // At least one step, however short the budget.
  do {
    if (!complete_ && !ReadStep(kStep)) break;
  } while (!complete_ && clock.elapsed() < ABudget.count());
  return !complete_;
}

int TDealList::Count() {
  while (!complete_) ReadStep(-1);
  return int(ids_.size());
}

QString TDealList::IDText(int AIndex) const {
  if (!oddIDs_.empty()) {
    const auto odd =
        std::lower_bound(oddIDs_.begin(), oddIDs_.end(), AIndex,
                         [](const std::pair<int, QString>& e, int row) { return e.first < row; });
    if (odd != oddIDs_.end() && odd->first == AIndex) return odd->second;
  }
  return QString::number(ids_[size_t(AIndex)]);
}

TDealList::TRow TDealList::Row(int AIndex) const {
  TRow row;
  if (AIndex < 0 || AIndex >= int(ids_.size())) return row;
  row.ID = IDText(AIndex);
  if (!db_) return row;
  SqlQuery query(*db_);
  if (query.Prepare(QStringLiteral("SELECT Date, Deal FROM Game WHERE ID = ?1")) && query.BindID(1, row.ID) &&
      query.Open() && !query.Eof()) {
    row.Date = query.Text(0);
    row.Deal = query.LongText(1);
  }
  query.Close();
  return row;
}

QString TDealList::CurrentID() const { return IsEmpty() ? QString() : IDText(current_); }
QString TDealList::CurrentDeal() const { return IsEmpty() ? QString() : Current().Deal; }

bool TDealList::AtLast() {
  if (current_ + 1 >= int(ids_.size())) ReadStep(kStep);
  return current_ + 1 >= int(ids_.size());
}

bool TDealList::First() {
  if (IsEmpty() || current_ == 0) return false;
  current_ = 0;
  return true;
}

bool TDealList::Last() {
  if (IsEmpty()) return false;
  Count();
  if (current_ + 1 >= int(ids_.size())) return false;
  current_ = int(ids_.size()) - 1;
  return true;
}

bool TDealList::Next() {
  if (IsEmpty() || AtLast()) return false;
  ++current_;
  return true;
}

bool TDealList::Prior() {
  if (IsEmpty() || AtFirst()) return false;
  --current_;
  return true;
}

int TDealList::IndexOf(const QString& AID) {
  for (size_t i = 0; i < oddIDs_.size(); ++i)
    if (oddIDs_[i].second == AID) return oddIDs_[i].first;
  int64_t id = 0;
  if (!ParseID(AID, id)) return -1;
  if (ascendingIDs_) {
    // Read on only as far as the ID itself.
    if (!complete_ && (ids_.empty() || ids_.back() < id)) ReadStep(-1, id);
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    return at != ids_.end() && *at == id ? int(at - ids_.begin()) : -1;
  }
  const auto at = std::lower_bound(rowOfID_.begin(), rowOfID_.end(), std::make_pair(id, -1));
  if (at == rowOfID_.end() || at->first != id) return -1;
  // A row whose ID is no number was entered as 0 and does not count.
  for (auto e = at; e != rowOfID_.end() && e->first == id; ++e)
    if (id != 0 || IDText(e->second) == AID) return e->second;
  return -1;
}

bool TDealList::Locate(const QString& AID) {
  const int row = IndexOf(AID);
  if (row < 0) return false;
  current_ = row;
  return true;
}

void TDealList::StepToNextDeal(const QString& APreviousDeal) {
  QString target = APreviousDeal;
  while (target == APreviousDeal && Next()) target = Current().Deal;
}

void TDealList::StepToPriorDeal(const QString& APreviousDeal) {
  QString target = APreviousDeal;
  while (target == APreviousDeal && Prior()) target = Current().Deal;
}

bool TBDB::RunDealList() {
  if (!IsValid()) {
    DealList.Clear();
    return false;
  }
  return DealList.Load(Connection, DealListSQL);
}
