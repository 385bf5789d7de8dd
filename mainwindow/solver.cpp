#include "mainwindow/solver.h"

#include "controls/bridge_grid.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "controls/frame_placement.h"
#include "controls/panel_button.h"
#include "controls/table_layout.h"
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/progress_feedback.h"
#include "core/screen_helpers.h"
#include "core/user_feedback.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/play_engine.h"
#include "deals/seat.h"
#include "mainwindow/custom_dealer_hook.h"
#include "mainwindow/download_hook.h"
#include "mainwindow/launch_switches.h"
#include "mainwindow/report_hooks.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver_p.h"
#include "platform/code_page.h"
#include "platform/system_settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QShowEvent>
#include <algorithm>

TSolver* Solver = nullptr;

TSolver::TSolver(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Solver");
  Solver = this;
  FormCreate();
}

TSolver::~TSolver() {
  SetHelpPageViewer({});
  FormDestroy();
  if (Solver == this) Solver = nullptr;
}

void TSolver::FormCreate() {
  InstallFontSubstitutes();
  // The options first: the card deck, the colours and the window's place follow them.
  OpenSettings(platform::SettingsFolderPath());
  // Decided once, before any file is read.
  platform::InitSystemCodePage(Options.CodePage);
  cardStyle_ = Options.CardStyle;
  MainZoom = Options.MainZoom;
  PlayDelay = Options.SlidingCards ? 1 : 0;
  ApplyColorScheme();

  auto* central = new QWidget(this);
  central->setObjectName("Back");
  central->setAutoFillBackground(true);
  QPalette pal = central->palette();
  pal.setColor(QPalette::Window, ToQColor(CurrentFormColor));
  central->setPalette(pal);
  setCentralWidget(central);
  setGeometry(Options.FormRect.ToQRect());

  // A language asked for on the command line is in force before anything shows a text:
  // the file given beside it opens, with its dialogs and progress windows, in it.
  CurrentLanguage = LanguageIndex(Options.Language);
  const QString launchLanguage = ParseLaunchSwitches(QCoreApplication::arguments()).Language;
  const auto code = std::find(LanguageCodes.begin(), LanguageCodes.end(), launchLanguage);
  if (!launchLanguage.isEmpty() && code != LanguageCodes.end())
    CurrentLanguage = TLang(code - LanguageCodes.begin());
  LanguageChange();  // creates CardDeck, which the seats need

  Table = new TColorPanel(central);
  Table->setObjectName("Table");
  Place(Table);
  Table->SetBaseColor(CurrentTableColor);
  Table->SetColor(CurrentTableColor);
  TablePanel = Table;

  static const char* kPanelNames[4] = {"HandNorth", "HandEast", "HandSouth", "HandWest"};
  for (int seat = North; seat <= West; ++seat) {
    auto* panel = new QWidget(central);
    panel->setObjectName(kPanelNames[seat]);
    Place(panel);
    HandPanels[seat] = panel;
    auto* grid = new TBridgeGrid(panel);
    grid->setObjectName(QStringLiteral("BG%1").arg(seat + 1));
    grid->ClearSelection();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setShowGrid(false);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setFocusPolicy(Qt::NoFocus);
    // Column 0 holds suit markup, drawn as the suit's symbol.
    grid->OnGetCellFormat = [grid](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& format) {
      HandGridGetCellFormat(*grid, ACol, ARow, format);
    };
    connect(grid, &QAbstractItemView::clicked, this,
            [this, seat](const QModelIndex& index) { LetterMouseUp(seat, index.column(), index.row()); });
    grid->hide();  // filled by the hand display once a deal shows
    BG[seat] = grid;
    SeatGrids[seat] = grid;  // display position = seat while the table is not turned
  }

  // Seats in seat order; their card controls live on the window itself so
  // that a card can travel from a hand to the table.
  for (int seat = North; seat <= West; ++seat) {
    Seats[seat] = new TSeat(uint8_t(seat));
    SeatViews[seat] = new TSeatView(*Seats[seat], central, HandPanels[seat]);
    Seats[seat]->FaceUp = true;
  }

  PBar = new TColorProgress(central);
  PBar->setObjectName("PBar");
  Place(PBar);
  PBar->SetForeColor(0x00FF00);  // lime, as every window's progress bar
  PBar->hide();
  ConvertLabel = new QLabel("Converting to SQL", central);
  ConvertLabel->setObjectName("ConvertLabel");
  Place(ConvertLabel);
  ConvertLabel->hide();
  MainProgressBar = PBar;
  MainProgressLabel = ConvertLabel;
  SetProgressFeedback(&progress_);
  CreateDesign();
  CreateMenus();
  AddSaveCommands();
  AddCustomDealCommand(*this);
  ConnectDownloadCommands(*this);
  ConnectReportCommands(*this);
  ConnectPeripheralCommands();
  ConnectPlayCommands();
  ConnectCommentCommands();
  ConnectNavigationCommands();
  ConnectOpenCommands();
  ConnectFileCommands();
  SetColors();

  // Key preview: every key press in any control of this window passes here first.
  qApp->installEventFilter(this);
  AdjustWest(Options.WestArea);

  // The controls made after the language change take their texts now.
  RetranslateUi();
  ApplyCommandStates();

  // Without the solver the program can analyse nothing: the user is told why, in the
  // language in force, and the window never shows, so no file is opened or converted.
  // The program's start began mapping the library; a window made elsewhere maps it now.
  if (WaitForSolverLibrary() != 0) {
    Feedback().Information(SolverLibraryFailure());
    StartupFailed = true;
  }
}

void TSolver::FormShow() {
  setWindowTitle("Quorbel " + ProgramVersion);
  FirstStartNotes();
  StartVersionCheck();
  // A file given on the command line ("Open with") opens as a chosen one does, with the
  // bottom-player question; measuring and pictures run with nobody there to answer it.
  const TLaunchSwitches launch = ParseLaunchSwitches(QCoreApplication::arguments());
  if (launch.File.isEmpty()) return;
  if (launch.StartupTime || !launch.Screenshot.isEmpty())
    OpenDealFile(launch.File);
  else
    OpenFiles({launch.File});
}

void TSolver::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // The running solve ends before the library's memory and the seats go.
  if (trickJob_) EndTrickGridJob(false);
  if (solveWorker_) solveWorker_->Shutdown();
  Options.FormRect = TRect::FromQRect(isMaximized() || isFullScreen() ? normalGeometry() : geometry());
  SaveSettings();
  qApp->removeEventFilter(this);
  if (!StartupFailed) FreeSolverMemory();
  ProgramPhase = 4;
  SeatGrids.fill(nullptr);
  // The views first: each one lets go of its seat.
  for (TSeatView*& view : SeatViews) {
    delete view;
    view = nullptr;
  }
  for (TSeat*& seat : Seats) {
    delete seat;
    seat = nullptr;
  }
  FreeDealFile(true);
  if (&Progress() == &progress_) SetProgressFeedback(nullptr);
  MainProgressBar = nullptr;
  MainProgressLabel = nullptr;
  TablePanel = nullptr;
  delete CardDeck;
  CardDeck = nullptr;
}

void TSolver::SetCardStyle(int Style) {
  cardStyle_ = Style;
  delete CardDeck;
  CardDeck = new TCardDeck(this, Style, MainZoom, CurrentLanguage);
  FinishAllSlides();
  for (TSeatView* view : SeatViews) {
    if (!view) continue;
    for (int i = 1; i <= 16; ++i) {
      TPanelCard* card = view->Cards[i];
      if (!card) continue;
      card->LoadPicture();
      // A card tinted on the table keeps its tint in the new pictures.
      if (card->HiliteColor() != 0xFFFFFF) card->TintPicture();
    }
  }
  // Cards of another size need other trick spots and hand rows.
  LayoutPanels();
}

void TSolver::FormKeyPress(QChar Key) { EscapePressed = Key == QChar(27); }

bool TSolver::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      const auto* key = static_cast<QKeyEvent*>(event);
      keysDown_.insert(key->key(), key->modifiers());
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      const auto* key = static_cast<QKeyEvent*>(event);
      keysDown_.insert(key->key(), key->modifiers());
      if (key->key() == Qt::Key_Escape)
        FormKeyPress(QChar(27));
      else if (!key->text().isEmpty())
        FormKeyPress(key->text().at(0));
      // With zooming on, Ctrl with these keys belongs to the zoom.
      int32_t zoom = Options.MainZoom;
      if ((key->modifiers() & Qt::ControlModifier) && Options.Zooming &&
          ZoomKey(key->key(), key->modifiers(), zoom)) {
        SetMainZoom(zoom);
        return true;
      }
    }
  }
  // The auction grid's editing hooks: an editor opening in it marks the auction of
  // the game shown as being edited, and a key typed there keeps the play keys off.
  if (BidGrid && BidGrid->Editing()) {
    if (event->type() == QEvent::ChildAdded && watched == BidGrid->viewport() && DealFile &&
        qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
      BidGridEdit = DealFile->CurrentGame.ID;
    if (event->type() == QEvent::KeyPress && watched->parent() == BidGrid->viewport())
      AuctionKeyPressed = true;
  }
  if (event->type() == QEvent::KeyRelease) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key preview: the play keys act on their release, once per press, and only for a
    // press this window had: Enter that closed a dialog must not play a card here.
    if (widget && widget->window() == this && !key->isAutoRepeat() && keysDown_.contains(key->key())) {
      // The modifiers of the press count: a user lets go of Ctrl as often before the
      // key as after it.
      const Qt::KeyboardModifiers held = keysDown_.take(key->key()) | key->modifiers();
      if (!QApplication::activePopupWidget() && FormKeyUp(key->key(), held)) return true;
    }
  }
  if (event->type() == QEvent::MouseButtonRelease && watched == Table &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    TableClick();
  // Undo and DD Play with a button other than the left one.
  if (event->type() == QEvent::MouseButtonRelease && watched->parent() &&
      static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->isEnabled() && w->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      if (watched == Controls.ButUndo) ButUndoMouseUp(false);
      if (watched == Controls.ButDDPlay) ButDDResultsClick(true);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TSolver::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    // The rectangle kept from the last run may lie off this screen (another monitor,
    // a smaller resolution): the window comes back whole, its title bar included.
    KeepOnScreen(*this, screen());
    KeepFrameOnScreen(*this);
    PrepareLaunch();
    FormShow();
    ApplyLaunchSwitches();
  }
}

void TSolver::closeEvent(QCloseEvent* event) { event->accept(); }
