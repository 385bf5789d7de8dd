// The command line's measuring and picture switches, applied once the window shows.
#include "controls/color_panel.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/launch_switches.h"
#include "mainwindow/solver.h"
#include "mainwindow/solver_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// Waits for the first paint of the table after a deal was put on it.
// The first game whose ID, or else whose contract, is Key.
QString FindGame(TBridgeINI& file, const QString& Key) {
  if (!file.ReadGameField(Key, QStringLiteral("ID"), QString()).isEmpty()) return Key;
  file.ReadIDRange();
  bool ok = false;
  const int last = file.LastID.toInt(&ok);
  if (!ok) return {};
  for (int id = 1; id <= last; ++id) {
    const QString text = QString::number(id);
    if (file.ReadGameField(text, QStringLiteral("Contract"), QString()).compare(Key, Qt::CaseInsensitive) ==
        0)
      return text;
  }
  return {};
}

// While measuring or taking pictures nobody is there to close a message box: the
// messages go to the error stream when the run ends.
std::unique_ptr<RecordingFeedback> UnattendedFeedback;

void ReportUnattendedMessages() {
  if (!UnattendedFeedback) return;
  for (const QString& text : UnattendedFeedback->texts())
    std::fprintf(stderr, "quorbel: message: %s\n", qPrintable(text));
  UnattendedFeedback.reset();
}

}  // namespace

void TSolver::PrepareLaunch() {
  const TLaunchSwitches s = ParseLaunchSwitches(QCoreApplication::arguments());
  if ((s.StartupTime || !s.Screenshot.isEmpty()) && !UnattendedFeedback)
    UnattendedFeedback = std::make_unique<RecordingFeedback>();
}

void TSolver::ApplyLaunchSwitches() {
  const TLaunchSwitches s = ParseLaunchSwitches(QCoreApplication::arguments());
  for (const QString& e : s.Errors)
    std::fprintf(stderr, "quorbel: switch not understood: %s\n", qPrintable(e));
  // A known language is in force since the window was made.
  if (!s.Language.isEmpty() &&
      std::find(LanguageCodes.begin(), LanguageCodes.end(), s.Language) == LanguageCodes.end())
    std::fprintf(stderr, "quorbel: no language %s\n", qPrintable(s.Language));
  if (s.West) {
    Options.WestArea = *s.West;
    AdjustWest(*s.West);
  }
  if (s.Zoom) SetMainZoom(*s.Zoom);
  if (s.ClientSize.isValid()) {
    const QSize frame = size() - centralWidget()->size();
    // From the screen's corner: a window reaching past the screen's edge is cut to it.
    move(0, 0);
    resize(s.ClientSize + frame);
  }
  if (!s.Game.isEmpty() && DealFile) {
    const QString id = FindGame(*DealFile, s.Game);
    if (id.isEmpty() || !ShowGame(id)) std::fprintf(stderr, "quorbel: no game %s\n", qPrintable(s.Game));
  }
  // The last of a burst of sizes may still wait: the picture shows the final one.
  FormResize();
  if (!s.StartupTime && s.Screenshot.isEmpty()) return;
  auto picture = [this, s](auto& self, int triesLeft) -> void {
    // A window system confirms a new size later than it was asked for: the picture
    // waits for the size asked (or the smallest the zoom allows), for two seconds at most.
    const QSize wanted = s.ClientSize.isValid() ? s.ClientSize.expandedTo(centralWidget()->minimumSize())
                                                : centralWidget()->size();
    if (centralWidget()->size() != wanted && triesLeft > 0) {
      // A size the window system settled on from an earlier request (the minimum of a
      // new zoom) can overtake the one asked last: ask again.
      if (triesLeft % 10 == 0) resize(wanted + (size() - centralWidget()->size()));
      QTimer::singleShot(50, this, [self, triesLeft]() mutable { self(self, triesLeft - 1); });
      return;
    }
    FormResize();
    QCoreApplication::processEvents();
    if (!grab().save(s.Screenshot, "PNG"))
      std::fprintf(stderr, "quorbel: cannot write %s\n", qPrintable(s.Screenshot));
    close();
  };
  auto finish = [this, s, picture] {
    ReportUnattendedMessages();
    if (s.StartupTime) {
      std::printf("startup_ms %lld\n", static_cast<long long>(MillisecondsSinceStart()));
      std::fflush(stdout);
    }
    if (s.Screenshot.isEmpty()) {
      close();
      return;
    }
    auto self = picture;
    self(self, 40);
  };
  // Without a deal there is no deal to wait for: the window's first paint counts.
  QWidget* watched = Table ? static_cast<QWidget*>(Table) : this;
  watched->installEventFilter(new TFirstPaint(this, finish));
  watched->update();
}
