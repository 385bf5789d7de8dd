// The notes of a deal as the comment window's rows, the check of edited rows, their
// store, and the page of an HTML comment.
#include "deals/deal_notes.h"
#include "common/fixtures.h"
#include "core/recording_feedback.h"
#include "deals/deal_db.h"
#include "deals/sqlite_db.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The suit symbols U+2660 and U+2665, which the \S and \H escapes become in the expected rows and
// HTML.
const QString kSpade = QString(QChar(0x2660));
const QString kHeart = QString(QChar(0x2665));

// Each test makes its own files under dir_; feedback_ gathers the messages given to the user and
// is cleared where a test counts them.
class DealNotesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // A deal file with the deal-file tables and the statements of Script.
  QString MakeFile(const QString& script, const QString& name = QStringLiteral("notes.sql")) {
    // Tests that make several files pass distinct names so each case starts from a new file; db is
    // local, so this connection lasts only until the return.
    const QString file = dir_.filePath(name);
    SqlDatabase db(file);
    // The three table scripts are joined and run in one Execute, before the case's own statements.
    EXPECT_TRUE(db.Execute(GameTableSQL() + DataTableSQL() + PlayerTableSQL()))
        << db.LastError().toStdString();
    EXPECT_TRUE(db.Execute(script)) << db.LastError().toStdString();
    EXPECT_TRUE(db.Commit());
    return file;
  }

  // Fixture scripts are read as UTF-8 from the notes fixture folder.
  QString FixtureScript(const QString& name) {
    QFile file(FixturePath(QStringLiteral("notes/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
  }

  // Key=Value of the deal's rows, as committed on disk.
  QStringList DataRows(const QString& file, const QString& id) {
    // A separate read-only connection, so only committed rows are seen. ORDER BY Key compares
    // bytes: 'Note1' < 'PlayNoteC4' < '_Event', as 'N' < 'P' < '_'. A failed Prepare, BindID or
    // Open gives an empty list.
    SqlDatabase db(file, SqlDatabase::OpenMode::ReadOnly);
    SqlQuery q(db);
    QStringList rows;
    if (q.Prepare(QStringLiteral("SELECT Key,Value FROM Data WHERE ID=?1 ORDER BY Key")) && q.BindID(1, id) &&
        q.Open())
      for (; !q.Eof(); q.Next()) rows << q.Text(0) + QLatin1Char('=') + q.Text(1);
    return rows;
  }

  QTemporaryDir dir_;
  RecordingFeedback feedback_;
};

// ---- the rows of a deal -------------------------------------------------------------

TEST_F(DealNotesTest, RowsOfTheGridFollowTheStoredNotes) {
  // data is the text after INSERT INTO Data VALUES; header is passed on to ReadNoteRows as its
  // third argument.
  struct Case {
    const char* id;
    const char* data;  // INSERT values for deal 7
    bool header;
    QStringList rows;
  };
  // Alert numbers are read as integers, so Note1 and Note01 both show (1) and Note10 sorts after
  // Note2. A stored '3:' or '(3)' prefix gives way to the shown number, and only the text after it
  // is kept, blank included. An unknown escape loses its backslash (\x gives x). Each section ends
  // with a ' ' row. Tag comments are split as comma text without quotes, under their key less the
  // underscore. Leading '%' header lines are dropped and later ones kept; a header of only such
  // lines gives no section.
  const QList<Case> cases = {
      {"no notes", "", false, {"[Alerts]", " ", "[PlayNotes]", " "}},
      {"Note1 and Note01 both (1)",
       "(7,'Note1','one'),(7,'Note01','zero one')",
       false,
       {"[Alerts]", "(1) one", "(1) zero one", " ", "[PlayNotes]", " "}},
      {"numbers sort 1 2 10",
       "(7,'Note10','ten'),(7,'Note2','two'),(7,'Note1','one')",
       false,
       {"[Alerts]", "(1) one", "(2) two", "(10) ten", " ", "[PlayNotes]", " "}},
      {"colon form", "(7,'Note3','3:Stayman')", false, {"[Alerts]", "(3) Stayman", " ", "[PlayNotes]", " "}},
      {"parenthesis form",
       "(7,'Note3','(3)Stayman')",
       false,
       {"[Alerts]", "(3) Stayman", " ", "[PlayNotes]", " "}},
      {"parenthesis and blank keeps the blank",
       "(7,'Note3','(3) Stayman')",
       false,
       {"[Alerts]", "(3)  Stayman", " ", "[PlayNotes]", " "}},
      {"escapes in alerts",
       "(7,'Note4','shows \\S and \\x')",
       false,
       {"[Alerts]", "(4) shows " + kSpade + " and x", " ", "[PlayNotes]", " "}},
      {"play notes in key order",
       "(7,'PlayNoteS3','low'),(7,'PlayNoteHA','ace')",
       false,
       {"[Alerts]", " ", "[PlayNotes]", "!HA ace", "!S3 low", " "}},
      {"tag comments as their lines",
       "(7,'_Event','\"club night\",second'),(7,'_Score','\"\\H good\"')",
       false,
       {"[Alerts]", " ", "[PlayNotes]", " ", "[Event]", "club night", "second", "[Score]", kHeart + " good"}},
      {"header without its % lines",
       "(7,'_HEADER','\"% PBN 2.1\",\"% EXPORT\",\"first line\",\"% kept after\"')",
       true,
       {"[Header]", "first line", "% kept after", " ", "[Alerts]", " ", "[PlayNotes]", " "}},
      {"header of only % lines gives no section",
       "(7,'_HEADER','\"% PBN 2.1\",\"% EXPORT\"')",
       true,
       {"[Alerts]", " ", "[PlayNotes]", " "}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Game 7 always exists; Data rows are inserted only when the case has any.
    QString script = QStringLiteral("INSERT INTO Game (ID,Board) VALUES (7,'1');");
    if (qstrlen(c.data) > 0)
      script += QStringLiteral("INSERT INTO Data VALUES ") + QString::fromUtf8(c.data) + ';';
    // n gives each case its own file name.
    const QString file = MakeFile(script, QStringLiteral("rows%1.sql").arg(n++));
    TBDB db(file, false);
    ASSERT_TRUE(db.IsValid());
    // The fourth argument is false here, so the tag comments are read as sections of their own.
    EXPECT_EQ(ReadNoteRows(db, QStringLiteral("7"), c.header, false), c.rows);
  }
}

TEST_F(DealNotesTest, HtmlModeLeavesTheTagCommentsOut) {
  const QString file =
      MakeFile(QStringLiteral("INSERT INTO Game (ID,Board) VALUES (7,'1');"
                              "INSERT INTO Data VALUES (7,'_Event','x'),(7,'Note1','one');"));
  // With the fourth argument true, the _Event row gives no [Event] section, while alerts and play
  // notes read as before.
  TBDB db(file, false);
  EXPECT_EQ(ReadNoteRows(db, QStringLiteral("7"), false, true),
            QStringList({"[Alerts]", "(1) one", " ", "[PlayNotes]", " "}));
}

// ---- the check of edited rows -------------------------------------------------------

TEST_F(DealNotesTest, EditedRowsArePlannedOrRejected) {
  // Each rejection is a message from texts, then CR LF, then the row it concerns.
  const TNotesTexts texts;
  using W = QList<QPair<QString, QString>>;
  struct Case {
    const char* id;
    QStringList rows;
    W writes;  // alerts and play notes (tag rows checked separately)
    QStringList rejected;
  };
  // Alerts need '(n) text' with a number. Play notes need '!', a card and text: '!S3' alone fails,
  // the card is upper-cased, a bare number such as '!2' is kept as a key, and the InvalidCard
  // message shows the row without its '!'. Rows above the first tag line and unknown tag lines are
  // rejected; rows after an unknown tag line are still checked as alerts, and NoValidTags comes
  // last. Blank and [Header] rows write nothing. Valid rows are planned even when others are
  // rejected.
  const QList<Case> cases = {
      {"alert stored by its number", {"[Alerts]", "(12) Lebensohl"}, W{{"Note12", "Lebensohl"}}, {}},
      {"alert without parentheses",
       {"[Alerts]", "12 Lebensohl"},
       W{},
       {texts.AlertFormat + "\r\n12 Lebensohl"}},
      {"alert with an empty number", {"[Alerts]", "() x"}, W{}, {texts.AlertFormat + "\r\n() x"}},
      {"blank alert rows skipped", {"[Alerts]", " ", ""}, W{}, {}},
      {"play note of three characters", {"[PlayNotes]", "!S3"}, W{}, {texts.PlayNoteFormat + "\r\n!S3"}},
      {"play note stored by its card", {"[PlayNotes]", "!S3 good"}, W{{"PlayNoteS3", "good"}}, {}},
      {"play note card upper-cased",
       {"[PlayNotes]", "!s3 good", "!hq queen"},
       W{{"PlayNoteS3", "good"}, {"PlayNoteHQ", "queen"}},
       {}},
      {"play note of no card", {"[PlayNotes]", "!X3 good"}, W{}, {texts.InvalidCard + "\r\nX3 good"}},
      {"numbered play note of a PBN file kept",
       {"[PlayNotes]", "!2 from the file"},
       W{{"PlayNote2", "from the file"}},
       {}},
      {"tag lines without regard to case",
       {"[alerts]", "(1) a", "[PLAYNOTES]", "!CA b"},
       W{{"Note1", "a"}, {"PlayNoteCA", "b"}},
       {}},
      {"rows above the first tag line",
       {"stray", " ", "[Alerts]", "(1) a"},
       W{{"Note1", "a"}},
       {texts.TopError + "\r\nstray"}},
      {"unknown tag line",
       {"[Alerts]", "(1) a", "[Ev]", "x"},
       W{{"Note1", "a"}},
       {texts.IllegalComment + "\r\n[Ev]", texts.AlertFormat + "\r\nx", texts.NoValidTags}},
      {"header rows are never written", {"[Header]", "% PBN", "[Alerts]"}, W{}, {}},
      {"every rejected row named",
       {"[Alerts]", "bad one", "(2) fine", "bad two"},
       W{{"Note2", "fine"}},
       {texts.AlertFormat + "\r\nbad one", texts.AlertFormat + "\r\nbad two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // texts supplies the message heads that Rejected is compared against.
    const TNotesPlan plan = PlanNoteRows(c.rows, true, texts);
    EXPECT_EQ(plan.Writes, c.writes);
    EXPECT_EQ(plan.Rejected, c.rejected);
    EXPECT_TRUE(plan.ClearedKeys.isEmpty());  // HtmlMode: tag comments untouched
  }
}

TEST_F(DealNotesTest, TagSectionsAreStoredAsCommaTextOfTheirRows) {
  // Trace: '[event]' is stored as _Event, and its rows 'club night' and '' become the comma text
  // "club night", with quotes around the text that has a blank and an empty last field; '[Score]'
  // with 'x' gives x unquoted, and the blank alert row writes nothing.
  const TNotesPlan plan = PlanNoteRows({"[Alerts]", " ", "[event]", "club night", "", "[Score]", "x"}, false);
  ASSERT_TRUE(plan.Valid());
  // With tag comments in the plan, it lists 19 keys to clear.
  EXPECT_EQ(plan.ClearedKeys.size(), 19);
  const QList<QPair<QString, QString>> writes = {{"_Event", "\"club night\","}, {"_Score", "x"}};
  EXPECT_EQ(plan.Writes, writes);
}

// ---- the store ----------------------------------------------------------------------

TEST_F(DealNotesTest, SavingUnderAnIdThatReadsAsSqlKeepsTheOtherDealsNotes) {
  // The fixture holds deals 1 and 2 and one stored under the ID text '1 OR 1=1'. Spliced into a
  // WHERE on ID, that text would match every deal; the other deals' notes staying as they were
  // shows the ID goes in as one value.
  const QString file = MakeFile(FixtureScript(QStringLiteral("injected_id.txt")));
  const QString id = QStringLiteral("1 OR 1=1");
  {
    TBDB db(file, false);
    ASSERT_TRUE(db.IsValid());
    EXPECT_EQ(ReadNoteRows(db, id, false, false),
              QStringList({"[Alerts]", "(1) Multi", " ", "[PlayNotes]", "!D2 a signal", " "}));
    const TNotesPlan plan = PlanNoteRows({"[Alerts]", "(2) Weak", "[PlayNotes]", "!C4 count"}, false);
    // The save replaces that deal's notes: its old Note1 and PlayNoteD2 are gone afterwards.
    ASSERT_TRUE(SaveNoteRows(db, id, plan));
  }
  EXPECT_EQ(DataRows(file, id), QStringList({"Note2=Weak", "PlayNoteC4=count"}));
  EXPECT_EQ(DataRows(file, QStringLiteral("1")), QStringList({"Note1=Stayman", "PlayNoteS3=low from three"}));
  EXPECT_EQ(DataRows(file, QStringLiteral("2")),
            QStringList({"Note1=Transfer", "PlayNoteHA=ace first", "_Event=\"club night\""}));
}

// '!Z9 bad' is not a card, so the whole plan is invalid and the valid '(1) changed' row is not
// written either.
TEST_F(DealNotesTest, ARejectedRowWritesNothing) {
  const QString file = MakeFile(FixtureScript(QStringLiteral("injected_id.txt")));
  const QStringList before = DataRows(file, QStringLiteral("2"));
  {
    TBDB db(file, false);
    const TNotesPlan plan = PlanNoteRows({"[Alerts]", "(1) changed", "[PlayNotes]", "!Z9 bad"}, false);
    EXPECT_FALSE(plan.Valid());
    EXPECT_FALSE(SaveNoteRows(db, QStringLiteral("2"), plan));
  }
  EXPECT_EQ(DataRows(file, QStringLiteral("2")), before);
}

// One transaction: a write refused half-way (here by a trigger, as a full disk would)
// takes back the deletions before it, and the user is told.
TEST_F(DealNotesTest, AFailedWriteLeavesTheNotesAsTheyWere) {
  // The first trigger refuses only the PlayNoteC4 insert, so other writes of the save may already
  // have run; the second refuses every deletion from Data.
  const struct {
    const char* id;
    const char* trigger;
  } cases[] = {
      {"refused write",
       "CREATE TRIGGER refuse BEFORE INSERT ON Data WHEN NEW.Key='PlayNoteC4' BEGIN SELECT "
       "RAISE(ABORT,'refused'); "
       "END;"},
      {"refused delete",
       "CREATE TRIGGER refuse BEFORE DELETE ON Data BEGIN SELECT RAISE(ABORT,'refused'); END;"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    feedback_.clear();
    const QString file =
        MakeFile(FixtureScript(QStringLiteral("injected_id.txt")) + QString::fromUtf8(c.trigger),
                 QStringLiteral("refused%1.sql").arg(n++));
    const QStringList before = DataRows(file, QStringLiteral("2"));
    {
      TBDB db(file, false);
      ASSERT_TRUE(db.IsValid());
      const TNotesPlan plan = PlanNoteRows({"[Alerts]", "(2) Weak", "[PlayNotes]", "!C4 count"}, false);
      ASSERT_TRUE(plan.Valid());
      EXPECT_FALSE(SaveNoteRows(db, QStringLiteral("2"), plan));
      // A failed save gives the user one message.
      EXPECT_EQ(feedback_.messages().size(), 1);
      EXPECT_TRUE(db.Commit());  // nothing of the save is left to commit
    }
    // Read on a separate read-only connection after db is gone, so this is what was committed.
    EXPECT_EQ(DataRows(file, QStringLiteral("2")), before);
  }
}

// The stored key is _EVENT; saving [Event] leaves the single row _Event=new, so the old key is
// found without regard to case and deleted.
TEST_F(DealNotesTest, ATagCommentStoredInAnotherCaseIsReplacedNotDoubled) {
  const QString file =
      MakeFile(QStringLiteral("INSERT INTO Game (ID,Board) VALUES (7,'1');"
                              "INSERT INTO Data VALUES (7,'_EVENT','old');"));
  {
    TBDB db(file, false);
    ASSERT_TRUE(SaveNoteRows(db, QStringLiteral("7"), PlanNoteRows({"[Event]", "new"}, false)));
  }
  EXPECT_EQ(DataRows(file, QStringLiteral("7")), QStringList({"_Event=new"}));
}

// ---- the HTML comment -----------------------------------------------------------------

TEST(CommentHtml, SuitEscapesBecomeColouredSymbols) {
  // Suit escapes take either case (\h as \H); \NT and \N both give the NT span. An unknown escape
  // such as \x is left as written, as is the \S after it on that line, and a trailing backslash
  // stays.
  const QString spade = QStringLiteral("<Font face=Arial color=Black>") + kSpade + QStringLiteral("</font>");
  const QString heart = QStringLiteral("<Font face=Arial color=Red>") + kHeart + QStringLiteral("</font>");
  const QString nt = QStringLiteral(
      "<span style=\"vertical-align:super;\"><Font face=Arial color=navy size=\"-2\">NT</font></span>");
  const struct {
    const char* line;
    QString html;
  } cases[] = {
      {"3\\S and 2\\h", "3" + spade + " and 2" + heart},
      {"1\\NT opens", "1" + nt + " opens"},
      {"a\\x \\S", "a\\x \\S"},
      {"end\\", "end\\"},
      {"\\N", nt},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SuitEscapesToHtml(QString::fromUtf8(c.line)), c.html);
  }
}

TEST(CommentHtml, OnlyTheLinesBetweenTheFirstAndTheLastAreShown) {
  // The first and last lines are dropped and the rest joined with no separator in one paragraph,
  // so one or two lines give an empty <p></p>.
  EXPECT_EQ(CommentHtmlBody(CommentLines(QStringLiteral("only"))),
            QStringLiteral("<p></p><br /></body></HTML>"));
  EXPECT_EQ(CommentHtmlBody(CommentLines(QStringLiteral("a\r\nb"))),
            QStringLiteral("<p></p><br /></body></HTML>"));
  // Text with CR LF is split on CR LF.
  EXPECT_EQ(CommentLines(QStringLiteral("{\r\nmiddle line\r\n}")), QStringList({"{", "middle line", "}"}));
  // Without CR LF the text is comma text, as the readers store commentary.
  EXPECT_EQ(CommentLines(QStringLiteral("{,\"one line\",}")), QStringList({"{", "one line", "}"}));
  EXPECT_EQ(CommentHtmlBody({"{", "x", "y", "}"}), QStringLiteral("<p>xy</p><br /></body></HTML>"));
}

TEST(CommentHtml, HeadTakesTheStyleTextWithFontAsFontFace) {
  // Each 'font:' in any case becomes 'FONT-FACE:', and the tab before it a blank; empty input
  // gives the built-in style.
  EXPECT_EQ(CommentHeadContent(QStringLiteral("<style>p {font: Arial;\tFont:x}</style>")),
            QStringLiteral("<style>p {FONT-FACE: Arial; FONT-FACE:x}</style>"));
  EXPECT_TRUE(CommentHeadContent(QString()).startsWith(QStringLiteral("<style>p   {margin-top:0;")));
}

// Only the file name of the value is used, looked up in the deal file's folder: '../outside.css',
// 'C:\styles\ok.css' and '/etc/ok.css' all resolve inside deals, so outside.css is reported
// missing there. '..', 'Comment' and '' give no path and no text without being missing. Line
// breaks are removed, so the ok.css bytes read as 'p { color: blue}'.
TEST_F(DealNotesTest, StyleSheetIsOnlyAFileNameInTheDealFilesFolder) {
  QDir(dir_.path()).mkdir(QStringLiteral("deals"));
  const QString dealFile = dir_.filePath(QStringLiteral("deals/club.sql"));
  auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write(dir_.filePath(QStringLiteral("outside.css")), "p {color: red}");
  write(dir_.filePath(QStringLiteral("deals/ok.css")), "p {\n color: blue}\r\n");
  // big.css is one byte over kMaxCommentStyleSheet and gives TooLarge with no text; edge.css,
  // exactly at the limit, is read in full.
  write(dir_.filePath(QStringLiteral("deals/big.css")), QByteArray(kMaxCommentStyleSheet + 1, ' '));
  write(dir_.filePath(QStringLiteral("deals/edge.css")), QByteArray(kMaxCommentStyleSheet, ' '));
  const struct {
    const char* value;
    const char* text;
    const char* path;  // relative to the temporary folder; "" none
    bool missing, tooLarge;
  } cases[] = {
      {"ok.css", "p { color: blue}", "deals/ok.css", false, false},
      {"../outside.css", "", "deals/outside.css", true, false},
      {"C:\\styles\\ok.css", "p { color: blue}", "deals/ok.css", false, false},
      {"/etc/ok.css", "p { color: blue}", "deals/ok.css", false, false},
      {"..", "", "", false, false},
      {"Comment", "", "", false, false},
      {"", "", "", false, false},
      {"big.css", "", "deals/big.css", false, true},
      {"nothere.css", "", "deals/nothere.css", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const TCommentStyle style = ReadCommentStyle(dealFile, QString::fromUtf8(c.value));
    EXPECT_EQ(style.Text, QString::fromUtf8(c.text));
    EXPECT_EQ(style.Path, qstrlen(c.path) ? dir_.filePath(QString::fromUtf8(c.path)) : QString());
    EXPECT_EQ(style.Missing, c.missing);
    EXPECT_EQ(style.TooLarge, c.tooLarge);
  }
  // A file of exactly kMaxCommentStyleSheet bytes is not cut short.
  EXPECT_EQ(ReadCommentStyle(dealFile, QStringLiteral("edge.css")).Text.size(), kMaxCommentStyleSheet);
}

}  // namespace
