// What the report windows keep from one showing to the next while the program runs,
// as windows made once and only hidden would: each showing makes its window anew and
// takes these from here. Opening a file starts the filter report at its first page.
#pragma once

struct TReportState {
  // The filter report's measure: 0 actual IMPs, 1 IMPs versus par, 2 declarer advantage.
  int Scoring = 0;
  // The filter report's page shown when it last closed.
  int FilterPage = 0;
  // The scoreboard column sorted last (a second click on it turns the order), -1 none.
  int LastSortColumn = -1;
  // The direction of that sort.
  bool LastSortAscending = true;

  // A deal file was opened.
  void FileOpened() { FilterPage = 0; }
};

TReportState& ReportState();
