// Looks into a deal file, or leaves it in a state, the way another program would.
#pragma once

#include "deals/deal_db.h"
#include "deals/sqlite_db.h"

#include <QFile>
#include <QString>

// The stored column text of a game; "<none>" when the game does not exist.
inline QString StoredColumn(TBDB& db, int id, const QString& column) {
  SqlQuery q(db.Connection);
  if (!q.Open(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Game WHERE ID=?"),
              {QString::number(id)}) ||
      q.Eof())
    return QStringLiteral("<none>");
  return q.LongText(0);
}

// The Data value stored under exactly this key; "<none>" when there is no such row.
inline QString StoredData(TBDB& db, int id, const QString& key) {
  SqlQuery q(db.Connection);
  if (!q.Open(QStringLiteral("SELECT Value FROM Data WHERE ID=? AND Key=?"), {QString::number(id), key}) ||
      q.Eof())
    return QStringLiteral("<none>");
  return q.LongText(0);
}

// Leaves the database file as a program stopped in the middle of the write AStatement
// leaves it: unchanged, with beside it the journal that SQLite plays back into whatever
// file of that name it opens next. AWork names a free file for the journal's copy.
inline bool LeaveUnfinishedJournal(const QString& AFile, const QString& AStatement, const QString& AWork) {
  const QString journal = AFile + QStringLiteral("-journal");
  {
    SqlDatabase db(AFile, SqlDatabase::OpenMode::ReadWrite);
    // Unsynced, the journal counts its pages from its size: complete at any moment.
    if (!db.ExecuteDirect(QStringLiteral("PRAGMA synchronous=OFF")) ||
        !db.ExecuteDirect(QStringLiteral("BEGIN")) || !db.ExecuteDirect(AStatement) ||
        !QFile::copy(journal, AWork) || !db.ExecuteDirect(QStringLiteral("ROLLBACK")))
      return false;
  }
  return QFile::rename(AWork, journal);
}
