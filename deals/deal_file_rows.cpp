#include "deals/deal_file_rows.h"

#include "deals/sqlite_db.h"

namespace {

// The query without a trailing ";" and blanks, so that it can stand inside another.
QString Bare(const QString& sql) {
  QString s = sql.trimmed();
  while (s.endsWith(QLatin1Char(';'))) s = s.left(s.size() - 1).trimmed();
  return s;
}

}  // namespace

bool TDealFileRows::ColumnNames(const QString& Sql, QStringList& Names) {
  Names.clear();
  SqlQuery q(connection_);
  if (!q.Prepare(Bare(Sql) + QStringLiteral(" LIMIT 0"))) return false;
  for (int c = 0; c < q.ColumnCount(); ++c) Names << q.ColumnName(c);
  return true;
}

int64_t TDealFileRows::RowCount(const QString& Sql) {
  SqlQuery q(connection_);
  if (!q.Open(QStringLiteral("SELECT count(*) FROM (") + Bare(Sql) + QLatin1Char(')'))) return -1;
  return q.Eof() ? 0 : q.Integer(0);
}

bool TDealFileRows::FetchRows(const QString& Sql, int64_t First, int Count, std::vector<QStringList>& Rows) {
  Rows.clear();
  SqlQuery q(connection_);
  if (!q.Prepare(QStringLiteral("SELECT * FROM (") + Bare(Sql) + QStringLiteral(") LIMIT ?1 OFFSET ?2")) ||
      !q.Bind(1, int64_t(Count)) || !q.Bind(2, First) || !q.Open())
    return false;
  const int columns = q.ColumnCount();
  for (; !q.Eof(); q.Next()) {
    QStringList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) row << q.LongText(c);
    Rows.push_back(std::move(row));
  }
  return true;
}

bool TDealFileRows::ForEachRow(const QString& Sql, const std::function<bool(const QStringList&)>& Row) {
  SqlQuery q(connection_);
  if (!q.Open(Bare(Sql))) return false;
  const int columns = q.ColumnCount();
  QStringList row;
  for (; !q.Eof(); q.Next()) {
    row.clear();
    for (int c = 0; c < columns; ++c) row << q.LongText(c);
    if (!Row(row)) break;
  }
  return q.LastError().isEmpty();
}

namespace {

struct TWord {
  qsizetype at;
  QString upper;
  int depth;
};

// The words of a query outside texts and quoted names, with their bracket depth;
// false when its quotes or brackets do not close.
bool Words(const QString& sql, std::vector<TWord>& words, std::vector<qsizetype>& topCommas) {
  QChar quote;
  int depth = 0;
  auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
      quote = c;
    } else if (c == QLatin1Char('[')) {
      quote = QLatin1Char(']');
    } else if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')')) {
      if (--depth < 0) return false;
    } else if (c == QLatin1Char(',') && depth == 0) {
      topCommas.push_back(i);
    } else if (c == QLatin1Char('-') && sql.mid(i, 2) == QStringLiteral("--")) {
      return false;  // comments are not worth following here
    } else if (c == QLatin1Char('/') && sql.mid(i, 2) == QStringLiteral("/*")) {
      return false;
    } else if (identChar(c) && (i == 0 || !identChar(sql.at(i - 1)))) {
      qsizetype j = i;
      while (j < sql.size() && identChar(sql.at(j))) ++j;
      words.push_back({i, sql.mid(i, j - i).toUpper(), depth});
    }
  }
  return quote.isNull() && depth == 0;
}

// The parts of a keyable query: its column list, its FROM item and the name its
// rows' keys are qualified by, and the rest (WHERE, ORDER BY, LIMIT).
struct TKeyedQuery {
  QString columns, from, qualifier, rest;
};

bool SplitKeyable(const QString& sql, TKeyedQuery& q) {
  std::vector<TWord> words;
  std::vector<qsizetype> commas;
  if (!Words(sql, words, commas) || words.empty() || words[0].at != 0 ||
      words[0].upper != QStringLiteral("SELECT"))
    return false;
  // Anything that makes a result row other than one table row keeps OFFSET paging.
  static const QStringList notKeyable = {QStringLiteral("DISTINCT"),
                                         QStringLiteral("GROUP"),
                                         QStringLiteral("HAVING"),
                                         QStringLiteral("WINDOW"),
                                         QStringLiteral("OVER"),
                                         QStringLiteral("FILTER"),
                                         QStringLiteral("UNION"),
                                         QStringLiteral("INTERSECT"),
                                         QStringLiteral("EXCEPT"),
                                         QStringLiteral("VALUES"),
                                         QStringLiteral("JOIN"),
                                         QStringLiteral("COUNT"),
                                         QStringLiteral("SUM"),
                                         QStringLiteral("AVG"),
                                         QStringLiteral("MIN"),
                                         QStringLiteral("MAX"),
                                         QStringLiteral("TOTAL"),
                                         QStringLiteral("GROUP_CONCAT"),
                                         QStringLiteral("STRING_AGG"),
                                         QStringLiteral("JSON_GROUP_ARRAY"),
                                         QStringLiteral("JSON_GROUP_OBJECT"),
                                         QStringLiteral("WITH"),
                                         QStringLiteral("RANDOM"),
                                         QStringLiteral("ROWID"),
                                         QStringLiteral("_ROWID_"),
                                         QStringLiteral("OID")};
  qsizetype from = -1, restAt = sql.size();
  for (const TWord& w : words) {
    if (notKeyable.contains(w.upper)) return false;
    if (w.depth != 0) continue;
    if (w.upper == QStringLiteral("FROM")) {
      if (from >= 0) return false;
      from = w.at;
    } else if (from >= 0 && restAt == sql.size() &&
               (w.upper == QStringLiteral("WHERE") || w.upper == QStringLiteral("ORDER") ||
                w.upper == QStringLiteral("LIMIT"))) {
      restAt = w.at;
    }
  }
  if (from < 0) return false;
  for (qsizetype c : commas)
    if (c > from && c < restAt) return false;  // more than one table
  q.columns = sql.mid(6, from - 6).trimmed();
  q.from = sql.mid(from + 4, restAt - from - 4).trimmed();
  q.rest = sql.mid(restAt);
  if (q.columns.isEmpty() || q.from.contains(QLatin1Char('('))) return false;
  // A table, maybe with an alias: "Game", "Game g", "Game AS g".
  const QStringList parts = q.from.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.size() == 1 || parts.size() == 2)
    q.qualifier = parts.last();
  else if (parts.size() == 3 && parts[1].compare(QStringLiteral("AS"), Qt::CaseInsensitive) == 0)
    q.qualifier = parts.last();
  else
    return false;
  return !q.from.contains(QLatin1Char('\t')) && !q.from.contains(QLatin1Char('\n')) &&
         !q.from.contains(QLatin1Char('\r'));
}

// Paging by key: the keys in the query's order, read when it was opened; a page
// reads its rows one by one through the table's key. A row deleted since shows
// empty in its place.
class TKeyPages : public TRowPages {
 public:
  TKeyPages(SqlDatabase& connection, QString rowSql, std::vector<int64_t> keys)
      : connection_(connection), rowSql_(std::move(rowSql)), keys_(std::move(keys)) {}
  int64_t Count() const override { return int64_t(keys_.size()); }
  bool Fetch(int64_t First, int Count, std::vector<QStringList>& Rows) override {
    Rows.clear();
    if (First < 0 || Count <= 0 || First >= int64_t(keys_.size())) return First >= 0;
    SqlQuery q(connection_);
    if (!q.Prepare(rowSql_)) return false;
    const int columns = q.ColumnCount();
    const int64_t last = std::min(First + Count, int64_t(keys_.size()));
    Rows.reserve(size_t(last - First));
    for (int64_t i = First; i < last; ++i) {
      if (!q.Bind(1, keys_[size_t(i)])) return false;
      q.Open();
      QStringList row;
      row.reserve(columns);
      for (int c = 0; c < columns; ++c) row << (q.Eof() ? QString() : q.LongText(c));
      if (!q.LastError().isEmpty()) return false;
      Rows.push_back(std::move(row));
      q.Close();  // a stepped statement takes no new key until it is reset
    }
    return true;
  }

 private:
  SqlDatabase& connection_;
  QString rowSql_;
  std::vector<int64_t> keys_;
};

}  // namespace

// The key that finds a row of the query's table again: its one-column integer
// primary key when it has one, as the deal file's Game table (a game written again is
// replaced by a row with a new rowid, its ID stays), else the rowid.
QString TDealFileRows::RowKey(const QString& Table, const QString& Qualifier) {
  QString schema, table = Table;
  if (const qsizetype dot = Table.indexOf(QLatin1Char('.')); dot >= 0) {
    schema = Table.left(dot);
    table = Table.mid(dot + 1);
  }
  SqlQuery info(connection_);
  QStringList names;
  QString type;
  if (info.Prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?1") +
                   (schema.isEmpty() ? QStringLiteral(")") : QStringLiteral(", ?2)")) +
                   QStringLiteral(" WHERE pk > 0")) &&
      info.Bind(1, table) && (schema.isEmpty() || info.Bind(2, schema)) && info.Open())
    for (; !info.Eof(); info.Next()) {
      names << info.Text(0);
      type = info.Text(1);
    }
  if (names.size() == 1 && type.contains(QStringLiteral("INT"), Qt::CaseInsensitive))
    return Qualifier + QStringLiteral(".\"") +
           QString(names[0]).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
  return Qualifier + QStringLiteral(".rowid");
}

std::unique_ptr<TRowPages> TDealFileRows::OpenPages(const QString& Sql) {
  const QString sql = Bare(Sql);
  TKeyedQuery parts;
  if (SplitKeyable(sql, parts)) {
    // The key is read as one more column after the query's own, so its ORDER BY
    // means the same (positions and column aliases included).
    const QString key =
        RowKey(parts.from.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty), parts.qualifier);
    const QString rowSql = QStringLiteral("SELECT ") + parts.columns + QStringLiteral(" FROM ") + parts.from +
                           QStringLiteral(" WHERE ") + key + QStringLiteral(" = ?1");
    SqlQuery keys(connection_);
    SqlQuery row(connection_);
    if (keys.Prepare(QStringLiteral("SELECT ") + parts.columns + QStringLiteral(", ") + key +
                     QStringLiteral(", typeof(") + key + QStringLiteral(") = 'integer' FROM ") + parts.from +
                     QLatin1Char(' ') + parts.rest) &&
        row.Prepare(rowSql) && keys.ColumnCount() == row.ColumnCount() + 2 && keys.Open()) {
      const int k = keys.ColumnCount() - 2;
      std::vector<int64_t> found;
      bool whole = true;  // every key an integer that finds its row
      for (; whole && !keys.Eof(); keys.Next()) {
        whole = keys.Integer(k + 1) == 1;
        found.push_back(keys.Integer(k));
      }
      if (whole && keys.LastError().isEmpty())
        return std::make_unique<TKeyPages>(connection_, rowSql, std::move(found));
    }
  }
  return std::make_unique<TOffsetRowPages>(*this, Sql);
}
