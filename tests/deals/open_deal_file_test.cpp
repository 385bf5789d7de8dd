// The open deal file: opening and converting PBN and LIN files, keeping an earlier
// deal file safe when a conversion cannot finish, the tables of one deal, notes,
// names, auctions edited in the grid and the texts of PBN sections.
#include "deals/open_deal_file.h"

#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "core/recording_progress.h"
#include "deals/deal_file_probes.h"
#include "deals/game_record.h"
#include "platform/code_page.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

// Returns every byte of the file, or an empty array if it cannot be opened.
QByteArray FileBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteText(const QString& name, const QByteArray& text) {
  QFile file(name);
  // True only when the file was truncated and every byte was written.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

bool CopyFixture(const QString& fixture, const QString& target) {
  // QFile::copy does not overwrite an existing file, so any earlier target is removed first.
  QFile::remove(target);
  // The copy is made readable and writable by its owner, whatever permissions the fixture file
  // has.
  return QFile::copy(FixturePath(fixture), target) &&
         QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

// Every Game row as one text, in ID order: what a reader of the file sees.
QStringList GameRows(TBDB& db) {
  // Each row is the ten columns joined by '|', so one string comparison checks a whole game.
  QStringList rows;
  SqlQuery query(db.Connection);
  // A query that fails to open yields an empty list.
  if (query.Open(QStringLiteral("SELECT ID,Board,Date,North,South,Deal,Contract,Declarer,Result,Auction "
                                "FROM Game ORDER BY ID"))) {
    for (; !query.Eof(); query.Next()) {
      QStringList cells;
      // Columns 0..9 follow the SELECT: ID, Board, Date, North, South, Deal, Contract, Declarer,
      // Result, Auction.
      for (int c = 0; c < 10; ++c) cells << query.LongText(c);
      rows << cells.join(QLatin1Char('|'));
    }
  }
  query.Close();
  return rows;
}

// One game of a PBN text with the same deal for every board number.
QByteArray PbnGame(int board, const QString& north, const QString& contract, const QString& declarer,
                   const QString& result, const QString& comment = {}) {
  // %1 is the board, also used in the West, East and South names (board 1 gives W1, E1, S1); the
  // second arg call fills %2..%5 in order with north, contract, declarer and result.
  QString text =
      QStringLiteral(
          "[Event \"Generated\"]\n[Date \"2026.11.02\"]\n[Board \"%1\"]\n[West \"W%1\"]\n"
          "[North \"%2\"]\n[East \"E%1\"]\n[South \"S%1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
          "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.876.876.7654 432.5432.5432.32\"]\n"
          "[Declarer \"%4\"]\n[Contract \"%3\"]\n[Result \"%5\"]\n")
          .arg(board)
          .arg(north, contract, declarer, result);
  // An optional comment goes in braces after the tags.
  if (!comment.isEmpty()) text += QLatin1Char('{') + comment + QStringLiteral("}\n");
  // The trailing blank line ends the game, so games can be joined by plain concatenation.
  return (text + QLatin1Char('\n')).toUtf8();
}

class OpenDealFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // ConversionStarting is a static hook; clearing it keeps one test's page limit from reaching the
  // next test.
  void TearDown() override { TBridgeINI::ConversionStarting = nullptr; }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Files of the folder that a conversion might leave behind.
  QStringList Leftovers() const {
    // Names ending in ".new" plus anything, or in "-journal", are what a conversion might leave
    // behind; the list must stay empty.
    return QDir(dir_.path()).entryList({QStringLiteral("*.new*"), QStringLiteral("*-journal")}, QDir::Files);
  }

  QTemporaryDir dir_;
  RecordingFeedback feedback_;
};

TEST_F(OpenDealFileTest, PbnIsConvertedAndReopensWithTheSameGames) {
  ASSERT_TRUE(CopyFixture(QStringLiteral("open/team_match.pbn"), Path(QStringLiteral("team_match.pbn"))));
  QStringList converted;
  {
    // Opening the .pbn converts it into team_match.sql beside it.
    TBridgeINI file(Path(QStringLiteral("team_match.pbn")), false);
    ASSERT_TRUE(file.IsValid());
    EXPECT_FALSE(file.IsSQLFile);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("team_match.sql"))));
    converted = GameRows(file);
    // The conversion builds the index of deals once at its end; it must be there.
    SqlQuery index(file.Connection);
    // Looks in sqlite_master for the index named GameDeal.
    ASSERT_TRUE(
        index.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name='GameDeal'")));
    EXPECT_FALSE(index.Eof());
    index.Close();
    QString caption;
    // The caption is the base name, without folder or extension.
    file.FileCaption(caption);
    EXPECT_EQ(caption, QStringLiteral("team_match"));
    EXPECT_TRUE(file.ExportPlayerClasses);
    EXPECT_FALSE(file.ExportMode);
    // While the file is open, the global CurrentGame points at this file's record.
    EXPECT_EQ(CurrentGame, &file.CurrentGame);
  }
  // Destroying the file clears the global pointer again.
  EXPECT_EQ(CurrentGame, nullptr);
  ASSERT_EQ(converted.size(), 4);
  // The second game's North and South are Ned and Sue, with 6NT by S making 12.
  EXPECT_TRUE(converted[1].contains(QStringLiteral("|Ned|Sue|")));
  EXPECT_TRUE(converted[1].contains(QStringLiteral("|6NT|S|12|")));

  // Reopening the .sql reads the same games without converting again.
  TBridgeINI reopened(Path(QStringLiteral("team_match.sql")), false);
  ASSERT_TRUE(reopened.IsValid());
  EXPECT_TRUE(reopened.IsSQLFile);
  EXPECT_EQ(GameRows(reopened), converted);
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();
  EXPECT_TRUE(feedback_.texts().isEmpty()) << feedback_.texts().join(u'\n').toStdString();
}

TEST_F(OpenDealFileTest, PbnConversionShowsItsProgressAndHidesItAtTheEnd) {
  ASSERT_TRUE(CopyFixture(QStringLiteral("open/team_match.pbn"), Path(QStringLiteral("team_match.pbn"))));
  RecordingProgress progress;
  {
    TBridgeINI file(Path(QStringLiteral("team_match.pbn")), false);
    ASSERT_TRUE(file.IsValid());
  }
  // One progress run for the whole conversion, hidden again once it ends.
  EXPECT_EQ(progress.starts, 1);
  EXPECT_FALSE(progress.Visible());
  // The fixture has 75 lines: one step per line, 0 .. 74.
  EXPECT_EQ(progress.maxValue, 74);
  ASSERT_EQ(progress.values.size(), 75);
  EXPECT_EQ(progress.values.front(), 0);
  EXPECT_EQ(progress.values.back(), 74);
  // The steps never go back.
  EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
  // Named as the conversion it is, not after the job that used the label before.
  EXPECT_EQ(progress.caption, QStringLiteral("Converting to SQL"));

  // Opening the deal file itself converts nothing and shows no progress.
  TBridgeINI reopened(Path(QStringLiteral("team_match.sql")), false);
  ASSERT_TRUE(reopened.IsValid());
  EXPECT_EQ(progress.starts, 1);
}

TEST_F(OpenDealFileTest, LinIsConvertedWithTheDateOfTheFileItself) {
  // "Club" holds no date, and on this file system "Club.lin" is another name.
  const QString source = Path(QStringLiteral("Club.LIN"));
  ASSERT_TRUE(CopyFixture(QStringLiteral("open/Club.LIN"), source));
  {
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Sets the modification time to 7 March 2025 at noon; with no date in the name, the games take
    // this date.
    ASSERT_TRUE(
        file.setFileTime(QDateTime(QDate(2025, 3, 7), QTime(12, 0)), QFileDevice::FileModificationTime));
  }
  RecordingProgress progress;
  TBridgeINI file(source, false);
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(progress.caption, QStringLiteral("Converting to SQL"));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Club.sql"))));
  const QStringList rows = GameRows(file);
  ASSERT_EQ(rows.size(), 2);
  for (const QString& row : rows) {
    // Column 2 is Date, in the PBN form year.month.day.
    EXPECT_EQ(row.section(u'|', 2, 2), QStringLiteral("2025.03.07")) << row.toStdString();
  }
  // Column 3 of the first game is its North player.
  EXPECT_EQ(rows[0].section(u'|', 3, 3), QStringLiteral("Cat"));
  // The boards went through a record of the conversion: the current game, which the
  // window shows, holds nothing of the last board read.
  const TFillRecord fresh;
  EXPECT_EQ(file.CurrentGame.Tags, fresh.Tags);
  EXPECT_EQ(file.CurrentGame.ContractCode, fresh.ContractCode);
  EXPECT_EQ(file.CurrentGame.VulCode, fresh.VulCode);
  EXPECT_EQ(file.CurrentGame.DeclarerSeat, fresh.DeclarerSeat);
}

TEST_F(OpenDealFileTest, FailedConversionLeavesTheEarlierDealFileUntouched) {
  const QString pbn = Path(QStringLiteral("match.pbn"));
  const QString sql = Path(QStringLiteral("match.sql"));
  ASSERT_TRUE(CopyFixture(QStringLiteral("open/team_match.pbn"), pbn));
  { TBridgeINI first(pbn, false); }
  const QByteArray before = FileBytes(sql);
  ASSERT_FALSE(before.isEmpty());

  // A longer version of the source; the disk fills up after a few pages of it.
  QByteArray longer;
  // 300 games with 200-character comments, far more pages than the limit allows.
  for (int board = 1; board <= 300; ++board) {
    longer += PbnGame(board, QStringLiteral("N%1").arg(board), QStringLiteral("7NT"), QStringLiteral("N"),
                      QStringLiteral("13"), QString(200, u'c'));
  }
  ASSERT_TRUE(WriteText(pbn, longer));
  bool started = false;
  // The hook runs on the file being written, just before the games are written into it, and caps
  // that database at its current page count plus 3, so later writes fail.
  TBridgeINI::ConversionStarting = [&started](TBridgeINI& file) {
    started = true;
    SqlQuery pages(file.Connection);
    ASSERT_TRUE(pages.Open(QStringLiteral("PRAGMA page_count")));
    const qint64 count = pages.Integer(0);
    pages.Close();
    ASSERT_TRUE(file.Connection.ExecuteDirect(QStringLiteral("PRAGMA max_page_count=%1").arg(count + 3)));
  };
  feedback_.clear();
  {
    RecordingProgress progress;
    TBridgeINI failed(pbn, false);
    EXPECT_TRUE(started);
    // The failed conversion leaves the object invalid.
    EXPECT_FALSE(failed.IsValid());
    // A conversion that stops on a failed write still takes its progress away.
    EXPECT_EQ(progress.starts, 1);
    EXPECT_FALSE(progress.Visible());
  }
  // The earlier deal file keeps every byte.
  EXPECT_EQ(FileBytes(sql), before);
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();
  const QString said = feedback_.texts().join(u'\n');
  // The user is told that the source could not be converted.
  EXPECT_TRUE(said.contains(QStringLiteral("could not be converted"))) << said.toStdString();

  // Without the limit the same source replaces the earlier file.
  TBridgeINI::ConversionStarting = nullptr;
  // With the hook cleared, the same source converts in full and replaces match.sql.
  TBridgeINI replaced(pbn, false);
  ASSERT_TRUE(replaced.IsValid());
  EXPECT_EQ(replaced.CountRows(QStringLiteral("Game")), 300);
  EXPECT_TRUE(Leftovers().isEmpty());
}

TEST_F(OpenDealFileTest, ConversionOverAFileLeftMidWriteIsNotUndoneByItsJournal) {
  const QString pbn = Path(QStringLiteral("match.pbn"));
  const QString sql = Path(QStringLiteral("match.sql"));
  ASSERT_TRUE(CopyFixture(QStringLiteral("open/team_match.pbn"), pbn));
  { TBridgeINI first(pbn, false); }
  // The earlier deal file as a program that stopped in the middle of a write left it:
  // beside it the journal that would undo that write.
  ASSERT_TRUE(LeaveUnfinishedJournal(sql, QStringLiteral("DELETE FROM Game"), Path(QStringLiteral("kept"))));

  QByteArray longer;
  for (int board = 1; board <= 300; ++board) {
    longer += PbnGame(board, QStringLiteral("N%1").arg(board), QStringLiteral("7NT"), QStringLiteral("N"),
                      QStringLiteral("13"), QString(200, u'c'));
  }
  ASSERT_TRUE(WriteText(pbn, longer));
  { TBridgeINI replaced(pbn, false); }
  TBridgeINI reopened(sql, false);
  ASSERT_TRUE(reopened.IsValid());
  SqlQuery check(reopened.Connection);
  // integrity_check answers "ok" when the database is sound.
  ASSERT_TRUE(check.Open(QStringLiteral("PRAGMA integrity_check")));
  EXPECT_EQ(check.Text(0), QStringLiteral("ok"));
  check.Close();
  // All 300 new games are there, so the stale journal did not roll anything back.
  EXPECT_EQ(reopened.CountRows(QStringLiteral("Game")), 300);
}

// The conversion writes in one transaction: a failed first conversion has no game to
// keep, and leaves no empty deal file that a later open would take for one.
TEST_F(OpenDealFileTest, FailedFirstConversionLeavesNoDealFile) {
  const QString pbn = Path(QStringLiteral("full.pbn"));
  QByteArray text;
  // 300 long games, so the 3-page limit is reached well before the end.
  for (int board = 1; board <= 300; ++board) {
    text += PbnGame(board, QStringLiteral("N%1").arg(board), QStringLiteral("7NT"), QStringLiteral("N"),
                    QStringLiteral("13"), QString(200, u'c'));
  }
  ASSERT_TRUE(WriteText(pbn, text));
  // The same page cap as above, but with no earlier deal file for the conversion to write over.
  TBridgeINI::ConversionStarting = [](TBridgeINI& file) {
    SqlQuery pages(file.Connection);
    ASSERT_TRUE(pages.Open(QStringLiteral("PRAGMA page_count")));
    const qint64 count = pages.Integer(0);
    pages.Close();
    ASSERT_TRUE(file.Connection.ExecuteDirect(QStringLiteral("PRAGMA max_page_count=%1").arg(count + 3)));
  };
  {
    TBridgeINI file(pbn, false);
    EXPECT_FALSE(file.IsValid());
  }
  const QString said = feedback_.texts().join(u'\n');
  // The message ends with the source's name.
  EXPECT_TRUE(said.endsWith(QStringLiteral("full.pbn could not be converted."))) << said.toStdString();
  // No full.sql exists afterwards, not even an empty one.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("full.sql"))));
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();
}

// A first conversion that takes no game in leaves nothing beside its source: no empty
// deal file that a later open would take for one.
TEST_F(OpenDealFileTest, ASourceWithoutDealsLeavesNoDealFile) {
  struct Case {
    const char* id;
    const char* name;
    QByteArray text;
    const char* message;  // the start of what the user is told
  };
  // A PBN file of only a comment and a note, and a LIN text with no board, both hold no deal.
  const Case cases[] = {
      {"pbn of comments", "notes.pbn", "% only a comment\r\n{ and a note }\r\n", "No deals were found in "},
      {"lin without boards", "chat.lin", "nt|hello|\r\n", "No deal found in the LIN text."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString source = Path(QString::fromLatin1(c.name));
    ASSERT_TRUE(WriteText(source, c.text));
    feedback_.clear();
    {
      TBridgeINI file(source, false);
      EXPECT_FALSE(file.IsValid());
    }
    // The deal file name is the source's folder and complete base name with ".sql".
    const QString sql = QFileInfo(source).path() + QLatin1Char('/') + QFileInfo(source).completeBaseName() +
                        QStringLiteral(".sql");
    EXPECT_FALSE(QFile::exists(sql)) << sql.toStdString();
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();
    // The user is told exactly once.
    ASSERT_EQ(feedback_.texts().size(), 1) << feedback_.texts().join(u'\n').toStdString();
    EXPECT_TRUE(feedback_.texts()[0].startsWith(QString::fromLatin1(c.message)))
        << feedback_.texts()[0].toStdString();
  }
}

TEST_F(OpenDealFileTest, RefusedNamesTouchNoFile) {
  struct Case {
    const char* id;
    QString name;     // opened
    QString earlier;  // an existing deal file of the same name
    QString message;  // the start of what the user is told
  };
  // Each case gives a refused name, an earlier deal file of the same base name that must keep its
  // bytes, and the start of the one message.
  const Case cases[] = {
      {"other extension", QStringLiteral("notes.txt"), QStringLiteral("notes.sql"),
       QStringLiteral("Only .PBN, .LIN and .SQL files can be read.")},
      {"missing pbn", QStringLiteral("gone.pbn"), QStringLiteral("gone.sql"),
       QStringLiteral("File not found:  ")},
      {"missing lin", QStringLiteral("gone.lin"), QStringLiteral("gone.sql"),
       QStringLiteral("File not found:  ")},
      {"empty pbn over a deal file", QStringLiteral("empty.pbn"), QStringLiteral("empty.sql"),
       QStringLiteral("No deals were found in ")},
  };
  // Converts a copy of the fixture once, to get the bytes of a valid deal file that each case
  // writes as its earlier file.
  ASSERT_TRUE(CopyFixture(QStringLiteral("open/team_match.pbn"), Path(QStringLiteral("seed.pbn"))));
  { TBridgeINI seed(Path(QStringLiteral("seed.pbn")), false); }
  const QByteArray seed = FileBytes(Path(QStringLiteral("seed.sql")));
  ASSERT_FALSE(seed.isEmpty());
  ASSERT_TRUE(CopyFixture(QStringLiteral("open/empty.pbn"), Path(QStringLiteral("empty.pbn"))));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The earlier file is rewritten before each case, so every case starts from the same bytes.
    ASSERT_TRUE(WriteText(Path(c.earlier), seed));
    feedback_.clear();
    {
      TBridgeINI file(Path(c.name), false);
      EXPECT_FALSE(file.IsValid());
      // A refused file reports no games, both by counting rows and in GameCount.
      EXPECT_EQ(file.CountRows(QStringLiteral("Game")), 0);
      EXPECT_EQ(file.GameCount, 0);
    }
    EXPECT_EQ(FileBytes(Path(c.earlier)), seed);
    // The refusal leaves the recording feedback in place; it does not swap in another one.
    EXPECT_EQ(&Feedback(), &feedback_) << "a refusal silences nothing";
    ASSERT_EQ(feedback_.texts().size(), 1) << feedback_.texts().join(u'\n').toStdString();
    EXPECT_TRUE(feedback_.texts()[0].startsWith(c.message)) << feedback_.texts()[0].toStdString();
    EXPECT_TRUE(Leftovers().isEmpty());
  }
  // Nothing of the refused names was created.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("notes.txt"))));
  // Opening a missing source does not create it.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("gone.pbn"))));
}

// An empty source makes no empty deal file either: the user hears once that it held
// no deal, and the open command has nothing to open.
TEST_F(OpenDealFileTest, EmptySourceWithoutEarlierFileLeavesNoDealFile) {
  ASSERT_TRUE(CopyFixture(QStringLiteral("open/empty.pbn"), Path(QStringLiteral("blank.pbn"))));
  {
    // No earlier blank.sql exists here, unlike the empty.pbn case above.
    TBridgeINI file(Path(QStringLiteral("blank.pbn")), false);
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(file.CountRows(QStringLiteral("Game")), 0);
  }
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("blank.sql"))));
  EXPECT_TRUE(Leftovers().isEmpty());
  ASSERT_EQ(feedback_.texts().size(), 1) << feedback_.texts().join(u'\n').toStdString();
  EXPECT_TRUE(feedback_.texts()[0].startsWith(QStringLiteral("No deals were found in ")));
}

// The source's encoding is found as for every text file, also when the file is read
// in blocks: long texts put characters of several bytes across the block bounds.
TEST_F(OpenDealFileTest, SourceEncodingsAreDetectedAcrossTheWholeFile) {
  // Characters of two, three and four bytes in UTF-8; over a megabyte of them.
  QString longUnicode;
  while (longUnicode.size() < 700000) longUnicode += QStringLiteral("\u00e9\u20ac\U0001D11Ex");
  // Plain ASCII, which reads as UTF-8 too, for a megabyte before the first letter
  // that is not.
  const QString longLatin = QString(1200000, u'a') + QChar(0xF1);
  // A one-game PBN with the event tag "Generated" replaced by the given text.
  const auto game = [](const QString& event, const QString& north) {
    QByteArray text = PbnGame(1, north, QStringLiteral("4S"), QStringLiteral("N"), QStringLiteral("10"));
    return text.replace("Generated", event.toUtf8());
  };
  // Puts the mark FF FE before the text's UTF-16 code units, copied in the host's byte order.
  const auto utf16 = [](const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  };
  // ë fits Latin-1; toLatin1 keeps it as one byte, the byte 0x80 put in for EURO is € in
  // windows-1252, and LATIN becomes the long run of a's that ends in ñ.
  QByteArray cp1252 = game(QStringLiteral("LATIN"), QStringLiteral("Zo\u00ebEURO"));
  cp1252 =
      QString::fromUtf8(cp1252).toLatin1().replace("EURO", "\x80").replace("LATIN", longLatin.toLatin1());

  struct Case {
    const char* id;
    QByteArray bytes;
    QString event, north;
  };
  // The expected texts are what the file must read back as: a broken byte behind the UTF-8 mark
  // becomes U+FFFD.
  const Case cases[] = {
      {"utf-8 across blocks", game(longUnicode, QStringLiteral("Zo\u00eb")), longUnicode,
       QStringLiteral("Zo\u00eb")},
      {"utf-8 with a mark", "\xEF\xBB\xBF" + game(QStringLiteral("Cup"), QStringLiteral("J\u00fcrgen")),
       QStringLiteral("Cup"), QStringLiteral("J\u00fcrgen")},
      {"windows-1252 across blocks", cp1252, longLatin, QStringLiteral("Zo\u00eb\u20ac")},
      {"utf-16 with a mark", utf16(game(QStringLiteral("Cup"), QStringLiteral("\u00c5se"))),
       QStringLiteral("Cup"), QStringLiteral("\u00c5se")},
      {"broken utf-8 behind a mark",
       "\xEF\xBB\xBF" + game(QStringLiteral("Cup"), QStringLiteral("BadFF")).replace("BadFF", "Bad\xFF"),
       QStringLiteral("Cup"), QStringLiteral("Bad\ufffd")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString pbn = Path(QStringLiteral("coded.pbn"));
    ASSERT_TRUE(WriteText(pbn, c.bytes));
    // Removing the earlier deal file makes each case a first conversion of coded.pbn.
    QFile::remove(Path(QStringLiteral("coded.sql")));
    TBridgeINI file(pbn, false);
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(file.ReadGameField(QStringLiteral("1"), QStringLiteral("North"), QString()), c.north);
    // EXPECT_TRUE with == avoids printing the megabyte-long events when the check fails.
    EXPECT_TRUE(file.ReadGameField(QStringLiteral("1"), QStringLiteral("Event"), QString()) == c.event);
    EXPECT_EQ(file.CountRows(QStringLiteral("Game")), 1);
  }
}

// A Polish user's old file, neither UTF-8 nor marked, reads in his code page.
TEST_F(OpenDealFileTest, SourceNotInUtf8ReadsInTheUsersCodePage) {
  for (const char* codePage : {"windows-1250", "Big5"}) {
    SCOPED_TRACE(codePage);
    // A Chinese name for Big5 and a Polish name for windows-1250, each written in characters that
    // code page can encode.
    const QString north = QString::fromUtf8(QByteArray(codePage) == "Big5" ? "\u738b\u5efa\u6c11"
                                                                           : "\u0141ukasz \u015awi\u0105tek");
    QStringEncoder encode(codePage);
    // The PBN text is encoded into the code page's bytes, with no mark to tell the reader.
    const QByteArray bytes = encode(QString::fromUtf8(
        PbnGame(1, north, QStringLiteral("4S"), QStringLiteral("N"), QStringLiteral("10"))));
    // Makes the code page the system's for the conversion only.
    platform::InitSystemCodePage(QString::fromLatin1(codePage));
    const QString pbn = Path(QStringLiteral("coded.pbn"));
    ASSERT_TRUE(WriteText(pbn, bytes));
    QFile::remove(Path(QStringLiteral("coded.sql")));
    TBridgeINI file(pbn, false);
    // Restored before the assertions, so a failing ASSERT cannot leave the other code page in
    // force for later tests.
    platform::InitSystemCodePage(QStringLiteral("1252"));
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(file.ReadGameField(QStringLiteral("1"), QStringLiteral("North"), QString()), north);
  }
}

// A deal file of the given games, all with the same deal, opened as the current file.
std::unique_ptr<TBridgeINI> SameDealFile(const QString& pbn, const QList<QByteArray>& games) {
  QByteArray text;
  for (const QByteArray& game : games) text += game;
  // Returns nullptr when the text cannot be written, which the callers' ASSERT catches.
  if (!WriteText(pbn, text)) return nullptr;
  return std::make_unique<TBridgeINI>(pbn, false);
}

void MakeCurrent(TBridgeINI& file, const QString& id) {
  file.CurrentGame.ID = id;
  // The deal is read from the game's row, as FindSameDeals compares it with other games.
  file.CurrentGame.Deal = file.ReadGameField(id, QStringLiteral("Deal"), QString());
  // Room is cleared so the room FindSameDeals assigns is the one that shows.
  file.CurrentGame.Room.clear();
}

TEST_F(OpenDealFileTest, TablesOfOneDealGetRoomsAndTheOtherTableResult) {
  // Two games of board 1 with the same deal: 4S by N making 10, and 3NT doubled by E making 7.
  auto file = SameDealFile(
      Path(QStringLiteral("two.pbn")),
      {PbnGame(1, QStringLiteral("Nina"), QStringLiteral("4S"), QStringLiteral("N"), QStringLiteral("10")),
       PbnGame(1, QStringLiteral("Ned"), QStringLiteral("3NTX"), QStringLiteral("E"), QStringLiteral("7"))});
  ASSERT_TRUE(file && file->IsValid());
  feedback_.clear();
  const QStringList ids = {file->ReadGameField(QStringLiteral("1"), QStringLiteral("ID"), QString()),
                           file->ReadGameField(QStringLiteral("2"), QStringLiteral("ID"), QString())};
  ASSERT_EQ(ids, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

  MakeCurrent(*file, QStringLiteral("2"));
  file->FindSameDeals();
  // The tables are listed in ID order, with the current game at index 1.
  EXPECT_EQ(file->CurrentGame.TableIDs, ids);
  EXPECT_EQ(file->TableIndex, 1);
  // The first table by ID is Open and the other is Closed; the current record's Room is updated to
  // match.
  EXPECT_EQ(file->ReadGameField(QStringLiteral("1"), QStringLiteral("Room"), QString()),
            QStringLiteral("Open"));
  EXPECT_EQ(file->ReadGameField(QStringLiteral("2"), QStringLiteral("Room"), QString()),
            QStringLiteral("Closed"));
  EXPECT_EQ(file->CurrentGame.Room, QStringLiteral("Closed"));
  EXPECT_EQ(file->TeamNames[0], QStringLiteral("Nina"));
  EXPECT_EQ(file->TeamNames[1], QStringLiteral("Ned"));

  // For game 2 the other table is game 1.
  ASSERT_TRUE(file->GetOtherTableResult());
  EXPECT_EQ(file->OtherContractCode, 6 + 5 * 3);  // 4 spades
  EXPECT_EQ(file->OtherDeclarer, North);
  EXPECT_EQ(file->OtherResult, 10);

  // Stepping to the other table of the deal reuses the list.
  MakeCurrent(*file, QStringLiteral("1"));
  file->FindSameDeals();
  EXPECT_EQ(file->TableIndex, 0);
  ASSERT_TRUE(file->GetOtherTableResult());
  // From game 1 the other table is game 2's 3NT doubled by East.
  EXPECT_EQ(file->OtherContractCode, 7 + 5 * 2 + 36);  // 3NT doubled
  EXPECT_EQ(file->OtherDeclarer, East);
  EXPECT_EQ(file->OtherResult, 7);

  // Team names in the game's data win over the North players; East-West bottom
  // players see their own team first.
  ASSERT_TRUE(file->WriteData(QStringLiteral("1"), QStringLiteral("TeamNS"), QStringLiteral("Lions")));
  ASSERT_TRUE(file->WriteData(QStringLiteral("1"), QStringLiteral("TeamEW"), QStringLiteral("Tigers")));
  // TeamNS and TeamEW stored in game 1's data replace the North players' names.
  file->GetTeamNames();
  EXPECT_EQ(file->TeamNS, QStringLiteral("Lions"));
  EXPECT_EQ(file->TeamNames[0], QStringLiteral("Lions"));
  EXPECT_EQ(file->TeamNames[1], QStringLiteral("Tigers"));
}

TEST_F(OpenDealFileTest, ThreeTablesGiveOneOpenRoomAndNoOtherTableResult) {
  auto file = SameDealFile(
      Path(QStringLiteral("three.pbn")),
      {PbnGame(1, QStringLiteral("A"), QStringLiteral("4S"), QStringLiteral("N"), QStringLiteral("10")),
       PbnGame(1, QStringLiteral("B"), QStringLiteral("4H"), QStringLiteral("S"), QStringLiteral("9")),
       PbnGame(1, QStringLiteral("C"), QStringLiteral("5C"), QStringLiteral("N"), QStringLiteral("11"))});
  ASSERT_TRUE(file && file->IsValid());
  feedback_.clear();
  MakeCurrent(*file, QStringLiteral("1"));
  // Values no real result has, to show that a failing GetOtherTableResult leaves them as they
  // were.
  file->OtherContractCode = 99;
  file->OtherResult = -5;
  file->FindSameDeals();
  EXPECT_EQ(file->CurrentGame.TableIDs.size(), 3);
  const QStringList rooms = {file->ReadGameField(QStringLiteral("1"), QStringLiteral("Room"), QString()),
                             file->ReadGameField(QStringLiteral("2"), QStringLiteral("Room"), QString()),
                             file->ReadGameField(QStringLiteral("3"), QStringLiteral("Room"), QString())};
  // With three tables, only the first is Open.
  EXPECT_EQ(rooms, (QStringList{QStringLiteral("Open"), QStringLiteral("Closed"), QStringLiteral("Closed")}));
  EXPECT_FALSE(file->GetOtherTableResult());
  EXPECT_EQ(file->OtherContractCode, 99);
  EXPECT_EQ(file->OtherResult, -5);

  // A current game that is none of the tables has no other table either.
  auto two = SameDealFile(
      Path(QStringLiteral("pair.pbn")),
      {PbnGame(1, QStringLiteral("A"), QStringLiteral("4S"), QStringLiteral("N"), QStringLiteral("10")),
       PbnGame(1, QStringLiteral("B"), QStringLiteral("4H"), QStringLiteral("S"), QStringLiteral("9"))});
  ASSERT_TRUE(two && two->IsValid());
  MakeCurrent(*two, QStringLiteral("1"));
  two->FindSameDeals();
  // The current game's ID is changed to one that is none of the tables after the list was built.
  two->CurrentGame.ID = QStringLiteral("77");
  two->FindSameDeals();
  // -1 marks a current game that is not among the tables.
  EXPECT_EQ(two->TableIndex, -1);
  EXPECT_FALSE(two->GetOtherTableResult());
}

// The rooms of every deal are named once a deal is shown, also when the one deal
// held by two games is far from the one shown, and when that second table was
// written only after the file was opened and found to hold no deal twice.
TEST_F(OpenDealFileTest, OneDealOfTwoTablesAmongManyGetsItsRooms) {
  // The second table of deal 1500 is either written after opening as a new game, or made from game
  // 1999 by changing its deal.
  for (const bool writtenAfterOpening : {false, true}) {
    SCOPED_TRACE(writtenAfterOpening);
    const QString name = Path(QStringLiteral("many.sql"));
    QFile::remove(name);
    {
      TBDB made(name, false);
      ASSERT_TRUE(made.IsValid());
      // 2000 games with distinct deals N:1..N:2000 and Room '?', so no deal has two tables at
      // first.
      ASSERT_TRUE(made.Connection.Execute(
          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                         "INSERT INTO Game (ID, Date, South, North, Deal, Room, Lead) "
                         "SELECT i, '2020.01.02', 'S' || i, 'N' || i, 'N:' || i, '?', 'X' FROM n")));
      ASSERT_TRUE(made.Commit());
    }
    TBridgeINI file(name, true);
    ASSERT_TRUE(file.IsValid());
    TFillRecord record;
    if (writtenAfterOpening) {
      // A second table of deal 1500, as an import into the open file writes it.
      ASSERT_TRUE(
          file.SetTag(QStringLiteral("2001"), QStringLiteral("Deal"), record, QStringLiteral("N:1500")));
      ASSERT_TRUE(
          file.SetTag(QStringLiteral("2001"), QStringLiteral("North"), record, QStringLiteral("Nick")));
      ASSERT_TRUE(file.WriteGame(QStringLiteral("2001"), record, true));
    } else {
      ASSERT_TRUE(
          file.UpdateGameField(QStringLiteral("1999"), QStringLiteral("Deal"), QStringLiteral("N:1500")));
    }
    const QString second = writtenAfterOpening ? QStringLiteral("2001") : QStringLiteral("1999");
    MakeCurrent(file, QStringLiteral("1"));
    file.FindSameDeals();
    // Game 1 is shown and its deal has only itself as table, yet the rooms of deal 1500 are set
    // too.
    EXPECT_EQ(file.CurrentGame.TableIDs, QStringList{QStringLiteral("1")});
    EXPECT_EQ(file.ReadGameField(QStringLiteral("1500"), QStringLiteral("Room"), QString()),
              QStringLiteral("Open"));
    EXPECT_EQ(file.ReadGameField(second, QStringLiteral("Room"), QString()), QStringLiteral("Closed"));
    // Deals of one table keep no room.
    EXPECT_EQ(file.ReadGameField(QStringLiteral("1"), QStringLiteral("Room"), QString()), QString());
    EXPECT_EQ(file.ReadGameField(QStringLiteral("1501"), QStringLiteral("Room"), QString()), QString());
  }
}

TEST_F(OpenDealFileTest, GamesWithoutADealAreNoTablesOfOneDeal) {
  auto file = SameDealFile(
      Path(QStringLiteral("nodeal.pbn")),
      {PbnGame(1, QStringLiteral("A"), QStringLiteral("4S"), QStringLiteral("N"), QStringLiteral("10")),
       PbnGame(2, QStringLiteral("B"), QStringLiteral("4H"), QStringLiteral("S"), QStringLiteral("9"))});
  ASSERT_TRUE(file && file->IsValid());
  for (const QString& id : {QStringLiteral("1"), QStringLiteral("2")}) {
    // A Deal of "?" means the game has no known deal, so the two games share none.
    ASSERT_TRUE(file->UpdateGameField(id, QStringLiteral("Deal"), QStringLiteral("?")));
  }
  for (const QString& id : {QStringLiteral("1"), QStringLiteral("2")}) {
    SCOPED_TRACE(id.toStdString());
    MakeCurrent(*file, id);
    file->FindSameDeals();
    // Each game is its own only table, at index 0.
    EXPECT_EQ(file->CurrentGame.TableIDs, QStringList{id});
    EXPECT_EQ(file->TableIndex, 0);
  }
  EXPECT_EQ(file->ReadGameField(QStringLiteral("1"), QStringLiteral("Room"), QString()), QString());
  EXPECT_EQ(file->ReadGameField(QStringLiteral("2"), QStringLiteral("Room"), QString()), QString());
}

TEST_F(OpenDealFileTest, OptimumIsStoredInEveryTableOfTheDeal) {
  auto file = SameDealFile(
      Path(QStringLiteral("opt.pbn")),
      {PbnGame(1, QStringLiteral("A"), QStringLiteral("4S"), QStringLiteral("N"), QStringLiteral("10")),
       PbnGame(1, QStringLiteral("B"), QStringLiteral("4H"), QStringLiteral("S"), QStringLiteral("9"))});
  ASSERT_TRUE(file && file->IsValid());
  feedback_.clear();
  MakeCurrent(*file, QStringLiteral("1"));
  file->FindSameDeals();
  for (int seat = 0; seat < 4; ++seat)
    for (int strain = 0; strain < 5; ++strain) file->CurrentGame.DDTable[seat][strain] = (seat % 2) ? 0 : 13;
  file->CurrentGame.OptimumResult = QStringLiteral("7NTNS");
  file->CurrentGame.OptimumScore = QStringLiteral("NS 1520");
  file->SaveOptimumToSameDeals();
  for (const QString& id : {QStringLiteral("1"), QStringLiteral("2")}) {
    SCOPED_TRACE(id.toStdString());
    // "7NTNS" is stored as "7N NS".
    EXPECT_EQ(file->ReadGameField(id, QStringLiteral("OptimumResult"), QString()), QStringLiteral("7N NS"));
    EXPECT_EQ(file->ReadGameField(id, QStringLiteral("OptimumScore"), QString()), QStringLiteral("NS 1520"));
    // One hex digit per trick count, seat by seat with five strains each: 13 is D, so seats 0 and
    // 2 give DDDDD and seats 1 and 3 give 00000.
    EXPECT_EQ(file->ReadGameField(id, QStringLiteral("OptimumResultTable"), QString()),
              QStringLiteral("DDDDD00000DDDDD00000"));
  }
}

TEST_F(OpenDealFileTest, NotesPlayNotesAndPlayerNames) {
  auto file = SameDealFile(
      Path(QStringLiteral("notes.pbn")),
      {PbnGame(1, QStringLiteral("Nina"), QStringLiteral("4S"), QStringLiteral("N"), QStringLiteral("10"))});
  ASSERT_TRUE(file && file->IsValid());
  feedback_.clear();
  file->CurrentGame.ID = QStringLiteral("1");
  // Notes for game 1 with keys in mixed case, and one for game 2 that must stay out.
  ASSERT_TRUE(file->WriteData(QStringLiteral("1"), QStringLiteral("Note3"), QStringLiteral("transfer")));
  ASSERT_TRUE(file->WriteData(QStringLiteral("1"), QStringLiteral("note12"), QStringLiteral("any shape")));
  ASSERT_TRUE(file->WriteData(QStringLiteral("1"), QStringLiteral("PlayNote2"), QStringLiteral("ducks")));
  ASSERT_TRUE(file->WriteData(QStringLiteral("1"), QStringLiteral("PlayNote10"), QStringLiteral("squeeze")));
  ASSERT_TRUE(file->WriteData(QStringLiteral("2"), QStringLiteral("Note1"), QStringLiteral("other game")));
  file->LoadNotes();
  QStringList notes = file->Notes;
  notes.sort();
  // Note numbers are padded to two digits; the list is sorted first, since the test does not rely
  // on the order of Notes.
  EXPECT_EQ(notes, (QStringList{QStringLiteral("03:transfer"), QStringLiteral("12:any shape")}));
  file->LoadPlayNotes();
  // Compared unsorted; the expected order puts 10 before 2, as texts sort.
  EXPECT_EQ(file->PlayNotes, (QStringList{QStringLiteral("10=squeeze"), QStringLiteral("2=ducks")}));

  // Another game's names come from its row; the current game's from the record.
  file->CurrentGame.ID = QStringLiteral("9");
  tPlayerNames names;
  file->GetPlayerNames(QStringLiteral("1"), names);
  EXPECT_EQ(names, (tPlayerNames{QStringLiteral("Nina"), QStringLiteral("E1"), QStringLiteral("S1"),
                                 QStringLiteral("W1")}));
  file->CurrentGame.North = QStringLiteral("Record");
  file->GetPlayerNames(QStringLiteral("9"), names);
  // The current game's names come from the record, not from the file.
  EXPECT_EQ(names[0], QStringLiteral("Record"));
  // An ID with no game gives "-" for all four seats.
  file->GetPlayerNames(QStringLiteral("42"), names);
  EXPECT_EQ(names, (tPlayerNames{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                                 QStringLiteral("-")}));
}

TEST_F(OpenDealFileTest, ReportErrorsShowsTheCountAndFourLines) {
  auto file = SameDealFile(
      Path(QStringLiteral("errors.pbn")),
      {PbnGame(1, QStringLiteral("Nina"), QStringLiteral("4S"), QStringLiteral("N"), QStringLiteral("10"))});
  ASSERT_TRUE(file && file->IsValid());
  feedback_.clear();
  // Six errors, two more than the four lines the report shows.
  for (int i = 1; i <= 6; ++i) file->Errors << QStringLiteral("line %1").arg(i);
  QStringList report;
  file->ReportErrors(&report);
  ASSERT_EQ(report.size(), 1);
  // The count leads the text, which names the deal file errors.sql rather than the errors.pbn that
  // was opened.
  EXPECT_TRUE(report[0].startsWith(QStringLiteral("6 errors found in errors.sql")));
  EXPECT_TRUE(report[0].contains(QStringLiteral("line 4")));
  EXPECT_FALSE(report[0].contains(QStringLiteral("line 5")));
  // Reporting empties the error list.
  EXPECT_TRUE(file->Errors.isEmpty());
  file->Errors << QStringLiteral("once");
  // Without a list, the report goes to the user through the feedback.
  file->ReportErrors(nullptr);
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(feedback_.texts()[0].startsWith(QStringLiteral("1 errors found in errors.sql")));
}

TEST_F(OpenDealFileTest, AuctionGridIsStoredOnlyWhenEveryCallIsLegal) {
  auto file = SameDealFile(
      Path(QStringLiteral("grid.pbn")),
      {PbnGame(1, QStringLiteral("Nina"), QStringLiteral("4S"), QStringLiteral("N"), QStringLiteral("10"))});
  ASSERT_TRUE(file && file->IsValid());
  feedback_.clear();
  // U+2014, an em dash, in the grid.
  const QString dash(QChar(0x2014));
  // Row 0 names the seats and row 1 is empty; the calls start in row 2, with the dash in West's
  // place before North's first call.
  const TAuctionGridCells good = {
      {QStringLiteral("W"), QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S")},
      {},
      {dash, QStringLiteral("1!S"), QStringLiteral("X"), QStringLiteral(" 2NT(1) ")},
      {QStringLiteral("Pass"), QStringLiteral("4!S"), QStringLiteral("Pass"), QStringLiteral("Pass")},
      {QStringLiteral("Pass"), QString(), QString(), QString()}};
  // False means nothing was refused. "1!S" loses its !, " 2NT(1) " is trimmed with the note
  // written as =1=, and the first entry is N, the seat of the first call.
  EXPECT_FALSE(file->SaveAuctionGrid(QStringLiteral("1"), good, 2));
  EXPECT_EQ(file->ReadGameField(QStringLiteral("1"), QStringLiteral("Auction"), QString()),
            QStringLiteral("N,1S,X,2NT=1=,Pass,4S,Pass,Pass,Pass"));
  EXPECT_TRUE(feedback_.texts().isEmpty());

  // Two illegal calls: an unknown strain, and a 9-level bid.
  TAuctionGridCells bad = good;
  bad[3][1] = QStringLiteral("4Z");
  bad[4][0] = QStringLiteral("9H");
  EXPECT_TRUE(file->SaveAuctionGrid(QStringLiteral("1"), bad, 2));
  // A refused grid stores nothing, so the earlier auction stays.
  EXPECT_EQ(file->ReadGameField(QStringLiteral("1"), QStringLiteral("Auction"), QString()),
            QStringLiteral("N,1S,X,2NT=1=,Pass,4S,Pass,Pass,Pass"));
  // Each bad call gets its own message: the call, then TrBadBids.
  EXPECT_EQ(feedback_.texts(),
            (QStringList{QStringLiteral("4Z\n") + TrBadBids, QStringLiteral("9H\n") + TrBadBids}));
}

TEST(OpenDealFileTexts, AuctionEnd) {
  struct Case {
    const char* id;
    QStringList calls;
    bool ended;
  };
  // Annotations such as "!" and notes such as "=1=" do not count as calls; "AP" ends an auction at
  // once.
  const Case cases[] = {
      {"three passes after a bid", {"1S", "Pass", "Pass", "Pass"}, true},
      {"too short", {"Pass", "Pass", "Pass"}, false},
      {"annotation skipped", {"1S", "Pass", "Pass", "!", "Pass"}, true},
      {"all pass mark", {"N", "1S", "X", "AP"}, true},
      {"pass with a note", {"1S", "Pass=1=", "Pass", "Pass"}, true},
      {"two passes", {"1S", "2S", "Pass", "Pass"}, false},
      {"bid at the end", {"Pass", "Pass", "Pass", "1C"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(TBridgeINI::IsAuctionEnded(c.calls), c.ended);
  }
}

TEST(OpenDealFileTexts, ContractAndNoteTexts) {
  const QList<QPair<QString, QString>> contracts = {{"4S", "4S"},        {"3T", "3NT"},     {"3T X", "3NT X"},
                                                    {"P", "P"},          {"Pass", "0Pass"}, {"3N X", "3NT X"},
                                                    {"4!H NS", "4H NS"}, {"", ""}};
  for (const auto& [in, out] : contracts) {
    SCOPED_TRACE(in.toStdString());
    QString r;
    TBridgeINI::PBNContractText(in, r);
    EXPECT_EQ(r, out);
  }
  // A note number of one or two digits is removed with its parentheses, leaving the blank before
  // the text; three digits, or no text behind the number, leave the note as it is.
  const QList<QPair<QString, QString>> notes = {{"(1) transfer", " transfer"},
                                                {"(12) long", " long"},
                                                {"(123) kept", "(123) kept"},
                                                {"(1)", "(1)"},
                                                {"plain text", "plain text"}};
  for (const auto& [in, out] : notes) {
    SCOPED_TRACE(in.toStdString());
    QString r;
    StripParenPrefix(in, r);
    EXPECT_EQ(r, out);
  }
  EXPECT_TRUE(IsAnnotation(QStringLiteral("!")));
  EXPECT_TRUE(IsAnnotation(QStringLiteral("=1=")));
  EXPECT_TRUE(IsAnnotation(QStringLiteral("?!")));
  EXPECT_FALSE(IsAnnotation(QStringLiteral("Pass")));
}

TEST(OpenDealFileTexts, TableSectionAsText) {
  QString text;
  // Header cells lose their quotes and the backslash codes after the names; rows lose their
  // quotes, and each CR LF or lone CR becomes one LF.
  TBridgeINI::TableToText(
      QStringLiteral(
          "Rank\\2R;PairId\\2R;\"Names\\-20L\"\r\n1 \"3\" \"Ann - Bob\"\r\n2 \"7\" \"Cid - Dan\"\r"),
      text);
  EXPECT_EQ(text, QStringLiteral("Rank PairId Names \n1 3 Ann - Bob\n2 7 Cid - Dan\n"));
}

}  // namespace

namespace {

QByteArray ManyGames(int count) {
  QByteArray text;
  for (int board = 1; board <= count; ++board) {
    // Games 1..count with Norths N1..Ncount, each 14 lines long, so they end up as distinct rows.
    text += PbnGame(board, QStringLiteral("N%1").arg(board), QStringLiteral("3NT"), QStringLiteral("S"),
                    QStringLiteral("9"));
  }
  return text;
}

}  // namespace

// Esc during a conversion stops it between lines. A first conversion keeps the games
// read until then; over an earlier deal file the earlier file stays as it was.
TEST_F(OpenDealFileTest, EscStopsAConversion) {
  const QString pbn = Path(QStringLiteral("many.pbn"));
  const QString sql = Path(QStringLiteral("many.sql"));
  // 300 games of 14 lines each: 4200 steps.
  ASSERT_TRUE(WriteText(pbn, ManyGames(300)));
  {
    RecordingProgress progress;
    // Esc at step 500 falls within about the 36th game.
    progress.escapeAt = 500;
    TBridgeINI file(pbn, false);
    // A first conversion that was stopped still opens, with the games read until then.
    ASSERT_TRUE(file.IsValid());
    const int games = file.CountRows(QStringLiteral("Game"));
    EXPECT_GT(games, 0);
    EXPECT_LT(games, 300);
    EXPECT_FALSE(progress.Visible());
    EXPECT_GT(progress.eventRounds, 0);
    ASSERT_EQ(feedback_.texts().size(), 1) << feedback_.texts().join(u'\n').toStdString();
    // The message gives the same number of games that the file holds.
    EXPECT_TRUE(feedback_.texts()[0].contains(QStringLiteral("was stopped after %1 games").arg(games)));
    EXPECT_EQ(file.ReadGameField(QStringLiteral("1"), QStringLiteral("North"), QString()),
              QStringLiteral("N1"));
  }
  // Esc stays set after a stop, so it is cleared before the next open.
  EscapePressed = false;
  { TBridgeINI whole(pbn, false); }
  const QByteArray before = FileBytes(sql);
  feedback_.clear();
  {
    RecordingProgress progress;
    progress.escapeAt = 500;
    TBridgeINI stopped(pbn, false);
    // Stopped over an earlier deal file, the open fails and the earlier file is kept.
    EXPECT_FALSE(stopped.IsValid());
    EXPECT_FALSE(progress.Visible());
  }
  EscapePressed = false;
  EXPECT_EQ(FileBytes(sql), before);
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();
  ASSERT_EQ(feedback_.texts().size(), 1);
  EXPECT_TRUE(feedback_.texts()[0].contains(QStringLiteral("was left as it was")));
}

// The settings for building the file fast are the file's own only while it is built:
// the converted deal file opens with the rollback journal on the disk.
TEST_F(OpenDealFileTest, ConvertedFileKeepsItsJournalOnDisk) {
  const QString pbn = Path(QStringLiteral("many.pbn"));
  ASSERT_TRUE(WriteText(pbn, ManyGames(20)));
  // Round 0 makes many.sql; round 1 converts again over it.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);  // a first conversion, then one over the deal file it made
    TBridgeINI file(pbn, false);
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(file.CountRows(QStringLiteral("Game")), 20);
    SqlQuery mode(file.Connection);
    ASSERT_TRUE(mode.Open(QStringLiteral("PRAGMA journal_mode")));
    // "delete" is SQLite's default rollback journal, and synchronous 2 is FULL: the fast settings
    // used while writing do not remain.
    EXPECT_EQ(mode.Text(0), QStringLiteral("delete"));
    mode.Close();
    ASSERT_TRUE(mode.Open(QStringLiteral("PRAGMA synchronous")));
    EXPECT_EQ(mode.Integer(0), 2);
    mode.Close();
  }
}

// A LIN file of one long line shows its progress by the part of the file read, and
// Esc stops it there too: the boards read until then are kept.
TEST_F(OpenDealFileTest, EscStopsALinConversionOfOneLongLine) {
  // One deal in LIN form; each board adds the same text, so the file is one line of 3000 boards.
  const QString deal = QStringLiteral("SJT9H982DQ532CQ83,SQ432HKJ76D64CJT4,S65HA53DJT7CAK762,");
  QByteArray text = "pn|a,b,c,d|";
  for (int board = 1; board <= 3000; ++board) {
    text += QStringLiteral("qx|o%1|md|3%2|sv|n|mb|1N|mb|p|mb|p|mb|p|mc|7|").arg(board).arg(deal).toUtf8();
  }
  const QString lin = Path(QStringLiteral("long.lin"));
  ASSERT_TRUE(WriteText(lin, text));
  {
    RecordingProgress progress;
    TBridgeINI whole(lin, false);
    ASSERT_TRUE(whole.IsValid());
    EXPECT_EQ(whole.CountRows(QStringLiteral("Game")), 3000);
    // Progress counts whole KiB of the file read, so its maximum is the size divided by 1024.
    EXPECT_EQ(progress.maxValue, int(text.size() / 1024));
    ASSERT_GT(progress.values.size(), 3);
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_LT(progress.values.front(), progress.values.back());
    EXPECT_FALSE(progress.Visible());
    // busy 0 shows that every busy cursor was taken away again.
    EXPECT_EQ(progress.busy, 0) << "the hourglass of the survey and the index is taken away";
    EXPECT_TRUE(feedback_.texts().isEmpty()) << feedback_.texts().join(u'\n').toStdString();
  }
  // Removing the deal file makes the next open a first conversion, which keeps what it read before
  // the stop.
  QFile::remove(Path(QStringLiteral("long.sql")));
  RecordingProgress progress;
  // Esc about a third of the way through the file.
  progress.escapeAt = int(text.size() / 1024 / 3);
  TBridgeINI stopped(lin, false);
  // Cleared at once, so a failed assertion below cannot leave Esc set for later tests.
  EscapePressed = false;
  ASSERT_TRUE(stopped.IsValid());
  const int games = stopped.CountRows(QStringLiteral("Game"));
  EXPECT_GT(games, 0);
  EXPECT_LT(games, 3000);
  EXPECT_FALSE(progress.Visible());
  ASSERT_EQ(feedback_.texts().size(), 1) << feedback_.texts().join(u'\n').toStdString();
  EXPECT_TRUE(feedback_.texts()[0].contains(QStringLiteral("was stopped after %1 games").arg(games)));
}
