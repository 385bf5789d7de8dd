/*
 * Finds the newest version named on a web page and compares it with the running one.
 * CheckNewVersion fetches the page through FetchURL, FindNewestVersion takes the version text out
 * of the body, and CompareVersions orders it against Running by splitting both into runs of digits
 * and single other characters. NewVersionAvailable runs this on the calling thread and keeps the
 * last version found in NewestVersion. TVersionCheck runs it on its own thread and posts Finished
 * back to its owner. Start and the queued handler share busy_ on the owner's thread, and cancel_
 * is shared with the worker.
 */
#include "core/version_check.h"

#include "core/bridge_types.h"
#include "core/options.h"
#include "core/web_fetch.h"

#include <QList>
#include <QMetaObject>
#include <cstdlib>

QString NewestVersion;

// Lines are counted from 0, so the marker is looked for only once line reaches 100, and a page of
// 100 lines or fewer always gives false. Under the loop condition an empty page, and a last line
// without a newline, are each read once: end falls back to Page.size() and the break ends the
// loop.
bool FindNewestVersion(const QByteArray& Page, QString& Newest) {
  const QByteArray marker(kVersionMarker);
  qsizetype start = 0;
  int line = 0;
  while (start <= Page.size()) {
    qsizetype end = Page.indexOf('\n', start);
    if (end < 0) end = Page.size();
    if (line >= 100) {
      const QByteArray text = Page.mid(start, end - start);
      const qsizetype at = text.indexOf(marker);
      if (at >= 0) {
        QString rest = QString::fromUtf8(text.mid(at + marker.size()));
        if (rest.endsWith(u'\r')) rest.chop(1);
        const qsizetype tag = rest.indexOf(u'<');
        // A line holding the marker followed by "2.31<br>" gives "2.31". Without any "<" the whole
        // rest of the line is kept, and the result is never longer than 255 characters.
        Newest = (tag >= 0 ? rest.left(tag) : rest).left(255);
        return true;
      }
    }
    if (end == Page.size()) break;
    start = end + 1;
    ++line;
  }
  return false;
}

namespace {

// The runs of a version text: digits together, any other character alone.
QStringList VersionRuns(const QString& V) {
  // For "1.10A" the runs are "1", ".", "10", "A"; an empty text gives no runs.
  QStringList runs;
  for (qsizetype i = 0; i < V.size();) {
    qsizetype j = i + 1;
    if (V[i].isDigit())
      while (j < V.size() && V[j].isDigit()) ++j;
    runs.append(V.mid(i, j - i));
    i = j;
  }
  return runs;
}

// Leading zeros go but one digit stays, so "007" becomes "7" and "000" becomes "0". Then the
// longer text is the bigger number ("10" beats "9"), and texts of equal length compare digit by
// digit. Only the sign of the result matters.
int CompareNumbers(QString A, QString B) {
  // As texts, so that no length of digits overflows.
  while (A.size() > 1 && A.startsWith(u'0')) A.remove(0, 1);
  while (B.size() > 1 && B.startsWith(u'0')) B.remove(0, 1);
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  return A.compare(B);
}

}  // namespace

int CompareVersions(const QString& A, const QString& B) {
  const QStringList a = VersionRuns(A.trimmed().toUpper());
  const QStringList b = VersionRuns(B.trimmed().toUpper());
  for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
    const bool an = a[i].front().isDigit(), bn = b[i].front().isDigit();
    // A digit run against a non-digit run compares as text, so "1.0" against "1A" compares "."
    // with "A".
    const int c = an && bn ? CompareNumbers(a[i], b[i]) : a[i].compare(b[i]);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When all shared runs are equal, the text with more runs is newer, so "1.0" comes before
  // "1.0.1".
  return a.size() < b.size() ? -1 : 1;
}

TVersionCheckResult CheckNewVersion(const QString& URL, const QString& Running,
                                    const std::atomic<bool>* Cancel) {
  TVersionCheckResult result;
  if (URL.trimmed().isEmpty()) {
    result.Reason = QStringLiteral("No version page is set.");
    return result;
  }
  // FetchURL always gets a non-null Cancel here, even when the caller gave none. It then joins its
  // worker instead of pumping the window's events and reading Esc, so a check never shows
  // progress, not even from NewVersionAvailable.
  static const std::atomic<bool> neverCancel{false};
  TWebFetchLimits limits;
  limits.ConnectTimeoutMs = kVersionCheckTimeoutMs;
  limits.TotalTimeoutMs = kVersionCheckTimeoutMs;
  limits.MaxBodyBytes = 4 * 1024 * 1024;  // a web page, not a download
  limits.Cancel = Cancel ? Cancel : &neverCancel;
  const TWebFetchResult page = FetchURL(URL, limits);
  if (!page.Ok) {
    result.Reason = page.Reason;
    return result;
  }
  if (!FindNewestVersion(page.Body, result.Newest)) {
    result.Reason = QStringLiteral("The page names no version.");
    return result;
  }
  // A page whose version text is blank after trimming never counts as newer.
  result.Newer = !result.Newest.trimmed().isEmpty() && CompareVersions(Running, result.Newest) < 0;
  return result;
}

bool NewVersionAvailable() {
  const TVersionCheckResult result = CheckNewVersion(Options.VersionPage, ProgramVersion);
  // A failed check leaves the version found earlier in place.
  if (!result.Newest.isEmpty()) NewestVersion = result.Newest;
  return result.Newer;
}

// Days are counted by integer division: 259199 seconds apart gives 2 and is not due, while 259200
// gives 3 and is.
bool VersionCheckDue(const QDateTime& Last, const QDateTime& Now) {
  if (!Last.isValid()) return true;
  // Either way: a date in the future (a clock that was ahead, a settings file from
  // another computer) would otherwise stop the check for good.
  return std::abs(Last.secsTo(Now)) / 86400 >= 3;
}

TVersionCheck::TVersionCheck(QObject* parent) : QObject(parent) {}

TVersionCheck::~TVersionCheck() {
  // Set before the join, so the worker's fetch stops at its next poll and the thread skips posting
  // its result.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

bool TVersionCheck::Start(const QString& URL, const QString& Running) {
  // busy_ is cleared only by the queued handler on this object's thread, so a new Start is refused
  // until the previous check's Finished has been emitted.
  if (busy_ || URL.trimmed().isEmpty()) return false;
  if (worker_.joinable()) worker_.join();  // the last one has finished already
  busy_ = true;
  cancel_ = false;
  // URL and Running are captured by value, so the thread does not depend on the caller's strings
  // staying alive.
  worker_ = std::thread([this, URL, Running] {
    const TVersionCheckResult result = CheckNewVersion(URL, Running, &cancel_);
    if (cancel_) return;
    // Queued to this object: dropped when the object is gone before it runs.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
          busy_ = false;
          emit Finished(result);
        },
        Qt::QueuedConnection);
  });
  return true;
}
