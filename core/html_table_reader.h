// Reads one HTML score table into a grid of plain cell texts and a row of column
// headers. A small tag scanner of its own: it knows the tags of rows and cells only.
#pragma once

#include <QString>
#include <array>

constexpr int HTMLGridRows = 51;  // rows 0..49 are filled; row 50 never is
constexpr int HTMLGridCols = 16;

using tHTMLgrid = std::array<std::array<QString, HTMLGridCols>, HTMLGridRows>;  // [row][column]
using tHeaders = std::array<QString, HTMLGridCols>;

// The last table read. ReadHTMLTable clears HTMLHeaders but not HTMLGrid: cells the
// table does not fill keep older texts, so read only rows below the returned count.
extern tHTMLgrid HTMLGrid;
extern tHeaders HTMLHeaders;

// Fills HTMLHeaders and HTMLGrid from the HTML of one table and returns the number of
// data rows. Cells beyond the grid are dropped; "Too many cols or rows" is said once
// per table, not once per cell.
int ReadHTMLTable(const QString& Html);

// A cell's plain text: tags removed, line breaks as blanks, runs of blanks single,
// trimmed.
QString CellText(const QString& Raw);

// HTMLGrid[Row][Col], or an empty text outside the grid (for callers that look one
// column to the right of the last).
QString HTMLCell(int Row, int Col);

// Empties every cell of HTMLGrid.
void ClearHTMLGrid();
// Empties HTMLGrid and HTMLHeaders: the globals of this reader as at start-up.
void ResetHTMLTableGlobals();
