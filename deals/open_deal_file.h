// The open deal file: a deal database together with the game record of the current
// deal and the lists the main window shows for it. The program-wide state around it
// (the one open file, the translated texts of its messages) is in
// deal_file_globals.h; its long jobs report through core/progress_feedback.h.
#pragma once

#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "core/user_feedback.h"
#include "deals/deal_db.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

struct TOpenRequest;
class TSourceLines;

// The bidding grid's cells as texts: rows of cells, columns West, North, East, South.
using TAuctionGridCells = QList<QStringList>;

// The auction grid is laid out from the seat drawn at the bottom: left to right its
// left-hand opponent, partner, right-hand opponent and the bottom seat itself. Filling
// and saving the grid both go through these two, so they cannot disagree.
int AuctionGridColumnSeat(int BottomSeat, int Column);
int AuctionGridSeatColumn(int BottomSeat, int Seat);

// A list kept in text order without regard to case that ignores duplicates.
class TSortedStringList {
 public:
  // False when an equal text (case ignored) is there already.
  bool Add(const QString& AText);
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  const QString& At(int AIndex) const { return items_.at(AIndex); }
  int IndexOf(const QString& AText) const;  // -1 when none
  const QStringList& Texts() const { return items_; }

 private:
  QStringList items_;
};

class TBridgeINI : public TBDB {
 public:
  // Opens AFileName: a ".sql" deal file, or a PBN or LIN file converted into the deal
  // file of the same name with the extension ".sql". A conversion over an existing
  // deal file writes the new one beside it and renames it over the old one only when
  // every game was stored; on failure the old file stays as it was and the object
  // holds no open database (IsValid() False). A name of another kind or a missing
  // source is reported before any file is touched.
  TBridgeINI(const QString& AFileName, bool ACheckDuplicates);
  ~TBridgeINI() override;

  // Runs on the new, still empty deal file just before the source is read into it.
  // Tools and tests use it to put limits on the file (a full disk, for example).
  static inline std::function<void(TBridgeINI&)> ConversionStarting;

  // --- the tables of the current deal -------------------------------------------
  void FindSameDeals();
  void SaveOptimumToSameDeals();
  void GetTeamNames();
  // The team names of AGame (Data "TeamNS", "TeamEW"), the followed player's team first.
  static std::array<QString, 2> TeamNamesOf(TBDB& AFile, const TFillRecord& AGame);
  bool GetOtherTableResult();

  // --- notes and names ---------------------------------------------------------
  void LoadNotes();
  void LoadPlayNotes();
  void GetPlayerNames(const QString& AID, tPlayerNames& ANames);

  // --- the file ------------------------------------------------------------------
  void FileCaption(QString& AText) const;
  // Without AList the report is shown as a message.
  void ReportErrors(QStringList* AList);

  // --- auctions ------------------------------------------------------------------
  static bool IsAuctionEnded(const QStringList& ACalls);
  // True when a cell held an illegal call; then nothing is stored. ABottomSeat is the
  // seat the grid was laid out from: it says which seat each column holds, so the
  // first call found names the dealer.
  bool SaveAuctionGrid(const QString& AID, const TAuctionGridCells& AGrid, int ABottomSeat);

  // --- texts of PBN sections ------------------------------------------------------
  static void TableToText(const QString& ATable, QString& AText);
  static void PBNContractText(const QString& S, QString& R);

  // --- state ---------------------------------------------------------------------
  TFillRecord CurrentGame;
  bool ExportMode = false;
  bool ExportPlayerClasses = true;
  QStringList Errors;
  TSortedStringList TrickList;
  QStringList PlayNotes;

  // Kept beside the current game record for the tables of its deal.
  QString TableIDsDeal = QStringLiteral("xxx");
  int TableIndex = 0;
  QString TeamNS, TeamEW;
  std::array<QString, 2> TeamNames;
  uint8_t OtherContractCode = 38;
  uint8_t OtherDeclarer = 0;
  int32_t OtherResult = 0;

 private:
  void Convert(TOpenRequest& ARequest);
  // AProblems receives the reader's message of the lines it could not read (empty
  // when there were none); the caller shows it.
  bool ConvertPBN(TSourceLines& ASource, const TOpenRequest& ARequest, bool& AStopped, QString& AProblems);
  bool ConvertLIN(TSourceLines& ASource, const TOpenRequest& ARequest, bool& AStopped);
  void AssignRooms();
  void NameRoomsOfAllTables();

  SqlQuery notesQuery_{Connection};
  bool roomsNamed_ = false;
};

// True when S begins with '!', '=' or '?'.
bool IsAnnotation(const QString& S);
// A note text such as "(1) text" without its bracketed number.
void StripParenPrefix(const QString& S, QString& R);
