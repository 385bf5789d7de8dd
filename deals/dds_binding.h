// The binding to the double-dummy solver library (Debian's libdds): the start-up
// check of its entry points, the records exchanged with it, the numbering
// conversions, the solve of the position on the main table and the texts of its
// error codes.
//
// The library sets up its working memory for every core as it is mapped, which
// takes a second: the program starts mapping it on a thread of its own as soon as
// it knows it is the one copy that runs (StartSolverLibraryLoad), builds its window
// meanwhile, and waits for the result before the window shows (WaitForSolverLibrary);
// every call into the library waits for it too. A program linked with it takes the
// copy already mapped.
//
// Every call goes through SolverEntryPoints and is guarded: nothing the library
// throws gets past this module, a failure becomes a result code. Tests may put
// a stand-in function into an entry point to produce codes the real library
// cannot be made to return.
#pragma once

#include "deals/game_record.h"

#include <dds/dll.h>

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The library fixes these layouts.
using TDDDeal = deal;                    // position to solve; suits in the library's numbering
using TDDCardResults = futureTricks;     // per-card results of one solve
using TDDTableDeals = ddTableDealsPBN;   // batch input: noOfTables, deals[i].cards (PBN deal text)
using TDDTableResult = ddTableResults;   // resTable[solver strain][seat]
using TDDTableResults = ddTablesRes;     // batch output: results[i] for deals[i]
using TDDDealerPar = parResultsDealer;   // number, score (North-South), contracts[0..9]
using TDDParResultsAll = allParResults;  // par of a batch: never computed here (mode -1)

// Deals per table batch: the library computes at most MAXNOOFTABLES tables with
// all five strains in one call.
inline constexpr int SolverBatchSize = MAXNOOFTABLES;

inline constexpr char SolverLibraryFile[] = "libdds.so.0";

struct tDDParData {
  QString Vul;     // the deal's Vulnerable tag as stored
  QString Dealer;  // its Dealer tag
};

struct TSolverEntryPoints {
  void* Handle = nullptr;  // reference taken on the mapped library; null when not loaded
  decltype(&::SolveBoard) SolveBoard = nullptr;
  decltype(&::SolveBoardPBN) SolveBoardPBN = nullptr;
  decltype(&::CalcDDtable) CalcDDtable = nullptr;
  decltype(&::CalcDDtablePBN) CalcDDtablePBN = nullptr;
  decltype(&::CalcAllTablesPBN) CalcAllTablesPBN = nullptr;
  decltype(&::Par) Par = nullptr;
  decltype(&::SolveAllChunksBin) SolveAllChunksBin = nullptr;
  decltype(&::SolveAllChunksPBN) SolveAllChunksPBN = nullptr;
  decltype(&::FreeMemory) FreeMemory = nullptr;
  decltype(&::SetMaxThreads) SetMaxThreads = nullptr;
  decltype(&::DealerPar) DealerPar = nullptr;
  decltype(&::SolveBoard) SolveBoardBin = nullptr;  // the Windows build's; absent from Debian's
};

// What the last solve says about one card of the seat to play.
struct TCardTricks {
  int32_t Card = 0;    // card code
  int32_t Tricks = 0;  // the declaring side's total with this card, less the base asked for
  bool Best = false;   // one of the best cards of the position
};

// --- module state of the binding (GUI thread only) ---
// The results of the calls; ResetSolverResults clears them all.
extern TDDDeal SolverDeal;
extern TDDCardResults SolverCardResults;
extern int32_t SolverTricks;    // declaring side's total from the last successful SolvePosition
extern int32_t SolverBestCard;  // card code proposed to play next
extern TDDTableDeals TableDeals;
extern TDDTableResults TableResults;
extern TDDParResultsAll ParResultsAll;
extern std::array<int, DDS_STRAINS> TrumpFilter;  // all 0: every strain is computed
extern TDDDealerPar DealerParResult;
extern std::array<tDDParData, SolverBatchSize> BatchDealInfo;
void ResetSolverResults();
// The library's entry points: set by LoadSolverLibrary, kept until the next load.
extern TSolverEntryPoints SolverEntryPoints;
// The text of the library's code -Index (1..13) in the language in force; empty
// for any other index.
QString SolverErrorText(int Index);

// 0 on success; -1 after telling the user (the program then ends). Loads on the
// caller's thread unless a load has started; then waits for that one.
int LoadSolverLibrary();
// Maps the library on a thread of its own. Does nothing once a load has started.
void StartSolverLibraryLoad();
// Waits for the load started before (or loads on the caller's thread when none
// was); 0 when the entry points are there. Says nothing to the user: whoever comes
// first in a program that cannot go on without the library shows
// SolverLibraryFailure. Every call into the library comes after this.
int WaitForSolverLibrary();
// What the user is told after the last load failed, in the language in force: the
// file asked for, what the system's loader said or which functions were missing,
// where the program looks for the library and which package provides it. Empty
// while no load has failed.
QString SolverLibraryFailure();
// The same on any file name and symbol lookup (dlsym by default).
using TSymbolLookup = void* (*)(void* handle, const char* name);
int LoadSolverLibraryFrom(const char* fileName, TSymbolLookup lookup = nullptr);
// Releases the library's working memory; called once at shut-down. Harmless when
// the library is not loaded.
void FreeSolverMemory();
// Debian's libdds 2.9 crashes in its next solve once FreeMemory has run (its
// per-thread tables are gone, not rebuilt); SetMaxThreads builds them again. The
// guarded calls and the batch jobs call this first, so a solve after
// FreeSolverMemory works.
void EnsureSolverMemory();

// Solves the position on the main table for SeatToPlay; returns the declaring
// side's total tricks, or 0 after a failure (a low card is then in CurrentCard).
int SolvePosition(int Solutions, bool DefendersOnPlay, uint8_t Strain, int ChosenPanel);
// The second half of SolvePosition, for a solve made elsewhere (the solve worker)
// whose results the caller has put into SolverCardResults: Code is the library's
// answer. Sets SolverTricks and SolverBestCard as SolvePosition does and returns
// the same total; the seats must still hold the position that was solved.
int TakeSolverResults(int Code, bool DefendersOnPlay, int ChosenPanel);
// The last solve's values for every card of SeatToPlay, less Base, in the
// library's order; cards the library declares equal to an entry come right
// after it. The caller marks the cards on screen with them.
std::vector<TCardTricks> CardTrickValues(int Base, bool DefendersOnPlay);
// SolverDeal from the seats and the play state.
void BuildSolverDeal(uint8_t Strain);

// One guarded SolveBoard; a negative result is shown at once.
int CallSolveBoard(TDDDeal& Deal, int Target, int Solutions, int Mode, TDDCardResults& Results);
// One guarded CalcAllTablesPBN of TableDeals' first Count deals into TableResults
// (mode -1, TrumpFilter, ParResultsAll). Shows nothing; returns the library's code.
int CallCalcAllTables(int Count);
// One guarded DealerPar into DealerParResult. Shows nothing; returns the code.
int CallDealerPar(TDDTableResult& Table, int Dealer, int Vulnerability);

void CheckSolverResult(int Code);
void ShowSolverError(int Code);

int ToSolverStrain(uint8_t Strain);
int SolverVulnerability(const QString& Text);
void TableResultToDDTable(const TDDTableResult& Table, TDDTable& DDTable);
void DDTableToTableResult(const TDDTable& DDTable, TDDTableResult& Table);
