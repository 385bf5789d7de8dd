/*
 * Turns the shared options into what the windows use. A scheme number picks four colours, and a
 * zoom key steps a window's zoom offset. A recent list gets an entry moved to its front and the
 * settings are saved. The bottom seat, or the marker stored for it, becomes a caption in the
 * current language. ApplyColorScheme and DeclarerCaption read Options each time they run, so they
 * follow whatever LoadSettings or the option windows last set.
 */
#include "core/option_helpers.h"

#include "core/bridge_types.h"

#include <QFileInfo>

QString TrDeclarer = QStringLiteral("Declarer");

namespace {

struct TScheme {
  TColor Form, Panel, Table, Grid;
};

// The stored number picks the row: 1 gives the first row and 6 the last. 0, 7 or a negative number
// gives the grey scheme, so a BackgroundColor of 0 shows grey.
const TScheme& Scheme(int32_t Number) {
  static const TScheme grey{0xCFCFCF, 0xB3B3D9, 0x606060, 0xECECEC};
  static const TScheme schemes[6] = {
      {0xB9CFB6, 0x98BD7D, 0x4A6331, 0xA6D4EC},
      // The top byte 02 is part of the stored value, so it is kept as it always was.
      {0x02C8C891, 0xC0C0C0, 0x808040, 0xECECEC},
      {0xFBDFCE, 0xC9A690, 0xF2743F, 0xECECEC},
      {0xBBCBD3, 0xBBD3C3, 0x4F7B5E, 0xC7C7C7},
      {0xE4CFD2, 0xC08397, 0x874660, 0xE3E3E3},
      {0xC3C6CB, 0xB6805D, 0x5A1F10, 0xD3BCAC},
  };
  return Number >= 1 && Number <= 6 ? schemes[Number - 1] : grey;
}

}  // namespace

TColor SchemeFormColor(int32_t Number) { return Scheme(Number).Form; }
TColor SchemePanelColor(int32_t Number) { return Scheme(Number).Panel; }
TColor SchemeTableColor(int32_t Number) { return Scheme(Number).Table; }
TColor SchemeGridColor(int32_t Number) { return Scheme(Number).Grid; }

void ApplyColorScheme() {
  CurrentFormColor = SchemeFormColor(Options.BackgroundColor);
  CurrentPanelColor = SchemePanelColor(Options.BackgroundColor);
  CurrentTableColor = SchemeTableColor(Options.BackgroundColor);
  CurrentGridColor = SchemeGridColor(Options.BackgroundColor);
}

// Key 0 with KeypadModifier is not taken as a zoom key and returns false. With plus, a Zoom of 50
// becomes 60, and at 60 it stays 60. With minus, a Zoom of -35 becomes -40, not -45.
bool ZoomKey(int Key, Qt::KeyboardModifiers Modifiers, int32_t& Zoom) {
  switch (Key) {
    case Qt::Key_0:
      if (Modifiers & Qt::KeypadModifier) return false;
      Zoom = 0;
      return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: Zoom = std::min(Zoom + 10, 60); return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: Zoom = std::max(Zoom - 10, -40); return true;
    default: return false;
  }
}

bool ZoomingKey(int Key, Qt::KeyboardModifiers Modifiers, int32_t& Zoom) {
  return Options.Zooming && (Modifiers & Qt::ControlModifier) && ZoomKey(Key, Modifiers, Zoom);
}

// The old order is copied first so entries can be shifted from it. For List {B, S, C} and S, List
// becomes {S, B, C}. When S was absent, each old entry moves down one place and the last one finds
// no room.
void AddRecentEntry(const QString& S, tOptArray& List) {
  if (S.isEmpty()) return;
  const tOptArray old = List;
  List[0] = S;
  size_t next = 1;
  for (const QString& entry : old)
    if (entry != S && next < List.size()) List[next++] = entry;
  SaveSettings();
}

void AddRecentDealFile(const QString& FileName) {
  if (FileName.endsWith(QLatin1String(".sql"), Qt::CaseInsensitive)) {
    AddRecentEntry(FileName, Options.RecentFiles);
    return;
  }
  // A PBN or LIN file was read into the deal file of the same name beside it: that is
  // the file to open again, and the list names it once.
  const QString suffix = QFileInfo(FileName).suffix();
  // chopped also removes the dot. For "games/x.pbn" the suffix "pbn" has 3 characters, so 4 go,
  // leaving "games/x" and then "games/x.sql". A name without a suffix just gets ".sql" appended.
  const QString stem = suffix.isEmpty() ? FileName : FileName.chopped(suffix.size() + 1);
  AddRecentEntry(stem + QStringLiteral(".sql"), Options.RecentFiles);
}

QString DeclarerCaption() {
  const int32_t seat = Options.BottomSeat;
  // Seats 0..3 show the translated seat inside the ** markers. Seat 4 goes through
  // BottomPlayerShown, so a marker stored as the fixed player is translated too.
  if (seat >= 0 && seat <= 3) return QStringLiteral("**") + TrSeatNames[size_t(seat)] + QStringLiteral("**");
  if (seat == 4) return BottomPlayerShown(FixedPlayerName);
  return TrDeclarer;
}

// More than four characters are needed, so "****" with nothing between the markers is returned
// unchanged. The inner word is compared ignoring case, so "**south**" becomes "**" plus the
// translated seat name when SeatNames holds "South".
QString BottomPlayerShown(const QString& Name) {
  if (Name.size() <= 4 || !Name.startsWith(QStringLiteral("**")) || !Name.endsWith(QStringLiteral("**")))
    return Name;
  const QString inner = Name.mid(2, Name.size() - 4);
  if (inner.compare(QStringLiteral("Declarer"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("**") + TrDeclarer + QStringLiteral("**");
  for (size_t seat = 0; seat < SeatNames.size(); ++seat)
    if (inner.compare(SeatNames[seat], Qt::CaseInsensitive) == 0)
      return QStringLiteral("**") + TrSeatNames[seat] + QStringLiteral("**");
  return Name;
}
