/*
 * Parses the command line into TLaunchSwitches and measures the time since the program was loaded.
 * Arguments after the program name are either the file (the first non-switch; later ones are
 * dropped) or "--key" and "--key=value" switches; an unknown key, a missing or bad value, or a
 * value where none belongs lands in Errors and leaves its field unset.
 */
#include "mainwindow/launch_switches.h"

#include <QRegularExpression>
#include <chrono>

namespace {

// Set while the program is loaded, before main() runs, so the measured time holds
// everything main() does.
const auto kLoaded = std::chrono::steady_clock::now();

}  // namespace

qint64 MillisecondsSinceStart() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kLoaded)
      .count();
}

TLaunchSwitches ParseLaunchSwitches(const QStringList& Arguments) {
  TLaunchSwitches s;
  for (qsizetype i = 1; i < Arguments.size(); ++i) {
    const QString& a = Arguments.at(i);
    if (!a.startsWith(QStringLiteral("--"))) {
      if (s.File.isEmpty()) s.File = a;
      continue;
    }
    const qsizetype eq = a.indexOf(QLatin1Char('='));
    // For "--zoom=5", eq is 6, so key is the four characters "zoom" and value is "5"; without '='
    // key is the rest and value is empty.
    const QString key = a.mid(2, eq < 0 ? -1 : eq - 2);
    const QString value = eq < 0 ? QString() : a.mid(eq + 1);
    bool ok = true;
    if (key == QStringLiteral("startup-time") && eq < 0) {
      s.StartupTime = true;
    } else if (key == QStringLiteral("screenshot") && !value.isEmpty()) {
      s.Screenshot = value;
    } else if (key == QStringLiteral("zoom")) {
      const int z = value.toInt(&ok);
      // A zoom outside -40..60 goes to Errors and Zoom stays empty.
      ok = ok && z >= -40 && z <= 60;
      if (ok) s.Zoom = z;
    } else if (key == QStringLiteral("size")) {
      static const QRegularExpression size(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
      const auto m = size.match(value);
      ok = m.hasMatch();
      if (ok) s.ClientSize = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    } else if (key == QStringLiteral("west") &&
               (value == QStringLiteral("0") || value == QStringLiteral("1"))) {
      s.West = value == QStringLiteral("1");
    } else if (key == QStringLiteral("language") && !value.isEmpty()) {
      s.Language = value;
    } else if (key == QStringLiteral("game") && !value.isEmpty()) {
      s.Game = value;
    } else {
      ok = false;
    }
    if (!ok) s.Errors << a;
  }
  return s;
}
