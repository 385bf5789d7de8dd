#include "reports/team_score_sheet.h"

#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/comma_list.h"
#include "core/scoring.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/pbn_format.h"
#include "deals/sqlite_db.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

const QString kSelect = QStringLiteral(
    "SELECT * FROM Game WHERE Event=?1 AND Date=?2 ORDER BY CAST(Board AS INTEGER), CAST(ID AS INTEGER)");

int WholeNumber(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

QString NoMarks(QString text) {
  text.remove(u'!');
  return text;
}

QString IMPText(double v) { return QString::number(v, 'g', 15); }

}  // namespace

QString TTeamMatch::Key() const {
  QString key = Date + QLatin1String(kMatchKeySeparator) + Event;
  if (IsPair()) key += QLatin1String(kMatchKeySeparator) + Teams[0] + QStringLiteral(" - ") + Teams[1];
  return key;
}

TTeamMatch TTeamMatch::FromKey(const QString& AKey) {
  TTeamMatch match;
  const qsizetype sep = AKey.indexOf(QLatin1String(kMatchKeySeparator));
  match.Date = sep < 0 ? AKey : AKey.left(sep);
  match.Event = sep < 0 ? QString() : AKey.mid(sep + qsizetype(strlen(kMatchKeySeparator)));
  return match;
}

namespace {

// An event of many tables, its tables put together into matches. A table is one
// game; its two teams are the file's "TeamNS" and "TeamEW" where it has them, else
// the PBN "HomeTeam" (North-South at that table) and "VisitTeam".
struct TPairedEvent {
  struct TPair {
    std::array<QString, 2> Teams;   // North-South in the Open room first
    std::map<QString, int> Rooms;  // game ID -> 0 Open, 1 Closed
  };
  std::vector<TPair> Pairs;        // in the order of their first tables
  std::set<QString> UnpairedIDs;
};

QString TeamKey(const QString& team) { return team.trimmed().toCaseFolded(); }

bool SameTeams(const std::array<QString, 2>& a, const std::array<QString, 2>& b) {
  return TeamKey(a[0]) == TeamKey(b[0]) && TeamKey(a[1]) == TeamKey(b[1]);
}

// More than two games of one board under this Event and Date: a file of one match
// never has that, whatever its rooms are called.
bool HasManyTables(TBDB& AFile, const QString& ADate, const QString& AEvent) {
  SqlQuery query(AFile.Connection);
  return query.Open(QStringLiteral("SELECT 1 FROM Game WHERE Date=?1 AND Event=?2 GROUP BY Board "
                                   "HAVING count(*)>2 LIMIT 1"),
                    {ADate, AEvent}) &&
         !query.Eof();
}

TPairedEvent PairTables(TBDB& AFile, const QString& ADate, const QString& AEvent) {
  struct TTable {
    QString ID, Board, Room;
    std::array<QString, 2> Teams;  // North-South, East-West at this table
  };
  TPairedEvent paired;
  SqlQuery query(AFile.Connection);
  const auto data = [](const char* key) {
    return QStringLiteral("(SELECT Value FROM Data WHERE Data.ID=g.ID AND Data.Key='%1')").arg(QLatin1String(key));
  };
  if (!query.Open(QStringLiteral("SELECT g.ID,g.Board,g.Room,%1,%2,%3,%4 FROM Game g WHERE g.Date=?1 AND "
                                 "g.Event=?2 ORDER BY CAST(g.ID AS INTEGER)")
                      .arg(data("TeamNS"), data("TeamEW"), data("HomeTeam"), data("VisitTeam")),
                  {ADate, AEvent}))
    return paired;
  // The tables by their two teams, whichever sits North-South.
  std::vector<std::vector<TTable>> groups;
  std::map<QString, size_t> groupOf;
  for (; !query.Eof(); query.Next()) {
    TTable table{query.Text(0), query.Text(1).trimmed(), query.Text(2), {}};
    for (int side = 0; side < 2; ++side) {
      const QString own = query.Text(3 + side).trimmed();
      table.Teams[size_t(side)] = NoValue(own) ? query.Text(5 + side).trimmed() : own;
      if (NoValue(table.Teams[size_t(side)])) table.Teams[size_t(side)].clear();
    }
    if (table.Teams[0].isEmpty() || table.Teams[1].isEmpty()) {
      paired.UnpairedIDs.insert(table.ID);
      continue;
    }
    const QString a = TeamKey(table.Teams[0]), b = TeamKey(table.Teams[1]);
    const QString key = std::min(a, b) + u'\n' + std::max(a, b);
    const auto [at, added] = groupOf.emplace(key, groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(table);
  }
  for (const std::vector<TTable>& group : groups) {
    std::map<QString, std::vector<const TTable*>> boards;
    for (const TTable& t : group) boards[t.Board].push_back(&t);
    // The same two teams at more than two tables of a board: which two of them make
    // a match is not known, and a guess would mix tables of different matches.
    const bool pairable =
        std::all_of(boards.begin(), boards.end(), [](const auto& b) { return b.second.size() <= 2; });
    if (!pairable) {
      for (const TTable& t : group) paired.UnpairedIDs.insert(t.ID);
      continue;
    }
    // The Open room: the first table of the group, unless its board names the other
    // table Open. Its North-South team is the first team of the match throughout.
    const TTable* open = &group.front();
    for (const TTable* t : boards[open->Board])
      if (t != open && t->Room == u"Open" && open->Room != u"Open") open = t;
    TPairedEvent::TPair pair;
    pair.Teams = open->Teams;
    const QString first = TeamKey(pair.Teams[0]);
    // Where the two tables of a board name their teams the other way round, the
    // table where the first team sits North-South is the Open room; where they name
    // them alike (the home team of the match at both), the rooms are as tagged.
    const bool swapped = std::any_of(boards.begin(), boards.end(), [](const auto& b) {
      return b.second.size() == 2 && TeamKey(b.second[0]->Teams[0]) != TeamKey(b.second[1]->Teams[0]);
    });
    for (auto& [board, tables] : boards) {
      const auto rank = [&](const TTable* t) {
        return (swapped && TeamKey(t->Teams[0]) != first ? 2 : 0) + (t->Room == u"Open" ? 0 : 1);
      };
      if (tables.size() == 1) {
        const TTable* t = tables.front();
        pair.Rooms[t->ID] = swapped ? (TeamKey(t->Teams[0]) == first ? 0 : 1) : (t->Room == u"Closed" ? 1 : 0);
        continue;
      }
      // Tables in ID order already: equal ranks keep it.
      std::stable_sort(tables.begin(), tables.end(),
                       [&](const TTable* x, const TTable* y) { return rank(x) < rank(y); });
      pair.Rooms[tables[0]->ID] = 0;
      pair.Rooms[tables[1]->ID] = 1;
    }
    paired.Pairs.push_back(std::move(pair));
  }
  return paired;
}

}  // namespace

std::vector<TTeamMatch> TTeamScoreSheet::Matches(TBDB& AFile) {
  std::vector<TTeamMatch> matches;
  SqlQuery query(AFile.Connection);
  // The main window names the rooms of the tables of a deal, the later tables
  // "Closed", but a write-protected file keeps none of them: there the games that
  // share a deal with an earlier one stand for the Closed rooms they would have been.
  const QString closedRoom =
      AFile.IsReadOnly() && AFile.HasSharedDeals()
          ? QStringLiteral("(Room='Closed' OR ((Room IS NULL OR Room='' OR Room='?') AND trim(Deal)<>'' AND "
                           "Deal<>'?' AND Deal IN (SELECT Deal FROM Game GROUP BY Deal HAVING count(*)>1)))")
          : QStringLiteral("Room='Closed'");
  if (!query.Open(QStringLiteral("SELECT Event,Date FROM Game INNER JOIN Data ON Game.ID=Data.ID WHERE "
                                 "(Scoring='IMP') AND (Data.Key='TeamNS' OR Data.Key='TeamLink' OR %1) "
                                 "GROUP BY Date,Event ORDER BY Date DESC,Event ASC LIMIT 50")
                      .arg(closedRoom)))
    return matches;
  QString previous;
  for (; !query.Eof(); query.Next()) {
    TTeamMatch match;
    match.Event = query.Text(0);
    match.Date = query.Text(1);
    const QString key = match.Key();
    if (key == previous) continue;
    previous = key;
    if (!HasManyTables(AFile, match.Date, match.Event)) {
      matches.push_back(match);
      continue;
    }
    const TPairedEvent paired = PairTables(AFile, match.Date, match.Event);
    for (const TPairedEvent::TPair& pair : paired.Pairs) {
      TTeamMatch m = match;
      m.Teams = pair.Teams;
      matches.push_back(m);
    }
    if (!paired.UnpairedIDs.empty()) {
      match.Unpaired = true;
      matches.push_back(match);
    }
  }
  return matches;
}

QStringList TTeamScoreSheet::MatchList(TBDB& AFile) {
  QStringList list;
  for (const TTeamMatch& m : Matches(AFile)) list << m.Key();
  return list;
}

int TTeamScoreSheet::MatchOfGame(TBDB& AFile, const std::vector<TTeamMatch>& AMatches, const QString& AID) {
  if (AID.isEmpty()) return -1;
  const QString date = AFile.ReadGameField(AID, QStringLiteral("Date"), QString());
  const QString event = AFile.ReadGameField(AID, QStringLiteral("Event"), QString());
  // As the key has always been compared: without regard to case.
  const auto sameEvent = [&](const TTeamMatch& m) {
    return m.Date.compare(date, Qt::CaseInsensitive) == 0 && m.Event.compare(event, Qt::CaseInsensitive) == 0;
  };
  std::vector<int> candidates;
  for (int i = 0; i < int(AMatches.size()); ++i)
    if (sameEvent(AMatches[size_t(i)])) candidates.push_back(i);
  if (candidates.empty()) return -1;
  const TTeamMatch& first = AMatches[size_t(candidates.front())];
  if (candidates.size() == 1 && !first.IsPair() && !first.Unpaired) return candidates.front();
  const TPairedEvent paired = PairTables(AFile, first.Date, first.Event);
  for (const TPairedEvent::TPair& pair : paired.Pairs) {
    if (pair.Rooms.count(AID) == 0) continue;
    for (int i : candidates)
      if (SameTeams(AMatches[size_t(i)].Teams, pair.Teams)) return i;
  }
  for (int i : candidates)
    if (AMatches[size_t(i)].Unpaired) return i;
  return -1;
}

void TTeamScoreSheet::Fill(TBDB& AFile, const QString& Key) {
  Fill(AFile, TTeamMatch::FromKey(Key));
  MatchKey = Key;
}

void TTeamScoreSheet::Fill(TBDB& AFile, const TTeamMatch& AMatch) {
  Match = AMatch;
  MatchKey = AMatch.Key();
  Date = AMatch.Date;
  Event = AMatch.Event;
  Rows.clear();
  Names = {};
  TeamNames = {};
  Team1IMPs = Team2IMPs = 0;
  CurrentRow = -1;
  // Tables that cannot be paired make no sheet: any sheet of them would set games of
  // different matches against each other.
  if (AMatch.Unpaired) return;
  // A pair of tables of an event of many: its own games only, in the rooms the
  // pairing gave them.
  std::map<QString, int> rooms;
  if (AMatch.IsPair()) {
    TPairedEvent paired = PairTables(AFile, Date, Event);
    for (TPairedEvent::TPair& pair : paired.Pairs)
      if (SameTeams(pair.Teams, AMatch.Teams)) rooms = std::move(pair.Rooms);
  }

  SqlQuery query(AFile.Connection);
  if (!query.Open(kSelect, {Event, Date}) || query.Eof()) {
    Rows.push_back({});
    GetTotals();
    return;
  }
  TFillRecord record;
  bool first = true;
  QString previousBoard;
  int row = -1;
  std::array<bool, 2> roomTaken{};
  int gamesOfBoard = 0;
  for (; !query.Eof(); query.Next()) {
    record.ReadTags(query);
    const QString id = record.Tags[tpID];
    const auto paired = rooms.find(id);
    if (AMatch.IsPair() && paired == rooms.end()) continue;
    if (first) {
      first = false;
      TeamNames = AMatch.IsPair() ? AMatch.Teams : TBridgeINI::TeamNamesOf(AFile, record);
      const QStringList carry = SplitCommaText(AFile.ReadData(id, QStringLiteral("CarryOver"), QString()));
      if (carry.size() == 2) {
        TRow r{};
        r[0] = QStringLiteral("***");
        r[1] = Tr("texts.sb_carryover");
        r[9] = carry[0];
        r[10] = carry[1];
        r[11] = r[12] = id;
        r[13] = QStringLiteral("***");
        Rows.push_back(r);
        row = 0;
      }
    }
    const QString board = record.Tags[tpBoard];
    if (row < 0 || board != previousBoard) {
      ++row;
      Rows.resize(size_t(row) + 1);
      roomTaken = {false, false};
      gamesOfBoard = 0;
    }
    previousBoard = board;
    TRow& r = Rows[size_t(row)];
    if (id == CurrentID) CurrentRow = row;
    // A game without a room sits where the main window puts the tables of a deal:
    // the first in the Open room, the others in the Closed room.
    const QString& roomTag = record.Tags[tpRoom];
    const int room = paired != rooms.end()                    ? paired->second
                     : roomTag == u"Open"                     ? 0
                     : !NoValue(roomTag) || gamesOfBoard > 0 ? 1
                                                               : 0;
    ++gamesOfBoard;
    // One game per room: a board played at more tables shows the first of each room,
    // never a mix of their cells.
    if (roomTaken[size_t(room)]) continue;
    roomTaken[size_t(room)] = true;
    r[size_t(11 + room)] = id;
    if (Names[size_t(room)][2].isEmpty()) {
      const auto cell = [](const char* letter, const QString& name) {
        return Tr(letter) + QStringLiteral(":    ") + ShortenName(name);
      };
      Names[size_t(room)] = {
          cell("texts.sb_n", record.Tags[tpNorth]), cell("texts.sb_s", record.Tags[tpSouth]),
          cell("texts.sb_e", record.Tags[tpEast]), cell("texts.sb_w", record.Tags[tpWest])};
    }
    r[0] = board;

    QString contract = record.Tags[tpContract];
    contract.replace(QLatin1String("NT"), QLatin1String("N"));
    const uint8_t code = uint8_t(NoValue(contract) ? BidNoBid : TextToBid(contract));
    record.Score = record.Tags[tpScore];
    record.Result = record.Tags[tpResult];
    record.DeclarerSeat = uint8_t(SeatFromText(record.Tags[tpDeclarer]) & 3);
    record.TricksMade = WholeNumber(record.Result);
    int32_t score = TFillRecord::ScoreNS(record.Score);
    if (score == 0 && BidLevel(code) > 0 && !NoValue(record.Result)) {
      score = NSContractScore(code, THand(record.DeclarerSeat), record.TricksMade,
                              IsVulnerable(TextToVul(record.Tags[tpVulnerable]), record.DeclarerSeat));
      record.Score = QString::number(score);
    }
    QString resultText;
    record.ResultTextOf(code, resultText);
    const int c = room * 4 + 1;
    const bool eastWest = record.DeclarerSeat == East || record.DeclarerSeat == West;
    r[size_t(eastWest ? c + 2 : c)] = resultText;
    if (!NoValue(record.Tags[tpDeclarer]) || contract == u"Pass") {
      if (score > 0)
        r[size_t(c + 1)] = QString::number(score);
      else
        r[size_t(c + 3)] = QString::number(-score);
    }
    record.ReadDDTable();
    r[13] = record.ParContractText;
  }
  Rows.resize(Rows.size() + 1);  // the totals row
  GetTotals();
}

void TTeamScoreSheet::GetTotals() {
  Team1IMPs = Team2IMPs = 0;
  if (Rows.empty()) return;
  for (size_t i = 0; i + 1 < Rows.size(); ++i) {
    TRow& r = Rows[i];
    if (i == 0 && r[0] == u"***") {
      Team1IMPs = WholeNumber(r[9]);
      Team2IMPs = WholeNumber(r[10]);
      continue;
    }
    const int a = WholeNumber(r[2]) + WholeNumber(r[8]);
    const int b = WholeNumber(r[4]) + WholeNumber(r[6]);
    const int imps = ScoreToIMPs(a - b);
    r[9].clear();
    r[10].clear();
    if (imps == 0) {
      r[9] = r[10] = QStringLiteral("-");
    } else if (imps > 0) {
      r[9] = QString::number(imps);
      Team1IMPs += imps;
    } else {
      r[10] = QString::number(-imps);
      Team2IMPs += -imps;
    }
  }
  TRow& total = Rows.back();
  total.fill(QStringLiteral(" "));
  total[0] = Tr("texts.sb_totals");
  total[9] = IMPText(Team1IMPs);
  total[10] = IMPText(Team2IMPs);
}

void TTeamScoreSheet::ParResults(TBDB& AFile, bool AKeepOpen) {
  const int replaced = AKeepOpen ? 1 : 0;
  const int kept = 1 - replaced;
  Names[size_t(replaced)] = {
      Tr("texts.sb_n") + u':', Tr("texts.sb_s") + QStringLiteral(":    ") + Tr("TeamScoreCard.ParLab"),
      Tr("texts.sb_e") + u':', Tr("texts.sb_w") + QStringLiteral(":    ") + Tr("texts.sb_results")};
  // The carry-over row too: against par the totals start from 0.
  for (size_t i = 0; i + 1 < Rows.size(); ++i) {
    for (int c = replaced * 4 + 1; c <= replaced * 4 + 4; ++c) Rows[i][size_t(c)].clear();
    Rows[i][9].clear();
    Rows[i][10].clear();
  }
  // The kept room's game of each board, as the sheet shows it.
  SqlQuery query(AFile.Connection);
  TFillRecord record;
  const int c = replaced * 4 + 1;
  for (size_t i = 0; i + 1 < Rows.size(); ++i) {
    TRow& r = Rows[i];
    const QString& id = r[size_t(11 + kept)];
    if (r[0] == u"***" || id.isEmpty()) continue;
    if (!query.Open(QStringLiteral("SELECT * FROM Game WHERE ID=?1"), {id}) || query.Eof()) continue;
    record.ReadTags(query);
    query.Close();
    if (!record.CheckDeal()) continue;
    record.ReadDDTable();
    if (record.ParContractText.isEmpty()) continue;
    const QString& parText = record.ParContractText;
    const bool passed = parText[0].toUpper() == u'P';
    r[size_t(!passed && (record.ParDeclarer == East || record.ParDeclarer == West) ? c + 2 : c)] = parText;
    const int32_t parScore = TFillRecord::ScoreNS(record.Tags[tpOptScore]);
    const bool toNS = parScore > 0 || (parScore == 0 && replaced == 0);
    r[size_t(toNS ? c + 1 : c + 3)] = QString::number(std::abs(parScore));
    r[13] = parText;
  }
  GetTotals();
}

QStringList TTeamScoreSheet::CsvLines() const {
  QStringList lines;
  QStringList header{Tr("texts.sb_deals"), Tr("texts.sb_date"), Tr("texts.sb_match")};
  for (int room = 0; room < 2; ++room)
    header << Tr("texts.snorth") << Tr("texts.ssouth") << Tr("texts.seast") << Tr("texts.swest")
           << Tr("texts.sb_result") << Tr("texts.sn_s") + u' ' + Tr("texts.sb_score");
  header << Tr("texts.sn_s") + u' ' + Tr("texts.sbtab_13a") << Tr("texts.sb_parresult");
  lines << CommaText(header);
  for (size_t i = 0; i + 1 < Rows.size(); ++i) {
    const TRow& r = Rows[i];
    QStringList items{r[0], Date, Event};
    for (int room = 0; room < 2; ++room) {
      // The name after "N:    ".
      for (const QString& cell : Names[size_t(room)]) {
        const qsizetype colon = cell.indexOf(u':');
        items << (colon < 0 ? cell : cell.mid(colon + 1)).trimmed();
      }
      const int c = room * 4 + 1;
      items << NoMarks(r[size_t(c)].isEmpty() ? r[size_t(c + 2)] : r[size_t(c)]);
      const QString& ew = r[size_t(c + 3)];
      // A passed-out board's 0 stays 0, not "-0".
      items << (!r[size_t(c + 1)].isEmpty() ? r[size_t(c + 1)] : ew.isEmpty() || ew == u"0" ? ew : u'-' + ew);
    }
    items << (r[9] == u"-"      ? QStringLiteral("0")
              : !r[9].isEmpty() ? r[9]
              : r[10].isEmpty() ? QString()
                                : u'-' + r[10]);
    items << NoMarks(r[13]);
    lines << CommaText(items);
  }
  return lines;
}

QString TTeamScoreSheet::CsvFileName() const {
  QString name = Date + QStringLiteral("  -  ") + Event;
  // The matches of one event apart.
  if (Match.IsPair()) name += QStringLiteral("  -  ") + Match.Teams[0] + QStringLiteral(" - ") + Match.Teams[1];
  for (const QChar c : QStringView(u"*%$/\\:?\"<>|")) name.remove(c);
  for (qsizetype i = name.size() - 1; i >= 0; --i)
    if (name[i].unicode() < 32) name.remove(i, 1);
  while (name.startsWith(u'.')) name.remove(0, 1);
  return name + QStringLiteral(".csv");
}
