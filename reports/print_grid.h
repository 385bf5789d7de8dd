// Printing the hand-record worksheet: two deals to a page (a page starts at each "."
// in column 0), cells in the grid font at 8 points, red diamonds and hearts, thick
// borders as bars. The pages go to a PDF file the user names.
#pragma once

#include <QString>

class QPagedPaintDevice;
class Worksheet;

// Prints Sheet on Device, which must be at 600 dots per inch and not yet painted on.
// Title heads each page with "Page n" at its right. False when the device cannot be
// painted on.
bool PrintGrid(const Worksheet& Sheet, QPagedPaintDevice& Device, const QString& Title);

// Prints Sheet to the PDF file FileName on A4 paper, or Letter where the user's locale
// measures in inches. The file is written whole beside FileName and renamed over it,
// so a failure leaves an older file as it was. False with ErrorText saying why.
bool PrintWorksheetToPdf(const Worksheet& Sheet, const QString& FileName, const QString& Title,
                         QString* ErrorText = nullptr);

// The font family that printed and shown hand records use.
QString HandRecordFontFamily();
