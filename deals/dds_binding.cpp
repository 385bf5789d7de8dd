#include "deals/dds_binding.h"

#include "core/cards.h"
#include "core/play_state.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/dd_batches.h"
#include "deals/seat.h"

#include <dlfcn.h>
#include <link.h>

#include <QDir>
#include <QRegularExpression>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

TDDDeal SolverDeal{};
TDDCardResults SolverCardResults{};
int32_t SolverTricks = 0;
int32_t SolverBestCard = 0;
TDDTableDeals TableDeals{};
TDDTableResults TableResults{};
TDDParResultsAll ParResultsAll{};
std::array<int, DDS_STRAINS> TrumpFilter{};
TDDDealerPar DealerParResult{};
std::array<tDDParData, SolverBatchSize> BatchDealInfo{};
TSolverEntryPoints SolverEntryPoints{};

void ResetSolverResults() {
  SolverDeal = TDDDeal{};
  SolverCardResults = TDDCardResults{};
  SolverTricks = 0;
  SolverBestCard = 0;
  TableDeals = TDDTableDeals{};
  TableResults = TDDTableResults{};
  ParResultsAll = TDDParResultsAll{};
  TrumpFilter.fill(0);
  DealerParResult = TDDDealerPar{};
  BatchDealInfo.fill(tDDParData{});
}

QString SolverErrorText(int Index) {
  if (Index < 1 || Index > 13) return {};
  return Tr(QStringLiteral("texts.dd_err%1").arg(Index));
}

namespace {

constexpr int kAccessError = -13;
constexpr int32_t kRankBits = 0x7FFC;  // ranks 2..14; the dealer's small-card bits never reach the solver

void* DefaultLookup(void* handle, const char* name) { return dlsym(handle, name); }

template <typename F>
void Fetch(F& entry, void* handle, TSymbolLookup lookup, const char* name) {
  entry = reinterpret_cast<F>(lookup(handle, name));
}

// Score of one result entry as the declaring side's total; a negative score
// (not computed) stays as it is.
int DeclarerTotal(int score, bool defendersOnPlay) {
  if (score < 0) return score;
  if (defendersOnPlay) return 13 - ((TricksDone - DeclarerTricks) + score);
  return score + DeclarerTricks;
}

TSeat* SeatOnPlay() { return Seats[SeatToPlay & 3]; }

// Whether the card is one of the best cards of the last solve: an entry with the
// best score, or a card that entry declares equal to itself.
bool IsBestInResults(int32_t card) {
  const TDDCardResults& r = SolverCardResults;
  const int suit = card & 3;
  for (int i = 0; i < r.cards && i < 13; ++i) {
    if (r.score[i] != r.score[0] || 3 - r.suit[i] != suit) continue;
    const int32_t ranks = (card & ~3) & kRankBits;
    if ((1 << r.rank[i]) == ranks || (r.equals[i] & ranks) != 0) return true;
  }
  return false;
}

// Debian's libdds 2.9 tears itself down in the wrong order when it was mapped
// after the start: its ELF destructor frees the working memory through an object
// whose C++ destructor, queued at the mapping, already ran at exit, and the
// process crashes on its way out (a dlclose does not unload it: it stays mapped).
// This handler is queued before the mapping, so at exit it runs after that
// destructor and before the ELF destructors, and ends the process there with the
// status it was given. What it passes over (the ELF destructors of every library,
// the static objects made before the mapping) only releases memory; the files are
// closed and the settings written by then, and the library's working memory went
// back in FreeSolverMemory.
void EndBeforeSolverTeardown(int status, void*) {
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  std::_Exit(status);
}

// What a failed load found; the text for the user is made from it when it is shown,
// in the language in force then.
struct TLoadFailure {
  bool Failed = false;
  bool MissingFunctions = false;  // the file mapped, but it is not the solver library
  QString File;                   // the name asked for
  QString Path;                   // where the file that mapped lies
  QString Reason;                 // the loader's own words, or the functions missing
};

// The folders the system's loader searches for the library, in its order: those of
// LD_LIBRARY_PATH, then the one the build found the library in.
QStringList SolverFolders() {
  QStringList folders;
  const QString path = qEnvironmentVariable("LD_LIBRARY_PATH");
  for (const QString& folder : path.split(QRegularExpression(QStringLiteral("[:;]")), Qt::SkipEmptyParts))
    if (!folders.contains(folder)) folders << folder;
  const QString system = QStringLiteral(QUORBEL_SOLVER_FOLDER);
  if (!folders.contains(system)) folders << system;
  return folders;
}

// The functions without which the program cannot go on.
constexpr std::array<const char*, 3> NeededFunctions = {"CalcDDtablePBN", "DealerPar", "CalcAllTablesPBN"};

QString MappedPath(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return QString();
  return QString::fromLocal8Bit(map->l_name);
}

// Maps the library unless it already is (a program linked with it) and takes the
// entry points; says nothing to the user, Failure tells what went wrong.
int TakeEntryPoints(const char* fileName, TSymbolLookup lookup, TLoadFailure& Failure) {
  TrumpFilter.fill(0);
  if (!lookup) lookup = DefaultLookup;
  if (SolverEntryPoints.Handle) dlclose(SolverEntryPoints.Handle);
  SolverEntryPoints = TSolverEntryPoints{};
  Failure = TLoadFailure{};
  Failure.File = QString::fromUtf8(fileName ? fileName : "");

  void* handle = nullptr;
  if (fileName && *fileName) {
    handle = dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
      static const bool queued = on_exit(EndBeforeSolverTeardown, nullptr) == 0;
      if (queued) handle = dlopen(fileName, RTLD_NOW | RTLD_NODELETE);
      if (!handle)
        if (const char* said = dlerror()) Failure.Reason = QString::fromLocal8Bit(said);
    }
  }
  if (!handle) {
    Failure.Failed = true;
    return -1;
  }

  TSolverEntryPoints e;
  e.Handle = handle;
  Fetch(e.SolveBoard, handle, lookup, "SolveBoard");
  Fetch(e.SolveBoardPBN, handle, lookup, "SolveBoardPBN");
  Fetch(e.CalcDDtable, handle, lookup, "CalcDDtable");
  Fetch(e.CalcDDtablePBN, handle, lookup, "CalcDDtablePBN");
  Fetch(e.CalcAllTablesPBN, handle, lookup, "CalcAllTablesPBN");
  Fetch(e.Par, handle, lookup, "Par");
  Fetch(e.SolveAllChunksBin, handle, lookup, "SolveAllChunksBin");
  Fetch(e.SolveAllChunksPBN, handle, lookup, "SolveAllChunksPBN");
  Fetch(e.FreeMemory, handle, lookup, "FreeMemory");
  Fetch(e.SetMaxThreads, handle, lookup, "SetMaxThreads");
  Fetch(e.DealerPar, handle, lookup, "DealerPar");
  Fetch(e.SolveBoardBin, handle, lookup, "SolveBoardBin");

  QStringList missing;
  const std::array<bool, 3> there = {e.CalcDDtablePBN != nullptr, e.DealerPar != nullptr,
                                     e.CalcAllTablesPBN != nullptr};
  for (size_t i = 0; i < NeededFunctions.size(); ++i)
    if (!there[i]) missing << QString::fromLatin1(NeededFunctions[i]);
  if (!missing.isEmpty()) {
    Failure.Failed = true;
    Failure.MissingFunctions = true;
    Failure.Path = MappedPath(handle);
    Failure.Reason = missing.join(QStringLiteral(", "));
    dlclose(handle);
    return -1;
  }
  SolverEntryPoints = e;
  return 0;
}

// The load in the background: its state, guarded by loadMutex.
enum class TLoadState { NotStarted, Running, Done };
std::mutex loadMutex;
std::condition_variable loadFinished;
TLoadState loadState = TLoadState::NotStarted;
int loadResult = -1;
TLoadFailure lastFailure;
// Never destroyed: a program that ends without waiting for the load must not
// end in the destructor of a thread still joinable.
std::thread* loader = nullptr;

// Waits for a load that is running; true when the caller is to load it itself
// (none has started: it is now marked running for the caller).
bool ClaimLoad() {
  std::unique_lock<std::mutex> lock(loadMutex);
  loadFinished.wait(lock, [] { return loadState != TLoadState::Running; });
  if (loadState == TLoadState::NotStarted) {
    loadState = TLoadState::Running;
    return true;
  }
  return false;
}

void FinishLoad(int result, const TLoadFailure& failure) {
  std::lock_guard<std::mutex> guard(loadMutex);
  loadResult = result;
  lastFailure = failure;
  loadState = TLoadState::Done;
  loadFinished.notify_all();
}

void JoinLoader() {
  static std::mutex joinMutex;
  std::lock_guard<std::mutex> guard(joinMutex);
  if (loader && loader->joinable() && loader->get_id() != std::this_thread::get_id()) loader->join();
}

}  // namespace

// ---- loading ----

int LoadSolverLibrary() { return LoadSolverLibraryFrom(SolverLibraryFile); }

int LoadSolverLibraryFrom(const char* fileName, TSymbolLookup lookup) {
  // A load running in the background finishes first: both write the entry points.
  if (!ClaimLoad()) {
    JoinLoader();
    std::lock_guard<std::mutex> guard(loadMutex);
    loadState = TLoadState::Running;
  }
  TLoadFailure failure;
  const int r = TakeEntryPoints(fileName, lookup, failure);
  FinishLoad(r, failure);
  if (r != 0) Feedback().Information(SolverLibraryFailure());
  return r;
}

void StartSolverLibraryLoad() {
  {
    std::lock_guard<std::mutex> guard(loadMutex);
    if (loadState != TLoadState::NotStarted) return;
    loadState = TLoadState::Running;
  }
  loader = new std::thread([] {
    TLoadFailure failure;
    const int r = TakeEntryPoints(SolverLibraryFile, nullptr, failure);
    FinishLoad(r, failure);
  });
}

int WaitForSolverLibrary() {
  if (ClaimLoad()) {
    // Nobody started it: this caller loads it now.
    TLoadFailure failure;
    const int r = TakeEntryPoints(SolverLibraryFile, nullptr, failure);
    FinishLoad(r, failure);
    return r;
  }
  JoinLoader();
  std::lock_guard<std::mutex> guard(loadMutex);
  return loadResult;
}

QString SolverLibraryFailure() {
  TLoadFailure f;
  {
    std::lock_guard<std::mutex> guard(loadMutex);
    if (loadState != TLoadState::Done || !lastFailure.Failed) return QString();
    f = lastFailure;
  }
  QStringList parts;
  if (f.MissingFunctions) {
    parts << Tr(QStringLiteral("texts.sdds_nofunctions"))
                 .arg(f.File, QDir::toNativeSeparators(f.Path.isEmpty() ? f.File : f.Path), f.Reason);
  } else {
    parts << Tr(QStringLiteral("texts.sdds_notloaded")).arg(f.File);
    if (!f.Reason.isEmpty()) parts << Tr(QStringLiteral("texts.sdds_loadersays")).arg(f.Reason);
  }
  parts << Tr(QStringLiteral("texts.sdds_where"))
               .arg(f.File, SolverFolders().join(QStringLiteral(", ")),
                    QStringLiteral(QUORBEL_SOLVER_PACKAGE));
  return parts.join(QStringLiteral("\n\n"));
}

namespace {
bool solverMemoryFreed = false;
}

void FreeSolverMemory() {
  {
    std::lock_guard<std::mutex> guard(loadMutex);
    if (loadState == TLoadState::NotStarted) return;
  }
  // A load still running ends first; its memory is then returned like any other.
  WaitForSolverLibrary();
  if (!SolverEntryPoints.FreeMemory) return;
  std::lock_guard<std::mutex> guard(SolverLibraryLock());
  try {
    SolverEntryPoints.FreeMemory();
    solverMemoryFreed = true;
  } catch (...) {
    // Shutting down: nothing left to report it to.
  }
}

void EnsureSolverMemory() {
  if (!solverMemoryFreed || !SolverEntryPoints.SetMaxThreads) return;
  try {
    SolverEntryPoints.SetMaxThreads(0);
    solverMemoryFreed = false;
  } catch (...) {
    // The solve that follows reports the library's state.
  }
}

// ---- guarded calls ----

// Each of these holds SolverLibraryLock() for the call: the library keeps one set of
// working tables per thread index, and a solve on index 0 beside a batch or the
// solve worker (which use it too) would corrupt both searches.
int CallSolveBoard(TDDDeal& Deal, int Target, int Solutions, int Mode, TDDCardResults& Results) {
  int r = kAccessError;
  WaitForSolverLibrary();
  {
    std::lock_guard<std::mutex> guard(SolverLibraryLock());
    EnsureSolverMemory();
    if (SolverEntryPoints.SolveBoard) {
      try {
        r = SolverEntryPoints.SolveBoard(Deal, Target, Solutions, Mode, &Results, 0);
      } catch (...) {
        r = kAccessError;
      }
    }
  }
  // Outside the lock: the message waits for the user.
  if (r < 0) ShowSolverError(r);
  return r;
}

int CallCalcAllTables(int Count) {
  WaitForSolverLibrary();
  if (!SolverEntryPoints.CalcAllTablesPBN) return kAccessError;
  std::lock_guard<std::mutex> guard(SolverLibraryLock());
  EnsureSolverMemory();
  TableDeals.noOfTables = Count;
  try {
    return SolverEntryPoints.CalcAllTablesPBN(&TableDeals, -1, TrumpFilter.data(), &TableResults,
                                              &ParResultsAll);
  } catch (...) {
    return kAccessError;
  }
}

int CallDealerPar(TDDTableResult& Table, int Dealer, int Vulnerability) {
  WaitForSolverLibrary();
  if (!SolverEntryPoints.DealerPar) return kAccessError;
  std::lock_guard<std::mutex> guard(SolverLibraryLock());
  try {
    return SolverEntryPoints.DealerPar(&Table, &DealerParResult, Dealer, Vulnerability);
  } catch (...) {
    return kAccessError;
  }
}

// ---- messages ----

void ShowSolverError(int Code) {
  const int m = Code < 0 ? -Code : Code;
  if (m >= 1 && m <= 13)
    Feedback().Information(SolverErrorText(m));
  else
    Feedback().Information(Tr("texts.dd_error").arg(Code));
}

void CheckSolverResult(int Code) {
  if (Code == 1 || Code < 0) return;
  Feedback().Information(Tr("texts.dd_unknown").arg(Code));
}

// ---- the position on the main table ----

void BuildSolverDeal(uint8_t Strain) {
  SolverDeal = TDDDeal{};
  SolverDeal.trump = ToSolverStrain(Strain);
  SolverDeal.first = TrickLeader & 3;
  int i = 0;
  for (int p = TrickLeader & 3; p != (SeatToPlay & 3) && i < 3; p = (p + 1) & 3, ++i) {
    const int32_t card = Seats[p] ? Seats[p]->TrickCard : 0;
    SolverDeal.currentTrickSuit[i] = 3 - (card & 3);
    SolverDeal.currentTrickRank[i] = CardRank(card);
  }
  for (int p = 0; p < 4; ++p)
    for (int s = 0; s < 4; ++s)
      SolverDeal.remainCards[p][3 - s] = Seats[p] ? unsigned(Seats[p]->Suits[s].Cards & kRankBits) : 0u;
}

int SolvePosition(int Solutions, bool DefendersOnPlay, uint8_t Strain, int ChosenPanel) {
  BuildSolverDeal(Strain);
  const int r = CallSolveBoard(SolverDeal, -1, Solutions, 1, SolverCardResults);
  return TakeSolverResults(r, DefendersOnPlay, ChosenPanel);
}

int TakeSolverResults(int Code, bool DefendersOnPlay, int ChosenPanel) {
  CheckSolverResult(Code);
  if (Code != 1) {
    if (TSeat* seat = SeatOnPlay()) seat->PickLowCard();
    return 0;
  }
  const int t = DeclarerTotal(SolverCardResults.score[0], DefendersOnPlay);
  SolverTricks = t;

  const int bestRank = SolverCardResults.rank[0];
  if (SolverCardResults.cards > 0 && bestRank >= 2 && bestRank <= 14)
    SolverBestCard = (1 << bestRank) | (3 - (SolverCardResults.suit[0] & 3));
  // The chosen card stays the proposal when it is one of the best cards of this
  // position. The cards' best-card marks would tell that only after the caller
  // marked them, so the results themselves are asked.
  TSeat* seat = SeatOnPlay();
  if (seat && ChosenPanel > 0 && ChosenPanel <= 16) {
    const int32_t chosen = seat->CardPlaces[ChosenPanel].Card;
    if (chosen != 0 && IsBestInResults(chosen)) SolverBestCard = chosen;
  }

  return t;
}

std::vector<TCardTricks> CardTrickValues(int Base, bool DefendersOnPlay) {
  std::vector<TCardTricks> values;
  const TDDCardResults& r = SolverCardResults;
  for (int i = 0; i < r.cards && i < 13; ++i) {
    const uint8_t suit = uint8_t(3 - r.suit[i]);
    const bool best = r.score[i] == r.score[0];
    const int32_t shown = DeclarerTotal(r.score[i], DefendersOnPlay) - Base;
    if (r.rank[i] >= 2 && r.rank[i] <= 14) values.push_back({MakeCard(r.rank[i], suit), shown, best});
    for (int rank = 2; rank <= 14; ++rank)
      if (r.equals[i] & (1 << rank)) values.push_back({MakeCard(rank, suit), shown, best});
  }
  return values;
}

// ---- numbering ----

int ToSolverStrain(uint8_t Strain) { return Strain == 4 ? 4 : 3 - (Strain & 3); }

int SolverVulnerability(const QString& Text) {
  const QString t = Text.toLower();
  if (t.isEmpty() || t == QLatin1String("none")) return 0;
  if (t == QLatin1String("both") || t == QLatin1String("all")) return 1;
  if (t.startsWith(QLatin1Char('n'))) return 2;
  if (t.startsWith(QLatin1Char('e'))) return 3;
  return 0;
}

void TableResultToDDTable(const TDDTableResult& Table, TDDTable& DDTable) {
  for (int k = 0; k < 5; ++k)
    for (int p = 0; p < 4; ++p) DDTable[p][k] = Table.resTable[ToSolverStrain(k)][p];
}

void DDTableToTableResult(const TDDTable& DDTable, TDDTableResult& Table) {
  for (int k = 0; k < 5; ++k)
    for (int p = 0; p < 4; ++p) Table.resTable[ToSolverStrain(k)][p] = DDTable[p][k];
}
