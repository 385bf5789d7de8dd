// The event's score table of the deal shown, and the colours of the hand grids.
// Both read the game record and the card controls; neither changes them.
#include "controls/bridge_grid.h"
#include "controls/color_panel.h"
#include "controls/control_font.h"
#include "controls/panel_button.h"
#include "controls/panel_card.h"
#include "controls/table_layout.h"
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/play_state.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"
#include "mainwindow/solver_p.h"

#include <QTextBrowser>

#include <algorithm>

// Maps a score column's code to the sort kind the grid uses. The tcMP_, tcIMP_ and total columns
// share one kind, tcContract has its own, and the result, score, pair and rank columns share
// another. Any other code falls back to 1, including tcEnd, which is used for a title with no
// column object.
int ScoreSortKind(int ColumnCode) {
  switch (ColumnCode) {
    case tcMP_NS:
    case tcMP_EW:
    case tcIMP_NS:
    case tcIMP_EW:
    case tcMP:
    case tcTotMP:
    case tcTotIMP:
    case tcTotPct: return 4;
    case tcContract: return 12;
    case tcResult:
    case tcScore_NS:
    case tcScore_EW:
    case tcMade:
    case tcScores:
    case tcScore:
    case tcPairID_NS:
    case tcPairID_EW:
    case tcRank: return 8;
    default: return 1;
  }
}

// Picks a hand-grid cell's colour from a card's double-dummy value. Each value from -3 to 2 has
// its own colour, and 3..13 and -13..-4 share one colour each. A value outside -13..13 keeps
// FormColor. For 1 the colour switches when FormColor equals it, so the cell never matches the
// form.
TColor HandCellColor(int Value, TColor FormColor) {
  if (Value >= 3 && Value <= 13) return 0x6EC801;
  if (Value == 2) return 0x808040;
  if (Value == 1) return FormColor == 0xB9CFB6 ? 0xB2EED1 : 0xB9CFB6;
  if (Value == 0) return 0xE6C3AA;
  if (Value == -1) return 0xDDDDFB;
  if (Value == -2) return 0xB7B7FB;
  if (Value == -3) return 0xA5A5FF;
  if (Value >= -13 && Value <= -4) return 0x4B32FF;
  return FormColor;
}

// Rebuilds the grid from the game: one column per title, a title row 0, then one row per
// BoardScoreRows entry split on commas. Example: titles A,B,C and the row "1,2" give row 1 the
// cells "1", "2" and "". Short rows are padded with empty cells, and fields past the last title
// are dropped.
void FillScoreTableGrid(TBridgeGrid* Grid, const TFillRecord& Game) {
  if (!Grid) return;
  Grid->SetColor(0xDCDCDC);
  Grid->ClearColumns();
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  const TColor titleColor = SchemeTableColor(Options.BackgroundColor);
  for (int i = 0; i < Game.ColumnTitles.Count(); ++i) {
    TGridColumn column;
    column.Title.Caption = Game.ColumnTitles.Text(i);
    column.Title.Alignment = 2;
    column.Title.Color = titleColor;
    column.Title.Font = TFont(QStringLiteral("Times New Roman"), 9, clWhite);
    column.Title.Font.setBold(true);
    column.Font = TFont(QStringLiteral("Times New Roman"), 9);
    Grid->AddColumn(column);
  }
  const int columns = Game.ColumnTitles.Count();
  Grid->SetRowCount(int(Game.BoardScoreRows.size()) + 1);
  // Row 0 also gets the titles as cell text, besides the column captions; the format callback
  // below styles that row as the header.
  for (int c = 0; c < columns; ++c) Grid->SetCells(c, 0, Game.ColumnTitles.Text(c));
  for (int r = 0; r < Game.BoardScoreRows.size(); ++r) {
    const QStringList cells = Game.BoardScoreRows.at(r).split(QLatin1Char(','));
    for (int c = 0; c < columns; ++c) Grid->SetCells(c, r + 1, c < cells.size() ? cells.at(c) : QString());
  }
  Grid->FitColumns(true);
}

// Sets the style of one score-grid cell. A cell outside the grid is left untouched, row 0 gets the
// header look, and other rows get the body look. The row whose joined cells equal FixedRowText is
// picked out.
void ScoreGridGetCellFormat(const TBridgeGrid& Grid, int ACol, int ARow, const QString& FixedRowText,
                            int FixedColumn, TFormatOptions& Format) {
  if (ACol < 0 || ARow < 0 || ACol >= Grid.ColCount() || ARow >= Grid.RowCount()) return;
  Format.Font.setFamily(QStringLiteral("Times New Roman"));
  Format.Font.setPointSizeF(ZoomedPoints(9));
  if (ARow == 0) {
    Format.Font.setBold(true);
    Format.HorzAlign = 2;
    const TFormatOptions& kept = Grid.FormatOptions();
    // The sorted column's title shows the sort direction by its font colour; every other title
    // stays white.
    if (kept.SortedColumn == ACol)
      Format.Font.Color = kept.SortAscending ? TColor(0x00FF00) : TColor(0x0000FF);
    else
      Format.Font.Color = clWhite;
    Format.CellColor = SchemeTableColor(Options.BackgroundColor);
    return;
  }
  Format.Font.setBold(false);
  Format.Font.Color = clBlack;
  Format.HorzAlign = ACol == 0 ? 4 : 3;
  Format.CellColor = CurrentFormColor;
  // The followed player's row is found by its text: sorting moves rows.
  if (!FixedRowText.isEmpty()) {
    QStringList cells;
    for (int c = 0; c < Grid.ColCount(); ++c) cells << Grid.Cells(c, ARow);
    // Joining with commas rebuilds the form the row had in BoardScoreRows, which FixedScoreRowText
    // returns. Within that row, FixedColumn gets its own colour and the other cells white.
    if (cells.join(QLatin1Char(',')) == FixedRowText)
      Format.CellColor = ACol == FixedColumn ? TColor(0xF0CAA6) : clWhite;
  }
}

// Swaps the deal views for the score panel and refills the grid from the current game. It expects
// DealFile, BidGrid and ScoreGrid to be set, since none is checked here.
void TSolver::ShowScoreTable() {
  const TFillRecord& game = DealFile->CurrentGame;
  BidGrid->hide();
  HtmlViewer1->hide();
  QWidget* panel = Controls.ScorePanel;
  if (panel) {
    panel->show();
    panel->raise();
  }
  FillScoreTableGrid(ScoreGrid, game);
  // A window that showed no deal in between has hidden the grid itself.
  ScoreGrid->show();
  // The sort state is reset after the refill, so a new table starts unsorted and no title carries
  // a sort mark.
  ScoreGrid->FormatOptions().SortedColumn = -1;
  ScoreGrid->SortDescending = 0;
  ScoreGrid->MeasureColumns();
  SizeGrids(true);
}

// Only column-header clicks sort. The sort kind comes from the column object kept with the title;
// an index past the titles, or a title without an object, sorts with the default kind.
void TSolver::ScoreGridHeaderClick(bool IsColumn, int Index) {
  if (!IsColumn || !DealFile || Index < 0) return;
  const TFillRecord& game = DealFile->CurrentGame;
  const ObjWrapper* object = Index < game.ColumnTitles.Count() ? game.ColumnTitles.Object(Index) : nullptr;
  ScoreGrid->SortType = uint8_t(ScoreSortKind(object ? int(object->Column) : int(tcEnd)));
  ScoreGrid->FormatOptions().SortKind = ScoreGrid->SortType;
  ScoreGrid->SortColumn(Index, -1, 0);
  // The sorted title now carries the sort mark: its column makes room for it.
  ScoreGrid->FitColumns(true);
}

// FixedScoreRow counts from 1 over BoardScoreRows, matching the grid rows below the title row.
// Zero or a value past the last row gives an empty string, which turns the highlight off. Example:
// FixedScoreRow 2 returns BoardScoreRows[1].
QString TSolver::FixedScoreRowText() const {
  if (!DealFile || FixedScoreRow < 1 || FixedScoreRow > DealFile->CurrentGame.BoardScoreRows.size())
    return QString();
  return DealFile->CurrentGame.BoardScoreRows.at(FixedScoreRow - 1);
}

// Column 0 holds the suit symbol and columns from 1 the ranks; the seat comes from the grid's Tag
// property. The cards before the row plus the column must not pass the suit's length, so cells
// past the cards keep the grid colour and size.
void HandGridGetCellFormat(const TBridgeGrid& Grid, int ACol, int ARow, TFormatOptions& Format) {
  Format.TextKind = ACol == 0 ? 1 : 0;
  Format.HorzAlign = ACol == 0 ? 2 : 0;
  Format.VertAlign = 2;
  Format.Font.setBold(false);
  Format.CellColor = Grid.Color();
  // The suit symbols grow and shrink with the ranks beside them.
  if (ACol == 0 && Format.Font.pointSizeF() > 0)
    Format.Font.setPointSizeF(Format.Font.pointSizeF() * ZoomedPoints(100) / 100);
  const int seatIndex = Grid.property("Tag").toInt();
  const int suit = HandGridRowSuit(Grid, ARow);
  if (ACol < 1 || suit < 0 || seatIndex < 0 || seatIndex > 3) return;
  const QString text = Grid.Cells(ACol, ARow);
  const TSeat* seat = Seats[size_t(seatIndex)];
  if (text.isEmpty() || !seat || HandGridCardsBefore(Grid, ARow) + ACol > seat->Suits[size_t(suit)].Length)
    return;
  const int longest = seat->LongestSuit();
  // The base size is 13 points, or 10 when the longest suit has at least 8 cards, and past 8 cards
  // a text starting with Q loses one more. Example: longest 9 and "Q" give 9 points, less the
  // grid's kHandGridPointsLess, never under 1.
  int points = longest >= 8 ? 10 : 13;
  if (longest > 8 && text.startsWith(QLatin1Char('Q'))) --points;
  // Smaller to fit the panel, but never below the size that reads (unless the
  // zoom itself asks for less).
  const double least = std::min(ZoomedPoints(points), kHandGridLeastPaintedPoints);
  points = std::max(1, points - Grid.property(kHandGridPointsLess).toInt());
  Format.Font.setPointSizeF(std::max(least, ZoomedPoints(points)));
  // Double-dummy marking applies only to the seat to play, with the option on and a contract in
  // the game.
  if (!DealFile || seatIndex != SeatToPlay || !Options.DDCardsOn) return;
  const TFillRecord& game = DealFile->CurrentGame;
  if (!HasContract(game)) return;
  const TSeatView* view = SeatViews[size_t(seatIndex)];
  const int rank = RankOfChar(text.at(0));
  const TPanelCard* card = view && rank > 0 ? view->CardOf(uint8_t(rank), uint8_t(suit)) : nullptr;
  if (!card) return;
  Format.Font.setUnderline(true);
  // Four cards make a trick, so CardsPlayed 9 gives trick index 2. Once 13 tricks are done, no
  // recorded card is looked up.
  const int trick = CardsPlayed / 4;
  if (trick < 13 && game.FollowsRecordedPlay()) {
    const QString recorded = game.PlayTable[size_t(trick)][size_t(seatIndex)];
    // The file records the English rank letters, whatever letters the hand shows.
    const QString cardText = QString(StrainLetters[size_t(suit)]) + QLatin1Char(kRankAlphabet[rank]);
    // The cell is framed when its card is the one the record shows this seat playing in this
    // trick.
    if (recorded.compare(cardText, Qt::CaseInsensitive) == 0) Format.Framed = true;
  }
  Format.CellColor = HandCellColor(card->DDTricks(), CurrentFormColor);
}
