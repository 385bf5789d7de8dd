// Files: reading text of unknown encoding, deleting, and choosing free names for
// saved and backed-up deal files.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <memory>

class QFile;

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

// A text file read as a stream of lines, in blocks, so that a file of any size costs
// one block and the line being read, never the whole text. The encoding is found as
// DecodeUnknownText finds it, except that it is decided from the first block: a
// byte-order mark (UTF-8, UTF-16, UTF-32) decides; without one, a first block that is
// not UTF-8 puts every line in the system's code page, and after a first block that
// is, each line is read as UTF-8 when it is UTF-8 and in the code page otherwise.
// Lines end at CR LF, LF or CR; a final line break adds no empty line.
class TSourceLines {
 public:
  TSourceLines();
  ~TSourceLines();
  TSourceLines(const TSourceLines&) = delete;
  TSourceLines& operator=(const TSourceLines&) = delete;

  // False with Error set ("Cannot open ...", "... is a folder, not a file.") when the
  // file cannot be read.
  bool Open(const QString& FileName, QString& Error);
  // The next line without its line break; false at the end of the text or when a
  // read failed (Error() then says why).
  bool Next(QString& Line);
  const QString& Error() const { return error_; }
  // Bytes of the file taken so far, and the file's size when it was opened.
  qint64 Position() const { return consumed_; }
  qint64 Size() const { return size_; }

  // What a reader that looks ahead needs to know of the whole file, found in one
  // pass over its bytes without keeping any of it: the number of lines and the index
  // of the last line that holds a "}" (-1 when none does).
  struct Survey {
    qsizetype Lines = 0;
    qsizetype LastBraceLine = -1;
  };
  static bool SurveyFile(const QString& FileName, Survey& Result, QString& Error);

 private:
  bool Fill();
  bool NextBytes(QByteArrayView& Line);
  bool NextWide(QString& Line);
  QString DecodeLine(QByteArrayView Bytes) const;

  std::unique_ptr<QFile> file_;
  QString error_;
  QByteArray buffer_;  // bytes read and not yet taken, from pos_ on
  qsizetype pos_ = 0;
  bool eof_ = false;
  qint64 consumed_ = 0;
  qint64 size_ = 0;
  // The encoding: a UTF-16 or UTF-32 mark decodes block by block into wide_;
  // otherwise lines are split in bytes and decoded one by one.
  enum class Coding { Utf8, Utf8OrCodePage, CodePage, Wide } coding_ = Coding::Utf8;
  QStringDecoder wideDecoder_;
  QString wide_;
  qsizetype widePos_ = 0;
  qint64 wideBytes_ = 0;  // decoded so far, to find a character cut off at the end
  int wideUnit_ = 2;
};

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
