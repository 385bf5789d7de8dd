// The settings store the program instantiates: TIniModel plus the write-back of the
// file and the further typed operations (colours, fonts, bytes, numbered lists, renames).
#pragma once

#include "core/comma_list.h"
#include "core/ini_model.h"

class TIniStore : public TIniModel {
 public:
  // Loads the file; Sorted keeps the sections sorted by name from now on.
  TIniStore(const QString& FileName, bool Sorted);

  bool SortLinesOnWrite = false;       // sort each section's lines before writing them
  bool DropEmptyLines = true;          // leave out empty and single-blank lines
  bool KeepLinesWithoutEquals = true;  // write lines that have no "="
  // Why the last UpdateFile failed; empty after a good one.
  QString WriteError;

  // While Changed, writes the whole file anew: each section with lines as its header,
  // its lines and an empty line; UTF-8 without byte-order mark, CR LF line ends. The old
  // file is replaced only by a completely written new one. False on failure, with
  // WriteError set, Changed still set and the old file as it was.
  bool UpdateFile();
  // The file's bytes as UpdateFile would write them.
  QByteArray FileBytes();
  bool KeepLine(const QString& Line) const;
  static bool SameLines(const QStringList& A, const QStringList& B) { return A == B; }

  // Moves the key's value to NewIdent. A rename that changes only letter case renames
  // the line in place.
  void RenameKey(const QString& Section, const QString& OldIdent, const QString& NewIdent);
  // Renames the first section of that name. Changed is not set: the new name reaches
  // the file with the next write-back that follows another change.
  void RenameSection(const QString& OldName, const QString& NewName);

  // Two hexadecimal digits per byte; fills at most Size bytes and answers how many.
  int ReadBinaryData(const QString& Section, const QString& Ident, uint8_t* Buffer, int Size);
  void WriteBinaryData(const QString& Section, const QString& Ident, const uint8_t* Buffer, int Size);
  // Default for a missing or empty value; nothing for a text that is no colour.
  std::optional<TColor> ReadColor(const QString& Section, const QString& Ident, TColor Default);
  void WriteColor(const QString& Section, const QString& Ident, TColor Value);
  // False, with Font untouched, when the value is no complete font text.
  bool ReadFont(const QString& Section, const QString& Ident, TCommaFont& Font);
  void WriteFont(const QString& Section, const QString& Ident, const TCommaFont& Font);
  // Ident=Value with Obj attached to the line; sets Changed even for an equal line.
  void WriteStringObject(const QString& Section, const QString& Ident, const QString& Value, const void* Obj);
  // "Count" and the keys "1".."n" at the end of the section. Writing the list already
  // stored there leaves Changed clear.
  void WriteNumberedList(const QString& Section, const QStringList& Strings);

 private:
  void DeleteNumberedKeys(const QString& Section, int32_t Count);
};
