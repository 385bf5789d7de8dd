// Reading pages from the web. The transfer runs on a worker thread while the
// calling thread keeps the window alive through Progress() and stops on Esc;
// only http and https are spoken, also after a redirect, certificates are
// checked, and a body is handed over only when it arrived whole.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <atomic>
#include <cstdint>

struct TWebFetchLimits {
  int32_t ConnectTimeoutMs = 30000;
  int32_t TotalTimeoutMs = 60000;
  int64_t MaxBodyBytes = 50LL * 1024 * 1024;
  int32_t MaxRedirects = 5;
  // Set for a fetch off the GUI thread: nothing pumps events or reads Esc, and the
  // transfer stops once *Cancel turns true (the owner going away).
  const std::atomic<bool>* Cancel = nullptr;
};

struct TWebFetchResult {
  bool Ok = false;
  bool Aborted = false;  // Esc was pressed
  QByteArray Body;       // empty unless Ok
  QString Reason;        // why it failed, for the user
  int32_t HttpStatus = 0;
};

// GETs URL. A failure (no connection, TLS, time-out, HTTP status 400 and above,
// a body cut short or over the cap, Esc) gives Ok false, no body and the reason.
TWebFetchResult FetchURL(const QString& URL, const TWebFetchLimits& Limits = {});

// Writes the body into Stream only when the whole page arrived; false with the
// reason otherwise, and then Stream is not touched.
bool HTTPGetToStream(const QString& URL, QIODevice& Stream, QString& Reason);

// The page as UTF-8 text with the given connect time-out; empty, with the reason,
// when it cannot be read.
QString DownloadURLText(const QString& URL, int32_t TimeoutSeconds, QString* Reason = nullptr);

// What a caller shows when a page cannot be read.
QString CannotOpenURLText(const QString& URL, const QString& Reason);

// "+" as a blank and %hh as that byte, read as UTF-8. A bad escape is told once
// ("Unknown error decoding URL") and skipped.
QString URLDecode(const QString& S);
// Percent-encodes everything but unreserved characters, for a value in a query.
QString URLEncodeQueryValue(const QString& S);

// Base + Path for a path that begins with one "/" (a team link, a board page); empty
// for anything else, so that no page text can pick the host.
QString ServicePathURL(const QString& Base, const QString& Path);

// Tests only: when set, every address whose host is not this one is refused, and
// so is every connection to an address that is not on the loopback network.
void SetWebFetchLoopbackOnly(const QString& Host);
// The total time-out used when a caller gives none of its own (tests shorten it).
void SetDefaultWebFetchTotalTimeoutMs(int32_t Ms);
int32_t DefaultWebFetchTotalTimeoutMs();
