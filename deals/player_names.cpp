#include "deals/player_names.h"

#include "deals/game_record.h"
#include "deals/open_deal_file.h"

#include <vector>

namespace {

const char* const kSeatColumns[] = {"North", "East", "South", "West"};

}  // namespace

void GatherPlayerNames(TBridgeINI& File, TFillRecord& ARecord) {
  ARecord.Participants.Clear();
  ARecord.ParticipantIDs.clear();
  SqlQuery q(File.Connection);
  bool total = false;
  if (q.Open(QStringLiteral("SELECT Value FROM Data WHERE Key='TotalScoreTable' ORDER BY ID ASC LIMIT 1")) &&
      !q.Eof()) {
    total = true;
    const QString text = q.LongText(0);
    q.Close();
    ARecord.ReadTotalScoreTable(text);
  }
  q.Close();
  if (!total &&
      q.Open(QStringLiteral("SELECT Value FROM Data WHERE Key='ScoreTable' ORDER BY ID ASC LIMIT 1")) &&
      !q.Eof()) {
    const QString text = q.LongText(0);
    q.Close();
    ARecord.ReadScoreTable(text);
  }
  q.Close();
  File.Notes.clear();
  QStringList html;
  if (q.Open(QStringLiteral("SELECT Value FROM Data WHERE Key='HTMLScores' ORDER BY ID ASC")))
    for (; !q.Eof(); q.Next()) html << q.LongText(0);
  q.Close();
  for (const QString& text : html) ARecord.ReadHTMLScores(text, File.Notes);
  // A traveller without a total-score table knows its pairs by number only. Where the
  // games name their players, those names are the ones to choose from: a pair number
  // is no player, and the games played count for a name, not for a number.
  const bool pairNumbersOnly = !total && !ARecord.Participants.IsEmpty();
  if (!ARecord.Participants.IsEmpty() && !pairNumbersOnly) return;
  struct TSeatName {
    QString Name;
    int32_t Games;
  };
  std::vector<TSeatName> seatNames;
  for (const char* column : kSeatColumns) {
    const QString c = QString::fromLatin1(column);
    if (!q.Open(
            QStringLiteral("SELECT %1, COUNT(*) AS num FROM Game WHERE %1<>'' GROUP BY %1 ORDER BY num DESC")
                .arg(c)))
      continue;
    for (; !q.Eof(); q.Next()) {
      const QString name = q.Text(0);
      if (name.isEmpty() || name == QStringLiteral("?")) continue;
      seatNames.push_back({name, int32_t(q.Integer(1))});
    }
    q.Close();
  }
  // A file that names nobody keeps its pair numbers.
  if (seatNames.empty()) return;
  ARecord.Participants.Clear();
  ARecord.ParticipantIDs.clear();
  for (const TSeatName& s : seatNames) ARecord.AddParticipant(s.Name, s.Name, s.Games);
}

int RenamePlayer(TBridgeINI& File, const QString& ACurrent, const QString& ANew) {
  if (!File.IsValid() || File.IsReadOnly()) return -1;
  // A savepoint of its own: a failed rename takes back only its own changes, not what
  // else the open file holds uncommitted (an edited auction, notes).
  if (!File.Connection.Execute(QStringLiteral("SAVEPOINT RenamePlayer"))) return -1;
  SqlQuery q(File.Connection);
  const auto undo = [&]() {
    q.Close();
    File.Connection.ExecuteDirect(QStringLiteral("ROLLBACK TO RenamePlayer"));
    File.Connection.ExecuteDirect(QStringLiteral("RELEASE RenamePlayer"));
    return -1;
  };
  int total = 0;
  for (const char* column : kSeatColumns) {
    const QString c = QString::fromLatin1(column);
    // The seat columns compare without regard to case (COLLATE NOCASE).
    if (!q.Open(QStringLiteral("SELECT count(*) FROM Game WHERE %1=?1").arg(c), {ACurrent})) return undo();
    total += int(q.Integer(0));
    q.Close();
    if (!q.Exec(QStringLiteral("UPDATE Game SET %1=?2 WHERE %1=?1").arg(c), {ACurrent, ANew})) return undo();
  }
  if (!File.Connection.ExecuteDirect(QStringLiteral("RELEASE RenamePlayer"))) return undo();
  return File.Commit() ? total : -1;
}
