// The statistic categories' row labels and the lists in which the filter report
// keeps its rows, one list per category code.
#pragma once

#include "deals/game_record.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

// One row of the filter report: one value of one category.
class TFilterRec {
 public:
  bool Include = false;
  bool Exclude = false;
  QString Label;
  int32_t DealCount = 0;
  double Total = 0;
};

// The rows of one category, in value order.
using TFilterList = std::vector<std::unique_ptr<TFilterRec>>;

// The filter report builds the lists; FreeFilterLists frees them.
extern std::array<std::unique_ptr<TFilterList>, FilterCodeCount> FilterStorage;
// Frees every row object and then every list, leaving each entry empty.
void FreeFilterLists();

// The English row labels of a category in value order; empty for the codes
// without labels (points, lengths, the name columns).
QStringList EnglishCategoryLabels(tFilterCode Code);

// Fills CategoryLabelLists with each labelled category's quoted, comma-separated
// labels, every label passed through Translate (null: English), and then
// DDBiddingLabels. The language change calls it.
void FillCategoryLabelLists(const std::function<QString(const QString&)>& Translate = {});

// DDBiddingLabels[0..22] from CategoryLabelLists[tfcDDBidding]; a label the list
// lacks (a catalogue short of entries) keeps its English text.
void SplitDDBiddingLabels();
