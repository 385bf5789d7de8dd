#include "reports/filter_report.h"

#include "controls/bridge_grid.h"
#include "controls/color_progress.h"
#include "controls/panel_button.h"
#include "controls/tick_boxes.h"
#include "controls/progress_bar_feedback.h"
#include "controls/tab_strip.h"
#include "core/bridge_types.h"
#include "core/csv_file.h"
#include "core/help_topics.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/progress_feedback.h"
#include "core/save_as.h"
#include "core/screen_helpers.h"
#include "core/suit_markup.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_list.h"
#include "deals/filter_report_model.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "deals/seat.h"
#include "mainwindow/form_switch.h"
#include "mainwindow/languages.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString PageName(int page, const QString& points = {}) {
  static const std::array<const char*, 16> ids = {
      "texts.sbtab_0",  "texts.sbtab_1",  "texts.sbtab_2",   "texts.sbtab_3",
      "texts.sbtab_4",  "texts.sbtab_5",  "texts.sbtab_6",   "texts.sbtab_7",
      "texts.sbtab_8",  "texts.sbtab_9",  "texts.sbtab_10",  "texts.sbtab_11",
      "texts.sbtab_12", "texts.sbtab_13", "texts.sbtab_13a", "texts.sbtab_14"};
  // From the table itself: the window may take a new language before the main window
  // has refilled its copies of the page names.
  QString name = Tr(ids[size_t(page)]);
  // The hand-points pages name the point count chosen. The word stands capitalised
  // alone ("Hp") and in lower case inside a page name ("Åbners hp").
  if (!points.isEmpty() && (page == 7 || page == 9 || page == 12))
    name.replace(Tr("texts.sb_hcp"), points, Qt::CaseInsensitive);
  return name;
}

// A label with its first suit markup as the suit's symbol, for the CSV file.
QString WithSymbol(QString text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text.at(i) == QLatin1Char('!') || text.at(i) == QLatin1Char('~')) {
      const int strain = int(QStringLiteral("cdhsn").indexOf(text.at(i + 1).toLower()));
      if (strain >= 0) text.replace(i, 2, StrainSymbol(strain));
      break;
    }
  return text;
}

constexpr int kTab1Last = 8;

}  // namespace

TFilterReport::TFilterReport(TBridgeINI& AFile, QWidget* AParent) : QDialog(AParent), file_(AFile) {
  setObjectName(QStringLiteral("FilterReport"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  FileMenu = MainMenu1->addMenu(QString());
  HelpItem =
      FileMenu->addAction(QString(), QKeySequence(Qt::Key_F1), this, [this] { ShowFormHelp(objectName()); });
  CopyCSVItem =
      FileMenu->addAction(QString(), QKeySequence(Qt::Key_F11), this, [this] { CopyCSVBtnClick(); });
  CompareMenu = MainMenu1->addMenu(QString());
  auto* group = new QActionGroup(this);
  ActualImps = CompareMenu->addAction(QString(), this, [this] { ChooseScoring(0); });
  IMPsVsPar = CompareMenu->addAction(QString(), this, [this] { ChooseScoring(1); });
  DecAdv = CompareMenu->addAction(QString(), this, [this] { ChooseScoring(2); });
  for (QAction* a : {ActualImps, IMPsVsPar, DecAdv}) {
    a->setCheckable(true);
    group->addAction(a);
  }
  QMenu* points = MainMenu1->addMenu(QString());
  PtsShown = points->menuAction();
  auto* pointsGroup = new QActionGroup(this);
  TotPts = points->addAction(QString(), this, [this] { PointClick(1); });
  KR = points->addAction(QString(), this, [this] { PointClick(2); });
  HCP = points->addAction(QString(), this, [this] { PointClick(3); });
  LTCmenu = points->addAction(QStringLiteral("LTC"), this, [this] { PointClick(4); });
  for (QAction* a : {TotPts, KR, HCP, LTCmenu}) {
    a->setCheckable(true);
    pointsGroup->addAction(a);
  }

  for (TTabStrip** strip : {&Tab1, &Tab2}) {
    *strip = new TTabStrip(this);
    (*strip)->TabShowPlus = false;
    (*strip)->TabShowMenu = false;
    (*strip)->TabDragEnabled = false;
    (*strip)->TabDragOutEnabled = false;
    (*strip)->TabMiddleClickClose = false;
    (*strip)->TabDoubleClickClose = false;
    (*strip)->TabWidthMax = 170;
    (*strip)->TabHeight = 28 * logicalDpiY() / 96;
    (*strip)->setFixedHeight(35 * logicalDpiY() / 96);
    (*strip)->OnTabClick = [this, strip](TTabStrip*) {
      const int i = (*strip)->TabIndex();
      if (busy_) return;
      if (i >= 0) ShowPage(*strip == Tab1 ? i : i + kTab1Last + 1);
    };
    layout->addWidget(*strip);
  }
  PBar = new TColorProgress(this);
  PBar->hide();
  Grid = new TBridgeGrid(this);
  Grid->SetColCount(6);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  Grid->SetRowCount(2);
  Grid->setSelectionMode(QAbstractItemView::NoSelection);
  Grid->OnGetCellFormat = [this](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& f) {
    if (ARow == 0) {
      f.HorzAlign = 2;
      f.CellColor = CurrentTableColor;
      // The title of the column last sorted: green after an ascending sort, red after
      // a descending one.
      f.Font.Color = ACol != sortedTitle_                  ? clWhite
                     : Grid->FormatOptions().SortAscending ? TColor(0x00FF00)
                                                           : TColor(0x0000FF);
      f.Font.setBold(true);
      return;
    }
    f.CellColor = clWhite;
    if (ACol <= 1) {
      f.TextKind = Grid->Cells(2, ARow).isEmpty() ? 0 : 4;
      f.HorzAlign = 2;
    } else {
      f.HorzAlign = ACol == 2 ? 4 : 3;
      f.TextKind = 0;
    }
    if (totalsRow_ > 0 && ARow == totalsRow_ - 1 && ACol >= 2) f.UnderLine = 1;
    if (ARow == totalsRow_) f.Font.setBold(true);
  };
  Grid->Sortable = true;
  Grid->OnHeaderClick = [this](TBridgeGrid*, bool AIsColumn, int AIndex) {
    if (AIsColumn) GridHeaderClick(AIndex);
  };
  connect(Grid, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { GridClick(index.column(), index.row() + Grid->FixedRows()); });
  layout->addWidget(Grid, 1);

  auto* bottom = new QWidget(this);
  bottom->setAutoFillBackground(true);
  auto* buttons = new QHBoxLayout(bottom);
  const auto button = [&](TPanelButton*& b, const char* name, auto slot) {
    b = new TPanelButton(bottom);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(30);
    connect(b, &TPanelButton::clicked, this, slot);
    buttons->addStretch(1);
    buttons->addWidget(b);
  };
  button(ClearPageBtn, "ClearPageBtn", [this] { ClearPageBtnClick(); });
  button(ResetAllBtn, "ResetAllBtn", [this] { ClearAllBtnClick(); });
  button(RecalculateBtn, "RecalculateBtn", [this] { ReCalculate(true); });
  button(ScoreboardBtn, "ScoreboardBtn", [this] { ScoreboardBtnClick(true); });
  button(OKBtn, "OKBtn", [this] { ScoreboardBtnClick(false); });
  buttons->addStretch(1);
  layout->addWidget(bottom);
  baseFontSize_ = Grid->Font().pointSizeF() > 0 ? Grid->Font().pointSizeF() : 9;
  for (int i = 0; i < 2; ++i) checkBoxes_[i] = Grid->FormatOptions().CheckBoxPictures[i];
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Grid->installEventFilter(this);
  // The hint of the grid is for the moment the mouse comes in: the application coming
  // back to the front drops it.
  connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) Grid->setToolTip(QString());
  });
  SetCaptions();
  resize(900, 720);
}

TFilterReport::~TFilterReport() = default;

void TFilterReport::SetCaptions() {
  FileMenu->setTitle(Tr("texts.sb_file"));
  HelpItem->setText(Tr("texts.sb_help"));
  CopyCSVItem->setText(Tr("FilterReport.CopyCSV"));
  CompareMenu->setTitle(Tr("FilterReport.ComparedWith"));
  // The measures' items read as the columns they give are titled.
  ActualImps->setText(Tr("texts.sb_actimps"));
  IMPsVsPar->setText(Tr("texts.sb_aveimpsvspar"));
  DecAdv->setText(Tr("texts.sb_decadvantage"));
  PtsShown->setText(Tr("texts.sb_points"));
  TotPts->setText(Tr("texts.sb_totpts"));
  KR->setText(Tr("texts.sb_kr"));
  HCP->setText(Tr("texts.sb_hcp"));
  const std::pair<TPanelButton*, const char*> buttons[] = {{ClearPageBtn, "FilterReport.ClearPageBtn"},
                                                           {ResetAllBtn, "FilterReport.ResetAllBtn"},
                                                           {RecalculateBtn, "FilterReport.RecalculateBtn"},
                                                           {ScoreboardBtn, "FilterReport.ScoreboardBtn"},
                                                           {OKBtn, "FilterReport.OKBtn"}};
  for (const auto& [b, id] : buttons) {
    const QString caption = Tr(id);
    b->SetCaption(caption);
    b->setMinimumWidth(std::max(120, b->fontMetrics().horizontalAdvance(caption) + 24));
  }
  QAction* chosen = PointsShown == 2 ? KR : PointsShown == 3 ? HCP : PointsShown == 4 ? LTCmenu : TotPts;
  pointsCaption_ = chosen->text();
}

void TFilterReport::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    SetCaptions();
    // The page names and row labels are rebuilt from the new language; the main window
    // dropped the row lists they came from.
    if (isVisible() && !busy_) {
      if (!StorageReady()) SetupStorage();
      for (int p = 0; p < FilterPageCount; ++p) IsPageChecked(p);
      ReCalculate(true);
      relayoutPending_ = true;
      FormResize();
    }
  }
  QDialog::changeEvent(event);
}

void TFilterReport::SetupTabs() {
  // Setting a strip's tab reports a click; that must not recalculate again.
  const bool wasBusy = busy_;
  busy_ = true;
  if (Tab1->TabCount() + Tab2->TabCount() != FilterPageCount) {
    for (TTabStrip* strip : {Tab1, Tab2})
      while (strip->TabCount() > 0) strip->DeleteTab(0, false, false);
    for (int p = 0; p < FilterPageCount; ++p)
      (p <= kTab1Last ? Tab1 : Tab2)->AddTab(-1, PageName(p, pointsCaption_));
  }
  for (TTabStrip* strip : {Tab1, Tab2}) {
    strip->ColorBg = CurrentTableColor;
    // Only the strip of the page shown has a tab drawn as current.
    strip->ColorTabActive = (strip == Tab1) == (Page <= kTab1Last) ? clWhite : CurrentPanelColor;
    QPalette pal = strip->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    strip->setPalette(pal);
  }
  for (int p = 0; p < FilterPageCount; ++p) {
    TTabStrip* strip = p <= kTab1Last ? Tab1 : Tab2;
    if (TATTabData* tab = strip->GetTabData(p <= kTab1Last ? p : p - kTab1Last - 1)) {
      tab->Caption = PageName(p, pointsCaption_);
      tab->Color = p == Page ? clWhite : PageHasFilter[size_t(p)] ? clGray : CurrentPanelColor;
    }
  }
  if (Page <= kTab1Last)
    Tab1->SetTabIndex(Page);
  else
    Tab2->SetTabIndex(Page - kTab1Last - 1);
  Tab1->update();
  Tab2->update();
  busy_ = wasBusy;
}

void TFilterReport::showEvent(QShowEvent* event) {
  busy_ = true;
  if (!StorageReady()) SetupStorage();
  for (int p = 0; p < FilterPageCount; ++p) IsPageChecked(p);
  FilterChanged = false;
  numberPad_ = QString(QString::number(std::max(file_.GameCount, 1)).size(), QLatin1Char(' '));
  Page = ReportState().FilterPage;
  savedQuery_ = file_.DealListSQL;
  savedCurrentID_ = file_.CurrentGame.ID;
  NextForm = MainForm;
  relayoutPending_ = true;
  const TRect& r = Options.WindowRect(u"FilterRept");
  if (r.Width() > 100 && r.Height() > 100) setGeometry(r.Left, r.Top, r.Width(), r.Height());
  // Held where the screen shows it whole.
  KeepOnScreen(*this);
  (Scoring == 1 ? IMPsVsPar : Scoring == 2 ? DecAdv : ActualImps)->setChecked(true);
  SetCaptions();
  {
    QAction* chosen = PointsShown == 2 ? KR : PointsShown == 3 ? HCP : PointsShown == 4 ? LTCmenu : TotPts;
    chosen->setChecked(true);
    pointsCaption_ = chosen->text();
  }
  busy_ = false;
  // The report counts the bottom player's deals only.
  Options.ShowBottomOnly = true;
  ReCalculate(true);
  QDialog::showEvent(event);
  FormResize();
  if (Page == 0 &&
      file_.ReadData(QStringLiteral("0"), QStringLiteral("FilterNote"), QString()) != QStringLiteral("No") &&
      StorageReady() && (*FilterStorage[tfcIMPs])[0]->DealCount > 0 &&
      (*FilterStorage[tfcIMPs])[1]->DealCount > 0)
    Timer1->start();
}

void TFilterReport::Timer1Timer() {
  Timer1->stop();
  Feedback().Information(Tr("texts.sb_mixture"));
  // Once per file.
  file_.WriteData(QStringLiteral("0"), QStringLiteral("FilterNote"), QStringLiteral("No"));
  file_.Commit();
}

QString TFilterReport::Caption(int AColumn) const {
  static const std::array<const char*, 3> ids = {"texts.sb_actimps", "texts.sb_aveimpsvspar",
                                                 "texts.sb_decadvantage"};
  const QString measure = Tr(ids[size_t(std::clamp(Scoring, 0, 2))]);
  switch (AColumn) {
    case 0: return Tr("texts.sb_inc");
    case 1: return Tr("texts.sb_exc");
    case 2: return PageName(Page, pointsCaption_);
    case 3: return Tr("texts.sb_deals");
    case 4: return measure;
    default: return measure + QLatin1Char(' ') + Tr("texts.sb_perbd");
  }
}

void TFilterReport::ShowPage(int APage) {
  Page = std::clamp(APage, 0, FilterPageCount - 1);
  ReCalculate(true);
}

QString TFilterReport::NumberText(double AValue, int ADecimals, bool APercent) const {
  const QLocale locale;
  QString text = locale.toString(AValue, 'f', ADecimals);
  return APercent ? text + QLatin1Char('%') : text;
}

void TFilterReport::ReCalculate(bool AFill) {
  if (busy_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setWindowTitle(Tr("texts.sb_showing") + QLatin1Char(' ') + FixedPlayerName + QStringLiteral("  -   ") +
                 [this] {
                   QString c;
                   file_.FileCaption(c);
                   return c;
                 }());
  FilterWhere = BuildFilterWhere();
  OnlyShow = GetOnlyShow();
  QString error;
  if (!RecalculateStatistics(file_.Connection, Options.ShowBottomOnly, FilterWhere, Scoring, &error))
    Feedback().Information(error);
  FilterChanged = false;
  if (AFill) FillGrid();
  for (int p = 0; p < FilterPageCount; ++p) IsPageChecked(p);
  SetupTabs();
  FitTabFonts();
  QApplication::restoreOverrideCursor();
}

void TFilterReport::FillGrid() {
  rowMap_.clear();
  rowMap_.push_back({-1, -1});  // the title row
  struct TLine {
    QStringList cells;
    std::pair<int, int> map;
  };
  std::vector<TLine> lines;
  int totalCount = 0;
  double total = 0;
  const bool percent = Scoring == 0 && OnlyShow == 2;
  const int totalsCode = TotalsCode(Page);
  for (int k = FirstCode[size_t(Page)]; k <= LastCode(Page); ++k) {
    const TFilterList& list = *FilterStorage[size_t(k)];
    std::vector<int> order(list.size());
    for (size_t j = 0; j < list.size(); ++j) order[j] = int(j);
    // The name pages list the partners and opponents met most first.
    if (k == tfcPartners || k == tfcOpponents)
      std::stable_sort(order.begin(), order.end(),
                       [&](int a, int b) { return list[size_t(a)]->DealCount > list[size_t(b)]->DealCount; });
    for (int j : order) {
      const TFilterRec& rec = *list[size_t(j)];
      lines.push_back({{rec.Include ? QStringLiteral("1") : QStringLiteral("0"),
                        rec.Exclude ? QStringLiteral("1") : QStringLiteral("0"), rec.Label,
                        QLocale().toString(rec.DealCount), NumberText(rec.Total, 1, percent),
                        NumberText(rec.Total / std::max(rec.DealCount, 1), 2, percent)},
                       {k, j}});
      if (k == totalsCode) {
        totalCount += rec.DealCount;
        total += rec.Total;
      }
    }
    lines.push_back({{}, {-1, -1}});
  }
  totalsRow_ = -1;
  if (totalsCode >= 0 && !lines.empty()) {
    lines.back().cells = {QString(),
                          QString(),
                          Tr("texts.sb_totals"),
                          QLocale().toString(totalCount),
                          NumberText(total, 1, percent),
                          NumberText(total / std::max(totalCount, 1), 2, percent)};
    totalsRow_ = int(lines.size());
  } else if (!lines.empty()) {
    lines.pop_back();
  }
  // The names come most deals first, as a descending sort by the count leaves them:
  // the next title click sorts ascending.
  Grid->SortDescending = 0;
  sortedTitle_ = -1;
  // As many rows as the page has: a fixed count cut the longest name pages short.
  Grid->SetRowCount(std::max(int(lines.size()) + 1, 2));
  for (int c = 0; c < 6; ++c) Grid->SetCells(c, 0, Caption(c));
  for (int r = 1; r < Grid->RowCount(); ++r)
    for (int c = 0; c < 6; ++c) Grid->SetCells(c, r, QString());
  if (totalsRow_ >= 2) {
    // The underlined row above the Totals reaches across the widest number the
    // Totals row may show.
    QStringList& cells = lines[size_t(totalsRow_ - 2)].cells;
    for (int c = 3; c <= 5 && c < cells.size(); ++c)
      if (!cells.at(c).isEmpty()) cells[c] = numberPad_ + QString(c - 3, QLatin1Char(' ')) + cells.at(c);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const int r = int(i) + 1;
    for (int c = 0; c < lines[i].cells.size(); ++c) {
      QString text = lines[i].cells.at(c);
      // Columns 4 and 5 of a row without deals stay empty.
      if ((c == 4 || c == 5) && lines[i].cells.value(3).trimmed() == QStringLiteral("0")) text.clear();
      Grid->SetCells(c, r, text);
    }
    rowMap_.push_back(lines[i].map);
  }
  Grid->FitColumns();
}

void TFilterReport::GridHeaderClick(int AColumn) {
  sortedTitle_ = -1;
  if ((Page == 1 || Page == 2) && AColumn >= 2 && AColumn < Grid->ColCount()) {
    Grid->SortType = AColumn == 2 ? 1 : AColumn <= 4 ? 8 : 4;
    Grid->SortColumn(AColumn, -1, 0);
    sortedTitle_ = AColumn;
    MapNamedRows();
  }
  Grid->horizontalHeader()->viewport()->update();
}

void TFilterReport::GridMouseEnter() {
  Grid->setToolTip(Scoring == 2             ? Tr("texts.sb_decadv")
                   : Page == 1 || Page == 2 ? Tr("texts.sb_clickcol")
                                            : QString());
}

bool TFilterReport::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::Enter) GridMouseEnter();
  return QDialog::eventFilter(watched, event);
}

void TFilterReport::MapNamedRows() {
  // A sort moves the grid's rows; each row finds its name's record again by its label.
  const int code = Page == 1 ? tfcPartners : tfcOpponents;
  const TFilterList& list = *FilterStorage[size_t(code)];
  QHash<QString, int> index;
  for (size_t j = 0; j < list.size(); ++j) index.insert(list[j]->Label, int(j));
  rowMap_.assign(size_t(Grid->RowCount()), {-1, -1});
  for (int r = 1; r < Grid->RowCount(); ++r) {
    const auto it = index.constFind(Grid->Cells(2, r));
    if (it != index.constEnd() && !Grid->Cells(2, r).isEmpty()) rowMap_[size_t(r)] = {code, it.value()};
  }
}

void TFilterReport::GridClick(int ACol, int ARow) {
  FilterChanged = true;
  if (ARow <= 0 || ACol > 1 || ARow >= int(rowMap_.size()) || Grid->Cells(2, ARow).isEmpty()) return;
  const auto [code, index] = rowMap_[size_t(ARow)];
  if (code < 0) return;
  if (code == tfcPartners || code == tfcOpponents) {
    ToggleNamedRow(code, Grid->Cells(2, ARow), ACol == 0);
    const TFilterRec& rec = *(*FilterStorage[size_t(code)])[size_t(index)];
    Grid->SetCells(0, ARow, rec.Include ? QStringLiteral("1") : QStringLiteral("0"));
    Grid->SetCells(1, ARow, rec.Exclude ? QStringLiteral("1") : QStringLiteral("0"));
    IsPageChecked(Page);
    SetupTabs();
    return;
  }
  ToggleMark(code, index, ACol == 0);
  ReCalculate(true);
}

void TFilterReport::ClearPageBtnClick() {
  ClearFilterPage(Page);
  ReCalculate(true);
}

void TFilterReport::ClearAllBtnClick() {
  for (int p = 0; p < FilterPageCount; ++p) ClearFilterPage(p);
  ReCalculate(true);
}

void TFilterReport::PointClick(int APoints) {
  APoints = APoints >= 1 && APoints <= 4 ? APoints : 1;
  if (APoints != PointsShown) {
    const int before = PointsShown;
    PointsShown = APoints;
    file_.WriteData(QStringLiteral("0"), QStringLiteral("PtType"), QString::number(APoints));
    file_.Commit();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only an Esc pressed while this rebuild runs stops it: one left from an earlier
    // job, here or in the main window, would stop it before its first deal.
    EscapePressed = false;
    rebuilding_ = true;
    TBuildResult built;
    {
      // The rebuild of a large file takes a while: its progress shows over the tabs here.
      TProgressBarFeedback progress(
          PBar, [this] { PBar->setGeometry(width() / 6, Tab2->y(), width() * 2 / 3, Tab2->height()); });
      built = BuildPlayerTable(file_);
    }
    rebuilding_ = false;
    QApplication::restoreOverrideCursor();
    // The rebuild's rows lose every mark.
    SetupStorage();
    for (int p = 0; p < FilterPageCount; ++p) PageHasFilter[size_t(p)] = false;
    if (built != TBuildResult::Done) {
      // The file keeps the table it had: the choice and the page names go back to the
      // point count that table was built for, here and in the file.
      PointsShown = before;
      APoints = before;
      file_.WriteData(QStringLiteral("0"), QStringLiteral("PtType"), QString::number(before));
      file_.Commit();
      Feedback().Information(Tr("texts.sb_playertablenotrebuilt"));
    }
  }
  QAction* chosen = APoints == 2 ? KR : APoints == 3 ? HCP : APoints == 4 ? LTCmenu : TotPts;
  chosen->setChecked(true);
  pointsCaption_ = chosen->text();
  ReCalculate(true);
}

void TFilterReport::ChooseScoring(int AScoring) {
  Scoring = AScoring;
  (Scoring == 1 ? IMPsVsPar : Scoring == 2 ? DecAdv : ActualImps)->setChecked(true);
  ReCalculate(true);
}

void TFilterReport::ScoreboardBtnClick(bool AToScoreBoard) {
  if (FilterChanged) ReCalculate(false);
  NextForm = AToScoreBoard ? ScoreBoardForm : MainForm;
  done(QDialog::Accepted);
}

void TFilterReport::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TFilterReport::FormResize() {
  if (relayoutPending_) {
    relayoutPending_ = false;
    ApplyZoom(*this, currentZoom_, Options.Zoom(u"Filter"));
    // The zoom rescales the fonts of plain widgets; the grid, the tab strips and the
    // buttons paint with fonts and sizes of their own, which follow here.
    const double k = double(ScreenDPI + currentZoom_) / std::max(1, int(ScreenDPI));
    TFont font = Grid->Font();
    font.setPointSizeF(baseFontSize_ * k);
    Grid->SetFont(font);
    Grid->SetDefaultRowHeight(qRound(20 * k));
    for (TTabStrip* strip : {Tab1, Tab2}) {
      strip->TabHeight = qRound(28 * k * logicalDpiY() / 96);
      strip->TabWidthMax = qRound(170 * k);
      strip->setFixedHeight(qRound(35 * k * logicalDpiY() / 96));
      strip->update();
    }
    // The tick boxes are pictures of 13 pixels at 96 pixels per inch: they grow with
    // the text beside them rather than stay small in the taller rows.
    const int side = TickBoxSide(13, k);
    for (int i = 0; i < 2; ++i)
      Grid->FormatOptions().CheckBoxPictures[i] =
          side == checkBoxes_[i].width()
              ? checkBoxes_[i]
              : checkBoxes_[i].scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (TPanelButton* b : {ClearPageBtn, ResetAllBtn, RecalculateBtn, ScoreboardBtn, OKBtn}) {
      TFont buttonFont = b->Font();
      buttonFont.setPointSizeF(baseFontSize_ * k);
      b->SetFont(buttonFont);
      b->setMinimumSize(std::max(qRound(120 * k), QFontMetrics(buttonFont).horizontalAdvance(b->text()) + 24),
                        qRound(30 * k));
    }
  }
  FitTabFonts();
  Grid->FitColumns();
}

void TFilterReport::FitTabFonts() {
  // The tabs share the strip's width equally. The window is kept wide enough for the
  // longest page name at the window's font, as far as the screen allows; a name still
  // longer than its tab (as many are in other languages than English) is drawn smaller
  // rather than cut, down to two thirds of that size.
  const double k = double(ScreenDPI + currentZoom_) / std::max(1, int(ScreenDPI));
  const double full = (QApplication::font().pointSizeF() > 0 ? QApplication::font().pointSizeF() : 9) * k;
  const auto widest = [](const TTabStrip* strip, const QFont& font) {
    const QFontMetrics metrics(font);
    int w = 0;
    for (int i = 0; i < strip->TabCount(); ++i)
      if (const TATTabData* tab = strip->GetTabData(i))
        w = std::max(w, metrics.horizontalAdvance(tab->Caption));
    return w;
  };
  const auto padding = [](const TTabStrip* strip) {
    return 2 * (strip->TabIndentLeft + strip->TabAngle) + 2;
  };
  int needed = 0;
  for (TTabStrip* strip : {Tab1, Tab2}) {
    QFont font = strip->font();
    font.setPointSizeF(full);
    const int tab = widest(strip, font) + padding(strip) + strip->TabIndentInter;
    strip->TabWidthMax = std::max(strip->TabWidthMax, tab);
    needed = std::max(needed, strip->TabCount() * tab + 2 * strip->TabAngle + strip->TabIndentInit + 8);
  }
  // The frame the window manager adds (not known before the window is first shown)
  // stays on the screen too.
  if (const QScreen* screen = this->screen())
    needed = std::min(needed,
                      screen->availableGeometry().width() - std::max(20, frameGeometry().width() - width()));
  if (minimumWidth() != needed) setMinimumWidth(needed);
  for (TTabStrip* strip : {Tab1, Tab2}) {
    const int room = strip->TabWidth() - padding(strip);
    QFont font = strip->font();
    font.setPointSizeF(full);
    while (room > 0 && widest(strip, font) > room && font.pointSizeF() - 0.5 >= full * 2 / 3)
      font.setPointSizeF(font.pointSizeF() - 0.5);
    if (strip->font() != font) strip->setFont(font);
  }
}

void TFilterReport::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Esc stops a rebuild of the Player table and leaves the window open; otherwise
    // its release closes the window with the filter of the last calculation.
    if (rebuilding_) {
      EscapePressed = true;
      escapeStoppedJob_ = true;
    }
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFilterReport::keyReleaseEvent(QKeyEvent* event) {
  if (ZoomingKey(event->key(), event->modifiers(), Options.Zoom(u"Filter"))) {
    relayoutPending_ = true;
    FormResize();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    if (rebuilding_ || escapeStoppedJob_) {
      escapeStoppedJob_ = false;
      return;
    }
    done(11);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TFilterReport::done(int r) {
  ReportState().FilterPage = Page;
  const QRect g = geometry();
  Options.WindowRect(u"FilterRept") = TRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1);
  if (r == QDialog::Rejected) {
    file_.DealListSQL = savedQuery_;
  } else {
    file_.DealListSQL.Reset();
    file_.DealListSQL.BottomOnly = Options.ShowBottomOnly;
    file_.DealListSQL.Filter = FilterWhere;
  }
  file_.RunDealList();
  OpenDealListQuery(file_);
  if (file_.DealList.IsEmpty()) {
    Feedback().Information(Tr("texts.sbnullset"));
    FilterWhere = {};
    ReCalculate(true);
    return;  // the window stays open for the marks to be changed
  }
  file_.CurrentID = r == QDialog::Rejected ? savedCurrentID_ : file_.DealList.Row(0).ID;
  ApplyZoom(*this, currentZoom_, 0);
  QDialog::done(r);
}

bool TFilterReport::WriteCSV(const QString& AFileName, QString* ErrorText) {
  // One calculation counts every page; the file holds them all.
  if (!RecalculateStatistics(file_.Connection, Options.ShowBottomOnly, BuildFilterWhere(), Scoring))
    return false;
  const int shownPage = Page;
  TCsvFile csv(AFileName, false);
  if (!csv.Open()) {
    if (ErrorText) *ErrorText = csv.Error();
    return false;
  }
  QStringList title = {Tr("texts.sb_tab")};
  for (int c = 2; c <= 5; ++c) title << Caption(c);
  bool ok = csv.WriteLine(title);
  const bool percent = Scoring == 0 && GetOnlyShow() == 2;
  const QLocale file = QLocale::c();
  const auto number = [&](double v, int decimals) {
    return file.toString(v, 'f', decimals) + (percent ? QStringLiteral("%") : QString());
  };
  for (int p = 0; p < FilterPageCount && ok; ++p) {
    for (int k = FirstCode[size_t(p)]; k <= LastCode(p) && ok; ++k) {
      // In the order the page shows: the names met most first.
      std::vector<const TFilterRec*> recs;
      for (const auto& rec : *FilterStorage[size_t(k)]) recs.push_back(rec.get());
      if (k == tfcPartners || k == tfcOpponents)
        std::stable_sort(recs.begin(), recs.end(), [](const TFilterRec* a, const TFilterRec* b) {
          return a->DealCount > b->DealCount;
        });
      for (const TFilterRec* rec : recs)
        ok = ok && csv.WriteLine({PageName(p, pointsCaption_), WithSymbol(rec->Label),
                                  QString::number(rec->DealCount), number(rec->Total, 1),
                                  number(rec->Total / std::max(rec->DealCount, 1), 2)});
    }
  }
  Page = shownPage;
  ok = ok && csv.Commit();
  if (!ok && ErrorText) *ErrorText = csv.Error();
  return ok;
}

void TFilterReport::CopyCSVBtnClick() {
  TSaveAs save;
  save.Request.Filter = Tr("texts.s_csvfiles") + QStringLiteral(" (*.csv)");
  save.Request.DefaultSuffix = QStringLiteral("csv");
  save.Request.FileName = QFileInfo(file_.FullName).completeBaseName() + QStringLiteral(".csv");
  save.Request.Folder = QFileInfo(file_.FullName).absolutePath();
  bool written = false;
  save.Write = [this, &written](const QString& name, QString& why) {
    written = true;
    return WriteCSV(name, &why);
  };
  save.Written = [](const QString& name) {
    return FileWrittenText(QStringLiteral("CSV"), QStringLiteral("\r\n"), name);
  };
  save.Failed = CsvErrorText;
  SaveAs(save);
  // The pages were walked for the file: the page shown is counted again.
  if (written) ReCalculate(true);
}

void RegisterFilterReport() {
  RegisterSwitchForm(FilterReportForm, [](QWidget* Main) {
    if (DealFile == nullptr || !DealFile->IsValid() || !DealFile->TableExists(QStringLiteral("Player"))) {
      NextForm = MainForm;
      return;
    }
    TFilterReport report(*DealFile, Main);
    report.exec();
  });
}
