#include "mainwindow/merge_dialog.h"

#include "controls/bridge_grid.h"
#include "controls/form_texts.h"
#include "controls/frame_placement.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/options.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/merge_files.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kFile = 0, kDeals = 1, kDate = 2, kFullName = 3, kPlayer = 4;

QFont Bold(int points) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(points);
  font.setBold(true);
  return font;
}

}  // namespace

TNewFilename::TNewFilename(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("NewFilename"));
  SetTitleId(this, "NewFilename.Caption");
  resize(640, 330);
  setMinimumSize(480, 260);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(CurrentPanelColor));
  setPalette(palette);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(6);
  Label2 = new QLabel(this);
  SetTextId(Label2, "NewFilename.Label2");
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setFont(Bold(11));
  layout->addWidget(Label2);

  Grid = new TBridgeGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetColCount(5);
  Grid->SetRowCount(1);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  Grid->SetDefaultRowHeight(24);
  Grid->SetColor(CurrentFormColor);
  Grid->Sortable = true;
  Grid->FormatOptions().HiddenColumns.insert(kFullName);
  SetGridTitles();
  Grid->setColumnHidden(kFullName, true);
  Grid->OnGetCellFormat = [](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& F) {
    if (ARow == 0) {
      F.Font.setBold(true);
      F.Font.setPointSize(12);
      F.Font.Color = clWhite;
      F.HorzAlign = 2;
      F.CellColor = CurrentTableColor;
    } else {
      F.Font.setBold(false);
      F.Font.setPointSize(11);
      F.CellColor = CurrentFormColor;
      F.HorzAlign = ACol == kDeals ? 3 : 4;
    }
  };
  Grid->OnHeaderClick = [this](TBridgeGrid*, bool IsColumn, int Index) {
    if (IsColumn) GridHeaderClick(Index);
  };
  layout->addWidget(Grid, 1);

  Label1 = new QLabel(this);
  SetTextId(Label1, "NewFilename.Label1");
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(Bold(11));
  layout->addWidget(Label1);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  layout->addWidget(Edit1);

  OKBtn = new TPanelButton(this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  SetTextId(OKBtn, "NewFilename.OKBtn");
  KeepTranslated(this, [this] { SetGridTitles(); });
  OKBtn->setFixedSize(120, 30);
  TFont font;
  font.setFamily(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  font.setBold(true);
  OKBtn->SetFont(font);
  OKBtn->SetColor(CurrentTableColor);
  connect(OKBtn, &TPanelButton::clicked, this, &TNewFilename::OKClick);
  layout->addWidget(OKBtn, 0, Qt::AlignRight);
}

bool TNewFilename::FormShow() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Grid->SetRowCount(int(SelectedFiles.size()) + 1);
  for (qsizetype i = 0; i < SelectedFiles.size(); ++i) {
    const QString& file = SelectedFiles.at(i);
    if (QFileInfo(file).suffix().toLower() != QStringLiteral("sql")) {
      QApplication::restoreOverrideCursor();
      Feedback().Information(Tr("texts.sb_onlysql"));
      return false;
    }
    // Read only: listing a file never upgrades it nor asks about its duplicates.
    const TMergeListing row = ListMergeFile(file);
    if (!row.Error.isEmpty()) {
      QApplication::restoreOverrideCursor();
      // The listing's only fault is a file that is no deal file.
      Feedback().Information(Tr("NewFilename.NoDealFile").arg(file));
      return false;
    }
    const int r = int(i) + 1;
    Grid->SetCells(kFile, r, row.BareName);
    Grid->SetCells(kDeals, r, QString::number(row.Deals));
    Grid->SetCells(kDate, r, row.NewestDate);
    Grid->SetCells(kFullName, r, row.FullName);
    Grid->SetCells(kPlayer, r, row.FixedPlayer);
  }
  // Most deals first: the base of the merge.
  Grid->SortDescending = 1;
  GridHeaderClick(kDeals);
  const QStringList rows = RowFiles();
  if (!rows.isEmpty()) DataFolder = QFileInfo(rows.first()).absolutePath();
  Edit1->setText(MergeProposal(rows, DataFolder));
  QApplication::restoreOverrideCursor();
  // Wide enough for every column at its natural width (long file and player names),
  // as far as the screen allows; the grid scrolls sideways beyond that.
  // (Measured from the layout's margins: before the dialog shows, its grid has no size yet.)
  const QMargins margins = layout()->contentsMargins();
  const int columns = Grid->MeasureColumns() + 2 * Grid->frameWidth();
  int wanted = margins.left() + margins.right() + columns;
  if (const QScreen* screen = this->screen())
    wanted = std::min(wanted, screen->availableGeometry().width() - (frameGeometry().width() - width()));
  if (wanted > width()) resize(wanted, height());
  Grid->FitColumns();
  return true;
}

QStringList TNewFilename::RowFiles() const {
  QStringList files;
  for (int r = 1; r < Grid->RowCount(); ++r) files << Grid->Cells(kFullName, r);
  return files;
}

void TNewFilename::SetGridTitles() {
  static const char* const titles[] = {"NewFilename.ColFile", "NewFilename.ColDeals", "NewFilename.ColDate",
                                       "NewFilename.ColTitle", "NewFilename.ColPlayer"};
  for (int c = 0; c < 5; ++c) Grid->SetCells(c, 0, Tr(titles[c]));
}

void TNewFilename::OKClick() {
  QString name;
  for (const QChar c : Edit1->text())
    if (!c.isNull() && c.category() != QChar::Other_Control) name += c;
  name = name.trimmed();
  if (name.isEmpty()) {
    Feedback().Information(Tr("NewFilename.NoName"));
    return;
  }
  const QFileInfo info(name);
  const QString suffix = info.suffix();
  const bool extension = !suffix.isEmpty() && !suffix.contains(QLatin1Char(' '));
  MergedFileName = (extension ? name.left(name.size() - suffix.size() - 1) : name) + QStringLiteral(".sql");
  if (QFileInfo(MergedFileName).isRelative())
    MergedFileName = QFileInfo(QDir(DataFolder), MergedFileName).absoluteFilePath();
  done(1);
}

void TNewFilename::GridHeaderClick(int Index) {
  // Numbers for the deals; Date is "yyyy.mm.dd", whose text order is date order.
  Grid->SortType = Index == kDeals ? 4 : 0;
  Grid->FormatOptions().SortedColumn = Index;
  Grid->SortColumn(Index, -1, 0);
  // The arrow moved to this column's title, which makes room for it.
  Grid->FitColumns();
}

void TNewFilename::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Placed by the window's own corner, never by its frame's: a window manager takes a
  // frame's corner given before it has framed the window for the window's own, so the
  // dialog would open a title bar away from where it was at each showing (a refused
  // name brings it back). Shown again, it is where the user left it.
  QRect wanted = kept_;
  if (!wanted.isValid()) {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect over = owner ? owner->geometry() : (screen() ? screen()->availableGeometry() : QRect());
    wanted = geometry();
    if (over.isValid()) wanted.moveCenter(over.center());
  }
  setGeometry(wanted);
  KeepFrameOnScreen(*this);
}

void TNewFilename::done(int Result) {
  kept_ = geometry();
  QDialog::done(Result);
}

void TNewFilename::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (Grid) Grid->FitColumns();
}

void TNewFilename::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(11);
    return;
  }
  QDialog::keyReleaseEvent(event);
}
