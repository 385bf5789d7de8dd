// The event's total score table as the deal file keeps it (Data "TotalScoreTable" of
// game 1): read into the columns the window shows, a row per pair or player.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class TFillRecord;

struct TTotalScoreTable {
  QList<uint8_t> Codes;  // the score-table column code of each column shown
  QStringList Titles;
  QList<QStringList> Rows;  // each as wide as Codes
  int NamesColumn = -1;
  int PairIDColumn = -1;
  int PlayerIDColumn = -1;
  int PercentColumn = -1;
};

// Whether a column of the total score table shows, by its column code.
bool IsTotalScoreColumn(int Code);
// How a column sorts (the grid's sort kinds): 4 numbers with percentages, 8 plain
// numbers, 1 text.
int TotalScoreSortKind(int Code);

// Reads the stored table. Blanks inside double quotes (straight or curly) belong to the
// field; a "^" stored in a field shows as a blank. Each row's names and percentage are
// entered in Record's SortedParticipantIDs and TotalValues under that row's own pair
// ID. Tables of any width and length are read whole; an empty value gives no columns.
TTotalScoreTable ReadTotalScoreTableValue(const QString& Value, TFillRecord* Record);
