/*
 * Text functions for reading Portable Bridge Notation: case-folding tag name comparison, blank and
 * HTML wrapper line tests, comma text joining and splitting, a tag pair scanner, tag name and
 * value conversions, call and play token handling, and parsing of optimum table rows. They keep no
 * state between calls; their only statics are constant lookup tables. SplitCommaText reads back
 * what PBNCommaText writes, including the lone empty item `""`. AnnotatedCall expects a token that
 * NormalizeCall has already spelled, so that "Pass" and "NT" have their stored lengths.
 */
#include "deals/pbn_format.h"

#include "core/bridge_types.h"
#include "core/text_helpers.h"
#include "deals/deal_db.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// IsFill also treats U+FEFF as fill, while IsBlankChar does not, so a byte-order mark counts as
// padding at a line's start but is kept as content inside values and comma texts.
inline bool IsFill(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0xFEFF; }
inline bool IsBlankChar(QChar c) { return c.unicode() <= 0x20; }

// The size test keeps CompareTagNames to names of equal length, so "deal" matches "Deal" but
// "Dealer" never matches "Deal".
bool EqualsAny(const QString& name, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    const QLatin1String other(n);
    if (name.size() == other.size() && CompareTagNames(name, other) == 0) return true;
  }
  return false;
}

// "<pre>" at one of the first three positions; HTML is written in either case.
bool HasMarkAtStart(QStringView line, QLatin1StringView mark) {
  // Asked of every line of a file: most lines are told apart by their first bytes.
  const QStringView start = line.left(3);
  // The first character of the mark is '<'. A line with no '<' in its first three characters is
  // turned away without a case-insensitive search.
  if (!start.contains(QLatin1Char(mark.front()))) return false;
  // The window of 2 plus the mark's size lets the mark begin at index 0, 1 or 2. For "  <pre>" the
  // window is 7 characters and holds the mark whole.
  return line.left(2 + mark.size()).indexOf(mark, 0, Qt::CaseInsensitive) >= 0;
}

// Only a backslash before a quote or another backslash is removed, so \"x\" becomes "x" and \n
// stays two characters. A value without a backslash is returned as it is.
QString DecodeEscapes(const QString& value) {
  if (!value.contains(QLatin1Char('\\'))) return value;
  QString out;
  out.reserve(value.size());
  for (int k = 0; k < value.size(); ++k) {
    const QChar c = value.at(k);
    if (c == QLatin1Char('\\') && k + 1 < value.size() &&
        (value.at(k + 1) == QLatin1Char('"') || value.at(k + 1) == QLatin1Char('\\'))) {
      out += value.at(++k);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// When the lengths differ, or a character on either side is beyond ASCII, Qt's case-insensitive
// compare decides, so the order matches the general one. Otherwise letters are folded one at a
// time, and the sign comes from the first folded difference: "a" against "B" gives 'a' - 'b' = -1.
int CompareTagNames(QStringView a, QLatin1String b) {
  if (a.size() != b.size()) return a.compare(b, Qt::CaseInsensitive);
  const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
  for (qsizetype k = 0; k < a.size(); ++k) {
    const char16_t x = a.at(k).unicode();
    const char16_t y = char16_t(uchar(b.at(k).toLatin1()));
    if (x >= 0x80 || y >= 0x80) return a.compare(b, Qt::CaseInsensitive);
    const int diff = int(fold(x)) - int(fold(y));
    if (diff != 0) return diff;
  }
  return 0;
}

// The common prefix is compared by folding. If the prefixes are equal, the shorter name sorts
// first: "Note" comes before "Note1".
int CompareTagNames(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  const char16_t* x = a.utf16();
  const char16_t* y = b.utf16();
  const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
  for (qsizetype k = 0; k < n; ++k) {
    // Some letters beyond ASCII fold onto ASCII ones (the Kelvin sign onto "k").
    if (x[k] >= 0x80 || y[k] >= 0x80) return a.compare(b, Qt::CaseInsensitive);
    const int diff = int(fold(x[k])) - int(fold(y[k]));
    if (diff != 0) return diff;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An empty line counts as blank.
bool IsBlankPBNLine(QStringView line) {
  for (QChar c : line)
    if (!IsFill(c)) return false;
  return true;
}

// For a line made only of fill the result is the line's size.
int LeadingBytesEnd(QStringView line) {
  int k = 0;
  while (k < line.size() && IsFill(line.at(k))) ++k;
  return k;
}

bool IsWrapperHead(QStringView line) {
  return IsBlankPBNLine(line) || HasMarkAtStart(line, QLatin1StringView("<pre>"));
}

bool IsWrapperTail(QStringView line) {
  return IsBlankPBNLine(line) || HasMarkAtStart(line, QLatin1StringView("</pre>"));
}

// Only the ends are trimmed: blank lines and <pre> lines between games stay in place.
void RemoveHTMLWrapper(QStringList& lines) {
  while (!lines.isEmpty() && IsWrapperHead(lines.first())) lines.removeFirst();
  while (!lines.isEmpty() && IsWrapperTail(lines.last())) lines.removeLast();
}

// An empty list gives an empty text. An empty item among others gives nothing between its commas.
// The reservation is the sum of the item sizes, plus one comma per item, plus 2.
QString PBNCommaText(const QStringList& items) {
  if (items.size() == 1 && items.first().isEmpty()) return QStringLiteral("\"\"");
  QString out;
  qsizetype size = items.size();
  for (const QString& item : items) size += item.size();
  out.reserve(size + 2);
  for (int i = 0; i < items.size(); ++i) {
    if (i) out += QLatin1Char(',');
    const QString& item = items.at(i);
    bool quote = false;
    for (QChar c : item) {
      // For example {"1S", "a b", x"y} is written as 1S,"a b","x""y".
      if (c.unicode() <= 0x20 || c == QLatin1Char('"') || c == QLatin1Char(',')) {
        quote = true;
        break;
      }
    }
    if (!quote) {
      out += item;
    } else {
      out += QLatin1Char('"');
      for (QChar c : item) {
        if (c == QLatin1Char('"')) out += QLatin1Char('"');
        out += c;
      }
      out += QLatin1Char('"');
    }
  }
  return out;
}

// Blanks and commas both separate items. "a,,b" gives a, empty, b, and "a," gives a, empty. An
// empty text gives an empty list. A quoted item that never closes takes the rest of the text.
QStringList SplitCommaText(const QString& text) {
  QStringList items;
  const int n = text.size();
  int k = 0;
  while (k < n && IsBlankChar(text.at(k))) ++k;
  while (k < n) {
    QString item;
    if (text.at(k) == QLatin1Char('"')) {
      ++k;
      while (k < n) {
        if (text.at(k) == QLatin1Char('"')) {
          if (k + 1 < n && text.at(k + 1) == QLatin1Char('"')) {
            item += QLatin1Char('"');
            k += 2;
            continue;
          }
          ++k;
          break;
        }
        item += text.at(k++);
      }
    } else {
      const int start = k;
      while (k < n && !IsBlankChar(text.at(k)) && text.at(k) != QLatin1Char(',')) ++k;
      item = text.mid(start, k - start);
    }
    items.append(item);
    while (k < n && IsBlankChar(text.at(k))) ++k;
    if (k < n && text.at(k) == QLatin1Char(',')) {
      if (k + 1 == n) items.append(QString());
      ++k;
      while (k < n && IsBlankChar(text.at(k))) ++k;
    }
  }
  return items;
}

TagPairScan ScanTagPair(const QString& line, int open) {
  TagPairScan r;
  const int n = line.size();
  // Fewer than two quotes after the "[" can never form a value.
  const int q1 = line.indexOf(QLatin1Char('"'), open + 1);
  const int anyQ2 = q1 < 0 ? -1 : line.indexOf(QLatin1Char('"'), q1 + 1);
  if (anyQ2 < 0) {
    r.outcome = TagPairScan::MissingQuote;
    return r;
  }
  // The closing quote is the first unescaped quote that a "]" follows, preferring one
  // after which the line ends or goes on with another tag or a comment. So a value may
  // hold quotes (escaped as the standard says, or not) and "]" without ending early.
  int q2 = -1, close = -1, looseQ2 = -1, looseClose = -1;
  // A quote counts as closing only if a "]" follows it, with blanks allowed between. The strict
  // choice also needs the end of the line or one of "[", "%", ";", "{" after that "]". Otherwise
  // the first quote followed by "]" is kept as the loose choice.
  for (int k = q1 + 1; k < n; ++k) {
    const QChar c = line.at(k);
    if (c == QLatin1Char('\\') && k + 1 < n &&
        (line.at(k + 1) == QLatin1Char('"') || line.at(k + 1) == QLatin1Char('\\'))) {
      ++k;
      continue;
    }
    if (c != QLatin1Char('"')) continue;
    int j = k + 1;
    while (j < n && IsBlankChar(line.at(j))) ++j;
    if (j >= n || line.at(j) != QLatin1Char(']')) continue;
    int m = j + 1;
    while (m < n && IsBlankChar(line.at(m))) ++m;
    // In `[Event "say "hi"] now"]`, the quote after hi is only loose because " now" follows, so
    // the quote before the last "]" wins and the value is `say "hi"] now`.
    if (m == n || QStringLiteral("[%;{").contains(line.at(m))) {
      q2 = k;
      close = j;
      break;
    }
    if (looseQ2 < 0) {
      looseQ2 = k;
      looseClose = j;
    }
  }
  if (q2 < 0 && looseQ2 >= 0) {
    q2 = looseQ2;
    close = looseClose;
  }
  if (q2 < 0) {
    // No quote is followed by "]": the tag ends at the first "]" after the second
    // quote, the character before it standing for the closing quote.
    close = line.indexOf(QLatin1Char(']'), anyQ2 + 1);
    if (close < 0) {
      r.outcome = TagPairScan::NotClosed;
      return r;
    }
    // In `[Event "a"b]` the "]" is at index 11, so q2 is 10 (the "b") and the value is `a"`.
    q2 = close - 1;
  }
  int blank = -1;
  // The first blank is sought only inside the brackets. Its position relative to the first quote
  // and to "[" picks the outcome.
  for (int k = open + 1; k < close; ++k) {
    if (IsBlankChar(line.at(k))) {
      blank = k;
      break;
    }
  }
  if (blank >= 0 && q1 < blank) {
    r.outcome = TagPairScan::NoSpace;
  } else if (blank < 0) {
    r.outcome = TagPairScan::NoBlank;
  } else if (blank == open + 1) {
    r.outcome = TagPairScan::IllegalKey;
  } else {
    r.name = line.mid(open + 1, blank - open - 1);
    r.value = DecodeEscapes(line.mid(q1 + 1, std::max(0, q2 - q1 - 1)));
  }
  // end is set for the error outcomes too, pointing just behind the "]" that was found.
  r.end = close + 1;
  return r;
}

// A name holding any lowercase letter is returned unchanged. All-capital names are looked up in
// the table, which keeps inner capitals; any other name keeps its first character and lowers the
// rest, so "NOTE1" becomes "Note1" and a single character stays as it is.
QString NormalizeTagName(const QString& name) {
  for (QChar c : name)
    if (c.isLower()) return name;
  static const std::pair<const char*, const char*> fixed[] = {
      {"OPTIMUMRESULTTABLE", "OptimumResultTable"},
      {"OPTIMUMPLAYTABLE", "OptimumPlayTable"},
      {"OPTIMUMRESULT", "OptimumResult"},
      {"OPTIMUMSCORE", "OptimumScore"},
      {"SCOREIMP", "ScoreIMP"},
      {"SCOREMP", "ScoreMP"},
  };
  for (const auto& [upper, mixed] : fixed)
    if (name == QLatin1String(upper)) return QLatin1String(mixed);
  if (name.size() < 2) return name;
  return name.left(1) + name.mid(1).toLower();
}

// The match ignores case, so "deal" and "DEAL" refuse inheritance as well.
bool RefusesInheritance(const QString& name) {
  return EqualsAny(name, {"Dealer", "Vulnerable", "Deal", "Declarer", "Contract", "Auction", "Play"});
}

bool IsScoreTagName(const QString& name) {
  return EqualsAny(name, {"Score", "ScoreIMP", "ScoreMP", "ScorePercentage", "OptimumScore"});
}

PBNSection SectionKindOf(const QString& name) { return PBNSection(SectionTagKind(name)); }

// An empty value gives "Closed", and so does any value whose first letter is not O or o.
QString RoomValue(const QString& value) {
  return !value.isEmpty() && value.at(0).toUpper() == QLatin1Char('O') ? QStringLiteral("Open")
                                                                       : QStringLiteral("Closed");
}

// The quick path skips ScorePercentage and accepts 1 to 4 digits, so its result never exceeds
// 9999, the same bound the general path uses. "EW 0" gives "0" because the integer negation of 0
// is 0.
QString ConvertScoreValue(const QString& name, const QString& value, bool* ok) {
  const bool percentage = name.compare(QLatin1String("ScorePercentage"), Qt::CaseInsensitive) == 0;
  // Nearly every score is a whole number, perhaps after "NS " or "EW ": read at once,
  // with the same result as the general reading below.
  if (!percentage) {
    QStringView digits(value);
    const bool ew = digits.startsWith(QLatin1String("EW "));
    if (ew || digits.startsWith(QLatin1String("NS "))) digits = digits.mid(3);
    int x = 0;
    bool plain = !digits.isEmpty() && digits.size() <= 4;
    for (qsizetype k = 0; plain && k < digits.size(); ++k) {
      const char16_t c = digits.at(k).unicode();
      plain = c >= u'0' && c <= u'9';
      x = 10 * x + (c - u'0');
    }
    if (plain) {
      if (ok) *ok = true;
      return QString::number(ew ? -x : x);
    }
  }
  QString text = value;
  // A decimal comma becomes a dot. Text after the first ";" replaces the whole value, and a
  // percentage is cut at a "%" found from index 1 on.
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  const int semi = text.indexOf(QLatin1Char(';'));
  if (semi >= 0) text = text.mid(semi + 1).trimmed();
  if (percentage) {
    const int pct = text.indexOf(QLatin1Char('%'), 1);
    if (pct > 0) text = text.left(pct);
  }
  const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // The default of 10000 lies above the bound, so an empty text or an unreadable number ends in
  // "?".
  double x = 10000;
  if (!parts.isEmpty()) {
    bool isNumber = false;
    // With two or more words the second is read as the number, so "EW 45,5" gives 45.5, which is
    // then negated to -45.5.
    x = DotFormat().toDouble(parts.size() == 1 ? parts.at(0) : parts.at(1), &isNumber);
    // "nan" and "inf" read as numbers but are no scores.
    if (!isNumber || !std::isfinite(x)) {
      x = 10000;
    } else if (parts.size() >= 2 && parts.at(0) == QLatin1String("EW")) {
      x = percentage && x == 0 ? 100 : -x;
    }
  }
  if (x > 9999) {
    if (ok) *ok = false;
    return QStringLiteral("?");
  }
  if (ok) *ok = true;
  if (x == 0) x = 0;  // no "-0"
  // The shortest form drops trailing zeros: 45.50 gives "45.5" and 620 gives "620".
  return DotFormat().toString(x, 'f', QLocale::FloatingPointShortest);
}

QString ConvertContractValue(const QString& value, bool* illegal) {
  const QString upper = value.toUpper();
  // A bare "P" is flagged as illegal but is still returned, as "Pass".
  if (illegal) *illegal = upper == QLatin1String("P");
  return NormalizeCall(upper);
}

int CardSuitIndex(QChar c) {
  switch (c.unicode()) {
    case u'S': return 0;
    case u'H': return 1;
    case u'D': return 2;
    case u'C': return 3;
    default: return -1;
  }
}

// '2' to '9' map to 0 to 7, so T is 8 and A is 12; lowercase letters give -1.
int CardRankIndex(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'2' && u <= u'9') return u - u'2';
  switch (u) {
    case u'T': return 8;
    case u'J': return 9;
    case u'Q': return 10;
    case u'K': return 11;
    case u'A': return 12;
    default: return -1;
  }
}

// "P" becomes "PASS" and then "Pass"; "P!" becomes "Pass!". A second character N not followed by T
// gets the T: "3N!" becomes "3NT!".
QString NormalizeCall(const QString& token) {
  QString t = token;
  if (t.startsWith(QLatin1Char('P')) && !t.startsWith(QLatin1String("PASS"))) {
    t = QLatin1String("PASS") + t.mid(1);
  } else if (t.size() >= 2 && t.at(1) == QLatin1Char('N') && (t.size() < 3 || t.at(2) != QLatin1Char('T'))) {
    t = t.left(1) + QLatin1String("NT") + t.mid(2);
  }
  if (t.startsWith(QLatin1String("PASS"))) t = QLatin1String("Pass") + t.mid(4);
  return t;
}

// Trace for "1S=1=!$15": the call is "1S", the note is "=1=", "!" adds NAG 1, "$15" adds 15, and
// the stored form is "1S=1=$1$15". Left-over text that is neither a mark, a "$" list nor a lone
// "*" is dropped.
QString AnnotatedCall(const QString& token, QList<int>* nags) {
  qsizetype callSize = 2;
  if (token.size() == 1 || (token.startsWith(QLatin1Char('X')) && !token.startsWith(QLatin1String("XX"))))
    callSize = 1;
  else if (token.size() >= 3 && QStringView(token).mid(1, 2) == QLatin1String("NT"))
    callSize = 3;
  else if (token.startsWith(QLatin1String("Pass")))
    callSize = 4;
  // Most calls carry nothing behind them: the token is the stored call as it is.
  if (token.size() <= callSize) return token;
  const QString call = token.left(callSize);
  QString rest = token.mid(call.size());
  QString note;
  const int a = rest.indexOf(QLatin1Char('='));
  // A single "=" is no note: without a second "=" the text stays in rest and is dropped.
  if (a >= 0) {
    const int b = rest.indexOf(QLatin1Char('='), a + 1);
    if (b >= 0) {
      note = rest.mid(a, b - a + 1);
      rest.remove(a, b - a + 1);
    }
  }
  QList<int> own;
  if (rest.contains(QLatin1Char('!')) || rest.contains(QLatin1Char('?'))) {
    // Two-character marks are looked up before single ones, so "!!" gives NAG 3 and not two 1s.
    // Only the first occurrence of each mark is taken.
    static const std::pair<const char*, int> marks[] = {{"!!", 3}, {"??", 4}, {"!?", 5},
                                                        {"?!", 6}, {"!", 1},  {"?", 2}};
    for (const auto& [mark, nag] : marks) {
      const int at = rest.indexOf(QLatin1String(mark));
      if (at >= 0) {
        own.append(nag);
        rest.remove(at, int(qstrlen(mark)));
      }
    }
  }
  if (rest.startsWith(QLatin1Char('$'))) {
    const QStringList parts = rest.split(QLatin1Char('$'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
      bool isNumber = false;
      const uint n = part.toUInt(&isNumber);
      // A part that is not a number, or is above 9999, becomes NAG 0.
      own.append(isNumber && n <= 9999 ? int(n) : 0);
    }
  } else if (rest == QLatin1String("*") && note.isEmpty()) {
    own.append(0);
  }
  // Ordered as the two-digit texts sort, which is how the game's NAG list is kept.
  std::sort(own.begin(), own.end(), [](int x, int y) { return ZeroPadded(x, 2) < ZeroPadded(y, 2); });
  // After the sort, equal numbers are adjacent, so unique keeps one of each.
  own.erase(std::unique(own.begin(), own.end()), own.end());
  QString stored = call + note;
  for (int nag : own) stored += QLatin1Char('$') + QString::number(nag);
  // The numbers are appended to whatever nags already holds, so a caller can collect them over a
  // whole auction.
  if (nags) nags->append(own);
  return stored;
}

bool IsPlayEntry(const QString& token) {
  // "+" stands for cards the file does not give, like "-".
  if (token == QLatin1String("*") || token == QLatin1String("-") || token == QLatin1String("--") ||
      token == QLatin1String("+"))
    return true;
  // A two-character card needs a capital suit and rank. For longer tokens only the third character
  // is looked at, so "SA!" passes and "SAX" does not.
  if (token.size() == 2) return CardSuitIndex(token.at(0)) >= 0 && CardRankIndex(token.at(1)) >= 0;
  if (token.size() < 3) return false;
  switch (token.at(2).unicode()) {
    case u'=':
    case u'$':
    case u'!':
    case u'?':
    case u'*':
    case u'-':
    case u'+': return true;
    default: return false;
  }
}

// The first entry is the leader, hence the minus one: {"N","SA","SK","*"} counts 2. The clamp
// turns an empty list's -1 into 0.
int PlayCardCount(const QStringList& play) {
  int n = int(play.size()) - 1;
  if (n > 0 && play.last().startsWith(QLatin1Char('*'))) --n;
  return std::clamp(n, 0, 52);
}

// seat, strain and tricks are written without null checks, so all three must point somewhere. The
// result is true for any three values, whatever they hold.
bool ParseOptimumRow(const QString& row, int* seat, int* strain, int* tricks) {
  const QStringList values = SplitCommaText(row);
  if (values.size() != 3) return false;
  // Capitals let "n" and "e" name seats. A value that starts with neither a seat letter nor a
  // digit 0 to 3 gives North.
  const QString who = values.at(0).toUpper();
  *seat = StartsWithSeatLetter(who) ||
                  (!who.isEmpty() && who.at(0) >= QLatin1Char('0') && who.at(0) <= QLatin1Char('3'))
              ? int(SeatFromText(who))
              : int(North);
  const tAllTrump s = StrainFromChar(values.at(1));
  *strain = s <= NT ? int(s) : -1;
  bool isNumber = false;
  const int t = values.at(2).toInt(&isNumber);
  *tricks = isNumber ? t : 0;
  return true;
}
