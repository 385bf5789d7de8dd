// Completion of the double-dummy tables and par of every game of the open deal
// file, before its Player table is built.
#pragma once

#include <QString>

class TBridgeINI;

// Terminated: the fifth game without a valid deal gave the run up ("Calculation
// terminated" said); what follows the completion (leads, the table) goes on.
enum class TCompletionResult { Done, Aborted, Failed, Terminated };

// Progress shows through Progress(). Phase 1 solves the tables of every deal that lacks one, SolverBatchSize
// distinct deals per library call, on a worker thread while the caller's events
// keep running; each batch's tables and par are written to every game holding
// the deal and committed as soon as the batch is solved, so an abort or a crash
// loses no finished batch. Esc (EscapePressed) lets the batch in flight finish
// and be stored, then stops; phase 2 is skipped. Phase 2 works out the par of
// games that have a table but no par in its final form ("NS " and the score).
// An invalid deal is marked "?" and said at once, with its game and why; at the
// row after the fifth the run stops (the batch being filled is not solved) and
// phase 2 is skipped. Solver failures are reported once at the end.
//
// With AllDeals every deal is solved again, not only those without a table: each
// batch's tables and par replace the old ones when it is committed, so a stop or a
// failure leaves every deal not yet solved with the table and par it had.
TCompletionResult CompleteDDResults(TBridgeINI& File, bool AllDeals = false);
