#include "sources/cust_dealer.h"

#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/card_button.h"
#include "controls/card_deck.h"
#include "controls/form_texts.h"
#include "controls/frame_placement.h"
#include "controls/panel_button.h"
#include "controls/tick_boxes.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/file_dialogs.h"
#include "core/help_topics.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "platform/sound.h"
#include "sources/alert_form.h"
#include "sources/custom_auction.h"
#include "sources/pasted_deal.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const char* const kSeatIds[4] = {"texts.snorth", "texts.seast", "texts.ssouth", "texts.swest"};

// The buttons of the ten and the honours show them as the language in force writes them.
void ShowRankText(TCardButton* Button) {
  if (Button->Rank < 10) return;
  Button->SetCaption(QLatin1Char('!') + StrainLetters[Button->Suit] + RankTextOf(Button->Rank, CurrentLanguage));
}

constexpr int kCardWidth = 46;
constexpr int kCardHeight = 62;
constexpr int kStep = 16;  // the visible part of a card under the next one
// Room around a call in the auction grid, as the grid leaves around its texts.
constexpr int kBidCellPadding = 8;
// The calls' captions, in points at zoom 0 (the buttons' own size).
constexpr int kCallPoints = 10;
const QString kSeatOrder = QStringLiteral("NESW");

// Bold through the font, not a style sheet, so that the window's zoom scales it.
void MakeBold(QWidget* w) {
  QFont font = w->font();
  font.setBold(true);
  w->setFont(font);
}

}  // namespace

// ---------------------------------------------------------------------------
// Card pictures

TCustCard::TCustCard(QWidget* AOwner, TCustDealer* ADealer) : TPanelCard(AOwner), dealer_(ADealer) {
  setFixedSize(kCardWidth, kCardHeight);
  SetHintId(this, "texts.sclickoncardtoret");
  SetDDTricks(99);
}

void TCustCard::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return;
  }
  pressPoint_ = event->position().toPoint();
  pressPos_ = pos();
  pressTime_ = qint64(event->timestamp());
  raise();
}

void TCustCard::mouseMoveEvent(QMouseEvent* event) {
  if (pressPoint_.x() < 0 || dealer_->ProgramPhaseNow() != 6) {
    return;
  }
  move(pos() + event->position().toPoint() - pressPoint_);
}

void TCustCard::mouseReleaseEvent(QMouseEvent* event) {
  if (pressPoint_.x() < 0) {
    return;
  }
  pressPoint_ = {-1, -1};
  const bool shortPress = qint64(event->timestamp()) - pressTime_ < 500;
  const QPoint corner = mapTo(dealer_, QPoint(0, 0));
  const int target = dealer_->TargetHand(corner + QPoint(width() / 2, height() / 2));
  move(pressPos_);
  dealer_->CardReleased(this, target, shortPress);
}

void TCustCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (const TCardDeck* deck = dealer_->Deck()) {
    const QImage& face = deck->Face(Suit(), Rank());
    if (!face.isNull()) {
      p.drawImage(rect(), face);
    }
  }
  p.setPen(QColor(Qt::darkGray));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------
// The window

TCustDealer::TCustDealer(QWidget* AOwner, std::mt19937& rng) : QDialog(AOwner), rng_(rng) {
  setObjectName(QStringLiteral("CustDealer"));
  SetTitleId(this, "CustDealer.Caption");
  if (CardDeck == nullptr) {
    // The window shows card faces without the main window (its tests, a start
    // without a deck yet): a deck of its own, given back when it closes.
    deck_ = new TCardDeck(this, 1, 0, CurrentLanguage);
  }
  FormCreate();
  // The texts composed from the seat and vulnerability names and the card counts.
  KeepTranslated(this, [this] {
    DupBoard();
    ShowState();
    static constexpr int kColumnSeat[4] = {West, North, East, South};
    for (int c = 0; c < 4; ++c) BidReview->SetCells(c, 0, TrSeatLetters[kColumnSeat[c]]);
    AdjustBidBox();
    for (auto& suit : CardButtons)
      for (TCardButton* b : suit)
        if (b) ShowRankText(b);
    PlaceCountLabels();
    FitCallCaptions();
  });
}

TCustDealer::~TCustDealer() {
  // The window's own rectangle, as it is given back at the next opening: its frame's
  // corner, given to a window not framed yet, would come back a title bar higher each time.
  Options.WindowRect(QStringLiteral("CustomHand")) = TRect::FromQRect(geometry());
  ProgramPhase = 3;
  // Freed while still shown (its owner went first): the preview and the buttons'
  // zoom end with it.
  if (filtering_) {
    qApp->removeEventFilter(this);
    ButtonZoom = outerButtonZoom_;
  }
}

int TCustDealer::ProgramPhaseNow() const { return ProgramPhase; }

const TCardDeck* TCustDealer::Deck() const { return CardDeck != nullptr ? CardDeck : deck_; }

void TCustDealer::FormCreate() {
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 6);
  root->setSpacing(6);
  root->addWidget(MakeLeftPanel());

  auto* middle = new QWidget(this);
  middle->setObjectName(QStringLiteral("PanelMiddle"));
  auto* grid = new QGridLayout(middle);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(4);
  for (int seat = 0; seat < 4; ++seat) {
    auto* panel = new QFrame(middle);
    panel->setObjectName(QStringLiteral("Hand") + SeatNames[seat]);
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    auto* name = new QLabel(panel);
    SetTextId(name, kSeatIds[seat]);
    name->setObjectName(QStringLiteral("Label%1").arg(seat + 1));
    name->move(6, 3);
    MakeBold(name);
    auto* count = new QLabel(panel);
    count->setObjectName(QStringLiteral("Num%1").arg(seat + 1));
    count->move(6 + name->sizeHint().width() + 25, 3);
    count->setMinimumWidth(70);
    CardCountLabels[seat] = count;
    SeatNameLabels[seat] = name;
    DealerHandPanels[seat] = panel;
    for (int i = 0; i < int(HandCards[seat].size()); ++i) {
      auto* card = new TCustCard(panel, this);
      card->setObjectName(QStringLiteral("CC") + kSeatOrder.at(seat) + QString::number(i + 1));
      card->Holder = seat;
      card->hide();
      HandCards[seat][i] = card;
    }
    panel->installEventFilter(this);
  }
  grid->addWidget(DealerHandPanels[0], 0, 0, 1, 2);
  grid->addWidget(DealerHandPanels[3], 1, 0);
  grid->addWidget(DealerHandPanels[1], 1, 1);
  grid->addWidget(DealerHandPanels[2], 2, 0, 1, 2);
  grid->addWidget(MakeBottomPanel(), 3, 0, 1, 2);
  root->addWidget(middle, 1);

  RightStack = new QStackedWidget(this);
  RightStack->setObjectName(QStringLiteral("PanelRight"));
  DealPanel = MakeDealPanel();
  BidPanel = MakeBidPanel();
  RightStack->addWidget(DealPanel);
  RightStack->addWidget(BidPanel);
  root->addWidget(RightStack);

  AlertForm = new TAlertForm(this);
  AlertForm->hide();

  PlaceBidBox();
  SizeHandPanels();
  // A change of the hands takes Paste away (Clear gives it back), and while the
  // calls or the lead are entered it goes back to dealing: they were for the old hands.
  Hands.HandChanged = [this](int seat) {
    PasteBtn->setEnabled(false);
    PrintCustomHand(seat);
    if (bidding_) {
      LeaveBidding();
    }
  };
  Hands.StateChanged = [this] { ShowState(); };
  for (int seat = 0; seat < 4; ++seat) {
    PrintCustomHand(seat);
  }
  ShowState();
}

int TCustDealer::Scaled(int pixels) const {
  return ZoomRescale(pixels, int(ScreenDPI), int(ScreenDPI) + appliedZoom_);
}

void TCustDealer::SizeHandPanels() {
  const int card = Scaled(kCardWidth), height = Scaled(kCardHeight), step = Scaled(kStep);
  for (int seat = 0; seat < 4; ++seat) {
    const bool wide = seat == 0 || seat == 2;
    DealerHandPanels[seat]->setMinimumSize(
        wide ? 4 * card + 9 * step + Scaled(24) : 2 * card + 6 * step,
        wide ? height + Scaled(30) : 4 * (height / 2 + Scaled(4)) + height / 2 + Scaled(30));
    for (TCustCard* c : HandCards[seat]) {
      c->setFixedSize(card, height);
    }
  }
  for (auto& suit : CardButtons) {
    for (TCardButton* b : suit) {
      b->setFixedSize(Scaled(41), Scaled(24));
    }
  }
  DupBd->setMinimumSize(Scaled(86), Scaled(86));
}

void TCustDealer::PlaceBidBox() {
  const auto place = [this](QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(Scaled(x), Scaled(y), Scaled(width), Scaled(height));
  };
  place(TopPanel, 4, 2, 181, 24);
  for (int strain = 0; strain < 5; ++strain) {
    for (int level = 1; level <= 7; ++level) {
      place(BidButtons[strain][level], 152 - 37 * strain, 27 * level + 3, 33, 24);
    }
  }
  // The calls lie a row below the seven levels, clear of anything the lead panel
  // puts in the same place: a click more on Pass than the auction needed hits nothing.
  const int row = 27 * 9;
  place(PassBtn, 4, row, 88, 24);
  place(XDblBtn, 97, row, 88, 24);
  place(RReDblBtn, 4, row + 27, 88, 24);
  place(AlertBtn, 97, row + 27, 88, 24);
  place(TakeBackBtn, 4, row + 54, 88, 24);
  place(ClearBids, 97, row + 54, 88, 24);
  ActivePad->setMinimumSize(Scaled(189), Scaled(row + 81));
  FitCallCaptions();
}

void TCustDealer::FitCallCaptions() {
  // Each call on one line in its button, whatever the language: "XX Surcontre" broken
  // in two is cut by the button's height. A caption too long for the button gets a
  // smaller font, down to three quarters of the others'; the buttons keep their places
  // in the box.
  const double full = ZoomRescale(double(kCallPoints), int(ScreenDPI), int(ScreenDPI) + appliedZoom_);
  for (TPanelButton* b : {PassBtn, XDblBtn, RReDblBtn, AlertBtn, TakeBackBtn, ClearBids}) {
    TFont f = b->Font();
    const int room = b->width() - 2 * b->Margin() - 2 * b->BevelWidth() - 2;
    for (double points = full; points >= 0.75 * full; points -= 0.25) {
      f.setPointSizeF(points);
      b->SetFont(f);
      if (b->LayOutCaption(room).Line2.isEmpty()) break;
    }
  }
}

void TCustDealer::ApplyDealerZoom() {
  const int before = appliedZoom_;
  ApplyZoom(*this, appliedZoom_, Options.MainZoom);
  if (appliedZoom_ == before) {
    return;
  }
  ButtonZoom = appliedZoom_;
  ScaleTickBoxes(*this, double(int(ScreenDPI) + appliedZoom_) / int(ScreenDPI));
  const auto rescale = [before, this](auto value) {
    return ZoomRescale(value, int(ScreenDPI) + before, int(ScreenDPI) + appliedZoom_);
  };
  // The drawn buttons keep fonts and minimum sizes of their own, which the zoom of
  // the plain widgets leaves alone; the bidding box's buttons are placed by
  // PlaceBidBox, the rest of the dealer's own drawing follows Scaled.
  for (TPanelButton* b : findChildren<TPanelButton*>()) {
    TFont f = b->Font();
    if (f.pointSizeF() > 0) {
      f.setPointSizeF(rescale(f.pointSizeF()));
    } else if (f.pixelSize() > 0) {
      f.setPixelSize(rescale(f.pixelSize()));
    }
    b->SetFont(f);
    if (b->parentWidget() != ActivePad) {
      b->setMinimumSize(rescale(b->minimumWidth()), rescale(b->minimumHeight()));
    }
  }
  TFont gridFont = BidReview->Font();
  if (gridFont.pointSizeF() > 0) {
    gridFont.setPointSizeF(rescale(gridFont.pointSizeF()));
    BidReview->SetFont(gridFont);
  }
  const int scrollBar = BidReview->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, BidReview);
  BidReviewMinWidth = std::max(4 * Scaled(46), 4 * Scaled(41) + scrollBar) + 2 * BidReview->frameWidth();
  PlaceBidBox();
  SizeHandPanels();
  PlaceCountLabels();
  FitBottomButtons();
  SetupBidReview();
  for (int seat = 0; seat < 4; ++seat) {
    PrintCustomHand(seat);
  }
}

void TCustDealer::FitBottomButtons() {
  // A caption on one line, whatever its language: "<tauschen>" broken in two
  // reads as two words.
  for (TPanelButton* b : {SaveDealBtn, OKBtn, SwapBtn}) {
    const int text = QFontMetrics(b->Font()).horizontalAdvance(b->Caption()) + Scaled(16);
    b->setMinimumWidth(std::max(b->minimumWidth(), text));
  }
  // The seats of the swap boxes stand in two columns; without room between them
  // "North" ran into the circle of "East" and read as one item.
  for (QButtonGroup* group : {FromHand, ToHand}) {
    if (!group || group->buttons().isEmpty()) continue;
    if (auto* grid = qobject_cast<QGridLayout*>(group->buttons().first()->parentWidget()->layout()))
      grid->setHorizontalSpacing(Scaled(12));
  }
}

void TCustDealer::PlaceCountLabels() {
  for (int seat = 0; seat < 4; ++seat) {
    QLabel* count = CardCountLabels[seat];
    QLabel* name = SeatNameLabels[seat];
    name->adjustSize();
    name->move(Scaled(6), Scaled(3));
    count->setMinimumWidth(Scaled(70));
    count->adjustSize();
    // The count stands 25 pixels right of the end of the seat's name.
    count->move(name->x() + name->fontMetrics().horizontalAdvance(name->text()) + Scaled(25), name->y());
  }
}

QWidget* TCustDealer::MakeLeftPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PanelLeft"));
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(0, 0, 0, 0);

  // The board: labels on the left, the picture with its four shapes on the right,
  // the board number, dealer and vulnerability written inside it.
  auto* board = new QFrame(panel);
  board->setObjectName(QStringLiteral("TheDupBoard"));
  board->setFrameShape(QFrame::Box);
  auto* boardRow = new QHBoxLayout(board);
  auto* captions = new QVBoxLayout;
  for (const char* id : {"CustDealer.Label6", "CustDealer.Label7", "CustDealer.Label8"}) {
    auto* caption = new QLabel(board);
    SetTextId(caption, id);
    captions->addWidget(caption);
  }
  boardRow->addLayout(captions);
  DupBd = new TDupBoardPicture(board);
  DupBd->setObjectName(QStringLiteral("DupBd"));
  auto* inside = new QVBoxLayout(DupBd);
  inside->setContentsMargins(16, 16, 16, 16);
  inside->setSpacing(0);
  TheBoardNo = new QLabel(DupBd);
  TheBoardNo->setObjectName(QStringLiteral("TheBoardNo"));
  TheDealer = new QLabel(DupBd);
  TheDealer->setObjectName(QStringLiteral("TheDealer"));
  TheVul = new QLabel(DupBd);
  TheVul->setObjectName(QStringLiteral("TheVul"));
  for (QLabel* label : {TheBoardNo, TheDealer, TheVul}) {
    label->setAlignment(Qt::AlignCenter);
    inside->addWidget(label);
  }
  MakeBold(TheBoardNo);
  boardRow->addWidget(DupBd);
  box->addWidget(board);

  SetHandNo = new QWidget(panel);
  SetHandNo->setObjectName(QStringLiteral("SetHandNo"));
  SetHintId(SetHandNo, "CustDealer.SetHandNo.Hint");
  auto* upDown = new QHBoxLayout(SetHandNo);
  upDown->setContentsMargins(0, 0, 0, 0);
  upDown->setSpacing(2);
  BoardDown = new QToolButton(SetHandNo);
  BoardDown->setObjectName(QStringLiteral("SetHandNoDown"));
  BoardDown->setArrowType(Qt::DownArrow);
  BoardUp = new QToolButton(SetHandNo);
  BoardUp->setObjectName(QStringLiteral("SetHandNoUp"));
  BoardUp->setArrowType(Qt::UpArrow);
  for (QToolButton* arrow : {BoardDown, BoardUp}) {
    arrow->setFocusPolicy(Qt::NoFocus);
    SetHintId(arrow, "CustDealer.SetHandNo.Hint");
    arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    upDown->addWidget(arrow);
  }
  connect(BoardDown, &QToolButton::clicked, this, [this] { SetHandNoClick(BoardNumber - 1); });
  connect(BoardUp, &QToolButton::clicked, this, [this] { SetHandNoClick(BoardNumber + 1); });
  box->addWidget(SetHandNo);

  const auto radioGroup = [panel, box](const QString& title, const QStringList& items, QButtonGroup*& group) {
    auto* frame = new QGroupBox(title, panel);
    auto* v = new QVBoxLayout(frame);
    v->setSpacing(1);
    group = new QButtonGroup(frame);
    for (int i = 0; i < items.size(); ++i) {
      auto* b = new QRadioButton(items[i], frame);
      group->addButton(b, i);
      v->addWidget(b);
    }
    box->addWidget(frame);
    return frame;
  };
  QStringList seats, vuls;
  for (int i = 0; i < 4; ++i) {
    seats << TrSeatNames[i];
    vuls << TrVulNames[i];
  }
  QGroupBox* dealerGroup = radioGroup(QString(), seats, DealerGroup);
  dealerGroup->setObjectName(QStringLiteral("DealerGroup"));
  SetTextId(dealerGroup, "CustDealer.DealerGroup");
  QGroupBox* vulGroup = radioGroup(QString(), vuls, VulGroup);
  vulGroup->setObjectName(QStringLiteral("VulGroup"));
  SetTextId(vulGroup, "CustDealer.VulGroup");
  static const char* const kVulIds[4] = {"texts.snone", "texts.sn_s", "texts.se_w", "texts.sboth"};
  for (int i = 0; i < 4; ++i) {
    SetTextId(DealerGroup->button(i), kSeatIds[i]);
    SetTextId(VulGroup->button(i), kVulIds[i]);
  }
  connect(DealerGroup, &QButtonGroup::idClicked, this, [this](int) { BoardChanged(); });
  connect(VulGroup, &QButtonGroup::idClicked, this, [this](int) { BoardChanged(); });

  const auto button = [this, panel, box](const QString& name, const char* caption, auto slot) {
    auto* b = new TPanelButton(panel);
    b->setObjectName(name);
    SetTextId(b, caption);
    b->setMinimumHeight(28);
    connect(b, &QAbstractButton::clicked, this, slot);
    box->addWidget(b);
    return b;
  };
  HelpBtn = button(QStringLiteral("HelpBtn"), "CustDealer.HelpBtn", [this] { ShowFormHelp(objectName()); });
  ClearBtn = button(QStringLiteral("ClearBtn"), "CustDealer.ClearBtn", [this] { ButClearClick(); });
  PasteBtn = button(QStringLiteral("PasteBtn"), "CustDealer.PasteBtn",
                    [this] { Pastehandrecord1Click(QApplication::clipboard()->text()); });
  FinishDealingBtn = button(QStringLiteral("FinishDealingBtn"), "CustDealer.FinishDealingBtn",
                            [this] { ButFinishDealing(); });
  AddBidBtn = button(QStringLiteral("AddBidBtn"), "CustDealer.AddBidBtn", [this] { AddBidBtnClick(); });
  box->addStretch(1);
  return panel;
}

QWidget* TCustDealer::MakeDealPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("DealPanel"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  for (int suit = 0; suit < 4; ++suit) {
    const int col = 3 - suit;
    for (int code = 0; code <= 14; ++code) {
      auto* b = new TCardButton(panel, suit, code);
      ShowRankText(b);
      CardButtons[suit][code] = b;
      grid->addWidget(b, 14 - code + (code <= 1 ? 0 : 0), col);
      connect(b, &QAbstractButton::clicked, this, [this, suit, code] { DealClick(suit, code); });
    }
    auto* mark = new QLabel(SuitSymbols[suit], panel);
    mark->setObjectName(QStringLiteral("Pan") + StrainLetters[suit]);
    mark->setAlignment(Qt::AlignCenter);
    SetHintId(mark, "CustDealer.PanS.Hint");
    QFont font = mark->font();
    font.setPointSize(16);
    mark->setFont(font);
    mark->setStyleSheet(QStringLiteral("color: %1").arg(suit == 1 || suit == 2 ? "red" : "black"));
    SuitPanels[suit] = mark;
    grid->addWidget(mark, 15, col);
  }
  return panel;
}

QWidget* TCustDealer::MakeBidPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("BidPanel"));
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(2, 2, 2, 2);

  PadStack = new QStackedWidget(panel);
  // The bidding box has no layout: every button keeps its place whatever is hidden,
  // so a click lands on the call that was seen there or on nothing (PlaceBidBox).
  ActivePad = new QWidget(PadStack);
  ActivePad->setObjectName(QStringLiteral("ActivePad"));
  ActivePad->setAutoFillBackground(true);
  TopPanel = new QWidget(ActivePad);
  TopPanel->setObjectName(QStringLiteral("TopPanel"));
  auto* top = new QHBoxLayout(TopPanel);
  top->setContentsMargins(2, 0, 2, 0);
  auto* topCaption = new QLabel(TopPanel);
  SetTextId(topCaption, "CustDealer.TopPanel");
  top->addWidget(topCaption);
  Bidder = new QLabel(TopPanel);
  Bidder->setObjectName(QStringLiteral("Bidder"));
  MakeBold(Bidder);
  top->addWidget(Bidder, 1, Qt::AlignRight);
  static constexpr TColor kFace[5] = {0xB2FF64, 0x64B2FF, 0xB2B2FF, 0xFFB264, 0xB2B2B2};
  static constexpr TColor kFont[5] = {0x008000, 0x004CFF, 0x0000FF, 0xFF0000, 0x000000};
  for (int strain = 0; strain < 5; ++strain) {
    for (int level = 1; level <= 7; ++level) {
      auto* b = new TPanelButton(ActivePad);
      const QString name = StrainLetters[strain] + QString::number(level);
      b->setObjectName(name);
      b->SetCaption(QString::number(level) + QLatin1Char('!') + StrainLetters[strain]);
      b->SetColor(kFace[strain]);
      b->SetFont(TFont(QStringLiteral("Arial"), 10, kFont[strain]));
      b->setFocusPolicy(Qt::NoFocus);
      connect(b, &QAbstractButton::clicked, this, [this, name] { BidPadClick(name); });
      BidButtons[strain][level] = b;
    }
  }
  const auto call = [this](const QString& name, const char* caption, auto slot) {
    auto* b = new TPanelButton(ActivePad);
    b->setObjectName(name);
    SetTextId(b, caption);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QAbstractButton::clicked, this, slot);
    return b;
  };
  PassBtn = call(QStringLiteral("PassBtn"), "CustDealer.PassBtn",
                 [this] { BidPadClick(QStringLiteral("PassBtn")); });
  XDblBtn = call(QStringLiteral("XDblBtn"), "CustDealer.XDblBtn",
                 [this] { BidPadClick(QStringLiteral("XDblBtn")); });
  RReDblBtn = call(QStringLiteral("RReDblBtn"), "CustDealer.RReDblBtn",
                   [this] { BidPadClick(QStringLiteral("RReDblBtn")); });
  AlertBtn = call(QStringLiteral("AlertBtn"), "CustDealer.AlertBtn", [this] { AlertBtnClick(); });
  TakeBackBtn = call(QStringLiteral("TakeBackBtn"), "CustDealer.TakeBackBtn", [this] { TakeBackBtnClick(); });
  ClearBids = call(QStringLiteral("ClearBids"), "CustDealer.ClearBids", [this] { ClearBidsClick(); });
  // White text on a dark face while there is a call to alert or take back.
  for (TPanelButton* b : {AlertBtn, TakeBackBtn}) {
    b->SetColor(0x705030);
  }
  PadStack->addWidget(ActivePad);

  LeadPanel = new QWidget(PadStack);
  LeadPanel->setObjectName(QStringLiteral("LeadPanel"));
  auto* lead = new QVBoxLayout(LeadPanel);
  TakeBackPass = new TPanelButton(LeadPanel);
  TakeBackPass->setObjectName(QStringLiteral("TakeBackPass"));
  SetTextId(TakeBackPass, "CustDealer.TakeBackPass");
  TakeBackPass->setMinimumHeight(26);
  connect(TakeBackPass, &QAbstractButton::clicked, this, [this] { TakeBackPassClick(); });
  lead->addWidget(TakeBackPass);
  auto* scoring = new QGroupBox(LeadPanel);
  SetTextId(scoring, "CustDealer.ScoringGroup");
  scoring->setObjectName(QStringLiteral("ScoringGroup"));
  auto* sv = new QHBoxLayout(scoring);
  ScoringGroup = new QButtonGroup(scoring);
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(scoring);
    SetTextId(b, i == 0 ? "CustDealer.ScoringIMP" : "CustDealer.ScoringMP");
    ScoringGroup->addButton(b, i);
    sv->addWidget(b);
  }
  ScoringGroup->button(0)->setChecked(true);
  lead->addWidget(scoring);
  auto* leadCaption = new QLabel(LeadPanel);
  SetTextId(leadCaption, "CustDealer.Label5");
  lead->addWidget(leadCaption);
  LeadLab = new TBridgeLab(LeadPanel);
  LeadLab->setObjectName(QStringLiteral("LeadLab"));
  LeadLab->setMinimumHeight(30);
  LeadLab->SetFont(TFont(QStringLiteral("Arial"), 16, 0x000000));
  lead->addWidget(LeadLab);
  SaveLab = new QLabel(LeadPanel);
  SetTextId(SaveLab, "CustDealer.SaveLab");
  SaveLab->setObjectName(QStringLiteral("SaveLab"));
  // Its room is kept while it is hidden: shown as the lead is chosen, it would push
  // "Save Deal" down from under the pointer that is about to click it.
  QSizePolicy saveLabPolicy = SaveLab->sizePolicy();
  saveLabPolicy.setRetainSizeWhenHidden(true);
  SaveLab->setSizePolicy(saveLabPolicy);
  lead->addWidget(SaveLab);
  SaveDealBtn1 = new TPanelButton(LeadPanel);
  SaveDealBtn1->setObjectName(QStringLiteral("SaveDealBtn1"));
  SetTextId(SaveDealBtn1, "CustDealer.SaveDealBtn");
  SaveDealBtn1->setMinimumHeight(28);
  connect(SaveDealBtn1, &QAbstractButton::clicked, this, [this] { SaveDealClick(); });
  lead->addWidget(SaveDealBtn1);
  lead->addStretch(1);
  PadStack->addWidget(LeadPanel);
  box->addWidget(PadStack);

  BidReview = new TBridgeGrid(panel);
  BidReview->setObjectName(QStringLiteral("BidReview"));
  BidReview->SetColCount(4);
  BidReview->SetFixedRows(1);
  BidReview->SetRowCount(4);
  BidReview->setMinimumHeight(150);
  // Wide enough for the four columns either way: 46 pixels each, or 41 each
  // beside the vertical scroll bar of a long auction.
  BidReview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int scrollBar = BidReview->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, BidReview);
  BidReviewMinWidth = std::max(4 * 46, 4 * 41 + scrollBar) + 2 * BidReview->frameWidth();
  BidReview->setMinimumWidth(BidReviewMinWidth);
  box->addWidget(BidReview, 1);
  return panel;
}

QWidget* TCustDealer::MakeBottomPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PanelBottom"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QVBoxLayout;
  SaveDealBtn = new TPanelButton(panel);
  SaveDealBtn->setObjectName(QStringLiteral("SaveDealBtn"));
  SetTextId(SaveDealBtn, "CustDealer.SaveDealBtn");
  SaveDealBtn->setMinimumSize(90, 28);
  connect(SaveDealBtn, &QAbstractButton::clicked, this, [this] { SaveDealClick(); });
  OKBtn = new TPanelButton(panel);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  SetTextId(OKBtn, "CustDealer.OKBtn");
  OKBtn->setMinimumSize(90, 28);
  connect(OKBtn, &QAbstractButton::clicked, this, [this] { OKBtnClick(); });
  buttons->addWidget(SaveDealBtn);
  buttons->addWidget(OKBtn);
  buttons->addStretch(1);
  row->addLayout(buttons);
  QStringList seats;
  for (int i = 0; i < 4; ++i) {
    seats << TrSeatNames[i];
  }
  const auto group = [panel, row, &seats](const QString& name, const char* title, QButtonGroup*& g) {
    auto* frame = new QGroupBox(panel);
    SetTextId(frame, title);
    frame->setObjectName(name);
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(1);
    g = new QButtonGroup(frame);
    for (int i = 0; i < 4; ++i) {
      auto* b = new QRadioButton(seats[i], frame);
      SetTextId(b, kSeatIds[i]);
      // Never narrower than the seat's name: a squeezed box cut "North" to "Nor".
      b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
      g->addButton(b, i);
      grid->addWidget(b, i / 2, i % 2);
    }
    row->addWidget(frame);
  };
  group(QStringLiteral("FromHand"), "CustDealer.FromHand", FromHand);
  SwapBtn = new TPanelButton(panel);
  SwapBtn->setObjectName(QStringLiteral("SwapBtn"));
  SetTextId(SwapBtn, "CustDealer.SwapBtn");
  SwapBtn->setMinimumSize(70, 28);
  connect(SwapBtn, &QAbstractButton::clicked, this, [this] { SwapBtnClick(); });
  row->addWidget(SwapBtn);
  group(QStringLiteral("ToHand"), "CustDealer.ToHand", ToHand);
  FitBottomButtons();
  return panel;
}

bool TCustDealer::Prepare(TBridgeINI* openFile, const TCustomDealFile::TNameAsker& askName) {
  ProgramPhase = 6;
  // With a deal file open the dealer starts from the hands the main window holds.
  TDeal start{};
  QStringList carried;
  int carriedDealer = -1;
  if (openFile != nullptr && openFile->IsValid()) {
    for (int seat = 0; seat < 4; ++seat) {
      if (Seats[seat] != nullptr) {
        for (int suit = 0; suit < 4; ++suit) {
          start[seat][suit] = Seats[seat]->Suits[suit].Cards & kAllRanks;
        }
      }
    }
    const TFillRecord& shown = openFile->CurrentGame;
    TShownGame game;
    game.Masks = start;
    game.Contract = shown.Contract;
    game.Declarer = shown.Declarer;
    game.Result = shown.Result;
    game.Play = shown.Play;
    game.Names = {shown.North, shown.East, shown.South, shown.West};
    Output.Shown = game;
    if (shown.AuctionCalls.size() > 1) {
      carried = shown.AuctionCalls.mid(1);
      carriedDealer = int(kSeatOrder.indexOf(shown.AuctionCalls.first().trimmed().toUpper()));
    }
  }
  if (!Output.ChooseOutputFile(openFile, askName)) {
    return false;
  }
  Hands.ResetCustomHands(start);
  Hands.DealHistory.clear();
  Hands.SetCurrHand(0);
  Hands.NewSuitActive(3);
  SetHandNoClick(Output.LastBoard() + 1);
  // The auction of the deal shown comes along while its dealer deals this board;
  // under another dealer its calls would sit on the wrong seats.
  if (carriedDealer >= 0 && carriedDealer == DealerGroup->checkedId()) {
    Bids = carried;
  }
  PasteBtn->setEnabled(start == TDeal{});
  OKBtn->setEnabled(false);
  EnableHands(true);
  SaveAble();
  return true;
}

// ---------------------------------------------------------------------------
// Hands on screen

void TCustDealer::PrintCustomHand(int seat) {
  QWidget* panel = DealerHandPanels[seat];
  const THandPattern& hand = Hands.Hands[seat];
  const int count = hand.TotalCards();
  // Pictures of this hand in the order shown: spades, hearts, clubs, diamonds.
  std::vector<std::pair<int, int>> shown[4];
  static constexpr int kOrder[4] = {3, 2, 0, 1};
  for (int pos = 0; pos < 4; ++pos) {
    const int suit = kOrder[pos];
    const TSuitPattern& s = hand.Suits[suit];
    if (s.Void && s.Cards == 0 && s.Small == 0) {
      if (Hands.ShowVoidMarks) {
        shown[pos].push_back({suit, kVoidCode});
      }
      continue;
    }
    for (int r = 14; r >= 2; --r) {
      if (s.Cards & (1 << r)) {
        shown[pos].push_back({suit, r});
      }
    }
    for (int i = 0; i < s.Small; ++i) {
      shown[pos].push_back({suit, kSmallCode});
    }
  }
  const bool wide = seat == 0 || seat == 2;
  int used = 0;
  const int cardWidth = Scaled(kCardWidth), cardStep = Scaled(kStep), top = Scaled(24);
  int x = Scaled(6), y = top;
  const int rowStep = Scaled(kCardHeight) / 2 + Scaled(4);
  for (int pos = 0; pos < 4; ++pos) {
    const int n = int(shown[pos].size());
    int step = cardStep;
    if (!wide && n > 1) {
      step = std::min(cardStep, (panel->width() - Scaled(12) - cardWidth) / (n - 1));
    }
    if (!wide) {
      x = Scaled(6);
      y = top + pos * rowStep;
    }
    for (int i = 0; i < n; ++i) {
      // Never reached: a hand takes at most 14 cards plus one per void mark (two at
      // most) and shows two void marks, 18 pictures of the 20.
      if (used >= int(HandCards[seat].size())) {
        break;
      }
      TCustCard* card = HandCards[seat][used++];
      card->SetSuit(shown[pos][i].first);
      card->SetRank(shown[pos][i].second);
      card->Holder = seat;
      card->move(x + i * step, y);
      card->show();
      card->raise();
      card->update();
    }
    if (wide && n > 0) {
      x += (n - 1) * cardStep + cardWidth + Scaled(6);
    }
  }
  for (int i = used; i < int(HandCards[seat].size()); ++i) {
    HandCards[seat][i]->hide();
  }
  const bool highlight = count > 13 || (seat == Hands.CurrentHand && count < 13);
  const TColor color =
      highlight ? SchemeGridColor(Options.BackgroundColor) : SchemeFormColor(Options.BackgroundColor);
  // The opening leader's hand is yellow while the lead is chosen.
  const QColor background = leading_ && seat == OpeningLeader ? QColor(Qt::yellow) : ToQColor(color);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, background);
  // While the hands are shut (bidding, the lead) their titles stay readable: the
  // style's grey for disabled text nearly vanished on the grey panel.
  const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
  palette.setColor(QPalette::Disabled, QPalette::WindowText,
                   QColor::fromRgbF(0.7f * text.redF() + 0.3f * background.redF(),
                                    0.7f * text.greenF() + 0.3f * background.greenF(),
                                    0.7f * text.blueF() + 0.3f * background.blueF()));
  panel->setPalette(palette);
  // The bevel: lowered below 13 cards, flat at 13, raised above.
  auto* frame = static_cast<QFrame*>(panel);
  frame->setFrameShadow(count < 13 ? QFrame::Sunken : count > 13 ? QFrame::Raised : QFrame::Plain);
  frame->setLineWidth(2);
  // A word for none, one, two to four and more: languages differ in these.
  const char* word = count == 0   ? "CustDealer.Card0"
                     : count == 1 ? "CustDealer.Card1"
                     : count <= 4 ? "CustDealer.CardFew"
                                  : "CustDealer.CardsMany";
  CardCountLabels[seat]->setText(QString::number(count) + QLatin1Char(' ') + Tr(word));
  CardCountLabels[seat]->adjustSize();
}

void TCustDealer::ShowState() {
  for (int suit = 0; suit < 4; ++suit) {
    for (int code = 0; code <= 14; ++code) {
      const TCustomHands::TButton& b = Hands.Buttons[suit][code];
      TCardButton* button = CardButtons[suit][code];
      if (button == nullptr) {
        continue;
      }
      button->setEnabled(!b.Dealt);
      button->Dealt = b.Dealt;
      button->SetHolder(b.Holder);
    }
    if (SuitPanels[suit] != nullptr) {
      SuitPanels[suit]->setVisible(suit == Hands.CurrentSuit);
    }
  }
  for (int seat = 0; seat < 4; ++seat) {
    PrintCustomHand(seat);
  }
  SaveAble();
}

void TCustDealer::SaveAble() {
  if (SaveDealBtn == nullptr) {
    return;
  }
  const bool all = Hands.AllThirteen();
  if (!bidding_) {
    SaveDealBtn->setEnabled(all);
    SaveDealBtn1->setEnabled(all);
  }
  AddBidBtn->setEnabled(all && !bidding_);
}

int TCustDealer::TargetHand(const QPoint& point) const {
  for (int seat = 0; seat < 4; ++seat) {
    QWidget* panel = DealerHandPanels[seat];
    if (QRect(panel->mapTo(this, QPoint(0, 0)), panel->size()).contains(point)) {
      return seat;
    }
  }
  return 4;
}

void TCustDealer::CardReleased(TCustCard* card, int target, bool shortPress) {
  const int holder = card->Holder;
  const int suit = card->Suit();
  const int code = card->Rank();
  if (ProgramPhase == 2) {
    if (!leading_ || holder != OpeningLeader || code < 2) {
      return;
    }
    const QString cardText = StrainTexts[suit] + QLatin1Char(kRankAlphabet[code]);
    Lead = SeatLetters[holder] + QLatin1Char(',') + cardText;
    const QString shown = QLatin1Char('!') + StrainTexts[suit] + RankTextOf(code, CurrentLanguage);
    LeadLab->SetCaption(shown);
    SaveLab->show();
    PrintCustomHand(holder);
    return;
  }
  if (ProgramPhase != 6) {
    return;
  }
  if (target == 4 || (shortPress && target == holder)) {
    Hands.UnDealCard(holder, suit, code);
  } else if (target != holder) {
    Hands.MoveCard(holder, target, suit, code);
  } else {
    PrintCustomHand(holder);
  }
}

// ---------------------------------------------------------------------------
// Commands of the deal

void TCustDealer::DealClick(int suit, int code) { Hands.DealCard(Hands.CurrentHand, suit, code); }

void TCustDealer::ButClearClick() {
  bidding_ = leading_ = false;
  Bids.clear();
  Lead.clear();
  RightStack->setCurrentWidget(DealPanel);
  EnableHands(true);
  Hands.Clear();
  PasteBtn->setEnabled(true);
  AlertCount = 0;
  AlertForm->InitAlerts();
}

void TCustDealer::ButFinishDealing() {
  if (Hands.FinishDealing(rng_)) {
    PasteBtn->setEnabled(false);
  }
}

void TCustDealer::Pastehandrecord1Click(const QString& text) { PasteDeal(Hands, text); }

void TCustDealer::SetHandNoClick(int board) {
  BoardNumber = std::clamp(board, 1, 96);
  TVul vul;
  THand dealer;
  BoardVulDealer(BoardNumber, vul, dealer);
  const bool changed = DealerGroup->checkedId() != int(dealer) || VulGroup->checkedId() != int(vul);
  DealerGroup->button(dealer)->setChecked(true);
  VulGroup->button(int(vul))->setChecked(true);
  if (changed) {
    BoardChanged();
  } else {
    DupBoard();
  }
}

void TCustDealer::BoardChanged() {
  DupBoard();
  if (Bids.isEmpty() && !bidding_) {
    return;
  }
  // The calls were made for the old dealer and vulnerability: saved under the new
  // ones they would sit on the wrong seats.
  Bids.clear();
  if (!bidding_) {
    return;
  }
  if (leading_) {
    BackToBidding();
  }
  AddBid();
}

void TCustDealer::DupBoard() {
  TheBoardNo->setText(QString::number(BoardNumber));
  const int dealer = std::max(0, DealerGroup->checkedId());
  const int vul = std::max(0, VulGroup->checkedId());
  TheDealer->setText(TrSeatLetters[dealer]);
  TheVul->setText(TrVulNames[vul]);
  DupBd->SetBoard(dealer, IsVulnerable(TVul(vul), North), IsVulnerable(TVul(vul), East));
}

TDupBoardPicture::TDupBoardPicture(QWidget* AOwner) : QWidget(AOwner) { setMinimumSize(86, 86); }

void TDupBoardPicture::SetBoard(int dealer, bool nsVulnerable, bool ewVulnerable) {
  dealer_ = dealer;
  ns_ = nsVulnerable;
  ew_ = ewVulnerable;
  update();
}

QRect TDupBoardPicture::ShapeRect(int seat) const {
  const int bar = std::max(8, std::min(width(), height()) / 8);
  const int inset = bar + 3;
  switch (seat) {
    case North: return QRect(inset, 2, width() - 2 * inset, bar);
    case South: return QRect(inset, height() - 2 - bar, width() - 2 * inset, bar);
    case West: return QRect(2, inset, bar, height() - 2 * inset);
    default: return QRect(width() - 2 - bar, inset, bar, height() - 2 * inset);
  }
}

void TDupBoardPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  for (int seat = 0; seat < 4; ++seat) {
    const bool vulnerable = seat % 2 == 0 ? ns_ : ew_;
    const QRect r = ShapeRect(seat);
    p.fillRect(r, vulnerable ? QColor(255, 0, 0) : QColor(128, 128, 128));
    // The dealer's outline is blue and thicker, so it shows beside the others' black.
    const bool dealer = seat == dealer_;
    const int pen = dealer ? 2 : 1;
    p.fillRect(QRect(r.left(), r.top(), r.width(), pen), dealer ? Qt::blue : Qt::black);
    p.fillRect(QRect(r.left(), r.bottom() - pen + 1, r.width(), pen), dealer ? Qt::blue : Qt::black);
    p.fillRect(QRect(r.left(), r.top(), pen, r.height()), dealer ? Qt::blue : Qt::black);
    p.fillRect(QRect(r.right() - pen + 1, r.top(), pen, r.height()), dealer ? Qt::blue : Qt::black);
  }
}

void TCustDealer::SwapBtnClick() {
  if (FromHand->checkedId() >= 0 && ToHand->checkedId() >= 0) {
    Hands.Swap(FromHand->checkedId(), ToHand->checkedId());
  }
}

void TCustDealer::EnableHands(bool value) {
  ProgramPhase = value ? 6 : 0;
  for (QWidget* panel : DealerHandPanels) {
    panel->setEnabled(value);
  }
}

// ---------------------------------------------------------------------------
// Bidding and lead

void TCustDealer::AddBidBtnClick() {
  if (!Hands.AllThirteen()) {
    return;
  }
  EnableHands(false);
  bidding_ = true;
  leading_ = false;
  Lead.clear();
  Bids.clear();
  ActivePad->setEnabled(true);
  PadStack->setCurrentWidget(ActivePad);
  RightStack->setCurrentWidget(BidPanel);
  AlertCount = 0;
  AlertForm->InitAlerts();
  SaveDealBtn->setEnabled(false);
  SaveDealBtn1->setEnabled(false);
  AddBidBtn->setEnabled(false);
  AddBid();
}

void TCustDealer::AddBid() {
  const int dealer = std::max(0, DealerGroup->checkedId());
  const TAuctionState state = ProcessBids(Bids, dealer);
  SaveDealBtn->setEnabled(state.Ended);
  SaveDealBtn1->setEnabled(state.Ended);
  SetupBidReview();
  if (state.Ended) {
    OpeningLeader = (state.Declarer + 1) % 4;
    leading_ = true;
    for (int seat = 0; seat < 4; ++seat) {
      DealerHandPanels[seat]->setEnabled(seat == OpeningLeader);
    }
    PrintCustomHand(OpeningLeader);
    LeadLab->SetCaption(QString());
    SaveLab->hide();
    PadStack->setCurrentWidget(LeadPanel);
    ProgramPhase = 2;
  }
}

void TCustDealer::SetupBidReview() {
  const int dealer = std::max(0, DealerGroup->checkedId());
  const int rows = std::max(int(Bids.size()) / 4 + 3, 4);
  BidReview->SetRowCount(rows);
  // A long auction scrolls: the columns narrow to leave room for the scroll bar,
  // so all four seats stay in view.
  const bool scrolls = rows > 8;
  BidReview->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  static constexpr int kColumnSeat[4] = {West, North, East, South};
  for (int c = 0; c < 4; ++c) {
    BidReview->SetCells(c, 0, TrSeatLetters[kColumnSeat[c]]);
    for (int r = 1; r < rows; ++r) {
      BidReview->SetCells(c, r, QStringLiteral(" "));
    }
  }
  const int first = dealer == West ? 0 : dealer + 1;
  for (int c = 0; c < first; ++c) {
    BidReview->SetCells(c, 1, QStringLiteral(" ---"));
  }
  int col = first, row = 1;
  for (const QString& call : Bids) {
    BidReview->SetCells(col, row, CallCellText(call));
    if (++col == 4) {
      col = 0;
      ++row;
    }
  }
  // 46 pixels a column, 41 beside the scroll bar; wider, all four alike, when a
  // call with its alert reference ("2NT(12)") would not fit, so none is cut off.
  BidReview->SetTopRow(BidReview->FixedRows());
  BidReview->MeasureColumns();
  const TFormatOptions& measured = BidReview->FormatOptions();
  int width = Scaled(scrolls ? 41 : 46);
  for (int c = 0; c < 4; ++c) {
    width = std::max(width, std::max(measured.TitleWidth(c), measured.ContentWidth(c)) + kBidCellPadding);
  }
  for (int c = 0; c < 4; ++c) {
    BidReview->SetColWidths(c, width);
  }
  const int scrollBar =
      scrolls ? BidReview->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, BidReview) : 0;
  BidReview->setMinimumWidth(
      std::max(BidReviewMinWidth, 4 * width + scrollBar + 2 * BidReview->frameWidth()));
  // The newest calls are in the last row: keep it in view.
  BidReview->scrollToBottom();
  AdjustBidBox();
}

void TCustDealer::AdjustBidBox() {
  const int dealer = std::max(0, DealerGroup->checkedId());
  const TAuctionState state = ProcessBids(Bids, dealer);
  XDblBtn->setEnabled(CanDouble(state));
  XDblBtn->SetColor(CanDouble(state) ? 0x0000FF : 0x808080);
  RReDblBtn->setEnabled(CanRedouble(state));
  RReDblBtn->SetColor(CanRedouble(state) ? 0xFF0000 : 0x808080);
  // Black or white, whichever stands out more from the face: black on the blue of a
  // possible redouble was hard to read.
  for (TPanelButton* b : {XDblBtn, RReDblBtn}) {
    const QColor face = ToQColor(b->Color());
    const auto linear = [](double c) {
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double light =
        0.2126 * linear(face.redF()) + 0.7152 * linear(face.greenF()) + 0.0722 * linear(face.blueF());
    TFont font = b->Font();
    font.Color = (light + 0.05) / 0.05 >= 1.05 / (light + 0.05) ? 0x000000 : 0xFFFFFF;
    b->SetFont(font);
  }
  for (int strain = 0; strain < 5; ++strain) {
    for (int level = 1; level <= 7; ++level) {
      BidButtons[strain][level]->setVisible(BidAllowed(state, level, strain));
    }
  }
  Bidder->setText(TrSeatNames[state.SeatToCall]);
  for (TPanelButton* b : {AlertBtn, TakeBackBtn}) {
    b->setEnabled(!Bids.isEmpty());
    TFont font = b->Font();
    font.Color = Bids.isEmpty() ? 0x808080 : 0xFFFFFF;
    b->SetFont(font);
  }
  if (ActivePad->isEnabled()) {
    PassBtn->setFocus();
  }
}

void TCustDealer::BidPadClick(const QString& name) {
  if (IsAuctionOver(Bids)) {
    return;
  }
  if (name.isEmpty() || !ActivePad->isEnabled()) {
    platform::WarningSound();
    return;
  }
  const QString call = CallOfButton(name);
  const int dealer = std::max(0, DealerGroup->checkedId());
  const TAuctionState state = ProcessBids(Bids, dealer);
  // Only calls the box offers: a double or a bid it hides is no call.
  if ((call == QStringLiteral("X") && !CanDouble(state)) ||
      (call == QStringLiteral("XX") && !CanRedouble(state))) {
    return;
  }
  Bids << call;
  AddBid();
}

void TCustDealer::AlertBtnClick() {
  if (Bids.isEmpty()) {
    return;
  }
  ++AlertCount;
  const QString ref = QStringLiteral("(%1)").arg(AlertCount);
  Bids.last() += ref;
  AddBid();
  AlertForm->AddAlert(AlertCount, ref);
  PlaceAlerts();
}

void TCustDealer::TakeBackBtnClick() {
  if (Bids.isEmpty()) {
    return;
  }
  const QString last = Bids.last();
  const qsizetype at = last.lastIndexOf(QLatin1Char('('));
  if (at >= 0) {
    AlertForm->RemoveAlert(last.mid(at, 4));
    if (--AlertCount <= 0) {
      AlertCount = 0;
      AlertForm->hide();
    }
  }
  Bids.removeLast();
  leading_ = false;
  AddBid();
}

void TCustDealer::ClearBidsClick() {
  if (!bidding_) {
    return;
  }
  Bids.clear();
  AddBid();
}

void TCustDealer::TakeBackPassClick() {
  BackToBidding();
  TakeBackBtnClick();
}

void TCustDealer::BackToBidding() {
  leading_ = false;
  Lead.clear();
  PadStack->setCurrentWidget(ActivePad);
  for (QWidget* panel : DealerHandPanels) {
    panel->setEnabled(false);
  }
  for (int seat = 0; seat < 4; ++seat) {
    PrintCustomHand(seat);
  }
  ProgramPhase = 0;
  SaveDealBtn->setEnabled(false);
  SaveDealBtn1->setEnabled(false);
}

void TCustDealer::LeaveBidding() {
  bidding_ = leading_ = false;
  Lead.clear();
  PadStack->setCurrentWidget(ActivePad);
  RightStack->setCurrentWidget(DealPanel);
  EnableHands(true);
  for (int seat = 0; seat < 4; ++seat) {
    PrintCustomHand(seat);
  }
  SaveAble();
}

void TCustDealer::PlaceAlerts() { AlertForm->move(frameGeometry().right() + 5, frameGeometry().top()); }

// ---------------------------------------------------------------------------
// Saving and closing

bool TCustDealer::SaveDealClick() {
  if (!Hands.Complete()) {
    Feedback().Information(Tr("CustDealer.InvalidCards"));
    return false;
  }
  TCustomDeal deal;
  deal.Masks = Hands.Masks();
  deal.Dealer = std::max(0, DealerGroup->checkedId());
  deal.Vul = std::max(0, VulGroup->checkedId());
  deal.Board = BoardNumber;
  deal.MPScoring = ScoringGroup->checkedId() == 1;
  // Calls brought along from the deal the main window showed are saved too.
  deal.Calls = Bids;
  deal.AlertTexts = AlertForm->Texts();
  deal.Lead = Lead;
  if (!Output.SaveDeal(deal)) {
    return false;  // the deal stays on screen
  }
  Bids.clear();
  Lead.clear();
  AlertCount = 0;
  AlertForm->InitAlerts();
  AlertForm->hide();
  bidding_ = leading_ = false;
  EnableHands(true);
  for (int seat = 0; seat < 4; ++seat) {
    PrintCustomHand(seat);
  }
  RightStack->setCurrentWidget(DealPanel);
  SaveDealBtn->setEnabled(false);
  SaveDealBtn1->setEnabled(false);
  AddBidBtn->setEnabled(false);
  OKBtn->setEnabled(true);
  SetHandNoClick(BoardNumber + 1);
  return true;
}

void TCustDealer::OKBtnClick() {
  if (Output.Finish()) {
    done(1);
  }
}

void TCustDealer::closeEvent(QCloseEvent* event) {
  AlertForm->hide();
  QDialog::closeEvent(event);
}

void TCustDealer::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (AlertForm != nullptr && AlertForm->isVisible()) {
    PlaceAlerts();
  }
}

// ---------------------------------------------------------------------------
// Keys

namespace {

// A control the user writes text into: its keys are its own.
bool TypingInto(const QWidget* w) {
  if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
    return !line->isReadOnly();
  }
  if (const auto* text = qobject_cast<const QTextEdit*>(w)) {
    return !text->isReadOnly();
  }
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
    return !plain->isReadOnly();
  }
  return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

}  // namespace

void TCustDealer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!filtering_) {
    // The dealer's keys act wherever its focus is: a preview of every key of the
    // application, passed on untouched when it is meant for another window.
    qApp->installEventFilter(this);
    filtering_ = true;
    outerButtonZoom_ = ButtonZoom;
  }
  if (zoomPending_) {
    zoomPending_ = false;
    ApplyDealerZoom();
  }
  // Placed by the window's own corner, at its own size by now: a frame's corner given
  // to a window not framed yet is taken for the window's own by a window manager.
  if (KeptCorner) {
    setGeometry(QRect(*KeptCorner, size()));
    KeptCorner.reset();
  }
  // Whole on the screen, title bar included, wherever the place kept lies.
  KeepFrameOnScreen(*this);
  setFocus();
}

void TCustDealer::hideEvent(QHideEvent* event) {
  if (filtering_) {
    qApp->removeEventFilter(this);
    filtering_ = false;
    ButtonZoom = outerButtonZoom_;
  }
  QDialog::hideEvent(event);
}

bool TCustDealer::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonRelease) {
    // A click on a hand's panel (not on one of its cards) makes it current.
    for (int seat = 0; seat < 4; ++seat) {
      if (watched == DealerHandPanels[seat] && DealerHandPanels[seat]->isEnabled()) {
        Hands.SetCurrHand(seat);
      }
    }
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
    return false;
  }
  if (!watched->isWidgetType()) {
    return false;
  }
  const auto* target = static_cast<QWidget*>(watched);
  if (target->window() != this || TypingInto(target)) {
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  // The press is swallowed too, or a focused button would be pressed by Space and
  // Tab would move the focus; the dealer acts once, on the release.
  if (type == QEvent::KeyRelease && !key->isAutoRepeat()) {
    FormKeyUp(key);
  }
  return true;
}

int TCustDealer::KeyCode(QKeyEvent* event) const {
  const int key = event->key();
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  const bool honourLanguage = CurrentLanguage == 1 || CurrentLanguage == 2 || CurrentLanguage == 4;
  if (key == Qt::Key_0 || key == Qt::Key_Insert) {
    return 0;
  }
  if (key == Qt::Key_X) {
    return 1;
  }
  if (key >= Qt::Key_2 && key <= Qt::Key_9) {
    return key - Qt::Key_0;
  }
  switch (key) {
    case Qt::Key_Down: return 2;
    case Qt::Key_PageDown: return 3;
    case Qt::Key_Left: return 4;
    case Qt::Key_Clear: return 5;
    case Qt::Key_Right: return 6;
    case Qt::Key_Home: return 7;
    case Qt::Key_Up: return 8;
    case Qt::Key_PageUp: return 9;
    case Qt::Key_T:
    case Qt::Key_1:
    case Qt::Key_End:
    case Qt::Key_Equal: return 10;
    case Qt::Key_Plus: return keypad ? 10 : -1;
    case Qt::Key_NumLock: return 11;
    case Qt::Key_Slash: return keypad ? 12 : -1;
    case Qt::Key_Asterisk: return keypad ? 13 : -1;
    case Qt::Key_K: return CurrentLanguage == 2 || CurrentLanguage == 4 ? 11 : 13;
    case Qt::Key_Minus: return keypad ? 14 : -1;
    case Qt::Key_J: return honourLanguage ? -1 : 11;
    case Qt::Key_B: return CurrentLanguage == 1 ? 11 : -1;
    case Qt::Key_Q: return honourLanguage ? -1 : 12;
    case Qt::Key_D: return honourLanguage ? 12 : -1;
    case Qt::Key_A: return honourLanguage ? -1 : 14;
    case Qt::Key_E: return honourLanguage ? 14 : -1;
    default: return -1;
  }
}

void TCustDealer::FormKeyUp(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    done(11);
    return;
  }
  if (key == Qt::Key_Print || ((event->modifiers() & Qt::ControlModifier) && Options.Zooming)) {
    return;
  }
  // While the calls are entered; once the lead is chosen the keys of dealing act.
  if (bidding_ && !leading_) {
    if (key == Qt::Key_Backspace) {
      TakeBackBtnClick();
    }
    return;
  }
  switch (key) {
    case Qt::Key_V: Pastehandrecord1Click(QApplication::clipboard()->text()); return;
    case Qt::Key_F2: ButClearClick(); return;
    case Qt::Key_F3: ButFinishDealing(); return;
    case Qt::Key_F5: ShowFormHelp(objectName()); return;
    case Qt::Key_Backspace: Hands.Undo(); return;
    case Qt::Key_Tab:
    case Qt::Key_Delete:
    case Qt::Key_Period: Hands.NextHand(); return;
    case Qt::Key_Space: Hands.NextSuit(); return;
    default: break;
  }
  const int code = KeyCode(event);
  if (code >= 0) {
    Hands.KeyDeal(code);
  }
}

// ---------------------------------------------------------------------------

int RunCustomDealer(QWidget* AOwner, std::mt19937& rng, QString* outputFile) {
  TCustDealer dealer(AOwner, rng);
  const TRect& r = Options.WindowRect(QStringLiteral("CustomHand"));
  if (r.Width() > 0) {
    dealer.KeptCorner = QPoint(r.Left, r.Top);
  }
  const auto ask = [](const QString& proposed) {
    TFileDialogRequest request;
    request.Folder = QFileInfo(proposed).absolutePath();
    request.FileName = QFileInfo(proposed).fileName();
    request.Filter = Tr("CustDealer.SqlFilter");
    request.DefaultSuffix = QStringLiteral("sql");
    // Replacing an existing file is asked by the output file in its own words.
    return Dialogs().SaveFileName(request);
  };
  if (!dealer.Prepare(DealFile, ask)) {
    return 0;
  }
  const int result = dealer.exec();
  // Deals added to the open file change its list and drop its Player table: the
  // main window opens it again, whatever ended the dealer.
  const bool changedOpenFile = dealer.Output.AddingToOpenFile() && dealer.Output.SavedCount() > 0;
  if ((result == 1 || changedOpenFile) && outputFile != nullptr) {
    *outputFile = dealer.Output.TargetName();
  }
  dealer.Output.Close();
  return result;
}
