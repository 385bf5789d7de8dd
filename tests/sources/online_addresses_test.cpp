/*
 * Checks three address helpers against exact strings. HandHistoryRequestURL puts the user name
 * into the query percent-escaped, and URLDecode turns the escaped name back. ServicePathURL joins
 * onto the services host only a path rooted with one slash. NormalizedPastedAddress turns an http
 * or https scheme and the host to lower-case https, keeps the path's case, and refuses every other
 * text with one fixed message.
 */
#include "sources/online_addresses.h"

#include "core/web_fetch.h"

#include <gtest/gtest.h>

TEST(OnlineAddresses, UserNamesAreEscapedInTheRequest) {
  EXPECT_EQ(HandHistoryRequestURL("https://h", "alice", 100, 200),
            "https://h/myhands/hands.php?username=alice&start_time=100&end_time=200&download=BBO.ddb");
  // Each character of this name has a meaning in a URL; every one, the percent sign too, must come
  // out as its %XX escape.
  const QString tricky = HandHistoryRequestURL("https://h", "a&b=c d#e/f?g+h%", 1, 2);
  EXPECT_EQ(tricky,
            "https://h/myhands/hands.php?username=a%26b%3Dc%20d%23e%2Ff%3Fg%2Bh%25&start_time=1&end_time=2"
            "&download=BBO.ddb");
  EXPECT_EQ(URLDecode("a%26b%3Dc%20d%23e%2Ff%3Fg%2Bh%25"), "a&b=c d#e/f?g+h%");
}

TEST(OnlineAddresses, OnlyPathsReachTheServicesHost) {
  struct Case {
    const char* path;
    const char* url;
  };
  // Only the path rooted with a single slash becomes an address; a second leading slash, a full
  // URL, a leading "@", a backslash, a space and empty text each give an empty string.
  const Case cases[] = {
      {"/t/team.php?id=1", "https://h/t/team.php?id=1"},
      {"//elsewhere.example.org/x", ""},
      {"https://elsewhere.example.org/x", ""},
      {"@elsewhere.example.org/x", ""},
      {"/a\\b", ""},
      {"/a b", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ServicePathURL("https://h", QString::fromLatin1(c.path)), QString::fromLatin1(c.url));
  }
}

TEST(OnlineAddresses, PastedAddressesKeepTheCaseOfTheirPath) {
  struct Case {
    const char* text;
    const char* address;
  };
  const Case cases[] = {
      {"  HTTP://Live.Example.ORG/HandRecords/22/X?A=B \t", "https://live.example.org/HandRecords/22/X?A=B"},
      {"https://h/p?next=http://x", "https://h/p?next=http://x"},  // a query's own "http:" is not touched
      {"https://H", "https://h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QString error;
    EXPECT_EQ(NormalizedPastedAddress(QString::fromLatin1(c.text), error), QString::fromLatin1(c.address));
    EXPECT_TRUE(error.isEmpty());
  }
  for (const char* text :
       {"ftp://h/x", "file:///etc/passwd", "live.example.org/x", "https:/h", "https:///x", ""}) {
    SCOPED_TRACE(text);
    QString error;
    EXPECT_TRUE(NormalizedPastedAddress(QString::fromLatin1(text), error).isEmpty());
    EXPECT_EQ(error, "URL must start with https:");
  }
}
