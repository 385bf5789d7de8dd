/*
 * Turns HTML into plain text: Extract walks the markup, passing each tag to TagFound and each run
 * of text between tags to TextFound, and both append to output_. They share skip_: it is set by
 * the opening tags of scripts and buttons, by "</HTML>" and by an empty "<>", and cleared by
 * "<HTML", "</SCRIPT>" and "</BUTTON>", so text in between is dropped. Line breaks come from BR,
 * /P, /DIV and /TR tags. HtmlToTextLines then splits the result into lines.
 */
#include "core/html_text_extractor.h"

#include <QRegularExpression>
#include <array>
#include <utility>

// Characters at or below U+0020 count as blanks. Each kept run of text ends with "|", and an
// all-blank run gives nothing. For example, "  7NT \n" gives "7NT|".
QString TrimCell(const QString& Text) {
  qsizetype begin = 0, end = Text.size();
  while (begin < end && Text[begin].unicode() <= 32) ++begin;
  while (end > begin && Text[end - 1].unicode() <= 32) --end;
  if (begin == end) return {};
  return Text.mid(begin, end - begin) + u'|';
}

QString DecodeEntities(const QString& Text) {
  static const std::array<std::pair<QStringView, QStringView>, 11> names{{
      {u"auml", u"\u00e4"},
      {u"Auml", u"\u00c4"},
      {u"uuml", u"\u00fc"},
      {u"Uuml", u"\u00dc"},
      {u"ouml", u"\u00f6"},
      {u"Ouml", u"\u00d6"},
      {u"szlig", u"\u00df"},
      {u"nbsp", u" "},
      {u"lt", u"<"},
      {u"gt", u">"},
      {u"amp", u"&"},
  }};
  QString out;
  out.reserve(Text.size());
  qsizetype i = 0;
  while (i < Text.size()) {
    if (Text[i] != u'&') {
      out += Text[i++];
      continue;
    }
    qsizetype semi = Text.indexOf(u';', i + 1);
    if (semi < 0) semi = Text.size();
    const QStringView name = QStringView(Text).mid(i + 1, semi - i - 1);
    // A name missing from the table is dropped along with its "&" and ";", so "a&foo;b" gives
    // "ab".
    for (const auto& [entity, replacement] : names)
      if (name == entity) {
        out += replacement;
        break;
      }
    i = semi + 1;
  }
  return out;
}

void THtmlTextExtractor::TagFound(const QString& NoCaseTag, const QString& ActualTag) {
  // The clearing tags are tested first, so a tag that matches both lists clears skip_.
  if (NoCaseTag.startsWith(QLatin1String("<HTML")) || NoCaseTag == u"</SCRIPT>" || NoCaseTag == u"</BUTTON>")
    skip_ = false;
  else if (NoCaseTag.startsWith(QLatin1String("<SCRIPT")) || NoCaseTag.startsWith(QLatin1String("<BUTTON")) ||
           NoCaseTag == u"</HTML>" || ActualTag == u"<>")
    skip_ = true;
  if (skip_) return;
  if (NoCaseTag == u"<BR>" || NoCaseTag == u"<BR />" || NoCaseTag == u"<BR/>" || NoCaseTag == u"</P>" ||
      NoCaseTag == u"</DIV>" || NoCaseTag == u"</TR>")
    output_ += QLatin1String("\r\n");
}

void THtmlTextExtractor::TextFound(const QString& Text) {
  if (skip_) return;
  const QString cell = TrimCell(Text);
  // Entities are decoded after trimming, so a run of only "&nbsp;" survives as " |".
  if (!cell.isEmpty()) output_ += DecodeEntities(cell);
}

QString THtmlTextExtractor::Extract(const QString& Html) {
  output_.clear();
  skip_ = false;
  qsizetype i = 0;
  const qsizetype n = Html.size();
  while (i < n) {
    const qsizetype open = Html.indexOf(u'<', i);
    const qsizetype close = open < 0 ? -1 : Html.indexOf(u'>', open + 1);
    // A "<" with no ">" after it makes the rest of the input plain text.
    if (open < 0 || close < 0) {
      TextFound(Html.mid(i));
      break;
    }
    if (open > i) TextFound(Html.mid(i, open - i));
    const QString tag = Html.mid(open, close - open + 1);
    const QString upper = tag.toUpper();
    TagFound(upper, tag);
    i = close + 1;
    // A script's text is no markup: "a<b" inside it must not open a tag that
    // swallows the closing one, so it runs to its closing tag.
    if (upper.startsWith(QLatin1String("<SCRIPT")) && !upper.endsWith(QLatin1String("/>"))) {
      const qsizetype end = Html.indexOf(QLatin1String("</script"), i, Qt::CaseInsensitive);
      i = end < 0 ? n : end;
    }
  }
  return output_;
}

bool HtmlToTextLines(const QString& Html, QStringList& Lines) {
  Lines.clear();
  // On empty input, Lines is already cleared before this returns false.
  if (Html.isEmpty()) return false;
  const QString text = THtmlTextExtractor().Extract(Html);
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
  if (!text.isEmpty()) Lines = text.split(breaks);
  // A text that ends with a line break gives no empty line after it.
  if (!Lines.isEmpty() && Lines.back().isEmpty()) Lines.removeLast();
  return !Lines.isEmpty();
}
