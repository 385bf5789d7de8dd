/*
 * Classes the recorded opening leads of games double-dummy and fills in team IMPs from the other
 * table of the same deal. ReadLead loads each game into a reused TFillRecord and writes back the
 * score the loading computed. It then either settles the class at once or yields a TPending
 * position. ClassifyLeads gathers those positions into batches of LeadBatchSize, solves each batch
 * on a worker thread through Solve, writes the classes and commits. TeamIMPs groups games by their
 * Deal text and uses OtherTableID to pick the partner table.
 */
#include "deals/lead_classes.h"

#include "core/cards.h"
#include "core/progress_feedback.h"
#include "core/scoring.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "deals/dd_batches.h"
#include "deals/dds_binding.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"

#include <chrono>
#include <future>
#include <limits>
#include <map>

namespace {

// A position to solve, with the tricks the game's own double-dummy table gives declarer; the
// solver's answer is compared with that count.
struct TPending {
  QString id;
  TLeadRequest request;
  int ddTricks = 0;
};

// The requests are copied into the lambda, so the worker owns its input. The caller's thread polls
// every 15 ms and processes events so the window keeps reacting. The results come back in batch
// order, and a negative entry means no answer.
std::vector<int> Solve(const std::vector<TPending>& batch) {
  std::vector<TLeadRequest> requests;
  requests.reserve(batch.size());
  for (const TPending& p : batch) requests.push_back(p.request);
  auto f = std::async(std::launch::async, [requests]() { return SolveLeads(requests); });
  using namespace std::chrono_literals;
  while (f.wait_for(15ms) != std::future_status::ready) Progress().ProcessEvents();
  return f.get();
}

enum class TLeadStep { Known, Solve, Failed };

// Reads game id into g: its class when no solve is needed (no valid deal, no lead, no
// table of its own), else the position to solve in p. Writes the score the loading
// worked out itself; Failed when that write failed.
TLeadStep ReadLead(TBridgeINI& File, TFillRecord& g, const QString& id, TPending& p, QString& cls) {
  // The query is closed before any write to the same game.
  const bool computed = g.ReadGame(id, File.GameQuery);
  File.GameQuery.Close();
  if (computed && !File.UpdateGameField(id, QStringLiteral("Score"), QString::number(g.ScoreNSValue)))
    return TLeadStep::Failed;
  if (!g.DealValid) {
    cls = QStringLiteral("-1");
    return TLeadStep::Known;
  }
  p.id = id;
  // The table text must be exactly 20 characters; a game with a deal but without a usable table or
  // lead is class "0".
  if (g.OptimumResultTable.size() != DDTableTextLength || !SetupOpeningLead(g, p.request)) {
    cls = QStringLiteral("0");
    return TLeadStep::Known;
  }
  // The mask and the clamp keep both indices inside the 4 x 5 table whatever the record holds.
  p.ddTricks = g.DDTable[g.DeclarerSeat & 3][std::min<int>(g.Strain, 4)];
  return TLeadStep::Solve;
}

QString LeadClass(const TPending& p, int tricks) {
  return tricks == p.ddTricks ? QStringLiteral("1") : QStringLiteral("2");
}

}  // namespace

bool SetupOpeningLead(const TFillRecord& g, TLeadRequest& q) {
  // Entry 0 of PlayItems is the leader's seat letter, so entry 1 is the lead, and it must be a
  // suit and a rank.
  if (g.PlayItems.size() < 2 || g.PlayItems.at(1).size() != 2) return false;
  const QString& lead = g.PlayItems.at(1);
  const int suit = StrainFromChar(lead.left(1));
  if (suit > 3) return false;
  // The leader is taken as the seat after declarer, not from the seat letter in entry 0.
  const uint8_t leader = SeatAfter(g.DeclarerSeat);
  const int32_t held = g.CardMasks[leader][size_t(suit)];
  // Void in the suit led: no position the library could be given.
  if (held == 0) return false;
  // Index plus one gives the rank: "2" gives 2, "T" 10, "A" 14. An unknown character gives 0 and
  // "1" gives 1; both fall below 2 and become the leader's lowest card, as does a card the leader
  // does not hold.
  int rank = int(QStringView(u"123456789TJQKA").indexOf(lead.at(1))) + 1;
  if (rank < 2 || (held & (1 << rank)) == 0) rank = LowestCardRank(held);
  // Suits are stored reversed (our suit s at 3 - s) in the request.
  for (int seat = 0; seat < 4; ++seat)
    for (int s = 0; s < 4; ++s)
      q.cards[size_t(seat)][size_t(3 - s)] = unsigned(g.CardMasks[size_t(seat)][size_t(s)]);
  // The led card leaves the leader's hand, because the request describes the position after the
  // lead.
  q.cards[leader][size_t(3 - suit)] &= ~(1u << rank);
  q.leadSuit = 3 - suit;
  q.leadRank = rank;
  q.trump = ToSolverStrain(g.Strain);
  q.leader = leader;
  return true;
}

TLeadsResult ClassifyLeads(TBridgeINI& File) {
  if (!File.IsValid() || File.IsReadOnly()) return TLeadsResult::Failed;
  QStringList ids;
  {
    SqlQuery q(File.Connection);
    // Text comparison: any Lead that sorts outside '0'..'2', such as "?", is taken.
    if (!q.Open(QStringLiteral("SELECT ID FROM Game WHERE Lead < '0' OR Lead > '2' ORDER BY ID")))
      return TLeadsResult::Failed;
    for (; !q.Eof(); q.Next()) ids << q.Text(0);
    q.Close();
  }
  if (ids.isEmpty()) return TLeadsResult::Done;
  Progress().Start(int(ids.size()), Tr("texts.sb_calcleads"));
  Progress().SetProgress(0);
  TFillRecord g;
  std::vector<TPending> batch;
  std::map<QString, QString> classes;
  // Solves the pending batch, then writes every class gathered so far, including the ones settled
  // without a solve, and commits. It is false when a write or the commit fails.
  auto flush = [&]() {
    if (!batch.empty()) {
      const std::vector<int> tricks = Solve(batch);
      for (size_t i = 0; i < batch.size(); ++i) {
        // No answer: the game keeps its lead and is taken again next time.
        if (tricks[i] < 0) continue;
        classes[batch[i].id] = LeadClass(batch[i], tricks[i]);
      }
      batch.clear();
    }
    for (const auto& [id, cls] : classes)
      if (!File.UpdateGameField(id, QStringLiteral("Lead"), cls)) return false;
    classes.clear();
    return File.Commit();
  };
  int done = 0;
  for (const QString& id : ids) {
    Progress().SetProgress(++done);
    Progress().ProcessEvents();
    // Esc stops before the next game is read; the final flush still writes what was gathered.
    if (EscapePressed) break;
    TPending p;
    QString cls;
    const TLeadStep step = ReadLead(File, g, id, p, cls);
    if (step == TLeadStep::Failed) {
      File.Rollback();
      Progress().Finish();
      return TLeadsResult::Failed;
    }
    if (step == TLeadStep::Known) {
      classes[id] = cls;
      continue;
    }
    batch.push_back(p);
    if (int(batch.size()) == LeadBatchSize && !flush()) {
      File.Rollback();
      Progress().Finish();
      return TLeadsResult::Failed;
    }
  }
  // Runs even with an empty batch so that the classes settled without a solve are written.
  const bool ok = flush();
  if (!ok) File.Rollback();
  Progress().Finish();
  if (!ok) return TLeadsResult::Failed;
  return EscapePressed ? TLeadsResult::Aborted : TLeadsResult::Done;
}

bool ClassifyLead(TBridgeINI& File, const QString& AID) {
  if (!File.IsValid() || File.IsReadOnly()) return false;
  TFillRecord g;
  TPending p;
  QString cls;
  const TLeadStep step = ReadLead(File, g, AID, p, cls);
  if (step == TLeadStep::Failed) return false;
  if (step == TLeadStep::Solve) {
    // The answer is negative when the solve failed.
    const int tricks = Solve({p}).front();
    // No answer: unclassed, so that the next build of the statistics takes it again.
    cls = tricks < 0 ? QStringLiteral("?") : LeadClass(p, tricks);
  }
  return File.UpdateGameField(AID, QStringLiteral("Lead"), cls);
}

QString OtherTableID(const QStringList& TableIDs, const QString& AID) {
  if (TableIDs.size() == 2) return TableIDs.at(0) == AID ? TableIDs.at(1) : TableIDs.at(0);
  const qint64 own = AID.toLongLong();
  QString best;
  // Unsigned: the IDs of a damaged file can lie further apart than a qint64 holds.
  quint64 distance = std::numeric_limits<quint64>::max();
  for (const QString& id : TableIDs) {
    const qint64 other = id.toLongLong();
    // Unsigned distance avoids overflow. d > 0 skips AID itself, and the strict < keeps the first
    // on a tie. Example: IDs 3, 5, 9 with AID 5 give distances 2, 0, 4, so "3".
    const quint64 d = other > own ? quint64(other) - quint64(own) : quint64(own) - quint64(other);
    if (d > 0 && d < distance) {
      distance = d;
      best = id;
    }
  }
  return best;
}

bool TeamIMPs(TBridgeINI& File) {
  if (!File.IsValid() || File.IsReadOnly()) return false;
  struct Row {
    QString id, deal, score, scoring;
  };
  std::vector<Row> rows;
  {
    SqlQuery q(File.Connection);
    if (!q.Open(QStringLiteral("SELECT ID, Deal, Score, Scoring FROM Game WHERE ScoreIMP = '?' AND Inc = '?' "
                               "AND Scoring NOT LIKE 'M%' ORDER BY ID ASC")))
      return false;
    for (; !q.Eof(); q.Next()) rows.push_back({q.Text(0), q.LongText(1), q.Text(2), q.Text(3)});
    q.Close();
  }
  if (rows.empty()) return true;
  SqlQuery same(File.Connection), write(File.Connection);
  auto fail = [&File]() {
    File.Rollback();
    return false;
  };
  QString lastDeal;
  QStringList tableIDs;
  for (const Row& row : rows) {
    // The same-deal query runs again only when the deal differs from the row before. A deal
    // without a value stands alone and is marked "x".
    if (row.deal != lastDeal || NoValue(row.deal)) {
      lastDeal = row.deal;
      tableIDs.clear();
      if (NoValue(row.deal)) {
        tableIDs << row.id;
      } else if (same.Open(QStringLiteral("SELECT ID FROM Game WHERE Deal=?1 ORDER BY ID ASC"), {row.deal})) {
        for (; !same.Eof(); same.Next()) tableIDs << same.Text(0);
      }
      same.Close();
    }
    if (tableIDs.size() <= 1) {
      // Inc 'x' takes the game out of the selection on later runs.
      if (!write.Exec(QStringLiteral("UPDATE Game SET Inc='x' WHERE ID=?1"), {row.id})) return fail();
      continue;
    }
    const QString other = OtherTableID(tableIDs, row.id);
    const QString otherScore = File.ReadGameField(other, QStringLiteral("Score"), QString());
    QString imps = QStringLiteral("?");
    if (!NoValue(row.score) && !NoValue(otherScore))
      imps = QString::number(ScoreToIMPs(TFillRecord::ScoreNS(row.score) - TFillRecord::ScoreNS(otherScore)));
    if (!write.Exec(QStringLiteral("UPDATE Game SET Inc=?2, ScoreIMP=?3 WHERE ID=?1"), {row.id, other, imps}))
      return fail();
    // A game whose scoring was unknown is marked IMP once its partner table is known.
    if (row.scoring == QStringLiteral("?") &&
        !write.Exec(QStringLiteral("UPDATE Game SET Scoring='IMP' WHERE ID=?1"), {row.id}))
      return fail();
  }
  return File.Commit();
}
