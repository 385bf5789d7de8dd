#include "mainwindow/comment_form.h"

#include "controls/bridge_grid.h"
#include "controls/bridge_grid_model.h"
#include "controls/frame_placement.h"
#include "core/bridge_types.h"
#include "core/comma_list.h"
#include "core/help_topics.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_notes.h"
#include "deals/open_deal_file.h"
#include "mainwindow/comment_view.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

TCommentForm* CommentForm = nullptr;
QString CommentDealID;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
constexpr int kRowHeight = 16;
constexpr int kFontSize = 9;
// Rows a first window has room for, whatever the first deal brings.
constexpr int kRoomyRows = 8;

TNotesTexts NotesTexts() {
  TNotesTexts texts;
  texts.IllegalComment = Tr("texts.s_illegalcomment");
  texts.NoValidTags = Tr("texts.s_novalidtags");
  texts.AlertFormat = Tr("texts.s_alertformat");
  texts.PlayNoteFormat = Tr("texts.s_playnoteformat");
  texts.InvalidCard = Tr("texts.s_invalidcard");
  texts.TopError = Tr("texts.s_toperror");
  return texts;
}

}  // namespace

TCommentForm::TCommentForm(QWidget* Owner) : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("CommentForm"));
  setMinimumWidth(400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // Actions straight on the bar: each is one click, as the window's commands were.
  auto command = [this](const char* name, void (TCommentForm::*slot)()) {
    auto* action = MainMenu1->addAction(QString());
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  InsertMenu = command("InsertMenu", &TCommentForm::InsertMenuClick);
  DeleteMenu = command("DeleteMenu", &TCommentForm::DeleteMenuClick);
  UpMenu = command("UpMenu", &TCommentForm::UpMenuClick);
  DownMenu = command("DownMenu", &TCommentForm::DownMenuClick);
  SaveMenu = command("SaveMenu", &TCommentForm::FormHide);
  HelpMenu = command("HelpMenu", &TCommentForm::HelpMenuClick);
  layout->setMenuBar(MainMenu1);

  Memo = new TBridgeGrid(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->SetColCount(1);
  Memo->SetFixedRows(0);
  Memo->SetRowCount(0);
  Memo->SetEditing(true);
  Memo->SetDefaultRowHeight(kRowHeight);
  Memo->SetFont(TFont(QStringLiteral("Arial"), kFontSize));
  Memo->Sortable = false;
  Memo->horizontalHeader()->hide();
  Memo->verticalHeader()->hide();
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->OnGetCellFormat = [this](QObject*, int, int ARow, TGridDrawState, TFormatOptions& Format) {
    // Chat lines of hand histories write a suit "@H" as well as "!H".
    Format.TextKind = 5;
    const QString& text = Memo->Cells(0, ARow);
    if (text.size() > 2 && text.startsWith(QLatin1Char('['))) {
      Format.Font.setBold(true);
      Format.Font.Color = CurrentTableColor;
    }
  };
  layout->addWidget(Memo, 1);

  HtmlViewer1 = new TCommentView(this);
  layout->addWidget(HtmlViewer1, 1);
  HtmlViewer1->hide();

  // The notes of the deal go back before the program ends or the file closes.
  if (Owner) Owner->installEventFilter(this);
  // The program's modal dialogs are watched: the window steps down from the top while
  // one is up, so that none of them ends up hidden under it.
  qApp->installEventFilter(this);
  RetranslateUi();
  if (!CommentForm) CommentForm = this;
}

TCommentForm::~TCommentForm() {
  if (CommentForm == this) {
    CommentForm = nullptr;
    CommentDealID.clear();
  }
}

void TCommentForm::KeepCommandsInSight() { setMinimumWidth(std::max(400, MainMenu1->sizeHint().width())); }

void TCommentForm::RetranslateUi() {
  InsertMenu->setText(Tr("CommentForm.InsertMenu"));
  DeleteMenu->setText(Tr("CommentForm.DeleteMenu"));
  UpMenu->setText(Tr("CommentForm.UpMenu"));
  DownMenu->setText(Tr("CommentForm.DownMenu"));
  SaveMenu->setText(Tr("CommentForm.SaveMenu"));
  HelpMenu->setText(Tr("CommentForm.HelpMenu"));
  KeepCommandsInSight();
  setWindowTitle(Tr("CommentForm.Caption") +
                 (CommentDealID.isEmpty() ? QString() : QStringLiteral(" # ") + CommentDealID));
}

// ---- filling ---------------------------------------------------------------------

void TCommentForm::LoadComments() {
  HtmlBody.clear();
  rejected_ = false;
  rejectedText_.clear();
  CommentDealID = DealFile ? DealFile->CurrentGame.ID : QString();
  BuildCommentView();
  FillMemo();
  RetranslateUi();
  LayOut();
}

void TCommentForm::BuildCommentView() {
  HtmlMode = false;
  HtmlBody.clear();
  CommentLines.clear();
  if (!DealFile) return;
  const QString id = DealFile->CurrentGame.ID;
  const QString comment = DealFile->ReadData(id, QStringLiteral("_Quorbel"), QString());
  HtmlMode = !comment.isEmpty() && comment != QStringLiteral("?");
  if (!HtmlMode) return;
  const TCommentStyle style =
      ReadCommentStyle(DealFile->FullName, DealFile->ReadData(id, QStringLiteral("CSS"), QString()));
  if ((style.Missing || style.TooLarge) && CssWarnedFile != DealFile->FullName) {
    // Once per deal file, however many deals name the sheet.
    CssWarnedFile = DealFile->FullName;
    Feedback().Information(Tr(style.Missing ? "texts.s_cssnotfound" : "texts.s_csstoolarge") + kCRLF +
                           style.Path);
  }
  CommentLines = ::CommentLines(comment);
  HtmlBody = CommentHtmlBody(CommentLines);
  HtmlViewer1->ShowPage(CommentPage(CommentHeadContent(style.Text), HtmlBody));
}

void TCommentForm::FillMemo() {
  QStringList rows;
  if (DealFile && !CommentDealID.isEmpty()) {
    const bool header = Options.ShowHeader && CommentDealID == DealFile->FirstID;
    rows = ReadNoteRows(*DealFile, CommentDealID, header, HtmlMode);
  }
  Memo->SetColor(CurrentGridColor);
  SetRows(rows);
  SavedText = GridText();
}

QStringList TCommentForm::Rows() const {
  QStringList rows;
  Memo->ColumnToStrings(0, rows);
  return rows;
}

void TCommentForm::SetRows(const QStringList& Rows) {
  Memo->SetRowCount(int(Rows.size()));
  for (int r = 0; r < Rows.size(); ++r) Memo->GridModel()->SetCell(0, r, Rows.at(r));
  Memo->GridModel()->AllChanged();
  LayOut();
}

QString TCommentForm::GridText() const {
  TCommaList list;
  const QStringList rows = Rows();
  for (int r = 0; r < rows.size(); ++r) list.SetElement(r, rows.at(r));
  return list.CommaText();
}

void TCommentForm::LayOut() {
  Memo->setColumnWidth(0, std::max(10, Memo->viewport()->width()));
  if (HtmlMode) {
    // The grid as tall as its rows, leaving the page at least half the window.
    const int rowsHeight = Memo->RowCount() * Memo->DefaultRowHeight() + 2 * Memo->frameWidth();
    Memo->setMaximumHeight(std::max(Memo->DefaultRowHeight() * 2, std::min(rowsHeight, height() / 2)));
    HtmlViewer1->show();
  } else {
    Memo->setMaximumHeight(QWIDGETSIZE_MAX);
    HtmlViewer1->hide();
  }
}

// ---- saving ----------------------------------------------------------------------

void TCommentForm::EndCellEditing() {
  // The editor's text goes into the grid at once: the item view hands it back only
  // through a queued call, after the save that needs it has run.
  for (auto* editor : Memo->viewport()->findChildren<QLineEdit*>()) {
    if (!editor->isVisible()) continue;
    const QModelIndex index = Memo->indexAt(editor->geometry().center());
    if (index.isValid()) Memo->GridModel()->setData(index, editor->text(), Qt::EditRole);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
  }
}

bool TCommentForm::SaveIfChanged() {
  const QString text = GridText();
  if (text == SavedText) return true;
  // The same rejected rows again: the user has been told, and nothing is written.
  if (rejected_ && text == rejectedText_) return false;
  SaveMemo();
  return SaveValid;
}

void TCommentForm::SaveMemo() {
  if (saving_ || !DealFile || CommentDealID.isEmpty()) return;
  // A file that has gone from the disk, or a deal deleted in a report window, takes
  // no notes: writing would bring back a journal beside the vanished file, or leave
  // rows of a game that no longer exists.
  if (!QFileInfo::exists(DealFile->FullName) ||
      DealFile->ReadGameField(CommentDealID, QStringLiteral("ID"), QString()).isEmpty())
    return;
  saving_ = true;
  SaveValid = true;
  const QStringList rows = Rows();
  const TNotesPlan plan = PlanNoteRows(rows, HtmlMode, NotesTexts());
  if (!plan.Valid()) {
    SaveValid = false;
    rejected_ = true;
    rejectedText_ = GridText();
    Feedback().Information(plan.Rejected.join(kCRLF + kCRLF));
  } else if (SaveNoteRows(*DealFile, CommentDealID, plan)) {
    rejected_ = false;
    rejectedText_.clear();
    SavedText = GridText();
    if (plan.HasPlayNotes) DealFile->LoadPlayNotes();
  } else {
    // The file layer has said what failed; the rows stay for another try.
    SaveValid = false;
  }
  saving_ = false;
  if (!SaveValid && !isVisible())
    QTimer::singleShot(0, this, [this] {
      if (rejected_) show();
    });
}

bool TCommentForm::ReleaseDeal(const QString& NextID) {
  EndCellEditing();
  SaveIfChanged();
  saving_ = true;  // hiding saves; this save has just run
  hide();
  saving_ = false;
  if (!rejected_ || NextID == CommentDealID) return true;
  if (Feedback().YesNo(Tr("texts.s_fixnotes") + QLatin1Char(' ') + CommentDealID)) return false;
  // Let go: nothing was written, so the file holds the notes as they were.
  rejected_ = false;
  rejectedText_.clear();
  SavedText = GridText();
  return true;
}

void TCommentForm::ShowForDeal() {
  if (!DealFile) {
    hide();
    return;
  }
  // Rows kept for fixing belong to this very deal: they stay.
  if (!(rejected_ && CommentDealID == DealFile->CurrentGame.ID)) LoadComments();
  const bool something = Memo->RowCount() > 4 || !HtmlBody.isEmpty();
  setVisible(rejected_ || (Options.ShowComments && something));
}

void TCommentForm::Toggle() {
  if (!DealFile) return;
  if (isVisible()) {
    hide();
  } else {
    if (CommentDealID != DealFile->CurrentGame.ID) LoadComments();
    show();
  }
}

void TCommentForm::FormHide() {
  EndCellEditing();
  // Save/Exit closes the window: after storing changed rows, or at once when nothing
  // changed. Rows that cannot be stored keep it open for fixing.
  if (GridText() != SavedText) SaveMemo();
  if (SaveValid && !rejected_) {
    saving_ = true;
    hide();
    saving_ = false;
  }
}

// ---- row commands ------------------------------------------------------------------

void TCommentForm::InsertMenuClick() {
  const int row = Memo->Row();
  if (row < 0 || row == Memo->RowCount() - 1) {
    Memo->SetRowCount(Memo->RowCount() + 1);
  } else {
    Memo->InsertNumberedRow();
  }
  SavedText = QStringLiteral("xx");
  LayOut();
}

void TCommentForm::DeleteMenuClick() {
  const int row = Memo->Row();
  if (row < 0 || row >= Memo->RowCount()) return;
  QStringList rows = Rows();
  rows.removeAt(row);
  SetRows(rows);
  if (!rows.isEmpty()) Memo->SetCurrentCell(0, std::min(row, int(rows.size()) - 1));
  SavedText = QStringLiteral("xx");
}

void TCommentForm::UpMenuClick() {
  SavedText = QStringLiteral("xx");
  const int row = Memo->Row();
  if (row <= 0) return;
  Memo->GridModel()->SwapRows(row, row - 1);
  Memo->SetCurrentCell(0, row - 1);
}

void TCommentForm::DownMenuClick() {
  SavedText = QStringLiteral("xx");
  const int row = Memo->Row();
  if (row < 0) return;
  if (row == Memo->RowCount() - 1) Memo->SetRowCount(Memo->RowCount() + 1);
  Memo->GridModel()->SwapRows(row, row + 1);
  Memo->SetCurrentCell(0, row + 1);
  LayOut();
}

void TCommentForm::HelpMenuClick() { ShowFormHelp(objectName()); }

// ---- window events -----------------------------------------------------------------

bool TCommentForm::event(QEvent* Event) {
  if (Event->type() == QEvent::WindowDeactivate && isVisible() && !saving_) {
    EndCellEditing();
    SaveIfChanged();
  } else if (Event->type() == QEvent::LanguageChange) {
    RetranslateUi();
  }
  return QWidget::event(Event);
}

void TCommentForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  RetranslateUi();
  // The zoom first: the bar's commands and so the first size depend on it.
  zoomPending_ = true;
  resizeEvent(nullptr);
  if (loading_) {
    const TRect& rect = Options.WindowRect(u"Comments");
    // The settings' own default is no place the user chose: on this desktop it lies
    // over the main window's auction and scores, so a first start goes beside it.
    if (rect.Width() > 0 && rect.Height() > 0 && !Options.IsDefaultWindowRect(u"Comments")) {
      // Kept as the client area (see KeepBounds), so given back as one.
      setGeometry(rect.ToQRect());
      KeepOnScreen(*this, screen());
    } else {
      PlaceBesideOwner();
    }
    loading_ = false;
  }
  // Whatever the rectangle kept, the window opens whole on the screen, its title
  // bar included, and stays so once the window manager has framed it.
  KeepFrameOnScreen(*this);
}

void TCommentForm::hideEvent(QHideEvent* Event) {
  if (!saving_ && !Event->spontaneous()) SaveIfChanged();
  QWidget::hideEvent(Event);
}

void TCommentForm::resizeEvent(QResizeEvent* Event) {
  if (Event) QWidget::resizeEvent(Event);
  if (zoomPending_) {
    zoomPending_ = false;
    ApplyZoom(*this, appliedZoom_, Options.NotesZoom);
    ZoomRows();
    KeepCommandsInSight();
  }
  LayOut();
  Memo->viewport()->update();
  KeepBounds();
}

void TCommentForm::ZoomRows() {
  // The grid draws with a font of its own, which the form's re-layout leaves alone:
  // the rows follow the zoom here, their height with their text.
  TFont font = Memo->Font();
  font.setPointSizeF(ZoomRescale(double(kFontSize), ScreenDPI, ScreenDPI + appliedZoom_));
  Memo->SetFont(font);
  Memo->SetDefaultRowHeight(ZoomRescale(kRowHeight, ScreenDPI, ScreenDPI + appliedZoom_));
  Memo->viewport()->update();
}

void TCommentForm::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  KeepBounds();
}

QRect TCommentForm::AvailableScreen() const {
  const QScreen* where = parentWidget() ? parentWidget()->screen() : screen();
  if (!where) where = QGuiApplication::primaryScreen();
  return where ? where->availableGeometry() : QRect();
}

QMargins TCommentForm::FrameMargins() const { return EstimatedFrameMargins(*this); }

void TCommentForm::PlaceFrame(const QRect& Frame) { PlaceByFrame(*this, Frame); }

void TCommentForm::PlaceBesideOwner() {
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const QRect screen = AvailableScreen();
  if (!owner || screen.isEmpty()) return;
  const QMargins margins = FrameMargins();
  // Cut to the room beside the main window no smaller than the deal's rows need.
  PlaceFrame(BesideOwnerRect(FirstSize().grownBy(margins), FirstSize(false).grownBy(margins),
                             owner->frameGeometry(), screen, CompanionFrames(*owner, *this)));
}

QSize TCommentForm::FirstSize(bool Roomy) const {
  const QRect screen = AvailableScreen();
  const QMargins frame = FrameMargins();
  const int roomWide = screen.width() / 2;
  const int roomHigh = screen.height() - frame.top() - frame.bottom();
  // Wide enough for the longest row as the grid draws it (tag lines in bold, the text
  // in from the cell's edges), up to half the screen: longer rows are rare and wrap
  // nowhere anyway.
  const QFontMetrics plain(Memo->Font(), Memo->viewport());
  TFont boldFont = Memo->Font();
  boldFont.setBold(true);
  const QFontMetrics bold(boldFont, Memo->viewport());
  int widest = 0;
  for (const QString& row : Rows()) {
    const bool tag = row.size() > 2 && row.startsWith(QLatin1Char('['));
    widest = std::max(widest, (tag ? bold : plain).horizontalAdvance(row));
  }
  constexpr int cellPadding = 6 + 1;  // the text's inset on both sides and the grid line
  const int chrome = 2 * Memo->frameWidth();
  // From what the rows need, not from the size the window happens to have before its
  // first show: a window no larger than its rows finds room beside the main window.
  const int leastWide = minimumWidth();
  int width = std::clamp(widest + cellPadding + chrome, leastWide, std::max(leastWide, roomWide));
  // High enough for every row under the bar; with an HTML comment the rows take half
  // the window and the page the other half.
  const int bar =
      MainMenu1->hasHeightForWidth() ? MainMenu1->heightForWidth(width) : MainMenu1->sizeHint().height();
  const int rows = Memo->RowCount() * Memo->DefaultRowHeight() + chrome;
  // Room for a few more rows than the first deal has (the next deal may have them), and
  // with an HTML comment a page as high as the rows.
  const int roomy = Roomy ? std::max(rows, kRoomyRows * Memo->DefaultRowHeight() + chrome) : rows;
  const int wanted = bar + (HtmlMode ? 2 * roomy : roomy);
  const int leastHigh = minimumHeight();
  const int height = std::clamp(wanted, leastHigh, std::max(leastHigh, roomHigh));
  // Rows past the screen's height scroll: the scroll bar takes its width beside them.
  if (height < wanted)
    width = std::max(width, std::min(roomWide, width + Memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent,
                                                                                  nullptr, Memo)));
  return QSize(width, height);
}

void TCommentForm::KeepBounds() {
  if (loading_ || !isVisible()) return;
  Options.WindowRect(u"Comments") = TRect::FromQRect(geometry());
}

void TCommentForm::keyReleaseEvent(QKeyEvent* Event) {
  if ((Event->modifiers() & Qt::ControlModifier) && Options.Zooming &&
      ZoomKey(Event->key(), Event->modifiers(), Options.NotesZoom)) {
    zoomPending_ = true;
    resizeEvent(nullptr);
    return;
  }
  if (Event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyReleaseEvent(Event);
}

void TCommentForm::KeepOnTop(const QWidget* Leaving) {
  bool modalUp = false;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w != Leaving && w->isVisible() && w->isModal()) modalUp = true;
  QWindow* handle = windowHandle();
  if (!handle) return;
  // The window itself keeps its flags; only the shown window steps down, so the
  // next show is on top again.
  const Qt::WindowFlags flags = modalUp ? handle->flags() & ~Qt::WindowStaysOnTopHint
                                        : handle->flags() | (windowFlags() & Qt::WindowStaysOnTopHint);
  if (flags != handle->flags()) handle->setFlags(flags);
}

bool TCommentForm::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Event->type() == QEvent::Show || Event->type() == QEvent::Hide) && Watched != this &&
      Watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(Watched);
    if (widget->isWindow() && widget->isModal()) KeepOnTop(Event->type() == QEvent::Hide ? widget : nullptr);
  }
  if (Watched == parent() && Event->type() == QEvent::Close && isVisible()) {
    EndCellEditing();
    SaveIfChanged();
  }
  return QWidget::eventFilter(Watched, Event);
}
