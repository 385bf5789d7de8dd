/*
 * Tests THtmlTextExtractor, DecodeEntities and HtmlToTextLines. The extractor ends each cell, line
 * break or paragraph end with "|", and adds CR LF at the end of a row or break. Scripts, buttons
 * and everything after "</html>" are left out. DecodeEntities knows only a fixed set of names.
 * HtmlToTextLines splits the extracted text into lines and reports whether any text came out.
 */
#include "core/html_text_extractor.h"

#include <gtest/gtest.h>

TEST(HtmlText, RowsBecomeLinesOfCells) {
  // The cell text is trimmed, but &nbsp; becomes a space that stays at the end.
  EXPECT_EQ(THtmlTextExtractor().Extract("<table><tr><td> 1 </td><td>4S&nbsp;</td></tr></table>"),
            "1|4S |\r\n");
  EXPECT_EQ(THtmlTextExtractor().Extract("a<br>b<BR/>c<br />d</p>e</div>f"),
            "a|\r\nb|\r\nc|\r\nd|\r\ne|\r\nf|");
  EXPECT_EQ(THtmlTextExtractor().Extract(""), "");
  // A cell holding only whitespace adds nothing, not even "|".
  EXPECT_EQ(THtmlTextExtractor().Extract("<td>  \t </td>"), "");
}

TEST(HtmlText, ScriptsButtonsAndTheEndOfThePageAreLeftOut) {
  struct Case {
    const char* html;
    const char* text;
  };
  const Case cases[] = {
      {"a<script>var x = 1;</script>b", "a|b|"},
      {"a<SCRIPT type=\"t\">if (a<b && c>d) {}</SCRIPT>b", "a|b|"},  // "<b" in a script opens no tag
      {"a<button>Press</button>b", "a|b|"},
      {"<html>a</html>b", "a|"},
      {"a<>b<html>c", "a|c|"},
      {"a<script>never closed", "a|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(THtmlTextExtractor().Extract(QString::fromLatin1(c.html)), QString::fromLatin1(c.text));
  }
}

TEST(HtmlText, AnUnclosedAngleBracketIsText) {
  EXPECT_EQ(THtmlTextExtractor().Extract("<td>a</td> 3 < 4"), "a|3 < 4|");
  EXPECT_EQ(THtmlTextExtractor().Extract("<"), "<|");
}

TEST(HtmlText, EntitiesAreExactlyTheElevenNames) {
  struct Case {
    const char* text;
    const char* decoded;
  };
  const Case cases[] = {
      {"&auml;&Auml;&uuml;&Uuml;&ouml;&Ouml;&szlig;", "\u00e4\u00c4\u00fc\u00dc\u00f6\u00d6\u00df"},
      {"a&nbsp;b &lt;&gt; &amp;", "a b <> &"},
      {"&AMP;&#9824;&#x41;&eacute;x", "x"},  // names compare with case; all else is dropped
      {"tail &amp", "tail &"},
      {"tail &unknown", "tail "},
      {"&;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecodeEntities(QString::fromUtf8(c.text)), QString::fromUtf8(c.decoded));
  }
}

TEST(HtmlText, LinesSplitAtEveryKindOfBreak) {
  QStringList lines;
  EXPECT_TRUE(HtmlToTextLines("<tr><td>a</td></tr><tr><td>b</td><td>c</td></tr>", lines));
  EXPECT_EQ(lines, QStringList({"a|", "b|c|"}));
  EXPECT_TRUE(HtmlToTextLines("x\ry\nz", lines));
  EXPECT_EQ(lines, QStringList({"x", "y", "z|"}));
  // Both empty input and input that yields no text return false and leave no lines.
  EXPECT_FALSE(HtmlToTextLines("", lines));
  EXPECT_FALSE(HtmlToTextLines("<td> </td>", lines));
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_TRUE(HtmlToTextLines("<p></p>", lines));  // a paragraph's end is a line, if an empty one
  EXPECT_EQ(lines, QStringList({""}));
}
