// The main window's way to the report windows of the hand-record formatter and the
// total score table, which live in a layer above it: the program sets the hooks at
// start-up, and the main window's commands call them.
#pragma once

#include <functional>

class QWidget;
class TSolver;

// Opens the formatter modally: PerPage 1 for the deal shown, 25 for the deal list.
extern std::function<void(QWidget* Owner, int PerPage)> RunPrintFormHook;
// Shows the total score table of the open file.
extern std::function<void(QWidget* Owner)> ShowTotalScoresHook;

// Connects and enables "Print this deal", "Print Deals" and "Show Total Scores".
void ConnectReportCommands(TSolver& Solver);
// "Print this deal" and "Print Deals": the formatter, then the deal shown before again
// (the formatter loads every deal it lays out into the current game record).
void PrintDeals(TSolver& Solver, int PerPage);
