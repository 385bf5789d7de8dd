#include "deals/dd_completion.h"

#include "core/bids.h"
#include "core/progress_feedback.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/dd_batches.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kDealErrorsAllowed = 5;

// One deal of phase 1 and every game holding it.
struct TBatchDeal {
  TTableRequest request;
  QStringList ids;
};

// The deal as the library reads it, from the masks the deal check filled:
// whatever spacing or first seat the file used, the text fits the library's slot.
QString SolverDealText(const TFillRecord& g) {
  QString text = QStringLiteral("N:");
  for (int seat = 0; seat < 4; ++seat) {
    if (seat > 0) text += QLatin1Char(' ');
    for (int suit = 3; suit >= 0; --suit) {
      for (int rank = 14; rank >= 2; --rank)
        if (g.CardMasks[size_t(seat)][size_t(suit)] & (1 << rank))
          text += QLatin1Char("xx23456789TJQKA"[rank]);
      if (suit > 0) text += QLatin1Char('.');
    }
  }
  return text;
}

// Waits for the worker while the caller's events run, so the window repaints
// and Esc is seen.
template <class T>
T Await(std::future<T>& f) {
  using namespace std::chrono_literals;
  while (f.wait_for(15ms) != std::future_status::ready) Progress().ProcessEvents();
  return f.get();
}

int CountOf(TBridgeINI& file, const QString& sql) {
  SqlQuery q(file.Connection);
  const int n = q.Open(sql) && !q.Eof() ? int(q.Integer(0)) : 0;
  q.Close();
  return n;
}

bool WriteBatch(TBridgeINI& file, const std::vector<TBatchDeal>& batch, const TTableBatch& solved,
                QStringList& problems) {
  if (solved.code != 1) {
    const int m = solved.code < 0 ? -solved.code : solved.code;
    problems << (m >= 1 && m <= 13 ? SolverErrorText(m) : Tr("texts.dd_calcerror"));
    return true;  // the games keep no table and are taken again next time
  }
  SqlQuery q(file.Connection);
  if (!q.Prepare(QStringLiteral(
          "UPDATE Game SET OptimumResultTable=?2, OptimumResult=?3, OptimumScore=?4 WHERE ID=?1")))
    return false;
  for (size_t i = 0; i < batch.size(); ++i) {
    const TTableAnswer& d = solved.answers[i];
    const QString table = PackDDTable(d.table);
    for (const QString& id : batch[i].ids) {
      // Without par the table alone is stored; phase 2 works the par out from it.
      const QStringList values = d.parOk ? QStringList{id, table, d.parContract, d.parScore}
                                         : QStringList{id, table, QStringLiteral("?"), QStringLiteral("?")};
      if (!q.Prepare(q.Sql()) || !q.BindID(1, id) || !q.Bind(2, values[1]) || !q.Bind(3, values[2]) ||
          !q.Bind(4, values[3]) || !q.Exec())
        return false;
    }
  }
  return file.Commit();
}

// Why a deal text is refused, in words a user can act on.
QString DealProblem(TFillRecord& check, const QString& deal) {
  if (NoValue(deal.trimmed())) return Tr("texts.dd_nodeal");
  if (!check.ParseDeal(deal)) return Tr("texts.dd_notadeal");
  return Tr("texts.dd_badcards");
}

TCompletionResult CompleteTables(TBridgeINI& file, bool all, QStringList& problems) {
  // The rows are read first: the batches commit while the selection would still
  // be open, and games of one deal must be gathered before their deal is solved.
  std::vector<TBatchDeal> deals;
  TFillRecord check;
  // A file with broken deals has them by the thousand more often than not (a reader
  // that could not make sense of a producer's file): each is said in a message of its
  // own, and the run gives up at the fifth instead of asking the user to close
  // thousands of them.
  int dealErrors = 0;
  bool terminated = false;
  {
    SqlQuery q(file.Connection);
    if (!q.Open(QStringLiteral("SELECT ID, Deal, Dealer, Vulnerable FROM Game WHERE ") +
                (all ? QStringLiteral("1") : QStringLiteral("coalesce(length(OptimumResultTable),0) < 18")) +
                QStringLiteral(" ORDER BY Deal ASC")))
      return TCompletionResult::Failed;
    QString previous;
    bool previousValid = false;
    for (; !q.Eof(); q.Next()) {
      if (dealErrors == kDealErrorsAllowed) {
        Feedback().Information(Tr("texts.sb_calcterm"));
        terminated = true;
        break;
      }
      const QString id = q.Text(0);
      const QString deal = q.LongText(1);
      if (!deals.empty() && previousValid && deal == previous) {
        deals.back().ids << id;
        continue;
      }
      previous = deal;
      check.Deal = deal;
      previousValid = check.CheckDeal();
      if (!previousValid) {
        ++dealErrors;
        QString text = QStringLiteral("# ") + id + QStringLiteral("\r\n") + Tr("texts.dd_dealerror") +
                       QStringLiteral(": ") + DealProblem(check, deal);
        if (!NoValue(deal.trimmed())) text += QStringLiteral("\r\n") + QuotedFileText(deal);
        Feedback().Information(text);
        if (!file.UpdateGameField(id, QStringLiteral("OptimumResultTable"), QStringLiteral("?")))
          return TCompletionResult::Failed;
        continue;
      }
      const QString dealer = q.Text(2);
      TBatchDeal d;
      d.request.pbn = SolverDealText(check);
      // A deal text starts with the dealer's letter when no Dealer tag names one.
      d.request.dealer = NoValue(dealer) ? int(SeatFromText(deal)) : int(SeatFromText(dealer));
      d.request.vul = SolverVulnerability(q.Text(3));
      d.ids << id;
      deals.push_back(std::move(d));
    }
    q.Close();
  }
  if (!file.Commit()) return TCompletionResult::Failed;
  // Stopped at a row: the batches filled before it are solved, the one being filled is not.
  if (terminated) deals.resize(deals.empty() ? 0 : (deals.size() - 1) / SolverBatchSize * SolverBatchSize);
  const TCompletionResult finished =
      dealErrors >= kDealErrorsAllowed ? TCompletionResult::Terminated : TCompletionResult::Done;

  // The bar counts the distinct deals this run solves: a run after a stop starts
  // from the deals left, not from the games of the file.
  Progress().Start(int(deals.size()), QString());
  Progress().SetProgress(0);
  int stored = 0;
  std::future<TTableBatch> inFlight;
  std::vector<TBatchDeal> current;
  size_t next = 0;
  auto launch = [&]() {
    const size_t end = std::min(deals.size(), next + size_t(SolverBatchSize));
    std::vector<TBatchDeal> batch(deals.begin() + ptrdiff_t(next), deals.begin() + ptrdiff_t(end));
    next = end;
    std::vector<TTableRequest> requests;
    for (const TBatchDeal& d : batch) requests.push_back(d.request);
    inFlight = std::async(std::launch::async, [requests]() { return SolveTables(requests); });
    return batch;
  };
  if (!deals.empty()) current = launch();
  while (!current.empty()) {
    const TTableBatch solved = Await(inFlight);
    std::vector<TBatchDeal> batch = std::move(current);
    current.clear();
    // The next batch is solved while this one is written.
    if (!EscapePressed && next < deals.size()) current = launch();
    if (!WriteBatch(file, batch, solved, problems)) {
      if (!current.empty()) Await(inFlight);
      file.Rollback();
      return TCompletionResult::Failed;
    }
    stored += int(batch.size());
    Progress().SetProgress(stored);
    Progress().ProcessEvents();
    const bool stop = EscapePressed;
    if (stop && !current.empty()) {
      // The batch already handed to the library finishes and is kept.
      const TTableBatch last = Await(inFlight);
      const bool ok = WriteBatch(file, current, last, problems);
      current.clear();
      if (!ok) {
        file.Rollback();
        return TCompletionResult::Failed;
      }
    }
    if (stop) return TCompletionResult::Aborted;
  }
  return finished;
}

TCompletionResult CompletePar(TBridgeINI& file, QStringList& problems) {
  const int m =
      CountOf(file, QStringLiteral("SELECT count(*) AS KT FROM Game WHERE OptimumScore NOT LIKE 'N%' "
                                   "OR OptimumResult = '?'"));
  if (m == 0) return TCompletionResult::Done;
  struct Row {
    QString id, table, dealer, deal, vul;
  };
  std::vector<Row> rows;
  {
    SqlQuery q(file.Connection);
    if (!q.Open(QStringLiteral("SELECT ID, OptimumResultTable, Dealer, Deal, Vulnerable FROM Game WHERE "
                               "(OptimumScore NOT LIKE 'N%') OR (OptimumResult = '?') ORDER BY ID")))
      return TCompletionResult::Failed;
    for (; !q.Eof(); q.Next()) rows.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)});
    q.Close();
  }
  Progress().Start(int(rows.size()), QString());
  SqlQuery w(file.Connection);
  const QString update = QStringLiteral("UPDATE Game SET OptimumResult=?2, OptimumScore=?3 WHERE ID=?1");
  TFillRecord g;
  int i = 0;
  for (const Row& row : rows) {
    ++i;
    if ((i % 64) == 0) {
      Progress().SetProgress(i);
      Progress().ProcessEvents();
    }
    if (EscapePressed) {
      file.Commit();
      return TCompletionResult::Aborted;
    }
    // Without its own table a par would be that of another deal.
    if (row.table.size() != DDTableTextLength) continue;
    g.OptimumResultTable = row.table;
    g.ParseDDTable();
    TDDTableResult table{};
    DDTableToTableResult(g.DDTable, table);
    const int dealer = NoValue(row.dealer) ? int(SeatFromText(row.deal)) : int(SeatFromText(row.dealer));
    TDDDealerPar par{};
    int r = -1;
    WaitForSolverLibrary();
    {
      std::lock_guard<std::mutex> guard(SolverLibraryLock());
      if (SolverEntryPoints.DealerPar) {
        try {
          r = SolverEntryPoints.DealerPar(&table, &par, dealer, SolverVulnerability(row.vul));
        } catch (...) {
          r = -1;
        }
      }
    }
    if (r != 1) {
      problems << Tr("texts.dd_calcerror") + QStringLiteral(": # ") + row.id;
      continue;
    }
    const QString contract = PickParContract(par.contracts, par.number);
    const QString score =
        QStringLiteral("NS ") + QString::number(contract == QStringLiteral("pass") ? 0 : par.score);
    if (!w.Prepare(update) || !w.BindID(1, row.id) || !w.Bind(2, contract) || !w.Bind(3, score) ||
        !w.Exec()) {
      file.Rollback();
      return TCompletionResult::Failed;
    }
  }
  return file.Commit() ? TCompletionResult::Done : TCompletionResult::Failed;
}

}  // namespace

TCompletionResult CompleteDDResults(TBridgeINI& File, bool AllDeals) {
  if (!File.IsValid() || File.IsReadOnly()) return TCompletionResult::Failed;
  BatchAborted = false;
  QStringList problems;
  TCompletionResult result = TCompletionResult::Done;
  const int n = CountOf(File, AllDeals ? QStringLiteral("SELECT count(*) AS KT FROM Game")
                                       : QStringLiteral("SELECT count(*) AS KT FROM Game WHERE "
                                                        "coalesce(length(OptimumResultTable),0) < 18 OR "
                                                        "coalesce(length(OptimumResult),0) < 4"));
  if (n > 0) result = CompleteTables(File, AllDeals, problems);
  if (result == TCompletionResult::Done) result = CompletePar(File, problems);
  BatchAborted = result == TCompletionResult::Aborted || result == TCompletionResult::Terminated;
  Progress().Finish();
  if (!problems.isEmpty()) Feedback().Information(problems.join(QStringLiteral("\r\n")));
  return result;
}
