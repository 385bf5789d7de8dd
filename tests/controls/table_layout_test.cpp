// Where cards lie on a table of fixed size, and the texts of the hand grids.
#include "controls/table_layout.h"

#include "core/bridge_types.h"
#include "core/screen_helpers.h"
#include "core/translations.h"

#include <gtest/gtest.h>

namespace {

const QSize kCard(71, 95);

TEST(TableLayout, TrickSpotsOfAFixedTable) {
  struct Case {
    const char* id;
    QRect table;
    int position;
    QPoint spot;
  } cases[] = {
      // gy = (300 - 190) div 3 = 36, gx = (400 - 213) div 4 = 46
      {"top", {100, 50, 400, 300}, 0, {264, 88}},
      {"right", {100, 50, 400, 300}, 1, {383, 152}},
      {"bottom", {100, 50, 400, 300}, 2, {264, 217}},
      {"left", {100, 50, 400, 300}, 3, {146, 152}},
      // A table smaller than the cards: the gaps are negative and truncate
      // towards zero (gy = -40 div 3 = -13, gx = -63 div 4 = -15).
      {"small top", {0, 0, 150, 150}, 0, {39, -11}},
      {"small right", {0, 0, 150, 150}, 1, {94, 27}},
      {"small bottom", {0, 0, 150, 150}, 2, {39, 69}},
      {"small left", {0, 0, 150, 150}, 3, {-15, 27}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(TrickSpot(c.table, kCard, c.position), c.spot);
  }
}

TEST(TableLayout, TheFourTrickSpotsDoNotCoverEachOther) {
  const QRect table(0, 0, 420, 330);
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      SCOPED_TRACE(testing::Message() << a << " " << b);
      const QRect ra(TrickSpot(table, kCard, a), kCard), rb(TrickSpot(table, kCard, b), kCard);
      EXPECT_FALSE(ra.intersects(rb));
      EXPECT_TRUE(table.contains(ra));
    }
}

TEST(TableLayout, FaceDownRows) {
  const QRect table(300, 200, 400, 300);
  const QRect panel(720, 200, 250, 300);
  const int s = ScaleForZoom(9, 0);
  struct Case {
    const char* id;
    int position;
    int cards;
    TCardRow row;
  } cases[] = {
      {"right: down from the panel's corner", 1, 13, {{720, 200}, {0, s}}},
      {"left: against the table", 3, 13, {{300 - 71 - s - 2, 200}, {0, s}}},
      {"top: centred over the table", 0, 13, {{300 + (400 - (71 - s + 13 * s)) / 2, 200}, {s, 0}}},
      {"bottom: fewer cards, still centred", 2, 5, {{300 + (400 - (71 - s + 5 * s)) / 2, 200}, {s, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const TCardRow row = FaceDownRow(c.position, panel, table, kCard, 0, c.cards);
    EXPECT_EQ(row.First, c.row.First);
    EXPECT_EQ(row.Step, c.row.Step);
  }
}

// Suits of a hand's controls in display order for the given lengths (spades,
// hearts, clubs, diamonds as the hand shows them).
std::vector<int> ControlSuits(const std::array<int, 4>& lengths) {
  std::vector<int> suits;
  for (int suit : {3, 2, 0, 1})
    for (int i = 0; i < lengths[size_t(suit)]; ++i) suits.push_back(suit);
  return suits;
}

TEST(TableLayout, ASideHandWithALongSuitSqueezesToItsPanel) {
  TFaceUpHand hand;
  hand.Style = 1;  // step 17, gap 22
  hand.Position = 1;
  hand.Table = QRect(300, 200, 400, 398);  // row gap (398 - 95) div 3 = 101
  hand.HandPanel = QRect(720, 200, 200, 398);
  hand.Card = kCard;
  hand.Lengths = {0, 1, 2, 10};  // clubs, diamonds, hearts, spades
  hand.Suits = ControlSuits(hand.Lengths);
  const auto at = FaceUpLayout(hand);
  ASSERT_EQ(at.size(), 13u);
  // Row 9 x 17 + 71 + 22 = 246 is wider than 200: the step becomes 17 - 5 = 12.
  const int startX = 720 - 3;  // panel's left less a quarter step
  for (int i = 0; i < 10; ++i) EXPECT_EQ(at[size_t(i)], QPoint(startX + 12 * i, 200)) << i;
  EXPECT_EQ(at[10], QPoint(startX, 301));       // hearts on the second row
  EXPECT_EQ(at[11], QPoint(startX + 12, 301));  // clubs are void: no row
  EXPECT_EQ(at[12], QPoint(startX, 402));       // diamonds
  EXPECT_LE(at[9]->x() + kCard.width(), hand.HandPanel.right() + 1);
}

TEST(TableLayout, ALeftHandEndsAtItsPanelsRightEdge) {
  TFaceUpHand hand;
  hand.Style = 2;  // step round(20.59) = 21, gap 22
  hand.Position = 3;
  hand.Table = QRect(300, 200, 400, 398);
  hand.HandPanel = QRect(0, 200, 280, 398);
  hand.Card = kCard;
  hand.Lengths = {3, 3, 3, 4};
  hand.Suits = ControlSuits(hand.Lengths);
  const auto at = FaceUpLayout(hand);
  // Row 4 x 21 + 71 + 22 = 177; start 0 + (280 - 177) + round(1.26) = 104.
  EXPECT_EQ(at[0], QPoint(104, 200));
  EXPECT_EQ(at[3], QPoint(104 + 63, 200));
  EXPECT_EQ(at[4], QPoint(104, 301));
}

TEST(TableLayout, ASideSuitOfSevenThatIsNotTheLongestSpreadsOverThePanel) {
  // Only the custom dealer's partial hands can hold such lengths; the layout
  // must still keep every card on the panel.
  TFaceUpHand hand;
  hand.Style = 1;
  hand.Position = 1;
  hand.Table = QRect(300, 200, 400, 398);
  hand.HandPanel = QRect(720, 200, 300, 398);
  hand.Card = kCard;
  hand.Lengths = {0, 0, 7, 8};
  hand.Suits = ControlSuits(hand.Lengths);
  const auto at = FaceUpLayout(hand);
  const int spread = (300 - 71 - 4) / 6;  // 37
  EXPECT_EQ(at[9]->x() - at[8]->x(), spread);
  EXPECT_EQ(at[14]->x() + 71, at[8]->x() + 6 * spread + 71);
  EXPECT_LE(at[14]->x() + 71, 720 + 300);
}

TEST(TableLayout, TopAndBottomRows) {
  struct Case {
    const char* id;
    int style;
    QRect table;
    QRect panel;
    int firstX;
    int step;
  } cases[] = {
      // Style 1: step 17; row 12 x 17 + 71 + 3 x 17 = 326 fits 400: centred at
      // 300 + 37 = 337, less 1.12 steps (19), plus the first suit's step.
      {"fits, centred", 1, {300, 200, 400, 300}, {300, 40, 400, 140}, 337 - 19 + 17, 17},
      // Table 300 wide: the step drops to round(16.49) = 16, the row to 311 and
      // it may not start left of the panel: max(300, 289) = 300, so it ends 11
      // pixels past the table.
      {"wider than the table", 1, {300, 200, 300, 300}, {300, 40, 300, 140}, 300 - 18 + 16, 16},
      // Style 3 takes no step between suits: row 12 x 22 + 71 = 335.
      {"style 3", 3, {300, 200, 400, 300}, {300, 40, 400, 140}, 300 + 32 - 2, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TFaceUpHand hand;
    hand.Style = c.style;
    hand.Position = 0;
    hand.Table = c.table;
    hand.HandPanel = c.panel;
    hand.Card = kCard;
    hand.Lengths = {3, 3, 3, 4};
    hand.Suits = ControlSuits(hand.Lengths);
    const auto at = FaceUpLayout(hand);
    ASSERT_TRUE(at[0].has_value());
    EXPECT_EQ(*at[0], QPoint(c.firstX, 40));
    EXPECT_EQ(at[1]->x() - at[0]->x(), c.step);
    // The next suit opens one step further, except in style 3.
    EXPECT_EQ(at[4]->x() - at[3]->x(), c.style == 3 ? c.step : 2 * c.step);
    // A row that fits ends on the table; a wider one overhangs its right edge,
    // since it may not start left of its panel.
    EXPECT_EQ(at[12]->x() + 71 <= c.table.right() + 1, c.step == 17 || c.style == 3);
  }
}

TEST(TableLayout, SkippedControlsGetNoPlaceAndLeaveNoGap) {
  TFaceUpHand hand;
  hand.Style = 1;
  hand.Position = 2;
  hand.Table = QRect(300, 200, 400, 300);
  hand.HandPanel = QRect(300, 520, 400, 140);
  hand.Card = kCard;
  hand.Lengths = {3, 3, 3, 3};
  hand.Suits = ControlSuits({3, 3, 3, 4});
  hand.Suits[1] = -1;  // the second spade was played
  const auto at = FaceUpLayout(hand);
  EXPECT_FALSE(at[1].has_value());
  EXPECT_EQ(at[2]->x() - at[0]->x(), 17);
}

TEST(TableLayout, SlidePositions) {
  const QPoint from(10, 300), to(210, 100);
  EXPECT_EQ(SlidePosition(from, to, 0, 20), from);
  EXPECT_EQ(SlidePosition(from, to, 1, 20), QPoint(20, 290));
  EXPECT_EQ(SlidePosition(from, to, 10, 20), QPoint(110, 200));
  EXPECT_EQ(SlidePosition(from, to, 20, 20), to);
  EXPECT_EQ(SlidePosition(from, to, 3, 0), to);  // no steps: a jump
}

TEST(TableLayout, TrickCountTexts) {
  struct Case {
    int tricks;
    const char16_t* text;
  } cases[] = {
      {99, u""},   {0, u"˭"},   {1, u"¹"},   {3, u"³"},   {12, u"¹²"},
      {-1, u"⁻¹"}, {-3, u"⁻³"}, {-9, u"⁻⁹"}, {-10, u"∞"}, {-13, u"∞"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tricks);
    EXPECT_EQ(TrickCountText(c.tricks), QString::fromUtf16(c.text));
  }
}

TEST(TableLayout, HandGridColumnWidths) {
  struct Case {
    int longest;
    int with, without;
  } cases[] = {{4, 28, 19}, {7, 28, 19}, {8, 23, 19}, {9, 20, 17}, {10, 18, 15}, {13, 18, 15}, {14, 16, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longest);
    EXPECT_EQ(HandGridColumnWidth(c.longest, true), c.with);
    EXPECT_EQ(HandGridColumnWidth(c.longest, false), c.without);
  }
}

TEST(TableLayout, RankLettersFollowTheLanguage) {
  const int32_t mask = (1 << 14) | (1 << 13) | (1 << 12) | (1 << 11) | (1 << 10) | (1 << 2);
  struct Case {
    TLang language;
    const char* text;
  } cases[] = {
      {0, "AKQJT2"}, {1, "EKDBT2"},  {2, "EKDkT2"},  {3, "ARDVT2"},
      {9, "AHVBT2"}, {10, "AKQJT2"}, {24, "AKQJT2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const QString text = RanksToLocalText(mask, c.language);
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    // Every letter written reads back as its rank in the same language.
    int rank = 15;
    for (QChar ch : text) {
      const int r = RankOfChar(ch, c.language);
      EXPECT_LT(r, rank) << ch.toLatin1();
      EXPECT_GE(r, 2);
      rank = r;
    }
  }
  EXPECT_EQ(RanksToLocalText(0), QString());
  // Letters compare with case: language 2's knave is "k", its king "K".
  EXPECT_EQ(RankOfChar(QLatin1Char('k'), 2), 11);
  EXPECT_EQ(RankOfChar(QLatin1Char('K'), 2), 13);
  EXPECT_EQ(RankOfChar(QLatin1Char('q'), 0), 0);
  EXPECT_EQ(RankOfChar(QLatin1Char('1'), 0), 0);
  EXPECT_EQ(RankOfChar(QLatin1Char('1'), 3), 0);  // a French ace is an "A", never a "1"
  EXPECT_EQ(RankOfChar(QLatin1Char('A'), 3), 14);
  EXPECT_EQ(RankOfChar(QLatin1Char('x'), 0), 0);
}

// A Russian hand shows the ten as "10", apart from the ace "Т"; a hand's cell reads
// back as its rank by its first character, as a click on it is read.
TEST(TableLayout, ARussianTenIsWrittenTenAndReadBack) {
  const int32_t mask = (1 << 14) | (1 << 13) | (1 << 12) | (1 << 11) | (1 << 10) | (1 << 9) | (1 << 2);
  ASSERT_TRUE(ApplyLanguage(14, {QStringLiteral(QUORBEL_FIXTURES "/../../languages")}));
  const QStringList cells = RankTexts(mask, 14);
  const QString joined = RanksToLocalText(mask, 14);
  QList<int> ranks;
  for (const QString& cell : cells) ranks << RankOfChar(cell.at(0), 14);
  ApplyLanguage(0);
  EXPECT_EQ(cells, QStringList({"Т", "К", "Д", "В", "10", "9", "2"}));
  EXPECT_EQ(joined, QStringLiteral("ТКДВ1092"));
  EXPECT_EQ(ranks, QList<int>({14, 13, 12, 11, 10, 9, 2}));
  EXPECT_EQ(RankTexts(mask, 0), QStringList({"A", "K", "Q", "J", "T", "9", "2"}));
}

}  // namespace
