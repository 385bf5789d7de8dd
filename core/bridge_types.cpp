/*
 * Defines the constant tables and start-up globals the header declares, the locale-independent
 * number readers, and the arithmetic on seats, strains and vulnerability. ResetCoreGlobals puts
 * the translated texts and other globals back to their English defaults, and InitCoreModules calls
 * it and then builds the shared C locale once. The seat helpers work on ordinals 0..3, with a few
 * also taking 4 (nobidder). The text readers fall back to North, spade, NoBid, None or language 0
 * on text they do not know.
 */
#include "core/bridge_types.h"

const std::array<QString, 4> SeatLetters = {"N", "E", "S", "W"};
const std::array<QString, 4> SeatNames = {"North", "East", "South", "West"};
// Indexed club..spade; index 4 holds the suit markup "!N" for no trump instead of a symbol.
const std::array<QString, 5> SuitSymbols = {QString(QChar(0x2663)), QString(QChar(0x2666)),
                                            QString(QChar(0x2665)), QString(QChar(0x2660)), "!N"};
const std::array<QString, 5> StrainLetters = {"C", "D", "H", "S", "N"};
const std::array<QString, 5> StrainTexts = {"C", "D", "H", "S", "NT"};
const std::array<QString, 4> VulTexts = {"None", "NS", "EW", "All"};
const std::array<QString, LanguageCount> LanguageNames = {
    "English", "Danish",    "Norwegian", "French",    "Swedish",    "German",  "British",
    "Italian", "Icelandic", "Dutch",     "Spanish",   "Portuguese", "Turkish", "Polish",
    "Russian", "Bulgarian", "Chinese",   "Romanian",  "Czech",      "Greek",   "Serbian",
    "Finnish", "Hungarian", "Hebrew",    "NoLanguage"};
const std::array<QString, LanguageCount> LanguageCodes = {
    "en", "da", "no", "fr", "sv", "de", "gb", "it", "is", "nl", "es", "pt", "tr",
    "pl", "ru", "bg", "cn", "ro", "cz", "gr", "rs", "fi", "hu", "he", "xx"};
const std::array<QString, 10> HonourLetters = {"JQKA", "BDKE", "kDKE", "VDRA", "kDKE",
                                               "BDKA", "JQKA", "JQKA", "JQKA", "BVHA"};
// Indexed by strain 0..4. The two-colour table gives clubs and spades one colour and diamonds and
// hearts another.
const std::array<uint32_t, 5> SuitColors4 = {0x008000, 0xFF0000, 0x221CA9, 0x000000, 0x800000};
const std::array<uint32_t, 5> SuitColors2 = {0x000000, 0x221CA9, 0x221CA9, 0x000000, 0x800000};

bool IsSANTLanguage(TLang lang) {
  // French, German, Italian, Dutch, Spanish, Portuguese write "SA" for no trump.
  return lang == 3 || lang == 5 || lang == 7 || lang == 9 || lang == 10 || lang == 11;
}

QString TrPass;
QString TrAllPass = QStringLiteral("All Pass");
std::array<QString, 4> TrSeatNames;
std::array<QString, 4> TrSeatLetters;
std::array<QString, 5> TrStrainNames = {"Club", "Diamond", "Heart", "Spade", "NT"};
std::array<QString, 4> TrVulNames = {"None", "N-S", "E-W", "Both"};
int32_t ScreenDPI = 96;
TLang CurrentLanguage = 0;
uint32_t CurrentFormColor = 0, CurrentPanelColor = 0, CurrentTableColor = 0, CurrentGridColor = 0;
QString FixedPlayerName;
uint8_t ProgramPhase = 0;
QString DataFolder;
QString SettingsFolder;
QString ProgramFolder;
QString ProgramVersion;

const QLocale& DotFormat() {
  // The C locale already has "." and "," and omits grouping when writing;
  // it never follows the user's locale, whatever LANG or QLocale::setDefault say.
  static const QLocale format = QLocale::c();
  return format;
}

// Surrounding blanks are trimmed first. A failed read also returns 0, so a caller that must tell
// "0" from bad text has to pass Ok.
int DotInt(const QString& Text, bool* Ok) {
  bool ok = false;
  const int v = DotFormat().toInt(Text.trimmed(), &ok);
  if (Ok) *Ok = ok;
  return ok ? v : 0;
}

// An in-range check after the read: "15" with Lo 1 and Hi 13 gives 0 and Ok false, just like
// unreadable text.
int DotIntInRange(const QString& Text, int Lo, int Hi, bool* Ok) {
  bool good = false;
  const int v = DotInt(Text, &good);
  good = good && v >= Lo && v <= Hi;
  if (Ok) *Ok = good;
  return good ? v : 0;
}

// TrPass, TrSeatNames, TrSeatLetters and ProgramVersion start out empty. They hold their texts
// only after this runs.
void ResetCoreGlobals() {
  TrPass = QStringLiteral("Pass");
  TrAllPass = QStringLiteral("All Pass");
  TrSeatNames = SeatNames;
  TrSeatLetters = SeatLetters;
  TrStrainNames = {"Club", "Diamond", "Heart", "Spade", "NT"};
  TrVulNames = {"None", "N-S", "E-W", "Both"};
  ScreenDPI = 96;
  CurrentLanguage = 0;
  CurrentFormColor = CurrentPanelColor = CurrentTableColor = CurrentGridColor = 0;
  FixedPlayerName.clear();
  ProgramPhase = 0;
  DataFolder.clear();
  SettingsFolder.clear();
  ProgramFolder.clear();
  ProgramVersion = QStringLiteral("1.00A");
}

void InitCoreModules() {
  ResetCoreGlobals();
  DotFormat();
}

THand NextSeat(int seat) { return THand((seat + 1) % 4); }

// Seat 0, 4 and anything outside 1..3 give West, so 0 gives 3 and 2 gives 1.
THand PrevSeat(int seat) { return seat <= North || seat > West ? West : THand(seat - 1); }

THand PrevBidder(int seat) { return PrevSeat(seat); }

// Two steps forward: 1 gives 3 and 3 gives 1.
THand Partner(int seat) { return NextSeat(NextSeat(seat)); }

uint8_t SeatAfter(uint8_t seat) { return uint8_t((seat + 1) & 3); }

// The result is 0 when both seats sit on one side (North 0 and South 2 sum to an even number) and
// 1 otherwise.
int SideParity(uint8_t a, uint8_t b) { return (a + b) & 1; }

// Every seat that is not East or West counts as North-South, including nobidder and out-of-range
// values.
TTeam SideOf(int seat) { return seat == East || seat == West ? TVul::E_W : TVul::N_S; }

bool SameSide(int a, int b) { return SideOf(a) == SideOf(b); }

bool IsNorthSouth(int seat) { return seat == North || seat == South; }

// Only seat 4 compares FixedPlayerName with the East and West names, without regard to case. Any
// other seat outside 0..4 gives false.
bool IsEastWest(int seat, const tPlayerNames& names) {
  if (seat == East || seat == West) return true;
  if (seat != nobidder) return false;
  return FixedPlayerName.compare(names[East], Qt::CaseInsensitive) == 0 ||
         FixedPlayerName.compare(names[West], Qt::CaseInsensitive) == 0;
}

// Masking with 3 keeps the index inside the table, so seat 4 gives "N".
QString SeatLetter(int seat) { return SeatLetters[seat & 3]; }

// Only the first character counts: an upper-case seat letter or a digit 0..3. Anything else, empty
// text included, gives North, which cannot be told apart from a real North.
THand SeatFromText(const QString& text) {
  if (text.isEmpty()) return North;
  const QChar c = text.at(0);
  const int pos = QStringLiteral("NESW").indexOf(c);
  if (pos >= 0) return THand(pos);
  if (c >= QChar('0') && c <= QChar('3')) return THand(c.unicode() - '0');
  return North;
}

bool StartsWithSeatLetter(const QString& text) {
  return !text.isEmpty() && QStringLiteral("NESW").contains(text.at(0));
}

// Reads a digit 0..4 or a letter in either case; "T" also means no trump.
tAllTrump StrainFromChar(const QString& text) {
  if (text.isEmpty()) return NoBid;
  switch (text.at(0).unicode()) {
    case '0':
    case 'C':
    case 'c': return club;
    case '1':
    case 'D':
    case 'd': return diamond;
    case '2':
    case 'H':
    case 'h': return heart;
    case '3':
    case 'S':
    case 's': return spade;
    case '4':
    case 'N':
    case 'T':
    case 'n':
    case 't': return NT;
    default: return NoBid;
  }
}

// Only upper-case C, D and H are recognised. Everything else, including "S", lower case and empty
// text, gives spade.
TSuit SuitFromLetter(const QString& text) {
  if (text.isEmpty()) return spade;
  switch (text.at(0).unicode()) {
    case 'C': return club;
    case 'D': return diamond;
    case 'H': return heart;
    default: return spade;
  }
}

tTrump NextStrain(int strain) { return strain >= NT ? club : tTrump(strain + 1); }

// The match is exact and case-sensitive. The loop stops before "NoLanguage", and an unknown name
// gives 0.
TLang LanguageIndex(const QString& name) {
  for (TLang i = 0; i < NoLanguage; ++i)
    if (LanguageNames[i] == name) return i;
  return 0;
}

int IndexOfStr(const QString& s, const QStringList& list) {
  for (int i = 0; i < list.size(); ++i)
    if (list[i].compare(s, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void BoardVulDealer(int board, TVul& vul, THand& dealer) {
  // Board 0 is no board of the cycle: a deal without a number (a practice hand).
  if (board == 0) {
    vul = TVul::Both;
    dealer = nobidder;
    return;
  }
  static constexpr TVul kCycle[16] = {TVul::None, TVul::N_S,  TVul::E_W, TVul::Both, TVul::N_S,  TVul::E_W,
                                      TVul::Both, TVul::None, TVul::E_W, TVul::Both, TVul::None, TVul::N_S,
                                      TVul::Both, TVul::None, TVul::N_S, TVul::E_W};
  // Floor modulo keeps a board below 1 inside the cycle instead of indexing out of it;
  // taking the remainder before subtracting the 1 cannot overflow at the lowest int.
  const int b = (board % 16 + 15) % 16;
  dealer = THand(b % 4);
  vul = kCycle[b];
}

TVul TextToVul(const QString& text) {
  static const QStringList kVulWords = {"NON", "LOV", "NEI", "NS",  "N/S", "N-S",
                                        "EW",  "E/W", "E-W", "BOT", "ALL"};
  // Matches the first three upper-case letters without regard to case, so "BOTH" matches "BOT".
  // Indices 0..2 mean none, 3..5 North-South, 6..8 East-West and 9..10 both. Unknown text gives
  // none.
  const int i = IndexOfStr(text.toUpper().left(3), kVulWords);
  if (i < 0 || i <= 2) return TVul::None;
  if (i <= 5) return TVul::N_S;
  if (i <= 8) return TVul::E_W;
  return TVul::Both;
}

bool IsVulnerable(TVul vul, int seat) {
  switch (vul) {
    case TVul::None: return false;
    case TVul::Both: return true;
    case TVul::N_S: return IsNorthSouth(seat);
    case TVul::E_W: return seat == East || seat == West;
  }
  // Reached only for a TVul value outside the four enumerators.
  return false;
}
