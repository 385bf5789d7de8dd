#include "deals/scoreboard_rows.h"

#include "deals/results_link.h"

#include "core/translations.h"
#include "deals/deal_db.h"
#include "deals/sqlite_db.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <algorithm>
#include <array>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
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
  // The list's order ends in the unique ID, so a sort shared among helper threads
  // lists the rows as one thread does, and a million rows sort sooner.
  const int threads = db_.SetSortThreads(4);
  const bool opened = list.Open(AQuery.SQL(TMainQuery::fmList, values), values);
  if (!opened) {
    db_.SetSortThreads(threads);
    error_ = list.LastError();
    return;
  }
  for (; !list.Eof(); list.Next()) ids_.push_back(list.Integer(0));
  db_.SetSortThreads(threads);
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

namespace {

// A read of the whole file started on a worker with a connection of its own, for the
// scoreboard to take up when it needs the result: the file's state when it began, what
// it was asked (totals: the statement with its values) and its result, empty when the
// read failed.
template <class T>
struct TPendingRead {
  std::future<std::optional<T>> result;
  TFileState state;
  QString key;

  bool Pending() const { return result.valid(); }
  // The result when the read was of AKey on the file as it still is; waits for it.
  std::optional<T> Take(SqlDatabase& ADatabase, const QString& AKey = {}) {
    if (!result.valid()) return std::nullopt;
    std::optional<T> got = result.get();
    if (!got || key != AKey || !state.Current(ADatabase)) return std::nullopt;
    return got;
  }
  // Starts ARead(connection) on a worker with a read-only connection of its own to
  // the file of ADatabase; a read that cannot start leaves nothing pending.
  template <class F>
  void Start(SqlDatabase& ADatabase, const QString& AKey, F ARead) {
    state.Take(ADatabase);
    key = AKey;
    const QString file = ADatabase.FileName();
    result = std::async(std::launch::async, [file, ARead]() -> std::optional<T> {
      SqlDatabase own(file, SqlDatabase::OpenMode::ReadOnly);
      if (!own.IsOpen()) return std::nullopt;
      return ARead(own);
    });
  }
};

std::optional<TScoreTotals> ReadTotalsFrom(SqlDatabase& ADatabase, const QString& ASQL,
                                           const QStringList& AValues) {
  TScoreTotals totals;
  SqlQuery q(ADatabase);
  if (!q.Open(ASQL, AValues)) return std::nullopt;
  if (q.Eof()) return totals;
  const auto number = [&](const char* name) {
    bool ok = false;
    const double v = QLocale::c().toDouble(q.Text(QString::fromLatin1(name)), &ok);
    return ok ? v : 0.0;
  };
  totals.c1 = q.Integer(QStringLiteral("C1"));
  totals.c2 = q.Integer(QStringLiteral("C2"));
  totals.c3 = q.Integer(QStringLiteral("C3"));
  totals.c4 = q.Integer(QStringLiteral("C4"));
  totals.t1 = number("T1");
  totals.t2 = number("T2");
  totals.t3 = number("T3");
  totals.t4 = number("T4");
  q.Close();
  return totals;
}

QString TotalsKey(const QString& ASQL, const QStringList& AValues) {
  return ASQL + QChar(0) + AValues.join(QChar(0)) + QChar(0) + QString::number(AValues.size());
}

struct TTotalsCache {
  TFileState read;
  QString key;
  TScoreTotals kept;
  TPendingRead<TScoreTotals> pending;
};
TTotalsCache& Totals() {
  static TTotalsCache cache;
  return cache;
}

}  // namespace

bool ReadScoreTotals(SqlDatabase& ADatabase, const TMainQuery& AQuery, TScoreTotals& ATotals) {
  ATotals = {};
  QStringList values;
  const QString sql = AQuery.SQL(TMainQuery::fmTotals, values);
  const QString key = TotalsKey(sql, values);
  TTotalsCache& cache = Totals();
  if (cache.pending.Pending()) {
    const TFileState began = cache.pending.state;
    if (std::optional<TScoreTotals> got = cache.pending.Take(ADatabase, key)) {
      cache.read = began;
      cache.key = key;
      cache.kept = *got;
    }
  }
  if (cache.read.Current(ADatabase) && cache.key == key) {
    ATotals = cache.kept;
    return true;
  }
  cache.read = {};
  const std::optional<TScoreTotals> got = ReadTotalsFrom(ADatabase, sql, values);
  if (!got) return false;
  ATotals = *got;
  cache.read.Take(ADatabase);
  cache.key = key;
  cache.kept = ATotals;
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
// Distinct texts a column pass remembers as seen: most columns repeat a few values
// over and over, and a value seen before changes nothing.
constexpr size_t kSeenKept = 4096;

struct TBytesHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
using TSeenTexts = std::unordered_set<std::string, TBytesHash, std::equal_to<>>;

// The longest values of each column of one table, read in a single pass: the
// scoreboard measures a dozen columns, and a pass of its own for each (with the
// distinct values sorted) took seconds on a file of a million games. The pass over
// table Player also gathers the DD-bidding classes its rows hold.
struct TLongestValues {
  QStringList fields;
  std::vector<QStringList> values;  // per field, at most kLongestKept, longest first
  QList<int> classes;               // the DD-bidding classes, ascending

  bool Read(SqlDatabase& ADatabase, const QString& ATable, const QStringList& AFields) {
    fields = AFields;
    values.assign(size_t(AFields.size()), {});
    classes.clear();
    std::vector<int> shortest(size_t(AFields.size()), 0);
    std::vector<TSeenTexts> seen(size_t(AFields.size()));
    int ddColumn = -1;
    for (int c = 0; c < AFields.size(); ++c)
      if (AFields.at(c).compare(QStringLiteral("DDBidding"), Qt::CaseInsensitive) == 0) ddColumn = c;
    TSeenTexts ddSeen;
    std::array<bool, 25> used{};
    SqlQuery q(ADatabase);
    if (!q.Open(QStringLiteral("SELECT ") + AFields.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                ATable))
      return false;
    for (; !q.Eof(); q.Next()) {
      for (int c = 0; c < int(AFields.size()); ++c) {
        QStringList& kept = values[size_t(c)];
        const QByteArrayView bytes = q.TextBytes(c);
        const std::string_view view(bytes.data(), size_t(bytes.size()));
        if (c == ddColumn && !ddSeen.contains(view)) {
          bool ok = false;
          const int k = QString::fromUtf8(bytes).toInt(&ok);
          if (ok && k >= 0 && k < int(used.size())) used[size_t(k)] = true;
          if (ddSeen.size() < kSeenKept) ddSeen.emplace(view);
        }
        // A text of fewer bytes than the shortest kept has fewer characters too.
        if (kept.size() == kLongestKept && bytes.size() <= shortest[size_t(c)]) continue;
        // The same text again was weighed already: kept, or beaten by one kept then,
        // and the shortest kept only grows.
        TSeenTexts& known = seen[size_t(c)];
        if (known.contains(view)) continue;
        if (known.size() < kSeenKept) known.emplace(view);
        const QString v = QString::fromUtf8(bytes);
        if (kept.size() == kLongestKept && v.size() <= shortest[size_t(c)]) continue;
        // Distinct as the columns compare (NOCASE).
        bool same = false;
        for (const QString& k : kept) same = same || k.compare(v, Qt::CaseInsensitive) == 0;
        if (same) continue;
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
    if (!q.LastError().isEmpty()) return false;
    for (QStringList& kept : values)
      std::stable_sort(kept.begin(), kept.end(),
                       [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (int k = 0; k < int(used.size()); ++k)
      if (used[size_t(k)]) classes << k;
    return true;
  }

  // Null when the field is not one of those read.
  const QStringList* Of(const QString& AField) const {
    for (int i = 0; i < fields.size(); ++i)
      if (fields.at(i).compare(AField, Qt::CaseInsensitive) == 0) return &values[size_t(i)];
    return nullptr;
  }
};

// The fields of the scoreboard's columns, read together from each table.
const QStringList& GameFields() {
  static const QStringList fields = {QStringLiteral("Date"), QStringLiteral("Board"),
                                     QStringLiteral("OptimumResult")};
  return fields;
}
const QStringList& PlayerFields() {
  static const QStringList fields = [] {
    QStringList f;
    for (const QString& name : PlayerColumnNames)
      if (name != QStringLiteral("FilterCodes")) f << name;
    return f;
  }();
  return fields;
}

// A table's longest values as last read, with the file's state then.
struct TLongestCache {
  TFileState read;
  TLongestValues kept;
  TPendingRead<TLongestValues> pending;

  // Current for the file as it is: taken from a read begun before, else read now.
  bool Ensure(SqlDatabase& ADatabase, const QString& ATable, const QStringList& AFields) {
    if (pending.Pending()) {
      const TFileState began = pending.state;
      if (std::optional<TLongestValues> got = pending.Take(ADatabase, ATable)) {
        read = began;
        kept = std::move(*got);
      }
    }
    if (read.Current(ADatabase)) return true;
    read = {};
    if (!kept.Read(ADatabase, ATable, AFields)) return false;
    read.Take(ADatabase);
    return true;
  }
};
TLongestCache& GameLongest() {
  static TLongestCache cache;
  return cache;
}
TLongestCache& PlayerLongest() {
  static TLongestCache cache;
  return cache;
}

}  // namespace

QStringList LongestFieldValues(SqlDatabase& ADatabase, const QString& AField) {
  // Each column is read from its own table: the widths need not follow the filter.
  const bool game = GameFields().contains(AField, Qt::CaseInsensitive);
  const QString table = game ? QStringLiteral("Game") : QStringLiteral("Player");
  TLongestCache& cache = game ? GameLongest() : PlayerLongest();
  const QStringList& known = game ? GameFields() : PlayerFields();
  if (known.contains(AField, Qt::CaseInsensitive) && cache.Ensure(ADatabase, table, known))
    if (const QStringList* found = cache.kept.Of(AField)) return *found;
  QStringList values;
  SqlQuery q(ADatabase);
  if (!q.Open(QStringLiteral("SELECT DISTINCT ") + AField + QStringLiteral(", length(") + AField +
              QStringLiteral(") AS LEN FROM ") + table + QStringLiteral(" ORDER BY LEN DESC LIMIT 20")))
    return values;
  for (; !q.Eof(); q.Next()) values << q.Text(0);
  return values;
}

QList<int> UsedDDBiddingClasses(SqlDatabase& ADatabase) {
  TLongestCache& cache = PlayerLongest();
  return cache.Ensure(ADatabase, QStringLiteral("Player"), PlayerFields()) ? cache.kept.classes
                                                                           : QList<int>();
}

void PrefetchScoreBoardReads(SqlDatabase& ADatabase, const TMainQuery& AQuery, bool AWidths) {
  // Another connection sees only what is committed, and a file in memory is no file.
  const QString file = ADatabase.FileName();
  if (!ADatabase.IsOpen() || ADatabase.HoldsWrites() || file.isEmpty() ||
      file == QStringLiteral(":memory:") || !QFileInfo(file).isFile())
    return;
  QStringList values;
  const QString sql = AQuery.SQL(TMainQuery::fmTotals, values);
  const QString key = TotalsKey(sql, values);
  TTotalsCache& totals = Totals();
  if (!totals.pending.Pending() && !(totals.read.Current(ADatabase) && totals.key == key))
    totals.pending.Start(ADatabase, key,
                         [sql, values](SqlDatabase& own) { return ReadTotalsFrom(own, sql, values); });
  const auto longest = [&](TLongestCache& cache, const QString& table, const QStringList& fields) {
    if (cache.pending.Pending() || cache.read.Current(ADatabase)) return;
    cache.pending.Start(ADatabase, table, [table, fields](SqlDatabase& own) -> std::optional<TLongestValues> {
      TLongestValues read;
      if (!read.Read(own, table, fields)) return std::nullopt;
      return read;
    });
  };
  if (!AWidths) return;
  longest(GameLongest(), QStringLiteral("Game"), GameFields());
  longest(PlayerLongest(), QStringLiteral("Player"), PlayerFields());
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
    AError = Tr("texts.sr_cannotchange");
    return false;
  }
  if (QFileInfo::exists(ABackupName)) {
    AError = Tr("texts.sr_backupexists").arg(ABackupName);
    return false;
  }
  // Statements on a row keep a read lock the backup would wait for.
  AFile.DealListQuery.Close();
  AFile.GridQuery.Close();
  AFile.WorkQuery.Close();
  bool ok = false;
  const int64_t games = CountGames(AFile.Connection, ok);
  if (!ok || !AFile.Backup(ABackupName)) {
    AError = Tr("texts.sr_backupnotwritten").arg(ABackupName) +
             (AFile.Connection.LastError().isEmpty() ? QString()
                                                     : QStringLiteral("\n") + AFile.Connection.LastError());
    return false;
  }
  {
    SqlDatabase copy(ABackupName, SqlDatabase::OpenMode::ReadOnly);
    bool read = false;
    const int64_t copied = copy.IsOpen() ? CountGames(copy, read) : -1;
    if (!read || copied != games) {
      AError = Tr("texts.sr_backupincomplete").arg(ABackupName);
      return false;
    }
  }
  if (!AFile.DeleteGames(AIDs)) {
    AFile.Rollback();
    AError = Tr("texts.sr_notdeleted");
    return false;
  }
  return true;
}
