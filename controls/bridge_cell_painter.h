// The one painter of every grid cell and title: background, text (with suit
// symbols, numbers, dates or a check box) and decorations (sort arrow, raised frame,
// border lines, marks), all from the cell's TFormatOptions. Windows never paint a
// cell themselves; they fill the format record in their OnGetCellFormat handler.
#pragma once

#include "controls/format_options.h"

#include <QString>

class QFont;
class QPainter;
class QPaintDevice;
class QRect;

// Splits AText at the first ASep: without one, AFirst is the whole text (untrimmed)
// and ASecond empty; with one, both parts lose leading and trailing characters
// below 33.
void SplitCellText(const QString& AText, QString& AFirst, QString& ASecond, const QString& ASep);

// Width of AText in Font with suit markup measured as symbols; of the wider part
// when ASep splits it in two.
int CellTextWidth(const QFont& Font, const QString& AText, const QString& ASep,
                  const QPaintDevice* Device = nullptr);

// The text DrawBridgeCell writes for AText under AFormat's TextKind: a bridge text
// gets its suit marker and translated seat letters, a number its thousands
// separators and decimals, a day number its date.
QString BridgeCellText(const QString& AText, const TFormatOptions& AFormat);

// Paints one cell. ARect is the text rectangle inside the cell, 3 pixels in from its
// left and right edges as the grids pass it; the background is filled out to the
// cell's edges, so the caller clips to the cell.
void DrawBridgeCell(QPainter& ACanvas, int ACol, int ARow, const QRect& ARect, TGridDrawState AState,
                    const QString& AText, const TFormatOptions& AFormat);
