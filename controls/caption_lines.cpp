/*
 * Breaks captions into lines by their pixel width, measured with QFontMetrics in the given font.
 * WrapToWidth walks the text one character at a time and grows a line while it fits. At the first
 * character that does not fit, it rewinds to the last break point and reads the cut-off characters
 * again as the start of the next line. SplitInTwoLines measures every word with a trailing blank
 * and fills the first line up to about half the total width. The two functions share no state.
 */
#include "controls/caption_lines.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

namespace {

bool IsBreakAfter(QChar c) {
  // Characters after which a line may end; a tab is tested separately where lastBreak is set.
  static const QString kChars = QStringLiteral(" !),-./:;>?\\]}");
  return kChars.contains(c);
}

// Trims blanks and tabs at the end only.
QString TrimRight(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && (s.at(n - 1) == u' ' || s.at(n - 1) == u'\t')) --n;
  return s.left(n);
}

}  // namespace

QString WrapToWidth(const QFont& Font, const QString& Text, int MaxWidth) {
  const QFontMetrics metrics(Font);
  QStringList lines;
  qsizetype i = 0;
  const qsizetype n = Text.size();
  const auto skipBlanks = [&] {
    while (i < n && (Text.at(i) == u' ' || Text.at(i) == u'\t')) ++i;
  };
  // Blanks before the first line are dropped here; the call after each line drops the blanks that
  // would start the next one.
  skipBlanks();
  bool endsWithBreak = false;
  while (i < n) {
    QString line;
    qsizetype lastBreak = -1;  // index in line after which it may end
    endsWithBreak = false;
    while (i < n) {
      const QChar c = Text.at(i);
      if (c == u'\r' || c == u'\n') {
        // CR, LF, CR LF and LF CR each end the line once.
        const QChar other = c == u'\r' ? u'\n' : u'\r';
        ++i;
        if (i < n && Text.at(i) == other) ++i;
        endsWithBreak = true;
        break;
      }
      // The first character of a line is always taken, even when it alone is too wide, so each
      // pass uses at least one character and the loop ends.
      if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > MaxWidth) {
        if (c == u' ' || c == u'\t') {
          // The blank itself ends the line.
        } else if (lastBreak >= 0) {
          // Moves i back over the characters after the break point so they start the next line:
          // with line "ab-cd" and lastBreak 2, i goes back 2 and the line becomes "ab-".
          i -= line.size() - (lastBreak + 1);
          line.truncate(lastBreak + 1);
        }
        break;
      }
      line += c;
      if (IsBreakAfter(c) || c == u'\t') lastBreak = line.size() - 1;
      ++i;
    }
    lines.append(TrimRight(line));
    skipBlanks();
  }
  QString result = lines.join(QStringLiteral("\r\n"));
  // endsWithBreak is reset for every line, so it is still set only when the last line was ended by
  // a CR or LF.
  if (endsWithBreak) result += QStringLiteral("\r\n");
  return result;
}

void SplitInTwoLines(const QFont& Font, const QString& AText, QString& ALine1, QString& ALine2) {
  // SkipEmptyParts keeps runs of blanks from making empty words.
  const QStringList words = AText.split(u' ', Qt::SkipEmptyParts);
  ALine1 = AText;
  ALine2.clear();
  if (words.isEmpty()) return;
  if (words.size() == 1) {
    ALine1 = words[0];
    return;
  }
  if (words.size() == 2) {
    ALine1 = words[0];
    ALine2 = words[1];
    return;
  }
  const QFontMetrics metrics(Font);
  std::vector<int> widths;
  int sum = 0;
  for (const QString& word : words) {
    widths.push_back(metrics.horizontalAdvance(word + u' '));
    sum += widths.back();
  }
  const int half = sum / 2;
  ALine1.clear();
  int soFar = 0;
  qsizetype i = 0;
  // Takes words while adding the next one still stays under half of the total.
  while (i < words.size() && soFar + widths[size_t(i)] < half) {
    ALine1 += u' ' + words[i];
    soFar += widths[size_t(i)];
    ++i;
  }
  // One more word when line 1 would otherwise stay the shorter one.
  if (i < words.size() && soFar < sum - soFar - widths[size_t(i)]) {
    ALine1 += u' ' + words[i];
    soFar += widths[size_t(i)];
    ++i;
  }
  for (; i < words.size(); ++i) ALine2 += u' ' + words[i];
}
