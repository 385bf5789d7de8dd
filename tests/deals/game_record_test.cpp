// The game record's small queries, its tag table and the clearing of a reused record.
#include "deals/game_record.h"

#include "core/play_state.h"

#include <gtest/gtest.h>

namespace {

// FixedPlayerName is a process-wide global; each test that sets it gets it back.
class BottomPlayerScope {
 public:
  // The member initialiser copies the global before the body overwrites it, so the destructor can
  // put back the value that was there before the scope, even when an ASSERT leaves the test early.
  explicit BottomPlayerScope(const QString& name) : saved_(FixedPlayerName) { FixedPlayerName = name; }
  ~BottomPlayerScope() { FixedPlayerName = saved_; }

 private:
  QString saved_;
};

TEST(GameRecordTags, ColumnsFollowTheKeyOrder) {
  EXPECT_EQ(TagNames[tpID], "ID");
  EXPECT_EQ(TagNames[tpVulnerable], "Vulnerable");
  EXPECT_EQ(TagNames[tpScorePct], "ScorePercentage");
  EXPECT_EQ(TagNames[tpInc], "Inc");
  EXPECT_EQ(TagNames[tpOptTable], "OptimumResultTable");
  EXPECT_EQ(TagNames[tpDDLead], "Lead");
  EXPECT_EQ(TagNames[tpData], "Data");
  // Pins the span from tpID to tpDDLead at 28 keys and the filter-code string at 49 characters, so
  // a key added to or removed from the tag enumeration breaks these counts here first.
  EXPECT_EQ(tpDDLead - tpID + 1, 28);
  EXPECT_EQ(FilterCodesWidth, 49);
}

TEST(GameRecordLifetime, NewRecordHasQuestionMarkTagsAndEmptyId) {
  TFillRecord r;
  EXPECT_FALSE(r.DealValid);
  EXPECT_TRUE(r.Tags[tpHeading].isEmpty());
  EXPECT_TRUE(r.Tags[tpID].isEmpty());
  EXPECT_TRUE(r.Tags[tpData].isEmpty());
  // Streaming the tag name into the failure message shows which key in the range lacks the '?'
  // start value.
  for (int k = tpEvent; k <= tpDDLead; ++k) EXPECT_EQ(r.Tags[k], "?") << TagNames[k].toStdString();
  EXPECT_TRUE(r.ID.isEmpty());
  for (const auto& seat : r.DDTable)
    for (int v : seat) EXPECT_EQ(v, 0);
}

TEST(GameRecordLifetime, ClearGameDropsEverythingOfThePreviousGame) {
  TFillRecord r;
  r.DealValid = true;
  r.ID = "7";
  r.Contract = "4S";
  r.Play = "W,SA";
  r.Names = {"a", "b", "c", "d"};
  r.Hands[0] = "AKQ2.J3.T98.765 ";
  r.CardMasks[1][2] = 1 << 14;
  r.CardCounts[1][2] = 1;
  r.DDTable[2][3] = 10;
  r.OptimumResultTable = "ABCDABCDABCDABCDABCD";
  r.Tags[tpInc] = "x";
  r.HasScoreTable = true;
  r.BoardScoreRows << "4!S,N,10";
  r.AddParticipant("1", "Ann", 3);
  r.PlayTable[0][1] = "SA";
  // Every group of game fields is filled above, so each check below proves that ClearGame resets
  // that group, not that it was never set.
  r.ClearGame();

  EXPECT_FALSE(r.DealValid);
  EXPECT_TRUE(r.ID.isEmpty());
  // Text fields go back to '?', as in a new record, while ID goes back to empty.
  EXPECT_EQ(r.Contract, "?");
  EXPECT_EQ(r.Play, "?");
  EXPECT_EQ(r.OptimumResultTable, "?");
  for (int s = 0; s < 4; ++s) {
    EXPECT_TRUE(r.Names[s].isEmpty());
    EXPECT_TRUE(r.Hands[s].isEmpty());
    // OR-ing mask and count tests both for zero in one comparison.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.CardMasks[s][k] | r.CardCounts[s][k], 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(r.DDTable[s][k], 0);
  }
  for (int k = tpEvent; k <= tpDDLead; ++k) EXPECT_EQ(r.Tags[k], "?");
  EXPECT_FALSE(r.HasScoreTable);
  EXPECT_TRUE(r.BoardScoreRows.isEmpty());
  EXPECT_TRUE(r.Participants.IsEmpty());
  EXPECT_TRUE(r.ParticipantIDs.isEmpty());
  // PlayTable cells are reset to '-', not to an empty string.
  EXPECT_EQ(r.PlayTable[0][1], "-");
  // ClearGame also resets ContractCode, so a reused record keeps no contract code from the game
  // before.
  EXPECT_EQ(r.ContractCode, 38);
}

TEST(GameRecordDDTable, TextRoundTripAndDecoding) {
  TDDTable t{};
  t[0] = {0, 9, 10, 11, 12};
  t[1] = {13, 14, -1, 5, 7};
  const QString text = PackDDTable(t);
  // Five characters per seat: row 0 {0,9,10,11,12} packs as "09ABC", row 1 {13,14,-1,5,7} as
  // "DD-57" because 14 is capped to D and -1 written '-', and the two zero rows add ten '0' for 20
  // characters.
  EXPECT_EQ(text, "09ABCDD-57" + QString(10, '0'));

  TFillRecord r;
  r.OptimumResultTable = text;
  r.ParseDDTable();
  EXPECT_EQ(r.DDTable[0][4], 12);
  EXPECT_EQ(r.DDTable[1][0], 13);
  EXPECT_EQ(r.DDTable[1][1], 13) << "14 is written D and reads back as 13";
  EXPECT_EQ(r.DDTable[1][2], -1);
  // Seat 1, strain 4 reads index 5*1+4 = 9 of the text, the '7' of "DD-57".
  EXPECT_EQ(r.DDTableDigit(1, 4), 7) << "character 5 x seat + strain";

  // Only digits, A to D and '-' have values; 'E' just past D, lower-case 'a', 'x', '*' and a blank
  // all read -1.
  for (QChar c : QString("EZx *a")) EXPECT_EQ(DDTableCharValue(c), -1) << QString(c).toStdString();
}

TEST(GameRecordDDTable, WrongLengthMeansNoTable) {
  // Only a 20-character table, five per seat, is read; 0, 19 and 21 bracket that length from both
  // sides.
  for (const int len : {0, 19, 21}) {
    SCOPED_TRACE(len);
    TFillRecord r;
    r.DDTable[3][4] = 8;
    r.OptimumResultTable = QString(len, '9');
    for (uint8_t s = 0; s < 4; ++s)
      for (uint8_t k = 0; k < 5; ++k) EXPECT_EQ(r.DDTableDigit(s, k), -1);
    r.ParseDDTable();
    // ParseDDTable leaves DDTable untouched on a wrong length: the 8 set before survives and no 9
    // is written anywhere.
    EXPECT_EQ(r.DDTable[3][4], 8);
    EXPECT_EQ(r.DDTable[0][0], 0);
  }
}

TEST(GameRecordDDTable, SideTricksPreferTheSeatOnATie) {
  TFillRecord r;
  r.DDTable[North][3] = 10;
  r.DDTable[South][3] = 10;
  r.DDTable[East][2] = 8;
  r.DDTable[West][2] = 9;
  r.DDTable[North][4] = 7;
  r.DDTable[South][4] = 6;
  // best starts at 99, a value no seat has, so each check proves that SideDDTricks wrote it.
  uint8_t best = 99;
  // SideDDTricks returns the larger count of the seat and its partner and reports who holds it:
  // North and South both take 10 and the asked South wins the tie, West's 9 beats East's 8, and
  // North's 7 beats the asked South's 6.
  EXPECT_EQ(r.SideDDTricks(South, 3, best), 10);
  EXPECT_EQ(best, South);
  EXPECT_EQ(r.SideDDTricks(East, 2, best), 9);
  EXPECT_EQ(best, West);
  EXPECT_EQ(r.SideDDTricks(South, 4, best), 7);
  EXPECT_EQ(best, North);
}

TEST(GameRecordCards, NthHighestRank) {
  TFillRecord r;
  r.CardMasks[East][spade] = (1 << 14) | (1 << 11);  // A J
  r.CardCounts[East][spade] = 2;
  r.CardMasks[East][heart] = (1 << 13) | (1 << 10) | (1 << 2);  // K T 2
  r.CardCounts[East][heart] = 3;
  // Ranks are bit numbers, ace 14 down to deuce 2; the first card is the highest, and asking past
  // the cards held, in a void, or for the 0th card all return 2.
  EXPECT_EQ(r.NthHighestRank(East, spade, 1), 14);
  EXPECT_EQ(r.NthHighestRank(East, spade, 2), 11);
  EXPECT_EQ(r.NthHighestRank(East, spade, 3), 2) << "a doubleton has no third card";
  EXPECT_EQ(r.NthHighestRank(East, heart, 2), 10);
  EXPECT_EQ(r.NthHighestRank(East, club, 1), 2) << "void";
  EXPECT_EQ(r.NthHighestRank(East, heart, 0), 2);
}

TEST(GameRecordCards, CardMissing) {
  TFillRecord r;
  // West holds only SA, H9 and CT here; diamonds are void.
  r.CardMasks[West][spade] = (1 << 14);
  r.CardMasks[West][heart] = (1 << 9);
  r.CardMasks[West][club] = 1 << 10;
  struct Case {
    const char* text;
    bool missing;
  } cases[] = {
      {"S", false},  // too short to name a card
      {"", false},   {"SA", false}, {"sA", false}, {"H9", false},
      {"CT", false}, {"SK", true},  {"SX", true},  // no such rank
      {"NA", true},  // no trump is no suit: nothing can be held, nothing read past the masks
      {"ZA", true},  {"D2", true},
  };
  // The suit letter is read without regard to case ('sA' is held); a one-character or empty text
  // is not reported missing, while an unknown rank, an 'N' or unknown suit, or a card not held is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(r.CardMissing(West, c.text), c.missing);
  }
}

TEST(GameRecordCards, DefendersOnPlayComparesSides) {
  TFillRecord r;
  r.DeclarerSeat = North;
  SeatToPlay = East;
  // East defends against North; South is North's partner, and with West declaring, East is on
  // declarer's side.
  EXPECT_TRUE(r.DefendersOnPlay());
  SeatToPlay = South;
  EXPECT_FALSE(r.DefendersOnPlay());
  r.DeclarerSeat = West;
  SeatToPlay = East;
  EXPECT_FALSE(r.DefendersOnPlay());
  // SeatToPlay is process-wide play state; resetting it keeps later tests independent of this one.
  ResetPlayState();
}

TEST(GameRecordCards, SetFilterCodeWritesLetterFromA) {
  TFillRecord r;
  EXPECT_EQ(r.FilterCodes[tfcWho], QChar('-'));
  // The letter is 'A' plus the value: 22 gives 'W', 0 gives 'A'; a code never set reads '-'.
  r.SetFilterCode(tfcDDBidding, 22);
  r.SetFilterCode(tfcWho, 0);
  EXPECT_EQ(r.FilterCodes[tfcDDBidding], QChar('W'));
  EXPECT_EQ(r.FilterCodes[tfcWho], QChar('A'));
}

TEST(GameRecordTags, FieldsToTagsCopiesEveryTagFieldButInc) {
  TFillRecord r;
  // fields[i] and keys[i] pair up by index, so the two arrays must keep the same order.
  QString* fields[] = {&r.ID,
                       &r.Event,
                       &r.Site,
                       &r.Date,
                       &r.Board,
                       &r.West,
                       &r.North,
                       &r.East,
                       &r.South,
                       &r.Dealer,
                       &r.Vulnerable,
                       &r.Deal,
                       &r.Scoring,
                       &r.Declarer,
                       &r.Contract,
                       &r.Result,
                       &r.Auction,
                       &r.Play,
                       &r.Room,
                       &r.Score,
                       &r.ScoreIMP,
                       &r.ScoreMP,
                       &r.ScorePercentage,
                       &r.OptimumResult,
                       &r.OptimumScore,
                       &r.OptimumResultTable,
                       &r.Lead};
  const tPBNKey keys[] = {tpID,       tpEvent,    tpSite,     tpDate,    tpBoard,      tpWest,
                          tpNorth,    tpEast,     tpSouth,    tpDealer,  tpVulnerable, tpDeal,
                          tpScoring,  tpDeclarer, tpContract, tpResult,  tpAuction,    tpPlay,
                          tpRoom,     tpScore,    tpScoreIMP, tpScoreMP, tpScorePct,   tpOptResult,
                          tpOptScore, tpOptTable, tpDDLead};
  // Each field gets its own text, v0 to v26, so a field copied under the wrong key shows up as a
  // mismatch.
  for (int i = 0; i < 27; ++i) *fields[i] = "v" + QString::number(i);
  // Inc has no field of its own; its tag must survive the copy.
  r.Tags[tpInc] = "kept";
  r.FieldsToTags();
  for (int i = 0; i < 27; ++i) EXPECT_EQ(r.Tags[keys[i]], "v" + QString::number(i)) << i;
  EXPECT_EQ(r.Tags[tpInc], "kept");
  EXPECT_TRUE(r.Tags[tpHeading].isEmpty());
}

TEST(GameRecordScores, ScoreNS) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"NS 420", 420}, {"EW 420", -420}, {"", 0},           {"EW", 0},          {"420", 420},
      {"-50", -50},    {"NS,100", 100},  {"EW, 100", -100}, {"\"EW\" 90", -90}, {"abc", 0},
      {"NS x", 0},     {"42.5", 42},     {"43.5", 44},      {"NS 1e300", 0},    {"ns 100", 100},
  };
  // A leading EW negates, NS or ns keeps the sign, quotes and a comma are skipped, unreadable text
  // gives 0, halves round to even (42.5 to 42, 43.5 to 44) and 1e300, out of int range, gives 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TFillRecord::ScoreNS(c.text), c.value);
  }
  EXPECT_DOUBLE_EQ(TFillRecord::ScoreFloat("EW 3.25"), -3.25);
  // With the comma as a separator, "1,5" reads as the item after it, 5.
  EXPECT_DOUBLE_EQ(TFillRecord::ScoreFloat("1,5"), 5) << "a comma separates items, it is no decimal sign";
}

TEST(GameRecordScores, PercentValue) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"EW 0", 100}, {"EW 40%", 60}, {"NS 55%", 55}, {"55.5", 55.5}, {"", 0}, {"NS 0", 0}};
  // An EW percentage is turned into the NS one as 100 minus it: EW 40% gives 60, EW 0 gives 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(TFillRecord::PercentValue(c.text), c.value);
  }
}

TEST(GameRecordScores, IsMPScoring) {
  struct Case {
    const char* text;
    bool mp;
  } cases[] = {{"MP", true},  {"MP;Pairs", true}, {"MatchPoints", true}, {"MatchPoints;x", true},
               {"MPs", true}, {"IMP", false},     {"Ma", false},         {"MPs;x", false},
               {"", false},   {"mp", false},      {"IMP;MP", false}};
  // One record is reused and only Scoring changes; the match is case-sensitive ('mp' is false) and
  // looks at the start of the text, not at later items ('IMP;MP' is false).
  TFillRecord r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    r.Scoring = c.text;
    EXPECT_EQ(r.IsMPScoring(), c.mp);
  }
}

TEST(GameRecordNames, FixedPlayerSeat) {
  TFillRecord r;
  r.Names = {"Ann", "Bob", "Cid", "Dan"};
  {
    BottomPlayerScope bottom("bob");
    // Names are in N, E, S, W order and the match ignores case: 'bob' finds Names[1], East.
    EXPECT_EQ(r.FixedPlayerSeat(), East);
  }
  {
    BottomPlayerScope bottom("west");
    EXPECT_EQ(r.FixedPlayerSeat(), West) << "a seat name stands for its seat";
  }
  {
    BottomPlayerScope bottom("Eve");
    // A name no seat holds falls back to South.
    EXPECT_EQ(r.FixedPlayerSeat(), South);
  }
  {
    // No bottom player and a seat without a name: the empty name is no match.
    BottomPlayerScope bottom("");
    r.Names[0].clear();
    // With both the bottom player and North's name empty, the empty strings must not match, so the
    // result stays South rather than North.
    EXPECT_EQ(r.FixedPlayerSeat(), South);
  }
}

TEST(GameRecordNames, SplitPairNames) {
  TFillRecord r;
  r.AddParticipant("3", "Ann Lee", 0);
  r.AddParticipant("3", "Bob Ray", 0);
  r.AddParticipant("9", "Solo", 0);
  struct Case {
    const char* id;
    QString text;
    bool ew;
    QString first, second;
  } cases[] = {
      {"pair number and ampersand, no trimming", "12-John Smith & Mary Jones", false, "John Smith ",
       " Mary Jones"},
      {"semicolon wins over ampersand", "A&B;C", true, "A&B", "C"},
      {"one-digit pair number", "4-X;Y", false, "X", "Y"},
      {"dash further on is part of a name", "Jean-Luc;Anne", true, "Jean-Luc", "Anne"},
      {"pair ID looked up, partner is the next entry", "3", false, "Ann Lee", "Bob Ray"},
      {"pair ID case-insensitive lookup of the last entry has no partner", "9", true, "Solo", ""},
      {"unknown text", "Nobody", false, "", "Nobody"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Names is reset before each case so that a case sees only its own writes; a pair fills seats
    // 0 and 2 for NS, 1 and 3 for EW.
    r.Names = {"n", "e", "s", "w"};
    r.SplitPairNames(c.text, c.ew);
    EXPECT_EQ(r.Names[c.ew ? 1 : 0], c.first);
    EXPECT_EQ(r.Names[c.ew ? 3 : 2], c.second);
    // The other side's first seat keeps its name.
    EXPECT_EQ(r.Names[c.ew ? 0 : 1], c.ew ? "n" : "e");
  }
  r.Names = {"n", "e", "s", "w"};
  // Empty text changes no name.
  r.SplitPairNames("", false);
  EXPECT_EQ(r.Names[0], "n");
  EXPECT_EQ(r.Names[2], "s");
}

TEST(GameRecordNames, AddParticipantFillsThreeLists) {
  TFillRecord r;
  r.AddParticipant("5", "", 4);
  // A participant with an empty name is not added.
  EXPECT_TRUE(r.Participants.IsEmpty());
  r.AddParticipant("5", "Zed", 4);
  r.AddParticipant("2", "amy", 7);
  EXPECT_EQ(r.ParticipantIDs, QStringList({"5=Zed", "2=amy"}));
  EXPECT_EQ(r.SortedParticipantIDs, QStringList({"5=Zed", "2=amy"}));
  ASSERT_EQ(r.Participants.Count(), 2);
  // Participants maps name to ID, and its lookup ignores case.
  EXPECT_EQ(r.Participants.Value("ZED"), "5");
  r.Participants.Sort();
  // Sort ignores case, so 'amy' comes before 'Zed', and each object keeps the number passed as the
  // third argument: 7 for amy, 4 for Zed.
  EXPECT_EQ(r.Participants.Text(0), "amy=2");
  EXPECT_EQ(r.Participants.Object(0)->Value, 7);
  EXPECT_EQ(r.Participants.Object(1)->Value, 4);
}

TEST(GameRecordText, SplitDelimitedText) {
  struct Case {
    const char* id;
    QString text;
    QChar delimiter;
    QStringList items;
  } cases[] = {
      {"trailing delimiter adds an empty item", "N,", ',', {"N", ""}},
      {"blanks and commas both split", "N 1S,P  2H", ',', {"N", "1S", "P", "2H"}},
      {"empty middle item", "a,,b", ',', {"a", "", "b"}},
      {"quotes group", "\"Ann Lee\" 12 \"a\"\"b\"", ' ', {"Ann Lee", "12", "a\"b"}},
      {"only blanks", "   ", ' ', {}},
      {"line breaks are blanks", "a\r\nb", ' ', {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Blanks split as well as the given delimiter; a run of blanks counts as one split, but two
    // delimiters in a row give an empty item.
    EXPECT_EQ(SplitDelimitedText(c.text, c.delimiter), c.items);
  }
}

TEST(GameRecordText, NameValueHelpers) {
  const QStringList list = {"ScoreTable=a=b", "novalue", "Key="};
  // The name match ignores case, and the value is everything after the first '=', so "a=b" keeps
  // its own '='.
  EXPECT_EQ(ListValue(list, "scoretable"), "a=b");
  // An item without '=' has no name, so it is never found.
  EXPECT_EQ(IndexOfName(list, "novalue"), -1);
  EXPECT_EQ(IndexOfName(list, "key"), 2);
  EXPECT_TRUE(ListValue(list, "Key").isEmpty());
}

}  // namespace

namespace {

// The hands follow 'N:' in N, E, S, W order, 13 different cards each, 52 in all.
const QString kValidDeal = "N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.876.876.876 2.5432.5432.5432";

TEST(GameRecordDeal, ParseDealFillsHandsMasksAndCounts) {
  TFillRecord r;
  r.Dealer = "?";
  // A lower-case deal is accepted and stored in upper case; with 'E' first, the hands rotate so
  // East gets AKQJ.AKQ.AKQ.AKQ.
  ASSERT_TRUE(r.ParseDeal("e" + kValidDeal.mid(1).toLower()));
  EXPECT_EQ(r.Deal, "E" + kValidDeal.mid(1));
  EXPECT_EQ(r.DealerSeat, East) << "no Dealer tag: the first seat deals";
  EXPECT_EQ(r.Hands[East], "AKQJ.AKQ.AKQ.AKQ");
  EXPECT_EQ(r.Hands[South], "T987.JT9.JT9.JT9");
  EXPECT_EQ(r.CardMasks[East][spade], (1 << 14) | (1 << 13) | (1 << 12) | (1 << 11));
  // North holds the last hand, 2.5432.5432.5432: one spade and four clubs.
  EXPECT_EQ(r.CardCounts[North][club], 4);
  EXPECT_EQ(r.CardCounts[North][spade], 1);
}

TEST(GameRecordDeal, CheckDealWantsFiftyTwoDifferentCardsThirteenEach) {
  struct Case {
    const char* id;
    QString deal;
    bool valid;
  } cases[] = {
      {"valid", kValidDeal, true},
      {"question mark", "?", false},
      {"empty", "", false},
      {"short", kValidDeal.left(68), false},
      {"no colon", "N " + kValidDeal.mid(2), false},
      {"blank after colon", "N: " + kValidDeal.mid(3), false},
      {"fourteen and twelve cards", "N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6543.8765.876.876 2.432.5432.5432",
       false},
      {"two deuces weigh as one three",
       "N:AKQJ.AKQ.AKQ.AKQ T987.JT9.JT9.JT9 6542.876.876.876 2.5432.5432.5432", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A fresh record per case leaves no hands from an earlier case.
    TFillRecord r;
    r.Deal = c.deal;
    EXPECT_EQ(r.CheckDeal(), c.valid);
  }
}

TEST(GameRecordDeal, AGameWithoutDealShowsNoHandsOfThePreviousGame) {
  TFillRecord r;
  r.Deal = kValidDeal;
  ASSERT_TRUE(r.CheckDeal());
  ASSERT_FALSE(r.Hands[North].isEmpty());
  for (const QString& deal : {QString("?"), QString()}) {
    r.Deal = kValidDeal;
    ASSERT_TRUE(r.CheckDeal());
    r.Deal = deal;
    // A valid deal is read first, so the cleared hands, masks and counts prove that a failed check
    // wipes the previous game's cards.
    EXPECT_FALSE(r.CheckDeal());
    for (int s = 0; s < 4; ++s) {
      EXPECT_TRUE(r.Hands[s].isEmpty());
      for (int k = 0; k < 4; ++k) EXPECT_EQ(r.CardMasks[s][k] | r.CardCounts[s][k], 0);
    }
  }
}

}  // namespace

TEST(GameRecordGlobals, ResetPutsBackEveryStartValue) {
  TFillRecord record;
  CurrentGame = &record;
  // The chained assignment writes the same label to both lists.
  CategoryLabelLists[3] = DDBiddingLabels[24] = QStringLiteral("label");
  FixedScoreRow = 4;
  FixedScoreColumn = 2;
  ResetGameRecordGlobals();
  // Resetting also nulls CurrentGame before the local record goes out of scope, so no pointer to
  // it remains.
  EXPECT_EQ(CurrentGame, nullptr);
  EXPECT_TRUE(CategoryLabelLists[3].isEmpty());
  EXPECT_TRUE(DDBiddingLabels[24].isEmpty());
  EXPECT_EQ(FixedScoreRow, -1);
  EXPECT_EQ(FixedScoreColumn, -1);
}
