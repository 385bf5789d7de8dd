// Small deal files for the main window's tests: games with chosen deals, dates and
// South players, converted from PBN and given Player rows, so the deal list the
// window walks holds them.
#pragma once

#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <random>
#include <vector>

struct TTestGame {
  QString Deal;  // "A".."Z": one of the helper's deals; the same letter, the same deal
  QString South;
  QString Date = QStringLiteral("2024.01.01");
};

// A full deal from a seed, in PBN form, always the same for the same seed.
inline QString SeededDeal(unsigned seed) {
  std::vector<int> cards(52);
  for (int i = 0; i < 52; ++i) cards[size_t(i)] = i;
  std::mt19937 random(seed);
  std::shuffle(cards.begin(), cards.end(), random);
  static const char kRanks[] = "AKQJT98765432";
  QStringList hands;
  for (int hand = 0; hand < 4; ++hand) {
    std::vector<int> held(cards.begin() + hand * 13, cards.begin() + hand * 13 + 13);
    std::sort(held.begin(), held.end());
    QStringList suits;
    for (int suit = 0; suit < 4; ++suit) {
      QString s;
      for (int c : held)
        if (c / 13 == suit) s += QLatin1Char(kRanks[c % 13]);
      suits << s;
    }
    hands << suits.join(QLatin1Char('.'));
  }
  return QStringLiteral("N:") + hands.join(QLatin1Char(' '));
}

inline QString GamesPbn(const std::vector<TTestGame>& games) {
  QString text;
  int board = 1;
  for (const TTestGame& g : games) {
    text += QStringLiteral(
                "[Event \"Club\"]\n[Date \"%1\"]\n[Board \"%2\"]\n[West \"Wendy\"]\n[North \"Nora\"]\n"
                "[East \"Ed\"]\n[South \"%3\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"%4\"]\n"
                "[Scoring \"IMP\"]\n[Declarer \"S\"]\n[Contract \"3NT\"]\n[Result \"9\"]\n\n")
                .arg(g.Date, QString::number(board++), g.South, SeededDeal(unsigned(g.Deal.at(0).unicode())));
  }
  return text;
}

// Writes the games as Folder/Name.pbn, converts them into Folder/Name.sql and gives
// every game a Player row (FP "0"). Returns the .sql name.
inline QString MakeDealFile(const QString& Folder, const QString& Name, const std::vector<TTestGame>& games) {
  const QString pbn = QDir(Folder).filePath(Name + QStringLiteral(".pbn"));
  QFile f(pbn);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  f.write(GamesPbn(games).toUtf8());
  f.close();
  const QString sql = QDir(Folder).filePath(Name + QStringLiteral(".sql"));
  {
    TBridgeINI file(pbn, false);
    // Filter codes as wide as the program writes them, or the next opening takes the
    // table for one of an older layout and drops it.
    const QString codes(FilterCodesWidth - 2, QLatin1Char('0'));
    SqlQuery insert(file.Connection);
    if (!file.IsValid() || !file.CreatePlayerTable() ||
        !insert.Exec(
            QStringLiteral("INSERT INTO Player (IDNo, FP, FilterCodes) SELECT ID, '0', ?1 FROM Game"),
            {codes}) ||
        !file.Commit())
      return QString();
  }
  QFile::remove(pbn);
  return sql;
}

inline QByteArray FileHash(const QString& name) {
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

inline QStringList FolderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Four boards of a club night, South declaring 3NT: made, down, made, down.
inline QByteArray ClubNight() {
  static const char* kDeals[] = {
      "N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5",
      "N:KT853.Q7.A974.K5 AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76",
      "N:J92.AJ62.KQ8.T76 KT853.Q7.A974.K5 AQ74.K95.T62.A83 6.T843.J53.QJ942",
      "N:6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5 AQ74.K95.T62.A83",
  };
  QByteArray text;
  for (int board = 1; board <= 4; ++board) {
    text += QStringLiteral(
                "[Event \"Club\"]\n[Date \"2024.03.0%1\"]\n[Board \"%1\"]\n[West \"Wendy\"]\n"
                "[North \"Nora\"]\n[East \"Ed\"]\n[South \"Sam\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
                "[Deal \"%2\"]\n[Scoring \"IMP\"]\n[Declarer \"S\"]\n[Contract \"3NT\"]\n[Result \"%3\"]\n\n")
                .arg(board)
                .arg(QString::fromLatin1(kDeals[board - 1]))
                .arg(board % 2 == 1 ? 9 : 7)
                .toUtf8();
  }
  return text;
}

// One value of the file as another program reads it.
inline QString FileValue(const QString& File, const QString& Sql) {
  SqlDatabase db;
  if (!db.Open(File, SqlDatabase::OpenMode::ReadOnly)) return QStringLiteral("<no file>");
  SqlQuery q(db);
  const QString value = q.Open(Sql) && !q.Eof() ? q.Text(0) : QStringLiteral("<no row>");
  q.Close();
  return value;
}
