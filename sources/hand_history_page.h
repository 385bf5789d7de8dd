// The saved "Hands played by" page of the online service, read into games: one per
// row of its hands table, with the row's names, contract, result and IMP or
// matchpoint result, the event and date, the links, and the row's LIN record for
// the LIN reader. Pure over the page text; the importer writes the games.
#pragma once

#include <QList>
#include <QString>
#include <utility>
#include <vector>

struct THistoryGame {
  QString ID;  // "1", "2", ... in page order
  QList<std::pair<QString, QString>> Tags;
  QList<std::pair<QString, QString>> Data;  // "Time", "Link", "TeamLink"
  QString LinkText;                         // the row's movie cell, as on the page
  bool ScorePending = false;                // the score is to be computed from the LIN record

  QString Tag(const QString& Name) const;
  QString DataValue(const QString& Name) const;
  void SetTag(const QString& Name, const QString& Value);
  void SetData(const QString& Name, const QString& Value);
};

struct THistoryPage {
  bool Found = false;  // the page has the "Hands played by" line with the user name
  QString UserName;    // as on the page
  std::vector<THistoryGame> Games;
};

THistoryPage ReadHandsPage(const QString& PageText);

// The name of a user's deal file: the user name without / \ : * ? " < > |, control
// characters and leading dots, + ".sql"; "BBO.sql" when nothing is left.
QString UserDealFileName(const QString& UserName);

// The named (as libxml2's HTML table knows them) and numeric character references
// of Text decoded; anything else is left as it stands.
QString DecodeHtmlEntities(const QString& Text);
