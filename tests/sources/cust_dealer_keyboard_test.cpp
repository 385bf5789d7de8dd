// The custom dealer as a user drives it from the keyboard and the mouse: keys go to
// whatever widget has the focus (the board number box right after opening, a deck
// button after a click on it), the bidding box keeps its buttons in place, and a
// new board, dealer or vulnerability does not keep calls made for another one.
//
// Found by using the dealer: "5" typed right after opening made board 51, "A",
// Space and "K" dealt nothing and Esc did not close it; after a click on a deck
// button, Space pressed that button again; two clicks on the spot of "Pass" gave
// "Pass" and then "4NT"; a board changed during the bidding kept its calls under
// the new dealer.
#include "sources/cust_dealer.h"

#include "common/drawn_look.h"
#include "controls/bridge_grid.h"
#include "controls/card_button.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/translations.h"
#include "deals/open_deal_file.h"
#include "platform/sound.h"
#include "sources/alert_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

class DealerKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    DataFolder = dir.path();
    platform::SetBeepHandler([this](int f, int d) { beeps.push_back({f, d}); });
    dealer = std::make_unique<TCustDealer>(nullptr, rng);
    ASSERT_TRUE(
        dealer->Prepare(nullptr, [this](const QString&) { return dir.filePath(QStringLiteral("k.sql")); }));
    dealer->show();
    dealer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dealer.get()));
  }
  void TearDown() override {
    dealer.reset();
    platform::SetBeepHandler({});
    DataFolder.clear();
  }
  // A key typed as the user types it: pressed and let go where the focus is.
  static void Type(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), mods);
  }
  static void Click(QWidget* w) {
    ASSERT_TRUE(w->isVisible());
    ASSERT_TRUE(w->isEnabled());
    // A radio button takes clicks on its circle and its text only.
    const QPoint at = qobject_cast<QRadioButton*>(w) ? QPoint(8, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
  }
  const TSuitPattern& Suit(int seat, int suit) const { return dealer->Hands.Hands[seat].Suits[suit]; }
  // Four passes: the auction is over and the lead is chosen.
  void PassOut() {
    for (int i = 0; i < 4; ++i) {
      Click(dealer->PassBtn);
    }
    ASSERT_EQ(ProgramPhase, 2);
  }

  QTemporaryDir dir;
  RecordingFeedback feedback;
  std::mt19937 rng{11};
  std::vector<std::pair<int, int>> beeps;
  std::unique_ptr<TCustDealer> dealer;
};

// What a key places into the current hand and suit (North, spades after F2).
struct KeyCase {
  const char* id;
  int key;
  Qt::KeyboardModifiers mods;
  int code;
};

const KeyCase kKeyCases[] = {
    {"0", Qt::Key_0, Qt::NoModifier, kVoidCode},
    {"Insert", Qt::Key_Insert, Qt::NoModifier, kVoidCode},
    {"keypad 0", Qt::Key_0, Qt::KeypadModifier, kVoidCode},
    {"X", Qt::Key_X, Qt::NoModifier, kSmallCode},
    {"2", Qt::Key_2, Qt::NoModifier, 2},
    {"keypad 2", Qt::Key_2, Qt::KeypadModifier, 2},
    {"Down", Qt::Key_Down, Qt::NoModifier, 2},
    {"3", Qt::Key_3, Qt::NoModifier, 3},
    {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 3},
    {"Left", Qt::Key_Left, Qt::NoModifier, 4},
    {"5", Qt::Key_5, Qt::NoModifier, 5},
    {"keypad 5", Qt::Key_5, Qt::KeypadModifier, 5},
    {"Clear", Qt::Key_Clear, Qt::NoModifier, 5},
    {"Right", Qt::Key_Right, Qt::NoModifier, 6},
    {"Home", Qt::Key_Home, Qt::NoModifier, 7},
    {"Up", Qt::Key_Up, Qt::NoModifier, 8},
    {"9", Qt::Key_9, Qt::NoModifier, 9},
    {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 9},
    {"T", Qt::Key_T, Qt::NoModifier, 10},
    {"1", Qt::Key_1, Qt::NoModifier, 10},
    {"keypad 1", Qt::Key_1, Qt::KeypadModifier, 10},
    {"End", Qt::Key_End, Qt::NoModifier, 10},
    {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, 10},
    {"=", Qt::Key_Equal, Qt::NoModifier, 10},
    {"Num Lock", Qt::Key_NumLock, Qt::NoModifier, 11},
    {"J", Qt::Key_J, Qt::NoModifier, 11},
    {"keypad /", Qt::Key_Slash, Qt::KeypadModifier, 12},
    {"Q", Qt::Key_Q, Qt::NoModifier, 12},
    {"keypad *", Qt::Key_Asterisk, Qt::KeypadModifier, 13},
    {"K", Qt::Key_K, Qt::NoModifier, 13},
    {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, 14},
    {"A", Qt::Key_A, Qt::NoModifier, 14},
};

}  // namespace

// Every key of the table places its code, with the focus where the window put it
// and with the focus on a deck button the user clicked.
TEST_F(DealerKeyboard, CardKeysDealWhereverTheFocusIs) {
  for (const bool afterClick : {false, true}) {
    if (afterClick) {
      Click(dealer->CardButtons[0][2]);  // the club two to North
      ASSERT_EQ(Suit(0, 0).Cards, 1 << 2);
      ASSERT_NE(QApplication::focusWidget(), nullptr);
    }
    for (const KeyCase& c : kKeyCases) {
      SCOPED_TRACE(std::string(afterClick ? "after a click, " : "on opening, ") + c.id);
      Type(Qt::Key_F2);
      ASSERT_EQ(dealer->Hands.CurrentHand, 0);
      ASSERT_EQ(dealer->Hands.CurrentSuit, 3);
      ASSERT_EQ(dealer->Hands.Hands[0].TotalCards() + dealer->Hands.Hands[1].TotalCards(), 0);
      Type(c.key, c.mods);
      const TSuitPattern& spades = Suit(0, 3);
      if (c.code == kVoidCode) {
        EXPECT_TRUE(spades.Void);
      } else if (c.code == kSmallCode) {
        EXPECT_EQ(spades.Small, 1);
      } else {
        EXPECT_EQ(spades.Cards, 1 << c.code);
      }
      EXPECT_EQ(dealer->BoardNumber, 1);
    }
  }
}

// The moving keys, Undo, Clear, the completion and Esc, on opening and after a click.
TEST_F(DealerKeyboard, CommandKeysActWhereverTheFocusIs) {
  for (const bool afterClick : {false, true}) {
    SCOPED_TRACE(afterClick ? "after a click" : "on opening");
    if (afterClick) {
      Click(dealer->ClearBtn);
      Click(dealer->CardButtons[3][13]);  // the spade king to North
      ASSERT_EQ(Suit(0, 3).Cards, 1 << 13);
    }
    const int before = dealer->Hands.Hands[0].TotalCards();
    Type(Qt::Key_A);      // spade ace
    Type(Qt::Key_Space);  // hearts
    EXPECT_EQ(dealer->Hands.CurrentSuit, 2);
    Type(Qt::Key_K);  // heart king
    EXPECT_EQ(Suit(0, 2).Cards, 1 << 13);
    EXPECT_EQ(dealer->Hands.Hands[0].TotalCards(), before + 2);  // Space placed nothing
    for (const int next : {Qt::Key_Tab, Qt::Key_Delete, Qt::Key_Period}) {
      const int seat = dealer->Hands.CurrentHand;
      Type(next);
      EXPECT_EQ(dealer->Hands.CurrentHand, (seat + 1) % 4) << next;
    }
    Type(Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(dealer->Hands.CurrentHand, 0);
    Type(Qt::Key_Backspace);  // the heart king goes back
    EXPECT_EQ(Suit(0, 2).Cards, 0);
    EXPECT_TRUE(dealer->CardButtons[2][13]->isEnabled());
    Type(Qt::Key_F3);
    EXPECT_TRUE(dealer->Hands.Complete());
    EXPECT_EQ(Suit(0, 3).Cards & (1 << 14), 1 << 14);
    Type(Qt::Key_F2);
    EXPECT_EQ(dealer->Hands.Hands[0].TotalCards(), 0);
    EXPECT_EQ(dealer->BoardNumber, 1);
  }
  EXPECT_TRUE(feedback.texts().isEmpty());
  Type(Qt::Key_Escape);
  EXPECT_EQ(dealer->result(), 11);
  EXPECT_FALSE(dealer->isVisible());
}

// "V" pastes the clipboard's deal whether or not the button is enabled.
TEST_F(DealerKeyboard, VPastesTheClipboardAndPasteIsDisabledOncePlaced) {
  EXPECT_TRUE(dealer->PasteBtn->isEnabled());
  Type(Qt::Key_7);
  EXPECT_FALSE(dealer->PasteBtn->isEnabled());  // cards placed
  Type(Qt::Key_F2);
  EXPECT_TRUE(dealer->PasteBtn->isEnabled());
  QApplication::clipboard()->setText(
      QStringLiteral("N:AKQJ.AKQJ.AKQ.AK T987.T987.T98.T9 6543.6543.654.65 2.2.J732.QJ87432"));
  Type(Qt::Key_V);
  EXPECT_TRUE(dealer->Hands.Complete());
  EXPECT_EQ(Suit(0, 3).Cards, (1 << 14) | (1 << 13) | (1 << 12) | (1 << 11));
  EXPECT_FALSE(dealer->PasteBtn->isEnabled());
}

// While the calls are entered Backspace takes one back and the card keys do nothing;
// once the lead is chosen, F2, F3, Backspace and the card keys act on the hands.
TEST_F(DealerKeyboard, KeysWhileBiddingAndWhileTheLeadIsChosen) {
  Type(Qt::Key_A);  // North's spade ace, a step Undo can take back
  Type(Qt::Key_F3);
  ASSERT_TRUE(dealer->Hands.Complete());
  Click(dealer->AddBidBtn);
  ASSERT_EQ(ProgramPhase, 0);
  Click(dealer->BidButtons[0][1]);  // 1C
  Type(Qt::Key_A);
  Type(Qt::Key_F2);
  EXPECT_TRUE(dealer->Hands.Complete());
  EXPECT_EQ(dealer->Bids, QStringList{QStringLiteral("1C")});
  Type(Qt::Key_Backspace);
  EXPECT_TRUE(dealer->Bids.isEmpty());
  PassOut();
  // A rank out of the deck beeps, as in dealing.
  beeps.clear();
  Type(Qt::Key_Q);
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0], std::make_pair(475, 160));
  // Undo takes the spade ace back: the deck is shown again, for dealing.
  Type(Qt::Key_Backspace);
  EXPECT_EQ(Suit(0, 3).Cards & (1 << 14), 0);
  EXPECT_EQ(ProgramPhase, 6);
  EXPECT_EQ(dealer->RightStack->currentWidget(), dealer->DealPanel);
  for (QWidget* panel : dealer->DealerHandPanels) {
    EXPECT_TRUE(panel->isEnabled());
  }
  Type(Qt::Key_F3);
  ASSERT_TRUE(dealer->Hands.Complete());
  Click(dealer->AddBidBtn);
  PassOut();
  Type(Qt::Key_F3);  // completes nothing new, but the hands are stored again
  EXPECT_EQ(dealer->RightStack->currentWidget(), dealer->DealPanel);
  EXPECT_TRUE(dealer->AddBidBtn->isEnabled());
  Click(dealer->AddBidBtn);
  PassOut();
  Type(Qt::Key_F2);
  EXPECT_EQ(dealer->Hands.Hands[0].TotalCards(), 0);
  EXPECT_EQ(ProgramPhase, 6);
  EXPECT_EQ(dealer->RightStack->currentWidget(), dealer->DealPanel);
}

// The explanation of an alert is typed into the alerts window: its keys stay there.
TEST_F(DealerKeyboard, AlertTextIsTypedNotDealt) {
  Type(Qt::Key_F3);
  Click(dealer->AddBidBtn);
  Click(dealer->BidButtons[0][2]);  // 2C
  Click(dealer->AlertBtn);
  ASSERT_TRUE(dealer->AlertForm->isVisible());
  // The user clicks into the alerts window and types: the keys are the grid's,
  // the dealer's preview lets them pass.
  TBridgeGrid* box = dealer->AlertForm->AlertBox;
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualRect(box->model()->index(1, 1)).center());
  const TDealPattern before = dealer->Hands.Hands;
  QTest::keyClick(box, Qt::Key_S);  // the first key opens the cell's editor
  auto* editor = box->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("trong"));
  EXPECT_EQ(dealer->Hands.Hands, before);
  EXPECT_EQ(editor->text(), QStringLiteral("strong"));
  EXPECT_EQ(dealer->Bids, QStringList{QStringLiteral("2C(1)")});
}

// A new board number, dealer or vulnerability clears the calls, while they are
// entered and while the lead is chosen: calls are made for one dealer.
TEST_F(DealerKeyboard, NewBoardDealerOrVulnerabilityClearsTheCalls) {
  Type(Qt::Key_F3);
  Click(dealer->AddBidBtn);
  const auto bidTwice = [this] {
    Click(dealer->BidButtons[0][1]);
    Click(dealer->PassBtn);
    ASSERT_EQ(dealer->Bids.size(), 2);
  };
  const auto cleared = [this](int dealerSeat) {
    EXPECT_TRUE(dealer->Bids.isEmpty());
    EXPECT_EQ(ProgramPhase, 0);
    EXPECT_EQ(dealer->PadStack->currentWidget(), dealer->ActivePad);
    EXPECT_EQ(dealer->Bidder->text(), TrSeatNames[dealerSeat]);
    for (int c = 0; c < 4; ++c) {
      const QString cell = dealer->BidReview->Cells(c, 1).trimmed();
      EXPECT_TRUE(cell.isEmpty() || cell == QStringLiteral("---")) << c << cell.toStdString();
    }
    EXPECT_FALSE(dealer->SaveDealBtn->isEnabled());
  };
  bidTwice();
  Click(dealer->BoardUp);  // board 2, dealer East
  EXPECT_EQ(dealer->BoardNumber, 2);
  EXPECT_EQ(dealer->DealerGroup->checkedId(), East);
  cleared(East);
  bidTwice();
  Click(dealer->BoardDown);
  EXPECT_EQ(dealer->BoardNumber, 1);
  cleared(North);
  bidTwice();
  Click(dealer->DealerGroup->button(South));
  cleared(South);
  bidTwice();
  Click(dealer->VulGroup->button(3));
  cleared(South);
  // While the lead is chosen: back to the bidding, the calls gone.
  PassOut();
  Click(dealer->BoardUp);
  EXPECT_EQ(dealer->BoardNumber, 2);
  cleared(East);
  // The saved auction starts with the board's dealer.
  Click(dealer->BidButtons[3][1]);  // 1S by East
  for (int i = 0; i < 3; ++i) {
    Click(dealer->PassBtn);
  }
  ASSERT_EQ(ProgramPhase, 2);
  EXPECT_EQ(dealer->OpeningLeader, South);
}

// The buttons of the bidding box stay where they are after every call; a click on
// the spot of a button that went away hits nothing.
TEST_F(DealerKeyboard, BiddingBoxButtonsStayInPlace) {
  Type(Qt::Key_F3);
  Click(dealer->AddBidBtn);
  QApplication::processEvents();
  std::vector<QAbstractButton*> buttons{dealer->PassBtn,  dealer->XDblBtn,     dealer->RReDblBtn,
                                        dealer->AlertBtn, dealer->TakeBackBtn, dealer->ClearBids};
  for (int strain = 0; strain < 5; ++strain) {
    for (int level = 1; level <= 7; ++level) {
      buttons.push_back(dealer->BidButtons[strain][level]);
    }
  }
  std::map<QAbstractButton*, QRect> places;
  for (QAbstractButton* b : buttons) {
    places[b] = QRect(b->mapTo(dealer.get(), QPoint(0, 0)), b->size());
  }
  const QPoint passSpot = places[dealer->PassBtn].center();
  const QPoint oneClubSpot = places[dealer->BidButtons[0][1]].center();
  // The layout the user learns: no trump leftmost, clubs rightmost, level 1 on top.
  EXPECT_LT(places[dealer->BidButtons[4][1]].x(), places[dealer->BidButtons[0][1]].x());
  EXPECT_LT(places[dealer->BidButtons[0][1]].y(), places[dealer->BidButtons[0][7]].y());
  for (const char* call : {"C1", "N3", "XDblBtn", "PassBtn", "S4", "PassBtn", "N4"}) {
    SCOPED_TRACE(call);
    const QString name = QString::fromLatin1(call);
    QAbstractButton* b = nullptr;
    for (QAbstractButton* candidate : buttons) {
      if (candidate->objectName() == name) b = candidate;
    }
    ASSERT_NE(b, nullptr);
    Click(b);
    QApplication::processEvents();
    for (QAbstractButton* other : buttons) {
      if (other->isVisible()) {
        EXPECT_EQ(QRect(other->mapTo(dealer.get(), QPoint(0, 0)), other->size()), places[other])
            << other->objectName().toStdString();
      }
    }
  }
  // The one club button is hidden: a click there makes no call.
  const qsizetype calls = dealer->Bids.size();
  QTest::mouseClick(dealer.get(), Qt::LeftButton, {}, oneClubSpot);
  EXPECT_EQ(dealer->Bids.size(), calls);
  // Two clicks on the spot of Pass: two passes.
  for (int i = 0; i < 2; ++i) {
    QWidget* hit = dealer->childAt(passSpot);
    ASSERT_EQ(hit, dealer->PassBtn);
    QTest::mouseClick(hit, Qt::LeftButton);
  }
  EXPECT_EQ(dealer->Bids.mid(calls), QStringList({QStringLiteral("Pass"), QStringLiteral("Pass")}));
  // The third pass ends the auction: nothing to click lies where Pass was.
  QTest::mouseClick(dealer->PassBtn, Qt::LeftButton);
  ASSERT_EQ(ProgramPhase, 2);
  QWidget* hit = dealer->childAt(passSpot);
  EXPECT_EQ(qobject_cast<QAbstractButton*>(hit), nullptr) << (hit ? hit->objectName().toStdString() : "");
}

// The count words of a hand: one for none, one for a single card, one for 2 to 4
// and one for more, each from the text table.
TEST_F(DealerKeyboard, CardCountWordsFollowTheCount) {
  QTemporaryDir languages;
  ASSERT_TRUE(languages.isValid());
  QFile po(languages.filePath(QStringLiteral("quorbel.pl.po")));
  ASSERT_TRUE(po.open(QIODevice::WriteOnly));
  po.write(
      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "msgctxt \"CustDealer.Card0\"\nmsgid \"Cards\"\nmsgstr \"kart0\"\n\n"
      "msgctxt \"CustDealer.Card1\"\nmsgid \"Card\"\nmsgstr \"karta\"\n\n"
      "msgctxt \"CustDealer.CardFew\"\nmsgid \"Cards\"\nmsgstr \"karty\"\n\n"
      "msgctxt \"CustDealer.CardsMany\"\nmsgid \"Cards\"\nmsgstr \"kart\"\n");
  po.close();
  const int polish = int(std::find(LanguageCodes.begin(), LanguageCodes.end(), QStringLiteral("pl")) -
                         LanguageCodes.begin());
  ASSERT_TRUE(ApplyLanguage(TLang(polish), {languages.path()}));
  TCustDealer translated(nullptr, rng);
  ASSERT_TRUE(
      translated.Prepare(nullptr, [this](const QString&) { return dir.filePath(QStringLiteral("p.sql")); }));
  const struct {
    int count;
    const char* text;
  } cases[] = {{0, "0 kart0"}, {1, "1 karta"}, {2, "2 karty"},
               {4, "4 karty"}, {5, "5 kart"},  {13, "13 kart"}};
  int placed = 0;
  for (const auto& c : cases) {
    while (placed < c.count) {
      translated.Hands.DealCard(0, placed / 13, placed % 13 + 2);
      ++placed;
    }
    EXPECT_EQ(translated.CardCountLabels[0]->text(), QString::fromLatin1(c.text));
  }
  ApplyLanguage(TLang(0));
}

// The board picture: red shapes on the vulnerable side, grey on the other, the
// dealer's shape outlined in blue.
TEST_F(DealerKeyboard, BoardPictureShowsVulnerabilityAndDealer) {
  const struct {
    int board;
    int dealerSeat;
    bool ns, ew;
  } cases[] = {
      {1, North, false, false}, {2, East, true, false}, {3, South, false, true}, {4, West, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    while (dealer->BoardNumber < c.board) {
      Click(dealer->BoardUp);
    }
    TDupBoardPicture* picture = dealer->DupBd;
    const QImage image = picture->grab().toImage();
    for (int seat = 0; seat < 4; ++seat) {
      SCOPED_TRACE(seat);
      const bool vul = seat % 2 == 0 ? c.ns : c.ew;
      const QRect shape = picture->ShapeRect(seat);
      EXPECT_EQ(image.pixelColor(shape.center()), vul ? QColor(255, 0, 0) : QColor(128, 128, 128));
      EXPECT_EQ(image.pixelColor(shape.topLeft() + QPoint(shape.width() / 2, 0)),
                seat == c.dealerSeat ? QColor(0, 0, 255) : QColor(0, 0, 0));
    }
    EXPECT_EQ(dealer->TheDealer->text(), TrSeatLetters[c.dealerSeat]);
  }
}

// Double and redouble in the auction grid come from the text table; Alert Bid and
// Take Back have white text while there is a call, grey without.
TEST_F(DealerKeyboard, DoubleTextsAndCallButtonColours) {
  QTemporaryDir languages;
  ASSERT_TRUE(languages.isValid());
  QFile po(languages.filePath(QStringLiteral("quorbel.fr.po")));
  ASSERT_TRUE(po.open(QIODevice::WriteOnly));
  po.write(
      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "msgctxt \"texts.sxdbl\"\nmsgid \"X\"\nmsgstr \"Ctr\"\n\n"
      "msgctxt \"texts.sxrdbl\"\nmsgid \"XX\"\nmsgstr \"Surctr\"\n");
  po.close();
  const int french = int(std::find(LanguageCodes.begin(), LanguageCodes.end(), QStringLiteral("fr")) -
                         LanguageCodes.begin());
  ASSERT_TRUE(ApplyLanguage(TLang(french), {languages.path()}));
  Type(Qt::Key_F3);
  Click(dealer->AddBidBtn);
  EXPECT_FALSE(dealer->AlertBtn->isEnabled());
  EXPECT_EQ(dealer->AlertBtn->Font().Color, TColor(0x808080));
  EXPECT_EQ(dealer->TakeBackBtn->Font().Color, TColor(0x808080));
  Click(dealer->BidButtons[4][1]);  // 1NT by North
  Click(dealer->XDblBtn);
  Click(dealer->RReDblBtn);
  EXPECT_EQ(dealer->BidReview->Cells(2, 1), QStringLiteral("Ctr"));
  EXPECT_EQ(dealer->BidReview->Cells(3, 1), QStringLiteral("Surctr"));
  EXPECT_TRUE(dealer->AlertBtn->isEnabled());
  EXPECT_EQ(dealer->AlertBtn->Font().Color, TColor(0xFFFFFF));
  EXPECT_EQ(dealer->TakeBackBtn->Font().Color, TColor(0xFFFFFF));
  ApplyLanguage(TLang(0));
}

// In Russian the ace is "Т" and the ten "10", as Russian players write them: the two
// buttons no longer look alike. The open dealer follows the language.
TEST_F(DealerKeyboard, TheRussianTenIsTenBesideTheAce) {
  const int russian = int(std::find(LanguageCodes.begin(), LanguageCodes.end(), QStringLiteral("ru")) -
                          LanguageCodes.begin());
  CurrentLanguage = TLang(russian);
  ASSERT_TRUE(ApplyLanguage(TLang(russian), {QStringLiteral(QUORBEL_FIXTURES "/../../languages")}));
  QApplication::processEvents();
  const QStringList russianCaptions = {dealer->CardButtons[3][14]->Caption(), dealer->CardButtons[3][10]->Caption(),
                                       dealer->CardButtons[1][9]->Caption()};
  CurrentLanguage = 0;
  ApplyLanguage(TLang(0));
  QApplication::processEvents();
  EXPECT_EQ(russianCaptions, QStringList({"!SТ", "!S10", "!D9"}));
  EXPECT_EQ(dealer->CardButtons[3][14]->Caption(), QStringLiteral("!SA"));
  EXPECT_EQ(dealer->CardButtons[3][10]->Caption(), QStringLiteral("!ST"));
}

// While the calls are entered the shut hands keep readable titles, and the redouble
// button's caption stands out from its blue face.
TEST_F(DealerKeyboard, HandTitlesAndRedoubleReadableWhileBidding) {
  Type(Qt::Key_F3);
  Click(dealer->AddBidBtn);
  for (int seat = 0; seat < 4; ++seat) {
    SCOPED_TRACE(seat);
    QLabel* title = dealer->SeatNameLabels[seat];
    ASSERT_FALSE(title->isEnabled()) << "the hands are shut while bidding";
    const QImage image = title->grab().toImage();
    const QColor panel = title->palette().color(QPalette::Disabled, QPalette::Window);
    EXPECT_GT(drawn_look::ReadablePixels(image, panel, image.rect()), 15);
  }
  Click(dealer->BidButtons[4][1]);  // 1NT by North
  Click(dealer->XDblBtn);
  ASSERT_TRUE(dealer->RReDblBtn->isEnabled());
  const QImage redouble = dealer->RReDblBtn->grab().toImage();
  const QColor face = ToQColor(dealer->RReDblBtn->Color());
  EXPECT_GT(drawn_look::ReadablePixels(redouble, face, redouble.rect().adjusted(5, 5, -5, -5)), 30);
}

// At a large zoom the radio circles grow with their words, and the two columns of
// seats in the swap boxes stand apart.
TEST(DealerZoom, RadioCirclesGrowAndSwapSeatsStandApart) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DataFolder = dir.path();
  RecordingFeedback feedback;
  std::mt19937 rng{5};
  struct Seen {
    int circle, swap, gap, letter, cut;
  };
  const auto look = [&dir, &rng](int zoom) {
    Options.MainZoom = zoom;
    TCustDealer dealer(nullptr, rng);
    EXPECT_TRUE(dealer.Prepare(
        nullptr, [&dir, zoom](const QString&) { return dir.filePath(QStringLiteral("r%1.sql").arg(zoom)); }));
    dealer.show();
    // The zoom is applied once shown; its new layout settles in the next round.
    QApplication::processEvents();
    QApplication::processEvents();
    Seen seen{};
    seen.circle = drawn_look::DrawnCircleHeight(dealer.DealerGroup->button(0));
    seen.swap = drawn_look::DrawnCircleHeight(dealer.ToHand->button(0));
    // North's words end where its column ends at the latest; East starts the next one.
    QAbstractButton* north = dealer.FromHand->button(0);
    QAbstractButton* east = dealer.FromHand->button(1);
    seen.gap = east->x() - (north->x() + north->sizeHint().width());
    seen.letter = north->fontMetrics().horizontalAdvance(QLatin1Char('n'));
    for (QAbstractButton* seat : dealer.FromHand->buttons() + dealer.ToHand->buttons())
      if (seat->width() < seat->sizeHint().width()) ++seen.cut;
    return seen;
  };
  const Seen plain = look(0);
  const Seen large = look(40);
  Options.MainZoom = 0;
  DataFolder.clear();
  EXPECT_GE(large.circle, plain.circle * 13 / 10);
  EXPECT_GE(large.swap, plain.swap * 13 / 10);
  EXPECT_GE(plain.gap, plain.letter);
  EXPECT_GE(large.gap, large.letter);
  EXPECT_EQ(plain.cut, 0) << "seats shown with part of their name";
  EXPECT_EQ(large.cut, 0) << "seats shown with part of their name";
}

// The dealer opens with the main window's zoom.
TEST(DealerZoom, TakesTheMainWindowsZoom) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DataFolder = dir.path();
  RecordingFeedback feedback;
  std::mt19937 rng{3};
  const auto size = [&dir, &rng](int zoom) {
    Options.MainZoom = zoom;
    TCustDealer dealer(nullptr, rng);
    EXPECT_TRUE(dealer.Prepare(
        nullptr, [&dir, zoom](const QString&) { return dir.filePath(QStringLiteral("z%1.sql").arg(zoom)); }));
    dealer.show();
    QApplication::processEvents();
    return std::make_pair(dealer.CardButtons[3][14]->size(), dealer.HandCards[0][0]->size());
  };
  const auto plain = size(0);
  const auto zoomed = size(48);  // half as large again
  Options.MainZoom = 0;
  DataFolder.clear();
  EXPECT_EQ(zoomed.first, plain.first * 1.5);
  EXPECT_EQ(zoomed.second, plain.second * 1.5);
}

// A click on a hand's panel, beside its cards, makes that hand the one dealt to.
TEST_F(DealerKeyboard, ClickOnAHandPanelMakesItCurrent) {
  for (const int seat : {East, West, South, North}) {
    QWidget* panel = dealer->DealerHandPanels[seat];
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 4, panel->height() - 4));
    EXPECT_EQ(dealer->Hands.CurrentHand, seat);
    Type(Qt::Key_9);
    EXPECT_EQ(Suit(seat, 3).Cards, 1 << 9) << seat;
    Type(Qt::Key_Backspace);
    EXPECT_EQ(Suit(seat, 3).Cards, 0) << seat;
  }
}

// The auction of the deal the main window showed comes along only while its own
// dealer deals the board; another board, dealer or vulnerability drops it.
TEST(DealerCarriedAuction, KeptOnlyUnderItsOwnDealer) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DataFolder = dir.path();
  RecordingFeedback feedback;
  const QString path = dir.filePath(QStringLiteral("open.sql"));
  {
    TBridgeINI file(path, false);
    file.Connection.Execute(QStringLiteral("INSERT INTO Game (ID, Board, Deal) VALUES (7, '12', 'N:...')"));
    file.Commit();
  }
  std::mt19937 rng{2};
  const struct {
    const char* dealer;
    bool kept;
  } cases[] = {{"N", true}, {"E", false}};  // board 13 is dealt by North
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dealer);
    TBridgeINI file(path, false);
    const QStringList calls{QStringLiteral("1S"),   QStringLiteral("Pass"), QStringLiteral("2S"),
                            QStringLiteral("Pass"), QStringLiteral("Pass"), QStringLiteral("Pass")};
    file.CurrentGame.AuctionCalls = QStringList{QString::fromLatin1(c.dealer)} + calls;
    feedback.Script({true});
    TCustDealer dealer(nullptr, rng);
    ASSERT_TRUE(dealer.Prepare(&file, [](const QString&) { return QString(); }));
    dealer.show();
    EXPECT_EQ(dealer.BoardNumber, 13);
    EXPECT_EQ(dealer.Bids, c.kept ? calls : QStringList());
    QTest::mouseClick(dealer.BoardUp, Qt::LeftButton);
    EXPECT_TRUE(dealer.Bids.isEmpty());
    dealer.Output.Close();
  }
  DataFolder.clear();
}
