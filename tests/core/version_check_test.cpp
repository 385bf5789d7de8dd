#include "core/version_check.h"

#include "core/bridge_types.h"
#include "core/options.h"
#include "core/web_fetch.h"
#include "loopback_http_server.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <optional>

namespace {

// A page of Lines lines where line number MarkerLine (counting from 1) reads Text.
QByteArray Page(int MarkerLine, const QByteArray& Text, int Lines = 150) {
  QByteArray page;
  for (int line = 1; line <= Lines; ++line)
    page += (line == MarkerLine ? Text : "<p>line " + QByteArray::number(line) + "</p>") + "\r\n";
  return page;
}

}  // namespace

TEST(VersionCheck, FindsTheMarkerFromTheHundredAndFirstLineOn) {
  struct Case {
    const char* Id;
    int Line;
    QByteArray Text;
    bool Found;
    QString Newest;
  } cases[] = {
      {"line 50 is not searched", 50, "<b>Quorbel Version 9.99</b>", false, ""},
      {"line 100 is not searched", 100, "<b>Quorbel Version 9.99</b>", false, ""},
      {"line 101 is", 101, "<b>Quorbel Version 1.01</b>", true, "1.01"},
      {"no tag after it", 130, "Quorbel Version 1.02", true, "1.02"},
      {"marker and nothing else", 130, "Quorbel Version <br>", true, ""},
      {"only the first counts", 140, "x Quorbel Version 2.00<i>", true, "2.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    // Seeded so that a found result has to overwrite it; the value is not checked when nothing is
    // found.
    QString newest = QStringLiteral("untouched");
    EXPECT_EQ(FindNewestVersion(Page(c.Line, c.Text), newest), c.Found);
    if (c.Found) {
      EXPECT_EQ(newest, c.Newest);
    }
  }
  // A second marker further down does not replace the first.
  QByteArray page = Page(120, "Quorbel Version 1.05<") + "Quorbel Version 7.00<\n";
  QString newest;
  ASSERT_TRUE(FindNewestVersion(page, newest));
  EXPECT_EQ(newest, QStringLiteral("1.05"));
}

TEST(VersionCheck, CutsAVersionTextTo255Characters) {
  QString newest;
  // 400 sevens, closed by '<', come back cut to 255.
  ASSERT_TRUE(FindNewestVersion(Page(101, "Quorbel Version " + QByteArray(400, '7') + "<"), newest));
  EXPECT_EQ(newest.size(), 255);
}

TEST(VersionCheck, ComparesNumbersAsNumbersThenLettersIgnoringCase) {
  struct Case {
    const char* Running;
    const char* Page;
    int Order;  // of Running against Page
  } cases[] = {
      {"1.00A", "1.01", -1}, {"1.00A", "1.00B", -1},
      {"1.00A", "1.00", 1},  {"1.00A", "1.00a", 0},
      {"1.9", "1.10", -1},   {"1.10", "1.9", 1},
      {"1.00", "1.0", 0},    {"2.0", "10.0", -1},
      {"1.00A", "", 1},      {"1.00A", "1.00A.1", -1},
      {"1.00Z", "1.01", -1}, {"1.99999999999999999999", "1.100000000000000000000", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Running) + " vs " + c.Page);
    // Each order is also checked swapped, so the comparison must be antisymmetric. Example: "1.9"
    // against "1.10" compares 9 with 10 as numbers and gives -1. Twenty-digit groups compare
    // without overflow.
    EXPECT_EQ(CompareVersions(QString::fromLatin1(c.Running), QString::fromLatin1(c.Page)), c.Order);
    EXPECT_EQ(CompareVersions(QString::fromLatin1(c.Page), QString::fromLatin1(c.Running)), -c.Order);
  }
}

TEST(VersionCheck, IsDueOnTheThirdWholeDay) {
  const QDateTime last(QDate(2026, 3, 1), QTime(12, 0));
  // One second short of three days is not yet due.
  EXPECT_FALSE(VersionCheckDue(last, last.addSecs(3 * 86400 - 1)));
  EXPECT_TRUE(VersionCheckDue(last, last.addDays(3)));
  // A stored date in the future counts the days the other way.
  EXPECT_TRUE(VersionCheckDue(last, last.addDays(-5)));
  EXPECT_TRUE(VersionCheckDue(last, last.addDays(-3)));
  EXPECT_FALSE(VersionCheckDue(last, last.addSecs(-(3 * 86400 - 1))));
  // A null last-check time always counts as due.
  EXPECT_TRUE(VersionCheckDue(QDateTime(), last));
}

class VersionPage : public ::testing::Test {
 protected:
  using S = LoopbackHttpServer;
  void SetUp() override {
    ASSERT_TRUE(server_.Listening());
    SetWebFetchLoopbackOnly(QStringLiteral("127.0.0.1"));
    auto page = [](QByteArray body) {
      // Each page handler answers 200 OK with the given body.
      return [body](S& s, int c) { s.Send(c, S::Response(200, "OK", body)); };
    };
    server_.On("/line50", page(Page(50, "<b>Quorbel Version 1.01</b>")));
    server_.On("/newer", page(Page(120, "<b>Quorbel Version 1.01</b>")));
    server_.On("/same", page(Page(120, "<b>Quorbel Version 1.00a</b>")));
    // Keeps the connection open for 30 seconds without answering.
    server_.On("/stall", [](S& s, int c) { s.Hold(c, 30000); });
  }
  void TearDown() override {
    SetWebFetchLoopbackOnly(QString());
    Options.VersionPage.clear();
    NewestVersion.clear();
  }
  S server_;
};

TEST_F(VersionPage, AnswersFromTheLoopbackPage) {
  struct Case {
    const char* Path;
    bool Newer;
    const char* Newest;
  } cases[] = {
      {"/line50", false, ""},
      {"/newer", true, "1.01"},
      {"/same", false, "1.00a"},
      {"/missing", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    const TVersionCheckResult r =
        CheckNewVersion(server_.Url(QString::fromLatin1(c.Path)), QStringLiteral("1.00A"));
    EXPECT_EQ(r.Newer, c.Newer);
    EXPECT_EQ(r.Newest, QString::fromLatin1(c.Newest));
    // When the result is not newer, a reason or a version must be set. "/same" gives 1.00a, equal
    // to 1.00A without regard to case. The unregistered "/missing" gives neither version nor newer
    // result, so it must give a reason.
    if (!c.Newer) {
      EXPECT_FALSE(r.Reason.isEmpty() && r.Newest.isEmpty());
    }
  }
}

TEST_F(VersionPage, NewVersionAvailableReadsTheSettingAndKeepsTheVersion) {
  Options.VersionPage.clear();
  EXPECT_FALSE(NewVersionAvailable());
  // An empty version page setting makes no request at all.
  EXPECT_EQ(server_.Requests(), 0);  // no address, no fetch
  Options.VersionPage = server_.Url(QStringLiteral("/newer"));
  // The running version must be 1.00A for 1.01 on "/newer" to count as newer.
  ASSERT_EQ(ProgramVersion, QStringLiteral("1.00A"));
  EXPECT_TRUE(NewVersionAvailable());
  EXPECT_EQ(NewestVersion, QStringLiteral("1.01"));
}

TEST_F(VersionPage, AStallingServerEndsInTheTimeOutWithNoNews) {
  const TVersionCheckResult r =
      CheckNewVersion(server_.Url(QStringLiteral("/stall")), QStringLiteral("1.00A"));
  EXPECT_FALSE(r.Newer);
  EXPECT_TRUE(r.Newest.isEmpty());
  EXPECT_FALSE(r.Reason.isEmpty());
}

TEST_F(VersionPage, TheBackgroundCheckReportsOnTheCallersThread) {
  TVersionCheck check;
  // Start with an empty address refuses and starts nothing.
  EXPECT_FALSE(check.Start(QString(), QStringLiteral("1.00A")));
  std::optional<TVersionCheckResult> got;
  Qt::HANDLE thread = nullptr;
  QObject::connect(&check, &TVersionCheck::Finished, [&](const TVersionCheckResult& r) {
    got = r;
    thread = QThread::currentThreadId();
  });
  ASSERT_TRUE(check.Start(server_.Url(QStringLiteral("/newer")), QStringLiteral("1.00A")));
  EXPECT_TRUE(check.Busy());
  // A second Start while the first is busy is refused.
  EXPECT_FALSE(check.Start(server_.Url(QStringLiteral("/newer")), QStringLiteral("1.00A")));
  QElapsedTimer waited;
  waited.start();
  while (!got && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->Newer);
  EXPECT_EQ(got->Newest, QStringLiteral("1.01"));
  // Finished is delivered on the thread that called Start, not on the worker's.
  EXPECT_EQ(thread, QThread::currentThreadId());
  EXPECT_FALSE(check.Busy());
}

TEST_F(VersionPage, StartReturnsAtOnceAndAStalledCheckStopsWithItsOwner) {
  bool finished = false;
  {
    TVersionCheck check;
    QObject::connect(&check, &TVersionCheck::Finished, [&](const TVersionCheckResult&) { finished = true; });
    ASSERT_TRUE(check.Start(server_.Url(QStringLiteral("/stall")), QStringLiteral("1.00A")));
    // The server holds the answer; the caller is free, nothing has arrived.
    QCoreApplication::processEvents();
    EXPECT_TRUE(check.Busy());
    EXPECT_FALSE(finished);
  }  // the owner goes: the transfer is stopped and its thread joined
  // Pumps events after the check is destroyed, to show that no late Finished arrives.
  QCoreApplication::processEvents();
  EXPECT_FALSE(finished);
}
