// Hand records laid out from a small deal file: golden dumps of the sheet for the
// option combinations (every part on, every part off, and those where the hands'
// caption lines and the play's head rows disagree), the block's shape in each, the
// texts of single calls, results and notes, and paging through a deal list.
#include "reports/hand_record_layout.h"

#include "common/fixtures.h"
#include "core/bridge_types.h"
#include "core/recording_feedback.h"
#include "core/user_feedback.h"
#include "deals/deal_list.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "reports/hand_record_pages.h"
#include "reports/worksheet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

const QString kSpade = QStringLiteral("\u2660");
const QString kClub = QStringLiteral("\u2663");

struct Combination {
  const char* name;
  THandRecordOptions options;
};

THandRecordOptions Make(bool info, bool bids, bool plays, bool dd, bool hcp, bool four, bool names, bool id) {
  THandRecordOptions o;
  o.Info = info;
  o.Bids = bids;
  o.Plays = plays;
  o.DD = dd;
  o.ShowHCP = hcp;
  o.FourColors = four;
  o.Names = names;
  o.IDNo = id;
  return o;
}

const Combination kCombinations[] = {
    {"all_on", Make(true, true, true, true, true, true, true, true)},
    {"all_off", Make(false, false, false, false, false, false, false, false)},
    // Hands with caption lines while the play's head moved up a row.
    {"points_no_names", Make(true, true, true, true, true, true, false, true)},
    // Hands with caption lines, no play.
    {"names_no_play", Make(true, true, false, true, false, false, true, true)},
    {"points_no_play", Make(true, false, false, true, true, true, false, false)},
    // Hands without caption lines, play on.
    {"no_captions_play", Make(true, true, true, true, false, true, false, true)},
};

class HandRecordLayoutTest : public ::testing::TestWithParam<Combination> {
 protected:
  void SetUp() override {
    ResetCoreGlobals();
    ASSERT_TRUE(dir_.isValid());
    const QString source = dir_.filePath(QStringLiteral("three.pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("hand_records/three_deals.pbn")), source));
    for (int p = 0; p < 4; ++p) Seats[size_t(p)] = new TSeat(uint8_t(p));
    file_ = std::make_unique<TBridgeINI>(source, false);
    ASSERT_TRUE(file_->IsValid());
    ASSERT_TRUE(list_.Load(file_->Connection, QStringLiteral("SELECT ID,Date,Deal FROM Game ORDER BY ID")))
        << list_.LastError().toStdString();
    ASSERT_EQ(list_.Count(), 3);
  }
  void TearDown() override {
    file_.reset();
    for (TSeat*& seat : Seats) {
      delete seat;
      seat = nullptr;
    }
  }

  RecordingFeedback feedback_;
  QTemporaryDir dir_;
  std::unique_ptr<TBridgeINI> file_;
  TDealList list_;
};

QString Golden(const QString& name) {
  QFile file(FixturePath(QStringLiteral("hand_records/golden/") + name + QStringLiteral(".txt")));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// QUORBEL_UPDATE_GOLDEN=1 writes the dumps into the source tree, for a reviewed change.
void UpdateGolden(const QString& name, const QString& text) {
  QDir().mkpath(FixturePath(QStringLiteral("hand_records/golden")));
  QFile file(FixturePath(QStringLiteral("hand_records/golden/") + name + QStringLiteral(".txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.toUtf8());
}

// The rows of column Column that hold a suit symbol, in order.
QList<int> StrainRows(const Worksheet& sheet, int column, int from, int to) {
  QList<int> rows;
  for (int r = from; r <= to; ++r) {
    const QString text = sheet.Text(r, column);
    if (text.contains(kSpade) || text.contains(QStringLiteral("\u2665")) ||
        text.contains(QStringLiteral("\u2666")) || text.contains(kClub))
      rows << r;
  }
  return rows;
}

TEST_P(HandRecordLayoutTest, PageMatchesItsGoldenDump) {
  const Combination& c = GetParam();
  file_->CurrentGame.ID = QStringLiteral("1");
  THandRecordPages pages(*file_, list_, THandRecordPages::DealsPerPage);
  pages.Options = c.options;
  pages.Words = THandRecordWords::Current();
  pages.FillFirst();
  EXPECT_EQ(pages.LaidOut(), QStringList({"1", "2", "3"}));
  const QString dump = DumpWorksheet(pages.Sheet());
  if (qEnvironmentVariableIntValue("QUORBEL_UPDATE_GOLDEN")) UpdateGolden(QLatin1String(c.name), dump);
  EXPECT_EQ(dump.toStdString(), Golden(QLatin1String(c.name)).toStdString());
}

// In every combination each block keeps its parts apart: the compass rows are the side
// hands' suit rows, the partner's hand ends above the compass, the bottom player's
// starts below it, and the board data keeps its four rows of labels.
TEST_P(HandRecordLayoutTest, BlocksKeepTheirPartsApart) {
  const Combination& c = GetParam();
  for (const QString& id : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
    SCOPED_TRACE(id.toStdString());
    Worksheet sheet;
    THandRecordLayout layout(sheet, c.options, THandRecordWords::Current());
    TFillRecord& game = file_->CurrentGame;
    game.ReadGame(id, file_->GameQuery);
    game.ID = id;
    game.BottomSeat = game.FixedPlayerSeat();
    file_->LoadNotes();
    layout.TopRow = 1;
    const int end = layout.FillEntireHand(game, file_->Notes, id);
    const int R = layout.HandsRow;
    ASSERT_GE(R, 0);
    EXPECT_EQ(StrainRows(sheet, 1, 0, R + 8), QList<int>({R, R + 1, R + 2, R + 3}));
    EXPECT_EQ(StrainRows(sheet, 10, 0, R + 8), QList<int>({R, R + 1, R + 2, R + 3}));
    const QList<int> column6 = StrainRows(sheet, 6, 0, end);
    ASSERT_EQ(column6.size(), 8);
    EXPECT_LT(column6[3], R);
    EXPECT_GT(column6[4], R + 3);
    EXPECT_TRUE(sheet.Text(R, 7).size() == 1);  // the partner's seat letter
    if (c.options.Info) {
      const THandRecordWords words = THandRecordWords::Current();
      int board = -1;
      for (int r = 0; r <= end; ++r)
        if (sheet.Text(r, 0) == words.Board) board = r;
      ASSERT_GE(board, 0);
      EXPECT_EQ(sheet.Text(board + 3, 10), words.ParScore);
      EXPECT_EQ(sheet.Text(board + 1, 10), words.Score);
    }
    for (auto it = sheet.Cells().cbegin(); it != sheet.Cells().cend(); ++it)
      EXPECT_LE(Worksheet::RowOf(it.key()), end);
  }
}

INSTANTIATE_TEST_SUITE_P(Options, HandRecordLayoutTest, ::testing::ValuesIn(kCombinations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandRecordTexts, Calls) {
  ResetCoreGlobals();
  struct Case {
    const char* call;
    const char* shown;
  } cases[] = {
      {"3NT", "3NT"},
      {"1H", "1\u2665"},
      {"2C=1=", "2\u2663(1)"},
      {"Pass", "Pass"},
      {"AP", "All Pass"},
      {"D", "X"},
      {"R", "XX"},
      {"X", "X"},
      {"1S$15", "1\u2660#"},
      {"1D=2=$15", "1\u2666(2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(CallDisplayText(QString::fromUtf8(c.call)), QString::fromUtf8(c.shown));
  }
}

TEST(HandRecordTexts, ResultsAndScores) {
  ResetCoreGlobals();
  EXPECT_EQ(ContractMarkupText(QStringLiteral("4h s")), QStringLiteral("4\u2665 S"));
  EXPECT_EQ(ContractMarkupText(QStringLiteral("3NT NS")), QStringLiteral("3NT NS"));
  EXPECT_EQ(ContractMarkupText(QStringLiteral("3NTN")), QStringLiteral("3NTN"));
  EXPECT_EQ(ContractMarkupText(QStringLiteral("2!S EW")), QStringLiteral("2\u2660 EW"));
  EXPECT_EQ(ContractMarkupText(QStringLiteral("5C Q")), QStringLiteral("5\u2663 ???"));
  EXPECT_EQ(ContractMarkupText(QStringLiteral("Pass out")), QStringLiteral("PASS OUT"));
  THandRecordWords words = THandRecordWords::Current();
  EXPECT_EQ(SideScoreText(QStringLiteral("NS 420"), words), QStringLiteral("N-S 420"));
  EXPECT_EQ(SideScoreText(QStringLiteral("EW 50"), words), QStringLiteral("E-W 50"));
  EXPECT_EQ(SideScoreText(QStringLiteral("0"), words), QStringLiteral("0"));
  EXPECT_EQ(NoteText(QStringLiteral("01:Both !h and \\S")), QStringLiteral("(1) Both \u2665 and \u2660"));
  EXPECT_EQ(SuitCardsText((1 << 14) | (1 << 13) | (1 << 7) | (1 << 2)), QStringLiteral("A K 7 2 "));
  EXPECT_EQ(SuitCardsText(0), QString());
}

}  // namespace
