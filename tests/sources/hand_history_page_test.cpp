/*
 * Tests for ReadHandsPage, which turns the text of a page of hands played into a THistoryPage:
 * whether the page is recognised, the user's name, and one THistoryGame per hand row with its
 * tags, data values and pending-score flag. Most cases build small pages from Header() plus a few
 * table cells, and one reads a full fixture page. The other cases check that input cut short
 * anywhere reads without fault, that trick results outside 0 to 13 become unknown, how
 * UserDealFileName cleans a user name, and what DecodeHtmlEntities decodes or keeps.
 */
#include "sources/hand_history_page.h"

#include "common/fixtures.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// A missing fixture gives an empty string, which ReadHandsPage reports as no hands page, so the
// tests fail on their assertions rather than crash.
QString Page() {
  QFile file(FixturePath(QStringLiteral("online/hands_page.html")));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The smallest text these tests treat as a hands page: the heading with the user name in a
// "username" element, then a "handnum" cell that opens the first row. Tests append further cells
// to the row.
QString Header() {
  return QStringLiteral(
      "<h2>Hands played by <span class=\"username\">u</span></h2>\n<td class=\"handnum\">1</td>\n");
}

}  // namespace

// Seat names match the user name without regard to case: the heading's "Alice_B" is found in the
// East cell "alice_b".
TEST(HandsPage, RowsBecomeGamesUntilTheHandsTableEnds) {
  const THistoryPage page = ReadHandsPage(Page());
  ASSERT_TRUE(page.Found);
  EXPECT_EQ(page.UserName, "Alice_B");
  ASSERT_EQ(page.Games.size(), 4u);  // the row after the "even" line is not read

  const THistoryGame& first = page.Games[0];
  EXPECT_EQ(first.ID, "1");
  EXPECT_EQ(first.Tag("Event"), QString::fromUtf8("Club & Friends \u2660"));
  EXPECT_EQ(first.Tag("Site"), "On line");
  EXPECT_EQ(first.Tag("Date"), "2026-03-01");
  EXPECT_EQ(first.Tag("Room"), "Open");
  EXPECT_EQ(first.Tag("North"), "bob");
  EXPECT_EQ(first.Tag("East"), "alice_b");
  EXPECT_EQ(first.Tag("Contract"), "4H");
  EXPECT_EQ(first.Tag("Declarer"), "S");
  EXPECT_EQ(first.Tag("Result"), "11");
  // The user sat East: the page's -3 is North-South's +3.
  EXPECT_EQ(first.Tag("Scoring"), "IMP");
  EXPECT_EQ(first.Tag("ScoreIMP"), "3.00");
  // The page gives no Score tag for this row. ReadLinkLIN fills it in later from the row's LIN
  // record and then clears this flag, as link_lin_test shows.
  EXPECT_TRUE(first.ScorePending);
  EXPECT_TRUE(first.LinkText.contains("lin=pn|bob,dave,carol,alice_b|"));
  EXPECT_EQ(first.DataValue("Link"), "1234-5678-1&username=alice_b");
  // Entities are not decoded in link values, so "&amp;" is kept as the page wrote it.
  EXPECT_EQ(first.DataValue("TeamLink"), "/myhands/hands.php?tourney=1234-5678&amp;offset=0");
  EXPECT_EQ(first.DataValue("Time"), "12:34");

  const THistoryGame& second = page.Games[1];
  EXPECT_EQ(second.Tag("Contract"), "Pass");
  // A passed-out row has no declarer, so its Declarer is "?" and its Result is 0.
  EXPECT_EQ(second.Tag("Declarer"), "?");
  EXPECT_EQ(second.Tag("Result"), "0");
  EXPECT_EQ(second.Tag("Scoring"), "MP");
  EXPECT_EQ(second.Tag("ScorePercentage"), "56.25");  // the user sat North
  EXPECT_EQ(second.DataValue("TeamLink"), "");        // went to the first traveller

  // The same tourney name again is another event; its link names a foreign host.
  const THistoryGame& third = page.Games[2];
  // The " *" suffix keeps two separate events with one tourney name apart.
  EXPECT_EQ(third.Tag("Event"), QString::fromUtf8("Club & Friends \u2660 *"));
  EXPECT_EQ(third.DataValue("TeamLink"), "");
  EXPECT_EQ(third.Tag("Contract"), "3N");
  EXPECT_EQ(third.Tag("Declarer"), "N");
  EXPECT_EQ(third.Tag("Result"), "7");

  const THistoryGame& fourth = page.Games[3];
  EXPECT_EQ(fourth.Tag("Event"), "BBO Hands");  // "m" is one character
  EXPECT_EQ(fourth.Tag("Contract"), "2SX");
  EXPECT_EQ(fourth.Tag("Declarer"), "W");
  EXPECT_EQ(fourth.Tag("Result"), "8");
}

// In the first row the user "u" sits East as "U", so the 56.25% for the user's side becomes
// North-South's 100 - 56.25 = 43.75. In the second row the user is not found at any seat, so the
// IMP score -3 is kept as it stands, with two decimals.
TEST(HandsPage, UserSeatedEastTurnsPercentagesAround) {
  const QString page = Header() +
                       "<td class=\"east\">U</td>\n<td class=\"score\">1</td>\n<td>56.25%</td>\n"
                       "<td class=\"handnum\">2</td>\n<td class=\"west\">x</td>\n<td class=\"score\">1</td>\n"
                       "<td>-3</td>\n";
  const THistoryPage read = ReadHandsPage(page);
  ASSERT_EQ(read.Games.size(), 2u);
  EXPECT_EQ(read.Games[0].Tag("ScorePercentage"), "43.75");
  EXPECT_EQ(read.Games[1].Tag("ScoreIMP"), "-3.00");
}

// Each case puts an href into the tourney-name cell. TeamLink keeps only the path and query of an
// http or https address on the service's own host, and stays empty for any other host, scheme or
// bare path.
TEST(HandsPage, TeamLinksAreOnlyPathsOnTheServicesOwnHost) {
  struct Case {
    const char* href;
    const char* link;
  };
  const Case cases[] = {
      {"https://www.bridgebase.com/t?id=1", "/t?id=1"},
      {"http://www.bridgebase.com/t?id=1", "/t?id=1"},
      {"https://elsewhere.example.org/t", ""},
      {"https://evil.com//elsewhere.example.org/t", ""},
      {"javascript:alert(1)", ""},
      {"/relative/path", ""},  // no address: the cell from its start is no path
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.href);
    const QString page =
        QStringLiteral("<h2>Hands played by <b class=\"username\">u</b>\n") +
        "<td class=\"tourneyName\"><a href=\"" + c.href + "\">T</a></td>\n" +
        "<td class=\"handnum\">1</td>\n<td class=\"traveller\"><a href=\"x?traveller=1\">t</a></td>\n";
    const THistoryPage read = ReadHandsPage(page);
    ASSERT_EQ(read.Games.size(), 1u);
    EXPECT_EQ(read.Games[0].DataValue("TeamLink"), QString::fromLatin1(c.link));
  }
}

// Found needs both the "Hands played by" heading and a "username" element: the heading text alone,
// or the word alone, is not enough.
TEST(HandsPage, PagesWithoutTheHeaderOrUserNameAreNoHandsPages) {
  for (const char* text :
       {"", "<html>nothing</html>", "Hands played by someone\n<td class=\"handnum\">1</td>", "x username"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadHandsPage(QString::fromLatin1(text)).Found);
  }
}

TEST(HandsPage, EveryCutOfThePageReadsWithoutFault) {
  // A download cut short anywhere: no index runs past a line's end.
  const QString page = Page();
  // Steps of seven characters keep the loop short while still cutting inside most tags and cells.
  for (qsizetype n = 0; n < page.size(); n += 7) ReadHandsPage(page.left(n));
  // Each text stops inside a different kind of cell: a result with no closing tag, a result with a
  // suit symbol in markup, a score cell left empty, a traveller with nothing after "=", a tourney
  // name that is half an address, an attribute left open, and a spanning cell. The test only
  // requires that each read finishes.
  const QString broken[] = {
      Header() + "<td class=\"result\">4",
      Header() + "<td class=\"result\">4<span style=\"color:red\">&hearts;</span>S+</td>",
      Header() + "<td class=\"result\">XX</td>\n<td class=\"score\">",
      Header() + "<td class=\"traveller\">traveller=",
      Header() + "<td class=\"tourneyName\">http:",
      Header() + "<td class=\"",
      Header() + "<td colspan=\"11\">",
  };
  for (const QString& text : broken) ReadHandsPage(text);
}

// A result cell of more tricks over or under than a deal has leaves the result unknown;
// the row is read all the same. Last a page the fuzz target found, a cell of whose
// overtricks were the largest number there is (a later cell of the row stands).
TEST(HandsPage, AResultBeyondTheTricksOfADealIsUnknown) {
  // A cell holds the level, strain and declarer, then "+n", "-n" or "=". For "4HS+1" that is 6 + 4
  // + 1 = 11 tricks, and for "4HS-3" it is 10 - 3 = 7. A bare "+" counts as made exactly, giving
  // 10. "7NN+1" would be 14 and "1CE-8" would be -1, so both are unknown. So are level 9 and
  // overtricks too large for an int.
  struct Case {
    const char* cell;
    const char* result;
  } cases[] = {
      {"4HS+1", "11"},         {"4HS-3", "7"},
      {"4HS+", "10"},          {"7NN+0", "13"},
      {"1CE-7", "0"},          {"7NN+1", "?"},
      {"1CE-8", "?"},          {"4HS+2147483647", "?"},
      {"4HS-2147483648", "?"}, {"4HS+99999999999999", "?"},
      {"9HS=", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const THistoryPage page =
        ReadHandsPage(Header() + QStringLiteral("<td class=\"result\">%1</td>\n").arg(QLatin1String(c.cell)));
    ASSERT_EQ(page.Games.size(), 1u);
    EXPECT_EQ(page.Games[0].Tag("Result"), QLatin1String(c.result));
  }
  QFile file(FixturePath(QStringLiteral("fuzz/hands_page_import/result_beyond_every_number.html")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const THistoryPage found = ReadHandsPage(QString::fromUtf8(file.readAll()));
  ASSERT_TRUE(found.Found);
  // Every row of the fixture must end with either "?" or a trick count from 0 to 13.
  for (const THistoryGame& game : found.Games) {
    const QString result = game.Tag("Result");
    bool number = false;
    const int tricks = result.toInt(&number);
    EXPECT_TRUE(result == "?" || (number && tricks >= 0 && tricks <= 13)) << result.toStdString();
  }
}

// Path separators, device characters, control characters and dots are dropped, then ".sql" is
// added. Non-ASCII letters such as "ë" stay, and a name left empty falls back to a fixed default
// name.
TEST(HandsPage, UserFileNamesHoldNoPathOrDeviceCharacters) {
  struct Case {
    const char* user;
    const char* file;
  };
  const Case cases[] = {
      {"alice", "alice.sql"},
      {"../../etc/passwd", "etcpasswd.sql"},
      {"a/b\\c:d*e?f\"g<h>i|j", "abcdefghij.sql"},
      {"..hidden", "hidden.sql"},
      {"tab\tand\nnewline", "tabandnewline.sql"},
      {"...", "BBO.sql"},
      {"", "BBO.sql"},
      {"Zoë", "Zoë.sql"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    EXPECT_EQ(UserDealFileName(QString::fromUtf8(c.user)), QString::fromUtf8(c.file));
  }
}

// Named entities and decimal or hex numeric ones are decoded. Code points that are zero, a
// surrogate, above U+10FFFF or not hex stay as written, as do unknown names and lone ampersands. A
// code point above U+FFFF, as in the last case, decodes to a surrogate pair in the QString.
TEST(HandsPage, EntitiesNamedAndNumericAreDecodedOthersKept) {
  struct Case {
    const char* text;
    const char* decoded;
  };
  const Case cases[] = {
      {"A &amp; B", "A & B"},
      {"&spades;&hearts;&diams;&clubs;", "\u2660\u2665\u2666\u2663"},
      {"&#9824;&#x2665;&#X2666;", "\u2660\u2665\u2666"},
      {"caf&eacute; &nbsp;", "caf\u00e9 \u00a0"},
      {"&#0; &#xD800; &#x110000; &#xzz;", "&#0; &#xD800; &#x110000; &#xzz;"},
      {"&nosuchname; & alone &", "&nosuchname; & alone &"},
      {"&#128512;", "\U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecodeHtmlEntities(QString::fromUtf8(c.text)), QString::fromUtf8(c.decoded));
  }
}
