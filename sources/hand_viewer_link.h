// One game from a hand-viewer address of the online service: the LIN forms are
// handed on whole to the LIN reader; the key form (names, hands, dealer,
// vulnerability, board, auction, play, claim) is read here. Pure over the
// address; the importer writes the game and reports the problems.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct TViewerGame {
  bool Valid = false;            // the address had a query
  QString LINText;               // set for the LIN forms; nothing else is then read
  std::array<QString, 4> Names;  // North, East, South, West; "" when not given
  std::array<QString, 4> Hands;  // "AKQ.JT9.8765.432"
  QString Board;                 // as given
  int32_t BoardNumber = 0;       // 0 when the board is no number
  int32_t Claim = -1;            // declarer's tricks claimed; -1 when none
  QString Dealer;                // upper-cased as given
  QString Vulnerable;            // "None", "NS", "EW", "Both"
  QStringList AuctionCalls;      // the dealer first, then the calls ("1S=1=", "P", "X")
  QStringList AuctionNotes;      // Note1, Note2 ... ("" and "?" kept so numbers hold)
  QString PlayLeaderMark;        // "=n=" of comments before the first card
  QStringList PlayCards;         // in playing order, with their "=n=" marks
  QStringList PlayNotes;         // PlayNote1 ...
  QString ScoreText;             // "Score:" of the closing results comment
  QStringList Problems;          // "Unknown bids ...", "Unknown BBO comment: ..."

  // "N:" + the four hands separated by blanks.
  QString Deal() const;
};

TViewerGame ReadHandViewerLink(const QString& Text);

// A hand value such as SAKQHJ109D8765C432 as AKQ.JT9.8765.432.
QString ViewerHandText(const QString& Value);
