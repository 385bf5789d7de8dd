#include "core/date_helpers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(DateHelpers, MonthDateToPBN) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Mar 5, 2021", "2021.03.05"},
      {"Dec 25, 1999", "1999.12.25"},
      {"jan 31, 2024", "2024.01.31"},
      {"September 14, 2022", "2022.09.14"},
      {"Mar 5 2021", ""},  // no comma
      {"Ma, 2021", ""},    // comma at position 3
      {"Mar,5 2021", ""},  // comma at position 4
      // Unknown or misaligned month names give month 00; "NFE" straddles JAN and FEB.
      {"Foo 5, 2021", "2021.00.05"},
      {"NFE 5, 2021", "2021.00.05"},
      {"Mar x5, 2021", "2021.03.00"},
      {"Mar 5, 20x1", "0000.03.05"},
      {"Mar -5, 2021", "2021.03.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MonthDateToPBN(c.text), c.expected);
  }
}

TEST(DateHelpers, DateFromFileNameFindsTheFirstRealDate) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"Club 2021-03-14.lin", "2021.03.14"},
      {"hands 03-14-21.lin", "2021.03.14"},
      {"12-25-99.pbn", "1999.12.25"},
      {"01-02-50.pbn", "2050.01.02"},
      {"01-02-51.pbn", "1951.01.02"},
      {"Pairs-Final-2020-02-29.pbn", "2020.02.29"},
      {"03-14-2021.lin", "2021.03.14"},  // four-digit year after month and day
      {"a-b-c-d", ""},
      {"no dashes.pbn", ""},
      {"one-dash.pbn", ""},
      {"3-14-21.pbn", ""},  // a one-digit month is not read
      // Not calendar dates: each is passed over, and a later real date still counts.
      {"2021-13-01.pbn", ""},
      {"2021-02-30.pbn", ""},
      {"2021-00-10.pbn", ""},
      {"1970-03-14.pbn", ""},  // year out of range: "70" is no month
      {"13-45-21.pbn", ""},
      {"13-45-21 then 2022-01-05.pbn", "2022.01.05"},
      {"ab-cd-ef.pbn", ""},
      {"2021-1a-05.pbn", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DateFromFileName(c.name), c.expected);
  }
}

TEST(DateHelpers, GetFileDateOfPresentAndMissingFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath("x.lin");
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QDateTime stamp(QDate(2019, 6, 1), QTime(12, 30));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  file.close();
  EXPECT_EQ(GetFileDate(name), stamp);
  EXPECT_FALSE(GetFileDate(dir.filePath("missing.lin")).isValid());
  EXPECT_FALSE(GetFileDate(dir.path()).isValid());
  EXPECT_FALSE(GetFileDate("").isValid());
}
