// Pieces of the results service's pages: the text of a tag, a contract cell, a
// hand line, the pair names, and the tricks a score stands for. Pure functions
// over page text; the importer fetches the pages and writes the games.
#pragma once

#include "core/bridge_types.h"

#include <QString>
#include <array>
#include <cstdint>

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

// The board a hand-viewer address names ("b=" of its keys, "ah|Board n" or "bn|"
// of its LIN text); 0 when it names none.
int32_t BoardOfViewerLink(const QString& Link);
