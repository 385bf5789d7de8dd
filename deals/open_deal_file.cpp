#include "deals/open_deal_file.h"

TBridgeINI* DealFile = nullptr;
bool EscapePressed = false;
bool BatchAborted = false;
TColorProgress* MainProgressBar = nullptr;
QLabel* MainProgressLabel = nullptr;
const std::array<QString, 2> RoomNames = {QStringLiteral("Open"), QStringLiteral("Closed")};

QString TrAppend = QStringLiteral("Append to the end of this file:");
QString TrDealAppended = QStringLiteral("Deal(s) appended to file");
QString TrOnlyFileType = QStringLiteral("Only .sql or .pbn file types are allowed");
QString TrFileWritten = QStringLiteral("PBN file written");
QString TrReplaceFile = QStringLiteral("Replace this existing file");
QString TrBadBids = QStringLiteral("Illegal Bid - file not updated.");
QString TrWritingSQL = QStringLiteral("Writing SQL file");
