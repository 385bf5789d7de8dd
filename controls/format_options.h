// The per-grid record of cell format. Before a cell is painted its grid fills the
// record with the cell's defaults and hands it to the owner's OnGetCellFormat
// handler, which changes what it wants for that one cell; DrawBridgeCell
// (controls/bridge_cell_painter.h) then paints from it. The record also keeps what
// a grid remembers between cells: measured widths, the sorted column and its
// direction, hidden columns and the rows a user selected.
#pragma once

#include "controls/control_font.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;

// The grids' cell states, as bits.
using TGridDrawState = uint32_t;
inline constexpr TGridDrawState gdSelected = 1;
inline constexpr TGridDrawState gdFocused = 2;
inline constexpr TGridDrawState gdFixed = 4;
inline constexpr TGridDrawState gdHot = 8;
inline constexpr TGridDrawState gdPushed = 16;
inline constexpr TGridDrawState gdRowHighlight = 32;

// Colours the painter and the grids compare against.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clBtnFace = 0xF0F0F0;
inline constexpr TColor clSelection = 0xF0CAA6;  // highlighted rows of the scoreboard
inline constexpr TColor clNoHatch = 0xFFFFFF;

class TFormatOptions;

using TBeginSortEvent = std::function<void(QObject* Sender, int ACol)>;
using TEndSortEvent = std::function<void(QObject* Sender, int ACol)>;
using TFormatDrawCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, TGridDrawState AState,
                                                TFormatOptions& FormatOptions)>;

// A row number or game ID as an entry of SelectedKeys: at least six digits, so that
// the keys sort in numeric order as texts ("000042", "1234567").
QString RowKey(int AKey);

class TFormatOptions {
 public:
  TFormatOptions();

  // The per-cell reset a grid applies before filling a cell's defaults. Colours,
  // alignment, font, hatch and what the grid keeps between cells stay.
  void Reset();

  // With AUseState: whether CellState holds the selected bit; else whether the row
  // key of AKey is among SelectedKeys.
  bool IsRowSelected(int AKey, bool AUseState) const;
  // With AToggle a key that is already selected is removed; in every other case it
  // is added (a second time too, when it was there), and the list is sorted.
  void SelectRow(int AKey, bool AToggle);
  void ClearSelection() { SelectedKeys.clear(); }

  // The text is drawn in this font and its colour.
  TFont Font;

  // 0 left, 1 right, 2 centred, 3 right edge and 4 left edge of a block as wide as
  // the column's widest text, centred in the cell; anything else acts as 0.
  uint8_t HorzAlign = 0;
  // 0 top, 1 bottom, 2 centred; anything else acts as 0.
  uint8_t VertAlign = 0;
  TColor AlternateColor = clGray;
  TColor CellColor = 0;
  bool Boxed = false;
  // Which lines BorderMode draws: 1 top, 2 bottom, 4 left, 8 right.
  uint8_t BorderSides = 15;
  // [0] an empty box, [1] a ticked one, 13 x 13 pixels each.
  QImage CheckBoxPictures[2];
  int ContentMargin = 2;
  int VisibleColumns = -1;
  // Widest cell text and title width of each column, as the grids measured them.
  // A column the measuring never reached has no entry and counts as 0.
  std::vector<int> ContentWidths;
  std::vector<int> TitleWidths;
  int ContentWidth(int ACol) const;
  int TitleWidth(int ACol) const;
  // Paints selected and highlighted rows in the selection colour, and keeps the
  // background inside the cell.
  bool HighlightSelection = false;
  int Decimals = 0;
  // 0 plain text, 1 a call or contract (suit markup added), 2 a number, 3 a date as
  // a day number, 4 a check box, 5 a comment (plain text whose suit markup may also
  // be written with "@", CommentMarkup).
  uint8_t TextKind = 0;
  // 0 no border lines, 1 on the cell's background, 2 one to two pixels outside it.
  uint8_t BorderMode = 0;
  TColor BorderColor = 0;
  TColor HatchColor = clNoHatch;  // any other colour hatches the cell
  int FixedRowCount = 0;
  QSet<int> HiddenColumns;
  int LastColumn = -1;
  int SortedColumn = -1;
  QString SortColumnName;
  uint8_t SortKind = 1;
  bool SortAscending = true;
  int ScrollBarWidth = 0;
  QStringList SelectedKeys;
  bool Raised = false;
  TGridDrawState CellState = 0;
  int TitleRow = -1;
  bool RowsOverflow = false;

  // Per-cell marks, cleared by Reset: a light grey outline round the background
  // (Framed), a line of that pen width along the top of the background (TopLine)
  // and along the bottom of the cell (UnderLine), each in its own colour.
  bool Framed = false;
  int TopLine = 0;
  TColor TopLineColor = clBlack;
  int UnderLine = 0;
  TColor UnderLineColor = clBlack;
};
