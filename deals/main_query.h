// The main query of deals: which games of the open deal file the main window walks,
// the scoreboard lists and a filtered save writes, in which order. It is kept as its
// parts (the Show choice, the filter's conditions with their values, the sort term)
// and rendered into each form its users run, with every value from outside bound as a
// parameter. Nobody edits the rendered text: a change of choice, filter or order is a
// change of the object, rendered again.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The conditions of one statistics category: the letters of its included rows and of
// its excluded rows ('A' + the row's index), in row order.
struct TCategoryCondition {
  int Code = 0;
  QString Included;
  QString Excluded;
  bool operator==(const TCategoryCondition&) const = default;
};

// The filter of the filter report as conditions: names a partner or an opponent must
// (not) bear, and the category conditions in code order. Within a category, included
// values are alternatives and each excluded value is one more requirement; categories
// and name conditions all hold together.
struct TDealFilter {
  QStringList IncludedPartners, ExcludedPartners;
  QStringList IncludedOpponents, ExcludedOpponents;
  std::vector<TCategoryCondition> Categories;

  bool IsEmpty() const;
  // The condition with a "?" per value, the values appended to AValues in the same
  // order; empty when there is no condition.
  QString Render(QStringList& AValues) const;
  bool operator==(const TDealFilter&) const = default;
};

// The LIKE pattern of one category value in table Player's FilterCodes: 47 "_" with
// the letter of the value at the category's place.
QString FilterCodePattern(int ACode, int AIndex);

class TMainQuery {
 public:
  enum TForm {
    fmDeals,   // ID, Date, Deal: the list the main window walks (also the closing form)
    fmList,    // IDNo: the rows of the scoreboard
    fmFull,    // IDNo, Date, Board, OptimumResult, Player.*: the scoreboard's CSV rows
    fmTotals,  // one row of counts and sums for the scoreboard's totals (see below)
  };

  // Only the bottom player's deals (Player.FP from "1"), else every Player row.
  bool BottomOnly = false;
  TDealFilter Filter;
  // The ORDER BY term, a program text made from column names (never from input).
  QString OrderBy = DefaultOrder();

  static QString DefaultOrder() { return QStringLiteral("ID ASC"); }
  // Back to the default: all deals, no filter, in ID order.
  void Reset() { *this = TMainQuery(); }
  bool IsDefault() const { return *this == TMainQuery(); }

  // The statement of AForm; its values are appended to AValues in parameter order.
  // fmTotals yields the columns C1, T1 (IMP deals with IMPs, their sum), C2, T2 (IMP
  // deals with a result, their IMPs versus par), C3, T3 (matchpoint deals with a score,
  // their percentages) and C4, T4 (matchpoint deals with a result, versus par).
  QString SQL(TForm AForm, QStringList& AValues) const;
  // The WHERE condition without the word, for queries of the caller's own shape over
  // Game joined to Player.
  QString Where(QStringList& AValues) const;

  bool operator==(const TMainQuery&) const = default;
};

// The default text of the main query (it has no values).
QString DefaultMainQuerySQL();
