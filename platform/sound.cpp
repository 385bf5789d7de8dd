/*
 * Routes beeps to an installed handler or else rings the terminal bell; WarningSound sends 0, 0,
 * which Tone never does.
 */
#include "platform/sound.h"

#include <unistd.h>
#include <cstdio>

namespace platform {

namespace {

BeepHandler& CurrentHandler() {
  static BeepHandler handler;
  return handler;
}

void Beep(int frequency, int duration) {
  if (CurrentHandler()) {
    CurrentHandler()(frequency, duration);
    return;
  }
  if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

}  // namespace

void SetBeepHandler(BeepHandler Handler) { CurrentHandler() = std::move(Handler); }

void WarningSound() { Beep(0, 0); }

void Tone(int Frequency, int Duration) {
  // Rejecting non-positive values keeps a tone from being taken as the warning sound.
  if (Frequency <= 0 || Duration <= 0) return;
  Beep(Frequency, Duration);
}

}  // namespace platform
