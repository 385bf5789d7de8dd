// Text that is neither UTF-8 nor marked as UTF-16 is read in the code page of the
// user's language (or the one the options name), never always as Western.
#include "platform/code_page.h"

#include "common/fixtures.h"
#include "core/file_helpers.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Every test leaves the code page as the program starts with it in the tests.
class CodePage : public ::testing::Test {
 protected:
  void TearDown() override { platform::InitSystemCodePage(QStringLiteral("1252")); }
};

QString FirstLine(const QString& fixture) {
  QStringList lines;
  EXPECT_TRUE(LoadTextFileUTF8(lines, FixturePath(QStringLiteral("encodings/") + fixture)));
  return lines.value(0);
}

struct NamesFile {
  const char* file;
  const char* codePage;  // the only code page that reads the names right
  const char* line;
};
const NamesFile kNamesFiles[] = {
    {"names_cp1250.pbn", "windows-1250", "[North \"Łukasz Świątek\"]"},
    {"names_cp1251.pbn", "windows-1251", "[North \"Иван Петров\"]"},
    {"names_big5.pbn", "Big5", "[North \"王建民\"]"},
    {"names_cp1253.pbn", "windows-1253", "[North \"Γιώργος Παπάς\"]"},
};

}  // namespace

TEST_F(CodePage, LanguageDecidesTheCodePage) {
  const struct {
    const char* locale;
    const char* codePage;
  } cases[] = {
      {"pl_PL", "windows-1250"}, {"cs_CZ", "windows-1250"}, {"hu_HU", "windows-1250"},
      {"ro_RO", "windows-1250"}, {"sq_AL", "windows-1250"}, {"sr_Latn_RS", "windows-1250"},
      {"ru_RU", "windows-1251"}, {"uk_UA", "windows-1251"}, {"sr_RS", "windows-1251"},
      {"mk_MK", "windows-1251"}, {"el_GR", "windows-1253"}, {"tr_TR", "windows-1254"},
      {"he_IL", "windows-1255"}, {"ar_EG", "windows-1256"}, {"lt_LT", "windows-1257"},
      {"lv_LV", "windows-1257"}, {"et_EE", "windows-1257"}, {"vi_VN", "windows-1258"},
      {"th_TH", "windows-874"},  {"ja_JP", "Shift_JIS"},    {"zh_CN", "GBK"},
      {"zh_SG", "GBK"},          {"zh_TW", "Big5"},         {"zh_HK", "Big5"},
      {"ko_KR", "windows-949"},  {"de_DE", "windows-1252"}, {"en_US", "windows-1252"},
      {"nl_NL", "windows-1252"}, {"C", "windows-1252"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(platform::AnsiCodePageFor(QLocale(QString::fromLatin1(c.locale))), QByteArray(c.codePage));
  }
}

// The same bytes under each code page: only the file's own gives the names, and a
// Western reading (as before) would have shown Latin-1 garbage.
TEST_F(CodePage, FilesReadInTheChosenCodePage) {
  for (const auto& f : kNamesFiles) {
    SCOPED_TRACE(f.file);
    for (const auto& other : kNamesFiles) {
      platform::InitSystemCodePage(QString::fromLatin1(other.codePage));
      const QString line = FirstLine(QString::fromLatin1(f.file));
      if (other.codePage == f.codePage)
        EXPECT_EQ(line, QString::fromUtf8(f.line));
      else
        EXPECT_NE(line, QString::fromUtf8(f.line));
      EXPECT_TRUE(line.isValidUtf16());
    }
  }
}

TEST_F(CodePage, SettingNamesTheCodePage) {
  const struct {
    const char* setting;
    const char* chosen;
  } cases[] = {
      {"1250", "windows-1250"},    {"cp1251", "windows-1251"},
      {"CP-1253", "windows-1253"}, {"windows-1257", "windows-1257"},
      {" Big5 ", "Big5"},          {"950", "Big5"},
      {"932", "Shift_JIS"},        {"936", "GBK"},
      {"949", "windows-949"},      {"874", "windows-874"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(platform::InitSystemCodePage(QString::fromLatin1(c.setting)), QByteArray(c.chosen));
    EXPECT_EQ(platform::SystemCodePage(), QByteArray(c.chosen));
  }
  // Empty or unknown: the system locale's, whatever it is, and always one that decodes.
  const QByteArray fromLocale = platform::AnsiCodePageFor(QLocale::system());
  for (const char* setting : {"", "  ", "no-such-code-page", "0", "-5"}) {
    SCOPED_TRACE(setting);
    EXPECT_EQ(platform::InitSystemCodePage(QString::fromLatin1(setting)), fromLocale);
  }
}

// UTF-8 and UTF-16 text never goes through the code page.
TEST_F(CodePage, UnicodeFilesReadAlikeUnderEveryCodePage) {
  for (const char* codePage : {"windows-1250", "windows-1251", "Big5", "Shift_JIS", "windows-1252"}) {
    SCOPED_TRACE(codePage);
    platform::InitSystemCodePage(QString::fromLatin1(codePage));
    for (const char* file : {"utf8.txt", "utf8_bom.txt", "utf16le_bom.txt", "utf16be_bom.txt"})
      EXPECT_EQ(FirstLine(QString::fromLatin1(file)), QString::fromUtf8("[Event \"Café Zoë – Pairs\"]"));
  }
}

// A multi-byte code page read line by line, with a lead byte cut off at a line's end,
// gives a replacement character for it and keeps the next line whole.
TEST_F(CodePage, CutMultiByteCharacterStaysInItsLine) {
  platform::InitSystemCodePage(QStringLiteral("Big5"));
  const QString text = DecodeUnknownText(QByteArray("\xa4\xa4\xa4"));
  EXPECT_EQ(text, QString::fromUtf8("中") + QChar(QChar::ReplacementCharacter));
}

// Run by ctest under a given locale (LANG/LC_ALL) with the code page it must give.
TEST_F(CodePage, SystemLocaleDecidesWithoutSetting) {
  const QByteArray expected = qgetenv("QUORBEL_EXPECT_CODE_PAGE");
  if (expected.isEmpty()) GTEST_SKIP() << "run by ctest under a chosen locale";
  EXPECT_EQ(platform::InitSystemCodePage(), expected);
  for (const auto& f : kNamesFiles) {
    if (expected != f.codePage) continue;
    EXPECT_EQ(FirstLine(QString::fromLatin1(f.file)), QString::fromUtf8(f.line));
  }
}
