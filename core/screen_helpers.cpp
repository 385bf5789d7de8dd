/*
 * Connects the program to the desktop. It scales pixel values for screen density and zoom, pulls
 * window bounds back onto the screen, routes help topics and the PDF printer choice through
 * platform calls, and turns Qt key codes into characters. One stored help viewer, set by
 * SetHelpPageViewer, is used only when the desktop cannot open a page. ChoosePDFPrinter depends on
 * the names alone, so SelectPDFPrinter can apply its choice.
 */
#include "core/screen_helpers.h"

#include "core/translations.h"
#include "core/user_feedback.h"
#include "platform/help_viewer.h"
#include "platform/printers.h"
#include "platform/shell_open.h"
#include "platform/sound.h"
#include "platform/special_folders.h"
#include "platform/system_info.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kVista = 8;

}  // namespace

// Integer division truncates: Value 10, ScreenDPI 120, Zoom 25 gives 150000 / 9600 = 15.625, so
// 15.
int ScaleForZoom(int Value, int Zoom) {
  // 64 bits: a large printer-sized value times a high density overflows 32.
  return int(int64_t(Value) * ScreenDPI * (100 + Zoom) / 9600);
}

// Value 2 gives 12.5, which becomes 12; Value 3 gives 18.75, which becomes 19.
int ScreenToPrinter(int Value) {
  // Value * 6.25 is exact in a double; lrint rounds a half to the even neighbour.
  return int(std::lrint(Value * 600.0 / 96.0));
}

int ZoomRescale(int Value, int FromDPI, int ToDPI) {
  // A zero or negative source density would divide by zero or flip the sign, so the value passes
  // through unchanged.
  if (FromDPI <= 0) return Value;
  // lround rounds halves away from zero: 5 from 96 to 144 is 7.5, giving 8, and -5 gives -8.
  return int(std::lround(double(Value) * ToDPI / FromDPI));
}

double ZoomRescale(double Value, int FromDPI, int ToDPI) {
  if (FromDPI <= 0) return Value;
  return Value * ToDPI / FromDPI;
}

bool CanApplyZoom() {
  const int version = platform::WindowsVersion();
  // Version 0 passes as well as kVista and above; only negative versions and those from 1 below
  // kVista are refused.
  return version == 0 || version >= kVista;
}

QRect KeepOnScreenRect(const QRect& Bounds, const QSize& Screen) {
  const int half = Bounds.width() / 2;
  // Only the horizontal position is tested. For width 400 on a 1920-wide screen, x above 1720 or
  // below -200 resets the window; y is never checked.
  if (Bounds.x() > Screen.width() - half || Bounds.x() < -half) {
    const int right = Screen.width() / 2, bottom = Screen.height() / 2;
    // The width is right - 10, so the Right edge lands at half the screen width, as the header
    // promises.
    return QRect(10, 10, right - 10, bottom - 10);
  }
  return Bounds;
}

QSize ScreenSize(const QScreen* Screen) {
  if (!Screen) Screen = QGuiApplication::primaryScreen();
  // Without any screen, for example when none is attached, the size is empty.
  return Screen ? Screen->geometry().size() : QSize();
}

QString WindowsVersionName(int Version) {
  static const std::array<QString, 13> names = {"Win95",
                                                "WinNT",
                                                "Win98",
                                                "WinME",
                                                "Win2000",
                                                "WinXP",
                                                "Windows Server 2003 ",
                                                "Windows Vista ",
                                                "Windows 7 ",
                                                "Windows 8 ",
                                                "Windows 8.1 ",
                                                "Windows 10 ",
                                                "Windows 11 "};
  // Versions 1..13 map to indices 0..12; 0, negatives and larger numbers get the generic prefix.
  if (Version >= 1 && Version <= int(names.size())) return names[Version - 1];
  return QStringLiteral("Windows ");
}

QString WindowsVersionName() { return WindowsVersionName(platform::WindowsVersion()); }

QString DownloadsFolder() { return platform::DownloadsPath(); }

namespace {
HelpPageViewer& PageViewer() {
  // A function-local static gives all callers one viewer, built on first use.
  static HelpPageViewer viewer;
  return viewer;
}
}  // namespace

void SetHelpPageViewer(HelpPageViewer Viewer) { PageViewer() = std::move(Viewer); }

void ShowHelpTopic(const QString& HelpFile, int Context) {
  const QUrl page = platform::HelpTopicUrl(HelpFile, Context);
  // An empty URL means no page was found; the user sees the index path that was looked for.
  if (page.isEmpty()) {
    // The pages stand in for the compiled file: the page looked for is what is missing.
    Feedback().Information(Tr("texts.sh_helpnotfound") + QStringLiteral("\n\n") +
                           QDir::toNativeSeparators(platform::HelpBookIndex(HelpFile)));
    return;
  }
  platform::OpenUrlOrElse(page, [page] {
    // The fallback runs only when the platform cannot open the page, and it reports the local path
    // when no viewer is set.
    if (PageViewer())
      PageViewer()(page);
    else
      Feedback().Information(Tr("texts.s_noviewer") + QStringLiteral("\n\n") +
                             QDir::toNativeSeparators(page.toLocalFile()));
  });
}

int ChoosePDFPrinter(const QStringList& Names) {
  int chosen = -1;
  for (int i = 0; i < Names.size(); ++i) {
    const QString& name = Names.at(i);
    // The program's own PDF output stands where Windows has its built-in PDF printer.
    if (name.startsWith(QStringLiteral("Microsoft Print to PDF")) || name == platform::kPdfPrinterName)
      chosen = i;
    else if (chosen < 0 && name.contains(QStringLiteral("PDF")))
      chosen = i;
  }
  return chosen;
}

bool SelectPDFPrinter() {
  const QStringList names = platform::PrinterNames();
  const int chosen = ChoosePDFPrinter(names);
  // Index 0 becomes current even when no PDF printer is found, before the user is told.
  platform::SetCurrentPrinterIndex(chosen >= 0 ? chosen : 0);
  if (chosen >= 0) return true;
  Feedback().Information(Tr("texts.sh_nopdfprinter"));
  return false;
}

void WarningBeep() { platform::WarningSound(); }

void PlayBeep(int Frequency, int Duration) { platform::Tone(Frequency, Duration); }

QChar KeyToChar(int Key) { return KeyToChar(Key, QGuiApplication::queryKeyboardModifiers()); }

QChar KeyToChar(int Key, Qt::KeyboardModifiers Modifiers) {
  switch (Key) {
    case Qt::Key_Return:
    // These keys map to the control codes carriage return, escape, backspace and tab.
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Tab: return QChar(9);
    default: break;
  }
  // Qt gives printable keys the code of their character (letters upper case); dead keys,
  // function keys and the like lie far above and give nothing.
  if (Key >= Qt::Key_A && Key <= Qt::Key_Z)
    return (Modifiers & Qt::ShiftModifier) ? QChar(Key) : QChar(Key).toLower();
  // Printable ASCII codes and the Latin-1 range from no-break space pass through as their own
  // character.
  if ((Key >= Qt::Key_Space && Key < 0x7F) || (Key >= Qt::Key_nobreakspace && Key <= Qt::Key_ydiaeresis))
    return QChar(Key);
  return QChar(0);
}
