/*
 * Builds the options dialog and moves settings between the global Options and the working copy
 * edit_. FormShow refills the controls from a fresh copy at each showing, ControlsTo writes the
 * controls into a TOption, and only OKbtnClick copies the result into Options and saves it. A
 * table of pointers to TOption members ties each play check box to its option, so loading and
 * storing walk one list. Scheme clicks, from a radio item or a swatch, repaint the dialog as a
 * preview. Every close passes through done, which keeps the window's rectangle and returns the
 * layout to zoom 0, where FormShow starts.
 */
#include "mainwindow/options_dialog.h"

#include "controls/color_panel.h"
#include "controls/form_texts.h"
#include "controls/frame_placement.h"
#include "controls/panel_button.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/help_commands.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The play options: control name, caption id, the option each edits.
struct TBox {
  const char* Name;
  // The option is read in FormShow and written in ControlsTo through .*, so one loop serves both
  // directions.
  bool TOption::*Field;
};
// The order matches PlayBoxes and the dialog; the constructor's static_assert keeps the two
// lengths equal.
constexpr TBox kBoxes[] = {
    {"CB2", &TOption::NonDDPlayRed}, {"CB8", &TOption::ShowDDBidding}, {"CB4", &TOption::ShowComments},
    {"CB3", &TOption::SlidingCards}, {"CB7", &TOption::DisplayHCP},    {"CB9", &TOption::AutoPlay},
    {"CB10", &TOption::Zooming},     {"CB11", &TOption::WestArea},
};

// An index here is the scheme number and also its radio id in colors_.
const char* const kSchemeIds[7] = {"texts.sb_gray", "texts.sb_green", "texts.sb_teal",   "texts.sb_blue",
                                   "texts.sb_tan",  "texts.sb_lilac", "texts.sb_seablue"};

QString FormText(const char* Control) { return Tr(QStringLiteral("GetDDOptions.") + QLatin1String(Control)); }

// Puts the ten zooms listed back to 0, the design size.
void ZoomsToDesignSize(TOption& O) {
  for (int32_t* zoom : {&O.MainZoom, &O.OptZoom, &O.ScoreBoardZoom, &O.TeamZoom, &O.ContractZoom,
                        &O.FilterZoom, &O.DownloadZoom, &O.AboutZoom, &O.BPZoom, &O.NotesZoom})
    *zoom = 0;
}

// The swatch columns are the table, panel and form colours, then the grid colour for index 3 or
// any higher one.
TColor SwatchColor(int Scheme, int Swatch) {
  switch (Swatch) {
    case 0: return SchemeTableColor(Scheme);
    case 1: return SchemePanelColor(Scheme);
    case 2: return SchemeFormColor(Scheme);
    default: return SchemeGridColor(Scheme);
  }
}

}  // namespace

TGetDDOptions::TGetDDOptions(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GetDDOptions"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  auto* top = new QHBoxLayout(this);
  top->setContentsMargins(10, 10, 10, 10);
  top->setSpacing(10);

  auto* left = new QVBoxLayout;
  auto* play = TntGroupBox1 = new QGroupBox(this);
  play->setObjectName(QStringLiteral("TntGroupBox1"));
  auto* playBox = new QVBoxLayout(play);
  static_assert(std::size(kBoxes) == std::tuple_size_v<decltype(PlayBoxes)>);
  for (size_t i = 0; i < std::size(kBoxes); ++i) {
    auto* box = new QCheckBox(play);
    box->setObjectName(QLatin1String(kBoxes[i].Name));
    playBox->addWidget(box);
    PlayBoxes[i] = box;
  }
  left->addWidget(play);

  auto* style = CardStyleRG = new QGroupBox(this);
  style->setObjectName(QStringLiteral("CardStyleRG"));
  auto* styleGrid = new QGridLayout(style);
  cardStyle_ = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    auto* item = new QRadioButton(style);
    item->setObjectName(QStringLiteral("CardStyle%1").arg(i));
    // Two by two: i / 2 gives the row and i % 2 the column, and the radio id is the stored
    // CardStyle.
    styleGrid->addWidget(item, i / 2, i % 2);
    cardStyle_->addButton(item, i);
    CardStyleItems[size_t(i)] = item;
  }
  left->addWidget(style);

  auto* bottom = new QHBoxLayout;
  BottomPlayer = new QLabel(this);
  BottomPlayer->setObjectName(QStringLiteral("BottomPlayer"));
  bottom->addWidget(BottomPlayer, 1);
  left->addLayout(bottom);
  ChangeBottomBtn = new TPanelButton(this);
  ChangeBottomBtn->setObjectName(QStringLiteral("ChangeBottomBtn"));
  ChangeBottomBtn->setMinimumHeight(30);
  left->addWidget(ChangeBottomBtn);
  left->addStretch();
  auto* buttons = new QHBoxLayout;
  OKBtn = new TPanelButton(this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = new TPanelButton(this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  for (TPanelButton* b : {OKBtn, CancelBtn}) {
    b->setMinimumSize(100, 30);
    buttons->addWidget(b);
  }
  left->addLayout(buttons);
  top->addLayout(left);

  auto* schemes = ColorGroup = new QGroupBox(this);
  schemes->setObjectName(QStringLiteral("ColorGroup"));
  auto* schemeGrid = new QGridLayout(schemes);
  schemeGrid->setHorizontalSpacing(8);
  colors_ = new QButtonGroup(this);
  for (int i = 0; i < 7; ++i) {
    auto* item = new QRadioButton(schemes);
    item->setObjectName(QStringLiteral("Color%1").arg(i));
    colors_->addButton(item, i);
    ColorItems[size_t(i)] = item;
    schemeGrid->addWidget(item, i, 0);
    auto* row = new QWidget(schemes);
    row->setObjectName(QStringLiteral("cp%1").arg(i));
    auto* rowBox = new QHBoxLayout(row);
    rowBox->setContentsMargins(0, 0, 0, 0);
    rowBox->setSpacing(2);
    for (int j = 0; j < 4; ++j) {
      auto* swatch = new TColorPanel(row);
      swatch->setObjectName(QStringLiteral("c%1%2").arg(i).arg(j));
      swatch->setFixedSize(26, 22);
      swatch->setCursor(Qt::PointingHandCursor);
      // Each swatch is watched by eventFilter, so a click on any swatch picks its row.
      swatch->installEventFilter(this);
      rowBox->addWidget(swatch);
      Swatches[size_t(i)][size_t(j)] = swatch;
    }
    schemeGrid->addWidget(row, i, 1);
  }
  top->addWidget(schemes, 0, Qt::AlignTop);

  // This is only a preview; the scheme reaches the options through ControlsTo.
  connect(colors_, &QButtonGroup::idClicked, this, [this](int id) { PaintDialog(id); });
  // A user's tick, not the dialog filling it from the options.
  connect(Box(QStringLiteral("CB10")), &QCheckBox::clicked, this, &TGetDDOptions::ZoomingChanged);
  connect(OKBtn, &QAbstractButton::clicked, this, &TGetDDOptions::OKbtnClick);
  connect(CancelBtn, &QAbstractButton::clicked, this, &TGetDDOptions::CancelBtnClick);
  connect(ChangeBottomBtn, &QAbstractButton::clicked, this, &TGetDDOptions::ChangeBottomClick);
  SetTexts();
  KeepTranslated(this, [this] { SetTexts(); });
}

QCheckBox* TGetDDOptions::Box(const QString& Name) const {
  for (size_t i = 0; i < std::size(kBoxes); ++i)
    if (Name == QLatin1String(kBoxes[i].Name)) return PlayBoxes[i];
  return nullptr;
}

void TGetDDOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TGetDDOptions::FormShow() {
  // A fresh copy at each showing drops the edits of an earlier showing that was left without OK.
  edit_ = Options;
  SetTexts();
  for (size_t i = 0; i < std::size(kBoxes); ++i) PlayBoxes[i]->setChecked(edit_.*kBoxes[i].Field);
  // A stored value with no button leaves none checked, which ControlsTo reads back as 0.
  if (QAbstractButton* b = cardStyle_->button(edit_.CardStyle)) b->setChecked(true);
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 4; ++j) {
      Swatches[size_t(i)][size_t(j)]->SetBaseColor(SwatchColor(i, j));
      Swatches[size_t(i)][size_t(j)]->SetColor(SwatchColor(i, j));
    }
  }
  if (QAbstractButton* b = colors_->button(edit_.BackgroundColor)) b->setChecked(true);
  // The bottom player belongs to the open deal file, so without one the button is off and the
  // label is empty.
  ChangeBottomBtn->setEnabled(DealFile != nullptr);
  PaintDialog(edit_.BackgroundColor);
  // done left the layout at zoom 0, so FormResize starts from there and applies the whole of
  // OptZoom.
  zoom_ = 0;
  FormResize();
  // The place is the window's own corner, as kept at the last close: a frame's corner
  // given to a window the window manager has not framed yet comes back a title bar
  // higher at every opening.
  const QRect saved = Options.OptionsRect.ToQRect();
  // isValid needs a positive width and height, so a rectangle that was never kept is skipped. Only
  // the saved corner is used; the size comes from the layout.
  if (saved.isValid()) setGeometry(QRect(saved.topLeft(), size()));
  // Whole on the screen, title bar included.
  KeepFrameOnScreen(*this);
}

void TGetDDOptions::SetTexts() {
  setWindowTitle(FormText("Caption"));
  TntGroupBox1->setTitle(FormText("TntGroupBox1"));
  CardStyleRG->setTitle(FormText("CardStyleRG"));
  ColorGroup->setTitle(FormText("ColorGroup"));
  for (size_t i = 0; i < std::size(kBoxes); ++i) PlayBoxes[i]->setText(FormText(kBoxes[i].Name));
  static const char* const kStyles[4] = {"CardStyle0", "CardStyle1", "CardStyle2", "CardStyle3"};
  for (int i = 0; i < 4; ++i) CardStyleItems[size_t(i)]->setText(FormText(kStyles[i]));
  for (int i = 0; i < 7; ++i) ColorItems[size_t(i)]->setText(Tr(kSchemeIds[i]));
  ChangeBottomBtn->SetCaption(FormText("ChangeBottomBtn"));
  OKBtn->SetCaption(FormText("OKBtn"));
  CancelBtn->SetCaption(FormText("CancelBtn"));
  BottomPlayer->setText(DealFile ? FormText("BP") + QStringLiteral("  -  ") + DeclarerCaption() : QString());
}

void TGetDDOptions::FormResize() {
  ApplyZoom(*this, zoom_, edit_.OptZoom);
  // The zoom rescales the fonts of plain widgets; the swatches' sizes and the buttons'
  // own fonts follow here.
  const double k = double(ScreenDPI + zoom_) / std::max(1, int(ScreenDPI));
  for (auto& row : Swatches)
    for (TColorPanel* swatch : row) swatch->setFixedSize(qRound(26 * k), qRound(22 * k));
  for (TPanelButton* b : {OKBtn, CancelBtn, ChangeBottomBtn}) {
    TFont buttonFont = b->Font();
    buttonFont.setPointSizeF(10 * k);
    b->SetFont(buttonFont);
    b->setMinimumSize(qRound(100 * k), qRound(30 * k));
  }
  // The controls' new sizes reach the layouts through posted requests; taken first, they
  // let a smaller zoom shrink the dialog too, instead of leaving its controls stretched
  // apart in the size of the larger one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  adjustSize();
}

void TGetDDOptions::PaintDialog(int Scheme) {
  // edit_ keeps its scheme until ControlsTo reads the checked button.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(SchemeFormColor(Scheme)));
  setPalette(pal);
  for (TPanelButton* b : {OKBtn, CancelBtn, ChangeBottomBtn}) b->SetColor(SchemePanelColor(Scheme));
}

void TGetDDOptions::ColorClick(int Scheme) {
  // A swatch click checks its row's radio too, so the preview and what OK stores agree.
  if (QAbstractButton* b = colors_->button(Scheme)) b->setChecked(true);
  PaintDialog(Scheme);
}

void TGetDDOptions::ControlsTo(TOption& Copy) const {
  for (size_t i = 0; i < std::size(kBoxes); ++i) Copy.*kBoxes[i].Field = PlayBoxes[i]->isChecked();
  // DDCardsOn has no box of its own and follows ShowDDBidding, the CB8 box.
  Copy.DDCardsOn = Copy.ShowDDBidding;
  Copy.CardStyle = std::max(0, cardStyle_->checkedId());
  Copy.BackgroundColor = std::max(0, colors_->checkedId());
  // Zooming off means every window at its design size, whatever the file held.
  if (!Copy.Zooming) ZoomsToDesignSize(Copy);
}

void TGetDDOptions::ZoomingChanged(bool On) {
  // The switch goes into both, so neither Cancel nor a later OK undoes it.
  for (TOption* o : {&Options, &edit_}) {
    o->Zooming = On;
    // Zooming switched off puts every window back to its design size.
    if (!On) ZoomsToDesignSize(*o);
  }
  // Once zooming is off, OptZoom is now 0, so the dialog shrinks back to its design size at once.
  FormResize();
}

TOption TGetDDOptions::Edited() const {
  TOption copy = edit_;
  ControlsTo(copy);
  return copy;
}

void TGetDDOptions::OKbtnClick() {
  ControlsTo(edit_);
  edit_.OptionsRect = TRect::FromQRect(geometry());
  // The whole copy replaces Options, including any zooms already changed in the dialog, and is
  // then saved.
  Options = edit_;
  SaveSettings();
  done(kOK);
}

void TGetDDOptions::CancelBtnClick() { done(kCancel); }

void TGetDDOptions::ChangeBottomClick() {
  if (!DealFile) return;
  // The Player table is rebuilt for the new choice; until then games load without it.
  const bool usedPlayerTable = DealFile->CurrentGame.UsePlayerTable;
  DealFile->CurrentGame.UsePlayerTable = false;
  int result = kCancel;
  // A hook, set by tests, runs instead of the real dialog.
  if (RunBottomPlayerDialog) {
    result = RunBottomPlayerDialog(this);
  } else {
    TGetFixedPlayer dialog(*DealFile, this);
    result = dialog.exec();
  }
  // Nothing was rebuilt: games load as before.
  if (result != kOK && DealFile) DealFile->CurrentGame.UsePlayerTable = usedPlayerTable;
  BottomPlayer->setText(FormText("BP") + QStringLiteral("  -  ") + DeclarerCaption());
  // Closes with the nested dialog's result without calling ControlsTo, so switches changed before
  // this button are not kept.
  done(result);
}

void TGetDDOptions::done(int result) {
  // However it closes, the dialog opens here next time: the window's own rectangle, as
  // the main window keeps its own.
  Options.OptionsRect = edit_.OptionsRect = TRect::FromQRect(geometry());
  // Zoom 0 is the state that FormShow assumes when it resets zoom_.
  ApplyZoom(*this, zoom_, 0);
  QDialog::done(result);
}

bool TGetDDOptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    // A release over any swatch picks that swatch's row and is consumed; other events pass on.
    for (size_t i = 0; i < Swatches.size(); ++i)
      for (TColorPanel* swatch : Swatches[i])
        if (watched == swatch) {
          ColorClick(int(i));
          return true;
        }
  }
  return QDialog::eventFilter(watched, event);
}

void TGetDDOptions::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    // Opens help for this window by its object name, GetDDOptions.
    ShowWindowHelp(objectName());
    return;
  }
  if (event->key() == Qt::Key_Escape) return;  // closes on release
  QDialog::keyPressEvent(event);
}

void TGetDDOptions::keyReleaseEvent(QKeyEvent* event) {
  // Zoom keys act only while the copy has zooming on; ZoomingChanged keeps it in step with the
  // box.
  if ((event->modifiers() & Qt::ControlModifier) && edit_.Zooming) {
    int32_t zoom = edit_.OptZoom;
    // ZoomKey changes a local value, so the options change only when it answers true.
    if (ZoomKey(event->key(), event->modifiers(), zoom)) {
      // The dialog's zoom is kept at once, like every window's.
      edit_.OptZoom = Options.OptZoom = zoom;
      FormResize();
      return;
    }
  }
  // Esc was swallowed on press, so QDialog does not reject with 0 first; here the dialog closes
  // with kEsc, 11.
  if (event->key() == Qt::Key_Escape) {
    done(kEsc);
    return;
  }
  QDialog::keyReleaseEvent(event);
}
