// The results service's pages into a deal file: a pair's recap (each row a game,
// its board page or hand-viewer link giving the deal), the hand records of a whole
// session, or one game from a pasted hand-viewer address. The pages are fetched
// first; the games then go into a file beside the target, which takes the
// target's place only when every game was written. A failed, stopped or partial
// download leaves the target as it was and says why.
#pragma once

#include "sources/results_page.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TBDB;
class TBridgeINI;
class TFillRecord;

enum class TResultsMode : int { Recap = 0, HandRecords = 1, SingleGame = 2 };

struct TResultsImport {
  int Answer = 0;        // 1 when the target was written
  bool Aborted = false;  // Esc stopped a fetch
  QString Message;       // why nothing was written; empty on success
  QStringList Problems;  // of single rows or links, to be shown once
  int Games = 0;
};

// URL is the page (modes 0 and 1) or the hand-viewer address (mode 2). ServiceBase
// is the results service's own address, in front of every board page's path.
// ImportDate is the Date of a single game from a hand-viewer address.
TResultsImport ImportACBLLive(TResultsMode Mode, const QString& URL, const QString& Target,
                              const QString& ServiceBase, const QString& ImportDate);

// The board page of each recap row, fetched before anything is written.
struct TRecapBoard {
  bool Found = false;
  TBoardPage Page;
};

// What the pages gave (Mode 0: Page's rows with Boards beside them; 1: Page's hands;
// 2: the hand-viewer address URL) written as the games of the open deal file db and
// committed; a failure rolls back and sets Result.Message when nothing else has.
// Result.Games is the file's number of games afterwards.
bool WriteResultsGames(TBridgeINI& db, TResultsMode Mode, const TResultsPage& Page,
                       const std::vector<TRecapBoard>& Boards, const QString& URL, const QString& ServiceBase,
                       const QString& ImportDate, TResultsImport& Result);

// One game of a hand-viewer address written under GameID through AFile's buffered
// writer (the caller writes the buffered game and commits). NSScore is the score
// the caller knows for North-South (a recap row's), or nullptr: the tricks then come
// from the claim, else from the closing comment's "Score:", else they stay "?".
// 1 when a game was read, 0 for an address without a query.
int ImportHandViewerLink(TBDB& AFile, TFillRecord& ARecord, const QString& GameID, const QString& Text,
                         const int32_t* NSScore, const QString& ImportDate, QStringList& Problems);

// The cards in playing order (first item the leader's letter, cards with their
// "=n=" marks) as the PBN play layout: the leader's letter, then per trick the four
// seats clockwise from the leader, "-" where a seat's card is not known.
QStringList ArrangeViewerPlay(const QString& Deal, const QString& Leader, const QStringList& Cards);
