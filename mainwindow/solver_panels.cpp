// The double-dummy table and par panel of the current deal, and which hands lie
// face up. Everything shown here comes from the game record as the file holds it:
// no solving happens for these panels.
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/color_panel.h"
#include "controls/control_font.h"
#include "controls/panel_button.h"
#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/play_state.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"
#include "mainwindow/solver_p.h"

#include <QLabel>

bool SeatShownFaceUp(uint8_t Position, uint8_t Seat, uint8_t Declarer, bool ShowAll, bool Contract,
                     int CardsPlayedSoFar) {
  if (ShowAll || !Contract) return true;
  const bool declaringSide = (Seat & 1) == (Declarer & 1);
  const bool dummy = Seat == ((Declarer + 2) & 3);
  bool up = true;
  switch (Position & 3) {
    case 0:  // top
      up = declaringSide;
      break;
    case 1:  // right
    case 3:  // left
      up = dummy;
      break;
    default:  // bottom
      up = true;
  }
  // Dummy goes down on the table with the opening lead, not before.
  if (dummy && CardsPlayedSoFar == 0) up = false;
  return up;
}

QString DDSideCell(int32_t First, int32_t Second) {
  if (First < 0 || Second < 0) return QStringLiteral("  ");
  if (First == Second) return QString::number(First);
  return QString::number(First) + QStringLiteral(" - ") + QString::number(Second);
}

QString ParScoreText(const QString& OptimumScore) {
  const QString text = OptimumScore.trimmed();
  // A file without a par score has none to show; 0 would claim a passed-out par.
  if (text.isEmpty() || text == QStringLiteral("?")) return QStringLiteral("-");
  const int32_t score = TFillRecord::ScoreNS(text);
  const QString side = score < 0 ? Tr("texts.se_w") : score > 0 ? Tr("texts.sn_s") : Tr("texts.sb0_3");
  return side + QStringLiteral("   ") + QString::number(score < 0 ? -score : score);
}

void TSolver::Show4Hands() {
  const bool valid = dealShown_ && DealFile && DealFile->CurrentGame.DealValid;
  if (valid) {
    const TFillRecord& game = DealFile->CurrentGame;
    for (TSeat* seat : Seats) {
      if (!seat) continue;
      seat->FaceUp = SeatShownFaceUp(seat->Position, seat->Seat, game.DeclarerSeat, Options.Show4Hands,
                                     HasContract(game), CardsPlayed);
    }
  }
  ShowHands();
}

void TSolver::ShowTableCards(bool Visible) {
  for (int seat = North; seat <= West; ++seat) {
    TSeat* s = Seats[seat];
    TSeatView* view = SeatViews[seat];
    if (!s || !view || s->TrickCard == 0) continue;
    const int index = view->PanelOfCard(s->TrickCard);
    if (index > 0 && view->Cards[index]) view->Cards[index]->setVisible(Visible);
  }
}

void TSolver::ShowDDTable() {
  // The table and the trick grid share the table's place: one goes when the other comes.
  const bool wasShown = Controls.DDPanel && Controls.DDPanel->isVisible();
  HideTrkBtnClick(false);
  // The button does what its caption says, and the choice that the next deals
  // follow is what the screen now shows (a card played or the trick grid may have
  // taken the table down since it was chosen).
  if (!DealFile) {
    DDTableShown = !DDTableShown;
    return;
  }
  DDTableShown = !wasShown;
  if (wasShown)
    ClearDDPanel();
  else
    ShowingDDTab(true);
}

void TSolver::ClearDDPanel() {
  Controls.DDPanel->hide();
  if (auto* button = Controls.ShowDDTableBut) {
    button->SetCaption(Tr("texts.sb_ddtableshow"));
    TFont font = button->Font();
    font.setBold(true);
    font.setItalic(false);
    button->SetFont(font);
  }
  ShowTableCards(true);
}

void TSolver::ShowingDDTab(bool WithTable) {
  auto* grid = Controls.DDGrid;
  if (grid) grid->SetColor(SchemeGridColor(Options.BackgroundColor));
  if (DealFile) {
    const TFillRecord& game = DealFile->CurrentGame;
    if (ParContract) ParContract->SetCaption(TranslateSeatLetters(game.ParContractText));
    if (auto* score = Controls.ParNSScore) score->setText(ParScoreText(game.OptimumScore));
    if (auto* bidding = Controls.DDBidding) bidding->setText(DDBiddingText());
    if (QWidget* par = Controls.ParPanel) {
      par->show();
      par->update();
    }
  }
  if (!WithTable || !DealFile || !grid) return;
  QWidget* panel = Controls.DDPanel;
  if (auto* label = Controls.Label7) {
    // The title takes the panel's width, wider than the grid, so a long one reads whole.
    const int margin = ScaleForZoom(2, MainZoom);
    label->setGeometry(margin, label->y(), panel->width() - 2 * margin, label->height());
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, ToQColor(SchemeTableColor(Options.BackgroundColor)));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
  }
  FillDDGrid(grid);
  if (auto* button = Controls.ShowDDTableBut) {
    button->SetCaption(Tr("texts.sb_ddtablehide"));
    TFont font = button->Font();
    font.setBold(true);
    font.setItalic(true);
    button->SetFont(font);
  }
  ShowTableCards(false);
  HideTrkBtnClick(false);
  if (panel) {
    panel->show();
    panel->raise();
  }
}

QString TSolver::DDBiddingText() const {
  if (!DealFile || DealFile->CurrentGame.ID.isEmpty()) return QStringLiteral("-");
  if (!DealFile->TableExists(QStringLiteral("Player"))) return QStringLiteral("-");
  SqlQuery query(DealFile->Connection);
  if (!query.Prepare(QStringLiteral("SELECT DDBidding FROM Player WHERE IDNo = ?")) ||
      !query.BindID(1, DealFile->CurrentGame.ID) || !query.Open() || query.Eof())
    return QStringLiteral("-");
  if (query.IsNull(0)) return QStringLiteral("-");
  bool number = false;
  const int value = query.Text(0).trimmed().toInt(&number);
  query.Close();
  if (!number || value < 0 || value > 24) return QStringLiteral("-");
  const QString label = DDBiddingLabels[size_t(value)];
  return label.isEmpty() ? QStringLiteral("-") : label;
}

void TSolver::FillDDGrid(TBridgeGrid* Grid) {
  if (!Grid || !DealFile) return;
  const TFillRecord& game = DealFile->CurrentGame;
  Grid->SetColCount(3);
  Grid->SetRowCount(6);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  Grid->SetCells(0, 0, QString());
  Grid->SetCells(1, 0, Tr("texts.sb_n") + QStringLiteral("-") + Tr("texts.sb_s"));
  Grid->SetCells(2, 0, Tr("texts.sb_e") + QStringLiteral("-") + Tr("texts.sb_w"));
  // Rows top to bottom: NT, spades, hearts, diamonds, clubs; the table counts C..NT.
  static const char* kStrainMarks[5] = {"!N", "!S", "!H", "!D", "!C"};
  const bool known = game.OptimumResultTable.size() == DDTableTextLength;
  for (int row = 1; row <= 5; ++row) {
    const size_t strain = size_t(5 - row);
    Grid->SetCells(0, row, QLatin1String(kStrainMarks[row - 1]));
    QString ns = QStringLiteral("  "), ew = QStringLiteral("  ");
    if (known) {
      ns = DDSideCell(game.DDTable[North][strain], game.DDTable[South][strain]);
      ew = DDSideCell(game.DDTable[East][strain], game.DDTable[West][strain]);
    }
    Grid->SetCells(1, row, ns);
    Grid->SetCells(2, row, ew);
  }
  ShowDDTableTitle();
  Grid->SetColWidths(0, ScaleForZoom(40, MainZoom));
  const int rest = (Grid->width() - ScaleForZoom(42, MainZoom)) / 2;
  Grid->SetColWidths(1, rest);
  Grid->SetColWidths(2, rest);
  SizeDDPanel();
  Grid->ClearSelection();
}

void TSolver::ShowDDTableTitle() {
  auto* title = Controls.Label7;
  if (!title) return;
  // A file without the table (a deal made by hand, a completion stopped early) would
  // show a grid of blanks, or of noughts, as if nothing could be made: the title
  // says that this deal has no table instead.
  const bool known = !DealFile || DealFile->CurrentGame.ID.isEmpty() ||
                     DealFile->CurrentGame.OptimumResultTable.size() == DDTableTextLength;
  title->setText(known ? Tr("Solver.Label7") : Tr("texts.sb_noddtable"));
}

void TSolver::SizeDDPanel() {
  QWidget* panel = Controls.DDPanel;
  auto* grid = Controls.DDGrid;
  QWidget* label = Controls.Label7;
  if (!panel || !grid || !Table) return;
  // The table's full height, so that all six rows show at every zoom.
  const int gap = ScaleForZoom(2, MainZoom);
  const int labelHeight = label ? label->height() : 0;
  const int height = Table->height() - labelHeight - ScaleForZoom(5, MainZoom) - 2 * gap;
  if (height <= 0) return;
  panel->setGeometry(panel->x(), gap, panel->width(), labelHeight + ScaleForZoom(2, MainZoom) + height);
  if (label) label->move(label->x(), 0);
  grid->setGeometry(grid->x(), labelHeight + ScaleForZoom(2, MainZoom), grid->width(), height);
  grid->SetDefaultRowHeight(std::max(1, (height - 1) / 6 - 1));
  // The rows rounded down leave part of the height over: the grid ends with its last
  // row, so that no band of its own shows below it.
  int rows = grid->height() - grid->contentsRect().height();
  for (int r = 0; r < grid->RowCount(); ++r) rows += grid->RowHeights(r);
  if (rows < height) grid->resize(grid->width(), rows);
  // The grid's width follows the zoom, its columns' widths would not: they fill it
  // exactly again, the strain column at its natural width and the two sides sharing
  // the rest.
  if (grid->ColCount() != 3) return;
  grid->FitColumns(true);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int sides = grid->viewport()->width() - grid->columnWidth(0);
  grid->setColumnWidth(1, sides / 2);
  grid->setColumnWidth(2, sides - sides / 2);
}

double ZoomedPoints(int Points) { return Points * (100.0 + (Solver ? Solver->MainZoom : 0)) / 100.0; }

void DDGridGetCellFormat(int ACol, int ARow, TFormatOptions& Format) {
  Format.Font.setPointSizeF(ZoomedPoints(ACol == 0 ? 11 : 10));
  Format.Font.setBold(ARow == 0);
  if (ARow == 0) Format.CellColor = SchemePanelColor(Options.BackgroundColor);
  Format.HorzAlign = 2;
  Format.VertAlign = 2;
  Format.TextKind = ACol == 0 && ARow > 0 ? 1 : 0;
}

void BidGridGetCellFormat(const TBridgeGrid& Grid, int ACol, int ARow, TFormatOptions& Format) {
  Q_UNUSED(ACol);
  Format.Font.setUnderline(false);
  if (ARow <= 1) {
    if (ARow == 1) {
      Format.Font.setFamily(QStringLiteral("Times Roman"));
      Format.Font.setPointSizeF(ZoomedPoints(10));
    }
    Format.Font.setBold(ARow == 0);
    Format.Font.setItalic(ARow == 1);
    Format.HorzAlign = 2;
    Format.CellColor = Grid.FixedColor();
    return;
  }
  Format.Font.setBold(false);
  Format.Font.setItalic(false);
  Format.HorzAlign = 4;
}
