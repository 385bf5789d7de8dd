/*
 * Tests for how TIniStore models an INI file: reading bytes with LoadFromBytes, how keys and
 * sections are looked up, typed reads and writes, and the bytes that FileBytes and UpdateFile
 * produce. Most tests build a store with an empty path through Parse and then work on it in
 * memory. Tests that touch disk use a file in a QTemporaryDir. Every written form checked here is
 * UTF-8 without a byte order mark, uses CRLF line ends, and puts a blank line after each section.
 */
#include "core/ini_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// A store loaded from Text (bytes exactly as given), without a file behind it.
std::unique_ptr<TIniStore> Parse(const QByteArray& Text) {
  // An empty path means the store has no file behind it, so it starts empty and only LoadFromBytes
  // fills it.
  auto ini = std::make_unique<TIniStore>(QString(), false);
  ini->LoadFromBytes(Text);
  // Loading can set Changed itself (duplicate sections do), so it is cleared here and each test
  // sees only the effect of its own writes.
  ini->Changed = false;
  return ini;
}

// The bytes are decoded as UTF-8 so the expected text can be compared as a QString.
QString Dump(TIniStore& ini) { return QString::fromUtf8(ini.FileBytes()); }

}  // namespace

TEST(IniModel, SectionsAndLinesOfAFileRoundTripInTheWrittenForm) {
  auto ini = Parse("[A]\nx=1\n[B]\n\ny=2");
  EXPECT_EQ(ini->ReadString("A", "x", "-"), "1");
  EXPECT_EQ(ini->ReadString("B", "y", "-"), "2");
  ini->WriteString("B", "z", "3");
  // Traced: LF becomes CRLF, the blank line inside B is dropped, z is appended after y, and every
  // section, the last one included, ends with a blank line.
  EXPECT_EQ(Dump(*ini), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\nz=3\r\n\r\n");
}

TEST(IniModel, AnyBytesLoadWithoutHarm) {
  struct Case {
    const char* id;
    QByteArray bytes;
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"utf8 bom", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", "v"},
      {"utf16le bom", QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xE9\0", 18), "S", "k", "\xC3\xA9"},
      {"utf16be bom", QByteArray("\xFE\xFF\0[\0S\0]\0\n\0k\0=\0v", 16), "S", "k", "v"},
      {"cr only", "[S]\rk=v\r", "S", "k", "v"},
      {"mixed ends", "[S]\r\na=1\nk=v\r", "S", "k", "v"},
      {"invalid utf8 kept apart", "[S]\nbad=\xFF\xFE\x80\nk=v\n", "S", "k", "v"},
      {"nul bytes", QByteArray("[S]\nx=\0\0\nk=v\n", 13), "S", "k", "v"},
      {"long line", "[S]\nlong=" + QByteArray(1 << 20, 'x') + "\nk=v", "S", "k", "v"},
      {"garbage", QByteArray("\x01\x02[[[]]]==\n\n[S]\n==\nk=v\n"), "S", "k", "v"},
      {"header with blank is a line", "[S]\n[T] \nk=v\n", "S", "k", "v"},
      {"lines before any header dropped", "k=before\n[S]\nk=v\n", "S", "k", "v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto ini = Parse(c.bytes);
    EXPECT_EQ(ini->ReadString(c.section, c.key, "missing"), QString::fromUtf8(c.value));
    const QByteArray written = ini->FileBytes();
    // Whatever the input, the written form never carries a UTF-8 byte order mark and is either
    // empty or ends with CRLF CRLF.
    EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(written.isEmpty() || written.endsWith("\r\n\r\n"));
  }
}

TEST(IniModel, HeaderWithTrailingBlankKeepsItsKeysInTheSectionBefore) {
  // "[B] " has a blank after the bracket, so it is not a header; the next key, y, still belongs to
  // A.
  auto ini = Parse("[A]\nx=1\n[B] \ny=2\n");
  EXPECT_FALSE(ini->HasSection("B"));
  EXPECT_EQ(ini->ReadString("A", "y", "-"), "2");
}

TEST(IniModel, KeysAndSectionsIgnoreCaseButBlanksCount) {
  auto ini = Parse("[options]\nlanguage=x\nkey = value\n");
  EXPECT_EQ(ini->ReadString("Options", "Language", "-"), "x");
  EXPECT_EQ(ini->ReadString("Options", "key", "-"), "-");
  // Blanks are not trimmed by default, so the key is "key " with its trailing blank and the value
  // keeps its leading blank.
  EXPECT_EQ(ini->ReadString("Options", "key ", "-"), " value");

  TIniStore trimmed{QString(), false};
  // With this switch on, blanks and tabs on both sides of the equals sign are removed before
  // lookup.
  trimmed.TrimAroundEquals = true;
  trimmed.LoadFromBytes("[S]\nkey \t= \tvalue\n");
  EXPECT_EQ(trimmed.ReadString("S", "key", "-"), "value");
}

TEST(IniModel, LoadFiltersWhenSwitchedOn) {
  TIniStore ini{QString(), false};
  ini.SkipComments = true;
  ini.RequireEquals = true;
  ini.StripQuotes = true;
  ini.TrimRight = true;
  // Quotes go before trailing blanks do, so quotes followed by blanks stay.
  ini.LoadFromBytes("[S]\n;c=1\nbare\nq=\"quoted\"\nr='x'  \nmixed=\"x'\nt=trail \t\n");
  QStringList lines;
  ini.ReadSectionValues("S", lines);
  // Traced: ";c=1" is dropped as a comment and "bare" is dropped for having no equals sign. q
  // loses its quotes. r keeps its quotes because the blanks after them are still there when quotes
  // are checked, and only then are the blanks trimmed. mixed keeps its quotes because they do not
  // match. t loses its trailing blank and tab.
  EXPECT_EQ(lines, QStringList({"q=quoted", "r='x'", "mixed=\"x'", "t=trail"}));
}

TEST(IniModel, DuplicateSectionsKeepTheFirstAndMarkTheFileChanged) {
  auto store = std::make_unique<TIniStore>(QString(), false);
  // "[a]" repeats A because case is ignored, so it is dropped with all of its lines, and so is the
  // second "[A]". Changed is set because writing the file back would now give different bytes.
  store->LoadFromBytes("[A]\nx=1\n[B]\ny=2\n[a]\nx=9\nz=3\n[A]\nw=4\n");
  EXPECT_TRUE(store->Changed);
  EXPECT_EQ(store->ReadString("A", "x", "-"), "1");
  EXPECT_EQ(store->ReadString("A", "z", "-"), "-");
  EXPECT_EQ(Dump(*store), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n");

  // A handler that answers False keeps the later one instead.
  TIniStore later{QString(), false};
  QStringList offered;
  // The handler receives the section name, the earlier section's lines and the later section's
  // lines. It is called once here, for the only repeat.
  later.OnDuplicateSection = [&](const QString& name, const QStringList& earlier, const QStringList&) {
    offered << name + ":" + earlier.join(',');
    return false;
  };
  later.LoadFromBytes("[A]\nx=1\n[A]\nx=2\n");
  EXPECT_EQ(offered, QStringList({"A:x=1"}));
  EXPECT_EQ(later.ReadString("A", "x", "-"), "2");
}

TEST(IniModel, LinesWithoutEqualsAreKeptButNeverFound) {
  auto ini = Parse("[S]\nplain\n \nk=v\n");
  EXPECT_EQ(ini->ReadString("S", "plain", "-"), "-");
  ini->WriteString("S", "k", "w");
  // The line without an equals sign survives a rewrite, but the line holding only a blank does
  // not.
  EXPECT_EQ(Dump(*ini), "[S]\r\nplain\r\nk=w\r\n\r\n");
}

TEST(IniModel, EmptyValueLeavesABareKeyThatReadsAsMissing) {
  auto ini = Parse("[S]\nK=v\n");
  // An empty value makes WriteString store a bare "K" line with no equals sign, which reads as
  // missing. The second call below cannot find that line, so it adds another.
  ini->WriteString("S", "K", "");
  EXPECT_EQ(ini->ReadString("S", "K", "default"), "default");
  ini->WriteString("S", "K", "");  // the bare line is not found, so a second one follows
  EXPECT_EQ(Dump(*ini), "[S]\r\nK\r\nK\r\n\r\n");
  // WriteKeyValue stores "K=", so the key is found and reads as empty rather than as the default.
  ini->WriteKeyValue("S", "K", "");
  EXPECT_EQ(ini->ReadString("S", "K", "default"), "");
}

TEST(IniModel, SectionWithAllKeysDeletedIsNotWritten) {
  auto ini = Parse("[A]\nx=1\n[B]\ny=2\n");
  // The key is matched ignoring case, and A, now without lines, is left out of the written bytes.
  ini->DeleteKey("A", "X");
  EXPECT_TRUE(ini->Changed);
  EXPECT_EQ(Dump(*ini), "[B]\r\ny=2\r\n\r\n");
}

TEST(IniModel, EqualWriteKeepsChangedAndUpdateFileTouchesNothingUnchanged) {
  QTemporaryDir dir;
  const QString path = dir.filePath("s.ini");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[S]\nk=v\n");
  }
  TIniStore ini(path, false);
  ini.WriteString("S", "k", "v");
  // Writing a value equal to the stored one leaves Changed false.
  EXPECT_FALSE(ini.Changed);
  ASSERT_TRUE(QFile::remove(path));
  // With Changed false, UpdateFile reports success without writing, so the deleted file stays
  // gone.
  EXPECT_TRUE(ini.UpdateFile());
  EXPECT_FALSE(QFile::exists(path));
}

TEST(IniModel, FreeingWithoutUpdateFileLeavesTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("s.ini");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[S]\nk=v\n");
  }
  {
    TIniStore ini(path, false);
    // The change exists only in memory, and destroying the store does not save it.
    ini.WriteString("S", "k", "changed");
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "[S]\nk=v\n");
}

TEST(IniModel, UpdateFileThatCannotWriteKeepsChangedAndTheOldFile) {
  QTemporaryDir dir;
  // A folder where the file should be: nothing can replace it.
  ASSERT_TRUE(QDir(dir.path()).mkdir("s.ini"));
  TIniStore ini(dir.filePath("s.ini"), false);
  // Loading a directory fails, and the reason is kept in LoadError.
  EXPECT_FALSE(ini.LoadError.isEmpty());
  ini.WriteString("S", "k", "v");
  EXPECT_FALSE(ini.UpdateFile());
  // After a failed write, Changed stays set so a later UpdateFile can try again. The directory
  // stays, and no other entry is left beside it.
  EXPECT_TRUE(ini.Changed);
  EXPECT_FALSE(ini.WriteError.isEmpty());
  EXPECT_TRUE(QFileInfo(dir.filePath("s.ini")).isDir());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"s.ini"}));
}

TEST(IniModel, UpdateFileWritesUtf8WithCrLfAndNoBom) {
  QTemporaryDir dir;
  const QString path = dir.filePath("s.ini");
  TIniStore ini(path, false);
  ini.WriteString("Über", "Näme", "Zoë");
  ASSERT_TRUE(ini.UpdateFile());
  // A successful write clears Changed.
  EXPECT_FALSE(ini.Changed);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("[\xC3\x9C"
                                    "ber]\r\nN\xC3\xA4me=Zo\xC3\xAB\r\n\r\n"));
}

TEST(IniModel, TypedReadsAndTheirDefaults) {
  auto ini = Parse(
      "[S]\nt=True\nlower=true\nhex1=0x1F\nhex2=$1F\nbad=12abc\nempty=\nbig=4294967296\n"
      "neg=-2147483648\nover=2147483648\nfull=$FFFFFFFF\nf=abc\nr3=1,2,3\nr4=1,2,x,4\n");
  EXPECT_TRUE(ini->ReadBool("S", "t", false));
  // A present value counts as true only when it is "True" exactly; "true" reads as false, while a
  // missing or empty value gives the default.
  EXPECT_FALSE(ini->ReadBool("S", "lower", true));
  EXPECT_TRUE(ini->ReadBool("S", "missing", true));
  EXPECT_TRUE(ini->ReadBool("S", "empty", true));
  struct IntCase {
    const char* key;
    int32_t expected;
  } ints[] = {{"hex1", 31}, {"hex2", 31},       {"bad", 7},  {"empty", 7}, {"missing", 7},
              {"big", 7},   {"neg", INT32_MIN}, {"over", 7}, {"full", -1}};
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ini->ReadInteger("S", c.key, 7), c.expected);
  }
  // A present value that is not a number reads as 0.0, not as the default; only a missing key
  // gives the default.
  EXPECT_EQ(ini->ReadFloat("S", "f", 5.5), 0.0);
  EXPECT_EQ(ini->ReadFloat("S", "missing", 5.5), 5.5);
  const TRect def{9, 9, 9, 9};
  // Three elements are too few for a rectangle, so the default comes back.
  EXPECT_EQ(ini->ReadRect("S", "r3", def), def);
  // The element that is not a number comes back as 100, while the other three keep their values.
  EXPECT_EQ(ini->ReadRect("S", "r4", def), (TRect{1, 2, 100, 4}));
  EXPECT_EQ(ini->ReadRect("S", "missing", def), def);
  ini->WriteRect("S", "w", TRect{100, 218, 1290, 818});
  EXPECT_EQ(ini->ReadString("S", "w", ""), "100,218,1290,818");
}

TEST(IniModel, FloatsUseADecimalPointWhateverTheLocale) {
  const QLocale before;
  // German formats use a decimal comma, which must affect neither writing nor reading.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  auto ini = Parse("[S]\nold=1,5\n");
  ini->WriteFloat("S", "f", 1.25);
  EXPECT_EQ(ini->ReadString("S", "f", ""), "1.25");
  EXPECT_EQ(ini->ReadFloat("S", "f", 0), 1.25);
  // A stored comma is still read as a decimal separator.
  EXPECT_EQ(ini->ReadFloat("S", "old", 0), 1.5);  // as a German Windows wrote it
  QLocale::setDefault(before);
}

TEST(IniModel, DateTimesReadBackWhateverSeparatorsWroteThem) {
  const QDateTime when(QDate(2024, 5, 6), QTime(10, 11, 12));
  struct Case {
    const char* text;
    bool readable;
  } cases[] = {
      {"2024-05-06 10:11:12", true},  {"2024.05.06 10:11:12", true}, {"2024-05-06 10.11.12", true},
      {"2024.05.06 10.11.12", true},  {"2024-5-6 10:11:12", true},   {"2024-02-30 10:11:12", false},
      {"2024-05-06 25:11:12", false}, {"yesterday", false},          {"", false},
  };
  auto ini = Parse("[S]\n");
  const QDateTime def(QDate(2000, 1, 1), QTime(0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ini->WriteKeyValue("S", "d", c.text);
    EXPECT_EQ(ini->ReadDateTime("S", "d", def), c.readable ? when : def);
  }
  ini->WriteKeyValue("S", "d", "2024-05-06");
  // A date without a time reads as midnight of that day.
  EXPECT_EQ(ini->ReadDateTime("S", "d", def), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
  EXPECT_EQ(ini->ReadDate("S", "d", QDate()), QDate(2024, 5, 6));
}

TEST(IniModel, DateTimeWrittenUnderALocaleWithDotTimesReadsBackEqual) {
  const QLocale before;
  // Finnish writes times as 10.11.12.
  QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
  auto ini = Parse("[S]\n");
  const QDateTime when(QDate(2024, 12, 31), QTime(23, 59, 58));
  ini->WriteDateTime("S", "d", when);
  ini->WriteTime("S", "t", when.time());
  // The written form is fixed and does not depend on the locale.
  EXPECT_EQ(ini->ReadString("S", "d", ""), "2024-12-31 23:59:58");
  EXPECT_EQ(ini->ReadDateTime("S", "d", QDateTime()), when);
  EXPECT_EQ(ini->ReadTime("S", "t", QTime()), when.time());
  // A value in the dotted time format is still read back as the same moment.
  ini->WriteKeyValue("S", "old", QLocale().toString(when, QStringLiteral("yyyy-MM-dd HH.mm.ss")));
  EXPECT_EQ(ini->ReadDateTime("S", "old", QDateTime()), when);
  QLocale::setDefault(before);
}

TEST(IniModel, RandomBytesLoadAndWriteBackAsCrLfUtf8) {
  // Bytes drawn mostly from the characters the parser cares about, with a fixed seed.
  const char alphabet[] = "[]=;\"' \t\r\n\r\nab\xC3\xA9\xFF\xFE\xEF\xBB\xBF\x80";
  uint32_t seed = 12345;
  auto next = [&seed] {
    // A linear congruential step; with the fixed seed, every run sees the same 300 inputs. The
    // shift drops the low bits, which repeat quickly.
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    QByteArray bytes;
    const int length = int(next() % 400);
    // The minus one leaves out the string's terminating NUL.
    for (int i = 0; i < length; ++i) bytes += alphabet[next() % (sizeof(alphabet) - 1)];
    auto ini = Parse(bytes);
    ini->WriteString("S", "k", "v");
    const QByteArray written = ini->FileBytes();
    // Bytes that come back unchanged through a QString round trip contain no invalid UTF-8.
    EXPECT_TRUE(QString::fromUtf8(written).toUtf8() == written);
    EXPECT_FALSE(written.contains("\n\n"));
    // Every LF in the output is preceded by a CR.
    EXPECT_EQ(written.count('\n'), written.count("\r\n"));
    // Reloading the written bytes finds the key written on top of the random input.
    EXPECT_EQ(Parse(written)->ReadString("S", "k", "-"), "v");
  }
}
