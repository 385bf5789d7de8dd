/*
 * Builds the clipboard text of a deal from a TDealTextInput: tag header, North's hand, West and
 * East side by side, South's hand, then, when there are auction rows, a row of seat names, the
 * grid rows and the numbered notes. The second DealToText fills that input from DealFile's current
 * game, the Seats and the bid grid, and hands it to the first, so the layout is built in one
 * place.
 */
#include "mainwindow/deal_text.h"

#include "controls/bridge_grid.h"
#include "controls/table_layout.h"
#include "core/suit_markup.h"
#include "core/translations.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"

namespace {

const QString kEol = QStringLiteral("\r\n");

QString LeftIn(const QString& S, int Width) { return S.leftJustified(Width, u' '); }
QString RightIn(const QString& S, int Width) { return S.rightJustified(Width, u' '); }

// The suit's symbol, a blank and its ranks; a void shows the symbol and the blank alone.
QString SuitText(const TDealTextInput& In, int Seat, int Suit) {
  return SuitSymbols[size_t(Suit)] + u' ' +
         RanksToLocalText(In.Cards[size_t(Seat)][size_t(Suit)], In.Language);
}

void HandBlock(const TDealTextInput& In, int Seat, QString& Text) {
  // Twelve columns in, North and South stand between West's column (index 0) and East's (index
  // 26).
  const QString indent(12, u' ');
  Text += indent + In.SeatNames[size_t(Seat)] + kEol;
  // Suits run from index 3 down to 0, spades first, since Cards is indexed clubs to spades.
  for (int suit = 3; suit >= 0; --suit) Text += indent + SuitText(In, Seat, suit) + kEol;
}

// A grid cell as plain text: dashes plain, suit markup as symbols, no-trump as "NT".
QString PlainCell(QString Cell) {
  // The grid draws the dealer's empty turns with em dashes.
  Cell.replace(QChar(0x2014), u'-');
  // A cell holding "!N" gets only the "NT" replacement; MarkupToPlain handles any other cell with
  // a '!'.
  if (Cell.contains(QStringLiteral("!N")))
    Cell.replace(QStringLiteral("!N"), QStringLiteral("NT"));
  else if (Cell.contains(u'!'))
    Cell = MarkupToPlain(Cell);
  return Cell;
}

}  // namespace

QString DealToText(const TDealTextInput& In) {
  QString text = In.Event + QStringLiteral("  -  ") + In.Site + QStringLiteral("  -  ") + In.Date + kEol;
  // Label padded to 10 and value right-aligned in 8, so every value ends at column 18; "Board" and
  // "7" give "Board", twelve blanks, then "7".
  text += LeftIn(In.BoardLabel, 10) + RightIn(In.Board, 8) + kEol;
  text += LeftIn(In.DealerLabel, 10) + RightIn(In.Dealer, 8) + kEol;
  text += LeftIn(In.VulLabel, 10) + RightIn(In.Vulnerable, 8) + kEol;
  text += kEol;
  HandBlock(In, North, text);
  // West's name left in 12 and East's right in 15 put the last letter of East's name at index 26,
  // the column where East's suit symbols start.
  text += LeftIn(In.SeatNames[West], 12) + RightIn(In.SeatNames[East], 15) + kEol;
  for (int suit = 3; suit >= 0; --suit)
    text += LeftIn(SuitText(In, West, suit), 26) + SuitText(In, East, suit) + kEol;
  HandBlock(In, South, text);
  if (In.AuctionRows.isEmpty()) return text;

  text += kEol;
  // Columns start with the seat after BottomSeat, wrapping with & 3: BottomSeat 2 (South) gives 3,
  // 0, 1, 2, that is West, North, East, South.
  for (int col = 0; col < 4; ++col) text += LeftIn(In.SeatNames[size_t((In.BottomSeat + 1 + col) & 3)], 12);
  text += kEol;
  for (const QStringList& row : In.AuctionRows) {
    for (int col = 0; col < 4; ++col) text += LeftIn(PlainCell(col < row.size() ? row[col] : QString()), 12);
    text += kEol;
  }
  // Notes follow as "(1) ...", "(2) ...", each on a new line, with no line end after the last.
  for (int i = 0; i < In.Notes.size(); ++i)
    text += kEol + u'(' + QString::number(i + 1) + QStringLiteral(") ") + MarkupToPlain(In.Notes[i]);
  return text;
}

QString DealToText(const TBridgeGrid& BidGrid, uint8_t Seat) {
  if (!DealFile) return {};
  const TFillRecord& game = DealFile->CurrentGame;
  TDealTextInput in;
  in.Event = game.Event;
  in.Site = game.Site;
  in.Date = game.Date;
  in.Board = game.Board;
  in.Dealer = game.Dealer;
  in.Vulnerable = game.Vulnerable;
  in.BoardLabel = Tr("texts.sb_board");
  in.DealerLabel = Tr("texts.sb_dealer");
  in.VulLabel = Tr("texts.sb_vul");
  in.SeatNames = TrSeatNames;
  in.Language = CurrentLanguage;
  // A seat with no Seats entry keeps its zero masks, so all its suits print as voids.
  for (int seat = North; seat <= West; ++seat)
    for (int suit = 0; suit < 4; ++suit)
      if (Seats[size_t(seat)])
        in.Cards[size_t(seat)][size_t(suit)] = Seats[size_t(seat)]->Suits[size_t(suit)].Cards;
  in.BottomSeat = Seat & 3;
  // A deal without calls leaves the grid with its seat rows only.
  if (BidGrid.RowCount() > 2 && !game.AuctionCalls.isEmpty()) {
    for (int row = 1; row < BidGrid.RowCount(); ++row) {
      QStringList cells;
      for (int col = 0; col < 4; ++col) cells << BidGrid.Cells(col, row);
      in.AuctionRows << cells;
    }
    // Notes are loaded only when there is an auction to print them under.
    DealFile->LoadNotes();
    in.Notes = DealFile->Notes;
  }
  return DealToText(in);
}
