// The system's beeps. Qt Gui has no sound of its own: the program installs a handler
// once a widget application exists (QApplication::beep), tests install a recorder;
// until then a beep rings the terminal bell when standard error is a terminal.
#pragma once

#include <functional>

namespace platform {

// Frequency in Hz and duration in ms; both 0 ask for the system's warning sound.
using BeepHandler = std::function<void(int Frequency, int Duration)>;
// An empty function restores the default.
void SetBeepHandler(BeepHandler Handler);

void WarningSound();
void Tone(int Frequency, int Duration);

}  // namespace platform
