// Pieces of the results service's pages: the text of a tag, a contract cell, a
// hand line, the pair names, and the tricks a score stands for. Pure functions
// over page text; the importer fetches the pages and writes the games.
#pragma once

#include "core/bridge_types.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The text of the first tag in Line: after the "<" (when it comes before the
// first ">") and the ">" that closes it, up to the next "<"; empty when none follows.
QString TextOfTag(const QString& Line);

// A contract cell as "4S", "3NX", "2HXX": the level before the markup, the suit the
// markup names (no trump when none), the doubling from the text after the suit's
// tag. A cell without markup is returned trimmed.
QString ContractFromCell(const QString& Cell);

// One hand line of a board page: the four suits, spades first, each the text of
// the tag after "symbol", "10" as "T", joined with "."; empty when the line lacks
// one of the four suits.
QString HandFromPageLine(const QString& Line);

// The two names of a pair line or opponents cell ("... - Ann Lee & Bob Ray"):
// the text after the first " - ", split at " - " (or at "&" when " &" occurs).
std::array<QString, 2> PairNamesFromText(const QString& Text);

// The tricks declarer took for North-South's score NSScore of the contract code on
// board BoardNumber (which gives the vulnerability): the tricks whose score is
// exactly NSScore, else an estimate from the scoring rules; 0 when passed out.
int32_t TricksFromScore(THand Declarer, int32_t NSScore, int ContractCode, int32_t BoardNumber);

struct TRecapRow {
  QString ID;  // "1", "2", ... in page order
  int32_t Board = 0;
  QString Contract, Declarer;
  QString Score;        // as on the page, the pair's side
  int32_t ScoreNS = 0;  // North-South's
  QString MatchPoints, Percentage;
  std::array<QString, 4> Players;  // North, East, South, West as far as the page names them
  QString ViewerLink;              // the raw first cell when it links to the hand viewer for this board
  QString BoardPath;               // the board page's path from "/event" on, for the service's own host
};

// What a results page gave. Status: 0 read, 1 too short to be the page ("Unable to
// access this web site"), 2 a marker missing ("Web file not downloaded."), 3 a
// board or score cell that is no number (Problem says which).
struct TResultsPage {
  int Status = 0;
  QString Problem;
  QString Date;  // "yyyy.mm.dd"
  QString Event;
  QString PairDirection;  // "NS" or "EW"
  std::vector<TRecapRow> Rows;
  std::vector<TRecapRow> Boards;  // of a hand-record page: Board, Players empty
  std::vector<QString> Deals;     // of a hand-record page, by board in page order
  std::vector<QString> Dealers, Vulnerabilities;
};

// One pair's results of one event.
TResultsPage ReadRecapPage(const QString& PageText);
// The hands of a whole event.
TResultsPage ReadHandRecordsPage(const QString& PageText);

struct TBoardPage {
  bool Found = false;
  QString Dealer, Vulnerable, Deal;
};
TBoardPage ReadBoardPage(const QString& PageText);

// The board a hand-viewer address names ("b=" of its keys, "ah|Board n" or "bn|"
// of its LIN text); 0 when it names none.
int32_t BoardOfViewerLink(const QString& Link);
