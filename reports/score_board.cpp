/*
 * Shows the open deal file's games as a sortable, filterable list with a strip of score totals
 * below it, and hands a chosen deal back to the main window. Each time the window is shown,
 * showEvent restores its geometry and sort mark. ShowBottomPlayerClick then builds a
 * TScoreBoardRows source that the grid owns, and SetupColTots reads the totals. Once
 * relayoutPending_ is set, FormResize makes one pass over zoom, font sizes, measured column widths
 * and window width. The grid asks CellText and GridGetCellFormat about each cell; the printing_
 * flag switches those colours while RenderTo draws the window onto a PDF page. Every way out
 * passes through done, which reruns the main window's deal list and stores the window rectangle.
 */
#include "reports/score_board.h"

#include "controls/bridge_cell_painter.h"
#include "controls/bridge_grid.h"
#include "controls/bridge_grid_db.h"
#include "controls/caption_lines.h"
#include "controls/color_progress.h"
#include "controls/printer_support.h"
#include "controls/progress_bar_feedback.h"
#include "core/bridge_types.h"
#include "core/csv_file.h"
#include "core/file_helpers.h"
#include "core/help_topics.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/save_as.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "core/whole_file.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_list.h"
#include "deals/filter_report_model.h"
#include "deals/open_deal_file.h"
#include "deals/results_link.h"
#include "deals/save_deals.h"
#include "mainwindow/form_switch.h"
#include "mainwindow/jump_dialog.h"
#include "mainwindow/languages.h"
#include "mainwindow/save_dialog.h"
#include "platform/pdf_printer.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One list column: the row field it shows, its alignment kind (3 is right-aligned, as
// GetMaxColWidths' padding rule shows) and a sort kind equal to the one GridTitleClick picks for
// that column.
struct TColumnDef {
  const char* field;
  uint8_t align;
  uint8_t sortKind;
};

// The fifteen columns: field of the row lookup, alignment kind, sort kind.
constexpr std::array<TColumnDef, 15> kColumns = {{{"IDNo", 3, 7},
                                                  {"Date", 4, 3},
                                                  {"Board", 3, 7},
                                                  {"Bottom", 4, 3},
                                                  {"Partner", 4, 3},
                                                  {"Opp1", 4, 3},
                                                  {"Opp2", 4, 3},
                                                  {"FPResult", 4, 12},
                                                  {"FPScore", 3, 7},
                                                  {"FPIMPs", 3, 6},
                                                  {"OptimumResult", 4, 12},
                                                  {"FPParScore", 3, 7},
                                                  {"FPVsPar", 3, 7},
                                                  {"DDBidding", 0, 3},
                                                  {"DDPlay", 3, 7}}};

// Cell colour of highlighted rows; it wins over kCurrentRow in GridGetCellFormat, so a highlighted
// current row shows as highlighted.
constexpr TColor kHighlighted = 0xF0CAA6;
constexpr TColor kCurrentRow = 0xF0F0F0;

// Index i runs 0..14, matching kColumns; columns 3..6 are titled by seat although their fields
// name players, because CellText places each name at its seat.
QString Title(int i) {
  static const std::array<const char*, 15> ids = {
      "texts.sb_id",        "texts.sb_date",     "texts.sb_board",  "texts.snorth",   "texts.ssouth",
      "texts.seast",        "texts.swest",       "texts.sb_result", "texts.sb_score", "texts.sb_imps",
      "texts.sb_parresult", "texts.sb_parscore", "texts.sb_pvpar",  "texts.sb_ddbid", "texts.sb_ddplay"};
  // Straight from the table: a language change reaches this window before or after the
  // main window refills its copies, and the titles must follow it either way.
  return Tr(ids[size_t(i)]);
}

// The table colour of the scheme in force: the titles, the ID column and the totals.
TColor TableColorCopy() { return CurrentTableColor; }

// Wraps FileCaption's out-parameter so the caption can be used inside an expression, as
// SetWindowCaption does.
QString FileCaptionOf(const TBridgeINI& file) {
  QString caption;
  file.FileCaption(caption);
  return caption;
}

}  // namespace

// The menus are built with English texts and object names; SetCaptions, run on each show and
// language change, replaces the texts with translations. The grid filters events on itself (Enter
// key) and on its viewport (mouse moves for the link pointer). Each column starts with its field
// name as the title until SetCaptions gives it a translated two-line title.
TScoreBoard::TScoreBoard(TBridgeINI& AFile, QWidget* AParent) : QDialog(AParent), file_(AFile) {
  setObjectName(QStringLiteral("ScoreBoard"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  SBMenu = new QMenuBar(this);
  layout->setMenuBar(SBMenu);
  QMenu* fileMenu = SBMenu->addMenu(QStringLiteral("File"));
  fileMenu->setObjectName(QStringLiteral("FileMenu"));
  JumpMenu = fileMenu->addAction(QStringLiteral("Jump to Deal"), QKeySequence(QStringLiteral("Ctrl+J")), this,
                                 [this] { JumpMenuClick(); });
  CopyCSV = fileMenu->addAction(QStringLiteral("Save to spreadsheet file (CSV)"),
                                QKeySequence(QStringLiteral("Ctrl+V")), this, [this] { CopyCSVClick(); });
  PDFCopy = fileMenu->addAction(QStringLiteral("Print"), QKeySequence(QStringLiteral("Ctrl+P")), this,
                                [this] { PrintPage(); });
  // Ctrl+H is Help's alone: a second owner of the key made it ambiguous, so neither ran.
  Help = fileMenu->addAction(QStringLiteral("Help"), QKeySequence(QStringLiteral("Ctrl+H")), this,
                             [this] { HelpClick(); });
  FilterDeals = SBMenu->addAction(QStringLiteral("Filter Deals"));
  FilterDeals->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
  connect(FilterDeals, &QAction::triggered, this, [this] { FilterMenuClick(); });
  RemoveFilters = SBMenu->addAction(QStringLiteral("Remove All Filters"));
  RemoveFilters->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
  connect(RemoveFilters, &QAction::triggered, this, [this] { RemoveFiltersClick(); });
  HighLight = SBMenu->addMenu(QStringLiteral("Highlighted Deals"));
  DeleteDeals =
      HighLight->addAction(QStringLiteral("Delete Highlighted Deals"), this, [this] { DeleteClick(); });
  SaveDeals =
      HighLight->addAction(QStringLiteral("Save Highlighted Deals"), this, [this] { SaveDealsClick(); });
  RemoveHiLites =
      HighLight->addAction(QStringLiteral("Remove all highlighting"), this, [this] { RemoveHiLitesClick(); });
  QMenu* show = SBMenu->addMenu(QStringLiteral("Show"));
  show->setObjectName(QStringLiteral("ShowBottomPlayer"));
  Fixed = show->addAction(QStringLiteral("Bottom Player"), this, [this] { ShowBottomPlayerClick(true); });
  All = show->addAction(QStringLiteral("All"), this, [this] { ShowBottomPlayerClick(false); });
  Fixed->setCheckable(true);
  All->setCheckable(true);

  // No selection and no editing: highlighting is kept as keys in FormatOptions.SelectedKeys, not
  // as Qt's selection.
  Grid = new TBridgeGridDB(this);
  Grid->setSelectionMode(QAbstractItemView::NoSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setMouseTracking(true);
  Grid->viewport()->installEventFilter(this);
  Grid->installEventFilter(this);
  layout->addWidget(Grid, 1);
  for (size_t i = 0; i < kColumns.size(); ++i) {
    TDBGridColumn c;
    c.FieldName = QString::fromLatin1(kColumns[i].field);
    c.Column.Title.Caption = c.FieldName;
    c.Column.Title.Font = TFont(QStringLiteral("Tahoma"), 9, clWhite);
    c.Column.Title.Font.setBold(true);
    c.Column.Title.Alignment = 2;
    c.Column.Font = TFont(QStringLiteral("Tahoma"), 11, clBlack);
    Grid->AddColumn(c);
  }
  // The grid pulls format and text for each cell through these hooks, so a change in
  // GridGetCellFormat or CellText shows at the next repaint.
  Grid->OnGetCellFormat = [this](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& f) {
    GridGetCellFormat(ACol, ARow, f);
  };
  Grid->OnCellText = [this](int ACol, int ARow, QString& AText) { CellText(ACol, ARow, AText); };
  Grid->OnTitleClick = [this](int c) { GridTitleClick(c); };
  connect(Grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    GridCellClick(index.row(), index.column(), QApplication::keyboardModifiers());
  });
  Grid->horizontalHeader()->setMinimumHeight(35 * logicalDpiY() / 96);
  // The columns take the widths measured from their texts. The header's own least
  // width follows its font, which the zoom enlarges: it widened the narrow "#" column
  // beyond its measure and pushed the last column out of the window.
  Grid->horizontalHeader()->setMinimumSectionSize(1);

  auto* panel = new QWidget(this);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  // The totals strip is a display-only grid of 11 columns: column 0 holds the caption, odd columns
  // hold labels and even columns hold values (see SetupColTots), aligned through the format hook
  // below.
  ColTots = new TBridgeGrid(panel);
  ColTots->setEnabled(false);
  ColTots->SetFixedRows(0);
  ColTots->SetFixedCols(0);
  ColTots->SetColCount(11);
  ColTots->SetRowCount(2);
  TFont totalsFont(QStringLiteral("Tahoma"), 9, clWhite);
  totalsFont.setBold(true);
  ColTots->SetFont(totalsFont);
  ColTots->horizontalScrollBarPolicy();
  ColTots->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ColTots->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ColTots->OnGetCellFormat = [this](QObject*, int ACol, int, TGridDrawState, TFormatOptions& f) {
    f.VertAlign = 2;
    f.HorzAlign = (ACol % 2) == 1 ? 2 : 0;
    f.CellColor = printing_ ? clGray : TableColorCopy();
    f.Font.Color = clWhite;
  };
  panelLayout->addWidget(ColTots);
  // The progress bar shares the panel with the totals and is only shown in their place, by
  // HighlightRange, WriteCSV and SaveDealsClick.
  PBar = new TColorProgress(panel);
  PBar->hide();
  // Room for two totals rows plus 4 pixels; ZoomGridFonts recomputes this with the zoomed row
  // height.
  panel->setFixedHeight(2 * 22 + 4);
  layout->addWidget(panel);
  resize(1100, 700);
}

TScoreBoard::~TScoreBoard() = default;

// Looks the menus up by position: actions().at(0) is the File menu and last() is the Show menu, so
// any menu added before File or after Show must change these two lines.
void TScoreBoard::SetCaptions() {
  SBMenu->actions().at(0)->setText(Tr("texts.sb_file"));
  JumpMenu->setText(Tr("texts.sb_jumpto"));
  CopyCSV->setText(Tr("texts.sb_savetocsv"));
  Help->setText(Tr("texts.sb_help"));
  FilterDeals->setText(Tr("texts.sb_filterdeals"));
  HighLight->setTitle(Tr("texts.sb_hd"));
  DeleteDeals->setText(Tr("texts.sb_dhd"));
  SaveDeals->setText(Tr("texts.sb_shd"));
  RemoveHiLites->setText(Tr("texts.sb_rhd"));
  RemoveFilters->setText(Tr("texts.sb_removeallfilters"));
  SBMenu->actions().last()->setText(Tr("texts.sb_show"));
  All->setText(Tr("texts.sb_all"));
  PDFCopy->setText(Tr("ScoreBoard.PDFCopy"));
  // The Bottom Player item shows the fixed player's name once one is known.
  Fixed->setText(FixedPlayerName.isEmpty() ? Tr("GetDDOptions.BP") : BottomPlayerShown(FixedPlayerName));
  Grid->setToolTip(Tr("ScoreBoard.Grid.Hint"));
  const QFontMetrics titleMetrics(Grid->Column(0).Column.Title.Font);
  for (int i = 0; i < Grid->ColumnCount(); ++i) {
    QString title = Title(i);
    // The result, score and par score columns carry the declarer caption in front of their titles.
    if (i == 7 || i == 8 || i == 11) title = DeclarerCaption() + QLatin1Char(' ') + title;
    QString first, second;
    SplitInTwoLines(Grid->Column(i).Column.Title.Font, title, first, second);
    first = first.trimmed();
    second = second.trimmed();
    TDBGridColumn c = Grid->Column(i);
    // The two halves are joined with "\r\n", the separator GetMaxColWidths passes to CellTextWidth
    // when it measures titles.
    c.Column.Title.Caption = second.isEmpty() ? first : first + QStringLiteral("\r\n") + second;
    c.Column.Title.Color = TableColorCopy();
    Grid->SetColumn(i, c);
  }
}

// A stored rectangle is used only when both sides exceed 100 pixels, so a missing or collapsed
// entry leaves the default size set in the constructor.
void TScoreBoard::showEvent(QShowEvent* event) {
  const TRect& r = Options.WindowRect(u"ScoreBoard");
  if (r.Width() > 100 && r.Height() > 100) setGeometry(r.Left, r.Top, r.Width(), r.Height());
  // Held where the screen shows it, whatever screen the rectangle was kept on.
  KeepOnScreen(*this);
  // Unless a menu choice sets another form, closing the window returns to the main window.
  NextForm = MainForm;
  // Held false while the list is rebuilt, then set true just before FormResize so the zoom, width
  // measuring and window fitting run once, after the base class has shown the window.
  relayoutPending_ = false;
  // The mark stands on the column the list is sorted by: the order is kept from the
  // last showing, and so is the column that gave it.
  const bool sorted = lastSortColumn_ >= 0 && file_.DealListSQL.OrderBy != TMainQuery::DefaultOrder();
  // Without a kept non-default order, column 0 carries the mark ascending, the same state
  // RemoveFiltersClick sets.
  Grid->FormatOptions.SortedColumn = sorted ? lastSortColumn_ : 0;
  Grid->FormatOptions.SortAscending = sorted ? lastSortAscending_ : true;
  Grid->FormatOptions.ClearSelection();
  SetCaptions();
  // A pending Shift anchor from an earlier showing must not start a range here.
  anchorRowID_.clear();
  HighLight->setEnabled(false);
  // The deal shown in the main window is the list's current row.
  if (!file_.CurrentGame.ID.isEmpty()) file_.CurrentID = file_.CurrentGame.ID;
  // Cached links are dropped so rows whose link changed while the window was closed are read
  // again.
  links_.clear();
  // The totals and the column widths read the whole file too: on workers of their
  // own while the list is read here.
  file_.DealListSQL.BottomOnly = Options.ShowBottomOnly;
  PrefetchScoreBoardReads(file_.Connection, file_.DealListSQL, true);
  BottomPlayerClick();
  // The keys act on the list from the start: arrows and page keys move its current row.
  Grid->setFocus();
  relayoutPending_ = true;
  QDialog::showEvent(event);
  FormResize();
}

void TScoreBoard::SetWindowCaption() {
  setWindowTitle(Options.ShowBottomOnly
                     ? Tr("texts.sb_showing") + QLatin1Char(' ') + BottomPlayerShown(FixedPlayerName) +
                           QStringLiteral("  -   ") + FileCaptionOf(file_)
                     : Tr("texts.sb_showingall") + QStringLiteral("  -   ") + FileCaptionOf(file_));
}

// SetCaptions runs even when hidden, so a later show starts translated; the totals and layout are
// redone only while visible, since showEvent does them anyway.
void TScoreBoard::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // Open or not, the window takes the new language; an open one also redraws its
    // rows and totals, whose words come from the table too.
    SetCaptions();
    if (isVisible()) {
      SetWindowCaption();
      SetupColTots();
      relayoutPending_ = true;
      FormResize();
      Grid->viewport()->update();
      Grid->horizontalHeader()->viewport()->update();
    }
  }
  QDialog::changeEvent(event);
}

void TScoreBoard::BottomPlayerClick() { ShowBottomPlayerClick(Options.ShowBottomOnly); }

// Shared by the Show menu, showEvent, sorting, deleting and filter removal: it stores the choice
// in Options and in the query, then replaces the grid's row source from the current query. rows_
// keeps a raw pointer to the rows after the grid takes ownership. The main window's current deal
// is then made current and centred, if the new list holds it.
void TScoreBoard::ShowBottomPlayerClick(bool AFixed) {
  Options.ShowBottomOnly = AFixed;
  Fixed->setChecked(AFixed);
  All->setChecked(!AFixed);
  file_.DealListSQL.BottomOnly = AFixed;
  SetWindowCaption();
  PrefetchScoreBoardReads(file_.Connection, file_.DealListSQL, false);
  auto rows = std::make_unique<TScoreBoardRows>(file_.Connection, file_.DealListSQL);
  rows_ = rows.get();
  Grid->SetPages(std::move(rows), TScoreBoardRows::Fields());
  bool ok = false;
  const int row = rows_->IndexOf(file_.CurrentID.toLongLong(&ok));
  if (ok && row >= 0) {
    // Column 1 rather than 0, so the current cell is the first column that takes the current-row
    // colour in GridGetCellFormat.
    Grid->setCurrentIndex(Grid->model()->index(row, 1));
    Grid->scrollTo(Grid->model()->index(row, 1), QAbstractItemView::PositionAtCenter);
  }
  SetupColTots();
}

// Zero before the first row source exists, so FormResize can run before showEvent.
int64_t TScoreBoard::ListedCount() const { return rows_ ? rows_->Count() : 0; }

// Reads the totals of the current query and fills at most two rows: an IMP row when t.c1 is at
// least 1, then a matchpoint row when t.c3 is at least 1. r counts the rows filled, so a file with
// only matchpoint deals puts that row first. All 22 cells are blanked first so a row left out
// shows nothing from an earlier query.
void TScoreBoard::SetupColTots() {
  ReadScoreTotals(file_.Connection, file_.DealListSQL, totals_);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 11; ++c) ColTots->SetCells(c, r, QString());
  const QLocale locale;
  int r = 0;
  const TScoreTotals& t = totals_;
  if (t.c1 >= 1) {
    ColTots->SetCells(1, r, Tr("texts.sb_impdeals"));
    ColTots->SetCells(3, r, Tr("texts.sb_totalimps"));
    ColTots->SetCells(5, r, Tr("texts.sb_aveimp"));
    ColTots->SetCells(7, r, Tr("texts.sb_impsvspar"));
    ColTots->SetCells(9, r, Tr("texts.sb_aveimpsvspar"));
    ColTots->SetCells(2, r, locale.toString(t.c1));
    ColTots->SetCells(4, r, locale.toString(t.t1, 'f', 2));
    // Both rows in the user's locale: this one with thousands separators, the
    // matchpoint row without.
    ColTots->SetCells(6, r, t.c1 > 0 ? locale.toString(t.t1 / double(t.c1), 'f', 2) : QStringLiteral("-"));
    ColTots->SetCells(8, r, locale.toString(t.t2, 'f', 0));
    // The average IMPs versus par divides by c2, its own count, which may be zero even when c1 is
    // not.
    ColTots->SetCells(10, r, t.c2 > 0 ? locale.toString(t.t2 / double(t.c2), 'f', 2) : QStringLiteral("-"));
    ++r;
  }
  if (t.c3 >= 1) {
    ColTots->SetCells(1, r, Tr("texts.sb_mpdeals"));
    ColTots->SetCells(3, r, QStringLiteral(" "));
    ColTots->SetCells(5, r, Tr("texts.sb_avemppct"));
    ColTots->SetCells(7, r, Tr("texts.sb_impsvspar"));
    ColTots->SetCells(9, r, Tr("texts.sb_aveimpsvspar"));
    ColTots->SetCells(2, r, QString::number(t.c3));
    ColTots->SetCells(4, r, QStringLiteral(" "));
    ColTots->SetCells(6, r, AverageText(t.t3, t.c3));
    ColTots->SetCells(8, r, AverageText(t.t4, 1, 0));
    ColTots->SetCells(10, r, AverageText(t.t4, t.c4));
    ++r;
  }
  // The grid keeps one row even when neither block applies, so the caption cell in row 0 still
  // shows.
  ColTots->SetRowCount(std::max(r, 1));
  // Two rows take the zoomed row height; one row (or none) fills the strip. Example with
  // totalsRowHeight_ 22: a strip 48 pixels tall gives a row of 46; before the strip has any
  // height, the row is 44.
  const int rowHeight = r > 1                   ? totalsRowHeight_
                        : ColTots->height() > 0 ? std::max(ColTots->height() - 2, totalsRowHeight_)
                                                : 2 * totalsRowHeight_;
  for (int i = 0; i < ColTots->RowCount(); ++i) ColTots->SetRowHeights(i, rowHeight);
  const QString caption = DeclarerCaption();
  // The caption names the declarer when only the bottom player is listed or when the caption is
  // marked with a leading '*'; otherwise it is the plain totals word.
  ColTots->SetCells(
      0, 0,
      file_.DealListSQL.BottomOnly || caption.startsWith(QLatin1Char('*')) ? caption : Tr("texts.sb_totals"));
  ColTots->SetColor(TableColorCopy());
  ColTots->FitColumns();
}

// Fills FormatOptions with each column's natural title width and content width; FitColumns and
// FitWindowToColumns read them. Content is measured from the longest stored values of each field,
// passed through the same text conversion the cells use, plus a 12-pixel pad.
void TScoreBoard::GetMaxColWidths() {
  TFormatOptions& f = Grid->FormatOptions;
  f.VisibleColumns = Grid->ColumnCount();
  f.LastColumn = Grid->ColumnCount() - 1;
  f.ScrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  f.ContentWidths.assign(size_t(Grid->ColumnCount()), 0);
  f.TitleWidths.assign(size_t(Grid->ColumnCount()), 0);
  QFont bold = Grid->Column(0).Column.Font;
  bold.setBold(true);
  const int pad = 12;
  int seatWidth = 0;
  for (int c = 0; c < Grid->ColumnCount(); ++c) {
    const TDBGridColumn& col = Grid->Column(c);
    f.TitleWidths[size_t(c)] =
        CellTextWidth(col.Column.Title.Font, col.Column.Title.Caption, QStringLiteral("\r\n")) + pad;
    int widest = 0;
    // The bidding column shows labels, not stored numbers, so only the labels of classes the file
    // uses are measured, the same labels CellText draws.
    if (c == 13) {
      for (int k : UsedDDBiddingClasses(file_.Connection)) {
        const QString label = DDBiddingLabels[size_t(k)].section(QLatin1Char(';'), 0, 0);
        widest = std::max(widest, CellTextWidth(col.Column.Font, label, QString()));
      }
    } else if (c >= 3 && c <= 6) {
      // The four seats share the names of the four Player columns: measured once, each
      // name in the font it is drawn in. Only the bottom player's name is bold; every
      // name measured bold made the list wider than it is and scroll sideways.
      if (seatWidth == 0)
        for (const char* field : {"Bottom", "Partner", "Opp1", "Opp2"})
          for (const QString& v : LongestFieldValues(file_.Connection, QString::fromLatin1(field))) {
            bool drawnBold = false;
            for (int seat = 3; seat <= 6; ++seat)
              drawnBold = drawnBold || IsBottomName(v, seat, FixedPlayerName);
            seatWidth =
                std::max(seatWidth, CellTextWidth(drawnBold ? bold : QFont(col.Column.Font), v, QString()));
          }
      widest = seatWidth;
    } else {
      // Contract results are measured in the contract form GridGetCellFormat gives cells whose
      // text starts with a digit.
      for (const QString& v : LongestFieldValues(file_.Connection, col.FieldName)) {
        TFormatOptions probe;
        probe.TextKind = (c == 7 || c == 10) ? 1 : 0;
        widest = std::max(widest, CellTextWidth(col.Column.Font, BridgeCellText(v, probe), QString()));
      }
      // The PBN error word is drawn bold in the par result column (GridGetCellFormat), so it is
      // measured bold.
      if (c == 10) widest = std::max(widest, CellTextWidth(bold, Tr("texts.spbnerror"), QString()));
      if (c == 7) widest = std::max(widest, CellTextWidth(col.Column.Font, Tr("texts.sb0_3"), QString()));
    }
    // A right-aligned block ends two pixels inside its width (the cell painter's rule):
    // at its bare measure such a column cut the last pixel of its widest text.
    f.ContentWidths[size_t(c)] = widest + pad + (kColumns[size_t(c)].align == 3 ? 2 : 0);
  }
}

// k is the zoom factor in dots over the screen DPI. Example: ScreenDPI 96 and currentZoom_ 24 give
// k = 1.25, titles at 11.25 points, cells at 13.75 points, totals rows of qRound(27.5) = 28 pixels
// and a strip of 60.
void TScoreBoard::ZoomGridFonts() {
  // The zoom rescales the fonts of plain widgets; the grids paint with fonts of their
  // own, which follow here with the rows' heights.
  const double k = double(ScreenDPI + currentZoom_) / std::max(1, int(ScreenDPI));
  for (int i = 0; i < Grid->ColumnCount(); ++i) {
    TDBGridColumn c = Grid->Column(i);
    c.Column.Title.Font.setPointSizeF(9 * k);
    c.Column.Font.setPointSizeF(11 * k);
    Grid->SetColumn(i, c);
  }
  if (Grid->ColumnCount() > 0)
    Grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(Grid->Column(0).Column.Font).height() + 6);
  Grid->horizontalHeader()->setMinimumHeight(qRound(35 * k * logicalDpiY() / 96));
  TFont totalsFont = ColTots->Font();
  totalsFont.setPointSizeF(9 * k);
  ColTots->SetFont(totalsFont);
  totalsRowHeight_ = qRound(22 * k);
  ColTots->parentWidget()->setFixedHeight(2 * totalsRowHeight_ + 4);
  // Totals are refilled because their row heights depend on totalsRowHeight_ just set.
  SetupColTots();
}

// Called on every resize, so the costly relayout runs only when relayoutPending_ is set (show,
// language change, zoom key, sort). The rest is cheap: scroll bars are switched explicitly from
// whether the rows overflow the viewport and whether FitColumns reports the columns too wide.
void TScoreBoard::FormResize() {
  if (relayoutPending_) {
    relayoutPending_ = false;
    ApplyZoom(*this, currentZoom_, Options.Zoom(u"ScoreBoard"));
    ZoomGridFonts();
    GetMaxColWidths();
    FitWindowToColumns();
  }
  const int visibleRows =
      Grid->viewport()->height() / std::max(Grid->verticalHeader()->defaultSectionSize(), 1);
  Grid->FormatOptions.RowsOverflow = visibleRows < ListedCount();
  const bool tooWide = Grid->FitColumns();
  ColTots->FitColumns();
  Grid->setVerticalScrollBarPolicy(Grid->FormatOptions.RowsOverflow ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
  Grid->setHorizontalScrollBarPolicy(tooWide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if (isVisible()) {
    const QRect g = geometry();
    // TRect takes right and bottom one past the last pixel, hence the +1 on QRect's inclusive
    // edges.
    Options.WindowRect(u"ScoreBoard") = TRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1);
  }
}

// Example: columns summing 1000, a 17-pixel scroll bar, a 1-pixel grid frame and no layout margins
// want 1019; a window 900 wide on a 1920-wide screen with a 20-pixel frame grows to 1019, moved
// left only as far as keeps its right edge on screen.
void TScoreBoard::FitWindowToColumns() {
  // The window takes the width its list needs for every column at its natural width:
  // the columns, the grid's frame and, when the rows overflow, the vertical scroll bar
  // (as the column fitting counts them), as far as the screen has room beside the
  // window manager's frame. A wider window stays as the user made it.
  const TFormatOptions& f = Grid->FormatOptions;
  const int last = std::min(f.LastColumn, Grid->ColumnCount() - 1);
  int columns = 0;
  for (int c = 0; c <= last; ++c) columns += std::max(f.ContentWidth(c), f.TitleWidth(c));
  const int rowHeight = std::max(Grid->verticalHeader()->defaultSectionSize(), 1);
  const bool rowsOverflow = Grid->viewport()->height() / rowHeight < ListedCount();
  const int scrollBar = rowsOverflow ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  // From the frames rather than the grid's present width, which the layout may not
  // have brought up to date yet.
  const QMargins margins = layout()->contentsMargins();
  const int wanted = columns + scrollBar + 2 * Grid->frameWidth() + margins.left() + margins.right();
  const QScreen* screen = this->screen();
  if (wanted <= width() || !screen) return;
  const QRect room = screen->availableGeometry();
  // The frame is known once the window manager has framed the window; before, room
  // is kept for one.
  const int frame = isVisible() && frameGeometry().width() > width() ? frameGeometry().width() - width() : 20;
  const int w = std::min(wanted, room.width() - frame);
  if (w <= width()) return;
  // The clamp keeps the framed window inside the available area: its left edge at least
  // room.left(), and its right edge plus frame at most room.right() + 1.
  const int left = std::clamp(frameGeometry().left(), room.left(), room.right() + 1 - w - frame);
  move(left, frameGeometry().top());
  resize(w, height());
}

void TScoreBoard::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// Zoom keys are handled on release; ZoomingKey updates the stored zoom and the relayout applies
// it. Escape closes with 11, a result that is neither Accepted nor Rejected, so callers can tell
// it apart.
void TScoreBoard::keyReleaseEvent(QKeyEvent* event) {
  if (ZoomingKey(event->key(), event->modifiers(), Options.Zoom(u"ScoreBoard"))) {
    relayoutPending_ = true;
    FormResize();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    done(11);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

// Replaces the stored text of a cell with what is shown. Columns 3..6 place the four player names
// at their seats according to the row's FP field; other columns turn codes into labels or
// translated words. Also used by GridGetCellFormat to learn which name a seat cell shows.
void TScoreBoard::CellText(int ACol, int ARow, QString& AText) {
  if (ACol >= 3 && ACol <= 6) {
    const auto seats = AssignSeatNames(
        Grid->FieldText(ARow, QStringLiteral("FP")).toInt(), Grid->FieldText(ARow, QStringLiteral("Bottom")),
        Grid->FieldText(ARow, QStringLiteral("Partner")), Grid->FieldText(ARow, QStringLiteral("Opp1")),
        Grid->FieldText(ARow, QStringLiteral("Opp2")));
    AText = seats[size_t(ACol - 3)];
  } else if (ACol == 13) {
    bool ok = false;
    const int k = AText.toInt(&ok);
    // Only indexes 0..24 are looked up in DDBiddingLabels; anything else, including empty text,
    // shows "-".
    AText = ok && k >= 0 && k <= 24 ? DDBiddingLabels[size_t(k)].section(QLatin1Char(';'), 0, 0)
                                    : QStringLiteral("-");
  } else if (ACol == 10 && AText == QStringLiteral("?")) {
    AText = Tr("texts.spbnerror");
  } else if (ACol == 7 && AText.compare(QStringLiteral("Pass Out"), Qt::CaseInsensitive) == 0) {
    // The Player table keeps the passed-out result in English, so sorting and the
    // filters read the same in every language; the list shows it in the one in force.
    AText = Tr("texts.sb0_3");
  } else if (ACol == 8 && AText == QStringLiteral("Bye")) {
    AText = Tr("texts.sb_bye");
  }
}

// Links are read from the file once per ID and cached in links_, empty results included, because
// GridGetCellFormat and mouse moves ask on every repaint and pointer move.
QString TScoreBoard::RowLink(int64_t AID) {
  auto it = links_.find(AID);
  if (it == links_.end())
    it = links_.insert(AID, file_.ReadData(QString::number(AID), QStringLiteral("Link"), QString()));
  return it.value();
}

// On paper, the fixed title and ID cells print white on gray instead of on the table colour.
void TScoreBoard::LightFixedColor(TFormatOptions& AFormat) const {
  AFormat.CellColor = clGray;
  AFormat.Font.Color = clWhite;
}

// Row 0 is the title row: the sorted column's title gets one colour ascending and another
// descending, the rest white. For data rows the order of steps sets precedence: base colour, then
// highlighted or current row, then column 0's fixed colour over both. Bold marks the bottom
// player's name, and the par result shows a stored "?" in bold colour.
void TScoreBoard::GridGetCellFormat(int ACol, int ARow, TFormatOptions& f) {
  if (ARow < 1) {
    f.Font.Color = ACol != f.SortedColumn ? clWhite : f.SortAscending ? TColor(0x00FF00) : TColor(0x0000FF);
    if (printing_)
      LightFixedColor(f);
    else
      f.CellColor = TableColorCopy();
    f.HorzAlign = 2;
    return;
  }
  f.HorzAlign = kColumns[size_t(ACol)].align;
  // Contracts only: a result that is a word ("Pass Out", "PBN Error") is shown as it
  // reads, in any language.
  if (ACol == 7 || ACol == 10) {
    const QString raw = Grid->FieldText(ARow, QLatin1String(kColumns[size_t(ACol)].field));
    // Only results beginning with a digit are formatted as contracts, so empty or word results are
    // shown as stored text.
    f.TextKind = !raw.isEmpty() && raw.at(0).isDigit() ? 1 : 0;
  } else {
    f.TextKind = 0;
  }
  const QString id = Grid->FieldText(ARow, QStringLiteral("IDNo"));
  const int key = id.toInt();
  f.CellColor = printing_ ? clWhite : CurrentFormColor;
  // Rows are matched by the integer ID; when printing, the current-row shade is left out so the
  // page shows no cursor.
  if (f.IsRowSelected(key, false))
    f.CellColor = kHighlighted;
  else if (ACol >= 1 && id == file_.CurrentID && !printing_)
    f.CellColor = kCurrentRow;
  if (ACol == 0) {
    if (printing_)
      LightFixedColor(f);
    else {
      f.CellColor = TableColorCopy();
      f.Font.Color = clWhite;
    }
  }
  if (ACol >= 3 && ACol <= 6) {
    QString name;
    CellText(ACol, ARow, name);
    f.Font.setBold(IsBottomName(name, ACol, FixedPlayerName));
  }
  if (ACol == 10 && Grid->FieldText(ARow, QStringLiteral("OptimumResult")) == QStringLiteral("?")) {
    f.Font.Color = 0x0000FF;
    f.Font.setBold(true);
  }
  // Link styling only on screen, for dates long enough to parse and with a live link, the same
  // test the mouse pointer and clicks use.
  if (ACol == 1 && !printing_) {
    const QString date = Grid->FieldText(ARow, QStringLiteral("Date"));
    if (date.size() > 9 && IsLiveLink(RowLink(key), Options.ACBLLiveBase, DateTextToDate(date))) {
      f.Font.Color = 0xFF0000;
      f.Font.setUnderline(true);
    }
  }
}

// Clicking the sorted column again reverses its direction; any other column starts ascending. Seat
// columns sort by seat name because their cells show names by seat, not by stored field. The
// window is disabled while BottomPlayerClick requeries the list with the new order.
void TScoreBoard::GridTitleClick(int c) {
  static const QSet<int> integerColumns = {0, 2, 8, 11, 12, 14};
  TFormatOptions& f = Grid->FormatOptions;
  f.SortKind = integerColumns.contains(c) ? 7 : (c == 7 || c == 10) ? 12 : c == 9 ? 6 : 3;
  f.SortAscending = c == lastSortColumn_ ? !f.SortAscending : true;
  static const std::array<const char*, 4> seats = {"North", "South", "East", "West"};
  f.SortColumnName = c >= 3 && c <= 6 ? QString::fromLatin1(seats[size_t(c - 3)])
                                      : QString::fromLatin1(kColumns[size_t(std::clamp(c, 0, 14))].field);
  setEnabled(false);
  lastSortColumn_ = c;
  lastSortAscending_ = f.SortAscending;
  f.SortedColumn = c;
  const QString dir = f.SortAscending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
  // Ties keep ID order, so a sort lists the same rows the same way every time.
  file_.DealListSQL.OrderBy = SortTerm(f.SortColumnName, f.SortKind, dir) + dir + QStringLiteral(", ID ASC");
  BottomPlayerClick();
  setEnabled(true);
  Grid->horizontalHeader()->viewport()->update();
  FormResize();
}

int TScoreBoard::HighlightedCount() const { return int(Grid->FormatOptions.SelectedKeys.size()); }
QStringList TScoreBoard::HighlightedKeys() const { return Grid->FormatOptions.SelectedKeys; }

void TScoreBoard::UpdateHighLightMenu() { HighLight->setEnabled(HighlightedCount() > 0); }

void TScoreBoard::GridCellClick(int ARow, int AColumn, Qt::KeyboardModifiers AModifiers) {
  setResult(0);
  const int64_t id = rows_ ? rows_->IDAt(ARow) : -1;
  if (id < 0) return;
  const QString currentRowID = QString::number(id);
  bool stays = false;
  // Ctrl-click, or Shift-click with no anchor, highlights that row and makes it the anchor for a
  // later Shift-click.
  if ((AModifiers & Qt::ControlModifier) || ((AModifiers & Qt::ShiftModifier) && anchorRowID_.isEmpty())) {
    anchorRowID_ = currentRowID;
    Grid->FormatOptions.SelectRow(int(id), true);
    stays = true;
  } else if (AModifiers & Qt::ShiftModifier) {
    HighlightRange(anchorRowID_.toLongLong(), id);
    anchorRowID_.clear();
    stays = true;
  } else if (AColumn == 1 && AModifiers == Qt::NoModifier) {
    const QString link = RowLink(id);
    if (IsResultsLink(link, Options.ACBLLiveBase)) {
      QDesktopServices::openUrl(QUrl(link));
      stays = true;
    } else if (!link.isEmpty() &&
               IsLiveLink(link, Options.ACBLLiveBase,
                          DateTextToDate(file_.ReadGameField(currentRowID, QStringLiteral("Date"), {})))) {
      QUrl url(Options.BBOBase);
      url.setPath(QStringLiteral("/myhands/hands.php"));
      url.setQuery(QStringLiteral("traveller=") + QString::fromUtf8(QUrl::toPercentEncoding(link)));
      QDesktopServices::openUrl(url);
      stays = true;
    }
  }
  UpdateHighLightMenu();
  if (stays) {
    Grid->viewport()->update();
    return;
  }
  // Any other click makes the row the main window's deal and closes the window accepted.
  file_.CurrentID = currentRowID;
  done(QDialog::Accepted);
}

// Works on list positions, so the range is what the user sees between the two rows in the current
// sort, not an ID range. IDs not in the list leave the highlight as it was.
void TScoreBoard::HighlightRange(int64_t AFrom, int64_t ATo) {
  if (!rows_) return;
  int from = rows_->IndexOf(AFrom), to = rows_->IndexOf(ATo);
  if (from < 0 || to < 0) return;
  if (to < from) std::swap(from, to);
  QStringList& keys = Grid->FormatOptions.SelectedKeys;
  // Rows already highlighted stay so, once each.
  QSet<QString> have(keys.cbegin(), keys.cend());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A long range reads many rows: the bar stands over the totals meanwhile. It counts
  // list rows, which run in order whatever the sort does to the IDs.
  const QRect totals = ColTots->geometry();
  PBar->setGeometry(totals.left() + totals.width() / 5, totals.top(), totals.width() * 3 / 5,
                    totals.height());
  PBar->SetMinValue(from);
  PBar->SetMaxValue(to);
  PBar->SetProgress(from);
  ColTots->hide();
  PBar->raise();
  PBar->show();
  // The bar moves every 256 rows: with from 10 and to 600 it is set at rows 265 and 521, then to
  // 600 after the loop.
  for (int r = from; r <= to; ++r) {
    const QString key = RowKey(int(rows_->IDAt(r)));
    if (!have.contains(key)) {
      have.insert(key);
      keys << key;
    }
    if ((r - from) % 256 == 255) PBar->SetProgress(r);
  }
  PBar->SetProgress(to);
  // Keys are kept sorted after each range.
  keys.sort();
  PBar->hide();
  ColTots->show();
  QApplication::restoreOverrideCursor();
}

void TScoreBoard::RemoveHiLitesClick() {
  Grid->FormatOptions.ClearSelection();
  // Nothing highlighted: nothing to delete or save.
  UpdateHighLightMenu();
  Grid->viewport()->update();
}

// Asks with the count and the backup file's name, then backs up and deletes the highlighted games.
// A failure shows the error and keeps the highlight; success clears highlight and link cache,
// rebuilds the list and moves to its first row.
void TScoreBoard::DeleteClick() {
  const int n = HighlightedCount();
  if (n == 0) return;
  const QString backup =
      UniqueDatedFileName(DataFolder, file_.BareName + QStringLiteral(" [Backup "), QStringLiteral("].sql"));
  // "xxx" in the translated question stands for the number of deals.
  const QString question = Tr("ScoreBoard.LabDelete").replace(QStringLiteral("xxx"), QString::number(n)) +
                           QStringLiteral("\r\n\r\n") + Tr("texts.sb_backupmade") +
                           QStringLiteral("\r\n\r\n") + backup;
  if (!Feedback().YesNo(question)) return;
  QString error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = BackupAndDeleteGames(file_, backup, HighlightedKeys(), error);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    Feedback().Information(error);
    return;
  }
  Grid->FormatOptions.ClearSelection();
  links_.clear();
  BottomPlayerClick();
  UpdateHighLightMenu();
  if (ListedCount() > 0) Grid->setCurrentIndex(Grid->model()->index(0, 1));
}

void TScoreBoard::SaveDealsClick() {
  const int n = HighlightedCount();
  if (n == 0) return;
  if (!Feedback().YesNo(Tr("ScoreBoard.LabSave").replace(QStringLiteral("xxx"), QString::number(n)))) return;
  // The progress callback places the bar over the middle three fifths of the totals and hides
  // them; the totals come back once the progress object has gone at the end of the scope.
  TSaveDialog dialog(this);
  {
    // The save shows its progress here, over the totals, where the user is looking.
    TProgressBarFeedback progress(PBar, [this] {
      const QRect totals = ColTots->geometry();
      PBar->setGeometry(totals.left() + totals.width() / 5, totals.top(), totals.width() * 3 / 5,
                        totals.height());
      ColTots->hide();
    });
    SaveDealsAs(file_, dialog, ssListedGames, BackupFileName(file_.FullName), HighlightedKeys(), QString(),
                QStringLiteral(".sql"));
  }
  ColTots->show();
  Grid->FormatOptions.ClearSelection();
  HighLight->setEnabled(false);
  // The list is rebuilt after the save.
  BottomPlayerClick();
}

// Exports from a fresh row source built on a copy of the list query, so the export reads the same
// rows as the list without moving the grid's own source. An invalid source returns false without
// setting ErrorText.
bool TScoreBoard::WriteCSV(const QString& AFileName, QString* ErrorText) {
  TMainQuery query = file_.DealListSQL;
  TScoreBoardRows rows(file_.Connection, query);
  if (!rows.IsValid()) return false;
  ColTots->hide();
  const bool ok = Grid->ExportCSV(AFileName, rows, TScoreBoardRows::Fields(), PBar);
  if (!ok && ErrorText) *ErrorText = Grid->ExportError;
  PBar->hide();
  ColTots->show();
  return ok;
}

void TScoreBoard::CopyCSVClick() {
  TSaveAs save;
  save.Request.Filter = Tr("texts.s_csvfiles") + QStringLiteral(" (*.csv)");
  save.Request.DefaultSuffix = QStringLiteral("csv");
  save.Request.FileName = QFileInfo(file_.FullName).completeBaseName() + QStringLiteral(".csv");
  save.Request.Folder = QFileInfo(file_.FullName).absolutePath();
  save.ReplaceQuestion = ReplaceFileQuestion;
  save.Write = [this](const QString& name, QString& why) {
    // The chosen name is recorded in the file as its last save-as name before writing.
    file_.SaveAsName = name;
    return WriteCSV(name, &why);
  };
  save.Written = [](const QString& name) {
    return FileWrittenText(QStringLiteral("CSV"), QStringLiteral("\r\n"), name);
  };
  save.Failed = CsvErrorText;
  SaveAs(save);
}

bool TScoreBoard::RenderTo(QPrinter& APrinter) { return RenderTo(APrinter, APrinter.resolution()); }

// The whole PDF is built in memory and only then written by SaveBytesWhole, so a drawing failure
// writes no file; the document title is the file's base name.
bool TScoreBoard::PrintToPdf(const QString& FileName, const QPageLayout& Layout, int Resolution,
                             QString& ErrorText) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(Resolution);
    writer.setTitle(QFileInfo(FileName).completeBaseName());
    writer.setCreator(QStringLiteral("Quorbel"));
    writer.setPageLayout(Layout);
    if (!RenderTo(writer, Resolution)) {
      ErrorText = Tr("texts.sh_pagenotdrawn");
      return false;
    }
  }
  return SaveBytesWhole(bytes, FileName, ErrorText);
}

// Draws the window itself onto one landscape page. printing_ switches the cell hooks to print
// colours, and the window is cut to at most 780 pixels tall before drawing. The source leaves out
// the bottom 20 pixels; scale fits it inside the page minus half-inch margins. Example: a 6543 by
// 4488 paint rectangle at 600 dpi, margin 300 and a 1100 by 760 source give min(5.40, 5.12) =
// 5.12.
bool TScoreBoard::RenderTo(QPagedPaintDevice& APrinter, int Resolution) {
  printing_ = true;
  APrinter.setPageOrientation(QPageLayout::Landscape);
  const int oldHeight = height();
  if (height() > 780) resize(width(), 780);
  Grid->viewport()->update();
  ColTots->viewport()->update();
  QPainter painter;
  bool ok = painter.begin(&APrinter);
  if (ok) {
    const QRect page = APrinter.pageLayout().paintRectPixels(Resolution);
    const int margin = Resolution / 2;
    const QSize source(width(), height() - 20);
    const double scale = std::min(double(page.width() - 2 * margin) / source.width(),
                                  double(page.height() - 2 * margin) / source.height());
    painter.translate(margin, margin);
    painter.scale(scale, scale);
    render(&painter, QPoint(), QRegion(QRect(QPoint(0, 0), source)));
    ok = painter.end();
  }
  // Height and colours are restored whether or not painting succeeded.
  printing_ = false;
  if (height() != oldHeight) resize(width(), oldHeight);
  Grid->viewport()->update();
  return ok;
}

void TScoreBoard::PrintPage() {
  // The program prints to PDF files: the name through the file dialogs, the page made
  // in memory and written whole, landscape on the locale's paper.
  TSaveAs save;
  save.Request.Folder = DataFolder;
  save.Request.FileName = UniqueDatedFileName(DataFolder, file_.BareName + QStringLiteral(" [Scoreboard "),
                                              QStringLiteral("].pdf"));
  save.Request.Filter = Tr("texts.s_pdffiles") + QStringLiteral(" (*.pdf)");
  save.Request.DefaultSuffix = QStringLiteral("pdf");
  save.ReplaceQuestion = OverwriteQuestion;
  // Landscape with 10 mm margins on the paper size the locale uses, at the PDF printer's fixed
  // resolution.
  save.Write = [this](const QString& name, QString& why) {
    const QPageLayout layout(QPageSize(LocalePaperSize()), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    return PrintToPdf(name, layout, platform::TPdfPrinter::kResolution, why);
  };
  save.Written = FileCreatedText;
  SaveAs(save);
}

// The jump dialog may change CurrentID; a cancelled jump puts back the deal that was current.
void TScoreBoard::JumpMenuClick() {
  const QString before = file_.CurrentID;
  TJumpForm jump(file_, this);
  if (jump.exec() != QDialog::Accepted) {
    file_.CurrentID = before;
    return;
  }
  bool ok = false;
  const int row = rows_ ? rows_->IndexOf(file_.CurrentID.toLongLong(&ok)) : -1;
  if (!ok || row < 0) return;  // a game the list does not show (filtered out)
  Grid->setCurrentIndex(Grid->model()->index(row, 1));
  Grid->scrollTo(Grid->model()->index(row, 1), QAbstractItemView::PositionAtCenter);
  Grid->viewport()->update();
}

void TScoreBoard::HelpClick() { ShowFormHelp(objectName()); }

// Closing accepted with NextForm set hands control to the filter form instead of the main window.
void TScoreBoard::FilterMenuClick() {
  NextForm = FilterReportForm;
  done(QDialog::Accepted);
}

// Clears all 16 filter pages and resets the query, keeping only the bottom-player choice, and
// returns the sort and its mark to default before the list is rebuilt.
void TScoreBoard::RemoveFiltersClick() {
  for (int p = 0; p < 16; ++p) ClearFilterPage(p);
  const bool bottomOnly = file_.DealListSQL.BottomOnly;
  file_.DealListSQL.Reset();
  file_.DealListSQL.BottomOnly = bottomOnly;
  lastSortColumn_ = -1;
  lastSortAscending_ = true;
  Grid->FormatOptions.SortedColumn = 0;
  Grid->FormatOptions.SortAscending = true;
  BottomPlayerClick();
}

bool TScoreBoard::eventFilter(QObject* watched, QEvent* event) {
  // Enter hands the current row's deal to the main window, as a click on the row does.
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returning true consumes the key so the grid does not also act on Enter.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && Grid->currentIndex().isValid()) {
      // Column 0: the deal itself, never a result link of the Date cell.
      GridCellClick(Grid->currentIndex().row(), 0, Qt::NoModifier);
      return true;
    }
  }
  // The hand pointer over a Date cell that is a link (GridMouseMove).
  if (watched == Grid->viewport() && event->type() == QEvent::MouseMove) {
    const QModelIndex index = Grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    bool link = false;
    if (index.isValid() && index.column() == 1) {
      // The +1 follows the grid's row numbering, in which row 0 is the title row, as
      // GridGetCellFormat's ARow < 1 test shows.
      const int row = index.row() + 1;
      const QString date = Grid->FieldText(row, QStringLiteral("Date"));
      link = date.size() > 9 && IsLiveLink(RowLink(Grid->FieldText(row, QStringLiteral("IDNo")).toLongLong()),
                                           Options.ACBLLiveBase, DateTextToDate(date));
    }
    Grid->viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  return QDialog::eventFilter(watched, event);
}

// Every close comes here, Escape, Enter, clicks and menu choices included. The deal list is rerun
// so the main window walks the list this window showed. The window rectangle is stored and the
// zoom is reset to 0 before the dialog ends.
void TScoreBoard::done(int r) {
  // The main window walks the list as this window leaves it: Show choice, filter and
  // sort carry over.
  file_.RunDealList();
  OpenDealListQuery(file_);
  const QRect g = geometry();
  Options.WindowRect(u"ScoreBoard") = TRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1);
  ApplyZoom(*this, currentZoom_, 0);
  QDialog::done(r);
}

// The window opens modally only on a valid deal file; otherwise control goes straight back to the
// main window.
void RegisterScoreBoard() {
  RegisterSwitchForm(ScoreBoardForm, [](QWidget* Main) {
    if (DealFile == nullptr || !DealFile->IsValid()) {
      NextForm = MainForm;
      return;
    }
    TScoreBoard board(*DealFile, Main);
    board.exec();
  });
}
