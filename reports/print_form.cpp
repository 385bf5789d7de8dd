/*
 * Runs the hand-record formatter dialog over a THandRecordPages, whose worksheet a TWorksheetModel
 * shows in a table view. Each menu action moves or refills the pages, and ShowPage then resets the
 * model, the caption and the paging buttons. The first page is laid out on the first show; the
 * window rectangle is restored on show and stored on every close under "PrintDeals". The options
 * dialog loads its boxes from the settings when built and writes them back on every close, and the
 * formatter rereads them afterwards. RunPrintForm loads the deal list and runs the dialog modally.
 */
#include "reports/print_form.h"

#include "controls/form_texts.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/save_as.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_list.h"
#include "deals/main_query.h"
#include "deals/open_deal_file.h"
#include "reports/print_grid.h"
#include "reports/spreadsheet_writer.h"
#include "reports/worksheet_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The colour is packed with red in the low byte and blue in bits 16 to 23: 0x00FF0000 gives
// "#0000ff".
QString ColorName(uint32_t BGR) {
  return QColor(int(BGR & 0xff), int((BGR >> 8) & 0xff), int((BGR >> 16) & 0xff)).name();
}

// Hourglass for the length of a scope.
struct WaitCursor {
  // The override cursor is restored when the scope ends, on every return path.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TPrintForm::TPrintForm(TBridgeINI& File, TDealList& List, int PerPage, QWidget* parent)
    : QDialog(parent), pages_(File, List, PerPage), fileName_(File.FullName) {
  setObjectName(QStringLiteral("PrintForm"));
  setWindowTitle(Tr("PrintForm.Caption"));
  resize(1000, 700);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menu = new QMenuBar(this);
  menu->setObjectName(QStringLiteral("MainMenu1"));
  layout->setMenuBar(menu);
  const auto add = [this, menu](const char* name, const char* id, void (TPrintForm::*slot)()) {
    QAction* a = menu->addAction(Tr(id));
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  Options = add("Options", "PrintForm.Options", &TPrintForm::OptionsClick);
  CopyToXLS = add("CopyToXLS", "PrintForm.CopyToXLS", &TPrintForm::CopytoXLSClick);
  Prior25 = add("Prior25", "PrintForm.Prior25", &TPrintForm::Prior25Click);
  Next25 = add("Next25", "PrintForm.Next25", &TPrintForm::Next25Click);
  Print = add("Print", "PrintForm.Print", &TPrintForm::PrintClick);
  // Paging stays off until ShowPage sets it from the first page.
  Prior25->setEnabled(false);
  Next25->setEnabled(false);

  Grid = new QTableView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  // The model is built over the pages' worksheet, which each page replaces, so ShowPage resets the
  // model after every fill.
  model_ = new TWorksheetModel(pages_.Sheet(), this);
  Grid->setModel(model_);
  Grid->setItemDelegate(new TWorksheetDelegate(Grid));
  Grid->setShowGrid(false);
  Grid->setWordWrap(false);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->setDefaultSectionSize(22);
  Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid->verticalHeader()->setFixedWidth(57);
  Grid->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
  layout->addWidget(Grid);
}

TPrintForm::~TPrintForm() = default;

void TPrintForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A stored rectangle is used only when its size is positive, and it is then kept on a screen.
  const TRect saved = ::Options.WindowRect(u"PrintDeals");
  if (saved.Width() > 0 && saved.Height() > 0) {
    setGeometry(saved.ToQRect());
    KeepOnScreen(*this);
  }
  const QString panel = ColorName(SchemePanelColor(::Options.BackgroundColor));
  Grid->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: %1; }").arg(panel));
  Grid->verticalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: %1; }").arg(panel));
  // The first page is laid out only on a show while the model has no rows, so showing the dialog
  // again keeps the page it has.
  if (model_->rowCount() == 0) FillFirst();
  // As wide as the page's columns, as far as the screen allows: a smaller rectangle
  // (the first start's is 500 x 500) would open on a part of the page.
  int need = Grid->verticalHeader()->width() + 2 * Grid->frameWidth() +
             Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid);
  for (int c = 0; c < model_->columnCount(); ++c) need += Grid->columnWidth(c);
  need += width() - Grid->width();
  // With 1280 pixels of available screen width and a 16-pixel window frame, need is capped at
  // 1264. The window only grows here and never shrinks.
  if (const QScreen* screen = this->screen())
    need = std::min(need, screen->availableGeometry().width() - (frameGeometry().width() - width()));
  if (need > width()) {
    resize(need, height());
    KeepOnScreen(*this);
  }
}

// The rectangle is stored on every close, accepted or rejected.
void TPrintForm::done(int result) {
  ::Options.WindowRect(u"PrintDeals") = TRect::FromQRect(geometry());
  QDialog::done(result);
}

void TPrintForm::ShowPage() {
  // Resetting first lets the view read the new page before ApplyWorksheetLayout sizes it. The
  // buttons follow the pages' own limits, and the top-left cell becomes current.
  model_->Reset();
  ApplyWorksheetLayout(*Grid, *model_);
  setWindowTitle(pages_.Caption());
  Prior25->setEnabled(pages_.CanPrior());
  Next25->setEnabled(pages_.CanNext());
  if (model_->rowCount() > 0) Grid->setCurrentIndex(model_->index(0, 0));
}

void TPrintForm::FillFirst() {
  WaitCursor wait;
  pages_.FillFirst();
  ShowPage();
}

void TPrintForm::Prior25Click() {
  WaitCursor wait;
  pages_.Prior25();
  ShowPage();
}

void TPrintForm::Next25Click() {
  WaitCursor wait;
  pages_.Next25();
  ShowPage();
}

void TPrintForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // On a language change the fixed caption comes back, even when a page caption was being shown.
    setWindowTitle(Tr("PrintForm.Caption"));
    TranslateForm(this, QStringLiteral("PrintForm"));
  }
  QDialog::changeEvent(event);
}

void TPrintOptionsForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    setWindowTitle(Tr("PrintOptions.Caption"));
    TranslateForm(this, QStringLiteral("PrintOptions"));
  }
  QDialog::changeEvent(event);
}

void TPrintForm::OptionsClick() {
  TPrintOptionsForm dialog(this);
  const int result = dialog.exec();
  // The boxes were stored however the dialog closed; they count from the next layout.
  pages_.Options = THandRecordOptions::FromSettings();
  // Only an accepted dialog lays the pages out again, starting from the first page.
  if (result == QDialog::Accepted) FillFirst();
}

void TPrintForm::PrintClick() {
  TSaveAs save;
  save.Request.Caption = Tr("PrintForm.Print");
  save.Request.Folder = DataFolder;
  // The default name is the deal file's base name with .pdf, placed inside DataFolder when one is
  // set and left bare otherwise.
  save.Request.FileName = QFileInfo(fileName_).completeBaseName() + QStringLiteral(".pdf");
  if (!save.Request.Folder.isEmpty())
    save.Request.FileName = save.Request.Folder + QLatin1Char('/') + save.Request.FileName;
  save.Request.Filter = Tr("texts.s_pdffiles") + QStringLiteral(" (*.pdf)");
  save.Request.DefaultSuffix = QStringLiteral("pdf");
  save.Write = [this](const QString& name, QString& why) {
    WaitCursor wait;
    return PrintWorksheetToPdf(pages_.Sheet(), name, pages_.Title(), &why);
  };
  // The success message is the translated text, a CR LF line break and the file name.
  save.Written = [](const QString& name) { return Tr("texts.s_pdfcreated") + QStringLiteral("\r\n") + name; };
  save.Failed = [](const QString&, const QString& why) { return why; };
  SaveAs(save);
}

void TPrintForm::CopytoXLSClick() {
  TSaveAs save;
  save.Request.Caption = Tr("PrintForm.CopyToXLS");
  save.Request.Folder = DataFolder;
  const QFileInfo info(fileName_);
  // Unlike the PDF's default, the spreadsheet's default name sits beside the deal file, with
  // .xlsx.
  save.Request.FileName = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xlsx");
  // Both .ods and .xlsx are offered, and SaveWorksheet receives the chosen name as it is.
  save.Request.Filter =
      QStringLiteral("Open Office Calc (*.ods);;") + Tr("texts.s_xlsxfiles") + QStringLiteral(" (*.xlsx)");
  save.Request.DefaultSuffix = QStringLiteral("xlsx");
  save.Write = [this](const QString& name, QString& why) {
    WaitCursor wait;
    return SaveWorksheet(pages_.Sheet(), name, &why);
  };
  save.Written = [](const QString& name) {
    // The reported kind is the written name's suffix in capitals, such as ".ODS".
    return FileWrittenText(QLatin1Char('.') + QFileInfo(name).suffix().toUpper(), QStringLiteral("\r\n"),
                           name);
  };
  save.Failed = [](const QString&, const QString& why) {
    return Tr("texts.s_xlserror") + QLatin1Char(' ') + why;
  };
  SaveAs(save);
}

TPrintOptionsForm::TPrintOptionsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintOptions"));
  setWindowTitle(Tr("PrintOptions.Caption"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(Tr("PrintOptions.GroupBox1"), this);
  group->setObjectName(QStringLiteral("GroupBox1"));
  auto* boxes = new QVBoxLayout(group);
  // In the order the dialog shows them; Boxes[i] is CB(i + 1).
  static const int kOrder[] = {3, 1, 2, 0, 5, 6, 4, 7};
  // Each box's caption is translated by its design name, such as PrintOptions.CB1.
  for (int i = 0; i < 8; ++i) {
    const QString name = QStringLiteral("CB%1").arg(i + 1);
    Boxes[size_t(i)] = new QCheckBox(Tr(("PrintOptions." + name).toLatin1().constData()), group);
    Boxes[size_t(i)]->setObjectName(name);
  }
  // The boxes are shown in the order CB4, CB2, CB3, CB1, CB6, CB7, CB5, CB8, while Boxes keeps
  // design order.
  for (int i : kOrder) boxes->addWidget(Boxes[size_t(i)]);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKbtn"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // The boxes start from the settings before the dialog is shown.
  FormShow();
}

void TPrintOptionsForm::FormShow() {
  const THandRecordOptions o = THandRecordOptions::FromSettings();
  // values follows Boxes order, and FormClose reads the boxes back in the same order, so a change
  // to one needs the same change to the other.
  const bool values[] = {o.DD, o.Bids, o.Plays, o.Info, o.ShowHCP, o.FourColors, o.Names, o.IDNo};
  for (int i = 0; i < 8; ++i) Boxes[size_t(i)]->setChecked(values[i]);
  setStyleSheet(QStringLiteral("QDialog { background: %1; }")
                    .arg(ColorName(SchemeFormColor(::Options.BackgroundColor))));
}

void TPrintOptionsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  KeepOnScreen(*this);
}

void TPrintOptionsForm::FormClose() {
  THandRecordOptions o;
  o.DD = Boxes[0]->isChecked();
  o.Bids = Boxes[1]->isChecked();
  o.Plays = Boxes[2]->isChecked();
  o.Info = Boxes[3]->isChecked();
  o.ShowHCP = Boxes[4]->isChecked();
  o.FourColors = Boxes[5]->isChecked();
  o.Names = Boxes[6]->isChecked();
  o.IDNo = Boxes[7]->isChecked();
  // Writes all eight choices to the settings, whatever the dialog's result.
  o.ToSettings();
}

// Every way of closing goes through done, so the boxes are saved even when the dialog is rejected.
void TPrintOptionsForm::done(int result) {
  FormClose();
  QDialog::done(result);
}

void RunPrintForm(QWidget* Owner, int PerPage) {
  if (!DealFile) return;
  TDealList list;
  // A file whose Player table is missing still lists its games.
  if (!list.Load(DealFile->Connection, DealFile->DealListSQL))
    list.Load(DealFile->Connection, QStringLiteral("SELECT ID,Date,Deal FROM Game ORDER BY ID ASC"));
  // The list lives on the stack for the modal run, and the form's pages keep references to it and
  // to the file.
  TPrintForm form(*DealFile, list, PerPage, Owner);
  form.exec();
}
