#include "mainwindow/solver.h"

#include "controls/bridge_grid.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
#include "controls/table_layout.h"
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/progress_feedback.h"
#include "core/screen_helpers.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/play_engine.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"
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
#include <QShowEvent>

TSolver* Solver = nullptr;

namespace {

constexpr int kHandPanelHeight = 150;
constexpr int kSideHandWidth = 330;

// Message 1124 as it waits in the event queue, with the card it plays: the card
// control's own mouse handling ends before the card moves, and a later click
// cannot change which card this one plays.
class TPlayCardEvent : public QEvent {
 public:
  static constexpr QEvent::Type Kind = QEvent::Type(QEvent::User + PlayCardMessage);
  TPlayCardEvent(int card, int how) : QEvent(Kind), Card(card), How(how) {}
  const int Card;
  const int How;
};

// A contract was bid: the deal can be played.
bool HasContract(const TFillRecord& game) {
  return game.ContractCode >= 3 && game.ContractCode != 38 && game.ContractCode != 74;
}

}  // namespace

TSolver::TSolver(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Solver");
  Solver = this;
  FormCreate();
}

TSolver::~TSolver() {
  FormDestroy();
  if (Solver == this) Solver = nullptr;
}

void TSolver::FormCreate() {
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

  LanguageChange();  // creates CardDeck, which the seats need

  Table = new TColorPanel(central);
  Table->setObjectName("Table");
  Table->SetBaseColor(CurrentTableColor);
  Table->SetColor(CurrentTableColor);
  TablePanel = Table;

  static const char* kPanelNames[4] = {"HandNorth", "HandEast", "HandSouth", "HandWest"};
  for (int seat = North; seat <= West; ++seat) {
    auto* panel = new QWidget(central);
    panel->setObjectName(kPanelNames[seat]);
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
    grid->OnGetCellFormat = [](QObject*, int ACol, int, TGridDrawState, TFormatOptions& format) {
      format.TextKind = ACol == 0 ? 1 : 0;
      format.HorzAlign = ACol == 0 ? 2 : 0;
      format.VertAlign = 2;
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
  PBar->hide();
  ConvertLabel = new QLabel("Converting to SQL", central);
  ConvertLabel->setObjectName("ConvertLabel");
  ConvertLabel->hide();
  MainProgressBar = PBar;
  MainProgressLabel = ConvertLabel;
  SetProgressFeedback(&progress_);
  AddSaveCommands();

  // Key preview: every key press in any control of this window passes here first.
  qApp->installEventFilter(this);
  LayoutPanels();

  // Without the solver the program cannot analyse anything; the loader has
  // already told the user why, and main() ends the program.
  StartupFailed = LoadSolverLibrary() != 0;
}

void TSolver::FormShow() {
  setWindowTitle("Quorbel " + ProgramVersion);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1 && !args.at(1).isEmpty()) OpenDealFile(args.at(1));
}

bool TSolver::OpenDealFile(const QString& FileName) {
  FinishAllSlides();
  CleanTable();
  delete DealFile;
  DealFile = nullptr;
  dealShown_ = false;
  ShowHands();
  auto* file = new TBridgeINI(FileName, false);
  if (!file->IsValid()) {
    delete file;
    return false;
  }
  DealFile = file;
  CurrentGame = &DealFile->CurrentGame;
  AddRecentDealFile(QFileInfo(FileName).absoluteFilePath());
  for (TSeat* seat : Seats) seat->FaceUp = true;
  DealFile->ReadIDRange();
  // LoadGame answers whether it worked out a score, not whether the game loaded:
  // a game without a result still has hands to show.
  if (!DealFile->FirstID.isEmpty()) DealFile->LoadGame(DealFile->FirstID, DealFile->CurrentGame, false);
  dealShown_ = !DealFile->FirstID.isEmpty() && DealFile->CurrentGame.DealValid;
  // Loading filled the record only; the seats take its hands here, and empty
  // hands when there is no deal to show, so none of the file before stays.
  const TFillRecord& game = DealFile->CurrentGame;
  if (!dealShown_) LoadSeatsFromGame(TFillRecord());
  if (dealShown_) {
    ProgramPhase = 2;
    LoadSeatsFromGame(game);
    for (TSeat* seat : Seats) seat->Trump = game.Strain;
    // The opening lead comes from declarer's left; a passed-out or unknown
    // contract leaves the dealer's left-hand opponent on play.
    SeatToPlay = uint8_t(NextSeat(HasContract(game) ? game.DeclarerSeat : game.DealerSeat));
    CardsPlayed = 0;
    ReplayRecordedPlay(DealFile->CurrentGame);
    ResetPlayState();
    SeatToPlay = TrickLeader = uint8_t(NextSeat(HasContract(game) ? game.DeclarerSeat : game.DealerSeat));
    for (TSeat* seat : Seats) seat->EvaluateHand();
  }
  SetTrickSpots();
  ShowHands();
  BeforeEachPlay();
  QString caption;
  DealFile->FileCaption(caption);
  setWindowTitle("Quorbel " + ProgramVersion + " -  " + caption);
  return true;
}

void TSolver::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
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
  if (DealFile) {
    DealFile->Commit();
    delete DealFile;
    DealFile = nullptr;
    CurrentGame = nullptr;
  }
  if (&Progress() == &progress_) SetProgressFeedback(nullptr);
  MainProgressBar = nullptr;
  MainProgressLabel = nullptr;
  TablePanel = nullptr;
  delete CardDeck;
  CardDeck = nullptr;
}

void TSolver::LanguageChange() {
  // No translation catalogues yet: every text is the English original.
  TrPass = "Pass";
  TrSeatNames = SeatNames;
  TrSeatLetters = SeatLetters;
  TrStrainNames = {"Club", "Diamond", "Heart", "Spade", "NT"};
  TrVulNames = {"None", "N-S", "E-W", "Both"};
  SetCardStyle(cardStyle_);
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

void TSolver::LayoutPanels() {
  if (!Table) return;
  FinishAllSlides();
  const QRect area = centralWidget()->rect().adjusted(8, 8, -8, -8);
  const int cardH = CardDeck ? CardDeck->CardHeight() : 96;
  const int handH = std::max(ScaleForZoom(kHandPanelHeight, MainZoom), cardH + 16);
  // Zoomed side hands never take more than the middle keeps, or the top and bottom
  // fans would hide their cards' corners.
  const int sideW = std::min(ScaleForZoom(kSideHandWidth, MainZoom), area.width() / 3);
  HandPanels[North]->setGeometry(area.left() + sideW, area.top(), area.width() - 2 * sideW, handH);
  HandPanels[South]->setGeometry(area.left() + sideW, area.bottom() - handH, area.width() - 2 * sideW, handH);
  const int midTop = area.top() + handH + 8;
  const int midH = area.height() - 2 * handH - 16;
  HandPanels[West]->setGeometry(area.left(), midTop, sideW - 8, midH);
  HandPanels[East]->setGeometry(area.right() - sideW + 8, midTop, sideW - 8, midH);
  Table->setGeometry(area.left() + sideW, midTop, area.width() - 2 * sideW, midH);
  PBar->setGeometry(area.left(), area.bottom() - 24, sideW - 8, 20);
  ConvertLabel->setGeometry(area.left(), area.bottom() - 48, sideW - 8, 20);
  if (!Seats[North]) return;
  SetTrickSpots();
  // Cards of the trick follow their spots.
  for (int seat = North; seat <= West; ++seat) {
    TSeatView* view = SeatViews[seat];
    if (!view || Seats[seat]->TrickCard == 0) continue;
    const int index = view->PanelOfCard(Seats[seat]->TrickCard);
    if (index > 0 && view->Cards[index]) {
      view->Cards[index]->resize(CardDeck->CardWidth(), CardDeck->CardHeight());
      view->Cards[index]->move(Seats[seat]->TrickSpotLeft, Seats[seat]->TrickSpotTop);
    }
  }
  ShowHands();
}

void TSolver::SetTrickSpots() {
  for (TSeatView* view : SeatViews)
    if (view) view->SetTrickSpot();
}

void TSolver::ShowHands() {
  if (!dealShown_) {
    HideAllCards();
    for (TBridgeGrid* grid : BG) grid->hide();
    return;
  }
  for (TSeatView* view : SeatViews)
    if (view) view->ShowHand();
  EnableCards();
}

void TSolver::EnableCards() {
  const bool onPlay = dealShown_ && DealFile && HasContract(DealFile->CurrentGame) && CardsPlayed < 52;
  for (int seat = North; seat <= West; ++seat)
    if (SeatViews[seat]) SeatViews[seat]->EnablePlayableCards(onPlay && seat == SeatToPlay);
}

void TSolver::CleanTable() {
  for (int seat = North; seat <= West; ++seat) {
    TSeat* s = Seats[seat];
    TSeatView* view = SeatViews[seat];
    if (!s || !view) continue;
    view->FinishSlide();
    if (s->TrickCard != 0) {
      const int index = view->PanelOfCard(s->TrickCard);
      if (index > 0 && view->Cards[index]) view->Cards[index]->hide();
    }
    s->TrickCard = 0;
    s->LiftedCard = 0;
  }
  TrickCompleted = false;
  if (Table) Table->update();
}

void TSolver::BeforeEachPlay() {
  TrickCompleted = TrickPosition == 4 && CardsPlayed > 0 && CardsPlayed % 4 == 0;
  SelectSeatToPlay();
  ResetAllCardPanels();
  // The hand grids show the trick counts of the seat to play only.
  if (CardDeck && CardDeck->Style() == 0)
    for (TSeatView* view : SeatViews)
      if (view && dealShown_) view->ShowHand();
  EnableCards();
}

void TSolver::MakePlay(int How) {
  Q_UNUSED(How);
  // A card still sliding lands before the next one moves.
  FinishAllSlides();
  if (!DealFile || !dealShown_ || !HasContract(DealFile->CurrentGame) || CardsPlayed >= 52) return;
  TFillRecord& game = DealFile->CurrentGame;
  SelectSeatToPlay();
  TSeat* seat = Seats[SeatToPlay & 3];
  TSeatView* view = SeatViews[SeatToPlay & 3];
  if (!seat || !view) return;
  // A card the seat to play does not hold (a stale request, a card already on
  // the table) or one that does not follow suit is not played.
  if (!IsPlayableCard(*seat, CurrentCard)) {
    qDebug() << "card" << CardToText(CurrentCard) << "is not playable by seat" << SeatToPlay;
    return;
  }
  if (CardsPlayed == 0) ShowPartnerHand(game.DeclarerSeat);
  if (TrickPosition == 1) CleanTable();
  const int index = seat->PanelOfRank(uint8_t(CardRank(CurrentCard)), uint8_t(CardSuit(CurrentCard)));
  seat->LiftedCard = uint8_t(index);
  LastSeat = SeatToPlay;
  view->MoveCardToTable(true);
  seat->TrickCard = CurrentCard;
  const bool fourth = TrickPosition == 4;
  PlayCard(game);
  if (fourth) TrickCompleted = true;
  view->ShowHand();
  if (view->HandPanel) view->HandPanel->repaint();
  BeforeEachPlay();
}

void TSolver::ButUndoTrick() {
  FinishAllSlides();
  if (!DealFile || CardsPlayed == 0) return;
  CleanTable();
  UndoTrick(DealFile->CurrentGame);
  ResetAllCardPanels();
  ShowHands();
  BeforeEachPlay();
}

void TSolver::LetterMouseUp(int Position, int Col, int Row) {
  if (!dealShown_ || Col < 1 || Row < 0 || Row > 3) return;
  TBridgeGrid* grid = SeatGrids[Position & 3];
  if (!grid) return;
  const int seatIndex = grid->property("Tag").toInt();
  if (seatIndex != SeatToPlay) return;
  const QString text = grid->Cells(Col, Row);
  if (text.isEmpty()) return;
  const int rank = RankOfChar(text.at(0));
  if (rank == 0) return;
  CurrentCard = MakeCard(rank, 3 - Row);
  MakePlay(1);
}

void TSolver::CardMessage(int Msg, int WParam, int LParam) {
  Q_UNUSED(LParam);
  if (Msg == PlayCardMessage) QCoreApplication::postEvent(this, new TPlayCardEvent(CurrentCard, WParam));
}

bool TSolver::event(QEvent* event) {
  if (event->type() == TPlayCardEvent::Kind) {
    const auto* play = static_cast<const TPlayCardEvent*>(event);
    CurrentCard = play->Card;
    MakePlay(play->How);
    return true;
  }
  return QMainWindow::event(event);
}

void TSolver::FormKeyPress(QChar Key) { EscapePressed = Key == QChar(27); }

void TSolver::SetMainZoom(int32_t Zoom) {
  Options.MainZoom = Zoom;
  if (MainZoom == Zoom) return;
  MainZoom = Zoom;
  if (CardDeck) CardDeck->SetScreenPct(MainZoom);
  LayoutPanels();
}

bool TSolver::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      const auto* key = static_cast<QKeyEvent*>(event);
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
  if (event->type() == QEvent::MouseButtonRelease && watched == Table &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    TableClick();
  return QMainWindow::eventFilter(watched, event);
}

void TSolver::TableClick() {
  FinishAllSlides();
  if (TrickCompleted) CleanTable();
}

void TSolver::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    FormShow();
  }
}

void TSolver::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayoutPanels();
}

void TSolver::closeEvent(QCloseEvent* event) { event->accept(); }
