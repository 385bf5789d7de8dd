#include "reports/team_score_card.h"

#include "controls/form_texts.h"

#include "controls/bridge_grid.h"
#include "controls/format_options.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/help_topics.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/save_as.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "core/whole_file.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/form_switch.h"
#include "mainwindow/player_table_form.h"
#include "sources/team_match.h"

#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace {

// The scheme's colours as the card took them at its show.
TColor FormColorCopy = 0, PanelColorCopy = 0, TableColorCopy = 0;

QLabel* Panel(const QString& text, QWidget* parent, bool bold = true) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setAutoFillBackground(true);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Raised);
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  return label;
}

void Paint(QWidget* w, TColor color, QColor text = Qt::black) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, ToQColor(color));
  p.setColor(QPalette::WindowText, text);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

TBridgeGrid* NamesGrid(QWidget* parent) {
  auto* grid = new TBridgeGrid(parent);
  grid->SetColCount(2);
  grid->SetRowCount(2);
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  grid->SetDefaultRowHeight(20);
  grid->setEnabled(false);
  grid->setFixedHeight(44);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->SetFont(TFont(QStringLiteral("DejaVu Sans Mono"), 9));
  return grid;
}

// A cell of the sheet as the card shows it: the sheet (and its CSV file) keeps a
// passed-out board in English.
QString Shown(const QString& cell) {
  return cell.compare(QStringLiteral("Pass out"), Qt::CaseInsensitive) == 0 ? Tr("texts.sb0_3") : cell;
}

// A team's name and IMPs; a match that names no teams shows the IMPs alone.
QString Caption(const QString& team, double imps, bool bracketed) {
  const QString number = QString::number(imps, 'g', 15);
  const QString value = bracketed ? u'[' + number + u']' : number;
  return team.isEmpty() ? value : team + QStringLiteral("  ") + value;
}

}  // namespace

TTeamScoreCard::TTeamScoreCard(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("TeamScoreCard"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  resize(980, 640);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  FileMenu = bar->addMenu(QString());
  FileMenu->setObjectName(QStringLiteral("FileMenu"));
  // F1 is Help, as everywhere in the program; Next Match moves to F3.
  auto add = [this](QMenu* menu, const QString& name, const QString& text, const QKeySequence& key,
                    std::function<void()> slot) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    addAction(a);
    return a;
  };
  add(FileMenu, "MenuItem4", "Next Match", QKeySequence(Qt::Key_F3), [this] { Change(1); });
  add(FileMenu, "MenuItem5", "Prior Match", QKeySequence(Qt::Key_F2), [this] { Change(-1); });
  add(FileMenu, "Print2", "Print", QKeySequence(Qt::Key_F10), [this] { Print1Click(); });
  add(FileMenu, "CopytoCSV1", "Save team results to CSV File", QKeySequence(Qt::Key_F11),
      [this] { CopytoCSV1Click(); });
  FileMenu->addSeparator();
  add(FileMenu, "MenuItem3", "Help", QKeySequence(Qt::Key_F1), [this] { ShowFormHelp(objectName()); });
  SelectMatch = bar->addMenu(QStringLiteral("*** SELECT MATCH ***"));
  SelectMatch->setObjectName(QStringLiteral("SelectMatch"));
  QAction* actual = bar->addAction(QStringLiteral("Actual Results"));
  actual->setObjectName(QStringLiteral("ActualClosedRoomResults1"));
  connect(actual, &QAction::triggered, this, [this] {
    FillGrid();
    FormResize();
  });
  QAction* openPar = bar->addAction(QStringLiteral("Open Room vs. Par Results"));
  openPar->setObjectName(QStringLiteral("ParResultsinClosedRoom1"));
  connect(openPar, &QAction::triggered, this, [this] { ParResultBtnClick(true); });
  QAction* closedPar = bar->addAction(QStringLiteral("Closed Room vs. Par Results"));
  closedPar->setObjectName(QStringLiteral("ClosedRoomvsParResults1"));
  connect(closedPar, &QAction::triggered, this, [this] { ParResultBtnClick(false); });

  MatchTitle = Panel(QString(), this);
  MatchTitle->setObjectName(QStringLiteral("MatchTitle"));
  MatchTitle->setFixedHeight(30);
  layout->addWidget(MatchTitle);

  auto* top = new QWidget(this);
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(0, 0, 0, 0);
  topRow->setSpacing(0);
  Team1 = Panel(QString(), top);
  Team1->setObjectName(QStringLiteral("Team1"));
  Team2 = Panel(QString(), top);
  Team2->setObjectName(QStringLiteral("Team2"));
  Team1->setFixedHeight(28);
  Team2->setFixedHeight(28);
  topRow->addWidget(Team1);
  topRow->addWidget(Team2, 1);
  // Sized by FormResize to the columns; they never hold the window wider.
  top->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  layout->addWidget(top);
  PanTop = top;

  auto* mid = new QWidget(this);
  mid->setObjectName(QStringLiteral("PanMid"));
  auto* midRow = new QHBoxLayout(mid);
  midRow->setContentsMargins(0, 0, 0, 0);
  midRow->setSpacing(0);
  PanelLeft = Panel(QStringLiteral("Deal"), mid);
  PanelLeft->setObjectName(QStringLiteral("DealNumLabel"));
  auto room = [&](const QString& caption, const char* name, TBridgeGrid*& grid, QLabel*& titleLabel) {
    auto* pan = new QWidget(mid);
    auto* col = new QVBoxLayout(pan);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QLabel* title = Panel(caption, pan);
    title->setObjectName(QLatin1String(name));
    title->setFixedHeight(22);
    titleLabel = title;
    col->addWidget(title);
    grid = NamesGrid(pan);
    col->addWidget(grid);
    return pan;
  };
  PanOR = room(QStringLiteral("Open Room"), "ORPanel", ORNames, RoomTitles[0]);
  PanCR = room(QStringLiteral("Closed Room"), "CRPanel", CRNames, RoomTitles[1]);
  IMPLab = Panel(QStringLiteral("IMPs Won"), mid);
  IMPLab->setObjectName(QStringLiteral("IMPLab"));
  PanelIMP = IMPLab;
  PanelPar = Panel(Tr("TeamScoreCard.ParLab"), mid);
  PanelPar->setObjectName(QStringLiteral("ParLab"));
  for (QWidget* w : {static_cast<QWidget*>(PanelLeft), PanOR, PanCR, PanelIMP, PanelPar})
    midRow->addWidget(w);
  midRow->addStretch(1);
  mid->setFixedHeight(66);
  mid->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  layout->addWidget(mid);
  PanMid = mid;

  TeamGrid = new TBridgeGrid(this);
  TeamGrid->setObjectName(QStringLiteral("TeamGrid"));
  TeamGrid->SetColCount(TTeamScoreSheet::ColumnCount);
  TeamGrid->SetRowCount(1);
  TeamGrid->SetFixedRows(0);
  TeamGrid->SetFixedCols(0);
  TeamGrid->SetDefaultRowHeight(22);
  TeamGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  TeamGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TeamGrid->viewport()->installEventFilter(this);
  layout->addWidget(TeamGrid, 1);
  SheetFont = TeamGrid->Font();
  NamesFont = ORNames->Font();

  TeamGrid->OnGetCellFormat = [this](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& F) {
    F.HiddenColumns = {11, 12};
    F.LastColumn = 13;
    const bool totals = ARow == TeamGrid->RowCount() - 1;
    const bool carry = ARow == 0 && TeamGrid->Cells(0, 0) == u"***";
    if (totals) {
      F.TopLine = 1;
      F.TopLineColor = clSilver;
      F.VertAlign = 1;
    }
    if (ACol == 0 || totals) {
      F.CellColor = TableColorCopy;
      F.Font.setBold(true);
      F.Font.Color = clWhite;
    } else if (ACol == 13) {
      F.CellColor = SchemePanelColor(Options.BackgroundColor);
    } else {
      const int team = ACol - 1;
      F.CellColor = (team >= 2 && team <= 5) || ACol == 10 ? PanelColorCopy : FormColorCopy;
    }
    const bool contract = ACol == 1 || ACol == 3 || ACol == 5 || ACol == 7;
    // Contracts only: a passed-out board reads as a word in the language in force.
    // The par column is a contract too: its sides ("EW+1") in the letters of the
    // language, as the main window's par shows them.
    const QString text = TeamGrid->Cells(ACol, ARow);
    if ((contract || ACol == 13) && !carry && !text.isEmpty() && text.at(0).isDigit()) F.TextKind = 1;
    F.HorzAlign = carry && ACol == 1 ? 0 : contract ? 4 : ACol == 13 ? 0 : 3;
  };
  TeamGrid->OnSelectCell = [this](TBridgeGrid*, int ACol, int ARow, bool& CanSelect) {
    if (!CellClicked) return;
    const QString id = TeamGrid->Cells(ACol < 5 || ACol == 9 ? 11 : 12, ARow);
    if (id.trimmed().isEmpty()) {
      CanSelect = false;
      return;
    }
    CellClicked = false;
    ChosenID = id;
    done(1);
  };
  for (TBridgeGrid* names : {ORNames, CRNames}) {
    names->OnGetCellFormat = [this, names](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& F) {
      const bool open = names == ORNames;
      F.CellColor = (ACol == 0) == open ? FormColorCopy : PanelColorCopy;
      F.Font.Color = clBlack;
      const QString name = names->Cells(ACol, ARow).mid(6);
      if (!FixedPlayerName.isEmpty() && name.compare(FixedPlayerName, Qt::CaseInsensitive) == 0) {
        F.BorderMode = 1;
        F.BorderColor = SchemePanelColor(Options.BackgroundColor);
      }
    };
  }

  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &TTeamScoreCard::Timer1Timer);
  SetCaptions();
}

void TTeamScoreCard::SetCaptions() {
  // The menus and panels by their names; the window's own caption and hint here.
  TranslateForm(this, QStringLiteral("TeamScoreCard"));
  // A match shown keeps the file's name as the caption.
  if (Sheet.MatchKey.isEmpty()) setWindowTitle(Tr("TeamScoreCard.Caption"));
  TeamGrid->setToolTip(Tr("TeamScoreCard.TeamGrid.Hint"));
}

void TTeamScoreCard::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    SetCaptions();
    // An open card redraws the rows, whose totals and names carry words of the table.
    // The rows are read again from the file only; the match page is not fetched again.
    TBridgeINI* db = Db();
    if (isVisible() && db && !Sheet.MatchKey.isEmpty()) {
      const QString key = Sheet.MatchKey;
      Sheet.Fill(*db, Sheet.Match);
      Sheet.MatchKey = key;
      ShowSheet();
      Team1->setText(Caption(Sheet.TeamNames[0], Sheet.Team1IMPs, false));
      Team2->setText(Caption(Sheet.TeamNames[1], Sheet.Team2IMPs, false));
      FormResize();
    }
  }
  QDialog::changeEvent(event);
}

TBridgeINI* TTeamScoreCard::Db() const { return File ? File : DealFile; }

void TTeamScoreCard::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CellClicked = false;
  ChosenID.clear();
  const int32_t scheme = Options.BackgroundColor;
  FormColorCopy = SchemeFormColor(scheme);
  PanelColorCopy = SchemeGridColor(scheme);
  TableColorCopy = SchemeTableColor(scheme);
  Paint(MatchTitle, SchemePanelColor(scheme));
  // Every scheme's table colour is dark: the titles on it are white, as the main
  // window's score titles are.
  for (QWidget* w : findChildren<QLabel*>()) Paint(w, TableColorCopy, Qt::white);
  Paint(MatchTitle, SchemePanelColor(scheme));
  Paint(Team1, FormColorCopy);
  Paint(Team2, PanelColorCopy);
  ORNames->SetColor(PanelColorCopy);
  CRNames->SetColor(FormColorCopy);
  TeamGrid->SetColor(TableColorCopy);
  TeamGrid->SetFixedColor(TableColorCopy);
  Paint(this, TableColorCopy);
  SelectMatches();
  const QRect saved = Options.WindowRect(u"TeamScore").ToQRect();
  if (saved.width() > 200 && saved.height() > 200) setGeometry(saved);
  KeepOnScreen(*this);
  ApplyZoom(*this, AppliedZoom, Options.Zoom(u"Team"));
  ZoomSheet();
  FormResize();
  FitWindowToSheet();
}

void TTeamScoreCard::done(int r) {
  Options.WindowRect(u"TeamScore") = TRect::FromQRect(geometry());
  if (TBridgeINI* db = Db()) {
    // The main window walks the whole file again, from the board picked here.
    if (r == 1 && !ChosenID.isEmpty()) db->CurrentID = ChosenID;
    db->DealListSQL.Reset();
  }
  QDialog::done(r);
}

void TTeamScoreCard::SelectMatches() {
  Sheet.MatchKey.clear();
  Sheet.Match = {};
  TBridgeINI* db = Db();
  if (db && CurrentID.isEmpty()) CurrentID = db->CurrentID;
  Matches = db ? TTeamScoreSheet::Matches(*db) : std::vector<TTeamMatch>();
  MatchList.clear();
  for (const TTeamMatch& m : Matches) MatchList << m.Key();
  SelectMatch->clear();
  auto* group = new QActionGroup(SelectMatch);
  for (int i = 0; i < MatchList.size(); ++i) {
    QAction* item =
        SelectMatch->addAction(MatchList[i].isEmpty() ? Tr("TeamScoreCard.UnknownMatch") : MatchList[i]);
    item->setCheckable(true);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, i] { MatchClick(i); });
  }
  SelectMatch->menuAction()->setVisible(!MatchList.isEmpty());
  TeamGrid->SetRowCount(1);
  for (int c = 0; c < TTeamScoreSheet::ColumnCount; ++c) TeamGrid->SetCells(c, 0, QString());
  // The match of the deal shown: of an event of many tables, the pair of tables it
  // was played at.
  const int index = db ? TTeamScoreSheet::MatchOfGame(*db, Matches, CurrentID) : -1;
  if (index < 0) {
    Timer1->start();
    return;
  }
  MatchClick(index);
}

void TTeamScoreCard::Timer1Timer() {
  SelectMatch->setEnabled(!MatchList.isEmpty());
  FileMenu->setEnabled(!MatchList.isEmpty());
  Feedback().Information(MatchList.isEmpty() ? Tr("texts.sb_nomatches") : Tr("texts.sb_selectmatch"));
}

void TTeamScoreCard::MatchClick(int AIndex) {
  if (AIndex < 0 || AIndex >= MatchList.size() || size_t(AIndex) >= Matches.size()) return;
  Sheet.MatchKey = MatchList[AIndex];
  Sheet.Match = Matches[size_t(AIndex)];
  const QList<QAction*> items = SelectMatch->actions();
  if (AIndex < items.size()) items[AIndex]->setChecked(true);
  FillGrid();
  FormResize();
  if (isVisible()) FitWindowToSheet();
}

void TTeamScoreCard::Change(int AStep) {
  if (MatchList.isEmpty()) return;
  const int index = std::clamp(int(MatchList.indexOf(Sheet.MatchKey)) + AStep, 0, int(MatchList.size()) - 1);
  MatchClick(index);
}

void TTeamScoreCard::FillGrid() {
  TBridgeINI* db = Db();
  const QString key = Sheet.MatchKey;
  if (!db || key.isEmpty()) return;
  const TTeamMatch match = Sheet.Match.Date.isEmpty() && Sheet.Match.Event.isEmpty()
                               ? TTeamMatch::FromKey(key)
                               : Sheet.Match;
  MatchTitle->setText(key);
  TeamMatchDate = match.Date;
  TeamMatchEvent = match.Event;
  // The online service completes a match of one table; an event of many tables is
  // complete as it came.
  if (Complete && !match.IsPair() && !match.Unpaired) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString title = MatchTitle->text();
    MatchTitle->setText(title + QStringLiteral("  -  ") + Tr("TeamScoreCard.Reading"));
    for (QWidget* w : {static_cast<QWidget*>(TeamGrid), static_cast<QWidget*>(layout()->menuBar())})
      if (w) w->setEnabled(false);
    Working = true;
    EscapePressed = false;
    setFocus();
    ProgressFeedback* previous = &Progress();  // the main window's, back afterwards
    SetProgressFeedback(this);
    const TTeamCompletion done = Complete(*db);
    SetProgressFeedback(previous);
    Working = false;
    for (QWidget* w : {static_cast<QWidget*>(TeamGrid), static_cast<QWidget*>(layout()->menuBar())})
      if (w) w->setEnabled(true);
    MatchTitle->setText(title);
    QApplication::restoreOverrideCursor();
    if (done.Fetched && GamesAdded) GamesAdded(*db);
    if (done.Result != 0) {
      Sheet.Rows.clear();
      ShowSheet();
      QString text = done.Result == 2 ? Tr("texts.sb_nowebfile") : Tr("texts.sb_urltimeout");
      if (!done.Reason.isEmpty()) text = done.Reason + QStringLiteral("\n\n") + text;
      Feedback().Information(text);
      return;
    }
  }
  Sheet.CurrentID = CurrentID;
  Sheet.Fill(*db, match);
  Sheet.MatchKey = key;
  ShowSheet();
  setWindowTitle(db->BareName);
  if (match.Unpaired) {
    Team1->clear();
    Team2->clear();
    Feedback().Information(Tr("texts.sb_unpaired"));
    return;
  }
  Team1->setText(Caption(Sheet.TeamNames[0], Sheet.Team1IMPs, false));
  Team2->setText(Caption(Sheet.TeamNames[1], Sheet.Team2IMPs, false));
}

void TTeamScoreCard::ShowSheet() {
  const int rows = std::max<int>(1, int(Sheet.Rows.size()));
  TeamGrid->SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < TTeamScoreSheet::ColumnCount; ++c)
      TeamGrid->SetCells(c, r,
                         size_t(r) < Sheet.Rows.size() ? Shown(Sheet.Rows[size_t(r)][size_t(c)]) : QString());
  const std::array<TBridgeGrid*, 2> grids{ORNames, CRNames};
  for (size_t room = 0; room < 2; ++room) {
    const auto& n = Sheet.Names[room];
    grids[room]->SetCells(0, 0, n[0]);
    grids[room]->SetCells(0, 1, n[1]);
    grids[room]->SetCells(1, 0, n[2]);
    grids[room]->SetCells(1, 1, n[3]);
  }
  if (Sheet.CurrentRow >= 0) TeamGrid->SetCurrentCell(0, Sheet.CurrentRow);
  TeamGrid->viewport()->update();
}

void TTeamScoreCard::ParResultBtnClick(bool AKeepOpen) {
  FillGrid();
  TBridgeINI* db = Db();
  if (!db || Sheet.Rows.empty()) return;
  Sheet.ParResults(*db, AKeepOpen);
  ShowSheet();
  const QString vsPar = Tr("texts.sb_pvpar");
  Team1->setText(Caption(AKeepOpen ? Sheet.TeamNames[0] : vsPar, Sheet.Team1IMPs, true));
  Team2->setText(Caption(AKeepOpen ? vsPar : Sheet.TeamNames[1], Sheet.Team2IMPs, true));
  FormResize();
}

void TTeamScoreCard::CopytoCSV1Click() {
  if (Sheet.Rows.size() < 2) return;
  TSaveAs save;
  save.Request.Folder = DataFolder;
  save.Request.FileName = QDir(DataFolder).filePath(Sheet.CsvFileName());
  save.Request.Filter = Tr("texts.s_csvfiles") + QStringLiteral(" (*.csv)");
  save.Request.DefaultSuffix = QStringLiteral("csv");
  save.ReplaceQuestion = OverwriteQuestion;
  save.Write = [this](const QString& name, QString& why) {
    const QByteArray bytes =
        Sheet.CsvLines().join(QStringLiteral("\r\n")).append(QStringLiteral("\r\n")).toUtf8();
    return SaveBytesWhole(bytes, name, why);
  };
  save.Written = [](const QString& name) {
    return FileWrittenText(QStringLiteral("CSV"), QStringLiteral(":\n\n"), name);
  };
  SaveAs(save);
}

void TTeamScoreCard::Print1Click() {
  setResult(0);
  TSaveAs save;
  save.Request.Folder = DataFolder;
  save.Request.FileName = QDir(DataFolder).filePath(Sheet.CsvFileName().chopped(4) + QStringLiteral(".pdf"));
  save.Request.Filter = Tr("texts.s_pdffiles") + QStringLiteral(" (*.pdf)");
  save.Request.DefaultSuffix = QStringLiteral("pdf");
  save.ReplaceQuestion = OverwriteQuestion;
  save.Write = [this](const QString& name, QString& why) { return PrintSheet(name, why); };
  save.Written = FileCreatedText;
  SaveAs(save);
}

bool TTeamScoreCard::PrintSheet(const QString& FileName, QString& ErrorText) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At the screen's resolution the fonts, given in points, keep their size beside
    // the panels and cells, given in pixels; the page scales the whole alike, and its
    // texts stay texts.
    const int resolution = std::max(72, logicalDpiY());
    writer.setResolution(resolution);
    writer.setTitle(windowTitle());
    writer.setCreator(QStringLiteral("Quorbel"));
    const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    writer.setPageLayout(QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4),
                                     QPageLayout::Landscape, QMarginsF(12.7, 12.7, 12.7, 12.7),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
      ErrorText = Tr("texts.sh_pagenotdrawn");
      return false;
    }
    const QSize sheet = SheetPictureSize();
    const QRect page = writer.pageLayout().paintRectPixels(resolution);
    const double scale = std::min(double(page.width()) / std::max(1, sheet.width()),
                                  double(page.height()) / std::max(1, sheet.height()));
    painter.scale(scale, scale);
    PaintSheet(painter);
    if (!painter.end()) {
      ErrorText = Tr("texts.sh_pagenotdrawn");
      return false;
    }
  }
  return SaveBytesWhole(bytes, FileName, ErrorText);
}

std::array<int, TTeamScoreSheet::ColumnCount> TTeamScoreCard::PrintedColumns() const {
  // The columns as the card sizes them, each wide enough for its texts (FormResize);
  // the two game IDs are never shown.
  std::array<int, TTeamScoreSheet::ColumnCount> w{};
  for (int c = 0; c < TTeamScoreSheet::ColumnCount; ++c)
    w[size_t(c)] = c == 11 || c == 12 ? 0 : TeamGrid->ColWidths(c);
  return w;
}

QSize TTeamScoreCard::SheetPictureSize() const {
  int width = 0;
  for (int w : PrintedColumns()) width += w;
  int height = MatchTitle->height() + Team1->height() + PanMid->height();
  for (int r = 0; r < TeamGrid->RowCount(); ++r) height += TeamGrid->rowHeight(r);
  return {width, height};
}

void TTeamScoreCard::PaintSheet(QPainter& Painter) {
  // The sheet as the card shows it, whole: the match, the two teams, the rooms with
  // their players, the captions over the IMP and par columns, then every row in every
  // column, however far the window would have to scroll. The menu bar is the
  // window's, not the sheet's.
  const std::array<int, TTeamScoreSheet::ColumnCount> w = PrintedColumns();
  const int width = SheetPictureSize().width();
  const auto panel = [&Painter](const QRect& r, const QLabel* label) {
    Painter.fillRect(r, label->palette().color(QPalette::Window));
    qDrawShadePanel(&Painter, r, label->palette(), false, 1);
    Painter.setPen(label->palette().color(QPalette::WindowText));
    Painter.setFont(label->font());
    Painter.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, label->text());
  };
  int y = 0;
  panel(QRect(0, y, width, MatchTitle->height()), MatchTitle);
  y += MatchTitle->height();
  const int roomOR = w[1] + w[2] + w[3] + w[4], roomCR = w[5] + w[6] + w[7] + w[8];
  panel(QRect(0, y, w[0] + roomOR, Team1->height()), Team1);
  panel(QRect(w[0] + roomOR, y, width - w[0] - roomOR, Team1->height()), Team2);
  y += Team1->height();

  const int mid = PanMid->height();
  Painter.fillRect(QRect(0, y, width, mid), ToQColor(TableColorCopy));
  panel(QRect(0, y, w[0], mid), qobject_cast<QLabel*>(PanelLeft));
  int x = w[0];
  for (int room = 0; room < 2; ++room) {
    const int roomWidth = room == 0 ? roomOR : roomCR;
    const QLabel* title = RoomTitles[size_t(room)];
    panel(QRect(x, y, roomWidth, title->height()), title);
    TBridgeGrid* names = room == 0 ? ORNames : CRNames;
    int top = y + title->height();
    for (int r = 0; r < 2; ++r) {
      const int h = names->rowHeight(r);
      names->PaintCell(Painter, 0, r, QRect(x, top, roomWidth / 2, h));
      names->PaintCell(Painter, 1, r, QRect(x + roomWidth / 2, top, roomWidth - roomWidth / 2, h));
      top += h;
    }
    x += roomWidth;
  }
  panel(QRect(x, y, w[9] + w[10], mid), IMPLab);
  x += w[9] + w[10];
  panel(QRect(x, y, width - x, mid), qobject_cast<QLabel*>(PanelPar));
  y += mid;

  // The cells as the grid paints them, with its lines between them.
  QStyleOptionViewItem option;
  option.initFrom(TeamGrid);
  const QColor line = QColor::fromRgba(
      QRgb(TeamGrid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, TeamGrid)));
  for (int r = 0; r < TeamGrid->RowCount(); ++r) {
    const int h = TeamGrid->rowHeight(r);
    x = 0;
    for (int c = 0; c < TTeamScoreSheet::ColumnCount; ++c) {
      if (w[size_t(c)] <= 0) continue;
      const QRect cell(x, y, w[size_t(c)], h);
      Painter.save();
      Painter.setClipRect(cell.adjusted(0, 0, -1, -1));
      TeamGrid->PaintCell(Painter, c, r, cell.adjusted(0, 0, -1, -1));
      Painter.restore();
      Painter.setPen(line);
      Painter.drawLine(cell.topRight(), cell.bottomRight());
      Painter.drawLine(cell.bottomLeft(), cell.bottomRight());
      x += w[size_t(c)];
    }
    y += h;
  }
}

void TTeamScoreCard::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TTeamScoreCard::FormResize() {
  if (!TeamGrid) return;
  // The vertical scroll bar only when the rows need it: its room goes to the columns.
  TeamGrid->setVerticalScrollBarPolicy(TeamGrid->RowsTooTall() ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
  const int width = TeamGrid->viewport()->width();
  if (width < 100) return;
  // The sheet's columns under the panels above them: the board, two rooms of four
  // columns (contracts wider than scores), the two IMP columns and par.
  const int right = int(std::lround(width * 0.2));
  const int imp = int(std::lround(right * 0.5));
  const int left =
      QFontMetrics(TeamGrid->Font()).horizontalAdvance(Tr("texts.sb_totals") + QStringLiteral("  ")) + 16;
  const int room = std::max(40, (width - left - right) / 2);
  const int contract = room * 2 / 6, score = room / 2 - contract - 1;
  std::array<int, TTeamScoreSheet::ColumnCount> w{};
  w[0] = left;
  for (int r = 0; r < 2; ++r) {
    const int c = r * 4 + 1;
    w[size_t(c)] = contract;
    w[size_t(c + 1)] = score;
    w[size_t(c + 2)] = contract;
    w[size_t(c + 3)] = room - 2 * contract - score - 1;
  }
  w[9] = imp / 2;
  w[10] = imp - imp / 2;
  // The least width of each column: its longest text, measured as the cells are
  // drawn (their fonts, suit symbols); the captions over the IMP and par columns; and
  // each room's players, two names side by side over its four columns.
  std::array<int, TTeamScoreSheet::ColumnCount> least{};
  least[0] = left;
  TeamGrid->MeasureColumns();
  const TFormatOptions& f = TeamGrid->FormatOptions();
  for (int c = 0; c < TTeamScoreSheet::ColumnCount; ++c) {
    if (c == 11 || c == 12) continue;
    const int widest = f.ContentWidth(c);
    if (widest > 0) least[size_t(c)] = std::max(least[size_t(c)], widest + 10);
  }
  const auto caption = [](QLabel* label) {
    return label->fontMetrics().horizontalAdvance(label->text()) + 12;
  };
  if (const int short_ = caption(IMPLab) - least[9] - least[10]; short_ > 0) {
    least[9] += short_ / 2;
    least[10] += short_ - short_ / 2;
  }
  least[13] = std::max(least[13], 20);
  if (auto* par = qobject_cast<QLabel*>(PanelPar)) least[13] = std::max(least[13], caption(par));
  for (int r = 0; r < 2; ++r) {
    TBridgeGrid* names = r == 0 ? ORNames : CRNames;
    names->MeasureColumns();
    const TFormatOptions& n = names->FormatOptions();
    const size_t c = size_t(r * 4 + 1);
    const int short_ = 2 * (std::max(n.ContentWidth(0), n.ContentWidth(1)) + 10) -
                       (least[c] + least[c + 1] + least[c + 2] + least[c + 3]);
    if (short_ > 0) {
      least[c + 1] += short_ / 2;
      least[c + 3] += short_ - short_ / 2;
    }
  }
  SheetWidth = 0;
  for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13}) SheetWidth += least[size_t(c)];
  // A column takes its share of the window, or its least width when that is more. When
  // the shares and the least widths together are too wide, the columns with room to
  // spare give it up; only a window narrower than the least widths scrolls sideways,
  // never cutting a text.
  int slack = 0, used = 0;
  for (int c = 0; c <= 10; ++c) {
    slack += std::max(0, w[size_t(c)] - least[size_t(c)]);
    w[size_t(c)] = std::max(w[size_t(c)], least[size_t(c)]);
    used += w[size_t(c)];
  }
  if (const int over = used + least[13] - width; over > 0 && slack > 0) {
    const int cut = std::min(over, slack);
    int given = 0;
    for (int c = 0; c <= 10; ++c) {
      const int spare = w[size_t(c)] - least[size_t(c)];
      const int part = int(int64_t(spare) * cut / slack);
      w[size_t(c)] -= part;
      given += part;
    }
    // What the rounding left goes from the first columns with room to spare.
    for (int c = 0; c <= 10 && given < cut; ++c) {
      const int part = std::min(cut - given, w[size_t(c)] - least[size_t(c)]);
      w[size_t(c)] -= part;
      given += part;
    }
    used -= given;
  }
  w[13] = std::max(least[13], width - used);
  for (int c = 0; c < TTeamScoreSheet::ColumnCount; ++c)
    TeamGrid->SetColWidths(c, c == 11 || c == 12 ? 0 : w[size_t(c)]);
  TeamGrid->setHorizontalScrollBarPolicy(used + w[13] > width ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
  // The panels stand over their columns.
  const int roomOR = w[1] + w[2] + w[3] + w[4], roomCR = w[5] + w[6] + w[7] + w[8];
  PanelLeft->setFixedWidth(w[0]);
  PanOR->setFixedWidth(roomOR);
  PanCR->setFixedWidth(roomCR);
  PanelIMP->setFixedWidth(w[9] + w[10]);
  PanelPar->setFixedWidth(w[13]);
  Team1->setFixedWidth(w[0] + roomOR);
  ORNames->SetColWidths(0, roomOR / 2);
  ORNames->SetColWidths(1, roomOR - roomOR / 2);
  CRNames->SetColWidths(0, roomCR / 2);
  CRNames->SetColWidths(1, roomCR - roomCR / 2);
}

void TTeamScoreCard::ZoomSheet() {
  // The zoom rescales the panels' fonts; the grids paint with fonts of their own, and
  // the panels and rows have heights of their own, which follow here.
  const double k = double(ScreenDPI + AppliedZoom) / std::max(1, int(ScreenDPI));
  const auto scaled = [k](int v) { return int(std::lround(v * k)); };
  const auto font = [k](TFont f) {
    if (f.pointSizeF() > 0)
      f.setPointSizeF(f.pointSizeF() * k);
    else if (f.pixelSize() > 0)
      f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * k))));
    return f;
  };
  TeamGrid->SetFont(font(SheetFont));
  TeamGrid->SetDefaultRowHeight(scaled(22));
  const int nameRow = scaled(20);
  for (TBridgeGrid* names : {ORNames, CRNames}) {
    names->SetFont(font(NamesFont));
    names->SetDefaultRowHeight(nameRow);
    names->setFixedHeight(2 * nameRow + 4);
  }
  for (QLabel* title : RoomTitles) title->setFixedHeight(scaled(22));
  MatchTitle->setFixedHeight(scaled(30));
  Team1->setFixedHeight(scaled(28));
  Team2->setFixedHeight(scaled(28));
  PanMid->setFixedHeight(scaled(22) + 2 * nameRow + 4);
}

void TTeamScoreCard::FitWindowToSheet() {
  const QScreen* screen = this->screen();
  if (!screen || !TeamGrid || SheetWidth <= 0) return;
  if (layout()) layout()->activate();
  // What the window holds beside the sheet's cells: menu, panels, frames, scroll bars.
  const int besideW = width() - TeamGrid->viewport()->width();
  int besideH = height() - TeamGrid->viewport()->height();
  const int wantedW = besideW + SheetWidth;
  const QRect room = screen->availableGeometry();
  // The window manager's frame is known once it has framed the window; before, room
  // is kept for one.
  const bool framed = isVisible() && frameGeometry().height() > height();
  const int frameW = framed ? frameGeometry().width() - width() : 20;
  const int frameH = framed ? frameGeometry().height() - height() : 40;
  const int roomW = room.width() - frameW, roomH = room.height() - frameH;
  // A sheet that will fit the width loses its horizontal scroll bar.
  if (const QScrollBar* bar = TeamGrid->horizontalScrollBar(); bar->isVisible() && wantedW <= roomW)
    besideH -= bar->height();
  const int wantedH = besideH + TeamGrid->verticalHeader()->length();
  int h = wantedH;
  if (h > roomH) {
    // Too many rows for the screen: the sheet scrolls and shows whole rows only.
    const int row = std::max(1, TeamGrid->verticalHeader()->defaultSectionSize());
    h = besideH + std::max(1, (roomH - besideH) / row) * row;
  }
  // A window the user made larger stays so, within the screen: a size kept from a
  // larger screen would leave the IMPs and the par column beyond its edge.
  const int w = std::max(1, std::min(std::max(width(), std::min(wantedW, roomW)), roomW));
  h = std::max(1, std::min(std::max(height(), h), roomH));
  const QRect outer = frameGeometry();
  const int left =
      std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - w - frameW));
  const int top = std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - h - frameH));
  if (w == width() && h == height() && left == outer.left() && top == outer.top()) return;
  move(left, top);
  resize(w, h);
}

void TTeamScoreCard::reject() {
  if (Working) {
    EscapePressed = true;
    return;
  }
  done(11);
}

void TTeamScoreCard::keyPressEvent(QKeyEvent* event) {
  if (Working && event->key() == Qt::Key_Escape) {
    EscapePressed = true;
    return;
  }
  QDialog::keyPressEvent(event);
}

void TTeamScoreCard::Start(int, const QString&) {}
void TTeamScoreCard::SetProgress(int) {}
void TTeamScoreCard::Finish() {}
void TTeamScoreCard::SetBusy(bool) {}
void TTeamScoreCard::ProcessEvents() { QApplication::processEvents(QEventLoop::AllEvents, 50); }

void TTeamScoreCard::keyReleaseEvent(QKeyEvent* event) {
  if (Working) return;
  if ((event->modifiers() & Qt::ControlModifier) && Options.Zooming) {
    if (ZoomKey(event->key(), event->modifiers(), Options.Zoom(u"Team"))) {
      ApplyZoom(*this, AppliedZoom, Options.Zoom(u"Team"));
      ZoomSheet();
      FormResize();
      FitWindowToSheet();
    }
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    done(11);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

bool TTeamScoreCard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TeamGrid->viewport() && event->type() == QEvent::MouseButtonPress) CellClicked = true;
  return QDialog::eventFilter(watched, event);
}

void RegisterTeamScoreCard() {
  // Shown by the main window's window switch. It completes a match from the online
  // service before showing it and has the Player table rebuilt when games were added.
  RegisterSwitchForm(TeamScoreCardForm, [](QWidget* main) {
    NextForm = MainForm;
    TTeamScoreCard card(main);
    if (DealFile)
      card.CurrentID = DealFile->CurrentID.isEmpty() ? DealFile->CurrentGame.ID : DealFile->CurrentID;
    card.Complete = [](TBridgeINI& file) { return CompleteTeamMatch(file, Options.BBOWebUtilBase); };
    card.GamesAdded = [main](TBridgeINI& file) {
      TPlayerTableForm form(file, main);
      form.exec();
    };
    card.exec();
  });
}
