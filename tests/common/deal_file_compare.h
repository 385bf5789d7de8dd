// Compares the games of two deal files column by column and Data row by Data row, as a
// round trip through another format must keep them.
#pragma once

#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/pbn_format.h"
#include "deals/sqlite_db.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One column or Data row that differs. `field` is the column name or "Data " + key, or
// "games" for a different number of games; `first` and `second` are the two values
// (for a Data row lost or added, the missing side is empty).
struct DealFileDifference {
  QString game;
  QString field;
  QString first;
  QString second;
};

struct DealFileDifferences {
  int games = 0;                    // games of the first file compared
  QStringList differences;          // one line per column or Data row that differs
  QList<DealFileDifference> items;  // the same, one entry per line
};

namespace deal_file_compare {

// "" and "?" both mean "no value".
inline QString Normal(const QString& value) { return value == QStringLiteral("?") ? QString() : value; }

// Data rows of one game, key -> value. Game 1's header comments lose the header lines an
// export writes, which are the one difference a round trip adds.
inline QMap<QString, QString> DataRows(SqlDatabase& db, const QString& id) {
  QMap<QString, QString> rows;
  SqlQuery q(db);
  if (q.Open(QStringLiteral("SELECT Key,Value FROM Data WHERE ID=?1"), {id})) {
    for (; !q.Eof(); q.Next()) rows.insert(q.LongText(0), q.LongText(1));
  }
  const auto header = rows.find(QStringLiteral("_HEADER"));
  if (header != rows.end()) {
    QStringList items = SplitCommaText(header.value());
    for (const char* mark : {"% PBN", "% EXPORT", "% Quorbel"}) {
      if (!items.isEmpty() && items.first().contains(QLatin1String(mark))) items.removeFirst();
    }
    if (items.isEmpty()) {
      rows.erase(header);
    } else {
      header.value() = PBNCommaText(items);
    }
  }
  return rows;
}

}  // namespace deal_file_compare

// Games are matched by position in ID order (a save renumbers them).
inline DealFileDifferences CompareDealFiles(const QString& first, const QString& second) {
  using namespace deal_file_compare;
  DealFileDifferences result;
  SqlDatabase a(first, SqlDatabase::OpenMode::ReadOnly), b(second, SqlDatabase::OpenMode::ReadOnly);
  const auto ids = [](SqlDatabase& db) {
    QStringList list;
    SqlQuery q(db);
    if (q.Open(QStringLiteral("SELECT ID FROM Game ORDER BY ID"))) {
      for (; !q.Eof(); q.Next()) list << q.Text(0);
    }
    return list;
  };
  const QStringList idsA = ids(a), idsB = ids(b);
  if (idsA.size() != idsB.size()) {
    result.differences << QStringLiteral("games: %1 against %2").arg(idsA.size()).arg(idsB.size());
    result.items.append(
        {QString(), QStringLiteral("games"), QString::number(idsA.size()), QString::number(idsB.size())});
  }
  SqlQuery qa(a), qb(b);
  for (qsizetype i = 0; i < idsA.size() && i < idsB.size(); ++i) {
    ++result.games;
    const QString where = QStringLiteral("game %1: ").arg(idsA.at(i));
    if (qa.Open(QStringLiteral("SELECT * FROM Game WHERE ID=?1"), {idsA.at(i)}) &&
        qb.Open(QStringLiteral("SELECT * FROM Game WHERE ID=?1"), {idsB.at(i)})) {
      for (int k = tpEvent; k <= tpDDLead; ++k) {
        const QString va = qa.LongText(TagNames[size_t(k)]), vb = qb.LongText(TagNames[size_t(k)]);
        if (Normal(va) != Normal(vb)) {
          result.differences << where + TagNames[size_t(k)] +
                                    QStringLiteral(": \"%1\" against \"%2\"").arg(va, vb);
          result.items.append({idsA.at(i), TagNames[size_t(k)], va, vb});
        }
      }
    }
    qa.Close();
    qb.Close();
    const QMap<QString, QString> da = DataRows(a, idsA.at(i)), db = DataRows(b, idsB.at(i));
    for (auto it = da.cbegin(); it != da.cend(); ++it) {
      if (!db.contains(it.key())) {
        if (Normal(it.value()).isEmpty()) continue;
        result.differences << where + QStringLiteral("Data %1 lost (\"%2\")").arg(it.key(), it.value());
        result.items.append({idsA.at(i), QStringLiteral("Data ") + it.key(), it.value(), QString()});
      } else if (Normal(db.value(it.key())) != Normal(it.value())) {
        result.differences << where + QStringLiteral("Data %1: \"%2\" against \"%3\"")
                                          .arg(it.key(), it.value(), db.value(it.key()));
        result.items.append({idsA.at(i), QStringLiteral("Data ") + it.key(), it.value(), db.value(it.key())});
      }
    }
    for (auto it = db.cbegin(); it != db.cend(); ++it) {
      if (!da.contains(it.key()) && !Normal(it.value()).isEmpty()) {
        result.differences << where + QStringLiteral("Data %1 added (\"%2\")").arg(it.key(), it.value());
        result.items.append({idsA.at(i), QStringLiteral("Data ") + it.key(), QString(), it.value()});
      }
    }
  }
  return result;
}
