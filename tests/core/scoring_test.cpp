#include "core/scoring.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The duplicate scoring table as the laws write it, trick by trick, kept apart
// from the program's formulas on purpose:
//  - each bid trick scores 20 in a minor, 30 in a major, 40 for the first and
//    30 for each further trick in no trump; doubled twice that, redoubled four times;
//  - contract points of 100 or more earn the game bonus (300, vulnerable 500),
//    less a part-score bonus of 50;
//  - small slam 500 / 750, grand slam 1000 / 1500;
//  - making a doubled contract earns 50, a redoubled one 100;
//  - each overtrick scores its trick value undoubled, 100 / 200 doubled and
//    200 / 400 redoubled (not vulnerable / vulnerable);
//  - undertricks undoubled: 50 each, vulnerable 100 each; doubled and not
//    vulnerable: 100 for the first, 200 for the second and third, 300 for each
//    further one; doubled and vulnerable: 200 for the first, 300 for each
//    further one; redoubled twice the doubled amounts.
int LawScore(int level, int strain, int doubled, bool vul, int tricks) {
  const int needed = level + 6;
  const int multiplier = doubled == 0 ? 1 : doubled == 1 ? 2 : 4;
  if (tricks >= needed) {
    int contractPoints = 0;
    for (int trick = 1; trick <= level; ++trick) {
      int value = strain <= 1 ? 20 : 30;
      if (strain == 4 && trick == 1) value = 40;
      contractPoints += value * multiplier;
    }
    int score = contractPoints;
    score += contractPoints >= 100 ? (vul ? 500 : 300) : 50;
    if (level == 6) score += vul ? 750 : 500;
    if (level == 7) score += vul ? 1500 : 1000;
    if (doubled == 1) score += 50;
    if (doubled == 2) score += 100;
    for (int over = 0; over < tricks - needed; ++over) {
      if (doubled == 0)
        score += strain <= 1 ? 20 : 30;
      else
        score += (vul ? 200 : 100) * (doubled == 1 ? 1 : 2);
    }
    return score;
  }
  int penalty = 0;
  for (int down = 1; down <= needed - tricks; ++down) {
    int value;
    if (doubled == 0)
      value = vul ? 100 : 50;
    else if (vul)
      value = down == 1 ? 200 : 300;
    else
      value = down == 1 ? 100 : down <= 3 ? 200 : 300;
    penalty += value * (doubled == 2 ? 2 : 1);
  }
  return -penalty;
}

}  // namespace

TEST(ContractScore, WellKnownScores) {
  // Fixed points that pin the reference above as well as the code.
  struct Case {
    const char* id;
    int level, strain, doubled;
    bool vul;
    int tricks;
    int score;
  } cases[] = {
      {"3NT=", 3, 4, 0, false, 9, 400},          {"3NT= vul", 3, 4, 0, true, 9, 600},
      {"4SX= vul", 4, 3, 1, true, 10, 790},      {"4SX+1 vul", 4, 3, 1, true, 11, 990},
      {"4SXX= vul", 4, 3, 2, true, 10, 1080},    {"1C=", 1, 0, 0, false, 7, 70},
      {"2CX=", 2, 0, 1, false, 8, 180},          {"6NT=", 6, 4, 0, false, 12, 990},
      {"7NT= vul", 7, 4, 0, true, 13, 2220},     {"4HX-3", 4, 2, 1, false, 7, -500},
      {"4HX-4", 4, 2, 1, false, 6, -800},        {"4HX-3 vul", 4, 2, 1, true, 7, -800},
      {"4HXX-1 vul", 4, 2, 2, true, 9, -400},    {"1NT+6", 1, 4, 0, false, 13, 270},
      {"1CXX+6 vul", 1, 0, 2, true, 13, 2630},   {"7NTXX= vul", 7, 4, 2, true, 13, 2980},
      {"7NTXX-13 vul", 7, 4, 2, true, 0, -7600}, {"7CX-13", 7, 0, 1, false, 0, -3500},
      {"5D-13", 5, 1, 0, false, -2, -550},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const int code = c.strain + 5 * c.level - 2 + 36 * c.doubled;
    if (c.tricks >= 0) {
      EXPECT_EQ(LawScore(c.level, c.strain, c.doubled, c.vul, c.tricks), c.score);
    }
    EXPECT_EQ(ContractScore(code, North, c.tricks, c.vul), c.score);
  }
}

TEST(ContractScore, EveryContractAndResult) {
  const char* strains[] = {"C", "D", "H", "S", "NT"};
  const char* doublings[] = {"", "X", "XX"};
  for (int level = 1; level <= 7; ++level)
    for (int strain = 0; strain <= 4; ++strain)
      for (int doubled = 0; doubled <= 2; ++doubled)
        for (bool vul : {false, true})
          for (int tricks = 0; tricks <= 13; ++tricks) {
            const int code = strain + 5 * level - 2 + 36 * doubled;
            const std::string id = std::to_string(level) + strains[strain] + doublings[doubled] +
                                   (vul ? " vul" : "") + " tricks " + std::to_string(tricks);
            SCOPED_TRACE(id);
            const int expected = LawScore(level, strain, doubled, vul, tricks);
            ASSERT_EQ(ContractScore(code, South, tricks, vul), expected);
            ASSERT_EQ(NSContractScore(code, South, tricks, vul), expected);
            ASSERT_EQ(NSContractScore(code, North, tricks, vul), expected);
            ASSERT_EQ(NSContractScore(code, nobidder, tricks, vul), expected);
            ASSERT_EQ(NSContractScore(code, East, tricks, vul), -expected);
            ASSERT_EQ(NSContractScore(code, West, tricks, vul), -expected);
          }
}

TEST(ContractScore, NoContractScoresNothing) {
  for (int code : {0, 1, 2, 38, 74, 110, 255, -1}) {
    SCOPED_TRACE(code);
    for (int tricks : {0, 7, 13}) {
      EXPECT_EQ(ContractScore(code, North, tricks, true), 0);
      EXPECT_EQ(NSContractScore(code, East, tricks, false), 0);
    }
  }
}

TEST(ContractScore, TricksOutsideTheDealAreClamped) {
  const int fourSpades = 3 + 5 * 4 - 2;
  EXPECT_EQ(ContractScore(fourSpades, North, 20, false), ContractScore(fourSpades, North, 13, false));
  EXPECT_EQ(ContractScore(fourSpades, North, -4, true), ContractScore(fourSpades, North, 0, true));
  EXPECT_EQ(ContractScore(fourSpades + 72, North, INT32_MIN, true), LawScore(4, 3, 2, true, 0));
  EXPECT_EQ(ContractScore(fourSpades + 72, North, INT32_MAX, true), LawScore(4, 3, 2, true, 13));
}

TEST(ScoreToIMPs, EveryStepOnBothSides) {
  // The lowest difference of each step of the standard IMP scale.
  const int steps[] = {20,  50,  90,   130,  170,  220,  270,  320,  370,  430,  500,  600,
                       750, 900, 1100, 1300, 1500, 1750, 2000, 2250, 2500, 3000, 3500, 4000};
  for (int imps = 1; imps <= 24; ++imps) {
    const int low = steps[imps - 1];
    SCOPED_TRACE(low);
    EXPECT_EQ(ScoreToIMPs(low), imps);
    EXPECT_EQ(ScoreToIMPs(low - 1), imps - 1);
    EXPECT_EQ(ScoreToIMPs(low - 10), imps - 1);
    EXPECT_EQ(ScoreToIMPs(-low), -imps);
    EXPECT_EQ(ScoreToIMPs(-(low - 1)), -(imps - 1));
    if (imps < 24) {
      EXPECT_EQ(ScoreToIMPs(steps[imps] - 1), imps);
      EXPECT_EQ(ScoreToIMPs(-(steps[imps] - 1)), -imps);
    }
  }
}

TEST(ScoreToIMPs, SmallAndLargeDifferences) {
  struct Case {
    int diff;
    int imps;
  } cases[] = {
      {0, 0},      {10, 0},       {-10, 0},        {19, 0},          {-19, 0},          {20, 1},
      {-430, -10}, {4000, 24},    {7600, 24},      {-7600, -24},     {15200, 24},       {99998, 24},
      {99999, 24}, {1000000, 24}, {INT32_MAX, 24}, {INT32_MIN, -24}, {-INT32_MAX, -24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diff);
    EXPECT_EQ(ScoreToIMPs(c.diff), c.imps);
  }
}
