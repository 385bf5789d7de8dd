// The filter report's model: every category counted in one pass must equal a naive
// count of the same rows; marks give the same conditions whatever order they were made
// in (it once gave "A OR NOT B" for include A then exclude B); an opponent in both
// opponent seats counts once; the "Pass Out" rule and the IMP/matchpoint choice.
#include "deals/filter_report_model.h"

#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/sqlite_db.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <random>

namespace {

struct TRow {
  QString codes;
  QString partner, opp1, opp2;
  int fp;
  int imps;
};

class FilterReportModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillCategoryLabelLists();
    SetupStorage();
    ASSERT_TRUE(db_.Open(QStringLiteral(":memory:")));
    ASSERT_TRUE(db_.Execute(GameTableSQL()));
    ASSERT_TRUE(db_.Execute(PlayerTableSQL()));
    std::mt19937 random(7);
    const QStringList names = {QStringLiteral("Ann"), QStringLiteral("bob"), QStringLiteral("Bob"),
                               QStringLiteral("O'Neil, Zoë"), QStringLiteral("100%")};
    SqlQuery game(db_), player(db_);
    for (int id = 1; id <= 400; ++id) {
      TRow r;
      for (int k = 0; k < FilterCodeCount; ++k) {
        const int n = std::max<int>(int(CategoryRowLabels(k).size()), 1);
        r.codes += QChar(u'A' + int(random() % uint32_t(n)));
      }
      r.partner = names[int(random() % 5)];
      r.opp1 = names[int(random() % 5)];
      r.opp2 = id % 7 == 0 ? r.opp1 : names[int(random() % 5)];
      r.fp = int(random() % 5);
      r.imps = int(random() % 25) - 12;
      rows_.push_back(r);
      ASSERT_TRUE(game.Exec(QStringLiteral("INSERT INTO Game (ID, Scoring) VALUES (?1, 'IMP')"),
                            {QString::number(id)}));
      ASSERT_TRUE(player.Exec(
          QStringLiteral("INSERT INTO Player (IDNo, Partner, Opp1, Opp2, FP, FPIMPs, FilterCodes) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
          {QString::number(id), r.partner, r.opp1, r.opp2, QString::number(r.fp), QString::number(r.imps),
           r.codes}));
    }
  }
  void TearDown() override { FreeFilterLists(); }

  SqlDatabase db_;
  std::vector<TRow> rows_;
};

TEST_F(FilterReportModelTest, OnePassCountsEqualANaiveCount) {
  // Include "We Open" and "They Open" (category 0), exclude "Game bid" (3), exclude one
  // partner: the counts of every category row under that filter.
  ToggleMark(tfcWho, 0, true);
  ToggleMark(tfcWho, 1, true);
  ToggleMark(tfcPGS, 1, false);
  ASSERT_TRUE(RecalculateStatistics(db_, true, {}, 0));  // makes the name rows
  ToggleNamedRow(tfcPartners, QStringLiteral("O'Neil, Zoë"), false);
  const TDealFilter filter = BuildFilterWhere();
  ASSERT_TRUE(RecalculateStatistics(db_, true, filter, 0));
  auto passes = [](const TRow& r) {
    const int who = r.codes[tfcWho].unicode() - 'A';
    return r.fp >= 1 && (who == 0 || who == 1) && r.codes[tfcPGS] != QLatin1Char('B') &&
           r.partner.compare(QStringLiteral("O'Neil, Zoë")) != 0;
  };
  for (int k = 0; k < FilterCodeCount; ++k) {
    if (k == tfcPartners || k == tfcOpponents) continue;
    const TFilterList& list = *FilterStorage[size_t(k)];
    for (size_t j = 0; j < list.size(); ++j) {
      SCOPED_TRACE(QStringLiteral("category %1 row %2").arg(k).arg(j).toStdString());
      int count = 0;
      double total = 0;
      if (!list[j]->Exclude)
        for (const TRow& r : rows_)
          if (passes(r) && r.codes[k].unicode() - 'A' == int(j)) {
            ++count;
            total += r.imps;
          }
      EXPECT_EQ(list[j]->DealCount, count);
      EXPECT_EQ(list[j]->Total, total);
    }
  }
  // Opponents: a deal counts once for a name in either seat ("bob" and "Bob" are one,
  // as the Player columns compare names).
  for (const auto& rec : *FilterStorage[tfcOpponents]) {
    SCOPED_TRACE(rec->Label.toStdString());
    int count = 0;
    for (const TRow& r : rows_)
      if (passes(r) && (r.opp1.compare(rec->Label, Qt::CaseInsensitive) == 0 ||
                        r.opp2.compare(rec->Label, Qt::CaseInsensitive) == 0))
        ++count;
    EXPECT_EQ(rec->DealCount, count);
  }
  EXPECT_EQ(FilterStorage[tfcOpponents]->size(), 4u);
}

TEST_F(FilterReportModelTest, MarksGiveTheSameConditionsInAnyOrder) {
  ToggleMark(tfcDbl, 0, true);
  ToggleMark(tfcDbl, 3, false);
  const TDealFilter first = BuildFilterWhere();
  SetupStorage();
  ToggleMark(tfcDbl, 3, false);
  ToggleMark(tfcDbl, 0, true);
  const TDealFilter second = BuildFilterWhere();
  EXPECT_TRUE(first == second);
  QStringList values;
  // Including a row of category 5 excluded "Pass Out" too.
  EXPECT_EQ(first.Render(values).toStdString(),
            "(FilterCodes NOT LIKE ?) AND ((FilterCodes LIKE ?) AND FilterCodes NOT LIKE ?)");
  EXPECT_EQ(values, (QStringList{FilterCodePattern(tfcWho, 2), FilterCodePattern(tfcDbl, 0),
                                 FilterCodePattern(tfcDbl, 3)}));
  EXPECT_TRUE(IsPageChecked(0));
  EXPECT_FALSE(IsPageChecked(3));
}

TEST_F(FilterReportModelTest, MarkingTogglesAndOnlyShow) {
  ToggleMark(tfcWho, 0, false);
  ToggleMark(tfcWho, 0, true);
  EXPECT_TRUE((*FilterStorage[tfcWho])[0]->Include);
  EXPECT_FALSE((*FilterStorage[tfcWho])[0]->Exclude);
  ToggleMark(tfcWho, 0, true);
  EXPECT_FALSE((*FilterStorage[tfcWho])[0]->Include);
  ToggleMark(tfcMade, 0, true);
  EXPECT_TRUE((*FilterStorage[tfcWho])[2]->Exclude) << "a contract condition drops the passed-out deals";
  EXPECT_EQ(GetOnlyShow(), 0);
  ToggleMark(tfcIMPs, 0, true);
  EXPECT_EQ(GetOnlyShow(), 1);
  ToggleMark(tfcIMPs, 1, true);
  EXPECT_EQ(GetOnlyShow(), 0);
  ClearFilterPage(0);
  EXPECT_EQ(GetOnlyShow(), 0);
  EXPECT_TRUE(BuildFilterWhere().IsEmpty());
}

TEST(FilterPages, CodesAndLabels) {
  EXPECT_EQ(LastCode(0), 7);
  EXPECT_EQ(LastCode(13), 38);
  EXPECT_EQ(LastCode(14), 39);
  EXPECT_EQ(LastCode(15), 46);
  EXPECT_EQ(PointLabels(tfcOHCP).size(), 24);
  EXPECT_EQ(PointLabels(tfcOZar).size(), 26);
  EXPECT_EQ(PointLabels(tfcOFFHCP).size(), 28);
  EXPECT_EQ(PointLabels(tfcIMPtable).size(), 25);
  EXPECT_EQ(CategoryRowLabels(tfcOLenC).last(), QStringLiteral("7+!c"));
  EXPECT_EQ(CategoryRowLabels(tfcRlenS).first(), QStringLiteral("0!s"));
}

}  // namespace
