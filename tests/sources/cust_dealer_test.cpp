// The custom dealer's window driven offscreen: keys, dragging, the bidding box,
// the alerts window, the lead and saving.
#include "sources/cust_dealer.h"

#include "controls/bridge_cell_painter.h"
#include "controls/bridge_grid.h"
#include "controls/card_button.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/scripted_file_dialogs.h"
#include "platform/sound.h"
#include "sources/alert_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Five passes of the event queue also handle events posted while earlier ones ran, such as layouts
// and resizes after a click, so the geometry and visibility checks see the settled window.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
  }
}

// Each test gets a new dealer, already shown, with its data folder in a fresh temporary directory
// and its beeps recorded. The generator is seeded with 5, so the cards that finishing the deal
// adds are the same on every run.
class CustDealerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    DataFolder = dir.path();
    // Beeps are stored as frequency and duration pairs instead of sounding, so a test can compare
    // the last one with, for example, (475, 160).
    platform::SetBeepHandler([this](int f, int d) { beeps.push_back({f, d}); });
    dealer = std::make_unique<TCustDealer>(nullptr, rng);
    // The callback ignores the name it is given and always answers w.sql in the temporary
    // directory, so saving never asks the user for a file.
    ASSERT_TRUE(
        dealer->Prepare(nullptr, [this](const QString&) { return dir.filePath(QStringLiteral("w.sql")); }));
    dealer->show();
  }
  void TearDown() override {
    // The dealer goes first, while the beep handler and data folder are still set. The handler
    // captures this fixture, so it is cleared before the fixture, and its beeps vector, are gone.
    dealer.reset();
    platform::SetBeepHandler({});
    DataFolder.clear();
  }
  // Only a key release is sent. The expectations in these tests show that the dealer acts on the
  // release.
  void Key(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(dealer.get(), &release);
  }

  QTemporaryDir dir;
  RecordingFeedback feedback;
  std::mt19937 rng{5};
  std::vector<std::pair<int, int>> beeps;
  std::unique_ptr<TCustDealer> dealer;
};

}  // namespace

// Suits are indexed with clubs 0 up to spades 3. Space moves to the next suit down, wrapping from
// clubs to spades. Tab moves to the next hand and keeps the suit, so East's "t" is a diamond.
TEST_F(CustDealerWindow, KeysPlaceCardsMarksAndPlaceholders) {
  Key(Qt::Key_A, QStringLiteral("a"));  // spade ace to North
  Key(Qt::Key_Space, QStringLiteral(" "));
  Key(Qt::Key_X, QStringLiteral("x"));  // "x" in hearts
  Key(Qt::Key_Space, QStringLiteral(" "));
  Key(Qt::Key_0, QStringLiteral("0"));  // diamonds void
  Key(Qt::Key_Tab);
  Key(Qt::Key_T, QStringLiteral("t"));  // East: ten of the current suit
  const TDealPattern& h = dealer->Hands.Hands;
  // Cards has one bit per rank, so the ace is bit 14 and the ten is bit 10.
  EXPECT_EQ(h[0].Suits[3].Cards, 1 << 14);
  EXPECT_EQ(h[0].Suits[2].Small, 1);
  EXPECT_TRUE(h[0].Suits[1].Void);
  EXPECT_EQ(h[1].Suits[1].Cards, 1 << 10);
  // North counts the ace and the one small card. The diamond void adds nothing.
  EXPECT_EQ(dealer->CardCountLabels[0]->text(), QStringLiteral("2 Cards"));
  // Once a card is in a hand, its button in the deck is disabled.
  EXPECT_FALSE(dealer->CardButtons[3][14]->isEnabled());
  Key(Qt::Key_A, QStringLiteral("a"));
  Key(Qt::Key_Space, QStringLiteral(" "));
  Key(Qt::Key_Space, QStringLiteral(" "));  // diamonds, clubs, spades: its ace is out
  Key(Qt::Key_A, QStringLiteral("a"));
  // East's spade ace cannot be placed because North holds it, so the key only beeps.
  ASSERT_FALSE(beeps.empty());
  EXPECT_EQ(beeps.back(), std::make_pair(475, 160));
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  // The two backspaces take back East's last two cards, the ace and the ten of diamonds, which
  // empties East's diamonds.
  EXPECT_EQ(h[1].Suits[1].Cards, 0);
  Key(Qt::Key_Escape);
  EXPECT_EQ(dealer->result(), 11);
}

TEST_F(CustDealerWindow, HandOverThirteenIsHighlightedAndCardsDragOrReturn) {
  TCustomHands& hands = dealer->Hands;
  for (int r = 2; r <= 14; ++r) {
    hands.DealCard(1, 2, r);
  }
  hands.DealCard(1, 3, 14);
  // East holds fourteen cards, so its panel is painted in the grid colour of the background
  // scheme.
  EXPECT_EQ(dealer->DealerHandPanels[1]->palette().color(QPalette::Window),
            ToQColor(SchemeGridColor(Options.BackgroundColor)));
  EXPECT_EQ(dealer->CardCountLabels[1]->text(), QStringLiteral("14 Cards"));
  TCustCard* ace = dealer->HandCards[1][0];  // spades are shown first
  ASSERT_EQ(ace->Rank(), 14);
  ASSERT_EQ(ace->Suit(), 3);
  // The third argument tells a drag from a click. A drag moves the card to the hand it lands on.
  dealer->CardReleased(ace, 2, false);  // dropped on South
  EXPECT_EQ(hands.Hands[2].Suits[3].Cards, 1 << 14);
  EXPECT_EQ(hands.Hands[1].TotalCards(), 13);
  dealer->CardReleased(dealer->HandCards[2][0], 2, true);  // a click returns it
  EXPECT_EQ(hands.Hands[2].TotalCards(), 0);
  EXPECT_TRUE(dealer->CardButtons[3][14]->isEnabled());
  // Hand number 4 is no hand at all, so the card goes back to the deck and East is left with 12.
  dealer->CardReleased(dealer->HandCards[1][0], 4, false);  // dropped outside
  EXPECT_EQ(hands.Hands[1].TotalCards(), 12);
}

TEST_F(CustDealerWindow, BiddingAlertsLeadAndSave) {
  dealer->SetHandNoClick(3);  // dealer South
  dealer->ButFinishDealing();
  ASSERT_TRUE(dealer->Hands.Complete());
  ASSERT_TRUE(dealer->AddBidBtn->isEnabled());
  dealer->AddBidBtnClick();
  EXPECT_EQ(ProgramPhase, 0);
  dealer->BidPadClick(QStringLiteral("C2"));
  dealer->AlertBtnClick();
  EXPECT_TRUE(dealer->AlertForm->isVisible());
  // With South dealing, the seats before South in the first row show " ---". The alerted 2C is
  // shown with its alert number.
  EXPECT_EQ(dealer->BidReview->Cells(0, 1), QStringLiteral(" ---"));
  EXPECT_EQ(dealer->BidReview->Cells(2, 1), QStringLiteral(" ---"));
  EXPECT_EQ(dealer->BidReview->Cells(3, 1), QStringLiteral("2!C(1)"));
  dealer->TakeBackBtnClick();
  EXPECT_FALSE(dealer->AlertForm->isVisible());
  dealer->BidPadClick(QStringLiteral("N1"));
  // BidButtons is indexed by strain and then level. After 1NT, a bid of 1S is no longer possible,
  // but 2C still is.
  EXPECT_FALSE(dealer->BidButtons[3][1]->isVisible());
  EXPECT_TRUE(dealer->BidButtons[0][2]->isVisible());
  dealer->BidPadClick(QStringLiteral("XDblBtn"));
  EXPECT_TRUE(dealer->RReDblBtn->isEnabled());
  EXPECT_FALSE(dealer->XDblBtn->isEnabled());
  dealer->AlertBtnClick();
  dealer->AlertForm->AlertBox->SetCells(1, 1, QStringLiteral("penalty"));
  for (int i = 0; i < 3; ++i) {
    dealer->BidPadClick(QStringLiteral("PassBtn"));
  }
  EXPECT_EQ(ProgramPhase, 2);
  // South declares the doubled 1NT, so the player on its left, West, leads.
  EXPECT_EQ(dealer->OpeningLeader, West);
  EXPECT_TRUE(dealer->SaveDealBtn1->isEnabled());
  TCustCard* card = dealer->HandCards[West][0];
  dealer->CardReleased(card, West, true);
  EXPECT_EQ(dealer->Lead,
            QStringLiteral("W,") + StrainTexts[card->Suit()] + QLatin1Char(kRankAlphabet[card->Rank()]));
  ASSERT_TRUE(dealer->SaveDealClick());
  EXPECT_EQ(dealer->BoardNumber, 4);
  EXPECT_EQ(ProgramPhase, 6);
  EXPECT_TRUE(dealer->OKBtn->isEnabled());
  dealer->OKBtnClick();
  EXPECT_EQ(dealer->result(), 1);
  EXPECT_EQ(dealer->Output.SavedCount(), 1);
}

// Choosing the lead shows "Then save deal" above "Save Deal" and moves nothing: a
// click where the button stood saves the deal.
TEST_F(CustDealerWindow, SaveDealStaysUnderThePointerAsTheLeadIsChosen) {
  // A fixed size gives a known layout, so the Save Deal button has one position to remember.
  dealer->resize(1000, 700);
  Settle();
  const auto click = [](QWidget* w) {
    ASSERT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    Settle();
  };
  click(dealer->FinishDealingBtn);
  ASSERT_TRUE(dealer->Hands.Complete());
  click(dealer->AddBidBtn);
  click(dealer->BidButtons[4][1]);  // 1NT by the dealer, North
  for (int i = 0; i < 3; ++i) click(dealer->PassBtn);
  ASSERT_EQ(ProgramPhase, 2);
  ASSERT_FALSE(dealer->SaveLab->isVisible());
  ASSERT_TRUE(dealer->SaveDealBtn1->isVisible());
  // The button's centre is taken in dealer coordinates before the lead is chosen. The later click
  // goes to that point whatever widget lies there.
  const QPoint saveAt = dealer->SaveDealBtn1->mapTo(dealer.get(), dealer->SaveDealBtn1->rect().center());
  const QRect before = dealer->SaveDealBtn1->geometry();
  click(dealer->HandCards[dealer->OpeningLeader][0]);
  ASSERT_FALSE(dealer->Lead.isEmpty());
  EXPECT_TRUE(dealer->SaveLab->isVisible());
  EXPECT_EQ(dealer->SaveDealBtn1->geometry(), before);
  // childAt may return a child of the button, so being inside the button also passes.
  QWidget* under = dealer->childAt(saveAt);
  ASSERT_NE(under, nullptr);
  EXPECT_TRUE(under == dealer->SaveDealBtn1 || dealer->SaveDealBtn1->isAncestorOf(under))
      << under->objectName().toStdString();
  QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(dealer.get(), saveAt));
  Settle();
  EXPECT_EQ(dealer->Output.SavedCount(), 1) << "the click where the button stood saved the deal";
  EXPECT_EQ(ProgramPhase, 6);
}

TEST_F(CustDealerWindow, LongAuctionScrollsWithAllFourColumnsInView) {
  dealer->SetHandNoClick(1);  // dealer North
  dealer->ButFinishDealing();
  ASSERT_TRUE(dealer->Hands.Complete());
  dealer->AddBidBtnClick();
  Settle();
  TBridgeGrid* grid = dealer->BidReview;
  // Every column must have the expected width, and together they must fit the viewport so that no
  // horizontal scroll is needed.
  const auto fits = [grid](int width) {
    SCOPED_TRACE(width);
    int total = 0;
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(grid->ColWidths(c), width) << c;
      total += grid->columnWidth(c);
    }
    EXPECT_LE(total, grid->viewport()->width());
  };
  // Bid, pass, pass, over and over: three calls a round, no end to the auction.
  static constexpr const char* kBids[] = {"C1", "D1", "H1", "S1", "N1", "C2", "D2", "H2", "S2", "N2",
                                          "C3", "D3", "H3", "S3", "N3", "C4", "D4", "H4", "S4", "N4"};
  int calls = 0;
  for (const char* bid : kBids) {
    dealer->BidPadClick(QString::fromLatin1(bid));
    dealer->BidPadClick(QStringLiteral("PassBtn"));
    dealer->BidPadClick(QStringLiteral("PassBtn"));
    calls += 3;
    Settle();
    // Worked example: after 21 calls the grid has 21/4+3 = 8 rows and no scroll bar, and the
    // columns are 46 wide. After 24 calls it has 9 rows and a scroll bar, and the columns narrow
    // to 41.
    const int rows = std::max(calls / 4 + 3, 4);
    SCOPED_TRACE(calls);
    ASSERT_EQ(grid->RowCount(), rows);
    if (rows > 8) {
      EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
      fits(41);
    } else {
      EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
      fits(46);
    }
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    // The last row, where the next call goes, is in view.
    const int last = grid->RowCount() - 1 - grid->FixedRows();
    EXPECT_LE(grid->rowViewportPosition(last) + grid->rowHeight(last), grid->viewport()->height());
    EXPECT_GE(grid->rowViewportPosition(last), 0);
  }
  // A bid followed by only two passes never ends the auction, so the phase stays at bidding.
  EXPECT_EQ(ProgramPhase, 0);
  EXPECT_GT(grid->verticalScrollBar()->maximum(), 0);    // it does scroll
  // North deals, so West's first cell is blank and call k sits in row k/4+1, column k%4. The bids
  // are calls 3i+1, so call 28 is kBids[9], 2NT, in row 8 under West.
  EXPECT_EQ(grid->Cells(0, 8), QStringLiteral("2!N"));   // the 28th call, under West
  EXPECT_EQ(grid->Cells(2, 15), QStringLiteral("4!N"));  // the 58th, under East
}

TEST_F(CustDealerWindow, AlertedCallsInALongAuctionAreNotCutOff) {
  dealer->SetHandNoClick(1);
  dealer->ButFinishDealing();
  dealer->AddBidBtnClick();
  // Each bid is alerted, so the alert numbers run from 1 to 12, one per bid.
  for (const char* bid : {"C1", "N1", "C2", "N2", "C3", "N3", "C4", "N4", "C5", "N5", "C6", "N6"}) {
    dealer->BidPadClick(QString::fromLatin1(bid));
    dealer->AlertBtnClick();
    dealer->BidPadClick(QStringLiteral("PassBtn"));
    dealer->BidPadClick(QStringLiteral("PassBtn"));
  }
  Settle();
  TBridgeGrid* grid = dealer->BidReview;
  ASSERT_EQ(grid->RowCount(), 12);
  // Call 34 is the 12th bid, kBids 6NT, with alert number 12. It sits in row 34/4+1 = 9 under
  // East.
  EXPECT_EQ(grid->Cells(2, 9), QStringLiteral("6!N(12)"));  // the 34th call, under East
  // Every call, drawn 3 pixels in from each side of its cell, fits its column;
  // the four columns stay alike and side by side in view.
  const TFormatOptions& format = grid->FormatOptions();
  int total = 0;
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(grid->columnWidth(c), grid->columnWidth(0));
    EXPECT_GE(grid->columnWidth(c), 41);
    total += grid->columnWidth(c);
    for (int r = 1; r < grid->RowCount(); ++r) {
      // Setting the cell's own format first means the measurement below uses the font that cell is
      // drawn in.
      grid->DoGetCellFormat(c, r, 0);  // the cell's own font
      const QString text = BridgeCellText(grid->Cells(c, r), format);
      EXPECT_LE(CellTextWidth(format.Font, text, QStringLiteral(";"), grid->viewport()) + 6,
                grid->columnWidth(c))
          << grid->Cells(c, r).toStdString();
    }
  }
  EXPECT_LE(total, grid->viewport()->width());
  EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

// The dealer's output name is asked through the program's file dialogs, proposing a
// dated name in the data folder.
TEST(CustDealerCommand, AsksForTheOutputFileThroughTheFileDialogs) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DataFolder = dir.path();
  RecordingFeedback feedback;
  ScriptedFileDialogs dialogs;
  // The scripted dialogs answer the single save request with chosen and record the request for the
  // checks.
  SetFileDialogs(&dialogs);
  const QString chosen = dir.filePath(QStringLiteral("mine.sql"));
  dialogs.QueueSave(chosen);
  std::mt19937 rng{5};
  // The dealer is modal: it is closed as soon as it is up.
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  QString output = QStringLiteral("untouched");
  RunCustomDealer(nullptr, rng, &output);
  // The dialogs and folder are reset before any ASSERT can return early, so the local scripted
  // dialogs are never left installed after they are destroyed.
  SetFileDialogs(nullptr);
  DataFolder.clear();
  ASSERT_EQ(dialogs.Calls().size(), 1);
  const ScriptedFileDialogs::TCall& call = dialogs.Calls().first();
  EXPECT_TRUE(call.Save);
  EXPECT_EQ(QDir(call.Request.Folder), QDir(dir.path()));
  EXPECT_TRUE(call.Request.FileName.startsWith(QStringLiteral("DD "))) << call.Request.FileName.toStdString();
  EXPECT_TRUE(call.Request.FileName.endsWith(QStringLiteral(".sql")));
  EXPECT_EQ(call.Request.Filter, QStringLiteral("SQL Bridge File (*.sql)"));
  // The dialog's answer is used without creating any file, so the fallback name is never written.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Custom Deals.sql"))));  // not the fallback
  EXPECT_EQ(output, QStringLiteral("untouched"));  // closed with nothing dealt
  EXPECT_TRUE(feedback.texts().isEmpty());
}
