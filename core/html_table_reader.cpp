#include "core/html_table_reader.h"

#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"

tHTMLgrid HTMLGrid;
tHeaders HTMLHeaders;

namespace {

enum class Tag { Other, TR, EndTR, TD, EndTD, TH, EndTH, EndTable };

Tag TagKind(QStringView name) {
  static const std::pair<const char16_t*, Tag> kTags[] = {
      {u"TR", Tag::TR}, {u"/TR", Tag::EndTR}, {u"TD", Tag::TD},          {u"/TD", Tag::EndTD},
      {u"TH", Tag::TH}, {u"/TH", Tag::EndTH}, {u"/TABLE", Tag::EndTable}};
  for (const auto& [text, tag] : kTags)
    if (name.compare(QStringView(text), Qt::CaseInsensitive) == 0) return tag;
  return Tag::Other;
}

// The COLSPAN of a tag's text: 1 when absent or unreadable. Quotes of either kind and
// blanks around "=" are allowed; a span wider than the grid counts as the grid.
int ColSpanOf(QStringView tagText) {
  const qsizetype at = tagText.indexOf(u"COLSPAN", 0, Qt::CaseInsensitive);
  if (at < 0) return 1;
  qsizetype i = at + 7;
  const qsizetype n = tagText.size();
  while (i < n && tagText[i].isSpace()) ++i;
  if (i >= n || tagText[i] != u'=') return 1;
  ++i;
  while (i < n && (tagText[i].isSpace() || tagText[i] == u'"' || tagText[i] == u'\'')) ++i;
  int span = 0;
  for (; i < n && tagText[i] >= u'0' && tagText[i] <= u'9'; ++i) {
    span = span * 10 + (tagText[i].unicode() - u'0');
    if (span > HTMLGridCols) span = HTMLGridCols;
  }
  return span >= 1 ? span : 1;
}

void SetHeader(int col, const QString& text) {
  // Header cells past the last column are dropped silently.
  if (col >= 0 && col < HTMLGridCols) HTMLHeaders[col] = text;
}

bool IsTrimmable(QChar c) { return c.unicode() <= 0x20; }

}  // namespace

namespace {

// One pass, one allocation: the reader calls this for every cell of every table.
QString PlainText(QStringView raw) {
  QString result;
  result.reserve(raw.size());
  const qsizetype n = raw.size();
  bool closeAhead = true;  // once no ">" is left, later "<" need no search
  for (qsizetype i = 0; i < n; ++i) {
    QChar c = raw[i];
    if (c == u'<' && closeAhead) {
      const qsizetype gt = raw.indexOf(u'>', i);
      // A "<" that no ">" closes is text, not a tag: keep it rather than lose the rest.
      if (gt >= 0) {
        i = gt;
        continue;
      }
      closeAhead = false;
    }
    if (c == u'\r' || c == u'\n') c = u' ';
    if (c == u' ' && result.endsWith(u' ')) continue;
    result += c;
  }
  qsizetype first = 0, last = result.size();
  while (first < last && IsTrimmable(result[first])) ++first;
  while (last > first && IsTrimmable(result[last - 1])) --last;
  if (first > 0 || last < result.size()) return result.mid(first, last - first);
  return result;
}

}  // namespace

QString CellText(const QString& Raw) { return PlainText(Raw); }

QString HTMLCell(int Row, int Col) {
  if (Row < 0 || Row >= HTMLGridRows || Col < 0 || Col >= HTMLGridCols) return {};
  return HTMLGrid[Row][Col];
}

void ClearHTMLGrid() {
  for (auto& row : HTMLGrid)
    for (auto& cell : row) cell.clear();
}

void ResetHTMLTableGlobals() {
  ClearHTMLGrid();
  HTMLHeaders.fill(QString());
}

int ReadHTMLTable(const QString& Html) {
  HTMLHeaders.fill(QString());
  static const std::pair<const char16_t*, const char16_t*> kReplacements[] = {
      {u"&nbsp;", u""},
      {u"&thinsp;", u""},
      {u"&hearts;", u"H"},
      {u"&spades;", u"S"},
      {u"&diams;", u"D"},
      {u"&clubs;", u"C"},
      {u"<span style=\"color: red\">", u""},
      {u"</span>", u""},
      {u"&minus;", u"-"},
      {u"&times;", u"X"}};
  QString html = Html;
  for (const auto& [from, to] : kReplacements)
    html = ReplaceAll(html, QString::fromUtf16(from), QString::fromUtf16(to));

  int row = 0, col = 0, colSpan = 1;
  Tag lastCell = Tag::Other;
  qsizetype cellStart = -1;  // after the opening tag of the open cell; -1 when none is open
  bool overflowSaid = false;
  qsizetype pos = 0;
  for (;;) {
    const qsizetype lt = html.indexOf(u'<', pos);
    const qsizetype gt = lt >= 0 ? html.indexOf(u'>', lt) : -1;
    if (gt < 0) break;
    const QStringView tagText = QStringView(html).mid(lt + 1, gt - lt - 1).trimmed();
    qsizetype nameEnd = 0;
    while (nameEnd < tagText.size() && !tagText[nameEnd].isSpace()) ++nameEnd;
    const Tag tag = TagKind(tagText.left(nameEnd));
    pos = gt + 1;
    if (tag == Tag::TR || tag == Tag::TD || tag == Tag::TH) colSpan = ColSpanOf(tagText);

    switch (tag) {
      case Tag::Other: break;
      case Tag::TR:
        col = 0;
        cellStart = -1;
        break;
      case Tag::EndTR:
        if (lastCell != Tag::TH) ++row;
        break;
      case Tag::TD:
      case Tag::TH:
        lastCell = tag;
        cellStart = pos;
        break;
      case Tag::EndTH: {
        // A closing tag with no cell open is stray markup: it neither stores nor moves.
        if (cellStart < 0) break;
        const QStringView raw = QStringView(html).mid(cellStart, lt - cellStart);
        const QString text = PlainText(raw);
        cellStart = -1;
        // A header cell holding only a blank or markup still stands above a data column:
        // it names nothing but must take its place, or the later names shift left.
        // Only a wholly empty cell (an "&nbsp;" one included) and the pair labels take none.
        if (!raw.isEmpty() && text != u"N-S" && text != u"E-W") {
          if (!text.isEmpty()) {
            SetHeader(col, text);
            if (colSpan == 2) {
              SetHeader(col + 1, text);
            } else if (colSpan == 3 && text == u"Contract") {
              SetHeader(col + 1, QStringLiteral("Declarer"));
              SetHeader(col + 2, QStringLiteral("Result"));
            }
          }
          col += colSpan;
        }
        colSpan = 1;
        break;
      }
      case Tag::EndTD:
        if (cellStart < 0) break;
        if (row < HTMLGridRows - 1 && col < HTMLGridCols) {
          HTMLGrid[row][col] = PlainText(QStringView(html).mid(cellStart, lt - cellStart));
        } else if (!overflowSaid) {
          // One note per table: a wide or long table would otherwise ask for one OK per cell.
          overflowSaid = true;
          Feedback().Information(Tr("texts.ht_toomany"));
        }
        cellStart = -1;
        ++col;
        break;
      case Tag::EndTable: return row;
    }
  }
  return row;
}
