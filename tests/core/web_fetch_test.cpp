/*
 * Checks the web fetch calls against a loopback HTTP server whose routes are set up in SetUp, each
 * route giving one kind of answer: a good body, an error status, a redirect, a stall, a short
 * body, a slow trickle or an oversized body. SetUp limits fetching to 127.0.0.1. TearDown puts
 * back the process-wide settings these tests change (the loopback host, the default total time-out
 * and EscapePressed), so no test leaks state into the next. EscapeAfter registers itself as the
 * global progress feedback and presses Esc from inside the event pumping that a fetch does while
 * it waits.
 */
#include "core/web_fetch.h"

#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "core/recording_feedback.h"
#include "loopback_http_server.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QThread>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Gives an empty array when the fixture cannot be opened; SetUp asserts the body is not empty, so
// a missing fixture fails setup instead of letting the body comparisons run against nothing.
QByteArray Fixture() {
  QFile file(FixturePath(QStringLiteral("web/body.bin")));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Presses Esc for the user once the job has pumped events for a while.
class EscapeAfter final : public ProgressFeedback {
 public:
  // Registers this object as the process-wide progress feedback and the destructor removes it, so
  // the object must outlive the fetch it watches, and only one can be active at a time.
  explicit EscapeAfter(std::chrono::milliseconds delay) : delay_(delay) { SetProgressFeedback(this); }
  ~EscapeAfter() override { SetProgressFeedback(nullptr); }
  void Start(int, const QString&) override {}
  void SetProgress(int) override {}
  void Finish() override {}
  void SetBusy(bool) override {}
  // The delay counts from the first pump, not from construction. After the first pump that comes
  // at or after the delay, EscapePressed is set once and the moment is kept in pressed_.
  void ProcessEvents() override {
    if (!first_) first_ = Clock::now();
    if (!pressed_ && Clock::now() - *first_ >= delay_) {
      EscapePressed = true;
      pressed_ = Clock::now();
    }
  }
  // Public so that the test can measure how long the fetch ran on after the press.
  std::optional<Clock::time_point> pressed_;

 private:
  std::chrono::milliseconds delay_;
  std::optional<Clock::time_point> first_;
};

class WebFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Listening());
    // TearDown passes an empty value back to undo this.
    SetWebFetchLoopbackOnly(QStringLiteral("127.0.0.1"));
    using S = LoopbackHttpServer;
    const QByteArray body = Fixture();
    ASSERT_FALSE(body.isEmpty());
    // The body is captured by value, so the handler still has it after SetUp returns.
    server_.On("/body", [body](S& s, int c) { s.Send(c, S::Response(200, "OK", body)); });
    server_.On("/missing", [](S& s, int c) { s.Send(c, S::Response(404, "Not Found", "gone")); });
    server_.On("/broken", [](S& s, int c) { s.Send(c, S::Response(500, "Internal Server Error", "oops")); });
    server_.On("/moved",
               [](S& s, int c) { s.Send(c, S::Response(302, "Found", "", "Location: /body\r\n")); });
    // Redirects to a file: address, which the fetch is expected to refuse rather than follow.
    server_.On("/to-file", [](S& s, int c) {
      s.Send(c, S::Response(302, "Found", "", "Location: file:///etc/hostname\r\n"));
    });
    server_.On("/loop", [](S& s, int c) { s.Send(c, S::Response(302, "Found", "", "Location: /loop\r\n")); });
    // Holds the connection for 30 s, far longer than the 1 s time-outs the tests set, so only the
    // fetch's own time-out can end the request.
    server_.On("/stall", [](S& s, int c) { s.Hold(c, 30000); });
    // Promises 5000 bytes but sends 100 and closes, so the fetch has to notice that the body is
    // incomplete.
    server_.On("/cut-short", [](S& s, int c) {
      s.Send(c,
             "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" + QByteArray(100, 'x'));
    });
    // Declares 100000 bytes but sends one byte every 50 ms; after 1000 bytes that is about 50 s.
    // The loop stops as soon as a Send or Hold fails, which happens once the client has gone.
    server_.On("/trickle", [](S& s, int c) {
      if (!s.Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n")) return;
      for (int i = 0; i < 1000; ++i)
        if (!s.Send(c, "x") || !s.Hold(c, 50)) return;
    });
    // The same 4096-byte body is served with and without a Content-Length, so the size cap is
    // tested both against the announced length and against the bytes counted as they arrive.
    server_.On("/big", [](S& s, int c) { s.Send(c, S::Response(200, "OK", QByteArray(4096, 'b'))); });
    server_.On("/big-unsized", [](S& s, int c) {
      s.Send(c, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(4096, 'b'));
    });
  }
  void TearDown() override {
    server_.Stop();
    SetWebFetchLoopbackOnly({});
    // Puts back the default that DefaultTotalTimeOutIsSettable lowers.
    SetDefaultWebFetchTotalTimeoutMs(60000);
    EscapePressed = false;
  }

  LoopbackHttpServer server_;
};

TEST_F(WebFetch, BodyArrivesByteForByteWithTheProgramsUserAgent) {
  const TWebFetchResult result = FetchURL(server_.Url(QStringLiteral("/body")));
  ASSERT_TRUE(result.Ok) << result.Reason.toStdString();
  EXPECT_EQ(result.Body, Fixture());
  EXPECT_EQ(result.HttpStatus, 200);
  EXPECT_TRUE(server_.LastRequest().contains("\r\nUser-Agent: Quorbel/" + ProgramVersion.toUtf8() + "\r\n"))
      << server_.LastRequest().toStdString();
}

TEST_F(WebFetch, RedirectWithinTheServerIsFollowed) {
  const TWebFetchResult result = FetchURL(server_.Url(QStringLiteral("/moved")));
  ASSERT_TRUE(result.Ok) << result.Reason.toStdString();
  EXPECT_EQ(result.Body, Fixture());
}

TEST_F(WebFetch, FailuresGiveNoBodyAndAReason) {
  struct Case {
    const char* path;
    const char* reasonPart;
  };
  for (const Case& c : {Case{"/missing", "404"}, Case{"/broken", "500"}, Case{"/to-file", ""},
                        Case{"/loop", ""}, Case{"/cut-short", ""}}) {
    SCOPED_TRACE(c.path);
    const TWebFetchResult result = FetchURL(server_.Url(QString::fromLatin1(c.path)));
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Aborted);
    EXPECT_TRUE(result.Body.isEmpty());
    EXPECT_FALSE(result.Reason.isEmpty());
    EXPECT_TRUE(result.Reason.contains(QLatin1String(c.reasonPart))) << result.Reason.toStdString();
  }
}

TEST_F(WebFetch, AddressesOtherThanHttpOrTheTestServerAreRefusedUnasked) {
  // Covers other schemes, a bare path, a host that is not the loopback one and a URL with no host.
  // The Requests() count of zero shows that each one is refused before any connection is made.
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "/etc/hostname",
                          "http://example.invalid/", "http:///nohost"}) {
    SCOPED_TRACE(url);
    const TWebFetchResult result = FetchURL(QString::fromLatin1(url));
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Body.isEmpty());
    EXPECT_FALSE(result.Reason.isEmpty());
  }
  EXPECT_EQ(server_.Requests(), 0);
}

TEST_F(WebFetch, BodyOverTheCapFailsWithOrWithoutItsLength) {
  TWebFetchLimits limits;
  // A cap of 1000 bytes against the 4096-byte bodies.
  limits.MaxBodyBytes = 1000;
  for (const char* path : {"/big", "/big-unsized"}) {
    SCOPED_TRACE(path);
    const TWebFetchResult result = FetchURL(server_.Url(QString::fromLatin1(path)), limits);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Body.isEmpty());
    EXPECT_TRUE(result.Reason.contains(QLatin1String("larger"))) << result.Reason.toStdString();
  }
}

TEST_F(WebFetch, StallEndsWithinTheTotalTimeOut) {
  TWebFetchLimits limits;
  limits.TotalTimeoutMs = 1000;
  const auto start = Clock::now();
  const TWebFetchResult result = FetchURL(server_.Url(QStringLiteral("/stall")), limits);
  const auto took = Clock::now() - start;
  EXPECT_FALSE(result.Ok);
  // The 900 to 2000 ms window shows the 1000 ms limit ends the stall neither early nor much late.
  EXPECT_LT(took, std::chrono::milliseconds(2000));
  EXPECT_GE(took, std::chrono::milliseconds(900));
}

TEST_F(WebFetch, DefaultTotalTimeOutIsSettable) {
  SetDefaultWebFetchTotalTimeoutMs(1000);
  QString reason;
  const auto start = Clock::now();
  // No limits are passed here, so the stall can only end at the default of 1000 ms set just above.
  EXPECT_TRUE(DownloadURLText(server_.Url(QStringLiteral("/stall")), 5, &reason).isEmpty());
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_FALSE(reason.isEmpty());
}

TEST_F(WebFetch, EscapeEndsATrickleWithinASecondWritingNothing) {
  // Esc comes after 300 ms of pumping. The fetch must then end within a second and leave the
  // stream empty, so no part of the body is written.
  EscapeAfter escape(std::chrono::milliseconds(300));
  QBuffer stream;
  stream.open(QIODevice::WriteOnly);
  QString reason;
  EXPECT_FALSE(HTTPGetToStream(server_.Url(QStringLiteral("/trickle")), stream, reason));
  const auto ended = Clock::now();
  ASSERT_TRUE(escape.pressed_);
  EXPECT_LT(ended - *escape.pressed_, std::chrono::milliseconds(1000));
  EXPECT_TRUE(stream.data().isEmpty());
  EXPECT_FALSE(reason.isEmpty());
}

TEST_F(WebFetch, AnEscapeLeftFromBeforeDoesNotStopTheNextFetch) {
  // A stale Esc set before the call must not abort this fetch.
  EscapePressed = true;
  EXPECT_TRUE(FetchURL(server_.Url(QStringLiteral("/body"))).Ok);
}

TEST_F(WebFetch, StreamAndTextCallsGiveTheBody) {
  QBuffer stream;
  stream.open(QIODevice::WriteOnly);
  QString reason;
  ASSERT_TRUE(HTTPGetToStream(server_.Url(QStringLiteral("/body")), stream, reason));
  EXPECT_EQ(stream.data(), Fixture());
  EXPECT_EQ(DownloadURLText(server_.Url(QStringLiteral("/body")), 5), QString::fromUtf8(Fixture()));
  EXPECT_TRUE(DownloadURLText(server_.Url(QStringLiteral("/missing")), 5, &reason).isEmpty());
  // The text is "Cannot open URL: ", the URL, a line break, and then the reason.
  EXPECT_EQ(CannotOpenURLText(QStringLiteral("http://x/"), reason),
            QStringLiteral("Cannot open URL: http://x/\n") + reason);
}

TEST(URLDecodeText, DecodesEscapesAndBlanks) {
  // Collects the messages that URLDecode reports, so a decoding error can be checked without a
  // dialog.
  RecordingFeedback feedback;
  EXPECT_EQ(URLDecode(QStringLiteral("a%20b+c")), QStringLiteral("a b c"));
  EXPECT_EQ(URLDecode(QStringLiteral("%C3%A9")), QString(QChar(0xE9)));
  EXPECT_TRUE(feedback.messages().isEmpty());
  // A bad escape is dropped, the rest is kept, and exactly one error message is recorded.
  EXPECT_EQ(URLDecode(QStringLiteral("%G1x")), QStringLiteral("x"));
  EXPECT_EQ(feedback.texts(), QStringList{QStringLiteral("Unknown error decoding URL")});
  EXPECT_EQ(URLDecode(QStringLiteral("ab%4")), QStringLiteral("ab"));
  // A character outside ASCII passes through unchanged while "+" still becomes a blank.
  EXPECT_EQ(URLDecode(QString::fromUtf8("\xF0\x9F\x82\xA1+")), QString::fromUtf8("\xF0\x9F\x82\xA1 "));
}

TEST(URLDecodeText, QueryValuesRoundTrip) {
  for (const char* name : {"plain", "a b&c=d", "Zoë/50%", "x+y?#"}) {
    SCOPED_TRACE(name);
    const QString encoded = URLEncodeQueryValue(QString::fromUtf8(name));
    // The encoded text must hold none of the characters that would split or end a query value, and
    // it must decode back to the original.
    EXPECT_FALSE(encoded.contains(u'&') || encoded.contains(u'=') || encoded.contains(u' ') ||
                 encoded.contains(u'+') || encoded.contains(u'#') || encoded.contains(u'?'));
    EXPECT_EQ(URLDecode(encoded), QString::fromUtf8(name));
  }
}

}  // namespace
