/*
 * Sorts grid cells by first turning each text into a TCellSortKey (Key, or Keys for a whole
 * column) and then ordering the keys with Compare. The sort type, 0..18, decides which key fields
 * Key fills and Compare reads. Group is compared first, then the fields of the type, and the raw
 * text breaks any remaining tie. Impl holds the collator, locale and format lists, which the
 * constructor sets once and every Key call reuses.
 */
#include "controls/cell_sorter.h"

#include "core/bids.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <charconv>
#include <cmath>

struct TCellSorter::Impl {
  QCollator Collator;
  QLocale Locale;
  QStringList DateFormats, TimeFormats;
};

namespace {

// A number read as the grids read numbers: thousands commas dropped, the user's
// decimal separator, the file format as a fallback; unreadable texts count as 0.
double ReadNumber(const QLocale& locale, QString text, bool* okOut = nullptr) {
  // Every comma goes before parsing, so "1,234.5" reads as 1234.5.
  text.remove(u',');
  text = text.trimmed();
  bool ok = false;
  double v = 0;
  // Plain digits with a point read alike in the file format and in every locale
  // whose decimal separator is a point; std::from_chars reads them many times faster
  // than the locale's parser, which matters for a column of 100,000 numbers.
  if (text.size() > 0 && text.size() < 40 && locale.decimalPoint() == QStringLiteral(".")) {
    char buffer[40];
    bool plain = true;
    for (qsizetype i = 0; i < text.size() && plain; ++i) {
      const char16_t c = text[i].unicode();
      plain = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
      // The loop stops after the first character that is not plain, and text.size() < 40 keeps
      // every write inside buffer.
      buffer[i] = char(c);
    }
    if (plain) {
      const auto [end, ec] = std::from_chars(buffer, buffer + text.size(), v);
      // The text counts as read only when from_chars consumes all of it; "1-2" fails here and goes
      // on to the locale parsers.
      ok = ec == std::errc() && end == buffer + text.size();
    }
  }
  if (!ok) v = locale.toDouble(text, &ok);
  if (!ok) v = QLocale::c().toDouble(text, &ok);
  // A NaN would break the order of every row it meets.
  if (!ok || std::isnan(v)) v = 0, ok = false;
  if (okOut) *okOut = ok;
  return v;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Texts with numbers in them: runs of digits compare by value, other runs by their
// characters; empty texts first.
int CompareNatural(const QString& a, const QString& b) {
  // An empty text sorts before a non-empty one, and two empty texts are equal.
  if (a.isEmpty() || b.isEmpty()) return int(!a.isEmpty()) - int(!b.isEmpty());
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      qsizetype i2 = i, j2 = j;
      while (i2 < a.size() && IsDigit(a[i2])) ++i2;
      while (j2 < b.size() && IsDigit(b[j2])) ++j2;
      qsizetype si = i, sj = j;
      while (si + 1 < i2 && a[si] == u'0') ++si;
      while (sj + 1 < j2 && b[sj] == u'0') ++sj;
      // Leading zeros are skipped but at least one digit stays, so "007" equals "7". A longer
      // significant run is larger ("a10" after "a9"), and runs of equal length compare digit by
      // digit.
      if (i2 - si != j2 - sj) return i2 - si < j2 - sj ? -1 : 1;
      for (qsizetype k = 0; k < i2 - si; ++k)
        if (a[si + k] != b[sj + k]) return a[si + k] < b[sj + k] ? -1 : 1;
      i = i2, j = j2;
    } else {
      if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
      ++i, ++j;
    }
  }
  // When one text runs out first, the text with characters left sorts after.
  return int(a.size() - i > 0) - int(b.size() - j > 0);
}

// The program's own date texts ("2024.05.01", also with "-" and a time of day) read
// without the locale's slow pattern matching; nullopt for any other text.
std::optional<qint64> ReadProgramDate(const QString& t) {
  const auto digits = [&](qsizetype from, qsizetype count, int& value) {
    value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
      if (i >= t.size() || !IsDigit(t[i])) return false;
      value = value * 10 + (t[i].unicode() - u'0');
    }
    return true;
  };
  int y, m, d, hh = 0, mm = 0, ss = 0;
  // Only the lengths of a date (10), a date with hh:mm (16) and a date with hh:mm:ss (19) are
  // accepted, so indexing up to t[7] is inside the text.
  if (t.size() != 10 && t.size() != 16 && t.size() != 19) return std::nullopt;
  const QChar sep = t.size() > 4 ? t[4] : QChar();
  if ((sep != u'.' && sep != u'-') || t[7] != sep) return std::nullopt;
  if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d)) return std::nullopt;
  if (t.size() > 10) {
    if (t[10] != u' ' || t[13] != u':' || !digits(11, 2, hh) || !digits(14, 2, mm)) return std::nullopt;
    if (t.size() == 19 && (t[16] != u':' || !digits(17, 2, ss))) return std::nullopt;
  }
  const QDate date(y, m, d);
  const QTime time(hh, mm, ss);
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  // Milliseconds since the epoch, the same measure the format-based path uses, so both kinds of
  // date order together.
  return QDateTime(date, time).toMSecsSinceEpoch();
}

template <class T>
int Cmp(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

TCellSorter::TCellSorter(int SortType) : FSortType(SortType), FImpl(std::make_unique<Impl>()) {
  // An unknown sort type becomes type 0, a plain collated sort.
  if (FSortType < 0 || FSortType > 18) FSortType = 0;
  // Only type 3 compares case; every other collated type ignores it.
  FImpl->Collator.setCaseSensitivity(FSortType == 3 ? Qt::CaseSensitive : Qt::CaseInsensitive);
  const QLocale& l = FImpl->Locale;
  // The user's own formats first; then the program's date text and ISO, which the
  // file lists show whatever the user's locale.
  FImpl->DateFormats = {l.dateTimeFormat(QLocale::ShortFormat), l.dateTimeFormat(QLocale::LongFormat),
                        l.dateFormat(QLocale::ShortFormat),     l.dateFormat(QLocale::LongFormat),
                        QStringLiteral("yyyy.MM.dd HH:mm:ss"),  QStringLiteral("yyyy.MM.dd"),
                        QStringLiteral("yyyy-MM-dd HH:mm:ss"),  QStringLiteral("yyyy-MM-dd")};
  FImpl->TimeFormats = {l.timeFormat(QLocale::ShortFormat), l.timeFormat(QLocale::LongFormat),
                        QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")};
}

TCellSorter::~TCellSorter() = default;

TCellSortKey TCellSorter::Key(const QString& Text) const {
  TCellSortKey k;
  k.Text = Text;
  const QLocale& locale = FImpl->Locale;
  switch (FSortType) {
    case 4:
    case 5:
    case 7:
    case 8: k.Number = ReadNumber(locale, Text); break;
    case 6: {
      const qsizetype pc = Text.indexOf(u'%');
      // Only the text before the first '%' is read, so "45.5 %" gives 45.5.
      k.Number = ReadNumber(locale, pc >= 0 ? Text.left(pc) : Text);
      break;
    }
    case 10: {
      const QString t = Text.trimmed();
      // Group 0 marks a text read as no date; Compare checks Group first, so such texts sort
      // before every date.
      k.Group = 0;
      if (const std::optional<qint64> ms = ReadProgramDate(t)) {
        k.Group = 1;
        k.Integer = *ms;
        break;
      }
      // The first format that reads the text wins; a date-only format counts from the start of
      // that day.
      for (const QString& f : FImpl->DateFormats) {
        QDateTime dt = locale.toDateTime(t, f);
        if (!dt.isValid()) {
          const QDate d = locale.toDate(t, f);
          if (d.isValid()) dt = d.startOfDay();
        }
        if (dt.isValid()) {
          k.Group = 1;
          k.Integer = dt.toMSecsSinceEpoch();
          break;
        }
      }
      break;
    }
    case 11: {
      const QString t = Text.trimmed();
      k.Group = 0;
      for (const QString& f : FImpl->TimeFormats) {
        const QTime time = locale.toTime(t, f);
        if (time.isValid()) {
          k.Group = 1;
          k.Integer = time.msecsSinceStartOfDay();
          break;
        }
      }
      break;
    }
    case 12: {
      const BidCode code = TextToBid(Text);
      k.Small1 = StripDouble(code);
      k.Small2 = DoubledState(code);
      const qsizetype bang = Text.indexOf(u'!');
      // Bids order by Small1, then Small2, then the UTF-8 bytes after the first '!'.
      k.Bytes = bang >= 0 ? Text.mid(bang + 1).toUtf8() : QByteArray();
      break;
    }
    case 13: {
      QString t = Text;
      t.remove(u'~').remove(u'!');
      k.Collated = FImpl->Collator.sortKey(t);
      break;
    }
    case 14:
    case 15: {
      QString t = Text;
      for (QChar& c : t) {
        // Honour letters are remapped to W..Z so that, after collation, J < Q < K < A and all of
        // them come after the other characters.
        if (c == u'A')
          c = u'Z';
        else if (c == u'K')
          c = u'Y';
        else if (c == u'Q')
          c = u'X';
        else if (c == u'J')
          c = u'W';
      }
      // Type 14 puts the text length in Small1, and Compare checks it before collation, so shorter
      // texts come first.
      if (FSortType == 14) k.Small1 = int(Text.size());
      k.Collated = FImpl->Collator.sortKey(t);
      break;
    }
    // Type 16 keeps only the text; Compare treats every pair as equal.
    case 16: break;
    case 17: {
      const qsizetype dash = Text.indexOf(u'-');
      if (dash < 0) {
        k.Number = ReadNumber(locale, Text);
      } else {
        bool ok = false;
        const int pair = Text.mid(dash + 1).trimmed().toInt(&ok);
        if (!ok) {
          // A dash followed by an unreadable pair number puts the text in Group 0.
          k.Group = 0;
        } else {
          // 12-3 reads as 12.1003: the board first, the pair number after it.
          k.Number = ReadNumber(locale, Text.left(dash) + u'.' + QString::number(qint64(pair) + 1000));
        }
      }
      break;
    }
    case 18: {
      const qsizetype dash = Text.indexOf(u'-');
      bool ok = false;
      // Integer is the number before the dash, or 0 when there is no dash or it does not read;
      // Bytes is the text after the dash, or the whole text.
      k.Integer = dash >= 0 ? Text.left(dash).trimmed().toLongLong(&ok) : 0;
      if (!ok) k.Integer = 0;
      k.Bytes = (dash >= 0 ? Text.mid(dash + 1) : Text).toUtf8();
      break;
    }
    case 9: break;
    default: k.Collated = FImpl->Collator.sortKey(Text); break;
  }
  return k;
}

int TCellSorter::Compare(const TCellSortKey& A, const TCellSortKey& B) const {
  // Type 16 returns before even Group and the text are compared, so every pair is equal.
  if (FSortType == 16) return 0;
  int c = Cmp(A.Group, B.Group);
  if (c == 0) {
    switch (FSortType) {
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
      case 17: c = Cmp(A.Number, B.Number); break;
      case 9: c = CompareNatural(A.Text, B.Text); break;
      case 10:
      case 11: c = Cmp(A.Integer, B.Integer); break;
      case 12:
        c = Cmp(A.Small1, B.Small1);
        if (c == 0) c = Cmp(A.Small2, B.Small2);
        if (c == 0) c = Cmp(A.Bytes, B.Bytes);
        break;
      case 18:
        c = Cmp(A.Integer, B.Integer);
        if (c == 0) c = Cmp(A.Bytes, B.Bytes);
        break;
      // Type 14 compares the length first and falls through to collation only when the lengths are
      // equal.
      case 14: c = Cmp(A.Small1, B.Small1); [[fallthrough]];
      default:
        // Keys without a collated form, such as those of type 9, skip this branch and go straight
        // to the text comparison.
        if (c == 0 && A.Collated && B.Collated) c = A.Collated->compare(*B.Collated);
        break;
    }
  }
  // The exact text breaks every remaining tie, so distinct texts never compare equal except under
  // type 16.
  if (c == 0) c = Cmp(A.Text, B.Text);
  // Brings the result to −1, 0 or 1 whatever the collator's compare returned.
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::vector<TCellSortKey> TCellSorter::Keys(const QStringList& Texts) const {
  std::vector<TCellSortKey> keys;
  keys.reserve(size_t(Texts.size()));
  // For date and time columns each distinct text is parsed once; a repeat copies the key stored at
  // the index recorded for its first occurrence.
  if (FSortType == 10 || FSortType == 11) {
    // Reading dates with the locale's patterns is slow; columns repeat them a lot.
    QHash<QString, size_t> seen;
    for (const QString& t : Texts) {
      const auto it = seen.constFind(t);
      if (it != seen.constEnd()) {
        keys.push_back(keys[*it]);
      } else {
        seen.insert(t, keys.size());
        keys.push_back(Key(t));
      }
    }
    return keys;
  }
  for (const QString& t : Texts) keys.push_back(Key(t));
  return keys;
}
