/*
 * Packs several values into one settings text. TCommaList keeps the elements as strings, splits
 * and quotes them in SetCommaText and CommaText, and converts single elements through ParseInt.
 * TCommaFont keeps its nine fields at fixed positions of such a list, and the colour helpers share
 * the same integer reader.
 */
#include "core/comma_list.h"

#include "core/bridge_types.h"

namespace {

bool NeedsQuotes(const QString& S) {
  for (QChar c : S)
    if (c.unicode() <= ' ' || c == u'"' || c == u',') return true;
  return false;
}

bool IsBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= ' '; }

// Optional sign, then decimal digits or "$" and hexadecimal digits. Hexadecimal covers
// all 32 bits ($FFFFFFFF is -1); a decimal beyond 32-bit signed is no number.
std::optional<int32_t> ParseInt(QStringView S) {
  if (S.isEmpty()) return std::nullopt;
  bool negative = false;
  if (S.front() == u'-' || S.front() == u'+') {
    negative = S.front() == u'-';
    S = S.mid(1);
  }
  bool ok = false;
  if (S.startsWith(u'$')) {
    S = S.mid(1);
    // At most eight digits, leading zeros included, so "$000000001" is refused.
    if (S.isEmpty() || S.size() > 8) return std::nullopt;
    for (QChar c : S)
      if (c.unicode() > 0x7F || !isxdigit(c.unicode())) return std::nullopt;
    const uint32_t v = S.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    // A sign works modulo 2^32: "-$1" gives 0xFFFFFFFF, which is -1.
    return int32_t(negative ? 0u - v : v);
  }
  for (QChar c : S)
    if (c < u'0' || c > u'9') return std::nullopt;
  const qint64 v = DotFormat().toLongLong(S, &ok);
  if (!ok) return std::nullopt;
  const qint64 value = negative ? -v : v;
  // -2147483648 passes and 2147483648 is refused.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return int32_t(value);
}

}  // namespace

std::optional<int32_t> ParseIniInteger(QStringView Text) {
  // Only an unsigned "0x" prefix is rewritten: "0x1F" becomes "$1F", which is 31, while "-0x1F"
  // fails on the x.
  if (Text.startsWith(u"0x")) return ParseInt(QString(u'$') + Text.mid(2).toString());
  return ParseInt(Text);
}

QString ColorToText(TColor Color) {
  // Zero-padded to eight digits, so 255 is written "$000000FF".
  return QStringLiteral("$%1").arg(Color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> TextToColor(const QString& Text) {
  const auto value = ParseIniInteger(Text);
  if (!value) return std::nullopt;
  return TColor(*value);
}

QString TCommaList::CommaText() const {
  // A lone empty element is written as two quotes because an empty text reads back as no elements
  // at all. Empty elements among others are written as nothing, as in "a,,b", and read back as
  // empty.
  if (FElements.size() == 1 && FElements.front().isEmpty()) return QStringLiteral("\"\"");
  QString result;
  for (qsizetype i = 0; i < FElements.size(); ++i) {
    if (i > 0) result += u',';
    const QString& e = FElements.at(i);
    if (NeedsQuotes(e)) {
      QString quoted = e;
      quoted.replace(u'"', QStringLiteral("\"\""));
      result += u'"' + quoted + u'"';
    } else {
      result += e;
    }
  }
  return result;
}

QString CommaText(const QStringList& Items) {
  TCommaList list;
  for (int i = 0; i < Items.size(); ++i) list.SetElement(i, Items[i]);
  return list.CommaText();
}

void TCommaList::SetCommaText(const QString& Text) {
  FElements.clear();
  const qsizetype n = Text.size();
  qsizetype p = 0;
  while (p < n && IsBlank(Text.at(p))) ++p;
  while (p < n && Text.at(p) != QChar(0)) {
    QString element;
    // Inside quotes, a doubled quote is one quote and blanks and commas are kept; a quote that is
    // never closed runs to the end of the text.
    if (Text.at(p) == u'"') {
      ++p;
      while (p < n) {
        if (Text.at(p) == u'"') {
          if (p + 1 < n && Text.at(p + 1) == u'"') {
            element += u'"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        element += Text.at(p++);
      }
    } else {
      const qsizetype start = p;
      while (p < n && Text.at(p).unicode() > ' ' && Text.at(p) != u',') ++p;
      element = Text.mid(start, p - start);
    }
    FElements.append(element);
    while (p < n && IsBlank(Text.at(p))) ++p;
    // Blanks may surround the comma, and without a comma they separate on their own, so "a b" is
    // two elements. An empty element is added only when the comma is the very last character: "a,
    // " reads as one element.
    if (p < n && Text.at(p) == u',') {
      if (p + 1 == n) FElements.append(QString());
      do {
        ++p;
      } while (p < n && IsBlank(Text.at(p)));
    }
  }
}

QString TCommaList::Element(int Index) const {
  return Index >= 0 && Index < FElements.size() ? FElements.at(Index) : QString();
}

void TCommaList::SetElement(int Index, const QString& Value) {
  if (Index < 0) return;
  while (FElements.size() <= Index) FElements.append(QString());
  FElements[Index] = Value;
}

// "0x" is not read here, and an unreadable element gives the same -1 as a stored -1.
int32_t TCommaList::IntegerElement(int Index) const { return ParseInt(Element(Index)).value_or(-1); }

void TCommaList::SetIntegerElement(int Index, int32_t Value) {
  SetElement(Index, DotFormat().toString(Value));
}

bool TCommaList::BoolElement(int Index) const { return Element(Index) == QLatin1String("True"); }

void TCommaList::SetBoolElement(int Index, bool Value) {
  SetElement(Index, Value ? QStringLiteral("True") : QStringLiteral("False"));
}

TColor TCommaList::ColorElement(int Index) const {
  const QString e = Element(Index);
  // "$FF" becomes "$$FF", which fails, so TextToColor reads it as 255; "-5" likewise ends up as
  // 0xFFFFFFFB.
  const int32_t hex = ParseInt(QString(u'$') + e).value_or(-1);
  if (hex != -1) return TColor(hex);
  return TextToColor(e).value_or(0);
}

void TCommaList::SetColorElement(int Index, TColor Value) { SetElement(Index, ColorToText(Value)); }

uint8_t TCommaFont::FontStyle() const {
  return uint8_t((Bold ? 1 : 0) | (Italic ? 2 : 0) | (Underline ? 4 : 0) | (StrikeOut ? 8 : 0));
}

void TCommaFont::SetFontStyle(uint8_t Style) {
  Bold = Style & 1;
  Italic = Style & 2;
  Underline = Style & 4;
  StrikeOut = Style & 8;
}

QString TCommaFont::CommaText() const {
  TCommaList list;
  // The positions match the order FromCommaText reads them in; a name with a blank is quoted, so
  // "Font Name" is written as "\"Font Name\"".
  list.SetElement(0, Name);
  list.SetIntegerElement(1, Size);
  list.SetBoolElement(2, Bold);
  list.SetBoolElement(3, Italic);
  list.SetBoolElement(4, Underline);
  list.SetBoolElement(5, StrikeOut);
  list.SetColorElement(6, Color);
  list.SetIntegerElement(7, CharSet);
  list.SetIntegerElement(8, Pitch);
  return list.CommaText();
}

std::optional<TCommaFont> TCommaFont::FromCommaText(const QString& Text) {
  const TCommaList list(Text);
  if (list.Count() < 9) return std::nullopt;
  TCommaFont font;
  font.Name = list.Element(0);
  font.Size = list.IntegerElement(1);
  font.Bold = list.BoolElement(2);
  font.Italic = list.BoolElement(3);
  font.Underline = list.BoolElement(4);
  font.StrikeOut = list.BoolElement(5);
  font.Color = list.ColorElement(6);
  font.CharSet = list.IntegerElement(7);
  // An unreadable character set reads as -1 and so rejects the whole font, while an unreadable
  // size is kept as -1.
  if (font.CharSet < 0 || font.CharSet > 255) return std::nullopt;
  font.Pitch = list.IntegerElement(8);
  return font;
}
