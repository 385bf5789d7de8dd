// A saved hands page of the online service into a new deal file: the page is read
// whole first, the games are written into a file beside the target, and only a
// file that received every game takes the target's place. A page that is no hands
// page, or any failure, leaves the target as it was.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TBridgeINI;
struct THistoryGame;

struct THandsPageImport {
  bool Ok = false;
  bool HandsPage = false;  // the page had its header and user name
  int Games = 0;
  QString UserName;
  QStringList Problems;  // of the LIN records, to be shown once
};

THandsPageImport ImportHandsPage(const QString& PageText, const QString& Target);

// The games of a page written into the open deal file db under their own IDs, with
// their Data rows, and committed. False when a write failed (the caller drops the file).
bool WriteHistoryGames(TBridgeINI& db, const std::vector<THistoryGame>& games);

// The saved page PageFile into the new deal file Target, which then replaces the
// open deal file (DealFile). When the page cannot be read or imported the open file
// stays open, the target stays as it was, and the user is told why.
bool ImportBBOddb(const QString& PageFile, const QString& Target);
