/*
 * Fetches a page over http or https with libcurl and returns either its whole body or the reason
 * it failed. FetchURL checks the address, sets up one easy handle inside a multi handle and drives
 * it from a worker thread in short polls. When Limits.Cancel is given the calling thread just
 * joins that worker; otherwise it pumps Progress() events and turns Esc into a stop request. The
 * write and open-socket callbacks share a TTransfer on FetchURL's stack, which enforces the size
 * cap and the test-only loopback rule. The other functions wrap FetchURL or build and decode URL
 * text.
 */
#include "core/web_fetch.h"

#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "core/translations.h"
#include "core/user_feedback.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Empty means the test mode is off; the setter is the only writer, and FetchURL reads it without a
// lock.
QString loopbackOnlyHost;
std::atomic<int32_t> defaultTotalTimeoutMs{60000};

// curl_global_init is not thread-safe, so it runs exactly once, during whichever fetch comes
// first.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Both libcurl callbacks reach this state through their user pointer. It lives on FetchURL's stack
// and outlives the transfer, because the worker is joined before FetchURL reads it.
struct TTransfer {
  int64_t MaxBodyBytes = 0;
  QByteArray Body;
  bool OverCap = false;
  bool LoopbackOnly = false;
  bool RefusedAddress = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<TTransfer*>(user);
  const size_t n = size * count;
  // The check comes before the append and uses 64 bits. With a 4 MiB cap (4194304) and 4194000
  // bytes held, a 1000-byte chunk makes 4195000 and stops the transfer, so Body never exceeds the
  // cap.
  if (int64_t(transfer->Body.size()) + int64_t(n) > transfer->MaxBodyBytes) {
    transfer->OverCap = true;
    return 0;  // makes libcurl stop with a write error
  }
  transfer->Body.append(data, qsizetype(n));
  return n;
}

bool IsLoopback(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
  }
  return false;
}

// Every connection, also one a redirect asks for, passes here: in tests nothing
// leaves the machine.
curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
  auto* transfer = static_cast<TTransfer*>(user);
  // Refusing here covers every address a name resolves to and every redirect target, which the
  // host check in FetchURL alone cannot reach.
  if (transfer->LoopbackOnly && !IsLoopback(&address->addr)) {
    transfer->RefusedAddress = true;
    return CURL_SOCKET_BAD;
  }
  return socket(address->family, address->socktype, address->protocol);
}

// Whole MiB, rounded down, so a cap below 1 MiB reads as "0".
QString Mb(int64_t bytes) { return QString::number(bytes / (1024 * 1024)); }

}  // namespace

void SetWebFetchLoopbackOnly(const QString& Host) { loopbackOnlyHost = Host; }
void SetDefaultWebFetchTotalTimeoutMs(int32_t Ms) { defaultTotalTimeoutMs = Ms; }
int32_t DefaultWebFetchTotalTimeoutMs() { return defaultTotalTimeoutMs; }

TWebFetchResult FetchURL(const QString& URL, const TWebFetchLimits& Limits) {
  TWebFetchResult result;
  // StrictMode rejects addresses with characters that tolerant parsing would repair. An address
  // without a host, or with any scheme but http or https, fails before libcurl is touched.
  const QUrl url(URL.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
    result.Reason = Tr("texts.wf_onlyhttp");
    return result;
  }
  const bool loopbackOnly = !loopbackOnlyHost.isEmpty();
  if (loopbackOnly && url.host().compare(loopbackOnlyHost, Qt::CaseInsensitive) != 0) {
    result.Reason = QStringLiteral("The address is not the test server.");
    return result;
  }

  InitCurlOnce();
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  // Either handle may fail on its own, so each is freed only if it was made.
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    result.Reason = Tr("texts.wf_nolibrary");
    return result;
  }

  TTransfer transfer;
  transfer.MaxBodyBytes = Limits.MaxBodyBytes;
  transfer.LoopbackOnly = loopbackOnly;
  // libcurl writes its error text into this buffer during the transfer, so it must stay alive
  // until the handles are cleaned up.
  char errorText[CURL_ERROR_SIZE] = {};
  const QByteArray address = url.toEncoded();
  const QByteArray agent = QStringLiteral("Quorbel/%1").arg(ProgramVersion).toUtf8();

  curl_easy_setopt(easy, CURLOPT_URL, address.constData());
  // Limiting both the first request and any redirect to http and https keeps a redirect from
  // switching to another protocol.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(Limits.MaxRedirects));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(Limits.ConnectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(Limits.TotalTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // With this, libcurl refuses a body whose announced size is over the cap before the body
  // arrives; WriteBody still catches a body sent without a size.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(Limits.MaxBodyBytes));
  // With this, an HTTP status of 400 or more ends the transfer as CURLE_HTTP_RETURNED_ERROR
  // instead of delivering the error page as the body.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.constData());
  // An empty string offers every encoding libcurl can decode, so the cap in WriteBody counts
  // decoded bytes.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  // Keeps libcurl from using signals for its time-outs, which is needed when it runs on a thread
  // other than the main one.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &transfer);
  // A proxy from the environment must not see traffic meant for this machine.
  const QString host = url.host().toLower();
  if (loopbackOnly || host == u"localhost" || host.startsWith(u"127.") || host == u"::1")
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_multi_add_handle(multi, easy);

  // The worker drives the transfer in short polls so that a stop request is seen
  // within a tenth of a second even while the server sends nothing.
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  CURLcode code = CURLE_OK;
  std::thread worker([&] {
    int running = 1;
    // Each round lets libcurl do what it can, then waits at most 100 ms for activity; a
    // curl_multi_wakeup from the Esc handling ends the wait early. The loop also ends once running
    // drops to 0 or Cancel turns true.
    while (running && !stop && !(Limits.Cancel && *Limits.Cancel)) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      if (running) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    int left = 0;
    // A cancel from the owner is folded into stop, so the result is reported as aborted, as after
    // Esc.
    if (Limits.Cancel && *Limits.Cancel) stop = true;
    // Without a DONE message, as after a stop, the code stays CURLE_ABORTED_BY_CALLBACK; a
    // finished transfer's own result replaces it.
    code = stop ? CURLE_ABORTED_BY_CALLBACK : CURLE_OK;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE) code = message->data.result;
    std::lock_guard lock(mutex);
    done = true;
    finished.notify_all();
  });

  if (Limits.Cancel) {
    // Off the GUI thread: the window's progress and Esc belong to another thread.
    worker.join();
  } else {
    // Cleared first, so an Esc pressed before this fetch does not stop it.
    EscapePressed = false;
    Progress().SetBusy(true);
    {
      std::unique_lock lock(mutex);
      while (!done) {
        // The lock is released while events are processed, so the worker can set done in the
        // meantime; the wait then returns at once, or after at most 50 ms.
        lock.unlock();
        Progress().ProcessEvents();
        if (EscapePressed) {
          stop = true;
          curl_multi_wakeup(multi);
        }
        lock.lock();
        finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
      }
    }
    worker.join();
    Progress().SetBusy(false);
  }

  long status = 0;
  // Read before the easy handle is cleaned up; it is 0 when no response arrived.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  result.HttpStatus = int32_t(status);
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);

  // The order matters. A stop wins over any error it caused. OverCap comes before the generic
  // branch, because WriteBody's refusal ends as a plain write error.
  if (stop) {
    result.Aborted = true;
    result.Reason = Tr("texts.sb_downloadstopped");
  } else if (transfer.RefusedAddress) {
    result.Reason = QStringLiteral("The address is not the test server.");
  } else if (transfer.OverCap || code == CURLE_FILESIZE_EXCEEDED) {
    result.Reason = Tr("texts.wf_toolarge").arg(Mb(Limits.MaxBodyBytes));
  } else if (code == CURLE_HTTP_RETURNED_ERROR || status >= 400) {
    result.Reason = Tr("texts.wf_status").arg(status);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    result.Reason = Tr("texts.wf_timeout");
  } else if (code != CURLE_OK) {
    // Uses libcurl's own detailed text when it wrote one, and otherwise the generic text for the
    // code.
    result.Reason = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code)).trimmed();
  } else {
    result.Ok = true;
    result.Body = std::move(transfer.Body);
  }
  return result;
}

bool HTTPGetToStream(const QString& URL, QIODevice& Stream, QString& Reason) {
  TWebFetchLimits limits;
  // Only the total time-out follows the adjustable default; the connect time-out stays at 30000
  // ms.
  limits.TotalTimeoutMs = DefaultWebFetchTotalTimeoutMs();
  TWebFetchResult fetched = FetchURL(URL, limits);
  if (!fetched.Ok) {
    Reason = fetched.Reason;
    return false;
  }
  // The body is written only after the whole page arrived, so after a failed fetch Stream gets
  // nothing.
  if (Stream.write(fetched.Body) != fetched.Body.size()) {
    Reason = Stream.errorString();
    return false;
  }
  return true;
}

QString DownloadURLText(const QString& URL, int32_t TimeoutSeconds, QString* Reason) {
  TWebFetchLimits limits;
  // Zero or negative seconds become one second.
  limits.ConnectTimeoutMs = std::max(1, TimeoutSeconds) * 1000;
  limits.TotalTimeoutMs = DefaultWebFetchTotalTimeoutMs();
  TWebFetchResult fetched = FetchURL(URL, limits);
  // Reason is set on success too, and is then empty.
  if (Reason) *Reason = fetched.Reason;
  return fetched.Ok ? QString::fromUtf8(fetched.Body) : QString();
}

QString CannotOpenURLText(const QString& URL, const QString& Reason) {
  QString text = Tr("texts.wf_cannotopen").arg(URL);
  if (!Reason.isEmpty()) text += u'\n' + Reason;
  return text;
}

QString URLDecode(const QString& S) {
  auto hexValue = [](QChar c) -> int {
    if (c >= u'0' && c <= u'9') return c.unicode() - '0';
    if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
    return -1;
  };
  QByteArray bytes;
  bytes.reserve(S.size());
  for (qsizetype i = 0; i < S.size(); ++i) {
    const QChar c = S[i];
    if (c == u'%') {
      // A "%" near the end lacks one or both digits and counts as bad. In every case the two
      // characters after the "%" are skipped, so "%zz", or "%4" at the end, vanishes, and the
      // message is given for each bad escape.
      const int hi = i + 1 < S.size() ? hexValue(S[i + 1]) : -1;
      const int lo = i + 2 < S.size() ? hexValue(S[i + 2]) : -1;
      if (hi < 0 || lo < 0)
        Feedback().Information(Tr("texts.wf_decodeerror"));
      else
        bytes.append(char(hi * 16 + lo));
      i += 2;
    } else if (c == u'+') {
      bytes.append(' ');
    } else if (c.isHighSurrogate() && i + 1 < S.size() && S[i + 1].isLowSurrogate()) {
      bytes.append(S.mid(i, 2).toUtf8());
      ++i;
    } else {
      bytes.append(QString(c).toUtf8());
    }
  }
  // The collected bytes are read as UTF-8, so "%C3%A9" gives "é" and "a+b" gives "a b".
  return QString::fromUtf8(bytes);
}

// The percent-encoded output is plain ASCII, so reading it as Latin-1 is exact.
QString URLEncodeQueryValue(const QString& S) { return QString::fromLatin1(QUrl::toPercentEncoding(S)); }

QString ServicePathURL(const QString& Base, const QString& Path) {
  // A second leading slash would let the path name a host of its own ("//other/p"), so it is
  // refused, as are backslashes, blanks, control characters and DEL. "/team/7" is accepted and
  // appended unchanged.
  if (!Path.startsWith(u'/') || Path.startsWith(QLatin1String("//")) || Path.contains(u'\\')) return {};
  for (const QChar c : Path)
    if (c.unicode() <= 32 || c.unicode() == 127) return {};
  return Base + Path;
}
