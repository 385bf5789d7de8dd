#include "mainwindow/bottom_player_dialog.h"

#include "controls/bridge_grid.h"
#include "controls/form_texts.h"
#include "controls/frame_placement.h"
#include "controls/panel_button.h"
#include "controls/tick_boxes.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/rect.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/open_deal_file.h"
#include "deals/player_names.h"
#include "deals/player_table.h"
#include "mainwindow/player_table_form.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

QFont BoldTahoma(int pixels) {
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(pixels);
  f.setBold(true);
  return f;
}

TPanelButton* Button(QWidget* parent, const QString& caption, const QRect& r) {
  auto* b = new TPanelButton(parent);
  b->SetCaption(caption);
  b->setGeometry(r);
  b->SetBevelColor(0x000000);
  b->SetBevelWidth(2);
  b->SetRounding(2);
  b->SetMargin(0);
  b->SetDisableColor(0x00FFFF);
  TFont f;
  f.setFamily(QStringLiteral("Tahoma"));
  f.setPixelSize(13);
  f.setBold(true);
  b->SetFont(f);
  return b;
}

}  // namespace

TGetFixedPlayer::TGetFixedPlayer(TBridgeINI& File, QWidget* AOwner) : QDialog(AOwner), FFile(File) {
  SetTitleId(this, "GetFixedPlayer.Caption");
  resize(934, 315);

  auto* fixedPanel = new QWidget(this);
  FFixedPanel = fixedPanel;
  fixedPanel->setObjectName(QStringLiteral("FixedPanel"));
  fixedPanel->setAutoFillBackground(true);
  auto* label1 = new QLabel(QStringLiteral("Select Bottom Player"), fixedPanel);
  FLabel1 = label1;
  label1->setObjectName(QStringLiteral("Label1"));
  SetTextId(label1, "GetFixedPlayer.Label1");
  label1->setAlignment(Qt::AlignCenter);

  NameGrid = new TBridgeGrid(fixedPanel);
  NameGrid->setObjectName(QStringLiteral("NameGrid"));
  NameGrid->SetColCount(2);
  NameGrid->SetRowCount(1);
  NameGrid->SetFixedRows(1);
  NameGrid->SetFixedCols(0);
  NameGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  NameGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  NameGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  NameGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Most games first, equal counts by name in ascending order.
  NameGrid->OnCompareCells = [](TBridgeGrid* g, int ACol, int ARow, int BCol, int BRow, int& Result) {
    if (ACol == 1) {
      Result = g->Cells(ACol, ARow).toInt() - g->Cells(BCol, BRow).toInt();
      if (Result == 0) Result = -g->Cells(0, ARow).compare(g->Cells(0, BRow), Qt::CaseInsensitive);
    } else {
      Result = g->Cells(0, ARow).compare(g->Cells(0, BRow), Qt::CaseInsensitive);
    }
    if (g->SortDescending) Result = -Result;
  };
  // The row chosen shows in the selection's colour, with or without the keyboard in the
  // list: it is the player the button takes.
  NameGrid->OnGetCellFormat = [](QObject*, int ACol, int ARow, TGridDrawState AState, TFormatOptions& F) {
    if (ACol == 1) F.HorzAlign = 2;
    if (ARow == 0) return;
    F.HighlightSelection = true;
    F.CellColor = (AState & gdSelected) ? clSelection : clWhite;
  };
  NameGrid->OnSelection = [this](TBridgeGrid*, int, int ARow) { SelectedRow = ARow; };
  NameGrid->viewport()->installEventFilter(this);

  auto* label3 = new QLabel(QStringLiteral("or"), fixedPanel);
  FLabel3 = label3;
  SetTextId(label3, "GetFixedPlayer.Label3");
  label3->setAlignment(Qt::AlignCenter);

  BSeat = new QGroupBox(QStringLiteral("Select Fixed Seat"), fixedPanel);
  BSeat->setObjectName(QStringLiteral("BSeat"));
  SetTextId(BSeat, "GetFixedPlayer.BSeat");
  auto* seats = new QVBoxLayout(BSeat);
  const char* items[] = {"texts.snorth", "texts.seast",           "texts.ssouth",
                         "texts.swest",  "GetFixedPlayer.Bottom", "GetFixedPlayer.Declarer"};
  for (int i = 0; i < 6; ++i) {
    FSeatItems[i] = new QRadioButton(BSeat);
    SetTextId(FSeatItems[i], items[i]);
    seats->addWidget(FSeatItems[i]);
  }
  FSeatItems[4]->setChecked(true);

  auto* group = new QGroupBox(QStringLiteral("Change Player name in .sql file"), fixedPanel);
  FGroupBox1 = group;
  group->setObjectName(QStringLiteral("GroupBox1"));
  FLabel4 = new QLabel(QStringLiteral("Current Name"), group);
  CurrentName = new QLineEdit(group);
  FLabel5 = new QLabel(QStringLiteral("New Name"), group);
  NewName = new QLineEdit(group);
  ChangeNameBtn = Button(group, QStringLiteral("Change Name"), QRect());
  SetTextId(group, "GetFixedPlayer.GroupBox1");
  SetTextId(FLabel4, "GetFixedPlayer.Label4");
  SetTextId(FLabel5, "GetFixedPlayer.Label5");
  SetTextId(ChangeNameBtn, "GetFixedPlayer.ChangeNameBtn");
  connect(ChangeNameBtn, &TPanelButton::clicked, this, &TGetFixedPlayer::ChangeNameBtnClick);

  auto* botPan = new QWidget(this);
  FBotPan = botPan;
  botPan->setObjectName(QStringLiteral("BotPan"));
  botPan->setAutoFillBackground(true);
  CancelBtn = Button(botPan, QStringLiteral("Cancel"), QRect());
  SelectPlayerBtn = Button(botPan, QStringLiteral("Select Bottom Player"), QRect());
  SetTextId(CancelBtn, "GetFixedPlayer.CancelBtn");
  SetTextId(SelectPlayerBtn, "GetFixedPlayer.SelectPlayerBtn");
  connect(CancelBtn, &TPanelButton::clicked, this, [this]() { done(2); });
  connect(SelectPlayerBtn, &TPanelButton::clicked, this, &TGetFixedPlayer::SelectPlayerBtnClick);

  QPalette p = fixedPanel->palette();
  p.setColor(QPalette::Window, ToQColor(CurrentFormColor));
  fixedPanel->setPalette(p);
  p.setColor(QPalette::Window, ToQColor(CurrentTableColor));
  botPan->setPalette(p);

  SetGridTitles();
  KeepTranslated(this, [this] { SetGridTitles(); });

  Timer2 = new QTimer(this);
  Timer2->setSingleShot(true);
  Timer2->setInterval(25);
  connect(Timer2, &QTimer::timeout, this, [this]() {
    SetupNameGrid();
    SelectPlayerBtn->setEnabled(true);
    SelectPlayerBtn->setFocus();
  });
  FormResize();
}

int TGetFixedPlayer::Scaled(int Value) const {
  return int(std::lround(Value * double(ScreenDPI + FCurrentZoom) / std::max(1, int(ScreenDPI))));
}

void TGetFixedPlayer::FormResize() {
  const int from = FCurrentZoom;
  if (FZoomPending) {
    FZoomPending = false;
    // A zoom kept from a larger screen is lowered, for this showing, to one at which
    // the dialog fits this one.
    FCurrentZoom = Options.BPZoom;
    while (FCurrentZoom > -40 && !FitsScreen(FCurrentZoom)) FCurrentZoom -= 10;
  }
  // The size before the new zoom's smallest one can change it.
  const bool zooming = from != FCurrentZoom && isVisible();
  if (zooming && (!FUserSize.isValid() || size() != FZoomSetSize)) {
    FUserSize = size();
    FUserZoom = from;
  }
  // Never lower than three times the top of the name box plus its height, nor
  // narrower than the design: the name list, the seats and the name box side by side.
  const QSize smallest = SmallestSize(FCurrentZoom);
  setMinimumSize(smallest);
  QSize wanted = size().expandedTo(smallest);
  if (zooming) {
    if (FCurrentZoom == FUserZoom) {
      wanted = FUserSize;
    } else {
      const double k = double(ScreenDPI + FCurrentZoom) / double(ScreenDPI + FUserZoom);
      wanted = QSize(int(std::lround(FUserSize.width() * k)), int(std::lround(FUserSize.height() * k)))
                   .expandedTo(smallest);
    }
    if (const QScreen* screen = this->screen())
      wanted = wanted.boundedTo(screen->availableGeometry().size() - (frameGeometry().size() - size()));
  }
  if (wanted != size()) resize(wanted);
  if (from != FCurrentZoom) {
    FZoomSetSize = size();
    ScaleTickBoxes(*BSeat, double(ScreenDPI + FCurrentZoom) / ScreenDPI);
  }
  // A window grown by the zoom keys stays whole on its screen, title bar included:
  // it grows to the right and down, and would push its buttons off the edge.
  if (zooming) KeepFrameOnScreen(*this);
  PlaceControls();
}

QSize TGetFixedPlayer::SmallestSize(int Zoom) const {
  auto s = [Zoom](int v) {
    return int(std::lround(v * double(ScreenDPI + Zoom) / std::max(1, int(ScreenDPI))));
  };
  return QSize(s(934), 3 * s(33) + s(222));
}

bool TGetFixedPlayer::FitsScreen(int Zoom) const {
  const QScreen* screen = this->screen();
  if (!screen) return true;
  const QMargins frame = EstimatedFrameMargins(*this);
  const QSize outer = SmallestSize(Zoom).grownBy(frame);
  const QSize room = screen->availableGeometry().size();
  return outer.width() <= room.width() && outer.height() <= room.height();
}

void TGetFixedPlayer::PlaceControls() {
  auto s = [this](int v) { return Scaled(v); };
  const int w = width(), h = height();
  QFont font = QApplication::font(this);
  if (font.pointSizeF() > 0)
    font.setPointSizeF(QApplication::font(this).pointSizeF() * double(ScreenDPI + FCurrentZoom) / ScreenDPI);
  else
    font.setPixelSize(s(QApplication::font(this).pixelSize()));
  setFont(font);
  // The seat items have a style sheet of their own (their circles' size), which stops
  // the window's font from reaching them: they are given it.
  for (QRadioButton* item : FSeatItems) item->setFont(font);
  FLabel1->setFont(BoldTahoma(s(17)));
  FLabel3->setFont(BoldTahoma(s(21)));
  for (TPanelButton* b : {CancelBtn, SelectPlayerBtn, ChangeNameBtn}) {
    TFont f = b->Font();
    f.setPixelSize(s(13));
    b->SetFont(f);
  }

  // The buttons' strip along the bottom; the rest holds the choices.
  const int bottom = s(50);
  FBotPan->setGeometry(0, h - bottom, w, bottom);
  CancelBtn->setGeometry(s(16), s(11), s(256), s(30));
  SelectPlayerBtn->setGeometry(w - s(934 - 656), s(11), s(256), s(30));
  FFixedPanel->setGeometry(0, 0, w, h - bottom);
  const int panelHeight = h - bottom;
  // The seats and the name box keep to the right edge; the name list takes the rest.
  // The name box is as wide as its title needs (long in some languages), and its rows
  // start below the title and the frame, whatever the zoom; the seats and the name
  // list give way to the left.
  const int titleWidth = QFontMetrics(FGroupBox1->font()).horizontalAdvance(FGroupBox1->title()) + s(16);
  const int groupWidth = std::max(s(273), titleWidth);
  const int wider = groupWidth - s(273);
  FGroupBox1->setGeometry(w - s(934 - 649) - wider, s(33), groupWidth, s(222));
  const int inside = std::max(s(22), FGroupBox1->contentsRect().top() + s(4));
  const int lower = inside - s(22);
  BSeat->setGeometry(w - s(934 - 433) - wider, s(33), s(203), s(222));
  FLabel3->setGeometry(w - s(934 - 422) - wider, s(7), s(219), s(24));
  const int gridWidth = BSeat->x() - s(16) - s(17);
  NameGrid->setGeometry(s(17), s(38), gridWidth, std::max(s(60), panelHeight - s(38) - s(14)));
  FLabel1->setGeometry(s(16), s(7), gridWidth, s(24));
  const int rowLeft = s(18) + wider / 2;
  FLabel4->setGeometry(rowLeft, inside, s(235), s(18));
  CurrentName->setGeometry(rowLeft, s(42) + lower, s(235), s(29));
  FLabel5->setGeometry(rowLeft, s(90) + lower, s(235), s(18));
  NewName->setGeometry(rowLeft, s(110) + lower, s(233), s(29));
  ChangeNameBtn->setGeometry(rowLeft, s(170) + lower, s(235), s(30));

  // The count takes what its title needs; the names the rest of the list's width.
  NameGrid->SetFont(TFont(font));
  const QFontMetrics metrics(font);
  NameGrid->SetDefaultRowHeight(std::max(s(20), metrics.height() + 4));
  const int count = std::max(s(100), metrics.horizontalAdvance(NameGrid->Cells(1, 0)) + s(24));
  NameGrid->SetColWidths(1, count);
  NameGrid->SetColWidths(0, std::max(s(60), NameGrid->viewport()->width() - count));
}

void TGetFixedPlayer::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceControls();
}

int TGetFixedPlayer::SeatItem() const {
  for (int i = 0; i < 6; ++i)
    if (FSeatItems[i]->isChecked()) return i;
  return 2;
}

void TGetFixedPlayer::SetSeatItem(int AItem) {
  // Enabled as the dialog will be: the list is built while the dialog is disabled.
  if (AItem >= 0 && AItem < 6 && FSeatItems[AItem]->isEnabledTo(this)) FSeatItems[AItem]->setChecked(true);
}

void TGetFixedPlayer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CurrentName->clear();
  NewName->clear();
  // The choice waits for the list: before it is filled, its title would be taken for
  // the player's name.
  SelectPlayerBtn->setEnabled(false);
  Timer2->start();
  setWindowTitle(FLabel1->text());
  FCurrentZoom = 0;
  FZoomPending = true;
  FUserSize = QSize();
  FormResize();
  // Where and how large the user left it. The window's own rectangle, not its frame's:
  // the frame is not known before the window manager has framed the window, and a
  // frame's corner given to it then comes back a title bar higher at every opening.
  // Until the user has placed it, it opens over the window that asked for it.
  QRect wanted = Options.FixedPlayerRect.ToQRect();
  if (Options.FixedPlayerRect == DefaultWindowRect("FixedPlayer")) {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect over = owner ? owner->geometry() : (screen() ? screen()->availableGeometry() : QRect());
    wanted.setSize(size());
    if (over.isValid()) wanted.moveCenter(over.center());
  }
  setGeometry(wanted);
  // Whole on the screen, title bar included, with or without a window manager.
  KeepFrameOnScreen(*this);
}

void TGetFixedPlayer::done(int Result) {
  if (Result != 2) Options.FixedPlayerRect = TRect::FromQRect(geometry());
  QDialog::done(Result);
}

void TGetFixedPlayer::SetGridTitles() {
  NameGrid->SetCells(0, 0, Tr("GetFixedPlayer.ColName"));
  NameGrid->SetCells(1, 0, Tr("GetFixedPlayer.ColHands"));
}

void TGetFixedPlayer::SetupNameGrid() {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  setEnabled(false);
  TFillRecord& record = FFile.CurrentGame;
  GatherPlayerNames(FFile, record);
  record.Participants.Sort();
  NameGrid->SetRowCount(1);
  SetGridTitles();
  const bool names = !record.Participants.IsEmpty();
  for (int i = 4; i < 6; ++i) FSeatItems[i]->setVisible(names);
  if (!names) {
    NameGrid->setEnabled(false);
    SetSeatItem(Options.BottomSeat < 4 ? Options.BottomSeat : 2);
  } else {
    SetSeatItem(4);
    QString previous;
    int row = 0;
    for (int i = 0; i < record.Participants.Count(); ++i) {
      const QString name = NameOfEntry(record.Participants.Text(i));
      const ObjWrapper* o = record.Participants.Object(i);
      // The seat columns compare without regard to case, and so do the names here:
      // "Ann" North and "ann" South are one player.
      if (row == 0 || name.compare(previous, Qt::CaseInsensitive) != 0) {
        ++row;
        NameGrid->SetRowCount(row + 1);
        NameGrid->SetCells(0, row, name);
        NameGrid->SetCells(1, row, QStringLiteral("0"));
        previous = name;
      }
      NameGrid->SetCells(1, row, QString::number(NameGrid->Cells(1, row).toInt() + (o ? o->Value : 0)));
    }
    NameGrid->setEnabled(true);
    NameGrid->SortDescending = 1;
    NameGrid->SortColumn(1);
    SelectedRow = 1;
    bool chooseNow = false;
    for (int r = 1; r < NameGrid->RowCount(); ++r) {
      if (NameGrid->Cells(0, r).compare(Options.FixedPlayer, Qt::CaseInsensitive) == 0) {
        SelectedRow = r;
        chooseNow = FixedPlayerName.compare(Options.FixedPlayer, Qt::CaseInsensitive) != 0;
        break;
      }
    }
    NameGrid->SetCurrentCell(0, SelectedRow);
    // A seat or the declarer followed instead of a name shows as the choice in force.
    if (!chooseNow) {
      if (FixedPlayerName.compare(DeclarerAsBottom, Qt::CaseInsensitive) == 0)
        SetSeatItem(5);
      else if (FixedPlayerName.size() > 4 && FixedPlayerName.startsWith(QStringLiteral("**")))
        SetSeatItem(SeatFromText(FixedPlayerName.mid(2, 1)));
    }
    PaintForm();
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (chooseNow) SelectPlayerBtnClick();
    return;
  }
  PaintForm();
  setEnabled(true);
  QApplication::restoreOverrideCursor();
}

void TGetFixedPlayer::PaintForm() {
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(SchemeTableColor(Options.BackgroundColor)));
  setPalette(p);
  // The panels keep their own colours.
  for (QWidget* w : {FFixedPanel, FBotPan}) w->setPalette(w->palette());
}

void TGetFixedPlayer::SelectPlayerBtnClick() {
  int item = SeatItem();
  if (item > 3 && !NameGrid->isEnabled()) item = 2;
  Options.BottomSeat = item;
  if (item == 4)
    FixedPlayerName = NameGrid->Cells(0, SelectedRow);
  else if (item == 5)
    FixedPlayerName = DeclarerAsBottom;
  else
    FixedPlayerName = QStringLiteral("**") + SeatNames[size_t(item)] + QStringLiteral("**");
  SelectPlayerBtn->setEnabled(false);
  int result = 1;
  if (ShowPlayerTableForm) {
    hide();
    TPlayerTableForm form(FFile, parentWidget());
    // A build that failed is passed on: the caller must not take it for done.
    if (form.exec() == TPlayerTableForm::FailedResult) result = TPlayerTableForm::FailedResult;
  }
  done(result);
}

void TGetFixedPlayer::ChangeNameBtnClick() {
  const QString current = CurrentName->text().trimmed();
  const QString renamed = NewName->text().trimmed();
  if (current.isEmpty() || renamed.isEmpty()) {
    Feedback().Information(Tr("texts.sb_bothnames"));
  } else {
    // Both names reach the file as bound parameters; the message shows the new name
    // as it was typed.
    const int total = RenamePlayer(FFile, current, renamed);
    if (total < 0)
      Feedback().Information(Tr("texts.sb_renamefailed").arg(QDir::toNativeSeparators(FFile.FullName)));
    else
      Feedback().Information(Tr("texts.sb_namerecords").arg(QString::number(total), renamed));
  }
  SetupNameGrid();
}

void TGetFixedPlayer::keyPressEvent(QKeyEvent* event) {
  // The zoom keys act when pressed, as in the main window: by the key's release Ctrl
  // may already be up.
  // From the zoom the dialog shows, which a small screen may have lowered.
  int32_t zoom = FCurrentZoom;
  if (ZoomingKey(event->key(), event->modifiers(), zoom)) {
    // A zoom at which even the dialog's smallest size would not fit on the screen is
    // not taken: its buttons would be out of reach.
    if (zoom > FCurrentZoom && !FitsScreen(zoom)) {
      WarningBeep();
      return;
    }
    Options.BPZoom = zoom;
    FZoomPending = true;
    FormResize();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TGetFixedPlayer::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (SelectPlayerBtn->isEnabled()) SelectPlayerBtnClick();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TGetFixedPlayer::reject() { done(11); }

bool TGetFixedPlayer::eventFilter(QObject* watched, QEvent* event) {
  // A name picked from the list: the right button gives the new name, any other the
  // current one.
  if (watched == NameGrid->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = NameGrid->indexAt(mouse->position().toPoint());
    if (index.isValid() && index.column() == 0) {
      const QString name = index.data().toString();
      (mouse->button() == Qt::RightButton ? NewName : CurrentName)->setText(name);
    }
  }
  return QDialog::eventFilter(watched, event);
}
