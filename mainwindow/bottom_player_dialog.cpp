#include "mainwindow/bottom_player_dialog.h"

#include "controls/bridge_grid.h"
#include "controls/form_texts.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/options.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/open_deal_file.h"
#include "deals/player_names.h"
#include "deals/player_table.h"
#include "mainwindow/player_table_form.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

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
  setMinimumSize(934, 315);

  auto* fixedPanel = new QWidget(this);
  fixedPanel->setObjectName(QStringLiteral("FixedPanel"));
  fixedPanel->setAutoFillBackground(true);
  fixedPanel->setGeometry(0, 0, 934, 265);
  auto* label1 = new QLabel(fixedPanel);
  SetTextId(label1, "GetFixedPlayer.Label1");
  label1->setGeometry(16, 7, 398, 24);
  label1->setAlignment(Qt::AlignCenter);
  label1->setFont(BoldTahoma(17));

  NameGrid = new TBridgeGrid(fixedPanel);
  NameGrid->setGeometry(17, 38, 400, 213);
  NameGrid->SetColCount(2);
  NameGrid->SetRowCount(1);
  NameGrid->SetFixedRows(1);
  NameGrid->SetFixedCols(0);
  NameGrid->SetColWidths(0, 189);
  NameGrid->SetColWidths(1, 190);
  NameGrid->SetDefaultRowHeight(20);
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
  NameGrid->OnGetCellFormat = [](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& F) {
    if (ACol == 1) F.HorzAlign = 2;
    if (ARow > 0 && !(F.CellState & gdSelected)) F.CellColor = clWhite;
  };
  NameGrid->OnSelection = [this](TBridgeGrid*, int, int ARow) { SelectedRow = ARow; };
  NameGrid->viewport()->installEventFilter(this);

  auto* label3 = new QLabel(fixedPanel);
  SetTextId(label3, "GetFixedPlayer.Label3");
  label3->setGeometry(422, 7, 219, 24);
  label3->setAlignment(Qt::AlignCenter);
  label3->setFont(BoldTahoma(21));

  BSeat = new QGroupBox(fixedPanel);
  SetTextId(BSeat, "GetFixedPlayer.BSeat");
  BSeat->setGeometry(433, 33, 203, 222);
  auto* seats = new QVBoxLayout(BSeat);
  const char* items[] = {"texts.snorth", "texts.seast",           "texts.ssouth",
                         "texts.swest",  "GetFixedPlayer.Bottom", "GetFixedPlayer.Declarer"};
  for (int i = 0; i < 6; ++i) {
    FSeatItems[i] = new QRadioButton(BSeat);
    SetTextId(FSeatItems[i], items[i]);
    seats->addWidget(FSeatItems[i]);
  }
  FSeatItems[4]->setChecked(true);

  auto* group = new QGroupBox(fixedPanel);
  SetTextId(group, "GetFixedPlayer.GroupBox1");
  group->setGeometry(649, 33, 273, 222);
  auto* label4 = new QLabel(group);
  SetTextId(label4, "GetFixedPlayer.Label4");
  label4->setGeometry(18, 22, 235, 18);
  CurrentName = new QLineEdit(group);
  CurrentName->setGeometry(18, 42, 235, 29);
  auto* label5 = new QLabel(group);
  SetTextId(label5, "GetFixedPlayer.Label5");
  label5->setGeometry(18, 90, 235, 18);
  NewName = new QLineEdit(group);
  NewName->setGeometry(18, 110, 233, 29);
  ChangeNameBtn = Button(group, QString(), QRect(18, 170, 235, 30));
  SetTextId(ChangeNameBtn, "GetFixedPlayer.ChangeNameBtn");
  connect(ChangeNameBtn, &TPanelButton::clicked, this, &TGetFixedPlayer::ChangeNameBtnClick);

  auto* botPan = new QWidget(this);
  botPan->setObjectName(QStringLiteral("BotPan"));
  botPan->setAutoFillBackground(true);
  botPan->setGeometry(0, 265, 934, 50);
  CancelBtn = Button(botPan, QString(), QRect(16, 11, 256, 30));
  SetTextId(CancelBtn, "GetFixedPlayer.CancelBtn");
  SelectPlayerBtn = Button(botPan, QString(), QRect(656, 11, 256, 30));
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
}

int TGetFixedPlayer::SeatItem() const {
  for (int i = 0; i < 6; ++i)
    if (FSeatItems[i]->isChecked()) return i;
  return 2;
}

void TGetFixedPlayer::SetSeatItem(int AItem) {
  if (AItem >= 0 && AItem < 6 && FSeatItems[AItem]->isEnabled()) FSeatItems[AItem]->setChecked(true);
}

void TGetFixedPlayer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CurrentName->clear();
  NewName->clear();
  Timer2->start();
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
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (chooseNow) SelectPlayerBtnClick();
    return;
  }
  setEnabled(true);
  QApplication::restoreOverrideCursor();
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
    const int total = RenamePlayer(FFile, current, renamed);
    QString quoted = renamed;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (total < 0)
      Feedback().Information(Tr("texts.sb_renamefailed").arg(QDir::toNativeSeparators(FFile.FullName)));
    else
      Feedback().Information(Tr("texts.sb_namerecords").arg(total).arg(quoted));
  }
  SetupNameGrid();
}

void TGetFixedPlayer::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    SelectPlayerBtnClick();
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
