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
// Shows (refilled for the deal shown) or hides the total score table as each deal is
// shown, without taking the keyboard from the main window.
extern std::function<void(QWidget* Owner, bool Show)> TotalScoresForDealHook;

// Connects "Print this deal", "Print Deals" and "Show Total Scores".
void ConnectReportCommands(TSolver& Solver);
// For each deal shown: the total score table is shown when the deal came with a score
// table and hidden otherwise (also when no file is open), and "Show Total Scores" is
// visible exactly when it is shown.
void ShowTotalScoresForDeal(TSolver& Solver);
// "Print this deal" and "Print Deals": the formatter, then the deal shown before again
// (the formatter loads every deal it lays out into the current game record).
void PrintDeals(TSolver& Solver, int PerPage);
