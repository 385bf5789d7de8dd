/*
 * Collects the IDs of the games a scope covers, each once, in the order first met. ssDealList runs
 * the file's deal-list query in its deals form with its bound values, and ssWholeFile takes every
 * game of table Game by ascending ID. Any other scope checks the current ID or the listed IDs one
 * by one against table Game. A failed query returns the IDs found up to then.
 */
#include "deals/deal_scope.h"

#include "deals/deal_db.h"

#include <QSet>

QList<int64_t> ScopeGameIDs(TBDB& ADealFile, int AScope, const QString& ACurrentID,
                            const QStringList& AListedIDs) {
  QList<int64_t> ids;
  QSet<int64_t> seen;
  const auto add = [&](int64_t id) {
    if (!seen.contains(id)) {
      seen.insert(id);
      ids.append(id);
    }
  };
  SqlQuery query(ADealFile.Connection);
  if (AScope == ssDealList) {
    QStringList values;
    const QString sql = ADealFile.DealListSQL.SQL(TMainQuery::fmDeals, values);
    if (query.Open(sql, values)) {
      // The column is found by name; with no ID column the list stays empty.
      const int column = query.ColumnIndex(QStringLiteral("ID"));
      for (; column >= 0 && !query.Eof(); query.Next()) {
        add(query.Integer(column));
      }
    }
    return ids;
  }
  if (AScope == ssWholeFile) {
    if (query.Open(QStringLiteral("SELECT ID FROM Game ORDER BY ID ASC"))) {
      for (; !query.Eof(); query.Next()) {
        add(query.Integer(0));
      }
    }
    return ids;
  }
  const QStringList wanted = AScope == ssCurrentGame ? QStringList{ACurrentID} : AListedIDs;
  if (!query.Prepare(QStringLiteral("SELECT ID FROM Game WHERE ID=?1"))) {
    return ids;
  }
  for (const QString& text : wanted) {
    bool ok = false;
    // Texts that are no whole number, and IDs with no Game row, are left out.
    const int64_t id = text.trimmed().toLongLong(&ok);
    if (ok && query.Prepare(QStringLiteral("SELECT ID FROM Game WHERE ID=?1")) && query.Bind(1, id) &&
        query.Open() && !query.Eof()) {
      add(id);
    }
    query.Close();
  }
  return ids;
}
