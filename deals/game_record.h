// The game record: one row of table Game in memory, with everything derived
// from it (hands, auction, play, double-dummy table, contract, par, scores,
// the event's score tables and the category codes of the Player table).
//
// One record is reused for every game loaded into it: fields that a game does
// not set keep the previous game's values. Callers test DealValid and the
// fields the current game fills; code that builds a new game from scratch
// (importers, the custom dealer) calls ClearGame() first.
#pragma once

#include "core/bridge_types.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SqlQuery;

// ---------------------------------------------------------------------------
// Tags. Ordinals tpID..tpDDLead are the columns of table Game in this order.
enum tPBNKey : int {
  tpHeading,
  tpID,
  tpEvent,
  tpSite,
  tpDate,
  tpBoard,
  tpWest,
  tpNorth,
  tpEast,
  tpSouth,
  tpDealer,
  tpVulnerable,
  tpDeal,
  tpScoring,
  tpDeclarer,
  tpContract,
  tpResult,
  tpAuction,
  tpPlay,
  tpRoom,
  tpScore,
  tpScoreIMP,
  tpScoreMP,
  tpScorePct,
  tpInc,
  tpOptResult,
  tpOptScore,
  tpOptTable,
  tpDDLead,
  tpData
};
inline constexpr int PBNKeyCount = 30;
using tGameRecord = std::array<QString, PBNKeyCount>;
// Each key's text, which is also its column name in table Game; "Data" marks
// keys that go to table Data, "Heading" is no column.
extern const std::array<QString, PBNKeyCount> TagNames;
// The columns of table Game after ID, each as ",Prefix" + name (Prefix "g." for an alias).
QString GameColumnList(const QString& Prefix);

// ---------------------------------------------------------------------------
// The 47 statistic categories of the Player table's FilterCodes column.
enum tFilterCode : int {
  tfcWho,
  tfcScores,
  tfcDeclarer,
  tfcPGS,
  tfcMade,
  tfcDbl,
  tfcIMPs,
  tfcWhere,
  tfcPartners,
  tfcOpponents,
  tfcOpens,
  tfcBids,
  tfcOpenPos,
  tfcVul,
  tfcDecVul,
  tfcFinalDec,
  tfcContract,
  tfcResult,
  tfcOC,
  tfcOCType,
  tfcOCDec,
  tfcSeat,
  tfcOHCP,
  tfcOZar,
  tfcRHCP,
  tfcOLenC,
  tfcOLenD,
  tfcOLenH,
  tfcOLenS,
  tfcRlenC,
  tfcRlenD,
  tfcRlenH,
  tfcRlenS,
  tfcOFFHCP,
  tfcLeadSuit,
  tfcDDLead,
  tfcLeadNT,
  tfcLen,
  tfcLeadType,
  tfcIMPtable,
  tfcAuction,
  tfcPass,
  tfcPrior,
  tfcLater,
  tfcOurResult,
  tfcDDBidding,
  tfcDDPlay
};
inline constexpr int FilterCodeCount = 47;

// ---------------------------------------------------------------------------
// Column codes of the event's score tables (PBN vocabulary). The ordinals are
// the codes the score grids keep; never reorder.
enum tCols : uint8_t {
  tcContract,
  tcDec,
  tcResult,
  tcScore_NS,
  tcScore_EW,
  tcMP_NS,
  tcMP_EW,
  tcIMP_NS,
  tcIMP_S,
  tcIMP_EW,
  tcLead,
  tcMade,
  tcScores,
  tcScore,
  tcMP,
  tcMP_S,
  tcMP_E,
  tcNames,
  tcName,
  tcNames_NS,
  tcNames_EW,
  tcPlayerID,
  tcPlayerID_N,
  tcPlayerID_E,
  tcPlayerID_S,
  tcPlayerID_W,
  tcPairID_NS,
  tcPairID_EW,
  tcPairs,
  tcPair,
  tcPairID,
  tcSect,
  tcRank,
  tcTable,
  tcBoards,
  tcClub,
  trDir,
  tcTotMP,
  tcTotIMP,
  tcTotPct,
  tcStrata,
  tcPlace,
  tcPris,
  tcHCP1,
  tcHCP2,
  tcScoreHCP,
  tcRankNoHCP,
  tcMPScoreNoHCP,
  tcPctNoHCP,
  tcEnd
};
inline constexpr int ScoreColumnCount = 50;  // tcContract..tcEnd
inline constexpr int ScoreColumnSlots = 31;  // ScoreColumns[0..30]

// Columns the total-score reader looks for.
enum TTSTCode : int {
  ttPairIDNS,
  ttPairIDEW,
  ttPairID,
  ttPlayerID,
  ttRank,
  ttSection,
  ttTable,
  ttDirection,
  ttTotMP,
  ttTotPct,
  ttBoards,
  ttClub,
  ttName,
  ttName1,
  ttName2
};
inline constexpr int TTSTCodeCount = 15;

extern const std::array<QString, ScoreColumnCount> ScoreColumnNames;   // header names
extern const std::array<QString, ScoreColumnCount> ScoreColumnTitles;  // short grid titles
extern const std::array<QString, TTSTCodeCount> TTSTNames;             // lower case
// Whether board score rows keep the cells of a code.
bool IsRetainedColumn(tCols code);

// ---------------------------------------------------------------------------
// Small records hung on the record's lists.

struct TPlayedCard {
  int32_t Card = 0;  // card code, 0 none
  uint8_t Seat = 0;
};

// A number and a column code carried beside a list entry: a participant's
// number of boards (or of hands in the file), a score column's code.
class ObjWrapper {
 public:
  int32_t Value = 0;
  QString Text;
  uint8_t Column = tcEnd;
};

// A list of "name=value" texts each owning an optional ObjWrapper; clearing
// the list frees the objects. Names compare without regard to case.
class TWrappedList {
 public:
  int Count() const { return int(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }
  const QString& Text(int i) const { return entries_[size_t(i)].text; }
  ObjWrapper* Object(int i) const { return entries_[size_t(i)].object.get(); }
  void Add(const QString& text, std::unique_ptr<ObjWrapper> object = nullptr);
  void Clear() { entries_.clear(); }
  int IndexOfName(const QString& name) const;  // -1 when none
  QString Value(const QString& name) const;    // empty when none
  // Text order without regard to case; equal texts keep their order.
  void Sort();
  QStringList Texts() const;

 private:
  struct Entry {
    QString text;
    std::unique_ptr<ObjWrapper> object;
  };
  std::vector<Entry> entries_;
};

// "name=value" helpers on plain lists, names compared without regard to case.
QString NameOfEntry(const QString& entry);
QString ValueOfEntry(const QString& entry);
int IndexOfName(const QStringList& list, const QString& name);    // -1 when none
QString ListValue(const QStringList& list, const QString& name);  // empty when none

// Splits a delimited text the way PBN and score texts are written: items end
// at the delimiter or at blanks and control characters, blanks around items
// are skipped, double quotes group (a doubled quote inside is one quote), and
// a delimiter at the very end adds an empty item ("N," gives "N" and "").
QStringList SplitDelimitedText(const QString& text, QChar delimiter = QChar(','));

// ---------------------------------------------------------------------------
// Double-dummy tables: DDTable[seat][strain], strains C, D, H, S, NT.
using TDDTable = std::array<std::array<int32_t, 5>, 4>;
inline constexpr int DDTableTextLength = 20;
// The 20-character text of a table: 0..9 as digits, 10..12 "A".."C", above 12
// "D", negative "-". Seat-major, character 5 x seat + strain.
// The 20-character table text: seats N, E, S, W, each with strains C, D, H, S, NT.
QString PackDDTable(const TDDTable& ATable);
// 0..9 as digits, 10..13 as "A".."D" (more than 13 as "D"), a negative value as "-".
QChar DDTableChar(int AValue);
// One character of such a text: "0".."9" and "A".."D" give 0..13, any other -1.
int32_t DDTableCharValue(QChar c);

// ---------------------------------------------------------------------------
class TFillRecord {
 public:
  TFillRecord();
  virtual ~TFillRecord();
  TFillRecord(const TFillRecord&) = delete;
  TFillRecord& operator=(const TFillRecord&) = delete;

  // Back to the state of a new record, with every tag text and tag field "?"
  // (ID empty), no hands, no play, no table, no score tables: for code that
  // fills a fresh game into the reused record, so no value of the previous
  // game reaches the new Game row.
  void ClearGame();
  // No hands: Hands empty, CardMasks and CardCounts 0. Loading calls it before
  // it looks at the Deal tag, so a game without a valid deal shows no hands of
  // the game loaded before.
  void ClearHands();

  // Double-dummy table.
  void ClearDDTable();
  // Entry of OptimumResultTable; -1 when the text is not exactly 20 long.
  int32_t DDTableDigit(uint8_t Seat, uint8_t Strain) const;
  // DDTable from OptimumResultTable; a text of another length leaves it as it is.
  void ParseDDTable();
  // The better of Seat and its partner in Strain; BestSeat is the partner only
  // when the partner's count is strictly larger.
  int32_t SideDDTricks(uint8_t Seat, uint8_t Strain, uint8_t& BestSeat) const;

  // Cards and play.
  uint8_t NthHighestRank(uint8_t Seat, uint8_t Suit, int32_t N) const;  // 2 when short
  bool CardMissing(uint8_t Seat, const QString& CardText) const;
  bool DefendersOnPlay() const;  // SeatToPlay of the play state vs DeclarerSeat
  void SetFilterCode(tFilterCode Code, int32_t Value);

  // Copies the tag-text fields into Tags (Tags[tpInc] stays).
  void FieldsToTags();

  // Scores and names. Score texts are "NS n", "EW n" or a bare number, seen
  // from North-South; "EW" negates.
  static double ScoreValue(const QString& Text);
  static int32_t ScoreNS(const QString& Text);  // nearest, halves to even
  static double ScoreFloat(const QString& Text);
  static double PercentValue(const QString& Text);
  bool IsMPScoring() const;
  uint8_t FixedPlayerSeat() const;
  void SplitPairNames(const QString& Text, bool EW);
  void AddParticipant(const QString& Key, const QString& Name, int32_t Value);

  // The deal. ParseDeal fills Hands, CardMasks and CardCounts from a PBN deal
  // text (the seats' own masks are set from the record by LoadSeatsFromGame);
  // it clears them first, also for a text it refuses. CheckDeal: the Deal tag
  // holds 52 different cards, 13 to each seat.
  bool ParseDeal(const QString& DealText);
  bool CheckDeal();

  // Loading of a game record: defined with the loading, not here.
  bool ReadGame(const QString& ID, SqlQuery& Query);
  void FillFromRow(SqlQuery& Query);
  void ReadTags(SqlQuery& Query);
  void ParsePlay();
  bool CheckPlay(QString& BadCard, bool UseRecordMasks);
  void ContractFromAuction(uint8_t& AContractCode, QString& ContractText);
  void NormalizeAuction();
  void ReadDDTable();
  // The Part's ResultText operation; the field of that name holds its result.
  void ResultTextOf(uint8_t AContractCode, QString& Text);
  bool FollowsRecordedPlay() const;
  void PlayFromHistory();

  // Score tables of the event (deals/score_tables.cpp).
  void ReadScoreTables();
  void ReadTotalScoreTable(const QString& Text);
  void ReadScoreTable(const QString& Text);
  int32_t ReadHTMLScores(const QString& Html, QStringList& NameList);
  bool ReadBoardScores();
  void ReadHTMLScoreRow();

  // ---- fields, in the order of the game record -----------------------------
  bool DealValid = false;
  bool DefenderSacrifice = false;
  bool WeDeclare = false;
  bool HasScoreTable = false;
  bool UsePlayerTable = false;
  QString BottomName, PartnerName, LHOName, RHOName;
  QString ID, Event, Site, Date, Board, West, North, East, South, Dealer, Vulnerable, Deal, Scoring, Declarer,
      Contract, Result;
  QString ResultText;  // display result: "Pass out", contract with declarer and result, or "-"
  QString Auction, Play, Room, Score, ScoreIMP, ScoreMP, ScorePercentage;
  QString OptimumResult, OptimumScore;
  QString Lead;
  QString OptimumResultTable;  // the double-dummy table as DDTableText
  QString FixedPlayerID;
  QString ParContractText;
  int32_t DeclarerScore = 0;
  int32_t DeclarerDDTricks = 0;
  int32_t ParScore = 0;
  int32_t DeclarerPar = 0;
  int32_t DDBiddingClass = -1;
  int32_t OvercallJump = 0;
  int32_t BottomScore = 0;
  int32_t ScoreNSValue = 0;
  int32_t IDNumber = 0;
  int32_t BottomPar = 0;
  int32_t DDBidding = -1;
  int32_t ParTricks = 0;
  int32_t DoubledState = 0;
  int32_t TricksMade = 0;
  int32_t DDTricksNow = 0;
  double IMPValue = 0;
  double PercentNS = 0;
  TWrappedList Participants;                    // name=ID, each with an ObjWrapper (Value: boards)
  QStringList ParticipantIDs;                   // ID=name
  QStringList ClubValues;                       // ID=club
  QStringList AuctionCalls;                     // entry 0 the dealer's seat letter
  QStringList PlayItems;                        // entry 0 the opening leader's seat letter, then the cards
  QStringList WorkList1, WorkList2, WorkList3;  // scratch: no state between calls
  QStringList SortedParticipantIDs;             // ID=name
  QStringList TotalValues;                      // ID=total
  TWrappedList ColumnTitles;                    // short titles, ObjWrapper::Column the code
  QStringList BoardScoreRows;                   // comma-joined retained cells
  QStringList TableIDs;                         // IDs of all Game rows with the same deal
  QStringList DataValues;                       // the game's table-Data rows as key=value
  uint8_t BottomPartner = 0, OpenerSeat = 0, LeaderSeat = 0;
  uint8_t DealerSeat = 0, DeclarerSeat = 0, ParDeclarer = 0, BottomSeat = 0, OvercallerSeat = 0;
  uint8_t PlayDeclarer = 0;
  uint8_t ResponderSeat = 0;
  uint8_t ContractCode = 38;  // +36 doubled, +72 redoubled; 2 passed out, 38 none
  uint8_t PlayContractCode = 38;
  uint8_t ParContractCode = 2;
  uint8_t ContractBid = 38, ParBid = 2;
  uint8_t OpeningBid = 2, CurrentCall = 2, OvercallBid = 2, LastBid = 2;
  tGameRecord Tags;
  bool ClosedRoom = false;
  uint8_t TrumpStrain = 4;
  uint8_t Strain = 4;
  uint8_t Level = 0;
  uint8_t VulCode = 0;  // TVul
  bool MPScoring = false;
  int32_t LeadCard = 0;
  std::array<TPlayedCard, 53> PlayHistory{};
  std::array<QString, 4> Names;  // by seat N, E, S, W
  std::array<QString, 4> Hands;  // 16-character hand texts from the Deal tag
  std::array<QChar, FilterCodeCount> FilterCodes;
  bool ScoreComputed = false;
  std::array<std::array<QString, 4>, 13> PlayTable;  // [trick][seat], "-" none
  TDDTable DDTable{};
  std::array<int32_t, 4> ShownPoints{}, ZarPoints{};
  std::array<std::array<int32_t, 4>, 4> CardCounts{}, CardMasks{};  // [seat][suit]
  std::array<tCols, ScoreColumnSlots> ScoreColumns;
  std::array<tCols, ScoreColumnSlots> RowColumns;
  // Index 0 the defending side, 1 the declaring side.
  std::array<int32_t, 2> SideBestScore{}, SideTopScore{}, DDContractScore{}, SidePar{};
  std::array<uint8_t, 2> SideBestBid{}, SideTopBid{};
  std::array<uint8_t, 2> SideBestSeat{};
  std::array<uint8_t, 13> TrickLeaders{}, TrickWinners{};

 private:
  void ApplyBottomPlayerRow();
  // The last total-score table reported as unreadable (said once, not per game).
  QString reportedTotalTable_;
};

// ---------------------------------------------------------------------------
// Globals of the game record.

// The game record of the current deal. The open deal file owns it (creates it
// when it opens a file, frees it with the file) and sets this pointer; null
// while no file is open.
extern TFillRecord* CurrentGame;
// Length of a quoted FilterCodes value: a quote, 47 letters, a quote.
extern const int32_t FilterCodesWidth;
// Translated row labels per category, written by the language switch.
extern std::array<QString, FilterCodeCount> CategoryLabelLists;
extern std::array<QString, 25> DDBiddingLabels;
// Traveller line (1 = first after the header) of the bottom player's row and
// the retained cell that identified the bottom player; -1 when not found.
extern int32_t FixedScoreRow;
extern int32_t FixedScoreColumn;

// The globals above back at their start-up values: no current game (the pointer only;
// the record belongs to the open deal file), no labels, no bottom player's row.
void ResetGameRecordGlobals();
