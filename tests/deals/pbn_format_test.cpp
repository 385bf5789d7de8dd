// The text rules of PBN: tag pairs, names, values, calls and play entries.
#include "deals/pbn_format.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PBNFormat, BlankLinesAreThoseOfWhitespaceOnly) {
  EXPECT_TRUE(IsBlankPBNLine(QString()));
  EXPECT_TRUE(IsBlankPBNLine(QStringLiteral(" ")));
  // Two blanks or a tab separate games as well: otherwise the next game would
  // overwrite this one.
  EXPECT_TRUE(IsBlankPBNLine(QStringLiteral("  ")));
  EXPECT_TRUE(IsBlankPBNLine(QStringLiteral("\t")));
  // A blank followed by any other character makes the line non-blank, so a comment with a leading
  // blank is no separator.
  EXPECT_FALSE(IsBlankPBNLine(QStringLiteral(" %")));
  // The byte-order mark counts with the tab and the blank: 3 is the index of "[" after skipping
  // all three.
  EXPECT_EQ(LeadingBytesEnd(QStringLiteral("\xFEFF\t [Event")), 3);
}

TEST(PBNFormat, HTMLWrapperLinesGoAtBothEnds) {
  QStringList lines{"", "<pre>% PBN 2.1", "  ", "[Event \"x\"]", "<pre>% kept", "</PRE>", ""};
  // The opening-tag line goes whole, its comment text included, as do blanks at both ends and the
  // closing tag; a later line led by "<pre>" is kept.
  RemoveHTMLWrapper(lines);
  EXPECT_EQ(lines, (QStringList{"[Event \"x\"]", "<pre>% kept"}));
  QStringList only{"<pre>", " ", "</pre>"};
  RemoveHTMLWrapper(only);
  EXPECT_TRUE(only.isEmpty());
}

TEST(PBNFormat, CommaTextQuotesWhatWouldSplit) {
  EXPECT_EQ(PBNCommaText({"N", "1S", "Pass"}), "N,1S,Pass");
  // Items holding a blank, a comma or a quote are quoted, with inner quotes doubled; an empty item
  // is quoted too, so it survives as an item.
  EXPECT_EQ(PBNCommaText({"% a b", "x,y", "say \"hi\""}), "\"% a b\",\"x,y\",\"say \"\"hi\"\"\"");
  EXPECT_EQ(PBNCommaText({""}), "\"\"");
  for (const QStringList& items :
       {QStringList{"N", "1S"}, QStringList{"% a b", "x,y", "q\"q", ""}, QStringList{"{", "  }"}}) {
    SCOPED_TRACE(items.join('|').toStdString());
    EXPECT_EQ(SplitCommaText(PBNCommaText(items)), items);
  }
  EXPECT_EQ(SplitCommaText("N NT  6"), (QStringList{"N", "NT", "6"}));
  // Unquoted text also splits at blanks, a run of blanks making no empty item; blanks around a
  // comma are dropped, while adjacent or trailing commas each give an empty item, five here.
  EXPECT_EQ(SplitCommaText("a , b,,c,"), (QStringList{"a", "b", "", "c", ""}));
}

TEST(PBNFormat, TagPairs) {
  struct Case {
    const char* id;
    QString line;
    TagPairScan::Outcome outcome;
    QString name, value;
  };
  // Quotes or brackets inside a value do not end it when more value text follows; the two
  // missing-blank cases differ only in whether the quoted text holds a blank, and that changes the
  // outcome.
  const Case cases[] = {
      {"plain", "[Event \"Club Night\"]", TagPairScan::Ok, "Event", "Club Night"},
      {"escaped quote", "[Event \"The \\\"Big\\\" Game\"]", TagPairScan::Ok, "Event", "The \"Big\" Game"},
      {"escaped backslash", "[Site \"C:\\\\x\"]", TagPairScan::Ok, "Site", "C:\\x"},
      {"unescaped quotes", "[Event \"The \"Big\" Game\"]", TagPairScan::Ok, "Event", "The \"Big\" Game"},
      {"bracket inside", "[South \"a]b\"]", TagPairScan::Ok, "South", "a]b"},
      {"quote bracket inside", "[Event \"a \"] b\"]", TagPairScan::Ok, "Event", "a \"] b"},
      {"table header", "[OptimumResultTable \"Declarer;Denomination\\2R\"]", TagPairScan::Ok,
       "OptimumResultTable", "Declarer;Denomination\\2R"},
      {"blank before bracket", "[Event \"x\" ]", TagPairScan::Ok, "Event", "x"},
      {"tab after name", "[Event\t\"x\"]", TagPairScan::Ok, "Event", "x"},
      {"empty value", "[Event \"\"]", TagPairScan::Ok, "Event", ""},
      {"one quote", "[Event \"x]", TagPairScan::MissingQuote, {}, {}},
      {"no quote", "[Event x]", TagPairScan::MissingQuote, {}, {}},
      {"not closed", "[Event \"x\"", TagPairScan::NotClosed, {}, {}},
      {"quote before blank", "[Event\"x y\"]", TagPairScan::NoSpace, {}, {}},
      {"no blank", "[Event\"x\"]", TagPairScan::NoBlank, {}, {}},
      {"empty name", "[ \"x\"]", TagPairScan::IllegalKey, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const TagPairScan scan = ScanTagPair(c.line, 0);
    EXPECT_EQ(scan.outcome, c.outcome);
    if (c.outcome != TagPairScan::Ok) continue;
    EXPECT_EQ(scan.name, c.name);
    EXPECT_EQ(scan.value, c.value);
    EXPECT_EQ(scan.end, c.line.size());
  }
  // Two pairs on a line: the first ends at its own bracket.
  const QString two = "[Board \"1\"][West \"a\"] % c";
  const TagPairScan first = ScanTagPair(two, 0);
  EXPECT_EQ(first.value, "1");
  // end points at the second pair's "[", just past the first pair's bracket, so scanning can
  // resume there.
  EXPECT_EQ(two.mid(first.end, 1), "[");
  EXPECT_EQ(ScanTagPair(two, first.end).value, "a");
}

TEST(PBNFormat, TagNamesAndKinds) {
  // Names written all in capitals take the known spelling, inner capitals included; known
  // spellings and unknown names stay, and mixed-case eVENT is not mapped.
  EXPECT_EQ(NormalizeTagName("EVENT"), "Event");
  EXPECT_EQ(NormalizeTagName("ID"), "Id");
  EXPECT_EQ(NormalizeTagName("OPTIMUMRESULTTABLE"), "OptimumResultTable");
  EXPECT_EQ(NormalizeTagName("SCOREIMP"), "ScoreIMP");
  EXPECT_EQ(NormalizeTagName("ScoreMP"), "ScoreMP");
  EXPECT_EQ(NormalizeTagName("X"), "X");
  EXPECT_EQ(NormalizeTagName("eVENT"), "eVENT");
  EXPECT_TRUE(RefusesInheritance("auction"));
  EXPECT_FALSE(RefusesInheritance("Event"));
  // Section names match without case; an unknown name ending in Table is an other table, but Table
  // and Tables are no section.
  EXPECT_EQ(SectionKindOf("auction"), pbnAuction);
  EXPECT_EQ(SectionKindOf("OptimumResultTable"), pbnOptimumResultTable);
  EXPECT_EQ(SectionKindOf("totalscoretable"), pbnTotalScoreTable);
  EXPECT_EQ(SectionKindOf("BidTable"), pbnOtherTable);
  EXPECT_EQ(SectionKindOf("Table"), pbnNoSection);
  EXPECT_EQ(SectionKindOf("Tables"), pbnNoSection);
  EXPECT_EQ(RoomValue("open"), "Open");
  EXPECT_EQ(RoomValue("2"), "Closed");
}

// Tag names look each other up without case and inherited tags are replayed in the
// order of their names: the quick comparison orders exactly as Qt's does, also for
// letters beyond ASCII that fold onto ASCII ones (the Kelvin sign onto "k").
TEST(PBNFormat, TagNamesCompareAsQtComparesWithoutCase) {
  // '_' and '[' sort between the capitals and the small letters in ASCII, so they show which case
  // the comparison folds to; the Kelvin sign and accented letters go beyond ASCII.
  const QStringList names = {QString(),
                             QStringLiteral("Event"),
                             QStringLiteral("EVENT"),
                             QStringLiteral("event"),
                             QStringLiteral("Even"),
                             QStringLiteral("Events"),
                             QStringLiteral("Site"),
                             QStringLiteral("_Site"),
                             QStringLiteral("[x]"),
                             QStringLiteral("Key"),
                             QStringLiteral("\u212Aey"),
                             QStringLiteral("Kez"),
                             QStringLiteral("Ke\u00E9"),
                             QStringLiteral("KE\u00C9"),
                             QStringLiteral("Kf")};
  const auto sign = [](int x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); };
  for (const QString& a : names) {
    for (const QString& b : names) {
      const int expected = sign(a.compare(b, Qt::CaseInsensitive));
      EXPECT_EQ(sign(CompareTagNames(a, b)), expected) << a.toStdString() << " " << b.toStdString();
      // The Latin-1 form is tried only when it converts back unchanged, which rules out the Kelvin
      // sign, and only for names of a's length.
      if (a.size() == b.size() && b.size() == b.toLatin1().size() && QString::fromLatin1(b.toLatin1()) == b) {
        const QByteArray latin = b.toLatin1();
        EXPECT_EQ(sign(CompareTagNames(a, QLatin1String(latin))), expected)
            << a.toStdString() << " " << b.toStdString();
      }
    }
  }
}

TEST(PBNFormat, ScoreValues) {
  struct Case {
    const char* name;
    QString value;
    QString stored;
    bool ok;
  };
  // EW negates the number, NS or no side keeps it, a comma reads as the decimal point and text up
  // to a semicolon is dropped; unreadable, infinite or not-a-number values and 10000 give "?" with
  // ok false.
  const Case cases[] = {
      {"Score", "NS 620", "620", true},
      {"Score", "620", "620", true},
      {"Score", "EW 620", "-620", true},
      {"Score", "NS +550", "550", true},
      {"ScoreIMP", "NS 4,5", "4.5", true},
      {"ScoreMP", "Pairs;EW 12", "-12", true},
      {"ScorePercentage", "EW 0", "100", true},
      {"ScorePercentage", "EW 60", "-60", true},
      {"ScorePercentage", "55.5%", "55.5", true},
      {"OptimumScore", "EW 0", "0", true},
      {"Score", "abc", "?", false},
      {"Score", "", "?", false},
      {"Score", "10000", "?", false},
      {"Score", "9999", "9999", true},
      {"Score", "nan", "?", false},
      {"Score", "inf", "?", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    bool ok = !c.ok;
    EXPECT_EQ(ConvertScoreValue(c.name, c.value, &ok), c.stored);
    EXPECT_EQ(ok, c.ok);
  }
}

TEST(PBNFormat, ContractsAndCalls) {
  bool illegal = false;
  EXPECT_EQ(ConvertContractValue("3n", &illegal), "3NT");
  EXPECT_FALSE(illegal);
  EXPECT_EQ(ConvertContractValue("pass", &illegal), "Pass");
  EXPECT_EQ(ConvertContractValue("4sx", &illegal), "4SX");
  // "P" still converts to Pass for a contract but sets the illegal flag, unlike the spelled-out
  // "pass".
  EXPECT_EQ(ConvertContractValue("P", &illegal), "Pass");
  EXPECT_TRUE(illegal);
  // Calls accept "P" without complaint, keep a suffix such as "!" through the case change, and add
  // the T to a bare N.
  EXPECT_EQ(NormalizeCall("P"), "Pass");
  EXPECT_EQ(NormalizeCall("PASS!"), "Pass!");
  EXPECT_EQ(NormalizeCall("3N"), "3NT");
  EXPECT_EQ(NormalizeCall("3NT"), "3NT");
  EXPECT_EQ(NormalizeCall("XX"), "XX");
}

TEST(PBNFormat, CallAnnotations) {
  struct Case {
    QString token;
    QString stored;
    QList<int> nags;
  };
  // Suffix marks become NAGs: "!" 1, "?" 2, "!?" 5, "*" 0, three exclamation marks 1 and 3; NAGs
  // follow any =n= note in numeric order, unknown letters are dropped and a non-numeric "$" gives
  // 0.
  const Case cases[] = {
      {"1C!", "1C$1", {1}},
      {"1S=1=$15$1", "1S=1=$1$15", {1, 15}},
      {"Pass", "Pass", {}},
      {"3NT!?", "3NT$5", {5}},
      {"2H!!!", "2H$1$3", {1, 3}},
      {"X?", "X$2", {2}},
      {"XX", "XX", {}},
      {"4S*", "4S$0", {0}},
      {"4S=2=*", "4S=2=", {}},
      {"1DQQ", "1D", {}},
      {"1D$ab", "1D$0", {0}},
      {"AP", "AP", {}},
      {"2C$100$5", "2C$5$100", {5, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token.toStdString());
    QList<int> nags;
    EXPECT_EQ(AnnotatedCall(c.token, &nags), c.stored);
    std::sort(nags.begin(), nags.end());
    EXPECT_EQ(nags, c.nags);
  }
}

TEST(PBNFormat, PlayEntriesAndCounts) {
  for (const char* good : {"SA", "C2", "HT", "*", "-", "--", "+", "SA!", "D5=1=", "XX+", "SK$200"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(IsPlayEntry(good));
  }
  // A card is suit then rank, ten written T: a 1, a 10, a missing or second rank and rank-suit
  // order are refused.
  for (const char* bad : {"S1", "XA", "S", "S10", "SAK", "AS"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(IsPlayEntry(bad));
  }
  QStringList play{"W"};
  for (int k = 0; k < 52; ++k) play.append("SA");
  // The leader's seat in front is no card and "*" is not counted; 52 repeats of one card still
  // count 52.
  EXPECT_EQ(PlayCardCount(play), 52);
  EXPECT_EQ(PlayCardCount({"W", "SA", "S2", "*"}), 2);
  EXPECT_EQ(PlayCardCount({"W", "*"}), 0);
  EXPECT_EQ(PlayCardCount({"W"}), 0);
}

TEST(PBNFormat, OptimumRows) {
  int seat = -1, strain = -1, tricks = -1;
  // S gives seat 2, E 1; NT gives strain 4, H 2; tricks x give 0; commas and small letters are
  // accepted.
  ASSERT_TRUE(ParseOptimumRow("S NT 10", &seat, &strain, &tricks));
  EXPECT_EQ(seat, 2);
  EXPECT_EQ(strain, 4);
  EXPECT_EQ(tricks, 10);
  ASSERT_TRUE(ParseOptimumRow("e,h,x", &seat, &strain, &tricks));
  EXPECT_EQ(seat, 1);
  EXPECT_EQ(strain, 2);
  EXPECT_EQ(tricks, 0);
  // Unknown letters still make a row that reads, Q giving seat 0 and Z strain -1, while two- and
  // four-item rows fail.
  ASSERT_TRUE(ParseOptimumRow("Q Z 3", &seat, &strain, &tricks));
  EXPECT_EQ(seat, 0);
  EXPECT_EQ(strain, -1);
  EXPECT_FALSE(ParseOptimumRow("N NT", &seat, &strain, &tricks));
  EXPECT_FALSE(ParseOptimumRow("N NT 6 7", &seat, &strain, &tricks));
}

}  // namespace
