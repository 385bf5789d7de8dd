/*
 * Keeps the filter report's rows in FilterStorage, one list per category code, and maps the 16
 * pages onto ranges of codes. The marking and counting functions do nothing while a list is
 * missing, except RecalculateStatistics, which builds the storage first. BuildFilterWhere turns
 * the marks set by ToggleMark and ToggleNamedRow into a TDealFilter, naming each row by the letter
 * 'A' plus its index, the same letters each deal's FilterCodes text holds. RecalculateStatistics
 * runs one query under that filter. It counts each deal into one row per category by reading those
 * letters, and into the partner and opponent rows by name.
 */
#include "deals/filter_report_model.h"

#include "deals/game_record.h"
#include "deals/sqlite_db.h"

#include <QHash>
#include <QLocale>
#include <string>
#include <string_view>
#include <unordered_map>

// Page p covers codes FirstCode[p] to LastCode(p); for example page 0 covers 0 to 7 and page 3
// covers 10 to 11.
const std::array<int, FilterPageCount> FirstCode = {0,  8,  9,  10, 12, 15, 18, 22,
                                                    23, 24, 25, 29, 33, 34, 39, 44};
// The answer IsPageChecked last gave for each page; ClearFilterPage sets its entry false.
std::array<bool, FilterPageCount> PageHasFilter{};

// The last two pages are fixed rather than taken from the next first code: page 14 is code 39
// alone and page 15 runs from 44 to 46, so codes 40 to 43 fall on no page. Any other page outside
// 0 to 13 gives -1.
int LastCode(int APage) {
  if (APage == 14) return 39;
  if (APage == 15) return 46;
  if (APage < 0 || APage >= FilterPageCount - 1) return -1;
  return FirstCode[size_t(APage + 1)] - 1;
}

// Most pages total their first code, but page 0 totals code 7 rather than 0 and page 3 totals 11
// rather than 10.
int TotalsCode(int APage) {
  static const std::array<int, FilterPageCount> codes = {7,  -1, -1, 11, 12, 15, 18, 22,
                                                         23, 24, 25, 29, 33, 34, 39, 44};
  return APage >= 0 && APage < FilterPageCount ? codes[size_t(APage)] : -1;
}

// Row i is the row whose letter is 'A' + i, so the lists run from the lowest bucket up: HCP gives
// 24 rows (0 to 22, 23+), ZAR 26 (0-19, 20 to 43, 44+), offense 28 (0-10, 11 to 36, 37+) and IMPs
// 25 (<=-12, -11 to 11, >=12). The single digits 0 to 9 of HCP and 1 to 9 of IMPs carry a leading
// space; other codes give no labels.
QStringList PointLabels(int ACode) {
  QStringList labels;
  switch (ACode) {
    case tfcOHCP:
    case tfcRHCP:
      for (int i = 0; i <= 9; ++i) labels << QLatin1Char(' ') + QString::number(i);
      for (int i = 10; i <= 22; ++i) labels << QString::number(i);
      labels << QStringLiteral("23+");
      break;
    case tfcOZar:
      labels << QStringLiteral("0-19");
      for (int i = 20; i <= 43; ++i) labels << QString::number(i);
      labels << QStringLiteral("44+");
      break;
    case tfcOFFHCP:
      labels << QStringLiteral("0-10");
      for (int i = 11; i <= 36; ++i) labels << QString::number(i);
      labels << QStringLiteral("37+");
      break;
    case tfcIMPtable:
      labels << QStringLiteral("<=-12");
      for (int i = -11; i <= -1; ++i) labels << QString::number(i);
      labels << QStringLiteral("0");
      for (int i = 1; i <= 9; ++i) labels << QLatin1Char(' ') + QString::number(i);
      labels << QStringLiteral("10") << QStringLiteral("11") << QStringLiteral(">=12");
      break;
    default: break;
  }
  return labels;
}

QStringList CategoryRowLabels(int ACode) {
  // Name categories get no fixed rows, since RecalculateStatistics builds them from the data;
  // codes 41 to 43 get none either.
  if (ACode < 0 || ACode >= FilterCodeCount || ACode == tfcPartners || ACode == tfcOpponents) return {};
  if (ACode >= 41 && ACode <= 43) return {};
  if (ACode == tfcOHCP || ACode == tfcRHCP || ACode == tfcOZar || ACode == tfcOFFHCP || ACode == tfcIMPtable)
    return PointLabels(ACode);
  // The suit comes from the code's offset modulo 4 in club, diamond, heart, spade order, so
  // tfcOLenC + 5 is diamonds; each code gets eight rows, for clubs "0!c" to "6!c" and "7+!c".
  if (ACode >= tfcOLenC && ACode <= tfcRlenS) {
    static const char suits[] = {'c', 'd', 'h', 's'};
    const char suit = suits[(ACode - tfcOLenC) % 4];
    QStringList labels;
    for (int i = 0; i <= 7; ++i)
      labels << (i == 7 ? QStringLiteral("7+") : QString::number(i)) + QLatin1Char('!') + QLatin1Char(suit);
    return labels;
  }
  // Auction rows reuse the double-dummy play labels. A translated list, with " , " collapsed to a
  // plain comma, takes precedence; an empty one falls back to English.
  const int source = ACode == tfcAuction ? int(tfcDDPlay) : ACode;
  QString text = CategoryLabelLists[size_t(source)];
  if (!text.isEmpty()) {
    text.replace(QStringLiteral(" , "), QStringLiteral(","));
    return SplitDelimitedText(text, QChar(','));
  }
  return EnglishCategoryLabels(tFilterCode(source));
}

// Every code gets a list, even an empty one, so StorageReady is true afterwards; the marks and
// counts of the freed lists are lost, and the name lists start empty so the next
// RecalculateStatistics fills them.
void SetupStorage() {
  FreeFilterLists();
  for (int code = 0; code < FilterCodeCount; ++code) {
    auto list = std::make_unique<TFilterList>();
    for (const QString& label : CategoryRowLabels(code)) {
      auto rec = std::make_unique<TFilterRec>();
      rec->Label = label;
      list->push_back(std::move(rec));
    }
    FilterStorage[size_t(code)] = std::move(list);
  }
}

bool StorageReady() {
  for (const auto& list : FilterStorage)
    if (!list) return false;
  return true;
}

void ClearFilterPage(int APage) {
  if (!StorageReady() || APage < 0 || APage >= FilterPageCount) return;
  for (int k = FirstCode[size_t(APage)]; k <= LastCode(APage); ++k)
    for (auto& rec : *FilterStorage[size_t(k)]) rec->Include = rec->Exclude = false;
  PageHasFilter[size_t(APage)] = false;
}

bool IsPageChecked(int APage) {
  if (APage < 0 || APage >= FilterPageCount) return false;
  bool marked = false;
  // Stops after the first code holding a marked row; the flag is rewritten either way, so a page
  // that lost its marks reads false again.
  if (StorageReady())
    for (int k = FirstCode[size_t(APage)]; k <= LastCode(APage) && !marked; ++k)
      for (const auto& rec : *FilterStorage[size_t(k)]) marked = marked || rec->Include || rec->Exclude;
  PageHasFilter[size_t(APage)] = marked;
  return marked;
}

namespace {

// The two marks of a row exclude each other, and toggling the column already set clears it, so
// repeated clicks on one column alternate between marked and unmarked.
void Toggle(TFilterRec& rec, bool includeColumn) {
  if (includeColumn) {
    rec.Include = !rec.Include;
    rec.Exclude = false;
  } else {
    rec.Exclude = !rec.Exclude;
    rec.Include = false;
  }
}

}  // namespace

void ToggleMark(int ACode, int AIndex, bool AIncludeColumn) {
  if (!StorageReady() || ACode < 0 || ACode >= FilterCodeCount) return;
  TFilterList& list = *FilterStorage[size_t(ACode)];
  if (AIndex < 0 || AIndex >= int(list.size())) return;
  TFilterRec& rec = *list[size_t(AIndex)];
  Toggle(rec, AIncludeColumn);
  // Only setting Include triggers this; clearing it later leaves "Pass Out" excluded. The size
  // check covers a category 0 list with fewer than three rows.
  if (ACode >= tfcDeclarer && ACode <= tfcDbl && rec.Include) {
    TFilterList& who = *FilterStorage[tfcWho];
    if (who.size() > 2) {
      who[2]->Exclude = true;
      who[2]->Include = false;
    }
  }
}

// Matches the label exactly, case included, and toggles only the first matching row; false when no
// row has the label or the code is not a name category.
bool ToggleNamedRow(int ACode, const QString& ALabel, bool AIncludeColumn) {
  if (!StorageReady() || (ACode != tfcPartners && ACode != tfcOpponents)) return false;
  for (auto& rec : *FilterStorage[size_t(ACode)])
    if (rec->Label == ALabel) {
      Toggle(*rec, AIncludeColumn);
      return true;
    }
  return false;
}

// Row 0 is IMPs and row 1 matchpoints. Including IMPs or excluding matchpoints gives 1, the
// reverse gives 2, and marks that cancel (both included or both excluded) give 0; IMPs included
// with matchpoints excluded gives 1.
int GetOnlyShow() {
  if (!StorageReady() || FilterStorage[tfcIMPs]->size() < 2) return 0;
  const TFilterRec& imps = *(*FilterStorage[tfcIMPs])[0];
  const TFilterRec& mps = *(*FilterStorage[tfcIMPs])[1];
  if ((imps.Include && mps.Include) || (imps.Exclude && mps.Exclude)) return 0;
  if (imps.Include || mps.Exclude) return 1;
  if (mps.Include || imps.Exclude) return 2;
  return 0;
}

TDealFilter BuildFilterWhere() {
  TDealFilter filter;
  if (!StorageReady()) return filter;
  for (int k = 0; k < FilterCodeCount; ++k) {
    const TFilterList& list = *FilterStorage[size_t(k)];
    if (k == tfcPartners || k == tfcOpponents) {
      QStringList& included = k == tfcPartners ? filter.IncludedPartners : filter.IncludedOpponents;
      QStringList& excluded = k == tfcPartners ? filter.ExcludedPartners : filter.ExcludedOpponents;
      for (const auto& rec : list) {
        if (rec->Include) included << rec->Label;
        if (rec->Exclude) excluded << rec->Label;
      }
      continue;
    }
    TCategoryCondition condition;
    condition.Code = k;
    // Row j becomes the letter 'A' + j, so including rows 0 and 2 gives Included "AC"; a category
    // without marks adds no condition.
    for (size_t j = 0; j < list.size(); ++j) {
      if (list[j]->Include) condition.Included += QChar(u'A' + int(j));
      if (list[j]->Exclude) condition.Excluded += QChar(u'A' + int(j));
    }
    if (!condition.Included.isEmpty() || !condition.Excluded.isEmpty())
      filter.Categories.push_back(condition);
  }
  return filter;
}

// Any scoring other than 1 or 2 sums actual IMPs.
QString MeasureColumn(int AScoring) {
  return AScoring == 1   ? QStringLiteral("FPVSPar")
         : AScoring == 2 ? QStringLiteral("DecAdv")
                         : QStringLiteral("FPIMPS");
}

namespace {

// Names are grouped as the Player columns compare them (COLLATE NOCASE: ASCII letters
// without regard to case).
QString NameKey(const QString& name) {
  QString key = name;
  for (QChar& c : key)
    if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
  return key;
}

// Whether two names are one as the Player columns compare them.
bool SameName(QByteArrayView a, QByteArrayView b) {
  // Compares the raw UTF-8 bytes, so multibyte characters must match byte for byte; folding only
  // ASCII keeps this in line with NameKey on the decoded text.
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x + 32);
    if (y >= 'A' && y <= 'Z') y = char(y + 32);
    if (x != y) return false;
  }
  return true;
}

// One tally per name category. rowOfKey finds a row by folded name; rowOfName caches each exact
// spelling met, -2 marking one with no row. New rows are appended only while adding, which Prepare
// sets for an empty list, so the first run after SetupStorage builds the rows and later runs keep
// them.
struct TNameTally {
  QHash<QString, int> rowOfKey;
  // Names as the rows spell them (their UTF-8 bytes), looked up first: most deals
  // repeat a spelling, and this spares making and folding a copy of every name.
  struct TBytesHash {
    using is_transparent = void;
    // The transparent hash with std::equal_to<> lets find take a string_view of the row's bytes
    // without building a std::string.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, int, TBytesHash, std::equal_to<>> rowOfName;
  TFilterList* list = nullptr;
  bool adding = false;

  void Prepare(TFilterList& l) {
    list = &l;
    adding = l.empty();
    rowOfKey.clear();
    rowOfName.clear();
    for (size_t i = 0; i < l.size(); ++i) {
      l[i]->DealCount = 0;
      l[i]->Total = 0;
      // QHash::insert replaces, so when two labels fold to one key the later row holds that key.
      rowOfKey.insert(NameKey(l[i]->Label), int(i));
    }
  }
  // A spelling seen before costs one lookup; a new one is decoded and folded once. Example on an
  // empty list: "Smith" then "SMITH" both land in the row labelled "Smith", the second through
  // rowOfKey, and "SMITH" is cached as well.
  void Add(QByteArrayView bytes, double measure) {
    if (bytes.isEmpty()) return;
    const std::string_view view(bytes.data(), size_t(bytes.size()));
    const auto known = rowOfName.find(view);
    int row = known == rowOfName.end() ? -1 : known->second;
    if (known == rowOfName.end()) {
      const QString name = QString::fromUtf8(bytes);
      const QString key = NameKey(name);
      auto it = rowOfKey.find(key);
      if (it == rowOfKey.end()) {
        if (!adding) {
          // Caching -2 spares decoding this spelling again; it counts nowhere.
          rowOfName.emplace(std::string(view), -2);
          return;
        }
        auto rec = std::make_unique<TFilterRec>();
        rec->Label = name;
        list->push_back(std::move(rec));
        // The label keeps the first spelling met; later spellings that fold alike count into this
        // row.
        it = rowOfKey.insert(key, int(list->size()) - 1);
      }
      row = it.value();
      rowOfName.emplace(std::string(view), row);
    }
    if (row < 0) return;  // a name the rows were not made with is ignored
    TFilterRec& rec = *(*list)[size_t(row)];
    ++rec.DealCount;
    rec.Total += measure;
  }
};

}  // namespace

bool RecalculateStatistics(SqlDatabase& ADatabase, bool ABottomOnly, const TDealFilter& AFilter, int AScoring,
                           QString* AError) {
  // Storage is built on first use only, so existing marks and name rows survive a recount.
  if (!StorageReady()) SetupStorage();
  // Name categories are skipped here because Prepare zeroes them.
  for (int k = 0; k < FilterCodeCount; ++k)
    if (k != tfcPartners && k != tfcOpponents)
      for (auto& rec : *FilterStorage[size_t(k)]) {
        rec->DealCount = 0;
        rec->Total = 0;
      }
  TNameTally partners, opponents;
  partners.Prepare(*FilterStorage[tfcPartners]);
  opponents.Prepare(*FilterStorage[tfcOpponents]);

  TMainQuery query;
  query.BottomOnly = ABottomOnly;
  query.Filter = AFilter;
  QStringList values;
  // query.Where fills values with the parameters its text binds. Columns 0 to 3 are the codes, the
  // partner and the two opponents, and the measure is column 4.
  const QString sql = QStringLiteral("SELECT FilterCodes, Partner, Opp1, Opp2, ") + MeasureColumn(AScoring) +
                      QStringLiteral(" FROM Game INNER JOIN Player ON ID = IDNo WHERE ") +
                      query.Where(values);
  SqlQuery q(ADatabase);
  if (!q.Open(sql, values)) {
    if (AError) *AError = q.LastError();
    return false;
  }
  // The lists by code, looked up once rather than per deal.
  std::array<TFilterList*, FilterCodeCount> lists{};
  // Name categories stay null, so their positions in FilterCodes are skipped.
  for (int k = 0; k < FilterCodeCount; ++k)
    if (k != tfcPartners && k != tfcOpponents) lists[size_t(k)] = FilterStorage[size_t(k)].get();
  for (; !q.Eof(); q.Next()) {
    const QByteArrayView codes = q.TextBytes(0);
    const double measure = q.Real(4);
    // A FilterCodes text longer than FilterCodeCount is read only that far; a shorter one leaves
    // the missing categories uncounted for this deal.
    const int n = std::min<int>(int(codes.size()), FilterCodeCount);
    for (int k = 0; k < n; ++k) {
      TFilterList* list = lists[size_t(k)];
      if (!list) continue;
      // A letter outside the category's rows counts nowhere: with three rows, 'C' is row 2, while
      // 'D' or any character below 'A' is ignored.
      const int j = codes[k] - 'A';
      if (j < 0 || j >= int(list->size())) continue;
      TFilterRec& rec = *(*list)[size_t(j)];
      ++rec.DealCount;
      rec.Total += measure;
    }
    partners.Add(q.TextBytes(1), measure);
    // Both views stay valid together: the row does not move between them.
    const QByteArrayView opp1 = q.TextBytes(2), opp2 = q.TextBytes(3);
    opponents.Add(opp1, measure);
    // An opponent sitting in both seats, by the case-folded compare, counts once for the deal.
    if (!SameName(opp1, opp2)) opponents.Add(opp2, measure);
  }
  // An error partway through the rows also returns false, leaving the counts made so far in the
  // rows.
  if (!q.LastError().isEmpty()) {
    if (AError) *AError = q.LastError();
    return false;
  }
  // Done after counting, so every excluded row shows 0, name rows included.
  for (auto& list : FilterStorage)
    for (auto& rec : *list)
      if (rec->Exclude) {
        rec->DealCount = 0;
        rec->Total = 0;
      }
  return true;
}
