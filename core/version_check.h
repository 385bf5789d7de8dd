// Whether the maker's page names a newer version than the running one. The page is read
// off the GUI thread with a short time-out, so an unreachable address never holds up
// the start; any failure simply means "no news".
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

// The text that precedes the newest version on the page.
inline constexpr const char* kVersionMarker = "Quorbel Version ";
// How long the whole fetch may take.
inline constexpr int kVersionCheckTimeoutMs = 5000;

// The newest version found by the last check; empty until one succeeded.
extern QString NewestVersion;

// The version on Page: from the 101st line on, the first line holding the marker gives
// the text after it up to the next "<" (all of the rest when none follows), cut to 255
// characters. False when no line from the 101st on holds the marker.
bool FindNewestVersion(const QByteArray& Page, QString& Newest);

// Orders two version texts: runs of digits as numbers (so 1.10 comes after 1.9 and
// 1.00 equals 1.0), everything else character by character ignoring case; a version
// that goes on past the other's end is the newer ("1.00A" after "1.00"). <0, 0, >0.
int CompareVersions(const QString& A, const QString& B);

struct TVersionCheckResult {
  bool Newer = false;  // the page names a version after Running
  QString Newest;      // the version the page names; empty when none was found
  QString Reason;      // why nothing was found (for logs; never shown)
};

// Reads URL (at most kVersionCheckTimeoutMs) and compares its version with Running.
// Safe on any thread; Cancel, when given, stops the transfer early.
TVersionCheckResult CheckNewVersion(const QString& URL, const QString& Running,
                                    const std::atomic<bool>* Cancel = nullptr);

// The check of the running program against Options.VersionPage on the calling thread;
// sets NewestVersion. An empty address answers false without reading anything.
bool NewVersionAvailable();

// Whether the start-up check is due: three whole days or more since Last.
bool VersionCheckDue(const QDateTime& Last, const QDateTime& Now);

// One check in the background. Finished arrives on the owner's thread; destroying the
// object stops a check still running and waits for its thread (a tenth of a second).
class TVersionCheck : public QObject {
  Q_OBJECT

 public:
  explicit TVersionCheck(QObject* parent = nullptr);
  ~TVersionCheck() override;

  // Starts reading URL; false, and nothing starts, for an empty address or while a
  // check is still running.
  bool Start(const QString& URL, const QString& Running);
  bool Busy() const { return busy_; }

 signals:
  void Finished(const TVersionCheckResult& Result);

 private:
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  bool busy_ = false;
};
