#include "deals/scoreboard_rows.h"

#include "deals/results_link.h"

#include "deals/deal_db.h"
#include "deals/sqlite_db.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace {

// The row lookup keeps its statement compiled across pages; a page reads its rows
// one by one, so only the rows shown are read.
const QString kLookupSQL = QStringLiteral(
    "SELECT IDNo, Date, Board, Bottom, Partner, Opp1, Opp2, FPResult, FPScore, FPIMPs, OptimumResult, "
    "FPParScore, FPVsPar, DDBidding, DDPlay, FP FROM Game INNER JOIN Player ON ID = IDNo WHERE IDNo = ?1");

// The state of the file a kept result was read in: the same connection to the same
// file, with no change made through it since and none from elsewhere (the file's
// time). A result read in that state still holds.
struct TFileState {
  const SqlDatabase* db = nullptr;
  QString file;
  int64_t changes = -1;
  QDateTime modified;

  bool Current(SqlDatabase& ADatabase) const {
    return db == &ADatabase && file == ADatabase.FileName() && changes == ADatabase.TotalChanges() &&
           modified == QFileInfo(ADatabase.FileName()).lastModified();
  }
  void Take(SqlDatabase& ADatabase) {
    db = &ADatabase;
    file = ADatabase.FileName();
    changes = ADatabase.TotalChanges();
    modified = QFileInfo(file).lastModified();
  }
};

}  // namespace

const QStringList& TScoreBoardRows::Fields() {
  static const QStringList fields = {
      QStringLiteral("IDNo"),    QStringLiteral("Date"),          QStringLiteral("Board"),
      QStringLiteral("Bottom"),  QStringLiteral("Partner"),       QStringLiteral("Opp1"),
      QStringLiteral("Opp2"),    QStringLiteral("FPResult"),      QStringLiteral("FPScore"),
      QStringLiteral("FPIMPs"),  QStringLiteral("OptimumResult"), QStringLiteral("FPParScore"),
      QStringLiteral("FPVsPar"), QStringLiteral("DDBidding"),     QStringLiteral("DDPlay"),
      QStringLiteral("FP")};
  return fields;
}

TScoreBoardRows::TScoreBoardRows(SqlDatabase& ADatabase, const TMainQuery& AQuery) : db_(ADatabase) {
  QStringList values;
  SqlQuery list(db_);
  if (!list.Open(AQuery.SQL(TMainQuery::fmList, values), values)) {
    error_ = list.LastError();
    return;
  }
  for (; !list.Eof(); list.Next()) ids_.push_back(list.Integer(0));
  if (!list.LastError().isEmpty()) {
    error_ = list.LastError();
    ids_.clear();
    return;
  }
  valid_ = true;
}

int TScoreBoardRows::IndexOf(int64_t AID) const {
  const auto at = std::find(ids_.begin(), ids_.end(), AID);
  return at == ids_.end() ? -1 : int(at - ids_.begin());
}

TScoreBoardRows::~TScoreBoardRows() = default;

bool TScoreBoardRows::Fetch(int64_t First, int Count, std::vector<QStringList>& Rows) {
  Rows.clear();
  if (First < 0 || Count <= 0 || First >= int64_t(ids_.size())) return First >= 0;
  SqlQuery lookup(db_);
  if (!lookup.Prepare(kLookupSQL)) return false;
  const int columns = int(Fields().size());
  const int64_t last = std::min(First + Count, int64_t(ids_.size()));
  Rows.reserve(size_t(last - First));
  for (int64_t i = First; i < last; ++i) {
    if (!lookup.Bind(1, ids_[size_t(i)]) || !lookup.Open()) return false;
    QStringList row;
    row.reserve(columns);
    // A game deleted since the list was read shows empty in its place.
    for (int c = 0; c < columns; ++c) row << (lookup.Eof() ? QString() : lookup.Text(c));
    Rows.push_back(std::move(row));
    lookup.Close();
  }
  return true;
}

bool ReadScoreTotals(SqlDatabase& ADatabase, const TMainQuery& AQuery, TScoreTotals& ATotals) {
  ATotals = {};
  QStringList values;
  const QString sql = AQuery.SQL(TMainQuery::fmTotals, values);
  static TFileState read;
  static QString readSQL;
  static QStringList readValues;
  static TScoreTotals kept;
  if (read.Current(ADatabase) && readSQL == sql && readValues == values) {
    ATotals = kept;
    return true;
  }
  read = {};
  SqlQuery q(ADatabase);
  if (!q.Open(sql, values)) return false;
  if (q.Eof()) {
    read.Take(ADatabase);
    readSQL = sql;
    readValues = values;
    kept = ATotals;
    return true;
  }
  const auto number = [&](const char* name) {
    bool ok = false;
    const double v = QLocale::c().toDouble(q.Text(QString::fromLatin1(name)), &ok);
    return ok ? v : 0.0;
  };
  ATotals.c1 = q.Integer(QStringLiteral("C1"));
  ATotals.c2 = q.Integer(QStringLiteral("C2"));
  ATotals.c3 = q.Integer(QStringLiteral("C3"));
  ATotals.c4 = q.Integer(QStringLiteral("C4"));
  ATotals.t1 = number("T1");
  ATotals.t2 = number("T2");
  ATotals.t3 = number("T3");
  ATotals.t4 = number("T4");
  q.Close();
  read.Take(ADatabase);
  readSQL = sql;
  readValues = values;
  kept = ATotals;
  return true;
}

QString AverageText(double ATotal, int64_t ACount, int ADecimals) {
  if (ACount <= 0) return QStringLiteral("-");
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(ATotal / double(ACount), 'f', ADecimals);
}

std::array<QString, 4> AssignSeatNames(int AFP, const QString& ABottom, const QString& APartner,
                                       const QString& AOpp1, const QString& AOpp2) {
  switch (AFP) {
    case 0: return {APartner, ABottom, AOpp1, AOpp2};
    case 1: return {ABottom, APartner, AOpp1, AOpp2};
    case 2: return {AOpp2, AOpp1, ABottom, APartner};
    case 3: return {APartner, ABottom, AOpp2, AOpp1};
    default: return {AOpp1, AOpp2, APartner, ABottom};
  }
}

bool IsBottomName(const QString& AName, int AColumn, const QString& AFixedPlayerName) {
  if (AName.isEmpty()) return false;
  if (AName.compare(AFixedPlayerName, Qt::CaseInsensitive) == 0) return true;
  if (AFixedPlayerName.size() >= 3 && AFixedPlayerName.startsWith(QLatin1Char('*')))
    return QStringLiteral("--NSEW").indexOf(AFixedPlayerName.at(2)) + 1 == AColumn;
  return false;
}

QDate DateTextToDate(const QString& AText) {
  if (AText.size() < 10) return {};
  QString text = AText.left(10);
  text.replace(QLatin1Char('-'), QLatin1Char('.'));
  return QDate::fromString(text, QStringLiteral("yyyy.MM.dd"));
}

bool IsLiveLink(const QString& ALink, const QString& AResultsHost, const QDate& ADealDate,
                const QDate& AToday) {
  if (ALink.isEmpty()) return false;
  if (IsResultsLink(ALink, AResultsHost)) return true;
  // An unreadable date counts as old.
  return ADealDate.isValid() && ADealDate.daysTo(AToday) <= 90;
}

namespace {

constexpr int kLongestKept = 20;

// The longest values of each column of one table, read in a single pass: the
// scoreboard measures a dozen columns, and a pass of its own for each (with the
// distinct values sorted) took seconds on a file of a million games.
struct TLongestValues {
  const SqlDatabase* db = nullptr;
  QString file;
  int64_t changes = -1;
  QDateTime modified;
  QStringList fields;
  std::vector<QStringList> values;  // per field, at most kLongestKept, longest first

  bool Current(SqlDatabase& ADatabase) const {
    return db == &ADatabase && file == ADatabase.FileName() && changes == ADatabase.TotalChanges() &&
           modified == QFileInfo(ADatabase.FileName()).lastModified();
  }

  bool Read(SqlDatabase& ADatabase, const QString& ATable, const QStringList& AFields) {
    db = &ADatabase;
    file = ADatabase.FileName();
    changes = ADatabase.TotalChanges();
    modified = QFileInfo(file).lastModified();
    fields = AFields;
    values.assign(size_t(AFields.size()), {});
    std::vector<int> shortest(size_t(AFields.size()), 0);
    SqlQuery q(ADatabase);
    if (!q.Open(QStringLiteral("SELECT ") + AFields.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                ATable)) {
      db = nullptr;
      return false;
    }
    for (; !q.Eof(); q.Next()) {
      for (int c = 0; c < int(AFields.size()); ++c) {
        QStringList& kept = values[size_t(c)];
        const QByteArrayView bytes = q.TextBytes(c);
        // A text of fewer bytes than the shortest kept has fewer characters too.
        if (kept.size() == kLongestKept && bytes.size() <= shortest[size_t(c)]) continue;
        const QString v = QString::fromUtf8(bytes);
        if (kept.size() == kLongestKept && v.size() <= shortest[size_t(c)]) continue;
        // Distinct as the columns compare (NOCASE).
        bool seen = false;
        for (const QString& k : kept) seen = seen || k.compare(v, Qt::CaseInsensitive) == 0;
        if (seen) continue;
        if (kept.size() == kLongestKept) {
          int at = 0;
          for (int i = 1; i < kept.size(); ++i)
            if (kept.at(i).size() < kept.at(at).size()) at = i;
          kept[at] = v;
        } else {
          kept << v;
        }
        int least = int(kept.first().size());
        for (const QString& k : kept) least = std::min(least, int(k.size()));
        shortest[size_t(c)] = kept.size() == kLongestKept ? least : 0;
      }
    }
    if (!q.LastError().isEmpty()) {
      db = nullptr;
      return false;
    }
    for (QStringList& kept : values)
      std::stable_sort(kept.begin(), kept.end(),
                       [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return true;
  }

  // Null when the field is not one of those read.
  const QStringList* Of(const QString& AField) const {
    for (int i = 0; i < fields.size(); ++i)
      if (fields.at(i).compare(AField, Qt::CaseInsensitive) == 0) return &values[size_t(i)];
    return nullptr;
  }
};

}  // namespace

QStringList LongestFieldValues(SqlDatabase& ADatabase, const QString& AField) {
  // Each column is read from its own table: the widths need not follow the filter.
  static const QStringList gameFields = {QStringLiteral("Date"), QStringLiteral("Board"),
                                         QStringLiteral("OptimumResult")};
  static const QStringList playerFields = [] {
    QStringList f;
    for (const QString& name : PlayerColumnNames)
      if (name != QStringLiteral("FilterCodes")) f << name;
    return f;
  }();
  const bool game = gameFields.contains(AField);
  const QString table = game ? QStringLiteral("Game") : QStringLiteral("Player");
  // The fields of the scoreboard's columns are read together, once per state of the file.
  static TLongestValues gameValues, playerValues;
  TLongestValues& cache = game ? gameValues : playerValues;
  const QStringList& known = game ? gameFields : playerFields;
  if (known.contains(AField, Qt::CaseInsensitive)) {
    if (!cache.Current(ADatabase)) cache.Read(ADatabase, table, known);
    if (cache.Current(ADatabase))
      if (const QStringList* found = cache.Of(AField)) return *found;
  }
  QStringList values;
  SqlQuery q(ADatabase);
  if (!q.Open(QStringLiteral("SELECT DISTINCT ") + AField + QStringLiteral(", length(") + AField +
              QStringLiteral(") AS LEN FROM ") + table + QStringLiteral(" ORDER BY LEN DESC LIMIT 20")))
    return values;
  for (; !q.Eof(); q.Next()) values << q.Text(0);
  return values;
}

QList<int> UsedDDBiddingClasses(SqlDatabase& ADatabase) {
  static TFileState read;
  static QList<int> kept;
  if (read.Current(ADatabase)) return kept;
  read = {};
  QList<int> classes;
  SqlQuery q(ADatabase);
  if (!q.Open(QStringLiteral("SELECT DDBidding, count(*) AS KT FROM Player GROUP BY DDBidding")))
    return classes;
  for (; !q.Eof(); q.Next()) {
    bool ok = false;
    const int c = q.Text(0).toInt(&ok);
    if (ok && c >= 0 && c <= 24 && q.Integer(1) > 0) classes << c;
  }
  if (!q.LastError().isEmpty()) return classes;
  read.Take(ADatabase);
  kept = classes;
  return classes;
}

namespace {

int64_t CountGames(SqlDatabase& db, bool& ok) {
  SqlQuery q(db);
  ok = q.Open(QStringLiteral("SELECT count(*) FROM Game")) && !q.Eof();
  const int64_t n = ok ? q.Integer(0) : -1;
  q.Close();
  return n;
}

}  // namespace

bool BackupAndDeleteGames(TBDB& AFile, const QString& ABackupName, const QStringList& AIDs, QString& AError) {
  AError.clear();
  if (!AFile.IsValid() || AFile.IsReadOnly()) {
    AError = QStringLiteral("The deal file cannot be changed.");
    return false;
  }
  if (QFileInfo::exists(ABackupName)) {
    AError = QStringLiteral("The backup file exists already: ") + ABackupName;
    return false;
  }
  // Statements on a row keep a read lock the backup would wait for.
  AFile.DealListQuery.Close();
  AFile.GridQuery.Close();
  AFile.WorkQuery.Close();
  bool ok = false;
  const int64_t games = CountGames(AFile.Connection, ok);
  if (!ok || !AFile.Backup(ABackupName)) {
    AError = QStringLiteral("The backup copy could not be written: ") + ABackupName +
             (AFile.Connection.LastError().isEmpty() ? QString()
                                                     : QStringLiteral("\n") + AFile.Connection.LastError());
    return false;
  }
  {
    SqlDatabase copy(ABackupName, SqlDatabase::OpenMode::ReadOnly);
    bool read = false;
    const int64_t copied = copy.IsOpen() ? CountGames(copy, read) : -1;
    if (!read || copied != games) {
      AError = QStringLiteral("The backup copy could not be read back complete: ") + ABackupName;
      return false;
    }
  }
  if (!AFile.DeleteGames(AIDs)) {
    AFile.Rollback();
    AError = QStringLiteral("The deals could not be deleted; the file is unchanged.");
    return false;
  }
  return true;
}
