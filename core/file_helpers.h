// Files: reading text of unknown encoding, deleting, and choosing free names for
// saved and backed-up deal files.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// Bytes of unknown encoding to text: a UTF-8, UTF-16 LE/BE or UTF-32 LE/BE byte-order
// mark decides; without one, valid UTF-8 is UTF-8 and anything else is in the system's
// code page (platform::SystemCodePage: the ANSI code page of the user's language).
// The result never holds a half character: broken sequences become U+FFFD.
QString DecodeUnknownText(const QByteArray& Bytes);

// Splits text into lines at CR LF, LF or CR; a final line break adds no empty line.
QStringList SplitLines(const QString& Text);

// Reads the whole file, decodes it with DecodeUnknownText and replaces Strings with its
// lines. False when the file is missing or cannot be read: Strings is then left as it
// was and ErrorText (when given) says why. Never throws.
bool LoadTextFileUTF8(QStringList& Strings, const QString& FileName, QString* ErrorText = nullptr);

// Reads a whole file into Text, decoded as DecodeUnknownText decodes its bytes, without
// ever holding the bytes of the whole file beside its text: a large PBN file would
// otherwise need three times its size before its first game is read. A file that is
// not UTF-8 is read a second time; UTF-16 and UTF-32 files and broken UTF-8 behind a
// byte-order mark are rare enough to be decoded whole. False with Error set ("Cannot
// open ...", "... is a folder, not a file.") when the file cannot be read.
bool ReadSourceText(const QString& FileName, QString& Text, QString& Error);

// True when the file does not exist or was deleted. When it exists and cannot be deleted,
// says "Close <FileName> which is open in another program." through Feedback() and
// returns False.
bool DeleteFileIfExists(const QString& FileName);

// Folder + Prefix + month "-" day + Ext that no file has yet, with "a", "b" ... after the
// day when the plain name is taken (after "z" come "aa", "ab" ...). Today by default.
QString UniqueDatedFileName(const QString& Folder, const QString& Prefix, const QString& Ext,
                            const QDate& Today = QDate::currentDate());

// A free backup name beside a ".sql" deal file: "name [Backup m-d].sql", then
// "name [Backup m-da].sql" ...; a name that already is today's backup keeps its base.
// The result is always in the folder of FileName.
QString BackupFileName(const QString& FileName, const QDate& Today = QDate::currentDate());

// Windows shell folder numbers (CSIDL) still used by callers.
enum : int {
  CSIDL_DESKTOP = 0x00,
  CSIDL_PERSONAL = 0x05,  // documents
  CSIDL_MYMUSIC = 0x0D,
  CSIDL_MYVIDEO = 0x0E,
  CSIDL_DESKTOPDIRECTORY = 0x10,
  CSIDL_APPDATA = 0x1A,
  CSIDL_LOCAL_APPDATA = 0x1C,
  CSIDL_COMMON_APPDATA = 0x23,
  CSIDL_MYPICTURES = 0x27,
  CSIDL_PROFILE = 0x28,
  CSIDL_FLAG_CREATE = 0x8000,
};

// The desktop's folder for a CSIDL number, without a trailing separator; empty when this
// desktop has no such folder. The create flag makes the folder when it is missing.
QString SpecialFolderPath(int Csidl);
