#include "reports/tot_score_table_form.h"

#include "controls/bridge_grid.h"
#include "controls/color_panel.h"
#include "controls/control_font.h"
#include "controls/format_options.h"
#include "controls/frame_placement.h"
#include "controls/grid_column.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

TTotScoreTableForm* TotScoreTableForm = nullptr;

TTotScoreTableForm::TTotScoreTableForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("TotScoreTableForm"));
  setWindowTitle(Tr("TotScoreTableForm.Caption"));
  resize(504, 221);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ColorPanel1 = new TColorPanel(this);
  ColorPanel1->setObjectName(QStringLiteral("ColorPanel1"));
  ColorPanel1->SetBevelWidth(4);
  layout->addWidget(ColorPanel1);
  auto* inner = new QVBoxLayout(ColorPanel1);
  inner->setContentsMargins(4, 4, 4, 4);
  Grid = new TBridgeGrid(ColorPanel1);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetDefaultRowHeight(17);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  Grid->SetFont(TFont(QStringLiteral("Times New Roman"), 8));
  Grid->Sortable = true;
  Grid->SelectionAllowed = false;
  Grid->OnGetCellFormat = [this](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& Format) {
    GridGetCellFormat(ACol, ARow, Format);
  };
  Grid->OnHeaderClick = [this](TBridgeGrid*, bool IsColumn, int Index) { GridHeaderClick(IsColumn, Index); };
  inner->addWidget(Grid);
}

void TTotScoreTableForm::changeEvent(QEvent* event) {
  // The column titles are the file's own; the caption is the program's.
  if (event->type() == QEvent::LanguageChange) setWindowTitle(Tr("TotScoreTableForm.Caption"));
  QWidget::changeEvent(event);
}

void TTotScoreTableForm::DisplayTotalScoreTable() {
  table_ = {};
  if (DealFile) {
    const QString value =
        DealFile->ReadData(QStringLiteral("1"), QStringLiteral("TotalScoreTable"), QString());
    table_ = ReadTotalScoreTableValue(value, &DealFile->CurrentGame);
  }
  Grid->setUpdatesEnabled(false);
  Grid->SetColor(0xDCDCDC);
  Grid->ClearColumns();
  Grid->SetFixedCols(0);
  ColorPanel1->SetBaseColor(CurrentTableColor);
  const TColor titleColor = SchemeTableColor(Options.BackgroundColor);
  for (const QString& title : table_.Titles) {
    TGridColumn column;
    column.Title.Caption = title;
    column.Title.Alignment = 2;
    column.Title.Color = titleColor;
    column.Title.Font = TFont(QStringLiteral("Times New Roman"), 10, clWhite);
    column.Title.Font.setBold(true);
    column.Font = TFont(QStringLiteral("Times New Roman"), 9);
    Grid->AddColumn(column);
  }
  // The grid is as large as the table: every row and column of it shows.
  Grid->SetRowCount(int(table_.Rows.size()) + 1);
  Grid->SetFixedRows(table_.Rows.isEmpty() ? 0 : 1);
  for (int c = 0; c < table_.Titles.size(); ++c) Grid->SetCells(c, 0, table_.Titles.at(c));
  for (int r = 0; r < table_.Rows.size(); ++r) {
    const QStringList& row = table_.Rows.at(r);
    for (int c = 0; c < row.size(); ++c) Grid->SetCells(c, r + 1, row.at(c));
  }
  Grid->SetRowHeights(0, 22);
  Grid->FormatOptions().SortedColumn = -1;
  Grid->SortDescending = 0;
  // The rows come back in the order the user chose last, by the same column when the
  // table has it: closing the window, or the next deal, does not undo a sort.
  const int sorted = keptSortCode_ < 0 ? -1 : int(table_.Codes.indexOf(uint8_t(keptSortCode_)));
  if (sorted >= 0) {
    Grid->SortType = uint8_t(TotalScoreSortKind(keptSortCode_));
    Grid->FormatOptions().SortKind = Grid->SortType;
    Grid->SortDescending = keptSortDescending_ ? 1 : 0;
    Grid->SortColumn(sorted, -1, 0);
  }
  Grid->setUpdatesEnabled(true);
}

void TTotScoreTableForm::GridGetCellFormat(int ACol, int ARow, TFormatOptions& Format) {
  Format.Font.setFamily(QStringLiteral("Times New Roman"));
  if (ARow == 0) {
    const TFormatOptions& kept = Grid->FormatOptions();
    if (kept.SortedColumn == ACol)
      Format.Font.Color = kept.SortAscending ? TColor(0x00FF00) : TColor(0x0000FF);
    else
      Format.Font.Color = clWhite;
    Format.Font.setBold(true);
    Format.Font.setPointSizeF(10);
    Format.HorzAlign = 2;
    return;
  }
  Format.Font.setBold(false);
  Format.Font.setPointSizeF(9);
  const QString fixedID = DealFile ? DealFile->CurrentGame.FixedPlayerID : QString();
  const auto cell = [this, ARow](int Column) { return Grid->Cells(Column, ARow); };
  bool fixed = false;
  if (table_.PairIDColumn >= 0 && cell(table_.PairIDColumn) == fixedID) fixed = true;
  if (table_.PlayerIDColumn >= 0 && cell(table_.PlayerIDColumn) == fixedID) fixed = true;
  if (table_.NamesColumn >= 0 && !Options.FixedPlayer.isEmpty() &&
      cell(table_.NamesColumn).toUpper().contains(Options.FixedPlayer.toUpper()))
    fixed = true;
  if (fixed) Format.CellColor = clWhite;
  Format.HorzAlign = ACol == table_.NamesColumn || ACol == Grid->ColCount() - 1 ? 4 : 3;
}

void TTotScoreTableForm::GridHeaderClick(bool IsColumn, int Index) {
  if (!IsColumn || Index < 0 || Index >= table_.Codes.size()) return;
  Grid->SortType = uint8_t(TotalScoreSortKind(table_.Codes.at(Index)));
  Grid->FormatOptions().SortKind = Grid->SortType;
  Grid->FormatOptions().SortedColumn = Index;
  keptSortCode_ = table_.Codes.at(Index);
  keptSortDescending_ = Grid->SortDescending == 1;
  Grid->SortColumn(Index, -1, 0);
}

void TTotScoreTableForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  DisplayTotalScoreTable();
  const TRect saved = Options.WindowRect(u"ScoreTable");
  // The settings' own default is no place the user chose: a first show goes beside the
  // main window.
  const bool kept = saved.Width() > 0 && saved.Height() > 0 && !Options.IsDefaultWindowRect(u"ScoreTable");
  if (kept) {
    setGeometry(saved.ToQRect());
    KeepOnScreen(*this);
  }
  // Zoomed first: the place beside the main window is found for the size it shows at.
  zoomPending_ = true;
  FormResize();
  PlaceBesideOwner(!kept);
}

void TTotScoreTableForm::PlaceBesideOwner(bool FirstShow) {
  // The table accompanies the deal of the main window: over that window it would hide
  // the deal, the auction or the scores, so it goes beside it (right, left or below)
  // where the screen has room, and stays whole on the screen.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (!owner || !owner->isVisible()) return;
  const QMargins margins = EstimatedFrameMargins(*this);
  const QRect frame = geometry().marginsAdded(margins);
  const QRect main = owner->frameGeometry();
  if (!FirstShow && !frame.intersects(main)) return;
  const QScreen* screen = owner->screen();
  if (!screen) return;
  // Cut no smaller than the titles and a few rows.
  const QSize least(std::min(frame.width(), 320), 22 + 3 * 17 + 4 * 4 + margins.top() + margins.bottom());
  PlaceByFrame(*this, BesideOwnerRect(frame.size(), least, main, screen->availableGeometry(),
                                      CompanionFrames(*owner, *this)));
  KeepFrameOnScreen(*this);
}

void TTotScoreTableForm::StoreRect() { Options.WindowRect(u"ScoreTable") = TRect::FromQRect(geometry()); }

void TTotScoreTableForm::closeEvent(QCloseEvent* event) {
  StoreRect();
  QWidget::closeEvent(event);
}

void TTotScoreTableForm::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) StoreRect();
  QWidget::hideEvent(event);
}

void TTotScoreTableForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TTotScoreTableForm::FormResize() {
  if (zoomPending_) {
    zoomPending_ = false;
    ApplyZoom(*this, appliedZoom_, Options.Zoom(u"ScoreBoard"));
  }
  if (Grid->ColCount() > 0) Grid->FitColumns(true);
}

void TTotScoreTableForm::keyReleaseEvent(QKeyEvent* event) {
  if (Options.Zooming && (event->modifiers() & Qt::ControlModifier) &&
      ZoomKey(event->key(), event->modifiers(), Options.Zoom(u"ScoreBoard"))) {
    zoomPending_ = true;
    FormResize();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void ShowTotScoreTableForDeal(QWidget* Owner, bool Show) {
  if (!Show) {
    if (TotScoreTableForm) TotScoreTableForm->hide();
    return;
  }
  if (!TotScoreTableForm) TotScoreTableForm = new TTotScoreTableForm(Owner);
  if (TotScoreTableForm->isVisible()) {
    // The record of the new deal gets the pairs' names and totals again.
    TotScoreTableForm->DisplayTotalScoreTable();
    return;
  }
  // Shown beside the main window, whose keys keep walking the deals.
  TotScoreTableForm->setAttribute(Qt::WA_ShowWithoutActivating, true);
  TotScoreTableForm->show();
  TotScoreTableForm->setAttribute(Qt::WA_ShowWithoutActivating, false);
}
