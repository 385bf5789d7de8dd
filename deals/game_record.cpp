/*
 * Stores one bridge game read from tagged text and the shared tables and helpers used to read and
 * write it. SplitDelimitedText feeds ScoreValue and its score and percentage wrappers. ParseDeal
 * turns the Deal text into per-seat suit masks and card counts, which CheckDeal, NthHighestRank
 * and CardMissing read. The double-dummy table travels as text with one character per seat and
 * strain, packed and unpacked by the DDTable helpers. ClearGame must run between games because
 * several members are added to rather than replaced, and ResetGameRecordGlobals returns the shared
 * globals to their starting values.
 */
#include "deals/game_record.h"

#include "core/cards.h"
#include "core/play_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Tag names indexed by the tp tag codes; GameColumnList reads this array by those codes, so its
// order has to follow the enum.
const std::array<QString, PBNKeyCount> TagNames = {"Heading",      "ID",
                                                   "Event",        "Site",
                                                   "Date",         "Board",
                                                   "West",         "North",
                                                   "East",         "South",
                                                   "Dealer",       "Vulnerable",
                                                   "Deal",         "Scoring",
                                                   "Declarer",     "Contract",
                                                   "Result",       "Auction",
                                                   "Play",         "Room",
                                                   "Score",        "ScoreIMP",
                                                   "ScoreMP",      "ScorePercentage",
                                                   "Inc",          "OptimumResult",
                                                   "OptimumScore", "OptimumResultTable",
                                                   "Lead",         "Data"};

// Each tag from tpEvent through tpDDLead is written as ',' + Prefix + name, so a non-empty result
// starts with a comma and can be appended straight after an existing column list.
QString GameColumnList(const QString& Prefix) {
  QString columns;
  for (int k = tpEvent; k <= tpDDLead; ++k) columns += QLatin1Char(',') + Prefix + TagNames[size_t(k)];
  return columns;
}

// Column names indexed by tCols code; the last entry is an end marker, and ScoreColumnTitles holds
// the short header for the same index.
const std::array<QString, ScoreColumnCount> ScoreColumnNames = {"Contract",
                                                                "Declarer",
                                                                "Result",
                                                                "Score_NS",
                                                                "Score_EW",
                                                                "MP_NS",
                                                                "MP_EW",
                                                                "IMP_NS",
                                                                "IMP_South",
                                                                "IMP_EW",
                                                                "Lead",
                                                                "Made",
                                                                "Scores",
                                                                "Score",
                                                                "Matchpoints",
                                                                "MP_South",
                                                                "MP_East",
                                                                "Names",
                                                                "Name",
                                                                "Names_NS",
                                                                "Names_EW",
                                                                "PlayerID",
                                                                "PlayerID_North",
                                                                "PlayerID_East",
                                                                "PlayerID_South",
                                                                "PlayerID_West",
                                                                "PairID_NS",
                                                                "PairID_EW",
                                                                "Pairs",
                                                                "Pair",
                                                                "PairID",
                                                                "Section",
                                                                "Rank",
                                                                "Table",
                                                                "NrBoards",
                                                                "Club",
                                                                "Direction",
                                                                "TotalScoreMP",
                                                                "TotalScoreIMP",
                                                                "TotalPercentage",
                                                                "Strata",
                                                                "Place",
                                                                "Pris",
                                                                "HandicapPercentage1",
                                                                "HandicapPercentage2",
                                                                "ScoreHandicap",
                                                                "RankWithoutHcp",
                                                                "TotalScoreMPWithoutHcp",
                                                                "TotalPercentageWithoutHcp",
                                                                "?END?"};

// Short titles parallel to ScoreColumnNames: both arrays have ScoreColumnCount entries and must
// keep the same order, or a column gets the wrong header.
const std::array<QString, ScoreColumnCount> ScoreColumnTitles = {
    "Bid",      "Dec",         "Result",    "NS",       "EW",     "MP_NS", "MP_EW", "IMP_NS", "IMPs",
    "IMP_EW",   "Lead",        "Made",      "Scores",   "Score",  "MP",    "MP_NS", "MP_EW",  "Names",
    "Name",     "Names_NS",    "Names_EW",  "#",        "N#",     "E#",    "#S",    "W#",     "NS #",
    "EW #",     "Pairs",       "Pair",      "#",        "Sct",    "Rnk",   "Tbl",   "Bds",    "Club",
    "Dir",      "Tot_MP",      "Tot_IMP",   "Tot_%",    "Strata", "Place", "Pris",  "Hcp-1",  "Hcp-2",
    "Hcp-Pair", "Rank no Hcp", "MP no Hcp", "% no Hcp", "?End?"};

const std::array<QString, TTSTCodeCount> TTSTNames = {
    "pairid_ns",    "pairid_ew",       "pairid",   "playerid", "rank", "section", "table", "direction",
    "totalscoremp", "totalpercentage", "nrboards", "club",     "name", "name1",   "name2"};

// Rejects codes 21, 33, 35 and 43 upward. By position in ScoreColumnNames, these are PlayerID,
// Table, Club, and everything from HandicapPercentage1 to the end marker.
bool IsRetainedColumn(tCols code) {
  const int c = code;
  return c < 21 || (c >= 22 && c <= 32) || c == 34 || (c >= 36 && c <= 42);
}

// Resetting only sets this pointer back to null; the record it pointed to is not deleted here.
TFillRecord* CurrentGame = nullptr;
// FilterCodeCount characters plus the two surrounding quotes, e.g. 12 when there are 10 filter
// codes.
const int32_t FilterCodesWidth = int32_t(QString('"' + QString(FilterCodeCount, '_') + '"').size());
std::array<QString, FilterCodeCount> CategoryLabelLists;
std::array<QString, 25> DDBiddingLabels;
int32_t FixedScoreRow = -1;
int32_t FixedScoreColumn = -1;

// FilterCodesWidth and the name tables are constants and stay as they are; only the mutable
// globals go back to their starting values.
void ResetGameRecordGlobals() {
  CurrentGame = nullptr;
  CategoryLabelLists.fill(QString());
  DDBiddingLabels.fill(QString());
  FixedScoreRow = -1;
  FixedScoreColumn = -1;
}

// ---------------------------------------------------------------------------

void TWrappedList::Add(const QString& text, std::unique_ptr<ObjWrapper> object) {
  // The list takes ownership of the object; the text is stored whole so that a "name=value" entry
  // can later be found by IndexOfName and read by Value.
  entries_.push_back({text, std::move(object)});
}

// Compares the part before the first '=' case-insensitively and returns the first match. Unlike
// the QStringList overload, an entry without '=' can match by its whole text.
int TWrappedList::IndexOfName(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (NameOfEntry(entries_[size_t(i)].text).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TWrappedList::Value(const QString& name) const {
  const int i = IndexOfName(name);
  return i < 0 ? QString() : ValueOfEntry(entries_[size_t(i)].text);
}

// Stable sort on the whole entry text, ignoring case: texts equal apart from case keep their
// insertion order, and each owned object moves with its text.
void TWrappedList::Sort() {
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
  });
}

// Copies only the texts; the wrapped objects stay owned by the list.
QStringList TWrappedList::Texts() const {
  QStringList texts;
  texts.reserve(Count());
  for (const Entry& e : entries_) texts << e.text;
  return texts;
}

// Splits at the first '=', so "a=b=c" has name "a" and value "b=c"; with no '=' the whole entry is
// the name and ValueOfEntry gives an empty string.
QString NameOfEntry(const QString& entry) {
  const int p = entry.indexOf('=');
  return p < 0 ? entry : entry.left(p);
}

QString ValueOfEntry(const QString& entry) {
  const int p = entry.indexOf('=');
  return p < 0 ? QString() : entry.mid(p + 1);
}

// Returns the first entry whose name matches, ignoring case, or -1.
int IndexOfName(const QStringList& list, const QString& name) {
  for (int i = 0; i < list.size(); ++i) {
    const QString& e = list[i];
    const int p = e.indexOf('=');
    // An entry without "=" has no name: it never matches.
    if (p >= 0 && QStringView(e).left(p).compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// An absent name and an empty value both give an empty string, so callers cannot tell the two
// apart.
QString ListValue(const QStringList& list, const QString& name) {
  const int i = IndexOfName(list, name);
  return i < 0 ? QString() : ValueOfEntry(list[i]);
}

// Splits CSV-like text. Blanks (characters up to ' ') around items are dropped and also end an
// unquoted item, so with ',' the text "EW 420" yields "EW" and "420", while "a,,b" yields "a", ""
// and "b". A quoted item reads a doubled quote as one quote, and a missing closing quote runs it
// to the end. A trailing ',' adds one empty item ("a," gives "a" and ""). With a space delimiter,
// trailing blanks add nothing, and blank-only text gives an empty list.
QStringList SplitDelimitedText(const QString& text, QChar delimiter) {
  QStringList items;
  const int n = int(text.size());
  // A blank delimiter is just one more blank; a control-character delimiter is not.
  auto isBlank = [&](int p) {
    return text[p].unicode() <= ' ' && (text[p] != delimiter || delimiter == QChar(' '));
  };
  int p = 0;
  while (p < n && isBlank(p)) ++p;
  while (p < n) {
    QString item;
    if (text[p] == '"') {
      ++p;
      while (p < n) {
        if (text[p] == '"') {
          // Inside quotes, "" stands for one quote character, so the quoted text a""b becomes a"b.
          if (p + 1 < n && text[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
      // Text glued to a closing quote belongs to the same item.
      while (p < n && text[p] != delimiter && !isBlank(p)) item += text[p++];
    } else {
      const int start = p;
      while (p < n && text[p] != delimiter && !isBlank(p)) ++p;
      item = text.mid(start, p - start);
    }
    items << item;
    while (p < n && isBlank(p)) ++p;
    if (p < n && text[p] == delimiter) {
      ++p;
      while (p < n && isBlank(p)) ++p;
      // Only a delimiter followed by nothing but blanks reaches the end here, and it stands for
      // one last empty item.
      if (p >= n) items << QString();
    }
  }
  return items;
}

// Encodes a trick count as one character: 0-9 as digits, 10-13 as 'A'-'D' (11 gives 'B'), larger
// values clamped to 'D', and any negative value as '-'.
QChar DDTableChar(int AValue) {
  if (AValue < 0) return QLatin1Char('-');
  return AValue <= 9 ? QChar('0' + AValue) : QChar('A' + std::min(AValue, 13) - 10);
}

// Writes one character per entry, seat by seat, in the same 5 * seat + strain order that
// DDTableDigit and ParseDDTable read back.
QString PackDDTable(const TDDTable& ATable) {
  QString text;
  text.reserve(DDTableTextLength);
  for (const auto& seat : ATable)
    for (const int32_t value : seat) text += DDTableChar(value);
  return text;
}

// Accepts only '0'-'9' and upper-case 'A'-'D'; '-' and anything else give -1, so a count above 13
// packed as 'D' comes back as 13.
int32_t DDTableCharValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'D') return u - 'A' + 10;
  return -1;
}

// ---------------------------------------------------------------------------

TFillRecord::TFillRecord() {
  // Only tags tpEvent through tpDDLead start as "?"; tags outside that range keep their default
  // empty value.
  for (int k = tpEvent; k <= tpDDLead; ++k) Tags[size_t(k)] = "?";
  FilterCodes.fill('-');
  ScoreColumns.fill(tcEnd);
  RowColumns.fill(tcEnd);
  for (auto& trick : PlayTable) trick.fill("-");
}

TFillRecord::~TFillRecord() = default;

// Returns every per-game member to the state of an empty game: tag fields become "?", while ID and
// the name and result strings become empty. ParseDDTable keeps the old table on bad text and
// AddParticipant appends, so skipping this call mixes games. FixedPlayerName is not touched, so
// the chosen bottom player carries over from game to game.
void TFillRecord::ClearGame() {
  DealValid = false;
  DefenderSacrifice = WeDeclare = HasScoreTable = false;
  BottomName.clear();
  PartnerName.clear();
  LHOName.clear();
  RHOName.clear();
  ID.clear();
  for (QString* f : {&Event,
                     &Site,
                     &Date,
                     &Board,
                     &West,
                     &North,
                     &East,
                     &South,
                     &Dealer,
                     &Vulnerable,
                     &Deal,
                     &Scoring,
                     &Declarer,
                     &Contract,
                     &Result,
                     &Auction,
                     &Play,
                     &Room,
                     &Score,
                     &ScoreIMP,
                     &ScoreMP,
                     &ScorePercentage,
                     &OptimumResult,
                     &OptimumScore,
                     &OptimumResultTable,
                     &Lead})
    *f = "?";
  ResultText.clear();
  FixedPlayerID.clear();
  ParContractText.clear();
  DeclarerScore = DeclarerDDTricks = ParScore = DeclarerPar = 0;
  DDBiddingClass = DDBidding = -1;
  OvercallJump = BottomScore = ScoreNSValue = IDNumber = BottomPar = 0;
  ParTricks = DoubledState = TricksMade = DDTricksNow = 0;
  IMPValue = PercentNS = 0;
  Participants.Clear();
  ParticipantIDs.clear();
  ClubValues.clear();
  AuctionCalls.clear();
  PlayItems.clear();
  WorkList1.clear();
  WorkList2.clear();
  WorkList3.clear();
  SortedParticipantIDs.clear();
  TotalValues.clear();
  ColumnTitles.Clear();
  BoardScoreRows.clear();
  TableIDs.clear();
  DataValues.clear();
  BottomPartner = OpenerSeat = LeaderSeat = 0;
  DealerSeat = DeclarerSeat = ParDeclarer = BottomSeat = OvercallerSeat = PlayDeclarer = ResponderSeat = 0;
  ContractCode = PlayContractCode = ContractBid = 38;
  ParContractCode = ParBid = 2;
  OpeningBid = CurrentCall = OvercallBid = LastBid = 2;
  // Tags is emptied before the loop so that tags outside tpEvent..tpDDLead end up empty instead of
  // holding the previous game's text.
  Tags = {};
  for (int k = tpEvent; k <= tpDDLead; ++k) Tags[size_t(k)] = "?";
  ClosedRoom = false;
  TrumpStrain = Strain = 4;
  Level = 0;
  VulCode = 0;
  MPScoring = false;
  LeadCard = 0;
  PlayHistory = {};
  Names = {};
  ClearHands();
  FilterCodes.fill('-');
  ScoreComputed = false;
  for (auto& trick : PlayTable) trick.fill("-");
  ClearDDTable();
  ShownPoints = {};
  ZarPoints = {};
  ScoreColumns.fill(tcEnd);
  RowColumns.fill(tcEnd);
  SideBestScore = SideTopScore = DDContractScore = SidePar = {};
  SideBestBid = SideTopBid = SideBestSeat = {};
  TrickLeaders = TrickWinners = {};
}

// Hand texts, masks and counts are cleared together; ParseDeal adds to the masks and counts, so
// all three must start from zero.
void TFillRecord::ClearHands() {
  Hands = {};
  CardMasks = {};
  CardCounts = {};
}

void TFillRecord::ClearDDTable() { DDTable = {}; }

int32_t TFillRecord::DDTableDigit(uint8_t Seat, uint8_t Strain) const {
  // Reads the packed text, not DDTable: a text of the wrong length, an out-of-range seat or
  // strain, or a character that is not a trick count gives -1. Seat 2, strain 3 reads character
  // 13.
  if (OptimumResultTable.size() != DDTableTextLength || Seat > 3 || Strain > 4) return -1;
  return DDTableCharValue(OptimumResultTable[5 * Seat + Strain]);
}

void TFillRecord::ParseDDTable() {
  // A text of the wrong length leaves DDTable as it was; only ClearDDTable, through ClearGame,
  // empties it.
  if (OptimumResultTable.size() != DDTableTextLength) return;
  for (uint8_t s = 0; s < 4; ++s)
    for (uint8_t k = 0; k < 5; ++k) DDTable[s][k] = DDTableDigit(s, k);
}

// Returns the better of the seat and its partner in the strain and reports which one in BestSeat;
// a tie keeps the given seat. Seat is reduced to its low two bits (5 becomes 1), and a strain
// above 4 gives 0 with BestSeat still set. Own 8 and partner 10 give 10, with BestSeat set to the
// partner.
int32_t TFillRecord::SideDDTricks(uint8_t Seat, uint8_t Strain, uint8_t& BestSeat) const {
  BestSeat = Seat & 3;
  if (Strain > 4) return 0;
  const uint8_t partner = uint8_t(Partner(BestSeat));
  const int32_t own = DDTable[BestSeat][Strain];
  const int32_t other = DDTable[partner][Strain];
  if (other > own) {
    BestSeat = partner;
    return other;
  }
  return own;
}

// Masks hold one bit per rank from 2 to 14, so scanning from bit 14 down meets the cards from the
// highest. For bits 14, 12 and 5, N = 2 gives 12; N = 4 fails the count check and gives 2, as bad
// seats and suits do.
uint8_t TFillRecord::NthHighestRank(uint8_t Seat, uint8_t Suit, int32_t N) const {
  if (Seat > 3 || Suit > 3 || N < 1 || CardCounts[Seat][Suit] < N) return 2;
  const int32_t mask = CardMasks[Seat][Suit];
  int found = 0;
  for (int rank = 14; rank >= 2; --rank)
    if (mask & (1 << rank))
      if (++found == N) return uint8_t(rank);
  return 2;  // counts and mask disagree: answer as for a short suit
}

// CardText is a suit letter followed by a rank character. The rank is its position in
// "123456789TJQKA" plus one, so 'T' is 10 and 'A' is 14, matching the mask bits. Text shorter than
// two characters counts as not missing, while '1' or an unknown rank character counts as missing.
bool TFillRecord::CardMissing(uint8_t Seat, const QString& CardText) const {
  if (CardText.size() < 2) return false;
  const int suit = StrainFromChar(CardText.left(1));
  // "N" or an unknown letter names no suit a hand can hold; indexing with it
  // would read past the masks.
  if (suit > 3 || Seat > 3) return true;
  const int rank = int(QStringView(u"123456789TJQKA").indexOf(CardText[1])) + 1;
  if (rank < 2) return true;
  return (CardMasks[Seat][suit] & (1 << rank)) == 0;
}

bool TFillRecord::DefendersOnPlay() const { return SideParity(SeatToPlay, DeclarerSeat) != 0; }

// Stores Value as a letter counted from 'A' (0 gives 'A', 3 gives 'D'); codes outside the array
// are ignored, and codes never set stay '-'.
void TFillRecord::SetFilterCode(tFilterCode Code, int32_t Value) {
  if (Code < 0 || Code >= FilterCodeCount) return;
  FilterCodes[size_t(Code)] = QChar(char16_t('A' + Value));
}

// The sixteen fields in the array go to sixteen consecutive tags starting at tpID, so their order
// must follow the tag enum. The remaining fields are set one by one, and tags not named here keep
// their previous text.
void TFillRecord::FieldsToTags() {
  const QString* fields[] = {&ID,    &Event,  &Site,       &Date, &Board,   &West,     &North,    &East,
                             &South, &Dealer, &Vulnerable, &Deal, &Scoring, &Declarer, &Contract, &Result};
  for (int i = 0; i < 16; ++i) Tags[size_t(tpID + i)] = *fields[i];
  Tags[tpAuction] = Auction;
  Tags[tpPlay] = Play;
  Tags[tpRoom] = Room;
  Tags[tpScore] = Score;
  Tags[tpScoreIMP] = ScoreIMP;
  Tags[tpScoreMP] = ScoreMP;
  Tags[tpScorePct] = ScorePercentage;
  Tags[tpOptResult] = OptimumResult;
  Tags[tpOptScore] = OptimumScore;
  Tags[tpOptTable] = OptimumResultTable;
  Tags[tpDDLead] = Lead;
}

// With two or more items, the second is the number and a first item of exactly "EW" flips its
// sign: "EW 620" gives -620, while "NS 620" and "620" give 620. Unreadable or non-finite numbers,
// and a lone "EW", give 0.
double TFillRecord::ScoreValue(const QString& Text) {
  if (Text.isEmpty()) return 0;
  const QStringList items = SplitDelimitedText(Text, ',');
  if (items.isEmpty()) return 0;
  bool ok = false;
  double v = DotFormat().toDouble(items.size() >= 2 ? items[1] : items[0], &ok);
  if (!ok || !std::isfinite(v)) return 0;
  if (items.size() >= 2 && items[0] == "EW") v = -v;
  return v;
}

// std::nearbyint under the default rounding mode sends halves to the even neighbour, so 2.5 gives
// 2 and 3.5 gives 4.
int32_t TFillRecord::ScoreNS(const QString& Text) {
  const double v = std::nearbyint(ScoreValue(Text));
  // A score outside the integer range is garbage in a file, not a score.
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) return 0;
  return int32_t(v);
}

double TFillRecord::ScoreFloat(const QString& Text) { return ScoreValue(Text); }

// Turns a percentage to the NS view after dropping '%'. "EW 40%" reads as -40 and becomes 60, "EW
// 0%" reads as zero and becomes 100, and "55.5%" stays 55.5.
double TFillRecord::PercentValue(const QString& Text) {
  QString t = Text;
  t.remove('%');
  const double v = ScoreValue(t);
  if (v < 0) return v + 100;
  if (v == 0 && Text.contains("EW")) return 100;
  return v;
}

// When the text has a ';', only the part before it counts and must be exactly "MP" or
// "MatchPoints": "MP;Butler" passes but "MPs;x" does not. Without a ';', any text starting with
// "MP", such as "MPs", passes.
bool TFillRecord::IsMPScoring() const {
  const int p = Scoring.indexOf(';');
  if (p >= 0) {
    const QString head = Scoring.left(p);
    return head == "MP" || head == "MatchPoints";
  }
  return Scoring.startsWith("MP") || Scoring == "MatchPoints";
}

// Looks for the name among Names first, ignoring case; failing that, it tries the text as a seat
// name through IndexOfStr over SeatNames, and anything else gives South.
uint8_t TFillRecord::FixedPlayerSeat() const {
  // With no bottom player named, an empty name field must not pass for him.
  if (!FixedPlayerName.isEmpty())
    for (uint8_t s = 0; s < 4; ++s)
      if (Names[s].compare(FixedPlayerName, Qt::CaseInsensitive) == 0) return s;
  const int seat = IndexOfStr(FixedPlayerName, QStringList(SeatNames.begin(), SeatNames.end()));
  return seat >= 0 ? uint8_t(seat) : uint8_t(::South);
}

// Fills one side's two name slots. A prefix of one or two characters before '-' is dropped
// ("12-Ann;Bob" gives Ann and Bob), then ';' or else '&' separates the names. Otherwise the text
// is a ParticipantIDs key whose partner is the next entry, so AddParticipant must add partners one
// after the other. An unknown key leaves the first name empty and puts the whole text second.
void TFillRecord::SplitPairNames(const QString& Text, bool EW) {
  if (Text.isEmpty()) return;
  QString t = Text;
  const int dash = int(t.indexOf('-'));
  if (dash == 1 || dash == 2) t.remove(0, dash + 1);
  QString first, second;
  int sep = int(t.indexOf(';'));
  if (sep < 0) sep = int(t.indexOf('&'));
  if (sep >= 0) {
    first = t.left(sep);
    second = t.mid(sep + 1);
  } else {
    const int i = IndexOfName(ParticipantIDs, t);
    if (i >= 0) {
      first = ValueOfEntry(ParticipantIDs[i]);
      // The partner is the next entry; a pair ID at the end of the list has none.
      if (i + 1 < ParticipantIDs.size()) second = ValueOfEntry(ParticipantIDs[i + 1]);
    } else {
      second = t;
    }
  }
  // Both slots of the side are written even when one name is empty, replacing whatever was there.
  Names[EW ? 1 : 0] = first;
  Names[EW ? 3 : 2] = second;
}

// Records the participant as "Key=Name" in ParticipantIDs and SortedParticipantIDs, and as
// "Name=Key" in Participants with a wrapper carrying Value, so TWrappedList::IndexOfName finds it
// by name. An empty name adds nothing; duplicate keys are kept, and IndexOfName returns the first.
void TFillRecord::AddParticipant(const QString& Key, const QString& Name, int32_t Value) {
  if (Name.isEmpty()) return;
  ParticipantIDs << Key + '=' + Name;
  auto object = std::make_unique<ObjWrapper>();
  object->Value = Value;
  Participants.Add(Name + '=' + Key, std::move(object));
  SortedParticipantIDs << Key + '=' + Name;
}

// Uppercases the text into Deal and checks its shape: a seat letter, then ':', a non-blank third
// character, and at least 69 characters. Then it fills masks and counts. A true result means only
// that the shape passed; CheckDeal decides whether the cards form a full deal.
bool TFillRecord::ParseDeal(const QString& DealText) {
  ClearHands();
  Deal = DealText.toUpper();
  const QString& text = Deal;
  if (text.isEmpty() || text == "?" || !StartsWithSeatLetter(text) || text.size() < 69 || text[1] != ':' ||
      text[2] == ' ')
    return false;
  const int first = SeatFromText(text);
  // The dealer comes from the deal's first seat only while no Dealer tag has been read.
  if (Dealer == "?") DealerSeat = uint8_t(first);
  // Starting one seat back lets the ':' at index 1 advance to the seat named by the first letter.
  int seat = PrevSeat(first);
  int suit = spade;
  int cards = 0;
  // Reading stops after 52 cards; any later characters are ignored.
  for (int p = 1; p < text.size() && cards < 52; ++p) {
    const QChar c = text[p];
    if (c == ' ' || c == ':') {
      seat = NextSeat(seat);
      // Keeps the 16 characters after the separator as the raw hand text; they are not checked
      // here.
      Hands[size_t(seat)] = text.mid(p + 1, 16);
      suit = spade;
    } else if (c == '.') {
      --suit;
    } else if (suit >= club) {  // a fifth suit of a hand has nowhere to go
      // RankBit is added, not or-ed, so a rank given twice in one suit spoils the mask sum, which
      // CheckDeal then rejects.
      CardMasks[size_t(seat)][size_t(suit)] += RankBit(QString(c));
      ++CardCounts[size_t(seat)][size_t(suit)];
      ++cards;
    }
  }
  return true;
}

// A valid deal has each suit's masks together holding every rank from 2 to 14 exactly once, and
// each seat holding 13 cards.
bool TFillRecord::CheckDeal() {
  // Whatever the Deal tag holds, no hand of the game loaded before may stay.
  ClearHands();
  if (Deal.isEmpty() || Deal == "?" || !ParseDeal(Deal)) return false;
  constexpr int32_t kAllRanks = 32764;  // bits 2..14
  for (int suit = 0; suit < 4; ++suit) {
    int32_t sum = 0, all = 0;
    for (int seat = 0; seat < 4; ++seat) {
      sum += CardMasks[size_t(seat)][size_t(suit)];
      all |= CardMasks[size_t(seat)][size_t(suit)];
    }
    // The sum alone would pass a card held twice in place of a missing one
    // (two 2s weigh as much as one 3).
    if (sum != kAllRanks || all != kAllRanks) return false;
  }
  // Complete suits alone would still pass a 14-12 split of cards between seats; the per-seat count
  // rejects it.
  for (int seat = 0; seat < 4; ++seat) {
    int count = 0;
    for (int suit = 0; suit < 4; ++suit) count += CardCounts[size_t(seat)][size_t(suit)];
    if (count != 13) return false;
  }
  return true;
}
