// The filter report's model, without any widget: its 16 pages of statistic
// categories, the rows of each category in FilterStorage with their include and
// exclude marks, the filter built from the marks as conditions, and the statistics of
// all categories counted in one pass over the bottom player's deals.
#pragma once

#include "deals/filter_storage.h"
#include "deals/main_query.h"

#include <QString>
#include <QStringList>
#include <array>

class SqlDatabase;

inline constexpr int FilterPageCount = 16;
// The first category code of each page; a page runs to the next page's first code
// less one, except pages 14 (to 39) and 15 (to 46).
extern const std::array<int, FilterPageCount> FirstCode;
int LastCode(int APage);
// The category whose rows the page's Totals row sums; -1 for the name pages 1 and 2.
int TotalsCode(int APage);

// Whether a page holds a marked row (its tab is drawn grey).
extern std::array<bool, FilterPageCount> PageHasFilter;

// The row labels of a category in the language in force (CategoryLabelLists, else
// English), the numeric lists of the points categories and the suit lengths; empty
// for the name categories 8 and 9 and for 41 to 43.
QStringList CategoryRowLabels(int ACode);
// The labels of the points categories: 22 and 24 (HCP), 23 (ZAR), 33 (offense), 39
// (IMPs).
QStringList PointLabels(int ACode);

// Frees the lists and builds every category's rows afresh (name categories empty).
void SetupStorage();
bool StorageReady();

// Clears both marks of every row of the page's categories.
void ClearFilterPage(int APage);
// PageHasFilter[APage] from the marks; returns it.
bool IsPageChecked(int APage);

// Toggles a row's mark: AIncludeColumn flips Include and clears Exclude, otherwise
// the reverse. Including a row of the contract categories 2 to 5 excludes "Pass Out"
// (row 2 of category 0): a contract condition drops the passed-out deals.
void ToggleMark(int ACode, int AIndex, bool AIncludeColumn);
// The same for a partner or opponent row found by its label.
bool ToggleNamedRow(int ACode, const QString& ALabel, bool AIncludeColumn);

// 1 only IMP deals, 2 only matchpoint deals, else 0, from the marks of category 6.
int GetOnlyShow();

// The filter of the marks, as conditions with their values.
TDealFilter BuildFilterWhere();

// The measures summed per row: 0 actual IMPs, 1 IMPs versus par, 2 declarer advantage.
QString MeasureColumn(int AScoring);

// Counts the deals of every category row under AFilter, the bottom player's deals only
// when ABottomOnly, and sums the measure of AScoring: one query over Player joined to
// Game, counted here. Rows marked excluded count 0. The partner and opponent rows are
// made from the data the first time (when their lists are empty) and afterwards only
// updated; a deal counts once for an opponent who sits in both opponent seats.
bool RecalculateStatistics(SqlDatabase& ADatabase, bool ABottomOnly, const TDealFilter& AFilter, int AScoring,
                           QString* AError = nullptr);
