// Files that replace what the user had only when they are whole: written beside the
// target and renamed over it at Commit. Every writer of a whole file goes through here,
// because the write itself is where a full disk shows: through Qt's buffer a block cut
// short counts as written and the cut file is renamed over the old one (Qt 6.4), so the
// bytes go to the disk unbuffered and each write's count is checked.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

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
