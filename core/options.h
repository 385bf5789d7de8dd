// The program's options: one global record, filled from the settings file at start-up
// and written back whole. Every key, its section, type and default stand in one table
// (options.cpp) that both loading and saving walk.
#pragma once

#include "core/bridge_types.h"
#include "core/ini_store.h"
#include "core/rect.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

using tOptArray = std::array<QString, 8>;  // entry 0 the newest

struct TOption {
  int32_t CardStyle = 0;  // 0 letters, 1 old cards, 2 new cards, 3 symbols
  bool NonDDPlayRed = false;
  bool Zooming = false;  // Ctrl with +, - or 0 zooms the windows
  bool WestArea = false;
  bool SlidingCards = false;
  bool ShowComments = false;
  bool DisplayHCP = false;
  bool ShowDDBidding = false;
  bool AutoPlay = false;
  bool SaveFilters = false;
  bool Show4Hands = false;
  bool BottomPlayerView = false;  // never stored; False after loading
  // The scoreboard's and filter report's "Show" choice: only the bottom player's deals.
  // Never stored; False at start.
  bool ShowBottomOnly = false;
  bool DDCardsOn = false;       // written, never read: loading copies ShowDDBidding
  int32_t BottomSeat = 0;       // 0..3 a seat, 4 the bottom player's, 5 the declarer
  int32_t BackgroundColor = 0;  // the colour scheme, 0..6
  QString DownloadFolder;
  int32_t DownloadPeriod = 0;
  QString FixedPlayer;
  QString Language;  // one of LanguageNames
  QString HonorLetters;
  QDateTime LastUpdateCheck;
  bool MonthName = false;
  QString NoMsg;  // NoMsgList as comma text, set just before saving
  // Zoom offsets, -40..60.
  int32_t MainZoom = 0, OptZoom = 0, ScoreBoardZoom = 0, TeamZoom = 0, ContractZoom = 0, FilterZoom = 0,
          DownloadZoom = 0, AboutZoom = 0, BPZoom = 0, NotesZoom = 0;
  TRect FormRect, ScoreBoardRect, FilterReptRect, CommentsRect, PrintDealsRect, PrintOptsRect,
      DownloadsFormRect, DDResultsRect, CustomHandRect, FixedPlayerRect, FormTagsRect, ScoreTableRect,
      TeamScoreRect, OptionsRect, ContractRect;
  bool AskFileEXT = false;  // the start-up notices are still to be shown
  bool PrintDD = false, PrintBids = false, PrintPlays = false, PrintJustNS = false, PrintShowHCP = false,
       PrintInfo = false, PrintFourColors = false, PrintNames = false, PrintIDNo = false;
  tOptArray BBONames, ACBLNos, RecentFiles, ClubGames, NightGames;
  bool ShowHeader = false;
  // The code page of files that are neither UTF-8 nor marked as UTF-16, for a user whose
  // files come from another country than his desktop: "1250", "Big5"... Empty: the one
  // of the desktop's language.
  QString CodePage;
  // Where the online services are reached: scheme and host, no path ([Services]).
  QString BBOBase, BBOWebUtilBase, ACBLLiveBase;
  // The maker's pages and contacts ([Services]); each empty by default, and what needs
  // one stays off while it is empty: the page naming the newest version (read at
  // start-up), the donation and home pages, and the translators' contact address and
  // catalogue editor page quoted in the translation hint.
  QString VersionPage, DonatePage, HomePage, TranslationContact, CatalogueEditorPage;
  // The web site of double-dummy problems the download window links to ([Services]);
  // empty by default, and the link is hidden while it is not a web address.
  QString DDProblemPage;
  // Where "Report Problems" asks users to write; empty leaves the command off.
  QString ReportAddress;

  // A window's rectangle by its key in [Windows] ("Form", "ScoreBoard" ...) and a
  // window's zoom by its key in [ScreenSize] ("Main", "Opt" ...). An unknown key is a
  // programming error: it asserts, and in release reaches a scratch value.
  TRect& WindowRect(QStringView Key);
  // The settings' default of a window's rectangle, and whether the window's rectangle is
  // still that default: the window has never been placed on this desktop (a first
  // start), as opposed to kept where it was left.
  static TRect DefaultWindowRect(QStringView Key);
  bool IsDefaultWindowRect(QStringView Key) const;
  int32_t& Zoom(QStringView Key);
};

// Whether Address is an http or https address with a host: the only kind of address
// the [Services] pages are opened as, so a setting never starts a program or opens a
// local file.
bool IsWebAddress(const QString& Address);

inline constexpr const char* kDefaultBBOBase = "https://www.bridgebase.com";
inline constexpr const char* kDefaultBBOWebUtilBase = "https://webutil.bridgebase.com";
inline constexpr const char* kDefaultACBLLiveBase = "https://live.acbl.org";

extern TOption Options;
extern std::unique_ptr<TIniStore> OptionsINI;
extern QString OptionsFileName;
// Numbers of the languages whose translation hint is off: sorted, no duplicates,
// compared ignoring case.
extern QStringList NoMsgList;

// What the settings take from the machine, fixed by tests.
struct TSettingsHooks {
  QDateTime (*Now)();
  QSize (*ScreenSize)();  // the primary screen, in pixels
  QString (*DownloadsFolder)();
  QLocale (*DesktopLocale)();
  QString (*DocumentsFolder)();  // the user's documents folder, without a trailing separator
};
extern TSettingsHooks SettingsHooks;
void ResetSettingsHooks();

// Start-up: makes Folder when missing, opens Folder/Quorbel.ini as OptionsINI and loads
// the options. A folder that cannot be made or written, or a file that cannot be read,
// is told once, with the path and the reason; the program then runs on the options it
// could read (defaults) and saves nothing, so an unreadable file is never overwritten.
void OpenSettings(const QString& Folder);
// End: the last save, then OptionsINI is freed.
void CloseSettings();
// Whether saves may write (false after a start-up problem).
bool SettingsWritable();

void LoadSettings();
// The place a window of section [Windows] takes until the user has moved it: the
// default of its Key ("FixedPlayer", "Options"...); an empty rectangle for another key.
TRect DefaultWindowRect(const char* Key);
// Writes every option; false when nothing could be written. A failure is told once per
// run; the old file stays as it was.
bool SaveSettings();
// The entry Index of a list section; "-" when missing, empty or a single blank.
void ReadListEntry(const QString& Section, int32_t Index, QString& Entry);
// The language an installation recorded, as a LanguageNames entry: Language in the
// section named by Key's last part of the system settings, else the desktop's language,
// else English.
void RegistryLanguage(const QString& Key, QString& Name);
// The language the settings file in Folder names (or, without one, the installation's),
// read without opening the settings: for what a copy says before it reads them.
TLang StoredLanguage(const QString& Folder);
