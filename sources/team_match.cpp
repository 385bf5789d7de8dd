/*
 * Adds the other table's result for each board of a team match to the game file, read from the
 * service's team page. CompleteTeamMatch finds the match's first game by TeamMatchEvent and
 * TeamMatchDate, fetches the page its TeamLink names, and runs ParseTeamPage inside a transaction
 * of its own. The parser walks the page's text lines. Table lines record each table's seats,
 * header lines give team names and players, and each board row becomes a new "Closed" room game.
 * That game copies the open-room game of the same board and takes its contract, score and, when
 * one fits, a hand-viewer link from the row.
 */
#include "sources/team_match.h"

#include "core/bridge_types.h"
#include "core/html_text_extractor.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/web_fetch.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/sqlite_db.h"
#include "sources/hand_history_page.h"
#include "sources/link_lin.h"
#include "sources/online_addresses.h"
#include "sources/results_page.h"

// The match's Event and Date tags, used as keys by every query here.
QString TeamMatchEvent;
QString TeamMatchDate;

// Reads a cell of level, strain, declarer, an optional X or XX, then "=", "-n" or "+n". Example:
// "4SNx+1" gives Declarer "N", rest "4SX+1", Contract "4SX" and tricks 10 + 1 = 11.
bool ReadTeamContractCell(const QString& Cell, QString& Contract, QString& Declarer, int32_t& Result) {
  const QString cell = Cell.trimmed();
  if (cell.size() < 4 || !cell[0].isDigit() || cell[0] == u'0' || cell[0] > u'7') return false;
  if (!QStringView(u"CDHSN").contains(cell[1].toUpper())) return false;
  if (!QStringView(u"NESW").contains(cell[2].toUpper())) return false;
  Declarer = cell.mid(2, 1).toUpper();
  QString rest = cell.left(2) + cell.mid(3);
  rest.replace(u'x', u'X');
  // "=" is looked for first, then "-", then "+"; example: "3NS-2" gives 9 - 2 = 7 tricks.
  qsizetype mark = rest.indexOf(u'=');
  if (mark < 0) mark = rest.indexOf(u'-');
  if (mark < 0) mark = rest.indexOf(u'+');
  if (mark < 0) return false;
  Contract = rest.left(mark).toUpper();
  // Anything after the strain other than X or XX is rejected.
  if (Contract.size() > 4 || (Contract.size() > 2 && Contract.mid(2) != u"X" && Contract.mid(2) != u"XX"))
    return false;
  int32_t tricks = cell[0].digitValue() + 6;
  if (rest[mark] != u'=') {
    bool ok = false;
    const int32_t n = rest.mid(mark + 1).trimmed().toInt(&ok);
    if (!ok || n < 0) return false;
    tricks += rest[mark] == u'+' ? n : -n;
  }
  // A result outside 0..13 is rejected; for example "1NN-8" gives 7 - 8 = -1.
  if (tricks < 0 || tricks > 13) return false;
  Result = tricks;
  return true;
}

namespace {

// Tag names by seat index, used when writing the Closed game's players.
const std::array<const char*, 4> kSeatTags{"North", "East", "South", "West"};

QStringList Cells(const QString& line) { return line.split(u'|'); }

// An index out of range gives an empty cell.
QString CellAt(const QStringList& cells, qsizetype i) {
  return i >= 0 && i < cells.size() ? cells[i] : QString();
}

// A header line's team name ("Lions:" gives "Lions"; a lone ":" gives the fallback).
QString TeamName(const QString& cell, const QString& fallback) {
  const QString name = cell.trimmed();
  if (name == u":") return fallback;
  QString n = name;
  n.remove(u':');
  return n;
}

// Page-level data is read once at the start (user name, links). Header and table data are then
// overwritten as their lines are met, and each board row uses the next link by row order. One
// instance serves one page.
class TTeamPageParser {
 public:
  TTeamPageParser(TBDB& file, const QString& firstID) : file_(file), firstID_(firstID) {}

  TTeamPageResult Run(const QString& page) {
    // New games are numbered after the file's last ID.
    lastID_ = file_.GetLastID().toInt();
    ReadUserName(page);
    ReadLinks(page);
    QStringList lines;
    HtmlToTextLines(page, lines);
    // The last line is never examined; table and header lines read the lines after them.
    for (qsizetype k = 0; k + 1 < lines.size();) {
      const QString& line = lines[k];
      if (line.isEmpty()) {
        ++k;
        continue;
      }
      const QStringList cells = Cells(line);
      const QString upper = line.toUpper();
      if (upper.contains(QLatin1String(" TABLE|"))) {
        // A table line containing "OUR" fills slot 0, and any other fills slot 1. Seats come from
        // fixed following lines: North at +1, West at +2, East and South from the first two cells
        // at +5.
        const int t = upper.contains(QLatin1String("OUR")) ? 0 : 1;
        tables_[t][North] = CellAt(Cells(LineAt(lines, k + 1)), 0);
        tables_[t][West] = CellAt(Cells(LineAt(lines, k + 2)), 0);
        const QStringList five = Cells(LineAt(lines, k + 5));
        tables_[t][East] = CellAt(five, 0);
        tables_[t][South] = CellAt(five, 1);
        k += 6;
      } else if (cells.size() >= 6 && cells[3] != u"Vugraph Schedule") {
        AddClosedRoomGame(cells);
        // Stops at the first failed write so the caller can roll everything back.
        if (result_.WriteFailed) return result_;
        ++k;
      } else if (line.indexOf(QLatin1String(" - ")) == 3 ||
                 CellAt(cells, 0).indexOf(u':') == CellAt(cells, 0).size() - 1) {
        // A header takes two lines, one per team. If either lacks four players, the page reads as
        // Result 2.
        if (!ReadHeader(cells, Cells(LineAt(lines, k + 1)))) {
          result_.Result = 2;
          return result_;
        }
        k += 2;
      } else {
        ++k;
      }
    }
    return result_;
  }

 private:
  void ReadUserName(const QString& page) {
    const qsizetype at = page.indexOf(QLatin1String("username="));
    const qsizetype from = at < 0 ? 8 : at + 9;
    const qsizetype quote = page.indexOf(u'"', from);
    // Uppercased so every comparison with names ignores case.
    user_ = quote < 0 ? QString() : page.mid(from, quote - from).toUpper();
  }

  void ReadLinks(const QString& page) {
    // Each "bbo=" link runs up to the next ">", and the links are kept in page order so row n uses
    // links_[n].
    for (qsizetype at = page.indexOf(QLatin1String("bbo=")); at >= 0;
         at = page.indexOf(QLatin1String("bbo="), at + 10)) {
      const qsizetype gt = page.indexOf(u'>', at);
      QString link = gt < 0 ? page.mid(at) : page.mid(at, gt - at);
      const QString decoded = URLDecode(link).toUpper();
      // The user's own table's link names the user; the other table's does not.
      if (!user_.isEmpty() && decoded.indexOf(user_) > 0) continue;
      while (link.endsWith(u'"') || link.endsWith(u'\'')) link.chop(1);
      links_ << link;
    }
  }

  bool ReadHeader(const QStringList& first, const QStringList& second) {
    // Makes the next Closed game write the team names taken from this header.
    matchFound_ = true;
    const std::array<const QStringList*, 2> lines{&first, &second};
    for (size_t t = 0; t < 2; ++t) {
      // A team shown only as ":" is named "# 1" or "# 2".
      teamNames_[t] = TeamName(CellAt(*lines[t], 0), QStringLiteral("# %1").arg(t + 1));
      QString names = CellAt(*lines[t], 1);
      const QStringList players = names.split(QLatin1String(" - "));
      if (players.size() < 4) return false;
      // Listed North, South, East, West.
      headerPlayers_[t] = {players[0].trimmed(), players[2].trimmed(), players[1].trimmed(),
                           players[3].trimmed()};
    }
    // If the user's name appears in both teams, the later team wins.
    for (size_t t = 0; t < 2; ++t)
      for (const QString& p : headerPlayers_[t])
        if (!user_.isEmpty() && p.toUpper() == user_) userTeam_ = int(t);
    return true;
  }

  // The seat of the user in the open game: by the page's user name, else by the
  // followed player.
  bool UserSitsEastWest(const TFillRecord& record) const {
    const std::array<int, 4> tagOf{tpNorth, tpEast, tpSouth, tpWest};
    for (int s = 0; s < 4; ++s)
      if (!user_.isEmpty() && record.Tags[size_t(tagOf[size_t(s)])].toUpper() == user_)
        return s == East || s == West;
    // Used only when the page's user name fits no seat of the open game.
    const uint8_t seat = record.FixedPlayerSeat();
    return seat == East || seat == West;
  }

  // The players of the Closed game by seat: the other table as the page lists it,
  // else the two players of the header's team who did not play in the open game.
  std::array<QString, 4> ClosedPlayers(const TFillRecord& open, bool userEW) const {
    // Names start from the other table's line, with any trailing "|" dropped.
    std::array<QString, 4> names;
    for (int s = 0; s < 4; ++s) {
      QString n = tables_[1][size_t(s)];
      if (n.endsWith(u'|')) n.chop(1);
      names[size_t(s)] = n.trimmed();
    }
    const std::array<int, 4> tagOf{tpNorth, tpEast, tpSouth, tpWest};
    QStringList openNames;
    for (int tag : tagOf) openNames << open.Tags[size_t(tag)].toUpper();
    for (int side = 0; side < 2; ++side) {  // 0 North-South, 1 East-West of the Closed room
      const int a = side == 0 ? North : East, b = side == 0 ? South : West;
      // A side already fully named by the table line is kept as it is.
      if (!names[size_t(a)].isEmpty() && !names[size_t(b)].isEmpty()) continue;
      QStringList candidates;
      if (userTeam_ >= 0) {
        // In the Closed room the user's team sits the other way round.
        const bool userTeamHere = (side == 0) == userEW;
        const int team = userTeamHere ? userTeam_ : 1 - userTeam_;
        for (const QString& p : headerPlayers_[size_t(team)])
          if (!p.isEmpty() && !openNames.contains(p.toUpper())) candidates << p;
      }
      if (names[size_t(a)].isEmpty())
        names[size_t(a)] = candidates.size() == 2 ? candidates[0] : QStringLiteral("?");
      if (names[size_t(b)].isEmpty())
        names[size_t(b)] = candidates.size() == 2 ? candidates[1] : QStringLiteral("?");
    }
    return names;
  }

  void AddClosedRoomGame(const QStringList& cells) {
    // Both counters move before any early return, so a skipped row still uses up an ID and its
    // link, and later rows stay matched to their own links.
    ++lastID_;
    ++boardIndex_;
    const QString newID = QString::number(lastID_);
    const QString board = cells[0].trimmed();
    SqlQuery query(file_.Connection);
    // The open game is the first one by ID with this Event, Date and Board that is not Closed;
    // without one the row is skipped silently.
    if (!query.Open(QStringLiteral("SELECT * FROM Game WHERE Event=?1 AND Date=?2 AND Board=?3 "
                                   "AND (Room IS NULL OR Room<>'Closed') ORDER BY ID LIMIT 1"),
                    {TeamMatchEvent, TeamMatchDate, board}) ||
        query.Eof())
      return;
    TFillRecord record;
    record.ReadTags(query);
    query.Close();
    const bool userEW = UserSitsEastWest(record);
    if (matchFound_) WriteTeamNames(newID, userEW);

    QString contract, declarer;
    int32_t tricks = 0;
    // The column order depends on the row's width: with 7 cells the contract is at 4 and the score
    // at 5, and with 6 cells they are at 3 and 4.
    const QString contractCell = cells.size() == 7 ? cells[4] : cells[3];
    const bool passed = contractCell.startsWith(u'P') || contractCell == u"A==";
    if (!passed && !ReadTeamContractCell(contractCell, contract, declarer, tricks)) {
      result_.Problems << Tr("texts.tm_badcontract").arg(board, contractCell);
      return;
    }
    bool ok = false;
    // A score that is not a number becomes 0. It is negated when the user sat East-West in the
    // open game.
    int32_t score = (cells.size() == 6 ? cells[4] : cells[5]).trimmed().toInt(&ok);
    if (!ok) score = 0;
    if (userEW) score = -score;

    THistoryGame game;
    game.ID = newID;
    // The open game's tags first; the Closed room's own go over them. Its auction and
    // play come only from the link: the open room's would not fit this contract.
    for (int k = tpEvent; k <= tpDDLead; ++k)
      if (k != tpAuction && k != tpPlay) game.SetTag(TagNames[size_t(k)], record.Tags[size_t(k)]);
    game.SetTag(QStringLiteral("Score"), QString::number(score));
    // The IMPs are the negative of the open game's, or 0 when that tag is not a number.
    const double imps = record.Tags[tpScoreIMP].toDouble(&ok);
    game.SetTag(QStringLiteral("ScoreIMP"), QString::number(ok ? -imps : 0.0, 'g'));
    if (passed) {
      game.SetTag(QStringLiteral("Contract"), QStringLiteral("Pass"));
    } else {
      game.SetTag(QStringLiteral("Contract"), contract);
      game.SetTag(QStringLiteral("Declarer"), declarer);
      game.SetTag(QStringLiteral("Result"), QString::number(tricks));
    }
    const std::array<QString, 4> players = ClosedPlayers(record, userEW);
    for (size_t s = 0; s < 4; ++s) game.SetTag(QLatin1String(kSeatTags[s]), players[s]);
    // A link counts only when it names no board (0) or this row's board; after the LIN is read,
    // the match's own tags are set back over it.
    if (boardIndex_ < links_.size()) {
      const QString& link = links_[boardIndex_];
      // A link that names another board would put another deal under this score.
      const int32_t linkBoard = BoardOfViewerLink(link);
      if (linkBoard == 0 || QString::number(linkBoard) == board) {
        ReadLinkLIN(game, link, result_.Problems);
        // The match is its Event and Date, whatever the record calls itself.
        game.SetTag(QStringLiteral("Event"), record.Tags[tpEvent]);
        game.SetTag(QStringLiteral("Date"), record.Tags[tpDate]);
        game.SetTag(QStringLiteral("Scoring"), record.Tags[tpScoring]);
        game.SetTag(QStringLiteral("Board"), board);
      }
    }
    // Set last so neither the copied tags nor the link can change the room.
    game.SetTag(QStringLiteral("Room"), QStringLiteral("Closed"));
    TFillRecord out;
    // Tags, then data, then the game itself are written. Any failure marks the result, and Games
    // counts only rows written while no failure has happened.
    for (const auto& [name, value] : game.Tags)
      if (!file_.SetTag(newID, name, out, value)) result_.WriteFailed = true;
    for (const auto& [key, value] : game.Data)
      if (!file_.WriteData(newID, key, value)) result_.WriteFailed = true;
    if (!file_.WriteGame(newID, out, true)) result_.WriteFailed = true;
    if (!result_.WriteFailed) ++result_.Games;
  }

  void WriteTeamNames(const QString& newID, bool userEW) {
    // Both names are empty while the user's team is unknown.
    const QString user = userTeam_ >= 0 ? teamNames_[size_t(userTeam_)] : QString();
    const QString other = userTeam_ >= 0 ? teamNames_[size_t(1 - userTeam_)] : QString();
    const QString ns = userEW ? other : user;
    const QString ew = userEW ? user : other;
    // The first game is the open room and the new game the Closed room, so the new game gets the
    // two sides swapped.
    bool ok = file_.WriteData(firstID_, QStringLiteral("TeamNS"), ns) &&
              file_.WriteData(firstID_, QStringLiteral("TeamEW"), ew) &&
              file_.WriteData(newID, QStringLiteral("TeamNS"), ew) &&
              file_.WriteData(newID, QStringLiteral("TeamEW"), ns);
    if (!ok) result_.WriteFailed = true;
    // Names are written only for the first Closed game after each header.
    matchFound_ = false;
  }

  TBDB& file_;
  QString firstID_;
  TTeamPageResult result_;
  QString user_;
  QStringList links_;
  int lastID_ = 0;
  // Starts at -1 so the first board row uses link 0.
  qsizetype boardIndex_ = -1;
  std::array<QString, 2> teamNames_;
  std::array<std::array<QString, 4>, 2> headerPlayers_;  // by seat N, E, S, W
  std::array<std::array<QString, 4>, 2> tables_;         // 0 our table, 1 the other; by seat
  // -1 while the user's team is unknown.
  int userTeam_ = -1;
  bool matchFound_ = false;
};

}  // namespace

TTeamPageResult ParseTeamPage(TBDB& AFile, const QString& PageText, const QString& FirstID) {
  TTeamPageParser parser(AFile, FirstID);
  return parser.Run(PageText);
}

// Done stays at its defaults, with nothing fetched, when the match has no games, no link starting
// with "/", or Closed games already present with a stored Version other than the one compared
// here.
TTeamCompletion CompleteTeamMatch(TBDB& AFile, const QString& WebUtilBase) {
  TTeamCompletion done;
  SqlQuery query(AFile.Connection);
  if (!query.Open(
          QStringLiteral("SELECT ID FROM Game WHERE Event=?1 AND Date=?2 ORDER BY CAST(ID AS INTEGER)"),
          {TeamMatchEvent, TeamMatchDate}) ||
      query.Eof())
    return done;
  const QString firstID = query.Text(0);
  query.Close();
  const QString link = AFile.ReadData(firstID, QStringLiteral("TeamLink"), QString());
  if (!link.startsWith(u'/')) return done;
  const QString version = AFile.ReadData(QStringLiteral("0"), QStringLiteral("Version"), QString());
  bool hasClosed = false;
  if (query.Open(QStringLiteral("SELECT ID FROM Game WHERE Event=?1 AND Date=?2 AND Room='Closed' LIMIT 1"),
                 {TeamMatchEvent, TeamMatchDate}))
    hasClosed = !query.Eof();
  query.Close();
  if (hasClosed && version.compare(QLatin1String("12.99p"), Qt::CaseInsensitive) != 0) return done;

  // A team link is a path on the service's host; anything else in a file is no
  // link to follow, and the match has nothing to complete.
  const QString address = ServicePathURL(WebUtilBase, link);
  if (address.isEmpty()) return done;
  TWebFetchLimits limits;
  // A five-second limit for connecting, with the usual total limit.
  limits.ConnectTimeoutMs = 5000;
  limits.TotalTimeoutMs = DefaultWebFetchTotalTimeoutMs();
  const TWebFetchResult fetched = FetchURL(address, limits);
  if (!fetched.Ok) {
    done.Result = 4;
    done.Aborted = fetched.Aborted;
    // A cancelled fetch keeps the fetch's own reason; a failure to reach the address is reported
    // with the address.
    done.Reason = fetched.Aborted ? fetched.Reason : CannotOpenURLText(address, fetched.Reason);
    return done;
  }
  // What came before is the user's own and stays; this completion alone may be undone.
  AFile.Commit();
  // The page body is read as UTF-8.
  TTeamPageResult parsed = ParseTeamPage(AFile, QString::fromUtf8(fetched.Body), firstID);
  done.Problems = parsed.Problems;
  if (parsed.WriteFailed ||
      !AFile.WriteData(QStringLiteral("0"), QStringLiteral("Version"), ProgramVersion) || !AFile.Commit()) {
    AFile.Rollback();
    done.Result = 4;
    done.Reason = Tr("texts.sb_othertable");
    return done;
  }
  done.Fetched = true;
  // The parser's Result, which is 2 when a header lacks four players.
  done.Result = parsed.Result;
  return done;
}
