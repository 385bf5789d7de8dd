/*
 * Builds the contract dialog from a game record and hands the choices back through the Chosen
 * getters after it closes. InitialValues checks the game's contract, declarer, doubling and
 * result. Every level click runs FitResults, which offers only results of 0 to 13 tricks and keeps
 * an out-of-range stored result as a tenth choice in storedTricks_. The first showing swaps the
 * global ButtonZoom for the dialog's zoom, and done puts it back.
 */
#include "mainwindow/new_contract.h"

#include "controls/form_texts.h"
#include "controls/panel_button.h"
#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "deals/game_record.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Radio ids equal the item indices, and items fill columns top to bottom: rows is N over columns
// rounded up, and item i goes to row i % rows, column i / rows. For the tricks, N 10 and 2 columns
// give 5 rows, so "-4" to "=" fill the first column and "+1" to "+4" with the tenth choice fill
// the second.
template <size_t N>
QGroupBox* RadioGroup(QWidget* parent, const QString& title, const std::array<QString, N>& captions,
                      std::array<QRadioButton*, N>& items, QButtonGroup*& group, int columns) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QGridLayout(box);
  layout->setContentsMargins(10, 6, 10, 6);
  layout->setHorizontalSpacing(14);
  group = new QButtonGroup(box);
  const int rows = int((N + size_t(columns) - 1) / size_t(columns));
  for (size_t i = 0; i < N; ++i) {
    items[i] = new QRadioButton(captions[i], box);
    group->addButton(items[i], int(i));
    layout->addWidget(items[i], int(i) % rows, int(i) / rows);
  }
  return box;
}

// The 112 by 30 size and the 13-pixel font are the design values that FormResize rescales from, so
// a change here must be made there too.
TPanelButton* Button(QWidget* parent, const QString& caption) {
  auto* b = new TPanelButton(parent);
  b->SetCaption(caption);
  b->setFixedSize(112, 30);
  b->SetBevelColor(0x000000);
  b->SetBevelWidth(2);
  b->SetRounding(2);
  TFont f;
  f.setFamily(QStringLiteral("Tahoma"));
  f.setPixelSize(13);
  f.setBold(true);
  b->SetFont(f);
  return b;
}

}  // namespace

void TNewContract::SetTexts() {
  setWindowTitle(Tr("NewContract.Caption"));
  Label1->setText(Tr("NewContract.Label1"));
  Level->setTitle(Tr("NewContract.Level"));
  Trump->setTitle(Tr("NewContract.Trump"));
  DeclarerRG->setTitle(Tr("NewContract.DeclarerRG"));
  DoubledRG->setTitle(Tr("NewContract.DoubledRG"));
  TrksMade->setTitle(Tr("NewContract.TrksMade"));
  static const char* const strains[] = {"texts.s_club", "texts.s_diamond", "texts.s_heart", "texts.s_spade",
                                        "texts.s_nt"};
  for (size_t i = 0; i < 5; ++i) TrumpItems[i]->setText(Tr(strains[i]));
  static const char* const seats[] = {"texts.snorth", "texts.seast", "texts.ssouth", "texts.swest"};
  for (size_t i = 0; i < 4; ++i) DeclarerItems[i]->setText(Tr(seats[i]));
  DoubledItems[0]->setText(Tr("texts.sb_no"));
  DoubledItems[1]->setText(Tr("texts.sb_yes"));
  DoubledItems[2]->setText(Tr("texts.sb_redoubled"));
  CancelBtn->SetCaption(Tr("NewContract.CancelBtn"));
  ResetBtn->SetCaption(Tr("NewContract.ResetBtn"));
  SaveBtn->SetCaption(Tr("NewContract.SaveBtn"));
  OKBtn->SetCaption(Tr("NewContract.OKBtn"));
  BdNumber->setText(Tr("NewContract.Bd") + QLatin1Char(' ') + FGame.Board);
}

TNewContract::TNewContract(const TFillRecord& Game, QWidget* AOwner) : QDialog(AOwner), FGame(Game) {
  setObjectName(QStringLiteral("NewContract"));
  setWindowTitle(Tr("NewContract.Caption"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(CurrentFormColor));
  setPalette(palette);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 0);
  Label1 = new QLabel(Tr("NewContract.Label1"), this);
  QFont bold = Label1->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  Label1->setFont(bold);
  BdNumber = new QLabel(this);
  BdNumber->setFont(bold);
  auto* top = new QHBoxLayout;
  top->addWidget(Label1, 1);
  top->addWidget(BdNumber);
  layout->addLayout(top);

  auto* groups = new QHBoxLayout;
  Level = RadioGroup<7>(this, Tr("NewContract.Level"),
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                         QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")},
                        LevelItems, levelGroup_, 1);
  std::array<QString, 5> strains;
  const char* const english[] = {"Clubs", "Diamonds", "Hearts", "Spades", "No Trump"};
  // A strain or seat without a translated name falls back to English or to SeatNames; SetTexts
  // then sets these captions again from their ids.
  for (size_t i = 0; i < 5; ++i)
    strains[i] = TrStrainNames[i].isEmpty() ? QString::fromLatin1(english[i]) : TrStrainNames[i];
  Trump = RadioGroup<5>(this, Tr("NewContract.Trump"), strains, TrumpItems, trumpGroup_, 1);
  std::array<QString, 4> seats;
  for (size_t i = 0; i < 4; ++i) seats[i] = TrSeatNames[i].isEmpty() ? SeatNames[i] : TrSeatNames[i];
  DeclarerRG = RadioGroup<4>(this, Tr("NewContract.DeclarerRG"), seats, DeclarerItems,
                             declarerGroup_, 1);
  DoubledRG = RadioGroup<3>(
      this, Tr("NewContract.DoubledRG"),
      {Tr("texts.sb_no"), Tr("texts.sb_yes"), Tr("texts.sb_redoubled")},
      DoubledItems, doubledGroup_, 1);
  // The tenth caption stays empty until FitResults shows it with the stored result's offset.
  TrksMade = RadioGroup<10>(this, Tr("NewContract.TrksMade"),
                            {QStringLiteral("-4"), QStringLiteral("-3"), QStringLiteral("-2"),
                             QStringLiteral("-1"), QStringLiteral("="), QStringLiteral("+1"),
                             QStringLiteral("+2"), QStringLiteral("+3"), QStringLiteral("+4"), QString()},
                            ResultItems, resultGroup_, 2);
  for (QGroupBox* box : {Level, Trump, DeclarerRG, DoubledRG, TrksMade})
    groups->addWidget(box, 0, Qt::AlignTop);
  layout->addLayout(groups);

  auto* panel1 = new QWidget(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  panel1->setAutoFillBackground(true);
  QPalette table = panel1->palette();
  table.setColor(QPalette::Window, ToQColor(CurrentTableColor));
  panel1->setPalette(table);
  auto* buttons = new QHBoxLayout(panel1);
  buttons->setContentsMargins(12, 8, 12, 8);
  CancelBtn = Button(panel1, Tr("NewContract.CancelBtn"));
  ResetBtn = Button(panel1, Tr("NewContract.ResetBtn"));
  SaveBtn = Button(panel1, Tr("NewContract.SaveBtn"));
  OKBtn = Button(panel1, Tr("NewContract.OKBtn"));
  buttons->addWidget(CancelBtn);
  buttons->addWidget(ResetBtn);
  buttons->addStretch(1);
  buttons->addWidget(SaveBtn);
  buttons->addWidget(OKBtn);
  layout->addSpacing(6);
  layout->addWidget(panel1);
  layout->setContentsMargins(12, 10, 12, 0);
  connect(CancelBtn, &TPanelButton::clicked, this, [this]() { done(2); });
  connect(ResetBtn, &TPanelButton::clicked, this, &TNewContract::InitialValues);
  connect(SaveBtn, &TPanelButton::clicked, this, [this]() { done(ResultYes); });
  connect(OKBtn, &TPanelButton::clicked, this, [this]() { done(ResultOK); });
  connect(levelGroup_, &QButtonGroup::idClicked, this, [this](int) { FitResults(); });

  SetTexts();
  KeepTranslated(this, [this] { SetTexts(); });
  InitialValues();
  // Only the kept size is used, and only when both of its sides are positive.
  const TRect saved = Options.WindowRect(u"Contract");
  if (saved.Width() > 0 && saved.Height() > 0) resize(saved.Width(), saved.Height());
}

void TNewContract::InitialValues() {
  BdNumber->setText(Tr("NewContract.Bd") + QLatin1Char(' ') + FGame.Board);
  int code = FGame.ContractCode;
  // No contract (pass, a double, no bid): one club.
  if (code < 3 || code == 38 || code == 74) code = 3;
  // Clamping and masking keep every id within its group, so button() never answers null here.
  const int level = BidLevel(code);
  levelGroup_->button(std::clamp(level, 1, 7) - 1)->setChecked(true);
  trumpGroup_->button(std::clamp(BidStrain(code), 0, 4))->setChecked(true);
  declarerGroup_->button(FGame.DeclarerSeat & 3)->setChecked(true);
  doubledGroup_->button(std::clamp(int(FGame.DoubledState), 0, 2))->setChecked(true);
  storedTricks_ = -1;
  const bool hasResult = !FGame.Result.isEmpty() && FGame.Result != QStringLiteral("?");
  int index = 4;
  if (hasResult) {
    // The offset is tricks made less six less the level. Four spades making 12 gives +2, which is
    // button 6. A 1-level contract making 13 gives +6, which lies beyond the nine choices, so it
    // becomes the tenth.
    const int offset = FGame.TricksMade - level - 6;
    if (offset >= -4 && offset <= 4) {
      index = offset + 4;
    } else {
      // Shown as it is: squeezed into "+4" or "-4" it would be stored changed.
      storedTricks_ = std::clamp(int(FGame.TricksMade), 0, 13);
      index = 9;
    }
  }
  // FitResults runs first so that the tenth button is already shown. The check after it keeps the
  // game's own result over any choice FitResults moved.
  FitResults();
  resultGroup_->button(index)->setChecked(true);
}

void TNewContract::FitResults() {
  const int level = ChosenLevel();
  const int checked = resultGroup_->checkedId();
  // Button i means offset i - 4, that is level + i + 2 tricks. At level 7, "=" is 13 tricks and
  // "+1" to "+4" are disabled; at level 1 all nine, 3 to 11 tricks, stay enabled.
  for (int i = 0; i < 9; ++i) {
    const int tricks = level + i + 2;
    ResultItems[size_t(i)]->setEnabled(tricks >= 0 && tricks <= 13);
  }
  const int storedOffset = storedTricks_ - level - 6;
  // A stored 13 tricks needs the tenth choice, "+6", at level 1, but is a plain "+1" at level 6.
  const bool extra = storedTricks_ >= 0 && (storedOffset < -4 || storedOffset > 4);
  ResultItems[9]->setVisible(extra);
  ResultItems[9]->setText(extra ? QString::asprintf("%+d", storedOffset) : QString());
  // A choice the level no longer allows moves to the nearest one it does.
  if (checked == 9 && !extra && storedTricks_ >= 0) {
    // When the tenth choice is no longer needed, the check passes to the button of the same trick
    // count: a stored 13 at level 6 checks "+1".
    resultGroup_->button(storedOffset + 4)->setChecked(true);
  } else if (checked >= 0 && checked < 9 && !ResultItems[size_t(checked)]->isEnabled()) {
    // A disabled choice always lies above 13 tricks, so it moves to the button for exactly 13,
    // index 11 - level: at level 5, "+4" becomes "+2".
    resultGroup_->button(13 - level - 2)->setChecked(true);
  }
}

// A group with nothing checked answers -1, which is read as its first button.
int TNewContract::ChosenLevel() const { return std::max(0, levelGroup_->checkedId()) + 1; }
int TNewContract::ChosenStrain() const { return std::max(0, trumpGroup_->checkedId()); }
int TNewContract::ChosenDeclarer() const { return std::max(0, declarerGroup_->checkedId()); }
int TNewContract::ChosenDoubled() const { return std::max(0, doubledGroup_->checkedId()); }

int TNewContract::ChosenTricks() const {
  const int id = resultGroup_->checkedId();
  // The tenth choice returns the stored count untouched. Otherwise level 3 with "+2" (id 6) gives
  // 3 + 6 + 2 = 11 tricks.
  if (id == 9 && storedTricks_ >= 0) return storedTricks_;
  return std::clamp(ChosenLevel() + std::max(0, id) + 2, 0, 13);
}

void TNewContract::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // done clears shown_, so each exec applies the zoom and saves ButtonZoom once.
  if (shown_) return;
  shown_ = true;
  outerButtonZoom_ = ButtonZoom;
  FormResize();
  KeepOnScreen(*this);
}

void TNewContract::FormResize() {
  ApplyZoom(*this, zoom_, Options.ContractZoom);
  ButtonZoom = zoom_;
  // The drawn buttons keep their own fonts and fixed sizes, which the zoom of the
  // plain widgets leaves alone.
  const auto scaled = [this](int n) { return ZoomRescale(n, int(ScreenDPI), int(ScreenDPI) + zoom_); };
  for (TPanelButton* b : {CancelBtn, ResetBtn, SaveBtn, OKBtn}) {
    TFont f = b->Font();
    f.setPixelSize(scaled(13));
    b->SetFont(f);
    b->setFixedSize(scaled(112), scaled(30));
  }
}

void TNewContract::keyReleaseEvent(QKeyEvent* event) {
  if ((event->modifiers() & Qt::ControlModifier) && Options.Zooming &&
      ZoomKey(event->key(), event->modifiers(), Options.ContractZoom)) {
    FormResize();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    done(11);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TNewContract::done(int r) {
  // The rectangle is kept on every close, though the constructor reads back only its size.
  Options.WindowRect(u"Contract") = TRect::FromQRect(geometry());
  // ButtonZoom is restored only if this opening replaced it.
  if (shown_) {
    ButtonZoom = outerButtonZoom_;
    shown_ = false;
  }
  QDialog::done(r);
}
