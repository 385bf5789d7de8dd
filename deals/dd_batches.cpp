/*
 * Runs batches of double-dummy tables and opening-lead positions through the solver library. Each
 * batch waits for the library to be loaded and fills the library's own records from the requests.
 * It then takes SolverLibraryLock and calls EnsureSolverMemory before its one batch call, so no
 * two calls into the library overlap. Any exception from the library becomes a failure code of -1,
 * and results are read back per request.
 */
#include "deals/dd_batches.h"

#include "core/bids.h"
#include "deals/dds_binding.h"

#include <memory>

std::mutex& SolverLibraryLock() {
  // A function-local static, created once on first use even when several threads call at the same
  // time.
  static std::mutex lock;
  return lock;
}

TTableBatch SolveTables(const std::vector<TTableRequest>& requests) {
  TTableBatch out;
  // Answers are sized up front, so a failed batch still returns one default answer per request,
  // with parOk false.
  out.answers.resize(requests.size());
  WaitForSolverLibrary();
  if (!SolverEntryPoints.CalcAllTablesPBN || !SolverEntryPoints.DealerPar ||
      requests.size() > size_t(SolverBatchSize)) {
    out.code = -1;
    return out;
  }
  // The batch records are far too large for a worker thread's stack.
  auto deals = std::make_unique<TDDTableDeals>();
  auto results = std::make_unique<TDDTableResults>();
  auto pars = std::make_unique<TDDParResultsAll>();
  deals->noOfTables = int(requests.size());
  for (size_t i = 0; i < requests.size(); ++i) {
    const QByteArray text = requests[i].pbn.toLatin1();
    // qstrncpy cuts a longer text to the record's size and always ends it with a zero.
    qstrncpy(deals->deals[i].cards, text.constData(), sizeof(deals->deals[i].cards));
  }
  int filter[DDS_STRAINS] = {0, 0, 0, 0, 0};
  // Taken after the records are filled, so the lock is held only for the memory setup and the
  // library calls.
  std::lock_guard<std::mutex> guard(SolverLibraryLock());
  EnsureSolverMemory();
  try {
    out.code = SolverEntryPoints.CalcAllTablesPBN(deals.get(), -1, filter, results.get(), pars.get());
  } catch (...) {
    out.code = -1;
  }
  // Any code but 1 leaves every answer at its default.
  if (out.code != 1) return out;
  for (size_t i = 0; i < requests.size(); ++i) {
    TTableAnswer& a = out.answers[i];
    TableResultToDDTable(results->results[i], a.table);
    TDDDealerPar par{};
    int r = -1;
    try {
      r = SolverEntryPoints.DealerPar(&results->results[i], &par, requests[i].dealer, requests[i].vul);
    } catch (...) {
      r = -1;
    }
    a.parOk = r == 1;
    if (a.parOk) {
      a.parContract = PickParContract(par.contracts, par.number);
      // A "pass" par gets score 0 whatever the library reported, so the text is e.g. "NS 420", or
      // "NS 0" for pass.
      a.parScore =
          QStringLiteral("NS ") + QString::number(a.parContract == QStringLiteral("pass") ? 0 : par.score);
    }
  }
  return out;
}

std::vector<int> SolveLeads(const std::vector<TLeadRequest>& requests) {
  std::vector<int> tricks(requests.size(), -1);
  WaitForSolverLibrary();
  if (!SolverEntryPoints.SolveAllChunksBin || requests.size() > size_t(LeadBatchSize)) return tricks;
  auto in = std::make_unique<boards>();
  auto out = std::make_unique<solvedBoards>();
  in->noOfBoards = int(requests.size());
  for (size_t i = 0; i < requests.size(); ++i) {
    const TLeadRequest& q = requests[i];
    deal& d = in->deals[i];
    d = deal{};
    d.trump = q.trump;
    d.first = q.leader;
    d.currentTrickSuit[0] = q.leadSuit;
    d.currentTrickRank[0] = q.leadRank;
    for (int h = 0; h < 4; ++h)
      for (int s = 0; s < 4; ++s) d.remainCards[h][s] = q.cards[size_t(h)][size_t(s)];
    in->target[i] = -1;
    in->solutions[i] = 1;
    in->mode[i] = 1;
  }
  int r = -1;
  std::lock_guard<std::mutex> guard(SolverLibraryLock());
  EnsureSolverMemory();
  try {
    r = SolverEntryPoints.SolveAllChunksBin(in.get(), out.get(), 1);
  } catch (...) {
    r = -1;
  }
  if (r != 1) return tricks;
  for (size_t i = 0; i < requests.size(); ++i)
    if (out->solvedBoard[i].cards > 0) tricks[i] = out->solvedBoard[i].score[0];
  return tricks;
}

QString PickParContract(const char (*Contracts)[10], int Number) {
  QString best;
  // Only a contract whose stripped bid code is below 110 can be chosen, and when none is, the
  // result is "pass". On equal codes the first contract is kept.
  int lowest = 110;
  for (int i = 0; i < Number && i < 10; ++i) {
    const QString text = QString::fromLatin1(Contracts[i], int(qstrnlen(Contracts[i], 10)));
    const int code = StripDouble(TextToBid(text));
    if (code < lowest) {
      lowest = code;
      best = text;
    }
  }
  if (best.isEmpty()) return QStringLiteral("pass");
  best.replace(QLatin1Char('*'), QLatin1Char('X'));
  best.remove(QLatin1Char('\\'));
  // Only the first dash becomes a blank, and only when a seat letter follows it, so "4S*-EW-2"
  // becomes "4SX EW-2".
  const qsizetype dash = best.indexOf(QLatin1Char('-'));
  if (dash >= 0 && dash + 1 < best.size() && QStringView(u"NESW").contains(best.at(dash + 1)))
    best[dash] = QLatin1Char(' ');
  return best;
}
