// The settings store: an INI file held in memory as ordered sections of text lines.
// Reading keys and writing them changes only memory; TIniStore (ini_store.h) writes the
// file back when asked to, and freeing either object never writes.
//
// A line's key is the text before its first "=", its value the text after it; a line
// without "=" has no key and is never found, but is kept. Section names and keys compare
// ignoring letter case; whole lines compare exactly where a write decides whether
// anything changed. Everything runs on the GUI thread.
//
// A value is stored so that it reads back as written, whatever it holds: one holding a
// control character other than a tab (a line break would start a new line, and so a
// key or a section of its own) or beginning with the mark `\:` is written as the mark
// followed by the text with `\\` for a backslash and `\r`, `\n`, `\t` or `\xHH` for a
// control character; the reader undoes it. Any other value is written as it stands, as
// earlier versions wrote every value, so their files read the same.
// Section names and keys are the program's own: a name holding a line break, and a key
// holding "=" or beginning with "[", cannot be stored, and a write under one changes
// nothing.
#pragma once

#include "core/rect.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>
#include <vector>

// One line of a section, and an object a caller attached to it (never owned).
struct TIniLine {
  QString Text;
  const void* Object = nullptr;
};

struct TIniSection {
  QString Name;  // between the brackets of the header, exactly as read
  std::vector<TIniLine> Lines;

  QStringList Texts() const;
};

// The sections in file order, or sorted by name (ignoring case) once sorting is on.
class TIniSectionList {
 public:
  int Count() const { return int(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  TIniSection& operator[](int Index) { return FItems[size_t(Index)]; }
  const TIniSection& operator[](int Index) const { return FItems[size_t(Index)]; }
  QStringList Names() const;
  // The first section of that name, ignoring case; -1 when there is none.
  int IndexOf(const QString& Name) const;
  // A new empty section at the end, or at its sorted place; its index.
  int Add(const QString& Name);
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  void Clear() { FItems.clear(); }
  bool Sorted() const { return FSorted; }
  // Switching sorting on sorts the sections held now (stable: equal names keep order).
  void SetSorted(bool Value);

 private:
  std::vector<TIniSection> FItems;
  bool FSorted = false;
};

// The fixed text forms of dates and times in the file. Reading also takes "." in the
// date and "." in the time: older versions wrote the user's separators.
// A value as it stands in the file after "=", and back; text without the mark reads as
// it stands.
QString EncodeIniValue(const QString& Value);
QString DecodeIniValue(const QString& Stored);
// Whether a section name or a key can be stored and found again.
bool IniSectionNameStorable(const QString& Name);
bool IniKeyStorable(const QString& Ident);

QString IniDateTimeText(const QDateTime& Value);                 // "yyyy-MM-dd HH:mm:ss"
QString IniDateText(const QDate& Value);                         // "yyyy-MM-dd"
QString IniTimeText(const QTime& Value);                         // "HH:mm:ss"
std::optional<QDateTime> ParseIniDateTime(const QString& Text);  // a missing time is midnight
std::optional<QDate> ParseIniDate(const QString& Text);
std::optional<QTime> ParseIniTime(const QString& Text);

class TIniModel {
 public:
  // Whether loading keeps the earlier of two sections of one name (true) or the later.
  using TDuplicateSectionEvent =
      std::function<bool(const QString& Name, const QStringList& Earlier, const QStringList& Later)>;

  // Loads the file when it exists; Changed is False afterwards, whatever loading did.
  explicit TIniModel(const QString& FileName);
  virtual ~TIniModel() = default;
  TIniModel(const TIniModel&) = delete;
  TIniModel& operator=(const TIniModel&) = delete;

  TDuplicateSectionEvent OnDuplicateSection;
  int32_t SearchStart = 0;  // where the next section search starts: the section found last
  bool ClearTargetLists = true;
  // Load filters, all off by default: drop ";" lines; drop lines without "="; remove
  // blanks and tabs around the first "="; remove one pair of quotes around a value;
  // remove trailing characters up to code 32.
  bool SkipComments = false;
  bool RequireEquals = false;
  bool TrimAroundEquals = false;
  bool StripQuotes = false;
  bool TrimRight = false;
  TIniSectionList Sections;
  QString FileName;  // without folder
  QString FullPath;  // the file that is read and written
  bool Changed = false;
  // Why the last load could not read a file that exists; empty when it could.
  QString LoadError;

  void SetFileName(const QString& Name);
  // Appends the file's sections to those held. A missing file does nothing and is no
  // error; false (with LoadError) when the file exists but cannot be read.
  bool LoadFromFile(const QString& Name);
  // Any line ends, a UTF-8 or UTF-16 byte-order mark, or none (UTF-8).
  void LoadFromBytes(const QByteArray& Bytes);
  void ParseLines(const QStringList& Lines);
  // Drops every section; Changed and SearchStart stay as they are.
  void Clear();

  // The index of the key's line in Section, -1 when missing; Lines is the section's
  // lines (a new empty section when CreateSection), or null without one.
  int FindKey(const QString& Section, const QString& Ident, std::vector<TIniLine>*& Lines,
              bool CreateSection);

  // Every typed read and write goes through these four.
  virtual QString ReadString(const QString& Section, const QString& Ident, const QString& Default);
  virtual QString ReadValue(const QString& Section, const QString& Ident, const QString& Default);
  // Ident=Value, or the bare key line Ident when Value is empty (which then reads as
  // missing). An empty Ident erases the section.
  virtual void WriteString(const QString& Section, const QString& Ident, const QString& Value);
  // Always Ident=Value, also for an empty Value.
  virtual void WriteKeyValue(const QString& Section, const QString& Ident, const QString& Value);
  void WriteKey(const QString& Section, const QString& Ident) { WriteString(Section, Ident, QString()); }
  void DeleteKey(const QString& Section, const QString& Ident);
  void EraseSection(const QString& Section);

  // "True" / "False"; only the exact text "True" reads as true, a missing or empty
  // value as Default.
  bool ReadBool(const QString& Section, const QString& Ident, bool Default);
  void WriteBool(const QString& Section, const QString& Ident, bool Value);
  // Decimal, "$" or "0x" hexadecimal; Default when missing, empty, no such number or
  // beyond 32 bits.
  int32_t ReadInteger(const QString& Section, const QString& Ident, int32_t Default);
  void WriteInteger(const QString& Section, const QString& Ident, int32_t Value);
  // Always with a decimal point; a text that is no number reads as 0, not as Default.
  double ReadFloat(const QString& Section, const QString& Ident, double Default);
  void WriteFloat(const QString& Section, const QString& Ident, double Value);
  QDate ReadDate(const QString& Section, const QString& Ident, const QDate& Default);
  void WriteDate(const QString& Section, const QString& Ident, const QDate& Value);
  QTime ReadTime(const QString& Section, const QString& Ident, const QTime& Default);
  void WriteTime(const QString& Section, const QString& Ident, const QTime& Value);
  QDateTime ReadDateTime(const QString& Section, const QString& Ident, const QDateTime& Default);
  void WriteDateTime(const QString& Section, const QString& Ident, const QDateTime& Value);
  // "Left,Top,Right,Bottom". Default unless there are exactly four elements; an element
  // that is no number gives 10, 10, 100 or 100 in its place.
  TRect ReadRect(const QString& Section, const QString& Ident, const TRect& Default);
  void WriteRect(const QString& Section, const QString& Ident, const TRect& Value);

  // Appends the section's keys (lines without "=" skipped) to Strings.
  void ReadSection(const QString& Section, QStringList& Strings);
  void ReadSections(QStringList& Strings);
  // All the section's lines; Strings is emptied first while ClearTargetLists is set.
  void ReadSectionValues(const QString& Section, QStringList& Strings);
  // Nothing for an empty list; otherwise the section's lines become Strings.
  void WriteSectionValues(const QString& Section, const QStringList& Strings);
  // Appends the whole content in file form (header, lines, an empty line per section).
  void GetStrings(QStringList& Strings);
  bool HasSection(const QString& Section) const { return Sections.IndexOf(Section) >= 0; }
  bool SectionExists(const QString& Section) const { return HasSection(Section); }
  bool ValueExists(const QString& Section, const QString& Ident);

 protected:
  // Finds or creates the line; an identical line changes nothing, nor does a name that
  // cannot be stored.
  void SetLine(const QString& Section, const QString& Ident, const QString& Line);

 private:
  void MergeDuplicateSections();
};
