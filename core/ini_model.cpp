/*
 * Keeps an INI file as a list of named sections of raw line texts and answers reads and writes
 * against it. Loading decodes the bytes, splits them into lines, runs the optional filters, groups
 * the lines under their headers and then keeps one section per name. Every key lookup goes through
 * FindKey, which starts at the section found last and compares keys ignoring case. Writes go
 * through SetLine, which sets Changed only when a line's text really differs. Values written by
 * key pass through EncodeIniValue and come back through DecodeIniValue; typed values become text
 * through DotFormat or the fixed date and time patterns.
 */
#include "core/ini_model.h"

#include "core/bridge_types.h"
#include "core/comma_list.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool IsBlankOrTab(QChar c) { return c == u' ' || c == u'\t'; }

// A line's key when it has one.
std::optional<QStringView> KeyOf(const QString& Line) {
  // A line that begins with "=" has the empty key, so an empty Ident can match it.
  const qsizetype eq = Line.indexOf(u'=');
  if (eq < 0) return std::nullopt;
  return QStringView(Line).left(eq);
}

// With no "=" the index is -1 and the whole line comes back; callers only use this on lines
// FindKey matched, which always hold an "=".
QString ValueOf(const QString& Line) { return Line.mid(Line.indexOf(u'=') + 1); }

// CR LF counts as one break, and a lone CR or LF as one each. A break at the very end adds no
// empty last line, and empty text gives no lines. Example: "a\r\n\nb" gives "a", "" and "b", while
// "a\n" gives only "a".
QStringList SplitLines(const QString& Text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = Text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Text.at(i);
    if (c != u'\r' && c != u'\n') continue;
    lines.append(Text.mid(start, i - start));
    if (c == u'\r' && i + 1 < n && Text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(Text.mid(start));
  return lines;
}

// The filters a caller switched on, in their fixed order.
void FilterLine(QString& S, const TIniModel& M) {
  // Only runs when the "=" is not the first character. The loop decrements eq as it removes
  // characters, so eq keeps pointing at the "=". Example: "a \t= b" becomes "a=b".
  if (M.TrimAroundEquals) {
    qsizetype eq = S.indexOf(u'=');
    if (eq > 0) {
      while (eq > 0 && IsBlankOrTab(S.at(eq - 1))) S.remove(--eq, 1);
      // When the key was nothing but blanks, eq has reached 0 and the blanks after the "=" stay.
      if (eq > 0)
        while (eq + 1 < S.size() && IsBlankOrTab(S.at(eq + 1))) S.remove(eq + 1, 1);
    }
  }
  // This runs after TrimAroundEquals and before TrimRight. So a blank after the closing quote
  // blocks stripping: a="x" becomes a=x, but a="x" followed by a blank stays unchanged. A value of
  // "" becomes empty, and a single quote character stays.
  if (M.StripQuotes) {
    const qsizetype eq = S.indexOf(u'=');
    if (eq > 0 && S.size() - eq - 1 >= 2) {
      const QChar q = S.back();
      if (S.at(eq + 1) == q && (q == u'"' || q == u'\'')) {
        S.chop(1);
        S.remove(eq + 1, 1);
      }
    }
  }
  // Removes every trailing character with a code of 32 or less, so tabs and other control
  // characters go as well.
  if (M.TrimRight)
    while (!S.isEmpty() && S.back().unicode() <= ' ') S.chop(1);
}

// Built once and anchored to the whole text. The year has 1 to 4 digits, and month and day have 1
// or 2. "-" or "." separates the date parts. An optional time follows after blanks or a "T", with
// ":" or "." between its parts; its seconds are optional.
const QRegularExpression& DateTimePattern() {
  static const QRegularExpression pattern(QStringLiteral(
      R"(^(\d{1,4})[-.](\d{1,2})[-.](\d{1,2})(?:[ T]+(\d{1,2})[:.](\d{1,2})(?:[:.](\d{1,2}))?)?$)"));
  return pattern;
}

const QRegularExpression& TimePattern() {
  static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,2})[:.](\d{1,2})(?:[:.](\d{1,2}))?$)"));
  return pattern;
}

// A group that did not take part in the match reads as 0, so a missing time gives 00:00:00 and
// missing seconds give 0.
int Number(const QRegularExpressionMatch& m, int group) {
  return m.capturedView(group).isEmpty() ? 0 : m.capturedView(group).toInt();
}

const QLatin1StringView kValueMark("\\:");

// Returns -1 for anything that is not a hexadecimal digit, in either letter case.
int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

}  // namespace

// Most values come back unchanged. Only a value holding a control character other than a tab, or
// one already beginning with the mark, is rewritten. Example: "a", line feed, "b" becomes the mark
// followed by a, backslash, n, b. A value that itself begins with the mark has its backslash
// doubled, so decoding gives it back exactly.
QString EncodeIniValue(const QString& Value) {
  // A tab is harmless on a line, and earlier versions wrote it as it stands.
  const bool control =
      std::any_of(Value.cbegin(), Value.cend(), [](QChar c) { return c.unicode() < u' ' && c != u'\t'; });
  if (!control && !Value.startsWith(kValueMark)) return Value;
  QString out(kValueMark);
  out.reserve(Value.size() + 8);
  for (const QChar c : Value) {
    switch (c.unicode()) {
      case u'\\': out += QLatin1StringView("\\\\"); break;
      case u'\r': out += QLatin1StringView("\\r"); break;
      case u'\n': out += QLatin1StringView("\\n"); break;
      case u'\t': out += QLatin1StringView("\\t"); break;
      default:
        // Any other control character becomes \x and two uppercase hex digits; codes below 32
        // always fit in two.
        if (c.unicode() < u' ')
          out +=
              QLatin1StringView("\\x") + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
        else
          out += c;
    }
  }
  return out;
}

QString DecodeIniValue(const QString& Stored) {
  // Text without the mark is returned as stored, so lines written before encoding existed read
  // back as they are.
  if (!Stored.startsWith(kValueMark)) return Stored;
  QString out;
  out.reserve(Stored.size());
  const qsizetype n = Stored.size();
  for (qsizetype i = kValueMark.size(); i < n; ++i) {
    const QChar c = Stored.at(i);
    // An ordinary character, or a backslash in the last position, is copied as it stands.
    if (c != u'\\' || i + 1 >= n) {
      out += c;
      continue;
    }
    // An escape this writer never makes (a file edited by hand) stays as it stands.
    const QChar e = Stored.at(i + 1);
    if (e == u'\\') {
      out += u'\\';
    } else if (e == u'r') {
      out += u'\r';
    } else if (e == u'n') {
      out += u'\n';
    } else if (e == u't') {
      out += u'\t';
    } else if (e == u'x' && i + 3 < n && HexDigit(Stored.at(i + 2)) >= 0 && HexDigit(Stored.at(i + 3)) >= 0) {
      out += QChar(char16_t(HexDigit(Stored.at(i + 2)) * 16 + HexDigit(Stored.at(i + 3))));
      // Together with the ++i below and the loop's own increment, this skips the four characters
      // of \xHH.
      i += 2;
    } else {
      // Only the backslash is copied; the character after it is handled as ordinary text in the
      // next pass.
      out += c;
      continue;
    }
    // Skips the escape letter; the loop's increment then moves past it.
    ++i;
  }
  return out;
}

// A line break in a header would split it across lines, and the header would no longer read back
// as one section.
bool IniSectionNameStorable(const QString& Name) { return !Name.contains(u'\r') && !Name.contains(u'\n'); }

bool IniKeyStorable(const QString& Ident) {
  // An "=" would move the point where the key ends. A line beginning with "[" can read back as a
  // section header.
  return IniSectionNameStorable(Ident) && !Ident.contains(u'=') && !Ident.startsWith(u'[');
}

QString IniDateTimeText(const QDateTime& Value) {
  return DotFormat().toString(Value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
QString IniDateText(const QDate& Value) { return DotFormat().toString(Value, QStringLiteral("yyyy-MM-dd")); }
QString IniTimeText(const QTime& Value) { return DotFormat().toString(Value, QStringLiteral("HH:mm:ss")); }

// Surrounding blanks are ignored. A match is still rejected when QDate or QTime finds the numbers
// out of range, for example a month of 13 or a minute of 60.
std::optional<QDateTime> ParseIniDateTime(const QString& Text) {
  const QRegularExpressionMatch m = DateTimePattern().match(Text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(Number(m, 1), Number(m, 2), Number(m, 3));
  const QTime time(Number(m, 4), Number(m, 5), Number(m, 6));
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  return QDateTime(date, time);
}

// Accepts the same texts as ParseIniDateTime, time part included, and drops the time.
std::optional<QDate> ParseIniDate(const QString& Text) {
  const auto value = ParseIniDateTime(Text);
  if (!value) return std::nullopt;
  return value->date();
}

// Its own pattern, so a text holding a date is not taken as a time.
std::optional<QTime> ParseIniTime(const QString& Text) {
  const QRegularExpressionMatch m = TimePattern().match(Text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const QTime time(Number(m, 1), Number(m, 2), Number(m, 3));
  if (!time.isValid()) return std::nullopt;
  return time;
}

// ---- Sections --------------------------------------------------------------------------

QStringList TIniSection::Texts() const {
  QStringList texts;
  texts.reserve(qsizetype(Lines.size()));
  for (const TIniLine& line : Lines) texts.append(line.Text);
  return texts;
}

QStringList TIniSectionList::Names() const {
  QStringList names;
  for (const TIniSection& s : FItems) names.append(s.Name);
  return names;
}

// A linear search for the first name that matches ignoring case.
int TIniSectionList::IndexOf(const QString& Name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameName(FItems[i].Name, Name)) return int(i);
  return -1;
}

int TIniSectionList::Add(const QString& Name) {
  auto at = FItems.end();
  // upper_bound puts a new name after every name equal to it ignoring case. IndexOf therefore
  // still finds the older section of that name first.
  if (FSorted)
    at = std::upper_bound(FItems.begin(), FItems.end(), Name, [](const QString& n, const TIniSection& s) {
      return n.compare(s.Name, Qt::CaseInsensitive) < 0;
    });
  // Inserting in the middle shifts the later sections, so an index held from before no longer
  // names the same section.
  at = FItems.insert(at, TIniSection{Name, {}});
  return int(at - FItems.begin());
}

void TIniSectionList::SetSorted(bool Value) {
  // Switching sorting off leaves the current order as it is; only switching it on reorders.
  if (Value && !FSorted)
    std::stable_sort(FItems.begin(), FItems.end(), [](const TIniSection& a, const TIniSection& b) {
      return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
  FSorted = Value;
}

// ---- Loading ---------------------------------------------------------------------------

TIniModel::TIniModel(const QString& Name) {
  // Changed is cleared afterwards, so a merge during loading does not count as a change.
  // LoadFromFile's result is not returned; a failed read leaves its reason in LoadError.
  Clear();
  SetFileName(Name);
  if (!FileName.isEmpty()) LoadFromFile(FullPath);
  Changed = false;
}

void TIniModel::SetFileName(const QString& Name) {
  if (Name.isEmpty()) {
    FileName.clear();
    FullPath.clear();
    return;
  }
  const QFileInfo info(Name);
  FileName = info.fileName();
  // A name without "/" is placed in the application's folder. Example: "app.ini" becomes the
  // application folder path followed by "/app.ini".
  FullPath = Name.contains(u'/') ? Name : QCoreApplication::applicationDirPath() + u'/' + Name;
}

// Does not clear first, so loading into a model that already holds sections adds to them.
bool TIniModel::LoadFromFile(const QString& Name) {
  LoadError.clear();
  if (!QFileInfo::exists(Name)) return true;
  QFile file(Name);
  if (!file.open(QIODevice::ReadOnly)) {
    LoadError = file.errorString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    LoadError = file.errorString();
    return false;
  }
  LoadFromBytes(bytes);
  return true;
}

// A UTF-8 mark is skipped. UTF-16 marks select that encoding and are skipped too. Without a mark
// the bytes are read as UTF-8.
void TIniModel::LoadFromBytes(const QByteArray& Bytes) {
  QStringConverter::Encoding encoding = QStringConverter::Utf8;
  qsizetype skip = 0;
  if (Bytes.startsWith("\xEF\xBB\xBF")) {
    skip = 3;
  } else if (Bytes.startsWith("\xFF\xFE")) {
    encoding = QStringConverter::Utf16LE;
    skip = 2;
  } else if (Bytes.startsWith("\xFE\xFF")) {
    encoding = QStringConverter::Utf16BE;
    skip = 2;
  }
  QStringDecoder decode(encoding, QStringDecoder::Flag::Stateless);
  const QString text = decode(QByteArrayView(Bytes).sliced(skip));
  ParseLines(SplitLines(text));
}

void TIniModel::ParseLines(const QStringList& Lines) {
  // Merging below may delete sections, so the remembered search start is reset.
  SearchStart = 0;
  // With sorting off, each Add appends, so current stays the index of the header just read.
  // Sorting stays off after loading; a caller that wants it must switch it on again.
  Sections.SetSorted(false);
  int current = -1;
  for (QString s : Lines) {
    // Tested on the raw line, so a ";" after a leading blank does not mark a comment.
    if (SkipComments && s.startsWith(u';')) continue;
    if (s.isEmpty()) continue;
    // Tested on the line as read: "[A] " is an ordinary line of the section before.
    if (s.size() >= 2 && s.front() == u'[' && s.back() == u']') {
      // "[]" gives a section with an empty name.
      current = Sections.Add(s.mid(1, s.size() - 2));
      continue;
    }
    FilterLine(s, *this);
    // Tested after the filters, on the filtered text.
    if (RequireEquals && !s.contains(u'=')) continue;
    // Lines before the first header belong to no section and are dropped.
    if (current >= 0) Sections[current].Lines.push_back(TIniLine{s, nullptr});
  }
  MergeDuplicateSections();
}

void TIniModel::MergeDuplicateSections() {
  // Sorting indices rather than sections keeps the file order while it brings sections of one name
  // next to each other.
  const int n = Sections.Count();
  if (n < 2) return;
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[size_t(i)] = i;
  // Being stable, the sort keeps sections of one name in file order. Each adjacent pair is then
  // decided on its own. Example with the default and one name at sections 0, 2 and 5: the pairs
  // (0,2) and (2,5) drop 2 and 5, and section 0 stays. The dropped sections' lines are discarded,
  // not joined.
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return Sections[a].Name.compare(Sections[b].Name, Qt::CaseInsensitive) < 0;
  });
  std::vector<bool> dropped(size_t(n), false);
  bool any = false;
  for (size_t k = 0; k + 1 < order.size(); ++k) {
    const int a = order[k];
    const int b = order[k + 1];
    if (!SameName(Sections[a].Name, Sections[b].Name)) continue;
    const int earlier = std::min(a, b);
    const int later = std::max(a, b);
    const bool keepEarlier =
        !OnDuplicateSection ||
        OnDuplicateSection(Sections[earlier].Name, Sections[earlier].Texts(), Sections[later].Texts());
    dropped[size_t(keepEarlier ? later : earlier)] = true;
    any = true;
  }
  // Deleting from the back keeps the lower indices still to be deleted valid.
  for (int i = n - 1; i >= 0; --i)
    if (dropped[size_t(i)]) Sections.Delete(i);
  if (any) Changed = true;
}

void TIniModel::Clear() { Sections.Clear(); }

// ---- Keys ------------------------------------------------------------------------------

int TIniModel::FindKey(const QString& Section, const QString& Ident, std::vector<TIniLine>*& Lines,
                       bool CreateSection) {
  Lines = nullptr;
  const int n = Sections.Count();
  int found = -1;
  if (n > 0) {
    // SearchStart can be left out of range by deletions, so it is reset before use.
    if (SearchStart < 0 || SearchStart >= n) SearchStart = 0;
    for (int i = 0; i < n; ++i) {
      // Wraps around the list. Example with 4 sections and SearchStart 2: sections 2, 3, 0 and 1
      // are tested in that order.
      const int at = (SearchStart + i) % n;
      if (SameName(Sections[at].Name, Section)) {
        found = at;
        break;
      }
    }
  }
  if (found < 0) {
    if (CreateSection) {
      // The new section becomes the search start, and -1 is returned with Lines pointing at its
      // empty list.
      SearchStart = Sections.Add(Section);
      Lines = &Sections[SearchStart].Lines;
    }
    return -1;
  }
  SearchStart = found;
  Lines = &Sections[found].Lines;
  // Lines without "=" never match, and the first matching line wins.
  for (size_t i = 0; i < Lines->size(); ++i) {
    const auto key = KeyOf((*Lines)[i].Text);
    if (key && key->compare(Ident, Qt::CaseInsensitive) == 0) return int(i);
  }
  return -1;
}

QString TIniModel::ReadString(const QString& Section, const QString& Ident, const QString& Default) {
  std::vector<TIniLine>* lines = nullptr;
  const int at = FindKey(Section, Ident, lines, false);
  // A missing key returns Default as given, without decoding.
  return at < 0 ? Default : DecodeIniValue(ValueOf((*lines)[size_t(at)].Text));
}

QString TIniModel::ReadValue(const QString& Section, const QString& Ident, const QString& Default) {
  // The qualified call runs this class's ReadString even where a subclass overrides it.
  return TIniModel::ReadString(Section, Ident, Default);
}

void TIniModel::SetLine(const QString& Section, const QString& Ident, const QString& Line) {
  if (!IniSectionNameStorable(Section) || !IniKeyStorable(Ident)) return;
  std::vector<TIniLine>* lines = nullptr;
  // CreateSection guarantees lines is set, even when the key was missing.
  const int at = FindKey(Section, Ident, lines, true);
  if (at < 0) {
    lines->push_back(TIniLine{Line, nullptr});
    Changed = true;
  } else if ((*lines)[size_t(at)].Text != Line) {
    (*lines)[size_t(at)].Text = Line;
    Changed = true;
  }
}

void TIniModel::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
  if (Ident.isEmpty()) {
    EraseSection(Section);
    return;
  }
  // An empty Value writes the bare line Ident. It has no "=", so it has no key: a later write of
  // Ident will not find it and adds a second line.
  SetLine(Section, Ident, Value.isEmpty() ? Ident : Ident + u'=' + EncodeIniValue(Value));
}

void TIniModel::WriteKeyValue(const QString& Section, const QString& Ident, const QString& Value) {
  if (Ident.isEmpty()) {
    EraseSection(Section);
    return;
  }
  SetLine(Section, Ident, Ident + u'=' + EncodeIniValue(Value));
}

void TIniModel::DeleteKey(const QString& Section, const QString& Ident) {
  std::vector<TIniLine>* lines = nullptr;
  const int at = FindKey(Section, Ident, lines, false);
  if (at < 0) return;
  // Only the first matching line goes; any later line with the same key stays.
  lines->erase(lines->begin() + at);
  Changed = true;
}

void TIniModel::EraseSection(const QString& Section) {
  const int at = Sections.IndexOf(Section);
  if (at < 0) return;
  Sections.Delete(at);
  Changed = true;
  // SearchStart is only a starting point, so pointing it at another section is harmless, but it
  // must stay in range.
  if (SearchStart >= Sections.Count()) SearchStart = 0;
}

// ---- Typed values ----------------------------------------------------------------------

bool TIniModel::ReadBool(const QString& Section, const QString& Ident, bool Default) {
  // A missing key yields the text of Default, so it reads back as Default. The test is exact and
  // case-sensitive: "true" reads as false.
  const QString s = ReadString(Section, Ident, Default ? QStringLiteral("True") : QStringLiteral("False"));
  // A line such as "k=" has an empty value and reads as Default.
  if (s.isEmpty()) return Default;
  return s == QLatin1String("True");
}

void TIniModel::WriteBool(const QString& Section, const QString& Ident, bool Value) {
  WriteString(Section, Ident, Value ? QStringLiteral("True") : QStringLiteral("False"));
}

int32_t TIniModel::ReadInteger(const QString& Section, const QString& Ident, int32_t Default) {
  return ParseIniInteger(ReadString(Section, Ident, QString())).value_or(Default);
}

void TIniModel::WriteInteger(const QString& Section, const QString& Ident, int32_t Value) {
  WriteString(Section, Ident, DotFormat().toString(Value));
}

double TIniModel::ReadFloat(const QString& Section, const QString& Ident, double Default) {
  const QString s = ReadString(Section, Ident, QString());
  if (s.isEmpty()) return Default;
  bool ok = false;
  double value = DotFormat().toDouble(s, &ok);
  // Older versions wrote the user's decimal separator.
  if (!ok) value = QLocale().toDouble(s, &ok);
  return ok ? value : 0.0;
}

void TIniModel::WriteFloat(const QString& Section, const QString& Ident, double Value) {
  // The shortest text that reads back to the same double, always with a dot. Example: 0.1 is
  // written as "0.1".
  WriteString(Section, Ident, DotFormat().toString(Value, 'g', QLocale::FloatingPointShortest));
}

QDate TIniModel::ReadDate(const QString& Section, const QString& Ident, const QDate& Default) {
  return ParseIniDate(ReadString(Section, Ident, QString())).value_or(Default);
}

void TIniModel::WriteDate(const QString& Section, const QString& Ident, const QDate& Value) {
  WriteString(Section, Ident, IniDateText(Value));
}

QTime TIniModel::ReadTime(const QString& Section, const QString& Ident, const QTime& Default) {
  return ParseIniTime(ReadString(Section, Ident, QString())).value_or(Default);
}

void TIniModel::WriteTime(const QString& Section, const QString& Ident, const QTime& Value) {
  WriteString(Section, Ident, IniTimeText(Value));
}

QDateTime TIniModel::ReadDateTime(const QString& Section, const QString& Ident, const QDateTime& Default) {
  return ParseIniDateTime(ReadString(Section, Ident, QString())).value_or(Default);
}

void TIniModel::WriteDateTime(const QString& Section, const QString& Ident, const QDateTime& Value) {
  WriteString(Section, Ident, IniDateTimeText(Value));
}

TRect TIniModel::ReadRect(const QString& Section, const QString& Ident, const TRect& Default) {
  const TCommaList list(ReadString(Section, Ident, QStringLiteral("0")));
  if (list.Count() != 4) return Default;
  const auto element = [&list](int i, int32_t fallback) {
    return ParseIniInteger(list.Element(i)).value_or(fallback);
  };
  // The fallbacks go in the order left, top, right, bottom.
  return {element(0, 10), element(1, 10), element(2, 100), element(3, 100)};
}

void TIniModel::WriteRect(const QString& Section, const QString& Ident, const TRect& Value) {
  const QLocale& c = DotFormat();
  WriteString(Section, Ident,
              c.toString(Value.Left) + u',' + c.toString(Value.Top) + u',' + c.toString(Value.Right) + u',' +
                  c.toString(Value.Bottom));
}

// ---- Sections --------------------------------------------------------------------------

void TIniModel::ReadSection(const QString& Section, QStringList& Strings) {
  const int at = Sections.IndexOf(Section);
  if (at < 0) return;
  for (const TIniLine& line : Sections[at].Lines) {
    const auto key = KeyOf(line.Text);
    // Bare key lines, such as those written by WriteKey, have no key and are not listed. Strings
    // is appended to, never cleared here.
    if (!key || (SkipComments && key->startsWith(u';'))) continue;
    Strings.append(key->toString());
  }
}

// Replaces Strings, unlike ReadSection, which appends.
void TIniModel::ReadSections(QStringList& Strings) { Strings = Sections.Names(); }

void TIniModel::ReadSectionValues(const QString& Section, QStringList& Strings) {
  if (ClearTargetLists) Strings.clear();
  const int at = Sections.IndexOf(Section);
  // The raw line texts, with encoded values left encoded.
  if (at >= 0) Strings.append(Sections[at].Texts());
}

void TIniModel::WriteSectionValues(const QString& Section, const QStringList& Strings) {
  if (Strings.isEmpty() || !IniSectionNameStorable(Section)) return;
  int at = Sections.IndexOf(Section);
  if (at < 0) at = Sections.Add(Section);
  auto& lines = Sections[at].Lines;
  // With equal lengths only the differing lines are replaced, and only they lose their attached
  // objects. Otherwise every line is rebuilt and every object dropped. Changed is set in both
  // cases, even when nothing differs.
  if (lines.size() == size_t(Strings.size())) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].Text != Strings.at(qsizetype(i))) lines[i] = TIniLine{Strings.at(qsizetype(i)), nullptr};
  } else {
    lines.clear();
    for (const QString& s : Strings) lines.push_back(TIniLine{s, nullptr});
  }
  Changed = true;
}

void TIniModel::GetStrings(QStringList& Strings) {
  for (int i = 0; i < Sections.Count(); ++i) {
    const TIniSection& section = Sections[i];
    // Sections without lines are left out, header included.
    if (section.Lines.empty()) continue;
    Strings.append(u'[' + section.Name + u']');
    Strings.append(section.Texts());
    Strings.append(QString());
  }
}

bool TIniModel::ValueExists(const QString& Section, const QString& Ident) {
  QStringList keys;
  // Goes through ReadSection, so only lines with "=" count, and keys starting with ";" are skipped
  // while SkipComments is set.
  ReadSection(Section, keys);
  return keys.contains(Ident, Qt::CaseInsensitive);
}
