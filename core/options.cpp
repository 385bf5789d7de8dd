/*
 * Describes every program option in one table of rows, each giving its section, key, kind, the
 * TOption member or global it fills, and its default or range. Loading and saving both walk that
 * table in order, so a new option needs one new row. OpenSettings checks the folder, opens
 * Quorbel.ini into OptionsINI and calls LoadSettings. LoadSettings reads the language, then every
 * row, then repairs folders, service addresses, window rectangles and the recent files.
 * SaveSettings clears the store, writes every row again and writes the file back, but does nothing
 * while the folder or file was found unusable at open. SettingsHooks supplies the clock, screen
 * size, folders and locale, and ResetSettingsHooks puts the standard ones back.
 */
#include "core/options.h"

#include "core/bridge_types.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "platform/special_folders.h"
#include "platform/system_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <variant>

TOption Options;
std::unique_ptr<TIniStore> OptionsINI;
QString OptionsFileName;
// Kept sorted without regard to case and without duplicates by SetNoMsgList. SaveSettings turns it
// back into Options.NoMsg before writing.
QStringList NoMsgList;

namespace {

// ---- The table of keys -----------------------------------------------------------------

enum class TKind : uint8_t { Bool, Int, Text, Plain, DateTime, Rect, List };
// Defaults that are no constant: the language just settled, DataFolder as it stood
// before loading, the clock, a rectangle from the screen size.
enum class TDefault : uint8_t { Fixed, Language, DataFolder, Now, ScreenRect };
// What an integer outside [Lo, Hi] reads as.
enum class TRange : uint8_t { Any, Default, Clamp };

using TField = std::variant<std::monostate, bool TOption::*, int32_t TOption::*, QString TOption::*, QString*,
                            QDateTime TOption::*, TRect TOption::*, tOptArray TOption::*>;

// LoadKey compares a row's ReadAs with this pointer by address. Only rows given this very constant
// are skipped on load, and they are still written on save.
constexpr const char* kNotRead = "";

struct TOptionKey {
  const char* Section;
  const char* Key;     // as written; for a list its section name again
  const char* ReadAs;  // nullptr: read as written; kNotRead: never read
  TKind Kind;
  // The alternative held must match Kind, which FieldOf asserts. A Text row may hold a global
  // QString* instead of a member, and a DateTime row holding monostate has no field at all.
  TField Field;
  int32_t Default = 0;  // Bool and Int
  const char* DefaultText = "";
  TRect DefaultRect{};
  TDefault DefaultKind = TDefault::Fixed;
  TRange Range = TRange::Any;
  // Lo and Hi are used only when Range is not Any.
  int32_t Lo = 0, Hi = 0;
};

// The bool default is stored in Default as 0 or 1 and handed back to ReadBool from there.
TOptionKey Bool(const char* section, const char* key, bool TOption::*field, bool def,
                const char* readAs = nullptr) {
  return {section, key, readAs, TKind::Bool, field, def};
}

TOptionKey Int(const char* section, const char* key, int32_t TOption::*field, int32_t def,
               TRange range = TRange::Any, int32_t lo = 0, int32_t hi = 0) {
  TOptionKey k{section, key, nullptr, TKind::Int, field, def};
  k.Range = range;
  k.Lo = lo;
  k.Hi = hi;
  return k;
}

// Every zoom lives in section ScreenSize with default 0. It is clamped to -40..60, the span
// ZoomKey keeps.
TOptionKey Zoom(const char* key, int32_t TOption::*field) {
  return Int("ScreenSize", key, field, 0, TRange::Clamp, -40, 60);
}

// The section comes last and defaults to "Options", so only the Services rows need to name one.
TOptionKey Text(const char* key, TField field, const char* def, TDefault kind = TDefault::Fixed,
                const char* readAs = nullptr, const char* section = "Options") {
  TOptionKey k{section, key, readAs, TKind::Text, field};
  k.DefaultText = def;
  k.DefaultKind = kind;
  return k;
}

TOptionKey Rect(const char* key, TRect TOption::*field, TRect def, TDefault kind = TDefault::Fixed) {
  TOptionKey k{"Windows", key, nullptr, TKind::Rect, field};
  k.DefaultRect = def;
  k.DefaultKind = kind;
  return k;
}

// A list row uses its section name as its key. LoadKey and SaveKey handle eight numbered entries
// inside that section.
TOptionKey List(const char* section, tOptArray TOption::*field) {
  return {section, section, nullptr, TKind::List, field};
}

// In the order the file is written. Loading walks it in the same order: reads have no
// side effects, and the one default that depends on another key (HonorLetters on the
// language) is settled first.
const std::vector<TOptionKey>& OptionKeys() {
  using T = TOption;
  // The vector is built once, on the first call. downloadFolder, lastPlayed and lastUpdate are
  // built apart because they need a kind or default the helper functions do not set.
  static const std::vector<TOptionKey> keys = [] {
    TOptionKey downloadFolder{"Options", "DownloadFolder", nullptr, TKind::Plain, &T::DownloadFolder};
    TOptionKey lastPlayed{"Options", "LastPlayed", kNotRead, TKind::DateTime, std::monostate{}};
    TOptionKey lastUpdate{"Options", "LastUpdateCheck", nullptr, TKind::DateTime, &T::LastUpdateCheck};
    lastUpdate.DefaultKind = TDefault::Now;
    // Language is not read in the walk because LoadSettings reads it first, with its fallback.
    // DDCardsOn is not read because LoadSettings sets it from ShowDDBidding. A row with ReadAs is
    // read under that spelling but written under Key, for example read as NoMsg and written as
    // Nomsg.
    return std::vector<TOptionKey>{
        Bool("Options", "AskFileExt", &T::AskFileEXT, true, "AskFileEXT"),
        Bool("Options", "AutoPlay", &T::AutoPlay, false),
        Int("Options", "BackgroundColor", &T::BackgroundColor, 6, TRange::Default, 0, 6),
        Int("Options", "BottomSeat", &T::BottomSeat, 4, TRange::Default, 0, 5),
        Bool("Options", "DDCardsOn", &T::DDCardsOn, false, kNotRead),
        Int("Options", "CardStyle", &T::CardStyle, 2, TRange::Default, 0, 3),
        Bool("Options", "DisplayHCP", &T::DisplayHCP, true),
        downloadFolder,
        Int("Options", "DownloadPeriod", &T::DownloadPeriod, 1),
        Text("FixedPlayer", &T::FixedPlayer, ""),
        Text("HonorLetters", &T::HonorLetters, "", TDefault::Language),
        Text("InitDir", &DataFolder, "", TDefault::DataFolder),
        Text("Language", &T::Language, "?", TDefault::Fixed, kNotRead),
        lastPlayed,
        lastUpdate,
        Text("Nomsg", &T::NoMsg, "0", TDefault::Fixed, "NoMsg"),
        Bool("Options", "NonDDPlayRed", &T::NonDDPlayRed, true),
        Bool("Options", "MonthName", &T::MonthName, true),
        Bool("Options", "SaveFilters", &T::SaveFilters, false),
        Bool("Options", "ShowComments", &T::ShowComments, true),
        Bool("Options", "ShowHeader", &T::ShowHeader, false),
        Bool("Options", "ShowDDBidding", &T::ShowDDBidding, true),
        Bool("Options", "Show4Hands", &T::Show4Hands, true),
        Bool("Options", "SlidingCards", &T::SlidingCards, false),
        Bool("Options", "Zooming", &T::Zooming, true),
        Bool("Options", "WestArea", &T::WestArea, false),
        Text("CodePage", &T::CodePage, ""),

        Zoom("About", &T::AboutZoom),
        Zoom("BP", &T::BPZoom),
        Zoom("Contract", &T::ContractZoom),
        Zoom("Download", &T::DownloadZoom),
        Zoom("Filter", &T::FilterZoom),
        Zoom("Main", &T::MainZoom),
        Zoom("Opt", &T::OptZoom),
        Zoom("Notes", &T::NotesZoom),
        Zoom("ScoreBoard", &T::ScoreBoardZoom),
        Zoom("Team", &T::TeamZoom),

        Rect("Comments", &T::CommentsRect, {1142, 227, 1672, 775}),
        Rect("Contract", &T::ContractRect, {990, 110, 1778, 478}),
        Rect("CustomHand", &T::CustomHandRect, {210, 194, 620, 710}),
        Rect("DDResults", &T::DDResultsRect, {360, 75, 835, 460}),
        Rect("DownloadsForm", &T::DownloadsFormRect, {412, 203, 1364, 696}),
        Rect("FilterRept", &T::FilterReptRect, {379, 300, 1444, 876}),
        Rect("FixedPlayer", &T::FixedPlayerRect, {710, 280, 1522, 683}),
        Rect("Form", &T::FormRect, {100, 218, 1290, 818}),
        Rect("FormTags", &T::FormTagsRect, {210, 194, 620, 710}),
        Rect("Options", &T::OptionsRect, {386, 121, 1167, 661}),
        Rect("PrintDeals", &T::PrintDealsRect, {100, 100, 600, 600}),
        Rect("PrintOpts", &T::PrintOptsRect, {100, 100, 982, 849}),
        Rect("ScoreBoard", &T::ScoreBoardRect, {}, TDefault::ScreenRect),
        Rect("ScoreTable", &T::ScoreTableRect, {386, 121, 1167, 584}),
        Rect("TeamScore", &T::TeamScoreRect, {}, TDefault::ScreenRect),

        Bool("Printing", "4Colors", &T::PrintFourColors, true),
        Bool("Printing", "Bids", &T::PrintBids, true),
        Bool("Printing", "DD", &T::PrintDD, true),
        Bool("Printing", "Info", &T::PrintInfo, true),
        Bool("Printing", "JustNS", &T::PrintJustNS, false),
        Bool("Printing", "Names", &T::PrintNames, true),
        Bool("Printing", "IDNo", &T::PrintIDNo, true),
        Bool("Printing", "Plays", &T::PrintPlays, true),
        Bool("Printing", "ShowHCP", &T::PrintShowHCP, true),

        Text("BBOBase", &T::BBOBase, kDefaultBBOBase, TDefault::Fixed, nullptr, "Services"),
        Text("BBOWebUtilBase", &T::BBOWebUtilBase, kDefaultBBOWebUtilBase, TDefault::Fixed, nullptr,
             "Services"),
        Text("ACBLLiveBase", &T::ACBLLiveBase, kDefaultACBLLiveBase, TDefault::Fixed, nullptr, "Services"),
        Text("VersionPage", &T::VersionPage, "", TDefault::Fixed, nullptr, "Services"),
        Text("DonatePage", &T::DonatePage, "", TDefault::Fixed, nullptr, "Services"),
        Text("HomePage", &T::HomePage, "", TDefault::Fixed, nullptr, "Services"),
        Text("TranslationContact", &T::TranslationContact, "", TDefault::Fixed, nullptr, "Services"),
        Text("CatalogueEditorPage", &T::CatalogueEditorPage, "", TDefault::Fixed, nullptr, "Services"),
        Text("ReportAddress", &T::ReportAddress, "", TDefault::Fixed, nullptr, "Services"),
        Text("DDProblemPage", &T::DDProblemPage, "", TDefault::Fixed, nullptr, "Services"),

        List("BBONames", &T::BBONames),
        List("ACBLNos", &T::ACBLNos),
        List("RecentFiles", &T::RecentFiles),
        List("ClubGames", &T::ClubGames),
        List("NightGames", &T::NightGames),
    };
  }();
  return keys;
}

// Returns the member pointer of the requested type. When Kind and Field disagree, the assertion
// trips in debug builds; otherwise the result is nullptr.
template <class Member>
Member FieldOf(const TOptionKey& key) {
  const Member* field = std::get_if<Member>(&key.Field);
  Q_ASSERT(field);
  return field ? *field : nullptr;
}

// A Text or Plain row names either a global, as InitDir names DataFolder, or an Options member.
// Returning a reference lets LoadKey assign and SaveKey read through the same path.
QString& TextField(const TOptionKey& key) {
  if (auto global = std::get_if<QString*>(&key.Field)) return **global;
  return Options.*FieldOf<QString TOption::*>(key);
}

// ---- Loading and saving one key --------------------------------------------------------

TRect ScreenRect() {
  // The window is capped at 1024 by 600, its left edge set at 100, and it is centred vertically.
  // On a 1920x1080 screen, h is 600 and top is (1080-600)/2 = 240, giving {100, 240, 1124, 840].
  // On an 800x500 screen it gives {100, 0, 900, 500}.
  const QSize screen = SettingsHooks.ScreenSize();
  const int32_t w = std::min(screen.width(), 1024);
  const int32_t h = std::min(screen.height(), 600);
  const int32_t top = (screen.height() - h) / 2;
  return {100, top, 100 + w, top + h};
}

}  // namespace

// Looks through every Rect row, whatever its section, and matches the key with case. An unknown
// key gives an empty rectangle.
TRect DefaultWindowRect(const char* Key) {
  for (const TOptionKey& key : OptionKeys())
    if (key.Kind == TKind::Rect && std::strcmp(key.Key, Key) == 0)
      return key.DefaultKind == TDefault::ScreenRect ? ScreenRect() : key.DefaultRect;
  return {};
}

namespace {

// dataFolderBefore is DataFolder as it stood before loading. It serves as the InitDir default,
// because the InitDir row itself writes into DataFolder.
void LoadKey(TIniStore& ini, const TOptionKey& key, const QString& dataFolderBefore) {
  if (key.ReadAs == kNotRead) return;
  const QString section = QLatin1String(key.Section);
  const QString name = QLatin1String(key.ReadAs ? key.ReadAs : key.Key);
  switch (key.Kind) {
    case TKind::Bool:
      Options.*FieldOf<bool TOption::*>(key) = ini.ReadBool(section, name, key.Default);
      break;
    case TKind::Int: {
      int32_t value = ini.ReadInteger(section, name, key.Default);
      // With Clamp, a zoom of 90 reads as 60. With Default, the whole value is dropped, so a
      // BackgroundColor of 9 reads as 6 and a BottomSeat of 7 reads as 4.
      if (key.Range == TRange::Clamp) value = std::clamp(value, key.Lo, key.Hi);
      if (key.Range == TRange::Default && (value < key.Lo || value > key.Hi)) value = key.Default;
      Options.*FieldOf<int32_t TOption::*>(key) = value;
      break;
    }
    case TKind::Text: {
      QString def = QLatin1String(key.DefaultText);
      // HonorLetters defaults to Options.Language, which LoadSettings settles before this walk
      // starts.
      if (key.DefaultKind == TDefault::Language) def = Options.Language;
      if (key.DefaultKind == TDefault::DataFolder) def = dataFolderBefore;
      TextField(key) = ini.ReadString(section, name, def);
      break;
    }
    // DownloadFolder is read with an empty default. CheckedDownloadFolder replaces an empty or
    // unusable value afterwards.
    case TKind::Plain: TextField(key) = ini.ReadValue(section, name, QString()); break;
    case TKind::DateTime: {
      const QDateTime def = key.DefaultKind == TDefault::Now ? SettingsHooks.Now() : QDateTime();
      Options.*FieldOf<QDateTime TOption::*>(key) = ini.ReadDateTime(section, name, def);
      break;
    }
    case TKind::Rect: {
      const TRect def = key.DefaultKind == TDefault::ScreenRect ? ScreenRect() : key.DefaultRect;
      Options.*FieldOf<TRect TOption::*>(key) = ini.ReadRect(section, name, def);
      break;
    }
    case TKind::List: {
      tOptArray& list = Options.*FieldOf<tOptArray TOption::*>(key);
      // ReadListEntry reads from OptionsINI, not from ini. The two are the same store when
      // LoadSettings is the caller.
      for (int i = 0; i < 8; ++i) ReadListEntry(section, i, list[size_t(i)]);
      break;
    }
  }
}

// Writes under Key and never under ReadAs. After one save, a row read under another spelling is
// stored under the written one.
void SaveKey(TIniStore& ini, const TOptionKey& key) {
  const QString section = QLatin1String(key.Section);
  const QString name = QLatin1String(key.Key);
  switch (key.Kind) {
    case TKind::Bool: ini.WriteBool(section, name, Options.*FieldOf<bool TOption::*>(key)); break;
    case TKind::Int: ini.WriteInteger(section, name, Options.*FieldOf<int32_t TOption::*>(key)); break;
    case TKind::Text: ini.WriteString(section, name, TextField(key)); break;
    case TKind::Plain: ini.WriteKeyValue(section, name, TextField(key)); break;
    case TKind::DateTime:
      // LastPlayed has no field, so each save writes the current time from SettingsHooks.
      if (std::holds_alternative<std::monostate>(key.Field))
        ini.WriteDateTime(section, name, SettingsHooks.Now());
      else
        ini.WriteDateTime(section, name, Options.*FieldOf<QDateTime TOption::*>(key));
      break;
    case TKind::Rect: ini.WriteRect(section, name, Options.*FieldOf<TRect TOption::*>(key)); break;
    case TKind::List: {
      const tOptArray& list = Options.*FieldOf<tOptArray TOption::*>(key);
      for (int i = 0; i < 8; ++i) ini.WriteKeyValue(section, DotFormat().toString(i), list[size_t(i)]);
      break;
    }
  }
}

// The section must match exactly and the name may differ in case. The first row of that section
// and name whose field has the requested type wins; when none does, the result is nullptr.
template <class Member>
Member FindField(const char* section, QStringView name) {
  for (const TOptionKey& key : OptionKeys())
    if (qstrcmp(key.Section, section) == 0 && name.compare(QLatin1String(key.Key), Qt::CaseInsensitive) == 0)
      if (const Member* field = std::get_if<Member>(&key.Field)) return *field;
  return nullptr;
}

// ---- Fix-ups after loading -------------------------------------------------------------

QString WithoutTrailingSeparator(QString path) {
  while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\'))) path.chop(1);
  // Every trailing slash or backslash goes, but a lone one stays, so "/" survives and "/data//"
  // becomes "/data".
  return path;
}

// Older files were written on Windows; a path of that form, or one that no longer
// exists, cannot be the download folder here.
QString CheckedDownloadFolder(const QString& folder) {
  // An empty value, a doubled separator or a trailing separator marks the folder as unusable. So
  // does any value that is not an existing directory; each of these ends as the downloads folder
  // from SettingsHooks.
  const bool malformed = folder.isEmpty() || folder.contains(QLatin1String("\\\\")) ||
                         folder.contains(QLatin1String("//")) || folder.endsWith(u'\\') ||
                         folder.endsWith(u'/');
  QString result = malformed ? SettingsHooks.DownloadsFolder() : folder;
  if (!QFileInfo(result).isDir()) result = SettingsHooks.DownloadsFolder();
  return result;
}

// A service address is a scheme and a host (a port allowed); anything else, such as
// a path or a file address typed into the file, would send the program's requests
// somewhere else than the user meant, so it reads as the public address.
QString CheckedServiceBase(const QString& value, const char* def) {
  const QUrl url(value.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  const bool ok = url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() &&
                  (url.path().isEmpty() || url.path() == u"/") && !url.hasQuery() && !url.hasFragment() &&
                  url.userInfo().isEmpty();
  if (!ok) return QLatin1String(def);
  return url.adjusted(QUrl::StripTrailingSlash).toString(QUrl::RemovePath);
}

// The stable sort ignores case, and equal entries then sit side by side. Comparing each entry with
// the last one kept therefore drops duplicates: the elements b, A, a become A, b, keeping the
// spelling that came first.
void SetNoMsgList(const QString& commaText) {
  QStringList list = TCommaList(commaText).Elements();
  std::stable_sort(list.begin(), list.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  NoMsgList.clear();
  for (const QString& s : list)
    if (NoMsgList.isEmpty() || NoMsgList.back().compare(s, Qt::CaseInsensitive) != 0) NoMsgList.append(s);
}

// ---- Problems ----------------------------------------------------------------------------

bool problemReported = false;
// OpenSettings clears this when the folder or file is unusable. SaveSettings does nothing while it
// is false, and CloseSettings sets it back.
bool writable = true;

// Only the first problem since OpenSettings is shown. Later failed saves stay silent until the
// settings are opened again.
void ReportOnce(const QString& text) {
  if (problemReported) return;
  problemReported = true;
  Feedback().Information(text, QStringLiteral("Quorbel"));
}

// Why the folder could not be made; empty when it exists or was made.
QString CannotMake(const QString& folder) {
  std::error_code error;
  // create_directories reports no error when the folder already exists. The name goes through
  // QFile::encodeName so the file system gets it in its own encoding.
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
  if (!error) return {};
  const QString why = QString::fromLocal8Bit(error.message());
  // "?" stands in for an empty message so the report always has a reason to show.
  return why.isEmpty() ? QStringLiteral("?") : why;
}

// Why nothing can be written in the folder; empty when a file can.
QString CannotWrite(const QString& folder) {
  // Opening a temporary file is the test for writing. QTemporaryFile removes the probe again when
  // it goes out of scope.
  QTemporaryFile probe(folder + QStringLiteral("/.quorbel-XXXXXX"));
  if (probe.open()) return {};
  const QString why = probe.errorString();
  return why.isEmpty() ? QStringLiteral("?") : why;
}

// These are the standard sources behind SettingsHooks; ResetSettingsHooks installs them again.
QDateTime CurrentDateTime() { return QDateTime::currentDateTime(); }
QSize PrimaryScreenSize() { return ScreenSize(nullptr); }
QString UserDownloadsFolder() { return DownloadsFolder(); }
QLocale SystemLocale() { return QLocale::system(); }
QString UserDocumentsFolder() { return platform::StandardFolderPath(0x05); }

}  // namespace

// Unlike CheckedServiceBase, this accepts a path, a query or a user part, as long as the scheme is
// http or https and there is a host.
bool IsWebAddress(const QString& Address) {
  const QUrl url(Address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

TSettingsHooks SettingsHooks{CurrentDateTime, PrimaryScreenSize, UserDownloadsFolder, SystemLocale,
                             UserDocumentsFolder};

void ResetSettingsHooks() {
  SettingsHooks = {CurrentDateTime, PrimaryScreenSize, UserDownloadsFolder, SystemLocale,
                   UserDocumentsFolder};
}

// An unknown key asserts in debug builds and otherwise returns one shared static rectangle, so a
// write through it changes no option.
TRect& TOption::WindowRect(QStringView Key) {
  static TRect scratch;
  const auto field = FindField<TRect TOption::*>("Windows", Key);
  Q_ASSERT_X(field, "TOption::WindowRect", "unknown window key");
  return field ? this->*field : scratch;
}

// Matches only rows of section Windows and ignores case, unlike the free DefaultWindowRect.
TRect TOption::DefaultWindowRect(QStringView Key) {
  for (const TOptionKey& key : OptionKeys())
    if (key.Kind == TKind::Rect && qstrcmp(key.Section, "Windows") == 0 &&
        Key.compare(QLatin1String(key.Key), Qt::CaseInsensitive) == 0)
      return key.DefaultKind == TDefault::ScreenRect ? ScreenRect() : key.DefaultRect;
  return {};
}

bool TOption::IsDefaultWindowRect(QStringView Key) const {
  const auto field = FindField<TRect TOption::*>("Windows", Key);
  // False for an unknown key. For a ScreenRect key the default is computed from the current
  // screen, so a change of screen can make the same stored rectangle count as non-default.
  return field && this->*field == DefaultWindowRect(Key);
}

// An unknown key asserts in debug builds and otherwise returns a shared static zero, so a write
// through it changes no option.
int32_t& TOption::Zoom(QStringView Key) {
  static int32_t scratch = 0;
  const auto field = FindField<int32_t TOption::*>("ScreenSize", Key);
  Q_ASSERT_X(field, "TOption::Zoom", "unknown zoom key");
  return field ? this->*field : scratch;
}

void ReadListEntry(const QString& Section, int32_t Index, QString& Entry) {
  // A missing store, a missing key, empty text and a single blank all read as "-". LoadSettings
  // treats "-" as an empty place in the recent files.
  Entry = OptionsINI ? OptionsINI->ReadValue(Section, DotFormat().toString(Index), QStringLiteral("-"))
                     : QStringLiteral("-");
  if (Entry.isEmpty() || Entry == QLatin1String(" ")) Entry = QStringLiteral("-");
}

// Only the part of Key after the last backslash is used as the settings section. With no stored
// code the desktop locale decides, and a code not found in LanguageCodes gives the first language
// name.
void RegistryLanguage(const QString& Key, QString& Name) {
  const QString section = Key.section(u'\\', -1);
  QString code = platform::SystemSettingValue(section, QStringLiteral("Language"));
  if (code.isEmpty()) code = platform::LanguageCodeOf(SettingsHooks.DesktopLocale());
  Name = LanguageNames[0];
  for (size_t i = 0; i < LanguageCodes.size(); ++i)
    if (LanguageCodes[i] == code) {
      Name = LanguageNames[i];
      break;
    }
}

// Reads its own store for Folder rather than OptionsINI, so it works without OpenSettings. It uses
// the same "?" fallback as LoadSettings.
TLang StoredLanguage(const QString& Folder) {
  TIniStore ini(Folder + QStringLiteral("/Quorbel.ini"), false);
  QString name = ini.ReadString(QStringLiteral("Options"), QStringLiteral("Language"), QStringLiteral("?"));
  if (name.isEmpty() || name == QLatin1String("?")) RegistryLanguage(QStringLiteral("Software\\Quorbel\\Settings"), name);
  return LanguageIndex(name);
}

void LoadSettings() {
  if (!OptionsINI) return;
  TIniStore& ini = *OptionsINI;
  const QString dataFolderBefore = DataFolder;

  // The language is read first because CurrentLanguage and the HonorLetters default depend on it.
  // An empty value or "?" means none was chosen yet.
  Options.Language =
      ini.ReadString(QStringLiteral("Options"), QStringLiteral("Language"), QStringLiteral("?"));
  if (Options.Language.isEmpty() || Options.Language == QLatin1String("?"))
    RegistryLanguage(QStringLiteral("Software\\Quorbel\\Settings"), Options.Language);
  CurrentLanguage = LanguageIndex(Options.Language);

  for (const TOptionKey& key : OptionKeys()) LoadKey(ini, key, dataFolderBefore);

  Options.DownloadFolder = CheckedDownloadFolder(Options.DownloadFolder);
  Options.BBOBase = CheckedServiceBase(Options.BBOBase, kDefaultBBOBase);
  Options.BBOWebUtilBase = CheckedServiceBase(Options.BBOWebUtilBase, kDefaultBBOWebUtilBase);
  Options.ACBLLiveBase = CheckedServiceBase(Options.ACBLLiveBase, kDefaultACBLLiveBase);
  SetNoMsgList(Options.NoMsg);
  DataFolder = WithoutTrailingSeparator(DataFolder);
  // BottomPlayerView is not stored and always starts off. A FilterRept rectangle whose Right is at
  // or below 0, or a ScoreBoard rectangle whose Right is exactly 0, takes the main form's
  // rectangle.
  Options.BottomPlayerView = false;
  Options.DDCardsOn = Options.ShowDDBidding;
  if (Options.FilterReptRect.Right <= 0) Options.FilterReptRect = Options.FormRect;
  if (Options.ScoreBoardRect.Right == 0) Options.ScoreBoardRect = Options.FormRect;

  // Recent files: the ones that still exist, in their order, then empty places.
  const tOptArray read = Options.RecentFiles;
  // Read {-, a.sql (now gone), b.sql, ...} becomes {b.sql, "", ...}. Survivors move up in their
  // order, and the empty places are saved and read back as "-".
  Options.RecentFiles.fill(QString());
  size_t next = 0;
  for (const QString& entry : read)
    if (entry != QLatin1String("-") && QFileInfo(entry).isFile()) Options.RecentFiles[next++] = entry;
  // An empty DataFolder first falls back to the folder of the newest recent file that exists.
  if (DataFolder.isEmpty() && !Options.RecentFiles[0].isEmpty())
    DataFolder = QDir::toNativeSeparators(QFileInfo(Options.RecentFiles[0]).absolutePath());
  // Without a folder of its own the program would put its files wherever it was started.
  if (DataFolder.isEmpty()) {
    const QString documents = SettingsHooks.DocumentsFolder ? SettingsHooks.DocumentsFolder() : QString();
    if (!documents.isEmpty()) DataFolder = QDir::toNativeSeparators(documents + QStringLiteral("/Quorbel"));
  }

  // FixedPlayerName mirrors the stored fixed player for BottomPlayerShown and DeclarerCaption.
  FixedPlayerName = Options.FixedPlayer;
}

bool SaveSettings() {
  if (!OptionsINI || !writable) return false;
  TIniStore& ini = *OptionsINI;
  // Clearing first and then writing every row rebuilds the file in table order, and keys that no
  // row names are left out.
  ini.Clear();
  TCommaList noMsg;
  // Options.NoMsg is rebuilt from NoMsgList so that the written text matches the list in force.
  for (int i = 0; i < NoMsgList.size(); ++i) noMsg.SetElement(i, NoMsgList.at(i));
  Options.NoMsg = noMsg.CommaText();
  for (const TOptionKey& key : OptionKeys()) SaveKey(ini, key);
  if (ini.UpdateFile()) return true;
  // A failed write-back is reported only once and leaves the old file as it was.
  ReportOnce(Tr("texts.st_cannotsave").arg(QDir::toNativeSeparators(ini.FullPath), ini.WriteError));
  return false;
}

bool SettingsWritable() { return writable; }

// problemReported is reset so this opening may report one problem. The folder is probed for
// writing only after making it worked.
void OpenSettings(const QString& Folder) {
  problemReported = false;
  SettingsFolder = Folder;
  const QString cannotMake = CannotMake(Folder);
  const QString cannotWrite = cannotMake.isEmpty() ? CannotWrite(Folder) : QString();
  OptionsFileName = Folder + QStringLiteral("/Quorbel.ini");
  OptionsINI = std::make_unique<TIniStore>(OptionsFileName, false);
  const bool unreadable = !OptionsINI->LoadError.isEmpty();
  // An existing file that could not be read also turns saving off, so SaveSettings never replaces
  // it.
  writable = cannotMake.isEmpty() && cannotWrite.isEmpty() && !unreadable;
  LoadSettings();
  if (writable) return;
  // Told in the language the settings name, before any window shows.
  ApplyLanguage(CurrentLanguage);
  const QString folder = QDir::toNativeSeparators(Folder);
  // The first line names the unreadable file, else the folder that could not be made, else the
  // folder that cannot take a file. The second line depends on whether the file is unreadable,
  // absent or present.
  QString problem = unreadable ? Tr("texts.st_cannotread").arg(QDir::toNativeSeparators(OptionsFileName),
                                                               OptionsINI->LoadError)
                    : !cannotMake.isEmpty() ? Tr("texts.st_cannotmake").arg(folder, cannotMake)
                                            : Tr("texts.st_cannotwrite").arg(folder, cannotWrite);
  problem += QLatin1Char('\n');
  if (unreadable)
    problem += Tr("texts.st_keepsfile");
  else if (!QFileInfo::exists(OptionsFileName))
    problem += Tr("texts.st_nochanges");
  else
    problem += Tr("texts.st_changesnotkept");
  ReportOnce(problem);
}

// Saves once more, drops the store and sets writable back so a later OpenSettings starts fresh. A
// second call returns at once without saving.
void CloseSettings() {
  if (!OptionsINI) return;
  SaveSettings();
  OptionsINI.reset();
  writable = true;
}
