/*
 * Defines the program-wide open deal file pointer, the two room names and the deal-file message
 * texts, and fills those texts with English during this file's static initialization, so they hold
 * values before any language is set.
 */
#include "deals/deal_file_globals.h"

// Null until an owner opens a deal file and assigns it here.
TBridgeINI* DealFile = nullptr;
const std::array<QString, 2> RoomNames = {QStringLiteral("Open"), QStringLiteral("Closed")};

QString TrAppend;
QString TrDealAppended;
QString TrOnlyFileType;
QString TrFileWritten;
QString TrReplaceFile;
QString TrBadBids;
QString TrWritingSQL;
QString TrConvertingSQL;

// Assigns every text anew, so a call also undoes any translation set earlier.
void ResetDealFileTexts() {
  TrAppend = QStringLiteral("Append to the end of this file:");
  TrDealAppended = QStringLiteral("Deal(s) appended to file");
  TrOnlyFileType = QStringLiteral("Only .sql or .pbn file types are allowed");
  TrFileWritten = QStringLiteral("PBN file written");
  TrReplaceFile = QStringLiteral("Replace this existing file");
  TrBadBids = QStringLiteral("Illegal Bid - file not updated.");
  TrWritingSQL = QStringLiteral("Writing SQL file");
  TrConvertingSQL = QStringLiteral("Converting to SQL");
}

namespace {
// The texts hold their English values from the start, before any language is set.
[[maybe_unused]] const bool kTextsSet = (ResetDealFileTexts(), true);
}  // namespace
