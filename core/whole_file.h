// Files that replace what the user had only when they are whole: written beside the
// target and renamed over it at Commit. Every writer of a whole file goes through here,
// because the write itself is where a full disk shows: through Qt's buffer a block cut
// short counts as written and the cut file is renamed over the old one (Qt 6.4), so the
// bytes go to the disk unbuffered and each write's count is checked.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>

class TWholeFile {
 public:
  explicit TWholeFile(const QString& FileName = {});
  TWholeFile(const TWholeFile&) = delete;
  TWholeFile& operator=(const TWholeFile&) = delete;

  void SetFileName(const QString& FileName) { file_.setFileName(FileName); }
  // False with Error() when the file beside the target cannot be made.
  bool Open();
  // Writes every byte or fails: false with Error() when any is missing, and every
  // later Write and Commit fails too.
  bool Write(const QByteArray& Bytes);
  // Renames the whole file over the target. False with Error() after a failed
  // Write, or when the rename fails; the target then stays as it was.
  bool Commit();
  // Drops what was written; the target stays as it was.
  void Cancel();
  // Why the last call failed, as the system says it; empty while all went well.
  const QString& Error() const { return error_; }

 private:
  QSaveFile file_;
  QString error_;
  bool failed_ = false;
};

// Writes Bytes beside FileName and renames the file over it only once it is whole; an
// existing file stays as it was on any failure. False with ErrorText saying why.
bool SaveBytesWhole(const QByteArray& Bytes, const QString& FileName, QString& ErrorText);

// A file another writer makes (a deal file through SQLite) is made whole the same way:
// under a free name beside the target, on its disk, and renamed over the target only
// once the writer is done.

// A free name beside Target for the file that replaces it: "." + Target's base name +
// ".newN" + Suffix (deal files keep ".sql" so that the deal-file layer opens them).
QString WorkFileBeside(const QString& Target, const QString& Suffix = QStringLiteral(".sql"));
// Puts the finished work file on the disk and renames it over Target; the journals an
// old target left go with it (played back they would damage the new file). False with
// ErrorText, and nothing changed, when the sync or the rename fails.
bool ReplaceWithWork(const QString& Work, const QString& Target, QString& ErrorText);
// Makes sure what was written to FileName is on the disk.
bool SyncToDisk(const QString& FileName);
// Removes a work file that is given up, with what SQLite left beside it.
void DropWork(const QString& Work);
// Makes Target through Write, which writes the whole file under the name it is given
// (closed when it returns): true puts it in Target's place; false, a failed sync or a
// refused rename drops it and leaves Target as it was (ErrorText says why when known).
bool WriteWholeBeside(const QString& Target, const std::function<bool(const QString& Work)>& Write,
                      QString& ErrorText);
