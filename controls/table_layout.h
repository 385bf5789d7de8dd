// Where the cards of the four hands and of the trick lie on the table, and the
// short texts the hand grids show. Plain arithmetic on rectangles, so that the
// layouts can be checked without a window: the seat views place their card
// controls at the points computed here.
//
// All rectangles are in the coordinates of the window that holds the card
// controls. Display positions: 0 top, 1 right, 2 bottom, 3 left. Card styles:
// 0 hands as text, 1..3 card pictures.
#pragma once

#include "core/bridge_types.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// Top-left corner of the card that the seat at Position puts on the trick.
QPoint TrickSpot(const QRect& Table, QSize Card, int Position);

// The overlapping row of a face-down hand: the first card's corner and the
// offset from one card to the next.
struct TCardRow {
  QPoint First;
  QPoint Step;
};
TCardRow FaceDownRow(int Position, const QRect& HandPanel, const QRect& Table, QSize Card, int ScreenPct,
                     int TotalCards);

// What the face-up layout needs to know of one hand.
struct TFaceUpHand {
  int Style = 1;  // 1..3
  int Position = 2;
  QRect HandPanel;
  QRect Table;
  QSize Card;
  // Suit of each card control 1..13 in display order; -1 for a control that
  // is not laid out (played, lifted, or showing no card).
  std::vector<int> Suits;
  std::array<int, 4> Lengths{};  // cards held per suit
};
// Corner of every control of Hand.Suits; nothing for the skipped ones.
std::vector<std::optional<QPoint>> FaceUpLayout(const TFaceUpHand& Hand);

// Where a sliding card stands after step Step of Steps on its way from From to To.
QPoint SlidePosition(QPoint From, QPoint To, int Step, int Steps);

// Default column width of a hand grid at zoom 0 for a hand whose longest suit
// has Longest cards, with or without trick counts behind the ranks.
int HandGridColumnWidth(int Longest, bool WithTrickCounts);

// A double-dummy trick count as a superscript behind a rank: "˭" for 0, "⁻³"
// for -3, "∞" below -9; empty for 99 (no count).
QString TrickCountText(int Tricks);

// The ranks A down to 2 of a rank mask as Language shows them (RankTextOf): the
// honours in its letters, the ten "T" or, where its players write so, "10".
QStringList RankTexts(int32_t Mask, TLang Language = CurrentLanguage);
// The same joined into one text.
QString RanksToLocalText(int32_t Mask, TLang Language = CurrentLanguage);
// The rank 2..14 of one rank character in Language's letters, compared with
// case, a "10" known by its "1"; 0 when the character names no rank. "T" is
// the ten in every language.
int RankOfChar(QChar Ch, TLang Language = CurrentLanguage);
