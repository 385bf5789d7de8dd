// The main query of deals rendered into its forms. Regressions: names were pasted
// into the filter's text (a quote broke it, "%" matched anything); the totals
// upper-cased the whole statement, so a partner filter on "Zoë" looked for "ZOË"
// and the totals fell to 0; the filter's joiners followed the order the rows were
// marked in ("A OR NOT B").
#include "deals/main_query.h"

#include "deals/deal_db.h"
#include "deals/deal_list.h"
#include "deals/sqlite_db.h"

#include <gtest/gtest.h>

namespace {

// One deal as both tables need it: the Game columns and the Player columns of the same ID, all
// kept as UTF-8 text so that names with quotes, commas, percent signs and non-ASCII letters reach
// the database as they are.
struct TGameRow {
  int id;
  const char* board;
  const char* scoring;
  const char* fp;
  const char* partner;
  const char* opp1;
  const char* opp2;
  const char* imps;
  const char* result;
  const char* vspar;
  const char* codes;  // FilterCodes: the first letters, the rest "A"
};

class MainQueryTest : public ::testing::Test {
 protected:
  // Each test gets a fresh in-memory database with the Game and Player tables and the six deals
  // below, so no test sees another's rows.
  void SetUp() override {
    ASSERT_TRUE(db_.Open(QStringLiteral(":memory:")));
    ASSERT_TRUE(db_.Execute(GameTableSQL()));
    ASSERT_TRUE(db_.Execute(PlayerTableSQL()));
    const TGameRow rows[] = {
        {1, "1", "IMP", "1", "O'Brien, Bob 100%", "Ann", "Åsa Ørn", "3", "4S=", "2", "AAA"},
        {2, "2", "IMP", "1", "Zoë Müller", "Åsa Ørn", "Ann", "-5", "3N-1", "-1", "BAB"},
        {3, "3", "IMP", "0", "Carl", "Ann", "Ann", "-", "-", "0", "CBA"},
        {4, "4", "MP", "2", "Zoë Müller", "Dan", "Eve", "55.5", "2H+1", "1", "ABB"},
        {5, "5", "IMP", "1", "Zoë Müller", "Dan", "Eve", "7", "6S=", "3", "BBA"},
        {6, "6", "MP", "1", "Carl", "Dan", "Ann", "40", "-", "0", "AAB"},
    };
    // Both statements are bound by position, never pasted, so a partner such as "O'Brien, Bob
    // 100%" is stored literally; each row's Deal is "N:deal" plus its ID.
    SqlQuery game(db_), player(db_);
    for (const TGameRow& r : rows) {
      ASSERT_TRUE(
          game.Exec(QStringLiteral("INSERT INTO Game (ID, Board, Scoring, Date, Deal) VALUES (?1, ?2, ?3, "
                                   "'2024.01.01', ?4)"),
                    {QString::number(r.id), QString::fromUtf8(r.board), QString::fromUtf8(r.scoring),
                     QStringLiteral("N:deal") + QString::number(r.id)}));
      // The FilterCodes column is 47 characters wide: "BAB" becomes "BAB" followed by 44 'A's, so
      // every category past the third reads A in every row.
      QString codes = QString::fromUtf8(r.codes).leftJustified(47, QLatin1Char('A'));
      ASSERT_TRUE(player.Exec(
          QStringLiteral(
              "INSERT INTO Player (IDNo, Bottom, Partner, Opp1, Opp2, FP, FPIMPs, FPResult, FPVsPar, "
              "FilterCodes) VALUES (?1, 'Me', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
          {QString::number(r.id), QString::fromUtf8(r.partner), QString::fromUtf8(r.opp1),
           QString::fromUtf8(r.opp2), QString::fromUtf8(r.fp), QString::fromUtf8(r.imps),
           QString::fromUtf8(r.result), QString::fromUtf8(r.vspar), codes}));
    }
  }

  // Runs one form of the query with the values it binds and returns column 0 of each row in the
  // order the database gives. EXPECT rather than ASSERT is used because the helper returns a
  // value; a failed open yields an empty list.
  QStringList IDs(const TMainQuery& q, TMainQuery::TForm form = TMainQuery::fmDeals) {
    QStringList values, ids;
    SqlQuery query(db_);
    EXPECT_TRUE(query.Open(q.SQL(form, values), values)) << query.LastError().toStdString();
    for (; !query.Eof(); query.Next()) ids << query.Text(0);
    return ids;
  }

  SqlDatabase db_;
};

// The hand-written statement fixes the expected rows and order. The query built with no settings
// must return the same IDs, and the deal list loaded through it must hold all six deals.
TEST_F(MainQueryTest, DefaultIsTheOldDefaultTextWithTheSameRowsInTheSameOrder) {
  const QString old = QStringLiteral(
      "SELECT ID,Date,Deal From Game INNER JOIN Player ON ID = IDNo WHERE FP>='0' ORDER BY ID ASC");
  QStringList before;
  SqlQuery query(db_);
  ASSERT_TRUE(query.Open(old));
  for (; !query.Eof(); query.Next()) before << query.Text(0);
  EXPECT_EQ(IDs(TMainQuery()), before);
  TDealList list;
  ASSERT_TRUE(list.Load(db_, TMainQuery()));
  EXPECT_EQ(list.Count(), 6);
  EXPECT_TRUE(TMainQuery().IsDefault());
}

// Excluding Carl drops deals 3 and 6. Cast to integers, the IMPs are 55 for deal 4 (from 55.5), 7
// for deal 5, 3 for deal 1 and -5 for deal 2, which gives 4, 5, 1, 2 in descending order. The list
// and full forms must keep that order.
TEST_F(MainQueryTest, EveryFormHasTheSameRowsInTheSameOrder) {
  TMainQuery q;
  q.BottomOnly = true;
  q.OrderBy = QStringLiteral("Cast(FPIMPs as Integer) DESC, ID ASC");
  q.Filter.ExcludedPartners = {QStringLiteral("Carl")};
  const QStringList deals = IDs(q);
  EXPECT_EQ(deals, (QStringList{"4", "5", "1", "2"}));
  EXPECT_EQ(IDs(q, TMainQuery::fmList), deals);
  EXPECT_EQ(IDs(q, TMainQuery::fmFull), deals);
}

// An excluded opponent removes a deal when the name is in either seat, so excluding Ann leaves
// only deals 4 and 5. An included opponent matches either seat and is combined with the partner
// condition by AND.
TEST_F(MainQueryTest, NamesAreBoundSoAnyNameFiltersLiterally) {
  struct Case {
    const char* id;
    QStringList includedPartners, excludedPartners, includedOpponents, excludedOpponents;
    QStringList expected;
  } cases[] = {
      {"quote, comma and percent", {QStringLiteral("O'Brien, Bob 100%")}, {}, {}, {}, {QStringLiteral("1")}},
      {"percent is no wildcard", {QStringLiteral("%")}, {}, {}, {}, {}},
      {"non-ASCII, any case of ASCII", {QStringLiteral("Zoë Müller")}, {}, {}, {}, {"2", "4", "5"}},
      {"excluded quote", {}, {QStringLiteral("O'Brien, Bob 100%")}, {}, {}, {"2", "3", "4", "5", "6"}},
      {"opponent in either seat", {}, {}, {QStringLiteral("Åsa Ørn")}, {}, {"1", "2"}},
      {"deal with both opponents of one name", {}, {}, {}, {QStringLiteral("Ann")}, {"4", "5"}},
      {"partner and opponent together",
       {QStringLiteral("Zoë Müller")},
       {},
       {QStringLiteral("Dan")},
       {},
       {"4", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TMainQuery q;
    q.Filter.IncludedPartners = c.includedPartners;
    q.Filter.ExcludedPartners = c.excludedPartners;
    q.Filter.IncludedOpponents = c.includedOpponents;
    q.Filter.ExcludedOpponents = c.excludedOpponents;
    EXPECT_EQ(IDs(q), c.expected);
    QStringList values;
    const QString sql = q.SQL(TMainQuery::fmDeals, values);
    // No bound value may appear inside the statement text. This shows each name went in as a
    // parameter, so a quote cannot break the statement and "%" matches only itself.
    for (const QString& v : values)
      EXPECT_FALSE(sql.contains(v)) << "a value in the text: " << v.toStdString();
  }
}

// Render returns the text of the conditions and appends their values in placeholder order.
// Excluded partners come first, then included partners, then each included opponent twice (once
// per seat), then the categories in the order given. A category with both kinds joins its
// alternatives in parentheses and adds each exclusion with AND.
TEST_F(MainQueryTest, GoldenConditionsWithValues) {
  struct Case {
    const char* id;
    TDealFilter filter;
    const char* sql;
    QStringList values;
  } cases[] = {
      {"nothing", {}, "", {}},
      {"include A and B of one category",
       {{}, {}, {}, {}, {{0, QStringLiteral("AB"), {}}}},
       "(FilterCodes LIKE ? OR FilterCodes LIKE ?)",
       {FilterCodePattern(0, 0), FilterCodePattern(0, 1)}},
      {"include A, exclude B",
       {{}, {}, {}, {}, {{4, QStringLiteral("A"), QStringLiteral("B")}}},
       "((FilterCodes LIKE ?) AND FilterCodes NOT LIKE ?)",
       {FilterCodePattern(4, 0), FilterCodePattern(4, 1)}},
      {"two categories and both kinds of names",
       {{QStringLiteral("P1")},
        {QStringLiteral("P2"), QStringLiteral("P3")},
        {QStringLiteral("O1")},
        {},
        {{0, {}, QStringLiteral("C")}, {6, QStringLiteral("A"), {}}}},
       "NOT (Partner IN (?,?)) AND Partner IN (?) AND (Opp1 IN (?) OR Opp2 IN (?)) AND "
       "(FilterCodes NOT LIKE ?) AND (FilterCodes LIKE ?)",
       {"P2", "P3", "P1", "O1", "O1", FilterCodePattern(0, 2), FilterCodePattern(6, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QStringList values;
    EXPECT_EQ(c.filter.Render(values).toStdString(), std::string(c.sql));
    EXPECT_EQ(values, c.values);
  }
  // Category 2 with letter index 3 gives two '_', then 'D', then 44 '_', so the pattern is 47
  // characters long like the stored codes.
  EXPECT_EQ(FilterCodePattern(2, 3), QStringLiteral("__D") + QString(44, QLatin1Char('_')));
}

TEST_F(MainQueryTest, CategoryConditionsKeepIncludedAlternativesAndExcludedRequirements) {
  TMainQuery q;
  // Category 0: A or C, but never B (no row has both, so only the alternatives count).
  q.Filter.Categories = {{0, QStringLiteral("AC"), QStringLiteral("B")}};
  // The first code letters are A, B, C, A, B, A for deals 1 to 6, so A or C keeps deals 1, 3, 4
  // and 6.
  EXPECT_EQ(IDs(q), (QStringList{"1", "3", "4", "6"}));
  // Category 1 excludes B: rows 3, 4, 5 go.
  q.Filter.Categories.push_back({1, {}, QStringLiteral("B")});
  EXPECT_EQ(IDs(q), (QStringList{"1", "6"}));
}

TEST_F(MainQueryTest, TotalsOfAMixedCaseNonASCIIPartnerAreCounted) {
  TMainQuery q;
  q.Filter.IncludedPartners = {QStringLiteral("Zoë Müller")};
  QStringList values;
  SqlQuery query(db_);
  // The totals form returns one row with named count and sum columns. The partner value is bound
  // unchanged, so "Zoë Müller" still matches its three deals and the counts are not 0.
  ASSERT_TRUE(query.Open(q.SQL(TMainQuery::fmTotals, values), values)) << query.LastError().toStdString();
  // IMP deals 2 and 5: IMPs -5 + 7, versus par -1 + 3; matchpoint deal 4: 55.5 and 1.
  EXPECT_EQ(query.Integer(QStringLiteral("C1")), 2);
  EXPECT_EQ(query.Text(QStringLiteral("T1")).toDouble(), 2.0);
  EXPECT_EQ(query.Integer(QStringLiteral("C2")), 2);
  EXPECT_EQ(query.Text(QStringLiteral("T2")).toDouble(), 2.0);
  EXPECT_EQ(query.Integer(QStringLiteral("C3")), 1);
  EXPECT_EQ(query.Text(QStringLiteral("T3")).toDouble(), 55.5);
  EXPECT_EQ(query.Integer(QStringLiteral("C4")), 1);
  EXPECT_EQ(query.Text(QStringLiteral("T4")).toDouble(), 1.0);
}

}  // namespace
