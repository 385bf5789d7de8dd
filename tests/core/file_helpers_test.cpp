/*
 * Tests the file helpers on fixture files and on files written into temporary folders. The areas
 * covered are decoding bytes of unknown encoding, splitting lines, deleting files, dated and
 * backup file names, special folders, and the readers that work in blocks. LoadTextFileUTF8,
 * ReadSourceText, TSourceLines and SurveyFile are each checked against
 * SplitLines(DecodeUnknownText(bytes)) on the same bytes, so the decoder that sees the whole
 * buffer at once is the reference for them. Messages from deleting are caught by a
 * RecordingFeedback, which collects them while it lives. Dated names use one fixed date so that
 * the expected names stay the same from run to run.
 */
#include "core/file_helpers.h"

#include "common/fixtures.h"
#include "core/recording_feedback.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Opens the file for writing, which creates it empty or truncates it; the QFile closes it when it
// goes out of scope. A failed ASSERT here returns only from this helper, so the calling test goes
// on.
void Touch(const QString& name) {
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
}

// A decoded string must be valid UTF-16, and a round trip through UTF-8 must give back exactly the
// same string.
void ExpectWholeCharacters(const QString& text) {
  EXPECT_TRUE(text.isValidUtf16());
  EXPECT_EQ(QString::fromUtf8(text.toUtf8()), text);
}

// The expected names show its month and day as "3-7", with no leading zeros.
const QDate kMarch7(2026, 3, 7);

}  // namespace

// Each fixture holds the same three lines in a different encoding or with a different byte order
// mark, and every one must load to the same strings.
TEST(FileHelpers, EveryEncodingReadsToTheSameText) {
  const QStringList expected = {QString::fromUtf8("[Event \"Café Zoë – Pairs\"]"),
                                QString::fromUtf8("[Site \"Århus • Sønderborg\"]"),
                                QString::fromUtf8("{Œuvre ‘quoted’ costs €5…}")};
  for (const char* name :
       {"utf8.txt", "utf8_bom.txt", "utf16le_bom.txt", "utf16be_bom.txt", "windows1252.txt"}) {
    SCOPED_TRACE(name);
    // The list and the error start with stale contents, to show that a successful load replaces
    // the list and clears the error.
    QStringList lines = {"old content"};
    QString error = "stale";
    ASSERT_TRUE(LoadTextFileUTF8(lines, FixturePath(QStringLiteral("encodings/") + name), &error));
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(error.isEmpty());
  }
}

TEST(FileHelpers, MissingOrUnreadableFileIsAnErrorResult) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The three names are a missing file, a folder and an empty name. Each must fail, leave the
  // caller's list as it was, and set some error text.
  for (const QString& name : {dir.filePath("missing.pbn"), dir.path(), QString()}) {
    SCOPED_TRACE(name.toStdString());
    QStringList lines = {"kept"};
    QString error;
    EXPECT_FALSE(LoadTextFileUTF8(lines, name, &error));
    EXPECT_EQ(lines, QStringList({"kept"}));
    EXPECT_FALSE(error.isEmpty());
  }
  QStringList lines;
  // The error pointer is optional; the load still fails without one.
  EXPECT_FALSE(LoadTextFileUTF8(lines, dir.filePath("missing.pbn")));  // no error text wanted
}

// The expected texts show the fallback rules. With no byte order mark, input that is not whole
// UTF-8 is read entirely in the code page, so it gets no replacement character. With a mark, the
// text is decoded in that encoding, and a broken unit or an odd trailing byte becomes U+FFFD. A
// mark with nothing after it gives empty text.
TEST(FileHelpers, DecodingNeverLeavesHalfCharacters) {
  struct Case {
    const char* id;
    QByteArray bytes;
    QString expected;
  } cases[] = {
      {"empty", QByteArray(), ""},
      {"bom only", QByteArray("\xEF\xBB\xBF"), ""},
      {"utf16 bom only", QByteArray("\xFF\xFE"), ""},
      {"utf8 cut inside a character is 1252", QByteArray("Caf\xC3"), QString::fromUtf8("CafÃ")},
      {"utf8-encoded surrogate is no UTF-8", QByteArray("\xED\xA0\x80"), QString::fromUtf8("í\u00A0€")},
      {"1252 undefined byte", QByteArray("a\x81z"), QString("a") + QChar(0x81) + "z"},
      {"utf16le odd byte count",
       QByteArray("\xFF\xFE"
                  "A\x00"
                  "B",
                  5),
       QString("A") + QChar(0xFFFD)},
      {"utf16le lone high surrogate",
       QByteArray("\xFF\xFE\x3D\xD8"
                  "A\x00",
                  6),
       QString(QChar(0xFFFD)) + "A"},
      {"utf16be",
       QByteArray("\xFE\xFF\x00"
                  "A\x26\x60",
                  6),
       QString::fromUtf8("A♠")},
      {"utf16be lone low surrogate at the end",
       QByteArray("\xFE\xFF\x00"
                  "A\xDC\x00",
                  6),
       QString("A") + QChar(0xFFFD)},
      {"utf32le", QByteArray("\xFF\xFE\x00\x00\xA1\xF0\x01\x00", 8), QString::fromUtf8("\U0001F0A1")},
      {"utf8 bom then broken",
       QByteArray("\xEF\xBB\xBF"
                  "a\xFF",
                  5),
       QString("a") + QChar(0xFFFD)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const QString text = DecodeUnknownText(c.bytes);
    EXPECT_EQ(text, c.expected);
    // Whatever the input, no lone surrogate may come out of the decoder.
    ExpectWholeCharacters(text);
  }
}

TEST(FileHelpers, SplitLinesAtEveryLineBreak) {
  // CR LF, LF and a lone CR each end a line.
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
  // A final break adds no empty line, so "a\n" gives one line and "a\n\n" gives two.
  EXPECT_EQ(SplitLines("a\n"), QStringList({"a"}));
  EXPECT_EQ(SplitLines("a\n\n"), QStringList({"a", ""}));
  EXPECT_EQ(SplitLines("\r\n"), QStringList({""}));
  EXPECT_EQ(SplitLines(""), QStringList());
  // "\n\r" is two breaks, not one pair, so an empty line lies between them.
  EXPECT_EQ(SplitLines("a\n\rb"), QStringList({"a", "", "b"}));
}

TEST(FileHelpers, DeleteFileIfExists) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RecordingFeedback feedback;
  // A name that does not exist counts as deleted.
  EXPECT_TRUE(DeleteFileIfExists(dir.filePath("never.sql")));
  const QString name = dir.filePath("deal.sql");
  Touch(name);
  EXPECT_TRUE(DeleteFileIfExists(name));
  EXPECT_FALSE(QFile::exists(name));
  // A successful delete shows no message.
  EXPECT_TRUE(feedback.messages().isEmpty());

  // A name that cannot be removed as a file (here a folder with content) is reported.
  const QString busy = dir.filePath("busy.sql");
  // The name is made a folder that holds a file, so removing it as a file fails.
  ASSERT_TRUE(QDir().mkpath(busy + "/inside"));
  EXPECT_FALSE(DeleteFileIfExists(busy));
  EXPECT_EQ(feedback.texts(), QStringList({"Close " + busy + " which is open in another program."}));
}

// The name is the folder, the prefix, month-day without zeros, the first free letter suffix and
// the extension.
TEST(FileHelpers, UniqueDatedFileNameTakesTheNextFreeLetter) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path();  // no trailing separator: one is added
  EXPECT_EQ(UniqueDatedFileName(folder, "DD ", ".pbn", kMarch7), folder + "/DD 3-7.pbn");
  Touch(folder + "/DD 3-7.pbn");
  Touch(folder + "/DD 3-7a.pbn");
  // "DD 3-7" and "DD 3-7a" are taken, so the next free name ends in "b". A folder that already
  // ends in a separator gets no second one.
  EXPECT_EQ(UniqueDatedFileName(folder + "/", "DD ", ".pbn", kMarch7), folder + "/DD 3-7b.pbn");
  EXPECT_EQ(UniqueDatedFileName(folder, "DD ", ".pbn", QDate(2026, 12, 25)), folder + "/DD 12-25.pbn");
  // An empty folder must not turn the name into one rooted at "/".
  EXPECT_FALSE(UniqueDatedFileName("", "DD ", ".pbn", kMarch7).startsWith(u'/'));
  // With the plain name and every suffix from a to z taken, the suffix goes on to two letters,
  // "aa".
  for (char c = 'b'; c <= 'z'; ++c) Touch(folder + "/DD 3-7" + c + ".pbn");
  EXPECT_EQ(UniqueDatedFileName(folder, "DD ", ".pbn", kMarch7), folder + "/DD 3-7aa.pbn");
}

// The expected names show " [Backup 3-7]" put before a ".sql" extension whatever the file's own
// extension was, including none at all. Folders named with brackets or backup marks check that
// only the file name is searched for the mark.
TEST(FileHelpers, BackupFileNameStaysBesideTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* id;
    QString folder;
    QString file;
    QString backup;
  } cases[] = {
      {"plain", "plain", "Club.sql", "Club [Backup 3-7].sql"},
      {"upper-case extension", "plain", "Club.SQL", "Club [Backup 3-7].sql"},
      {"already today's backup", "plain", "Club [Backup 3-7].sql", "Club [Backup 3-7a].sql"},
      // Folders that hold the marks the name is searched for.
      {"bracket in folder", "Team]s [x]", "Club.sql", "Club [Backup 3-7].sql"},
      {"backup mark in folder", "old [Backup 3-7]", "Club.sql", "Club [Backup 3-7].sql"},
      {"unicode folder", QString::fromUtf8("Zoë ♠ [1]"), "a.sql", "a [Backup 3-7].sql"},
      {"name shorter than an extension", "x]y", "ab", "ab [Backup 3-7].sql"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const QString folder = dir.filePath(c.folder) + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    Touch(folder + c.file);
    // The file already carries today's mark, so the backup takes the next letter, "a".
    if (QString(c.id) == "already today's backup") Touch(folder + "Club [Backup 3-7].sql");
    const QString backup = BackupFileName(folder + c.file, kMarch7);
    EXPECT_EQ(backup, folder + c.backup);
    // Each backup stays in the same folder as its file.
    EXPECT_EQ(QFileInfo(backup).absolutePath(), QFileInfo(folder + c.file).absolutePath());
  }
}

TEST(FileHelpers, BackupFileNameSkipsTakenNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // "[Backup 3-1" begins the mark of the 17th: that file is no backup of the 1st.
  const QString other = dir.filePath("Club [Backup 3-17].sql");
  // The file is never created; the date given is the 1st. Its mark is for the 17th, so it is kept,
  // and a new mark for 3-1 is appended after it.
  EXPECT_EQ(BackupFileName(other, QDate(2026, 3, 1)), dir.filePath("Club [Backup 3-17] [Backup 3-1].sql"));
  const QString file = dir.filePath("Club.sql");
  Touch(file);
  Touch(dir.filePath("Club [Backup 3-7].sql"));
  Touch(dir.filePath("Club [Backup 3-7a].sql"));
  // Both the plain backup name and "a" are taken, so "b" is returned.
  EXPECT_EQ(BackupFileName(file, kMarch7), dir.filePath("Club [Backup 3-7b].sql"));
}

TEST(FileHelpers, SpecialFolderPath) {
  EXPECT_FALSE(SpecialFolderPath(CSIDL_APPDATA).isEmpty());
  EXPECT_FALSE(SpecialFolderPath(CSIDL_PERSONAL).isEmpty());
  // The profile folder is compared with the cleaned home path, so the result has no trailing
  // separator.
  EXPECT_EQ(SpecialFolderPath(CSIDL_PROFILE), QDir::cleanPath(QDir::homePath()));
  EXPECT_EQ(SpecialFolderPath(0x26), "");  // program files: none on this desktop
  EXPECT_EQ(SpecialFolderPath(-1), "");
}

TEST(FileHelpers, ReadingAFileGivesTheLinesOfItsDecodedText) {
  // The reader splits before decoding to keep big files small in memory; the lines
  // must be those of the whole decoded text, whatever the breaks and the encoding.
  const QByteArray cases[] = {"a\r\nb\nc\rd",
                              "a\n\n",
                              "\r\n",
                              "",
                              "x\n\ry",
                              "\xEF\xBB\xBF"
                              "N\xC3\xA9"
                              "e\r\nb",
                              "caf\xE9\r\n\x80uro",
                              "line\n\xE2\x82",
                              QByteArray("\xFF\xFEN\x00\r\x00\n\x00S\x00", 10)};
  QTemporaryDir dir;
  int id = 0;
  // Each case goes into its own numbered file. The lines read back must equal the reference lines,
  // including for a code page byte, a cut multi-byte sequence at the end, and UTF-16 behind a
  // mark.
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(id);
    const QString name = dir.filePath(QString::number(id++));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QStringList lines;
    ASSERT_TRUE(LoadTextFileUTF8(lines, name));
    EXPECT_EQ(lines, SplitLines(DecodeUnknownText(bytes)));
  }
}

TEST(FileHelpers, SourceTextIsTheDecodedTextOfTheWholeFile) {
  // Read in blocks of 1 MiB: a character cut by a block's end must come out whole, and
  // a byte that is not UTF-8 after the first block sends the whole file to the code page.
  const qsizetype block = qsizetype(1) << 20;
  // The multi-byte sequence starts at offset block-1, the last byte of the first block, so its
  // remaining bytes fall in the second block.
  QByteArray acrossBlocks(block - 1, 'a');
  acrossBlocks += "\xE2\x82\xAC and on";
  QByteArray lateCodePage = QByteArray(block + 10, 'b') + "caf\xE9";
  // Prepending valid UTF-8 keeps the first block valid UTF-8. The byte that is not UTF-8 then sits
  // at offset block+15, inside the second block, and the expected text still comes from decoding
  // the whole file in the code page.
  lateCodePage.prepend("\xC3\xA9");
  const QByteArray cases[] = {acrossBlocks,
                              lateCodePage,
                              "",
                              "\xEF\xBB\xBFN\xC3\xA9",
                              "\xEF\xBB\xBF\xE9 broken behind a mark",
                              QByteArray("\xFF\xFEN\x00\r\x00", 6),
                              "line\n\xE2\x82"};
  QTemporaryDir dir;
  int id = 0;
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(id);
    const QString name = dir.filePath(QString::number(id++));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Text starts as "old" to show that a successful read replaces it rather than appending to it.
    QString text = QStringLiteral("old");
    QString error;
    ASSERT_TRUE(ReadSourceText(name, text, error));
    EXPECT_EQ(text, DecodeUnknownText(bytes));
    EXPECT_TRUE(error.isEmpty());
  }
  // A missing file and a folder both fail with error text.
  for (const QString& name : {dir.filePath("missing.pbn"), dir.path()}) {
    SCOPED_TRACE(name.toStdString());
    QString text;
    QString error;
    EXPECT_FALSE(ReadSourceText(name, text, error));
    EXPECT_FALSE(error.isEmpty());
  }
}

// A source read as a stream gives the lines of the decoded text, whatever falls on the
// bounds of the blocks it is read in: a CR LF cut in two, a character of several
// bytes cut, lines longer than a block, text behind a UTF-16 mark.
TEST(FileHelpers, SourceLinesAreTheLinesOfTheWholeText) {
  const qsizetype block = qsizetype(1) << 20;
  // The CR sits at offset block-1 and the LF at offset block, so the pair is split across two
  // blocks and must still count as one break.
  QByteArray crlfCut = QByteArray(block - 1, 'a') + "\r\nnext\r\n";
  // block-2 filler bytes put the first two bytes of the three-byte sequence in the first block and
  // its last byte in the second.
  QByteArray euroCut = QByteArray(block - 2, 'b') + "\xE2\x82\xAC\nend";
  // This line is longer than three whole blocks and is followed by an empty line and "last".
  QByteArray longLine = QByteArray(3 * block + 5, 'c') + "\n\nlast";
  QString wideText;
  // 100000 short CR LF lines, stored behind a mark as two bytes per code unit, span several blocks
  // of 1 MiB.
  for (int k = 0; k < 100000; ++k) wideText += QStringLiteral("Z\u00f6e %1\r\n").arg(k);
  const QByteArray wide = QByteArray("\xFF\xFE", 2) +
                          QByteArray(reinterpret_cast<const char*>(wideText.utf16()), wideText.size() * 2);
  const QByteArray cases[] = {"a\r\nb\nc\rd",
                              "a\n\n",
                              "\r\n",
                              "",
                              "x\n\ry",
                              "\xEF\xBB\xBF"
                              "N\xC3\xA9"
                              "e\r\nb",
                              "caf\xE9\r\n\x80uro",
                              "line\n\xE2\x82",
                              QByteArray("\xFF\xFEN\x00\r\x00\n\x00S\x00", 10),
                              QByteArray("\xFF\xFE"
                                         "A\x00"
                                         "B",
                                         5),
                              crlfCut,
                              euroCut,
                              longLine,
                              wide};
  QTemporaryDir dir;
  int id = 0;
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(id);
    const QString name = dir.filePath(QString::number(id++));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QStringList expected = SplitLines(DecodeUnknownText(bytes));
    TSourceLines source;
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(source.Open(name, error));
    EXPECT_TRUE(error.isEmpty());
    QStringList lines;
    for (QString line; source.Next(line);) lines.append(line);
    EXPECT_TRUE(source.Error().isEmpty());
    EXPECT_EQ(lines.size(), expected.size());
    EXPECT_TRUE(lines == expected);
    // After the last line, the position must have reached the file's size.
    EXPECT_EQ(source.Position(), source.Size());

    TSourceLines::Survey survey;
    // The survey must count the same lines as reading does. None of these cases holds a brace, so
    // LastBraceLine stays -1.
    ASSERT_TRUE(TSourceLines::SurveyFile(name, survey, error));
    EXPECT_EQ(survey.Lines, expected.size());
    EXPECT_EQ(survey.LastBraceLine, -1);
  }
  for (const QString& name : {dir.filePath("missing.pbn"), dir.path()}) {
    SCOPED_TRACE(name.toStdString());
    TSourceLines source;
    QString error;
    EXPECT_FALSE(source.Open(name, error));
    EXPECT_FALSE(error.isEmpty());
    QString line;
    // A source that failed to open yields no line.
    EXPECT_FALSE(source.Next(line));
  }
}

// The code page is decided from the first block: after a first block in UTF-8, a
// later line that is not UTF-8 is read in the code page, the others stay UTF-8; a
// first block that is not UTF-8 puts every line in the code page.
TEST(FileHelpers, SourceLinesFallBackToTheCodePageLineByLine) {
  // The line of 2 << 20 filler bytes, 2 MiB long, puts the third line, which is not UTF-8, well
  // past the first block, so only that line falls back to the code page.
  const QByteArray utf8First = QByteArray("Zo\xC3\xAB\n") + QByteArray(2 << 20, 'a') + "\ncaf\xE9\n";
  // The first line is not UTF-8, so the valid UTF-8 second line is also read one byte per
  // character, giving two characters where UTF-8 would give one.
  const QByteArray codePageFirst = QByteArray("caf\xE9\nZo\xC3\xAB\n");
  QTemporaryDir dir;
  // Each call rewrites the same file with Truncate and reads all of its lines.
  const auto lines = [&](const QByteArray& bytes) {
    const QString name = dir.filePath(QStringLiteral("mixed"));
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    TSourceLines source;
    QString error;
    EXPECT_TRUE(source.Open(name, error));
    QStringList out;
    for (QString line; source.Next(line);) out.append(line);
    return out;
  };
  const QStringList first = lines(utf8First);
  // The three lines are the first line, the long filler line and the code page line.
  ASSERT_EQ(first.size(), 3);
  EXPECT_EQ(first[0], QString::fromUtf8("Zo\u00eb"));
  EXPECT_EQ(first[2], QString::fromUtf8("caf\u00e9"));
  EXPECT_EQ(lines(codePageFirst),
            QStringList({QString::fromUtf8("caf\u00e9"), QString::fromUtf8("Zo\u00c3\u00ab")}));
}

TEST(FileHelpers, SurveyFindsTheLastLineHoldingABrace) {
  QTemporaryDir dir;
  const struct {
    const char* id;
    QByteArray bytes;
    qsizetype lines, lastBrace;
  } cases[] = {
      {"none", "a\nb\n", 2, -1},
      {"first", "{x}\nb", 2, 0},
      {"two", "{\n\nx}\r\ny\r\n", 4, 2},
      {"behind a mark", "\xEF\xBB\xBF}\n", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const QString name = dir.filePath(QString::fromLatin1(c.id));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    TSourceLines::Survey survey;
    QString error;
    ASSERT_TRUE(TSourceLines::SurveyFile(name, survey, error));
    EXPECT_EQ(survey.Lines, c.lines);
    EXPECT_EQ(survey.LastBraceLine, c.lastBrace);
  }
}
