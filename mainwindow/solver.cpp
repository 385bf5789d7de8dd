#include "mainwindow/solver.h"

#include "controls/bridge_grid.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/color_progress.h"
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
#include "deals/seat.h"
#include "mainwindow/seat_view.h"
#include "platform/system_settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QShowEvent>

TSolver* Solver = nullptr;

namespace {

constexpr int kHandPanelHeight = 150;
constexpr int kSideHandWidth = 330;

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
  cardStyle_ = Options.CardStyle;
  MainZoom = Options.MainZoom;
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
    grid->hide();  // filled by the hand display once a deal shows
    BG[seat] = grid;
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
    CardsPlayed = 0;
    TricksDone = 0;
    CurrentCard = 0;
    // The opening lead comes from declarer's left; a passed-out or unknown
    // contract leaves the dealer's left-hand opponent on play.
    const bool contract = game.ContractCode >= 3 && game.ContractCode != 38 && game.ContractCode != 74;
    SeatToPlay = TrickLeader = uint8_t(NextSeat(contract ? game.DeclarerSeat : game.DealerSeat));
    for (TSeat* seat : Seats) seat->EvaluateHand();
  }
  ShowHands();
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
  for (TSeatView* view : SeatViews) {
    if (!view) continue;
    for (int i = 1; i <= 16; ++i)
      if (TPanelCard* card = view->Cards[i]) card->LoadPicture();
  }
  if (Seats[North]) ShowHands();
}

void TSolver::LayoutPanels() {
  if (!Table) return;
  const QRect area = centralWidget()->rect().adjusted(8, 8, -8, -8);
  const int cardH = CardDeck ? CardDeck->CardHeight() : 96;
  const int handH = std::max(ScaleForZoom(kHandPanelHeight, MainZoom), cardH + 16);
  const int sideW = ScaleForZoom(kSideHandWidth, MainZoom);
  HandPanels[North]->setGeometry(area.left() + sideW, area.top(), area.width() - 2 * sideW, handH);
  HandPanels[South]->setGeometry(area.left() + sideW, area.bottom() - handH, area.width() - 2 * sideW, handH);
  const int midTop = area.top() + handH + 8;
  const int midH = area.height() - 2 * handH - 16;
  HandPanels[West]->setGeometry(area.left(), midTop, sideW - 8, midH);
  HandPanels[East]->setGeometry(area.right() - sideW + 8, midTop, sideW - 8, midH);
  Table->setGeometry(area.left() + sideW, midTop, area.width() - 2 * sideW, midH);
  PBar->setGeometry(area.left(), area.bottom() - 24, sideW - 8, 20);
  ConvertLabel->setGeometry(area.left(), area.bottom() - 48, sideW - 8, 20);
  for (int seat = North; seat <= West; ++seat) {
    // The grid sits at the far end of a top or bottom hand, at the start of a side hand.
    QWidget* panel = HandPanels[seat];
    BG[seat]->setGeometry(IsNorthSouth(seat) ? panel->width() - 210 : 0, 0, 210, panel->height());
  }
  if (Seats[North]) ShowHands();
}

void TSolver::ShowHands() {
  if (!dealShown_) {
    for (TSeatView* view : SeatViews)
      if (view)
        for (int i = 1; i <= 16; ++i)
          if (TPanelCard* card = view->Cards[i]) card->hide();
    return;
  }
  for (int seat = North; seat <= West; ++seat) PlaceHandCards(seat);
}

void TSolver::PlaceHandCards(int seat) {
  TSeat* s = Seats[seat];
  TSeatView* view = SeatViews[seat];
  if (!s || !view || !CardDeck) return;
  QWidget* panel = HandPanels[seat];
  const QRect box(panel->mapTo(centralWidget(), QPoint(0, 0)), panel->size());
  const int w = CardDeck->CardWidth();
  const int h = CardDeck->CardHeight();
  std::vector<TPanelCard*> cards;
  for (int i = 1; i <= 13; ++i) {
    TPanelCard* card = view->Cards[i];
    const TCardPlace& place = s->CardPlaces[i];
    if (!card || place.Played) continue;
    if (place.Card != 0 && s->Suits[CardSuit(place.Card)].HasCard(CardRank(place.Card)))
      cards.push_back(card);
    else
      card->hide();
  }
  if (cards.empty()) return;
  // Overlap the cards so the corner index of each stays visible, and centre the fan.
  const int n = int(cards.size());
  const int step = n > 1 ? std::min(int(w * 0.42), (box.width() - w) / (n - 1)) : 0;
  const int fanWidth = w + step * (n - 1);
  int x = box.left() + std::max(0, (box.width() - fanWidth) / 2);
  const int y = box.top() + std::max(0, (box.height() - h) / 2);
  for (TPanelCard* card : cards) {
    card->setGeometry(x, y, w, h);
    card->SetShowBack(!s->FaceUp);
    card->LoadPicture();
    card->setEnabled(true);
    card->show();
    card->raise();
    x += step;
  }
}

void TSolver::PlaceTrickCard(int seat, TPanelCard* card) {
  if (!card || !Table || !CardDeck) return;
  const QRect t = Table->geometry();
  const int w = CardDeck->CardWidth();
  const int h = CardDeck->CardHeight();
  const QPoint c = t.center();
  static const QPoint kOffset[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const QPoint at(c.x() - w / 2 + kOffset[seat].x() * int(w * 0.9),
                  c.y() - h / 2 + kOffset[seat].y() * int(h * 0.55));
  card->setGeometry(QRect(at, QSize(w, h)));
  card->raise();
  card->show();
}

void TSolver::MakePlay(int How) {
  Q_UNUSED(How);
  if (CurrentCard == 0) return;
  const int suit = CardSuit(CurrentCard);
  const int rank = CardRank(CurrentCard);
  TSeat* seat = Seats[SeatToPlay & 3];
  TSeatView* view = SeatViews[SeatToPlay & 3];
  const int index = seat ? seat->PanelOfRank(uint8_t(rank), uint8_t(suit)) : 0;
  if (!seat || !view || index == 0) return;
  seat->TrickCard = CurrentCard;
  seat->CardPlaces[index].Played = true;
  seat->NotifyCardsPlayed();
  PlaceTrickCard(SeatToPlay & 3, view->Cards[index]);

  const bool leads = CardsPlayed % 4 == 0;
  if (leads) TrickLeader = SeatToPlay;
  AddCardToTrick(SeatToPlay, leads, seat->Trump);
  ++CardsPlayed;
  LastSeat = SeatToPlay;
  SeatToPlay = CardsPlayed % 4 == 0 ? WinningSeat : uint8_t(NextSeat(SeatToPlay));
  TricksDone = CardsPlayed / 4;
  PlaceHandCards(LastSeat);
}

void TSolver::CardMessage(int Msg, int WParam, int LParam) {
  Q_UNUSED(WParam);
  Q_UNUSED(LParam);
  if (Msg == PlayCardMessage) MakePlay(1);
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
  return QMainWindow::eventFilter(watched, event);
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
