#include "deals/lin_import.h"

#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/file_helpers.h"
#include "core/progress_feedback.h"
#include "core/scoring.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/trick.h"
#include "core/user_feedback.h"
#include "deals/deal_db.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "deals/pbn_format.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <limits>

QString LinFileName;

void ResetLinImportGlobals() { LinFileName.clear(); }

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// The problems of a text, in the language in force when they are found.
QString IllegalCard() { return Tr("texts.lin_illegalcard"); }
QString BadVul(const QString& value) { return Tr("texts.lin_badvul").arg(value); }
QString UnknownVG(const QString& value) { return Tr("texts.lin_unknownvg").arg(value); }
QString FileLine() { return Tr("texts.lin_file").arg(LinFileName); }
const int kShownProblems = 5;

// A commentary line kept as a PBN file keeps its comments: a brace comment, or a
// comment to the end of the line when the text holds a closing brace, so that it is
// written to a PBN file and read back as it stands.
QString CommentLine(const QString& text) {
  if (text.contains(u'}')) return u';' + text;
  return u'{' + text + u'}';
}

// LIN lists the seats of a board South, West, North, East.
constexpr std::array<THand, 4> kLinSeatOrder = {South, West, North, East};

// 2..14 for a rank character, 0 for anything else.
int RankOfChar(QChar c) {
  const char16_t u = c.toUpper().unicode();
  if (u >= u'2' && u <= u'9') return u - u'0';
  switch (u) {
    case u'T': return 10;
    case u'J': return 11;
    case u'Q': return 12;
    case u'K': return 13;
    case u'A': return 14;
    default: return 0;
  }
}

// 0..3 for C, D, H, S in either case, -1 otherwise.
int SuitOfChar(QChar c) {
  switch (c.toUpper().unicode()) {
    case u'C': return club;
    case u'D': return diamond;
    case u'H': return heart;
    case u'S': return spade;
    default: return -1;
  }
}

// A key as a number of its two lower-case letters; 0 for anything that is no key.
constexpr int KeyOf(char a, char b) { return a << 8 | b; }
int KeyCode(QStringView text) {
  text = text.trimmed();
  if (text.size() != 2) return 0;
  int code = 0;
  for (QChar c : text) {
    char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') u = char16_t(u + (u'a' - u'A'));
    if (u < u'a' || u > u'z') return 0;
    code = code << 8 | u;
  }
  return code;
}

int ToIntOr(const QString& text, int fallback) {
  bool ok = false;
  const int v = DotInt(text, &ok);
  return ok ? v : fallback;
}

QString NamesMessage(const QString& value) {
  QString text = Tr("texts.lin_commanames");
  text.replace(QLatin1Char('\n'), kCRLF);
  return text + kCRLF + FileLine() + kCRLF + Tr("texts.lin_names").arg(QuotedFileText(value));
}

// One import over one text. All state lives here, so an import starts from nothing:
// an event name, a team, a pending claim or the score of the last board of one file
// never reaches the next file.
class LinImporter {
 public:
  LinImporter(TBDB& db, TFillRecord& record, const QString& defaultDate)
      : db_(db), rec_(record), date_(defaultDate) {}

  // next gives the lines one by one; tick (when set) is called now and then with the
  // number of characters of the current line not read yet, and stops the reading
  // when it returns false.
  TLinImportResult Run(const std::function<bool(QString&)>& next, const std::function<bool(qsizetype)>& tick);

 private:
  void Handle(int key, const QString& value);
  void Report(const QString& text);
  void Tag(const QString& name, const QString& value);

  void StartBoard(const QString& value);
  void BeginBoard(int board, bool closed);
  void EnsureBoard();
  void FinishBoard();
  void ReadDeal(const QString& value);
  void ReadVulnerability(const QString& value);
  void ReadCall(const QString& value);
  void AddCall(QString call, bool alerted);
  void ReadAlert(const QString& value);
  void ReadVG(const QString& value);
  void ReadNames(const QString& value);
  void ReadPlayerList(const QString& value);
  void MakeSides();
  void ReadScores(const QString& value);
  void ContractFromResults(int place);
  int ResultFromRS(int place) const;
  void WriteScores(bool fixedNS, int score, bool scoreKnown);
  void WriteBoardScore(bool fixedNS, const QString& value);

  TBDB& db_;
  TFillRecord& rec_;
  TLinImportResult result_;
  bool stopped_ = false;

  qint64 firstID_ = 0;  // the file's last ID: any integer SQLite holds
  QString idText_;
  int boardCount_ = 0;
  int currentBoard_ = 1;
  bool boardOpen_ = false;
  bool boardHasDeal_ = false;
  bool qxSeen_ = false;
  bool crSeen_ = false;
  bool inAuction_ = true;  // commentary before any play belongs to the auction
  THand dealer_ = North;
  THand declarer_ = North;
  int claimTricks_ = -1;
  bool claimed_ = false;
  QString date_;
  QString event_, round_, scoring_, teamNS_, teamEW_, room_, scoringLetter_;
  int carryNS_ = 0, carryEW_ = 0;
  int boardsInPW_ = 0;
  std::array<std::array<QString, 4>, 2> names_;  // [room][seat]
  QString dealText_;

  // The last board scored by comparison with the other room: the next board pairs
  // with it only when it is the same board with the same deal in the other room.
  struct Scored {
    bool valid = false;
    QString id;
    int board = 0;
    QString deal;
    QString room;
    int score = 0;
  } previous_;

  QStringList calls_, notes_, auctionComments_, playComments_, results_, scores_, players_, sides_,
      boardNumbers_;
};

void LinImporter::Report(const QString& text) {
  result_.Problems.append(text);
  if (result_.Problems.size() <= kShownProblems) Feedback().Information(text);
}

void LinImporter::Tag(const QString& name, const QString& value) {
  if (stopped_) return;
  if (!db_.SetTag(idText_, name, rec_, value) || db_.WriteFailed()) {
    stopped_ = true;
    result_.WriteFailed = true;
  }
}

TLinImportResult LinImporter::Run(const std::function<bool(QString&)>& next,
                                  const std::function<bool(qsizetype)>& tick) {
  // The record may hold a game written or shown before: nothing of it may reach the
  // first imported game. A caller's "xx" in North (keep the names it set itself) is the
  // one value that stays.
  const bool begun = db_.BeginImport(rec_);
  const bool keepNames = rec_.Tags[tpNorth] == QLatin1String("xx");
  for (int k = tpEvent; k <= tpPlay; ++k) rec_.Tags[k].clear();
  for (int k = tpRoom; k <= tpDDLead; ++k) rec_.Tags[k] = QStringLiteral("?");
  if (keepNames) rec_.Tags[tpNorth] = QStringLiteral("xx");
  if (!begun) {
    result_.WriteFailed = true;
    return result_;
  }

  // The last ID of a file can be as large as SQLite allows; the boards counted on
  // from it must not run past what an ID can hold.
  bool idRead = false;
  firstID_ = DotFormat().toLongLong(db_.GetLastID().trimmed(), &idRead);
  if (!idRead || firstID_ < 0 ||
      firstID_ > std::numeric_limits<qint64>::max() - std::numeric_limits<int>::max())
    firstID_ = 0;
  idText_ = QString::number(firstID_);

  // Keys and values alternate, each ended by "|"; line ends mean nothing, so a piece
  // broken by a line end is joined with the next line, except that commentary (nt)
  // without its "|" on the line is taken line by line. A LIN file is often a single
  // line of megabytes: it is read in place through a view, and only an unfinished
  // piece at a line's end is copied.
  QString pending;
  bool expectKey = true;
  int key = 0;
  QString text;
  int pieces = 0;
  for (qsizetype li = 0; !stopped_ && next(text); ++li) {
    QStringView line(text);
    if (li == 0 && line.startsWith(QChar(0xFEFF))) line = line.mid(1);
    while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n'))) line.chop(1);
    QString joined;
    if (!pending.isEmpty()) {
      // Appended in place and searched only in the new part: lines of noise without
      // any "|" must not be copied again for every line that follows.
      const qsizetype searched = pending.size();
      pending += line;
      if (pending.indexOf(QLatin1Char('|'), searched) < 0) continue;
      joined.swap(pending);
      line = joined;
    }
    qsizetype pos = 0;
    while (pos < line.size() && !stopped_) {
      const qsizetype bar = line.indexOf(QLatin1Char('|'), pos);
      if (bar < 0) {
        if (key == KeyOf('n', 't'))
          Handle(key, line.mid(pos).toString());
        else
          pending = line.mid(pos).toString();
        break;
      }
      const QStringView piece = line.mid(pos, bar - pos);
      pos = bar + 1;
      if (tick && ++pieces % 4096 == 0 && !tick(line.size() - pos)) {
        result_.Stopped = true;
        stopped_ = true;
      }
      if (expectKey) {
        key = KeyCode(piece);
        // Keys are two letters. Anything else where a key belongs is noise (a doubled
        // "|", bytes of a damaged file): skipping it keeps keys and values in step, where
        // taking it as a key would shift every value after it into the place of a key.
        if (key == 0) continue;
      } else {
        Handle(key, piece.toString());
      }
      expectKey = !expectKey;
    }
  }
  // A text cut off inside its last value keeps that value.
  if (!stopped_ && !expectKey && !pending.isEmpty()) Handle(key, pending);

  // Stopped by the user: the boards read so far are kept, as at the end of the text.
  if (result_.Stopped && !result_.WriteFailed) stopped_ = false;
  if (boardOpen_) FinishBoard();
  if (!stopped_ && !db_.BufferedID.isEmpty() && !db_.WriteGame(db_.BufferedID, rec_, true)) {
    result_.WriteFailed = true;
  }
  if (boardCount_ == 0 && !result_.WriteFailed && !result_.Stopped) {
    Report(Tr("texts.lin_nodeal") + (LinFileName.isEmpty() ? QString() : kCRLF + FileLine()));
  }
  if (result_.Problems.size() > kShownProblems) {
    Feedback().Information(Tr("texts.lin_notshown").arg(result_.Problems.size() - kShownProblems));
  }
  return result_;
}

void LinImporter::Handle(int key, const QString& value) {
  // A text without qx holds one board per record (hand histories): a new deal begins
  // the next board instead of overwriting the one before, and so do new names once the
  // board has calls or play (names before the deal belong to the record they open).
  if (!qxSeen_ && boardOpen_ && boardHasDeal_) {
    const bool played = !calls_.isEmpty() || !rec_.PlayItems.isEmpty() || claimed_;
    if (key == KeyOf('m', 'd') || (key == KeyOf('p', 'n') && played)) FinishBoard();
  }
  switch (key) {
    case KeyOf('v', 'g'): ReadVG(value); break;
    case KeyOf('r', 's'): results_ = SplitLinList(value); break;
    case KeyOf('p', 'n'): ReadNames(value); break;
    case KeyOf('n', 't'):
      if (value.isEmpty()) break;
      (inAuction_ ? auctionComments_ : playComments_).append(CommentLine(value));
      break;
    case KeyOf('q', 'x'): StartBoard(value); break;
    case KeyOf('m', 'd'): ReadDeal(value); break;
    case KeyOf('s', 'v'): ReadVulnerability(value); break;
    case KeyOf('m', 'b'): ReadCall(value); break;
    case KeyOf('p', 'c'):
      EnsureBoard();
      inAuction_ = false;
      rec_.PlayItems.append(value.trimmed());
      break;
    case KeyOf('m', 'c'): {
      EnsureBoard();
      claimed_ = true;
      claimTricks_ = std::clamp(ToIntOr(value, 0), 0, 13);
      break;
    }
    case KeyOf('a', 'n'): ReadAlert(value); break;
    case KeyOf('a', 'h'): {
      if (crSeen_ && !boardOpen_) break;
      EnsureBoard();
      QString title = value;
      const qsizetype at = title.indexOf(QLatin1String("Board"));
      // "Board 123" is board 123: a fixed width of three characters lost its last digit.
      if (at >= 0) title = title.mid(at + 5);
      Tag(QStringLiteral("Board"), title.trimmed());
      break;
    }
    case KeyOf('p', 'w'): ReadPlayerList(value); break;
    case KeyOf('m', 'p'): ReadScores(value); break;
    case KeyOf('b', 'n'): boardNumbers_ = SplitLinList(value); break;
    case KeyOf('m', 'n'):
      if (event_.isEmpty()) event_ = value;
      break;
    case KeyOf('c', 'r'): crSeen_ = true; break;
    default: break;  // pg, st, rh, sa and keys of other programs
  }
}

// --- boards -------------------------------------------------------------------------

void LinImporter::StartBoard(const QString& value) {
  inAuction_ = true;
  if (boardOpen_) FinishBoard();
  qxSeen_ = true;
  QString v = value.trimmed();
  const qsizetype comma = v.indexOf(QLatin1Char(','));
  if (comma >= 1) v.truncate(comma);
  bool ok = false;
  int board = v.size() > 1 ? DotInt(v.mid(1), &ok) : 0;
  if (!ok || board < 1 || board > 999999) board = 1;
  BeginBoard(board, v.startsWith(QLatin1Char('c'), Qt::CaseInsensitive));
}

// A board key before any qx (a single record, a hand history): the board begins here,
// in the open room, numbered by its place in the text.
void LinImporter::EnsureBoard() {
  if (boardOpen_) return;
  inAuction_ = true;
  BeginBoard(boardCount_ + 1, false);
}

void LinImporter::BeginBoard(int board, bool closed) {
  ++boardCount_;
  currentBoard_ = board;
  // Each board gets the next ID after the file's games, whatever keys (cr, a missing
  // qx) the text holds: a game already in the file is never written over.
  idText_ = QString::number(firstID_ + boardCount_);
  if (result_.FirstID.isEmpty()) result_.FirstID = idText_;
  result_.LastID = idText_;
  result_.Games = boardCount_;
  boardOpen_ = true;
  boardHasDeal_ = false;
  claimed_ = false;
  claimTricks_ = -1;
  calls_.clear();
  notes_.clear();
  dealText_.clear();

  // Nothing of the game loaded or imported before may stand for this board's contract.
  rec_.PlayItems.clear();
  rec_.ContractCode = BidNoBid;
  rec_.DoubledState = 0;
  rec_.Strain = NT;
  rec_.VulCode = 0;
  rec_.ScoreNSValue = 0;
  TVul vul;
  THand dealer;
  BoardVulDealer(board, vul, dealer);
  // Board 0 has no dealer of its own; the md entry names one anyway.
  if (dealer == nobidder) dealer = North;
  dealer_ = dealer;
  declarer_ = dealer;

  if (event_.isEmpty()) event_ = QStringLiteral("Bridge Base Online");
  Tag(QStringLiteral("Event"), event_);
  Tag(QStringLiteral("Site"), QStringLiteral("BBO"));
  if (!round_.isEmpty()) {
    Tag(QStringLiteral("Round"), round_);
    if (round_.size() == 10 && QDate::fromString(round_, QStringLiteral("yyyy.MM.dd")).isValid())
      date_ = round_;
  }
  if (!date_.isEmpty()) Tag(QStringLiteral("Date"), date_);
  Tag(QStringLiteral("Board"), QString::number(board));
  room_ = closed ? QStringLiteral("Closed") : QStringLiteral("Open");
  Tag(QStringLiteral("Room"), room_);
  if (scoring_.isEmpty()) scoring_ = QStringLiteral("IMP");
  Tag(QStringLiteral("Scoring"), scoring_);
  if (!teamNS_.isEmpty()) Tag(QStringLiteral("TeamNS"), teamNS_);
  if (!teamEW_.isEmpty()) Tag(QStringLiteral("TeamEW"), teamEW_);
  if (carryNS_ != 0 || carryEW_ != 0) {
    Tag(QStringLiteral("CarryOver"),
        QString::number(carryNS_) + QLatin1Char(',') + QString::number(carryEW_));
    carryNS_ = 0;
    carryEW_ = 0;
  }
}

void LinImporter::ReadDeal(const QString& value) {
  if (value.size() <= 49) return;
  EnsureBoard();
  const QString v = value.toUpper();
  const char16_t first = v.at(0).unicode();
  const int digit = first >= u'0' && first <= u'9' ? first - u'0' : 1;
  dealer_ = THand((digit + 1) % 4);  // 1 South, 2 West, 3 North, 4 East
  TDeal deal{};
  int seatIndex = 0;  // into kLinSeatOrder
  int suit = spade;
  auto add = [&](QChar c) {
    if (c == QLatin1Char(',')) {
      seatIndex = (seatIndex + 1) % 4;
      deal[kLinSeatOrder[seatIndex]].fill(0);
      suit = spade;
      return;
    }
    const int s = SuitOfChar(c);
    if (s >= 0) {
      suit = s;
      return;
    }
    const int rank = RankOfChar(c);
    if (rank > 0) deal[kLinSeatOrder[seatIndex]][suit] |= 1 << rank;
  };
  if (v.size() > 1 && v.at(1) == QLatin1Char(',')) {
    for (qsizetype k = 2; k < v.size(); ++k) add(v.at(k));
  } else {
    // Without the comma after the dealer digit the hands are not separated: a new hand
    // begins at each "S" after the first, in the same seat order as the usual form.
    bool any = false;
    for (qsizetype k = 1; k < v.size(); ++k) {
      const QChar c = v.at(k);
      if (c == QLatin1Char(',')) continue;
      if (c == QLatin1Char('S') && any) add(QLatin1Char(','));
      add(c);
      any = true;
    }
  }
  // East's hand is the cards nobody else holds; a card given twice stays out of it.
  for (int s = club; s <= spade; ++s) {
    const int others = deal[South][s] | deal[West][s] | deal[North][s];
    deal[East][s] = 32764 & ~others;
  }
  dealText_ = DealToPBN(dealer_, deal);
  boardHasDeal_ = true;
  Tag(QStringLiteral("Dealer"), SeatLetters[dealer_]);
  Tag(QStringLiteral("Deal"), dealText_);
}

void LinImporter::ReadVulnerability(const QString& value) {
  EnsureBoard();
  const QString v = value.trimmed().toUpper();
  QString text = QStringLiteral("None");
  if (v == QLatin1String("N"))
    text = QStringLiteral("NS");
  else if (v == QLatin1String("E"))
    text = QStringLiteral("EW");
  else if (v == QLatin1String("B") || v == QLatin1String("A"))
    text = QStringLiteral("All");
  else if (v != QLatin1String("0") && v != QLatin1String("O"))
    Report(BadVul(QuotedFileText(value)));
  rec_.VulCode = uint8_t(TextToVul(text));
  Tag(QStringLiteral("Vulnerable"), text);
}

void LinImporter::ReadCall(const QString& value) {
  EnsureBoard();
  const QString v = value.trimmed().toUpper();
  if (v.contains(QLatin1String("PPP"))) {
    // A whole auction in one value, as some sites compress it.
    for (qsizetype k = 0; k < v.size(); ++k) {
      const QChar c = v.at(k);
      if (c >= QLatin1Char('1') && c <= QLatin1Char('7')) {
        if (k + 1 < v.size()) AddCall(QString(c) + v.at(k + 1), false);
        ++k;
      } else if (c == QLatin1Char('P')) {
        AddCall(QStringLiteral("Pass"), false);
      } else if (c == QLatin1Char('D')) {
        AddCall(QStringLiteral("X"), false);
      } else if (c == QLatin1Char('R')) {
        AddCall(QStringLiteral("XX"), false);
      }
      // Anything else ("-", alert marks, noise) is no call: repeating the call before
      // it would put a call into the auction that nobody made.
    }
    return;
  }
  QString call = v;
  const bool alerted = call.contains(QLatin1Char('!'));
  call.remove(QLatin1Char('!'));
  call = call.trimmed();
  AddCall(call, alerted);
}

void LinImporter::AddCall(QString call, bool alerted) {
  if (call.contains(QLatin1Char('@'))) {
    call.remove(QLatin1Char('@'));
    if (call.startsWith(QLatin1String("PASS"))) call.replace(0, 4, QStringLiteral("Pass"));
  }
  if (call == QLatin1String("PASS") || call == QLatin1String("PASS OUT") || call == QLatin1String("P")) {
    call = QStringLiteral("Pass");
  } else if (call.startsWith(QLatin1Char('D'))) {
    call = QStringLiteral("X") + call.mid(1);
  } else if (call.startsWith(QLatin1Char('R'))) {
    call = QStringLiteral("XX") + call.mid(1);
  } else if (call.size() >= 2 && call.at(1) == QLatin1Char('N') && call.at(0).isDigit()) {
    // "1N" and "1NT" are both one no trump.
    QString rest = call.mid(2);
    if (rest.startsWith(QLatin1Char('T'))) rest.remove(0, 1);
    call = call.left(1) + QStringLiteral("NT") + rest;
  }
  if (call.isEmpty() || call == QLatin1String("-")) return;
  if (alerted) call += QStringLiteral(" $15");
  calls_.append(call);
}

void LinImporter::ReadAlert(const QString& value) {
  EnsureBoard();
  QString text = value;
  text.replace(QLatin1String("\\'"), QLatin1String("'"));
  text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
  text.replace(QLatin1String("\""), QLatin1String("\\\""));
  notes_.append(text);
  const QString mark = QLatin1Char('=') + QString::number(notes_.size()) + QLatin1Char('=');
  // An explanation before any call keeps its note; it has no call to mark.
  if (calls_.isEmpty()) return;
  QString& last = calls_.last();
  if (last.endsWith(QLatin1String("$15"))) last.chop(3);
  if (!last.endsWith(QLatin1Char(' '))) last += QLatin1Char(' ');
  last += mark;
}

void LinImporter::ReadVG(const QString& value) {
  QStringList values = SplitLinList(value);
  // Missing entries are empty: a placeholder text would become a team name.
  while (values.size() < 9) values.append(QString());
  event_ = values.at(0);
  round_ = values.at(1);
  scoringLetter_ = values.at(2).left(1).toUpper();
  if (scoringLetter_ == QLatin1String("I"))
    scoring_ = QStringLiteral("IMP");
  else if (scoringLetter_ == QLatin1String("M") || scoringLetter_ == QLatin1String("P"))
    scoring_ = QStringLiteral("MP");
  else if (scoringLetter_ == QLatin1String("B"))
    scoring_ = QStringLiteral("BAM");
  else
    scoring_ = values.at(2);
  teamNS_ = values.at(5);
  carryNS_ = ToIntOr(values.at(6), 0);
  teamEW_ = values.at(7);
  carryEW_ = ToIntOr(values.at(8), 0);
  for (qsizetype k = 9; k < values.size(); ++k) Report(UnknownVG(QuotedFileText(values.at(k))));
}

void LinImporter::ReadNames(const QString& value) {
  const QStringList values = SplitLinList(value);
  if (values.size() > 8) Report(NamesMessage(value));
  if (values.size() == 4) {
    // The four players of the current room; a later pn replaces an earlier one, so
    // each record of a hand history keeps its own table.
    const int r = boardOpen_ && room_ == QLatin1String("Closed") ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
      names_[r][kLinSeatOrder[k]] = values.at(k);
      if (boardOpen_) Tag(SeatNames[kLinSeatOrder[k]], values.at(k));
    }
    return;
  }
  for (int k = 0; k < std::min<int>(8, int(values.size())); ++k)
    names_[k / 4][kLinSeatOrder[k % 4]] = values.at(k);
}

void LinImporter::ReadPlayerList(const QString& value) {
  players_ = SplitLinList(value);
  for (int k = 0; k < std::min<int>(8, int(players_.size())); ++k) {
    QString name = players_.at(k);
    if (k >= 4 && name.isEmpty()) name = players_.at(k - 4);
    names_[k / 4][kLinSeatOrder[k % 4]] = name;
  }
  if (scoringLetter_ == QLatin1String("P")) MakeSides();
}

// Which side the pair of a pairs event sat on at each board.
void LinImporter::MakeSides() {
  boardsInPW_ = int(players_.size() / 4);
  sides_.clear();
  if (boardsInPW_ == 0) return;
  const QStringList last = players_.mid(4 * (boardsInPW_ - 1), 4);
  QString name;
  bool found = false;
  for (int k = 0; k < 4 && !found; ++k) {
    name = players_.at(k);
    found = last.contains(name);
  }
  if (!found) return;
  for (int b = 0; b < boardsInPW_; ++b) {
    const int place = int(players_.mid(4 * b, 4).indexOf(name));
    if (place == 0 || place == 2)
      sides_.append(QStringLiteral("NS"));
    else if (place == 1 || place == 3)
      sides_.append(QStringLiteral("EW"));
    else
      sides_.append(b > 0 ? sides_.at(b - 1) : QString());
  }
}

void LinImporter::ReadScores(const QString& value) {
  scores_ = SplitLinList(value);
  if (scores_.size() % 2 == 1) scores_.append(QStringLiteral("0.0"));
  bool percent = false;
  for (const QString& s : std::as_const(scores_)) percent = percent || s.contains(QLatin1Char('%'));
  if (!percent) {
    scoring_ = QStringLiteral("IMP");
    return;
  }
  scoring_ = QStringLiteral("MP");
  QStringList pairs;
  for (int b = 0; b < boardsInPW_; ++b) {
    const QString entry = scores_.value(2 * b);
    bool ok = false;
    double x = DotFormat().toDouble(entry.left(entry.indexOf(QLatin1Char('%'))).trimmed(), &ok);
    if (!ok) x = 0;
    if (sides_.value(b) == QLatin1String("EW")) x = 100 - x;
    pairs << DotFormat().toString(x, 'f', 2) + QLatin1Char('%')
          << DotFormat().toString(100 - x, 'f', 2) + QLatin1Char('%');
  }
  scores_ = pairs;
}

// --- the end of a board ------------------------------------------------------------

void LinImporter::FinishBoard() {
  if (!boardOpen_) return;
  boardOpen_ = false;
  const int place = boardCount_ - 1;  // the board's place in the text
  Tag(QStringLiteral("Room"), room_);
  const int r = room_ == QLatin1String("Closed") ? 1 : 0;
  bool fixedNS = true;
  if (rec_.Tags[tpNorth] != QLatin1String("xx")) {
    for (int seat = North; seat <= West; ++seat) {
      const QString& name = names_[r][seat];
      Tag(SeatNames[seat],
          name.contains(QLatin1String("SITOUT"), Qt::CaseInsensitive) ? QStringLiteral("Robot") : name);
    }
    if (!FixedPlayerName.isEmpty() && (names_[r][East].compare(FixedPlayerName, Qt::CaseInsensitive) == 0 ||
                                       names_[r][West].compare(FixedPlayerName, Qt::CaseInsensitive) == 0)) {
      fixedNS = false;
    }
  }
  if (!auctionComments_.isEmpty()) {
    Tag(QStringLiteral("_Auction"), PBNCommaText(auctionComments_));
    auctionComments_.clear();
  }
  if (!calls_.isEmpty())
    Tag(QStringLiteral("Auction"), SeatLetters[dealer_] + QLatin1Char(',') + PBNCommaText(calls_));
  for (int i = 0; i < notes_.size(); ++i) Tag(QStringLiteral("Note") + QString::number(i + 1), notes_.at(i));
  notes_.clear();
  // An alert without explanation stays on its call as the NAG 15; the game lists it as a
  // PBN file's game lists the NAGs of its calls.
  if (std::any_of(calls_.cbegin(), calls_.cend(),
                  [](const QString& call) { return call.contains(QLatin1StringView("$15")); }))
    Tag(QStringLiteral("NAGs"), QStringLiteral("15"));

  // The contract: from the auction, else from the board's result entry.
  rec_.ContractCode = BidNoBid;
  rec_.DoubledState = 0;
  declarer_ = dealer_;
  if (calls_.size() > 3) {
    QString contract;
    const THand declarer = ContractFromCalls(calls_, dealer_, rec_, contract);
    if (rec_.ContractCode != BidNoBid) declarer_ = declarer;
  }
  if (rec_.ContractCode == BidNoBid) ContractFromResults(place);
  const bool hasContract = rec_.ContractCode != BidNoBid;
  const bool passedOut = hasContract && StripDouble(rec_.ContractCode) == BidPass;
  rec_.DeclarerSeat = uint8_t(declarer_);

  // The tricks: a result entry, else a claim, else a play played to its end. A play
  // that stops early (an abandoned table) says nothing about the result.
  const bool fullPlay = rec_.PlayItems.size() >= 52;
  int made = -1;
  if (!rec_.PlayItems.isEmpty()) made = ConvertLINPlay(claimTricks_, rec_, &result_.Problems);
  int tricks = passedOut ? 0 : ResultFromRS(place);
  if (tricks < 0) {
    if (claimed_)
      tricks = claimTricks_;
    else if (fullPlay)
      tricks = made;
  }
  if (hasContract) {
    if (tricks >= 0) Tag(QStringLiteral("Result"), QString::number(tricks));
    Tag(QStringLiteral("Contract"), ContractToText(rec_.ContractCode));
    if (!passedOut) Tag(QStringLiteral("Declarer"), SeatLetters[declarer_]);
  }
  if (!playComments_.isEmpty()) {
    Tag(QStringLiteral("_Play"), PBNCommaText(playComments_));
    playComments_.clear();
  }
  if (!rec_.PlayItems.isEmpty()) Tag(QStringLiteral("Play"), PBNCommaText(rec_.PlayItems));

  const bool scoreKnown = hasContract && tricks >= 0;
  int score = 0;
  if (scoreKnown) {
    score =
        NSContractScore(rec_.ContractCode, declarer_, tricks, IsVulnerable(TVul(rec_.VulCode), declarer_));
    rec_.ScoreNSValue = score;
    Tag(QStringLiteral("Score"), QString::number(score));
  }
  WriteScores(fixedNS, score, scoreKnown);

  rec_.PlayItems.clear();
  calls_.clear();
  claimed_ = false;
  claimTricks_ = -1;
}

void LinImporter::WriteScores(bool fixedNS, int score, bool scoreKnown) {
  const qint64 b = currentBoard_;
  if (scores_.size() < 2 * b) {
    // The two rooms of a team match: the second table of a board is scored against
    // the first. Only the same board with the same deal in the other room pairs;
    // boards that merely share a vulnerability are not the two tables of one board.
    const bool pairs = scoreKnown && !crSeen_ && previous_.valid && previous_.board == currentBoard_ &&
                       !dealText_.isEmpty() && previous_.deal == dealText_ && previous_.room != room_;
    if (pairs) {
      const int imps = ScoreToIMPs(score - previous_.score);
      Tag(QStringLiteral("ScoreIMP"), QString::number(imps));
      if (!stopped_ &&
          !db_.UpdateGameField(previous_.id, QStringLiteral("ScoreIMP"), QString::number(-imps))) {
        stopped_ = true;
        result_.WriteFailed = true;
      }
      previous_.valid = false;
    } else {
      previous_ = Scored{scoreKnown, idText_, currentBoard_, dealText_, room_, score};
    }
    return;
  }
  QString v;
  if (scoringLetter_ != QLatin1String("P") || scoring_ != QLatin1String("MP")) {
    v = scores_.at(2 * b - 2).trimmed();
    if (v.isEmpty()) {
      const QString other = scores_.at(2 * b - 1).trimmed();
      if (!other.isEmpty()) v = other.startsWith(QLatin1Char('-')) ? other.mid(1) : QLatin1Char('-') + other;
    }
  } else {
    v = sides_.value(b - 1) == QLatin1String("NS") ? scores_.at(2 * b - 1) : scores_.at(2 * b - 2);
  }
  WriteBoardScore(fixedNS, v.trimmed());
}

void LinImporter::WriteBoardScore(bool fixedNS, const QString& value) {
  const qsizetype percent = value.indexOf(QLatin1Char('%'));
  bool ok = false;
  if (percent < 0) {
    DotFormat().toDouble(value, &ok);
    if (!ok) return;  // no score for this board; text would spoil the column
    Tag(QStringLiteral("Scoring"), QStringLiteral("IMP"));
    Tag(QStringLiteral("ScoreIMP"), value);
    return;
  }
  const QString number = value.left(percent).trimmed();
  const double x = DotFormat().toDouble(number, &ok);
  if (!ok) return;
  Tag(QStringLiteral("Scoring"), QStringLiteral("MP"));
  Tag(QStringLiteral("ScoreMP"), fixedNS ? number : DotFormat().toString(100 - x, 'f', 2));
}

// The contract of a board without an auction, from its entry of the rs list
// ("4SN-1", "3NTSX=", "P"): level, strain, declarer, then X or XX.
void LinImporter::ContractFromResults(int place) {
  if (place < 0 || place >= results_.size()) return;
  const QString e = results_.at(place).trimmed().toUpper();
  if (e.isEmpty()) return;
  if (e.startsWith(QLatin1Char('P'))) {
    rec_.ContractCode = BidPass;
    declarer_ = PrevSeat(dealer_);
    return;
  }
  if (e.size() < 3 || e.at(0) < QLatin1Char('1') || e.at(0) > QLatin1Char('7')) return;
  const int level = e.at(0).unicode() - u'0';
  const tAllTrump strain = StrainFromChar(e.mid(1, 1));
  if (strain > NT) return;
  qsizetype k = 2;
  if (strain == NT && e.at(k) == QLatin1Char('T')) ++k;  // "3NTS" as well as "3NS"
  if (k >= e.size() || QStringLiteral("NESW").indexOf(e.at(k)) < 0) return;
  declarer_ = SeatFromText(e.mid(k, 1));
  const QString rest = e.mid(k + 1);
  const int doubled = rest.startsWith(QLatin1String("XX")) ? 2 : rest.startsWith(QLatin1Char('X')) ? 1 : 0;
  rec_.DoubledState = doubled;
  rec_.Strain = uint8_t(strain);
  rec_.ContractCode = uint8_t(strain + 5 * level - 2 + 36 * doubled);
}

// The tricks of the board's result entry; -1 when it has none that can be read.
int LinImporter::ResultFromRS(int place) const {
  if (place < 0 || place >= results_.size()) return -1;
  // An empty entry is an unknown result. Taking the entry before it would give this
  // table the other table's result.
  const QString e = results_.at(place).trimmed().toUpper();
  if (e.isEmpty()) return -1;
  if (e.startsWith(QLatin1Char('P'))) return 0;
  if (e.at(0) < QLatin1Char('1') || e.at(0) > QLatin1Char('7')) return -1;
  int tricks = e.at(0).unicode() - u'0' + 6;
  if (e.size() > 4) {
    const qsizetype plus = e.indexOf(QLatin1Char('+'));
    const qsizetype minus = e.indexOf(QLatin1Char('-'));
    // More than thirteen over- or undertricks is no count a deal allows: read as
    // no number, as a text would be, it also cannot overflow the sum.
    if (plus > 0)
      tricks += DotIntInRange(e.mid(plus + 1), 0, 13);
    else if (minus > 0)
      tricks -= DotIntInRange(e.mid(minus + 1), 0, 13);
  }
  return std::clamp(tricks, 0, 13);
}

}  // namespace

// --- public routines ------------------------------------------------------------------

QStringList SplitLinList(const QString& AValue) {
  QString v = AValue;
  if (v.startsWith(QLatin1String("h "))) v.remove(0, 2);
  QStringList out;
  const qsizetype n = v.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype comma = v.indexOf(QLatin1Char(','), i);
    const qsizetype quote = v.indexOf(QLatin1Char('"'), i);
    if (quote >= 0 && (comma < 0 || quote < comma)) {
      const qsizetype close = v.indexOf(QLatin1Char('"'), quote + 1);
      if (close < 0) {
        out.append(v.mid(quote + 1));
        break;
      }
      out.append(v.mid(quote + 1, close - quote - 1));
      const qsizetype next = v.indexOf(QLatin1Char(','), close + 1);
      i = next < 0 ? n : next + 1;
    } else if (comma < 0) {
      out.append(v.mid(i));
      i = n;
    } else {
      out.append(v.mid(i, comma - i));
      i = comma + 1;
    }
  }
  return out;
}

int ConvertLINPlay(int AClaimedTricks, TFillRecord& ARecord, QStringList* AProblems) {
  if (ARecord.PlayItems.isEmpty()) return 0;
  std::array<std::array<QString, 4>, 13> grid;
  for (auto& row : grid) row.fill(QStringLiteral("-"));
  const int strain = BidStrain(ARecord.ContractCode);
  ARecord.Strain = uint8_t(strain);
  const int declarer = ARecord.DeclarerSeat & 3;
  const int leader = (declarer + 1) % 4;
  int seat = leader;
  int count = 0;
  TTrick trick;
  const int n = std::min<int>(52, int(ARecord.PlayItems.size()));
  for (int j = 0; j < n; ++j) {
    const QString& raw = ARecord.PlayItems.at(j);
    const QStringView item = QStringView(raw).trimmed();
    CardCode card = 0;
    if (item.size() == 2) {
      const int suit = SuitOfChar(item.at(0));
      const int rank = RankOfChar(item.at(1));
      if (suit >= 0 && rank > 0) {
        card = MakeCard(rank, suit);
      } else if (AProblems) {
        AProblems->append(IllegalCard());
        if (AProblems->size() <= kShownProblems) Feedback().Information(IllegalCard());
      } else {
        Feedback().Information(IllegalCard());
      }
    }
    if (card)
      grid[size_t(j / 4)][size_t(seat)] =
          item.size() == raw.size() && !item.at(0).isLower() && !item.at(1).isLower()
              ? raw
              : item.toString().toUpper();
    // An unreadable card still takes its place in the trick: the cards after it keep
    // their seats, and the trick goes to the best card that can be read.
    if (j % 4 == 0) trick.Start(uint8_t(seat));
    trick.Add(card, uint8_t(seat), j % 4 == 0, strain);
    if (j % 4 == 3) {
      seat = trick.WinningSeat;
      if (SameSide(seat, declarer)) ++count;
    } else {
      seat = NextSeat(seat);
    }
  }
  const int result = AClaimedTricks >= 0 ? AClaimedTricks : count;
  ARecord.Result = QString::number(result);
  QStringList items{SeatLetters[leader]};
  for (int t = 0; t < (n + 3) / 4; ++t) {
    for (int k = 0; k < 4; ++k) items.append(grid[size_t(t)][size_t((leader + k) % 4)]);
  }
  if (items.size() != 53) items.append(QStringLiteral("*"));
  ARecord.PlayItems = items;
  return result;
}

THand ContractFromCalls(const QStringList& ACalls, THand ADealer, TFillRecord& ARecord, QString& AContract) {
  QStringList calls;
  for (const QString& c : ACalls) {
    if (!c.startsWith(QLatin1Char('='))) calls.append(c);
  }
  int dealer = ADealer & 3;
  if (calls.isEmpty()) return THand(dealer);
  const QString first = calls.first().trimmed();
  if (first.size() == 1 && QStringLiteral("NESW").contains(first)) {
    dealer = SeatFromText(first);
    calls.removeFirst();
  }
  ARecord.DoubledState = 0;
  ARecord.ContractCode = BidNoBid;
  int doubled = 0;
  for (qsizetype i = calls.size() - 1; i >= 0; --i) {
    const BidCode code = TextToBid(calls.at(i));
    if (code == BidPass) {
      if (ARecord.ContractCode == BidNoBid) ARecord.ContractCode = BidPass;
      continue;
    }
    // A redouble makes the contract redoubled even where the double before it is
    // missing from the record.
    if (code == BidRedouble) {
      doubled = 2;
      continue;
    }
    if (code == BidDouble) {
      doubled = std::max(doubled, 1);
      continue;
    }
    if (BidLevel(code) == 0) continue;  // a call nobody can read decides nothing
    const int base = StripDouble(code);
    const int strain = BidStrain(base);
    ARecord.Strain = uint8_t(strain);
    // The first of the side to name the strain plays it.
    THand declarer = THand(dealer);
    for (qsizetype j = i; j >= 0; j -= 2) {
      const BidCode other = TextToBid(calls.at(j));
      if (BidLevel(other) > 0 && BidStrain(other) == strain) declarer = THand((dealer + j) % 4);
    }
    ARecord.DoubledState = std::min(doubled, 2);
    ARecord.ContractCode = uint8_t(base + 36 * ARecord.DoubledState);
    AContract = ContractToText(ARecord.ContractCode);
    return declarer;
  }
  AContract = ContractToText(ARecord.ContractCode);
  return ARecord.ContractCode == BidPass ? PrevSeat(dealer) : THand(dealer);
}

TLinImportResult ImportLIN(const QStringList& Lines, TBDB& AFile, const QString& ADefaultDate,
                           TFillRecord& ARecord) {
  LinImporter importer(AFile, ARecord, ADefaultDate);
  qsizetype k = 0;
  return importer.Run(
      [&](QString& line) {
        if (k >= Lines.size()) return false;
        line = Lines.at(k++);
        return true;
      },
      nullptr);
}

TLinImportResult ImportLINSource(TSourceLines& Source, TBDB& AFile, const QString& ADefaultDate,
                                 TFillRecord& ARecord, ProgressFeedback* AProgress) {
  LinImporter importer(AFile, ARecord, ADefaultDate);
  // Progress in KiB of the file: a LIN file is often one line, so lines say nothing.
  const auto kib = [](qint64 bytes) { return int(std::clamp<qint64>(bytes / 1024, 0, INT_MAX)); };
  int lines = 0;
  std::function<bool(qsizetype)> tick;
  if (AProgress) {
    EscapePressed = false;
    AProgress->Start(kib(Source.Size()), TrConvertingSQL);
    tick = [&](qsizetype unread) {
      AProgress->SetProgress(kib(Source.Position() - unread));
      AProgress->ProcessEvents();
      return !EscapePressed;
    };
  }
  TLinImportResult result = importer.Run(
      [&](QString& line) {
        if (tick && ++lines % 1024 == 0 && !tick(0)) return false;
        return Source.Next(line);
      },
      tick);
  if (AProgress) {
    if (EscapePressed) result.Stopped = true;
    AProgress->Finish();
  }
  return result;
}
