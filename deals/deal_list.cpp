#include "deals/deal_list.h"

#include "deals/deal_db.h"
#include "deals/sqlite_db.h"

QString DefaultDealListSQL() { return DefaultMainQuerySQL(); }

bool TDealList::Load(SqlDatabase& ADatabase, const TMainQuery& AQuery) {
  QStringList values;
  const QString sql = AQuery.SQL(TMainQuery::fmDeals, values);
  return Load(ADatabase, sql, values);
}

bool OpenDealListQuery(TBDB& AFile) {
  QStringList values;
  const QString sql = AFile.DealListSQL.SQL(TMainQuery::fmDeals, values);
  return AFile.DealListQuery.Open(sql, values);
}

void TDealList::Clear() {
  rows_.clear();
  rowOfID_.clear();
  current_ = -1;
}

bool TDealList::Load(SqlDatabase& ADatabase, const QString& ASQL, const QStringList& AValues) {
  Clear();
  sql_ = ASQL;
  lastError_.clear();
  SqlQuery query(ADatabase);
  if (!query.Open(ASQL, AValues)) {
    lastError_ = query.LastError();
    return false;
  }
  const int idColumn = query.ColumnIndex(QStringLiteral("ID"));
  const int dateColumn = query.ColumnIndex(QStringLiteral("Date"));
  const int dealColumn = query.ColumnIndex(QStringLiteral("Deal"));
  if (idColumn < 0) {
    lastError_ = QStringLiteral("The deal list's query has no column ID.");
    return false;
  }
  for (; !query.Eof(); query.Next()) {
    TRow row{query.Text(idColumn), dateColumn < 0 ? QString() : query.Text(dateColumn),
             dealColumn < 0 ? QString() : query.Text(dealColumn)};
    rows_.push_back(std::move(row));
  }
  if (!query.LastError().isEmpty()) {
    lastError_ = query.LastError();
    Clear();
    return false;
  }
  // An ID the query yields twice (a scoreboard query may join more than one row
  // per game) is located at its first row, as a walk from the top would find it.
  rowOfID_.clear();
  rowOfID_.reserve(qsizetype(rows_.size()));
  for (int i = int(rows_.size()) - 1; i >= 0; --i) rowOfID_.insert(rows_[size_t(i)].ID, i);
  query.Close();
  if (!rows_.empty()) current_ = 0;
  return true;
}

QString TDealList::CurrentID() const { return IsEmpty() ? QString() : Current().ID; }
QString TDealList::CurrentDeal() const { return IsEmpty() ? QString() : Current().Deal; }

bool TDealList::First() {
  if (IsEmpty() || current_ == 0) return false;
  current_ = 0;
  return true;
}

bool TDealList::Last() {
  if (IsEmpty() || AtLast()) return false;
  current_ = Count() - 1;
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

int TDealList::IndexOf(const QString& AID) const { return rowOfID_.value(AID, -1); }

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
