#include "core/text_helpers.h"

#include "core/translations.h"

#include <QLocale>
#include <QTextBoundaryFinder>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Splits S into user-perceived characters, so that cutting or reversing by characters
// never separates a surrogate pair or a letter from its accent.
QStringList Graphemes(const QString& S) {
  QStringList parts;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, S);
  qsizetype start = 0;
  for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
    if (end > start) parts.append(S.mid(start, end - start));
    start = end;
  }
  return parts;
}

// The user's locale without thousands separators: the formats have no grouping.
QLocale ScreenNumberFormat() {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale;
}

QString TwoDecimals(double x) {
  // A value that rounds to zero shows without a sign: "-0.00" reads as a loss.
  if (std::fabs(x) < 0.005) x = 0.0;
  return ScreenNumberFormat().toString(x, 'f', 2);
}

}  // namespace

QString ReplaceAll(const QString& S, const QString& OldPattern, const QString& NewPattern) {
  // QString::replace with an empty pattern inserts NewPattern between every character.
  if (OldPattern.isEmpty()) return S;
  QString result = S;
  return result.replace(OldPattern, NewPattern, Qt::CaseSensitive);
}

QString ZeroPadded(int Value, int Digits) {
  const qint64 magnitude = std::llabs(static_cast<qint64>(Value));
  QString digits = QString::number(magnitude);
  if (Digits > digits.size()) digits = QString(Digits - digits.size(), u'0') + digits;
  return Value < 0 ? u'-' + digits : digits;
}

QStringList SplitText(QChar Delimiter, const QString& S) {
  return S.split(Delimiter, Qt::SkipEmptyParts, Qt::CaseSensitive);
}

int LastPos(const QString& Sub, const QString& S) {
  if (Sub.isEmpty()) return 0;
  return static_cast<int>(S.lastIndexOf(Sub)) + 1;
}

QString ReverseText(const QString& S) {
  const QStringList parts = Graphemes(S);
  QString result;
  result.reserve(S.size());
  for (auto it = parts.crbegin(); it != parts.crend(); ++it) result += *it;
  return result;
}

QString ShortenName(const QString& S) {
  constexpr int kMaxLength = 24;
  if (S.size() <= kMaxLength) return S;  // QString units never undercount characters
  const QStringList parts = Graphemes(S);
  if (parts.size() <= kMaxLength) return S;
  QString tail;
  for (qsizetype i = parts.size() - kMaxLength; i < parts.size(); ++i) tail += parts[i];
  const qsizetype blank = tail.indexOf(u' ');
  return blank >= 0 ? tail.mid(blank + 1) : tail;
}

QString LeftToRightJoin(const QStringList& Pieces) {
  constexpr QChar kLeftToRightMark(0x200E);
  const auto rightToLeft = [](const QString& Piece) {
    for (const QChar c : Piece) {
      const QChar::Direction d = c.direction();
      if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
          d == QChar::DirRLI)
        return true;
    }
    return false;
  };
  QString text;
  bool marked = false;
  for (const QString& piece : Pieces) {
    text += piece;
    if (rightToLeft(piece)) {
      text += kLeftToRightMark;
      marked = true;
    }
  }
  if (marked) text.prepend(kLeftToRightMark);
  return text;
}

TByteSet MakeByteSet(const QByteArray& members) {
  TByteSet set{};
  for (const char c : members) {
    const auto b = static_cast<uint8_t>(c);
    set[b / 32] |= uint32_t(1) << (b % 32);
  }
  return set;
}

bool IsInSet(uint8_t C, const TByteSet& Set) { return (Set[C / 32] >> (C % 32)) & 1u; }

int PositiveDiff(int A, int B) {
  const qint64 diff = static_cast<qint64>(A) - B;
  if (diff <= 0) return 0;
  return diff > INT32_MAX ? INT32_MAX : static_cast<int>(diff);
}

QString FormatTwoDecimals(double X, bool Negate) { return TwoDecimals(Negate && X != 0 ? -X : X); }

QString FormatPercent(double X, bool Complement) { return TwoDecimals(Complement ? 100.0 - X : X) + u'%'; }

TColor HexToColor(const QString& S) {
  constexpr uint32_t kWhite = 0xFFFFFF;
  // Only six hexadecimal digits: toUInt alone would also take a sign or "0x".
  if (S.size() != 6) return kWhite;
  for (const QChar c : S)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return kWhite;
  const uint32_t rgb = S.toUInt(nullptr, 16);
  const uint32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  return red | (green << 8) | (blue << 16);
}

bool NoValue(const QString& S) { return S.isEmpty() || S == u"?"; }

QString LineAt(const QStringList& Lines, qsizetype I) {
  return I >= 0 && I < Lines.size() ? Lines[I] : QString();
}

namespace {

bool IsNoText(char32_t C) {
  if (C == U'\t') return false;
  if (C == 0xFFFD) return true;  // what the decoding made of a byte it could not read
  // The joiners shape the letters around them (emoji, Indic scripts); other format
  // characters draw nothing and would hide what the file holds.
  if (C == 0x200C || C == 0x200D) return false;
  switch (QChar::category(C)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
      return true;
    default:
      return false;
  }
}

QString EscapeOf(char32_t C) {
  const QString hex = QString::number(uint(C), 16).toUpper();
  return C < 0x100 ? QStringLiteral("\\x") + hex.rightJustified(2, u'0')
                   : QStringLiteral("\\u{") + hex.rightJustified(4, u'0') + u'}';
}

}  // namespace

QString QuotedFileText(QStringView Text, int MaxLines, int MaxColumns) {
  const QString cut = QStringLiteral("...");
  MaxLines = std::max(1, MaxLines);
  MaxColumns = std::max(int(cut.size()) + 1, MaxColumns);
  struct Piece {
    QString text;
    int width;
  };
  QStringList lines;
  std::vector<Piece> line;
  int width = 0;
  const auto endLine = [&] {
    QString text;
    if (width <= MaxColumns) {
      for (const Piece& p : line) text += p.text;
    } else {
      // Cut whole pieces only: an escape or a character with its marks stays whole.
      int used = 0;
      for (const Piece& p : line) {
        if (used + p.width > MaxColumns - int(cut.size())) break;
        text += p.text;
        used += p.width;
      }
      text += cut;
    }
    lines << text;
    line.clear();
    width = 0;
  };
  bool more = false;
  for (qsizetype k = 0; k < Text.size(); ++k) {
    char32_t c = Text.at(k).unicode();
    if (QChar::isHighSurrogate(c) && k + 1 < Text.size() && Text.at(k + 1).isLowSurrogate()) {
      c = QChar::surrogateToUcs4(Text.at(k), Text.at(k + 1));
      ++k;
    }
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && k + 1 < Text.size() && Text.at(k + 1) == u'\n') ++k;
      if (int(lines.size()) + 1 >= MaxLines) {
        // Only a line with something on it counts as more to come.
        for (qsizetype r = k + 1; r < Text.size() && !more; ++r) more = !Text.at(r).isSpace();
        break;
      }
      endLine();
      continue;
    }
    // Past what can be shown the rest of the line only has to be skipped.
    if (width > MaxColumns) continue;
    if (IsNoText(c)) {
      const QString escape = EscapeOf(c);
      line.push_back({escape, int(escape.size())});
      width += int(escape.size());
      continue;
    }
    const auto category = QChar::category(c);
    // A combining mark joins the character before it and takes no column of its own.
    if ((category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing) && !line.empty()) {
      line.back().text += QString::fromUcs4(&c, 1);
      continue;
    }
    line.push_back({c == U'\t' ? QStringLiteral(" ") : QString::fromUcs4(&c, 1), 1});
    ++width;
  }
  endLine();
  while (lines.size() > 1 && lines.last().trimmed().isEmpty()) lines.removeLast();
  if (more && !lines.last().endsWith(cut)) lines.last() += cut;
  return lines.join(u'\n');
}

QString FirstOfList(const QStringList& Items, qsizetype Shown) {
  QString text = QStringList(Items.mid(0, Shown)).join(QStringLiteral(", "));
  if (Items.size() > Shown) text += QLatin1Char(' ') + Tr("texts.pbn_andmore").arg(Items.size() - Shown);
  return text;
}
