// The vocabulary of a bridge deal: seats, strains, vulnerability, languages,
// the constant tables that spell them, and the few globals set at start-up.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// Ordinals are stored in files and records: never reorder.
enum TBidHandtype : int { North = 0, East = 1, South = 2, West = 3, nobidder = 4 };
using THand = TBidHandtype;  // North..West only

enum tAllTrump : int { club = 0, diamond = 1, heart = 2, spade = 3, NT = 4, NoBid = 5 };
using TSuit = tAllTrump;   // club..spade
using tTrump = tAllTrump;  // club..NT

// enum class: X11 headers define None.
enum class TVul : int { None = 0, N_S = 1, E_W = 2, Both = 3 };
using TTeam = TVul;  // N_S or E_W

enum TRoom : int { rm_open = 0, rm_closed = 1 };

using TLang = int;
constexpr TLang LanguageCount = 25;
constexpr TLang NoLanguage = 24;

using TRank = int;
using tPlayerNames = std::array<QString, 4>;

// Constant tables: English, never translated (every file format uses them).
extern const std::array<QString, 4> SeatLetters;
extern const std::array<QString, 4> SeatNames;
extern const std::array<QString, 5> SuitSymbols;
extern const std::array<QString, 5> StrainLetters;
extern const std::array<QString, 5> StrainTexts;
extern const std::array<QString, 4> VulTexts;
extern const std::array<QString, LanguageCount> LanguageNames;
extern const std::array<QString, LanguageCount> LanguageCodes;
extern const std::array<QString, 10> HonourLetters;
extern const std::array<uint32_t, 5> SuitColors4;  // $00BBGGRR
extern const std::array<uint32_t, 5> SuitColors2;
bool IsSANTLanguage(TLang lang);

// Globals of the core, set at start-up and by the language change; ResetCoreGlobals
// puts every one of them back.
extern QString TrPass;
// The closing passes of an auction written as one call ("AP").
extern QString TrAllPass;
extern std::array<QString, 4> TrSeatNames;
extern std::array<QString, 4> TrSeatLetters;
extern std::array<QString, 5> TrStrainNames;
extern std::array<QString, 4> TrVulNames;
extern int32_t ScreenDPI;
extern TLang CurrentLanguage;
extern uint32_t CurrentFormColor, CurrentPanelColor, CurrentTableColor, CurrentGridColor;
extern QString FixedPlayerName;
extern uint8_t ProgramPhase;
extern QString DataFolder;
extern QString SettingsFolder;
extern QString ProgramFolder;
extern QString ProgramVersion;  // "1.00A", set by InitCoreModules

// Locale-independent number format for every number in a file or SQL text:
// decimal point ".", thousands separator ",", no grouping when writing.
const QLocale& DotFormat();

// A whole number in DotFormat (blanks around it allowed); Ok false, and 0, for
// any other text.
int DotInt(const QString& Text, bool* Ok = nullptr);
// A whole number in DotFormat (blanks around it allowed) when it lies in Lo..Hi;
// Ok false, and 0, for any other text. A count or score read from a file this way
// can be added to or negated without overflow, where a bare toInt gives anything
// up to the limits of int.
int DotIntInRange(const QString& Text, int Lo, int Hi, bool* Ok = nullptr);

// The globals of the core above back at their start-up values: English texts, 96 dpi,
// language 0, no colours, no bottom player, no folders, the program's version.
void ResetCoreGlobals();
// ResetCoreGlobals, and the number format made; main() calls it first of all.
void InitCoreModules();

// Seat arithmetic. Arguments are seat ordinals within the ranges named.
THand NextSeat(int seat);         // 0..3
THand PrevSeat(int seat);         // 0..4; 4 gives West
THand PrevBidder(int seat);       // 0..4
THand Partner(int seat);          // 0..3
uint8_t SeatAfter(uint8_t seat);  // (seat + 1) and 3
int SideParity(uint8_t a, uint8_t b);
TTeam SideOf(int seat);  // 0..4; nobidder counts as North-South
bool SameSide(int a, int b);
bool IsNorthSouth(int seat);
// Seat 4 stands for the bottom player: East-West when FixedPlayerName sits there.
bool IsEastWest(int seat, const tPlayerNames& names);

QString SeatLetter(int seat);
THand SeatFromText(const QString& text);
bool StartsWithSeatLetter(const QString& text);
tAllTrump StrainFromChar(const QString& text);
TSuit SuitFromLetter(const QString& text);
tTrump NextStrain(int strain);
TLang LanguageIndex(const QString& name);
int IndexOfStr(const QString& s, const QStringList& list);

// The standard cycle of 16 boards; board 0 gives both vulnerable and no dealer
// (nobidder), which callers that need a seat must check.
void BoardVulDealer(int board, TVul& vul, THand& dealer);
TVul TextToVul(const QString& text);
bool IsVulnerable(TVul vul, int seat);
