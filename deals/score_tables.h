// The score tables that come with a game (Data keys "ScoreTable",
// "TotalScoreTable", "HTMLScores") read into the game record: the event's
// participants, the bottom player's row of the traveller as the game's own
// result, and the traveller rows with short titles for the score grid.
//
// The readers are operations of TFillRecord (declared in game_record.h):
// ReadScoreTables, ReadTotalScoreTable, ReadScoreTable, ReadHTMLScores,
// ReadBoardScores and ReadHTMLScoreRow. They read the game's Data rows from
// the record's DataValues, which the deal database fills before loading.
#pragma once

#include "deals/game_record.h"

#include <QString>

// Column code of a score-table header cell such as "Contract\4R": the name
// before the first "\" compared with ScoreColumnNames without regard to ASCII
// case; tcEnd for a name the program does not know.
tCols ScoreColumnIndex(const QString& Name);
