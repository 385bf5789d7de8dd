// The LIN record behind a hands-page row (its movie link) read into the row's
// game: names, event fields, deal, vulnerability, auction with its notes, play,
// board, and the score when the row left it to be computed. Pure: the game's tags
// and data rows are filled; the importer writes them.
#pragma once

#include "sources/hand_history_page.h"

#include <QStringList>

// Game's Contract, Declarer and Result tags (from the row's result cell) must be set
// before; problems met ("Possible data problem...") are added to Problems.
void ReadLinkLIN(THistoryGame& Game, const QString& LinkText, QStringList& Problems);
