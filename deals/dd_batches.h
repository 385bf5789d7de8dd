// The solver library's batch calls used by the Player-table jobs: tables with
// par, and the position after each opening lead. Each call takes all cores
// through the library's own threads and is made under one lock, so a batch can
// run on a worker thread while the caller's window keeps reacting.
#pragma once

#include "deals/game_record.h"

#include <QString>
#include <mutex>
#include <vector>

// Held around every call into the library made here.
std::mutex& SolverLibraryLock();

struct TTableRequest {
  QString pbn;  // "N:" and four hands, at most 79 characters
  int dealer = 0;
  int vul = 0;  // the library's vulnerability code
};

struct TTableAnswer {
  TDDTable table{};
  QString parContract;  // stored form, see PickParContract
  QString parScore;     // "NS " and the score
  bool parOk = false;
};

// code is the library's answer to the table call (1 success); answers only then.
struct TTableBatch {
  int code = 1;
  std::vector<TTableAnswer> answers;
};

// At most SolverBatchSize requests.
TTableBatch SolveTables(const std::vector<TTableRequest>& requests);

// One position after an opening lead: remaining cards [seat][library suit], the
// lead on the trick, trump and leader in the library's numbering.
struct TLeadRequest {
  int trump = 4;
  int leader = 0;
  int leadSuit = 0;  // library suit
  int leadRank = 2;
  std::array<std::array<unsigned, 4>, 4> cards{};
};

// Tricks the side on play (the declaring side) takes from the position, or -1
// where the library gave no answer. At most LeadBatchSize requests per call.
inline constexpr int LeadBatchSize = 200;
std::vector<int> SolveLeads(const std::vector<TLeadRequest>& requests);

// Of the par contracts the solver gives ("3N-NS+1", "4S*-EW-2"), the one with the
// lowest bid code ("pass" when none), with "*" as "X", "\" removed and the blank
// the deal file keeps between contract and seats ("3N NS+1").
QString PickParContract(const char (*Contracts)[10], int Number);
