// The windows the main window shows modally, one after another (scoreboard, team
// score card, filter report). They live in layers above the main window, which
// knows them only by number; the program registers each at start-up.
#pragma once

#include <functional>

class QWidget;

enum TSwitchForm : int { ScoreBoardForm = 0, TeamScoreCardForm = 1, FilterReportForm = 2, MainForm = 3 };

// The window the switching loop shows next. A window sets it to MainForm when it is
// shown and may name another before it closes.
extern int NextForm;

// Shows the window modally over Main and returns when it has closed.
using TShowSwitchForm = std::function<void(QWidget* Main)>;

// An empty Show removes the registration (tests, and the end of the program).
void RegisterSwitchForm(int Form, TShowSwitchForm Show);
// False when no window is registered under Form; NextForm is then MainForm.
bool ShowSwitchForm(int Form, QWidget* Main);
