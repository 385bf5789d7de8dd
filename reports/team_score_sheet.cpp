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

QStringList TTeamScoreSheet::MatchList(TBDB& AFile) {
  QStringList list;
  SqlQuery query(AFile.Connection);
  if (!query.Open(QStringLiteral(
          "SELECT Event,Date FROM Game INNER JOIN Data ON Game.ID=Data.ID WHERE (Scoring='IMP') AND "
          "(Data.Key='TeamNS' OR Data.Key='TeamLink' OR Room='Closed') GROUP BY Date,Event "
          "ORDER BY Date DESC,Event ASC LIMIT 50")))
    return list;
  for (; !query.Eof(); query.Next()) {
    const QString entry = query.Text(1) + QLatin1String(kMatchKeySeparator) + query.Text(0);
    if (list.isEmpty() || list.back() != entry) list << entry;
  }
  return list;
}

void TTeamScoreSheet::Fill(TBDB& AFile, const QString& Key) {
  MatchKey = Key;
  const qsizetype sep = Key.indexOf(QLatin1String(kMatchKeySeparator));
  Date = sep < 0 ? Key : Key.left(sep);
  Event = sep < 0 ? QString() : Key.mid(sep + qsizetype(strlen(kMatchKeySeparator)));
  Rows.clear();
  Names = {};
  TeamNames = {};
  Team1IMPs = Team2IMPs = 0;
  CurrentRow = -1;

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
    if (first) {
      first = false;
      TeamNames = TBridgeINI::TeamNamesOf(AFile, record);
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
    const int room = roomTag == u"Open" ? 0 : !NoValue(roomTag) || gamesOfBoard > 0 ? 1 : 0;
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
  for (const QChar c : QStringView(u"*%$/\\:?\"<>|")) name.remove(c);
  for (qsizetype i = name.size() - 1; i >= 0; --i)
    if (name[i].unicode() < 32) name.remove(i, 1);
  while (name.startsWith(u'.')) name.remove(0, 1);
  return name + QStringLiteral(".csv");
}
