/*
 * Extends the model with writing the file back, renaming keys and sections, and values stored as
 * hex bytes, colours, fonts and numbered lists. UpdateFile writes only while Changed is set,
 * through FileBytes. FileBytes turns the sections into UTF-8 text without a byte-order mark, with
 * CR LF line ends, and applies the line filters and optional sorting on the way. Numbered lists
 * are rewritten key by key, and Changed is set back when the result matches what was there before.
 */
#include "core/ini_store.h"

#include "core/bridge_types.h"
#include "core/whole_file.h"

#include <QSet>
#include <algorithm>

TIniStore::TIniStore(const QString& FileName, bool Sorted) : TIniModel(FileName) {
  // The base constructor has already loaded with sorting off, so switching it on here sorts the
  // loaded sections.
  Sections.SetSorted(Sorted);
  ClearTargetLists = true;
}

bool TIniStore::KeepLine(const QString& Line) const {
  // Bare key lines written by WriteKey have no "=", so they are dropped unless
  // KeepLinesWithoutEquals is set.
  if (DropEmptyLines && (Line.isEmpty() || Line == QLatin1String(" "))) return false;
  if (!KeepLinesWithoutEquals && !Line.contains(u'=')) return false;
  return true;
}

QByteArray TIniStore::FileBytes() {
  QByteArray bytes;
  for (int i = 0; i < Sections.Count(); ++i) {
    TIniSection& section = Sections[i];
    if (section.Lines.empty()) continue;
    // The sort reorders the lines held in memory, not just the written copy.
    if (SortLinesOnWrite)
      std::stable_sort(section.Lines.begin(), section.Lines.end(), [](const TIniLine& a, const TIniLine& b) {
        return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
      });
    // A section whose lines are all filtered out still gets its header.
    bytes += '[' + section.Name.toUtf8() + "]\r\n";
    for (const TIniLine& line : section.Lines)
      if (KeepLine(line.Text)) bytes += line.Text.toUtf8() + "\r\n";
    bytes += "\r\n";
  }
  return bytes;
}

bool TIniStore::UpdateFile() {
  WriteError.clear();
  // Without a path, Changed is cleared and nothing is written.
  if (!Changed) return true;
  if (!FullPath.isEmpty()) {
    // Written beside the old file and renamed over it: a full disk or a crash halfway
    // leaves the old settings, never half a file.
    if (!SaveBytesWhole(FileBytes(), FullPath, WriteError)) return false;
  }
  Changed = false;
  return true;
}

void TIniStore::RenameKey(const QString& Section, const QString& OldIdent, const QString& NewIdent) {
  if (NewIdent == OldIdent) return;
  std::vector<TIniLine>* lines = nullptr;
  const int at = FindKey(Section, OldIdent, lines, false);
  if (at < 0) return;
  if (!IniKeyStorable(NewIdent)) return;
  // A change of letter case only is made in place, keeping the value and the attached object.
  if (NewIdent.compare(OldIdent, Qt::CaseInsensitive) == 0) {
    TIniLine& line = (*lines)[size_t(at)];
    // From the "=" on, the text is kept; the found line always holds one.
    line.Text = NewIdent + line.Text.mid(line.Text.indexOf(u'='));
    Changed = true;
    return;
  }
  // Any other new name gets the value read back and written again, and any existing line of that
  // key is overwritten. The old line, with its object, is then deleted.
  WriteString(Section, NewIdent, ReadString(Section, OldIdent, QString()));
  DeleteKey(Section, OldIdent);
}

void TIniStore::RenameSection(const QString& OldName, const QString& NewName) {
  if (NewName == OldName || !IniSectionNameStorable(NewName)) return;
  const int at = Sections.IndexOf(OldName);
  // Only the first section of that name is renamed, and it stays where it is in a sorted list.
  if (at >= 0) Sections[at].Name = NewName;
}

int TIniStore::ReadBinaryData(const QString& Section, const QString& Ident, uint8_t* Buffer, int Size) {
  const QString s = ReadValue(Section, Ident, QString());
  // Two characters per byte; an odd last character is ignored, and a negative Size reads nothing.
  // Example: "0A1" with Size 4 gives n = 1 and Buffer[0] = 10.
  const int n = std::min(int(s.size() / 2), std::max(Size, 0));
  for (int i = 0; i < n; ++i) {
    bool ok = false;
    const uint value = QStringView(s).mid(2 * i, 2).toUInt(&ok, 16);
    // A pair that is not hex gives 0 rather than stopping.
    Buffer[i] = ok ? uint8_t(value) : 0;
  }
  return n;
}

void TIniStore::WriteBinaryData(const QString& Section, const QString& Ident, const uint8_t* Buffer,
                                int Size) {
  const QByteArray bytes(reinterpret_cast<const char*>(Buffer), std::max(Size, 0));
  // Uppercase hex with an "=" even when there are no bytes. Example: bytes 10 and 255 become
  // "0AFF".
  WriteKeyValue(Section, Ident, QString::fromLatin1(bytes.toHex().toUpper()));
}

std::optional<TColor> TIniStore::ReadColor(const QString& Section, const QString& Ident, TColor Default) {
  const QString s = ReadString(Section, Ident, QString());
  if (s.isEmpty()) return Default;
  return TextToColor(s);
}

void TIniStore::WriteColor(const QString& Section, const QString& Ident, TColor Value) {
  WriteString(Section, Ident, ColorToText(Value));
}

bool TIniStore::ReadFont(const QString& Section, const QString& Ident, TCommaFont& Font) {
  const auto font = TCommaFont::FromCommaText(ReadString(Section, Ident, QString()));
  // Font is left untouched when the text does not parse.
  if (!font) return false;
  Font = *font;
  return true;
}

void TIniStore::WriteFont(const QString& Section, const QString& Ident, const TCommaFont& Font) {
  WriteString(Section, Ident, Font.CommaText());
}

void TIniStore::WriteStringObject(const QString& Section, const QString& Ident, const QString& Value,
                                  const void* Obj) {
  // Unlike WriteString, an empty Ident does nothing instead of erasing the section.
  if (Ident.isEmpty() || !IniSectionNameStorable(Section) || !IniKeyStorable(Ident)) return;
  std::vector<TIniLine>* lines = nullptr;
  const int at = FindKey(Section, Ident, lines, true);
  const TIniLine line{Ident + u'=' + EncodeIniValue(Value), Obj};
  if (at < 0)
    lines->push_back(line);
  else
    (*lines)[size_t(at)] = line;
  Changed = true;
}

void TIniStore::DeleteNumberedKeys(const QString& Section, int32_t Count) {
  // The first line of each key "1".."Count", as deleting key by key would remove, but in
  // one pass: a damaged file may claim a count of two billion.
  std::vector<TIniLine>* lines = nullptr;
  // Called with an empty key only to get the section's lines.
  FindKey(Section, QString(), lines, false);
  if (!lines) return;
  QSet<int32_t> deleted;
  for (size_t i = 0; i < lines->size();) {
    const QString& text = (*lines)[i].Text;
    const qsizetype eq = text.indexOf(u'=');
    bool ok = false;
    const int32_t n = eq > 0 ? QStringView(text).left(eq).toInt(&ok) : 0;
    // The key must be in exactly the form DotFormat writes, so "01" or "+1" stays. A Count of 0 or
    // less deletes nothing.
    if (ok && n >= 1 && n <= Count && DotFormat().toString(n) == QStringView(text).left(eq) &&
        !deleted.contains(n)) {
      deleted.insert(n);
      lines->erase(lines->begin() + qsizetype(i));
      Changed = true;
    } else {
      ++i;
    }
  }
}

void TIniStore::WriteNumberedList(const QString& Section, const QStringList& Strings) {
  QStringList before;
  // Forced on so that the reads below hold only this section's lines; the caller's setting comes
  // back at the end.
  const bool clearTargets = ClearTargetLists;
  ClearTargetLists = true;
  ReadSectionValues(Section, before);
  const int32_t oldCount = ReadInteger(Section, QStringLiteral("Count"), 0);
  WriteInteger(Section, QStringLiteral("Count"), int32_t(Strings.size()));
  // Taken after Count is written. When Count changed, Changed stays set; otherwise the result is
  // compared with the lines from before. Rewriting an unchanged list of "a" and "b" deletes and
  // appends "1=a" and "2=b", and the comparison clears Changed again.
  const bool wasChanged = Changed;
  DeleteNumberedKeys(Section, oldCount);
  for (qsizetype i = 0; i < Strings.size(); ++i)
    WriteString(Section, DotFormat().toString(qlonglong(i + 1)), Strings.at(i));
  if (!wasChanged) {
    QStringList after;
    ReadSectionValues(Section, after);
    Changed = !SameLines(after, before);
  }
  ClearTargetLists = clearTargets;
}
