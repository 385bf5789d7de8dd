// The main window's way to the custom dealer, which lives in a layer above it:
// the program sets the hook at start-up, and the main window calls it from its
// "Input Custom Deal" command.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TSolver;

// Shows the dealer modally for owner and returns its result; outputFile is set
// to the deal file the main window opens afterwards (empty: nothing to open).
// Empty until the program sets it.
extern std::function<int(QWidget* owner, QString* outputFile)> RunCustomDealerHook;

// The command "Input Custom Deal" on the main window.
void AddCustomDealCommand(TSolver& solver);
// Runs the dealer and opens the file it filled when the user ended it with OK.
void InputCustomDeal(TSolver& solver);
