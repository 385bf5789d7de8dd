/*
 * Reads the results service's HTML pages into plain records: one pair's recap table, an event's
 * hand records, and a single board page. PageLines removes entities, tabs and carriage returns and
 * splits the text into lines. FindLine then walks forward from a start line to each marker, so
 * each reader relies on its markers appearing in page order. Small helpers turn one cell or line
 * into a contract, hand, name pair or tag text, and TCellReader joins table lines until a whole
 * cell is read. TricksFromScore and BoardOfViewerLink derive tricks and board numbers from what
 * the pages give.
 */
#include "sources/results_page.h"

#include "core/bids.h"
#include "core/scoring.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/web_fetch.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <limits>

// Example: "<td class='a'>4<span>" has "<" at 0 and ">" at 13, so the "<" is dropped, the text
// after the closing ">" is "4<span>", and "4" is returned. A line whose "<" was already cut off,
// such as "a'>Name<", keeps its start, and the first ">" still closes the tag, giving "Name".
QString TextOfTag(const QString& Line) {
  QString s = Line;
  const qsizetype lt = s.indexOf(u'<');
  const qsizetype gt = s.indexOf(u'>');
  if (lt >= 0 && (gt < 0 || lt < gt)) s = s.mid(lt + 1);
  const qsizetype close = s.indexOf(u'>');
  // With no closing ">" there is no tag text to return.
  if (close < 0) return {};
  s = s.mid(close + 1);
  const qsizetype next = s.indexOf(u'<');
  // Text that no "<" ends counts as unfinished and gives empty.
  return next < 0 ? QString() : s.left(next);
}

// Example: "4<img src='spade.gif'> x" has its first "<" at 1. "spade" sets strain S, the text
// after that tag's ">" is " x", and the result is "4SX". A cell without markup, such as "Pass",
// comes back trimmed.
QString ContractFromCell(const QString& Cell) {
  const QString cell = Cell.trimmed();
  const qsizetype lt = cell.indexOf(u'<');
  if (lt < 0) return cell;
  const QString lower = cell.toLower();
  // Searched in lowercase and in this order; the first name found wins, and "diam" matches both
  // "diamond" and "diams".
  static const std::array<std::pair<const char*, QChar>, 4> suits{
      {{"spade", u'S'}, {"heart", u'H'}, {"diam", u'D'}, {"club", u'C'}}};
  // No suit name anywhere in the cell means no trump.
  QChar strain = u'N';
  qsizetype suitAt = -1;
  for (const auto& [name, letter] : suits) {
    suitAt = lower.indexOf(QLatin1String(name));
    if (suitAt >= 0) {
      strain = letter;
      break;
    }
  }
  // The doubling is the plain text after the suit's tag: an "x" inside the markup
  // (a class name, a file name such as "box.png") doubles nothing.
  const qsizetype tagEnd = lower.indexOf(u'>', suitAt >= 0 ? suitAt : lt);
  QString plain = tagEnd >= 0 ? lower.mid(tagEnd + 1) : QString();
  // Removes the remaining tags and named entities, so their letters cannot be read as a doubling.
  static const QRegularExpression markup(QStringLiteral("<[^>]*>|&[a-z]+;"));
  plain.remove(markup);
  QString contract = cell.left(lt).trimmed() + strain;
  // "xx" is tested first because a redoubled cell also contains a single "x".
  if (plain.contains(QLatin1String("xx")))
    contract += QLatin1String("XX");
  else if (plain.contains(u'x'))
    contract += u'X';
  return contract;
}

// Each of the four suits is the tag text found after the next "symbol". The cut skips the marker
// and the two characters after it, and TextOfTag starts reading from there. If fewer than four
// markers are found, the whole hand is empty.
QString HandFromPageLine(const QString& Line) {
  QString line = Line;
  line.remove(QLatin1String("&mdash;"));
  QStringList suits;
  for (int i = 0; i < 4; ++i) {
    const qsizetype at = line.indexOf(QLatin1String("symbol"));
    if (at < 0) return {};
    line = line.mid(at + 8);
    QString suit = TextOfTag(line);
    // "10" becomes "T" before spaces are removed, so "A 10 9" gives "AT9".
    suit.replace(QLatin1String("10"), QLatin1String("T"));
    suit.remove(u' ');
    // A void shown as an em dash, either the entity removed above or the U+2014 character, leaves
    // an empty suit between the dots.
    suit.remove(QChar(0x2014));
    suits << suit;
  }
  return suits.join(u'.');
}

// Example: "Pair 5 - Ann Lee & Bob Ray<br>" leaves "Ann Lee & Bob Ray<br>" after the first " - ".
// The " &" turns it into "Ann Lee - Bob Ray<br>", and the split gives "Ann Lee" and "Bob Ray" once
// the markup is cut.
std::array<QString, 2> PairNamesFromText(const QString& Text) {
  const qsizetype dash = Text.indexOf(QLatin1String(" - "));
  QString rest = dash >= 0 ? Text.mid(dash + 3) : Text;
  if (rest.contains(QLatin1String(" &"))) rest.replace(u'&', u'-');
  const qsizetype split = rest.indexOf(QLatin1String(" - "));
  // With only one name, the second slot is empty.
  if (split < 0) {
    const qsizetype lt = rest.indexOf(u'<');
    return {(lt >= 0 ? rest.left(lt) : rest).trimmed(), QString()};
  }
  QString second = rest.mid(split + 3);
  const qsizetype lt = second.indexOf(u'<');
  if (lt >= 0) second = second.left(lt);
  return {rest.left(split).trimmed(), second.trimmed()};
}

int32_t TricksFromScore(THand Declarer, int32_t NSScore, int ContractCode, int32_t BoardNumber) {
  const int level = BidLevel(ContractCode);
  // A passed-out contract (level 0) or a hand outside North..West gives 0 tricks.
  if (level == 0 || Declarer < North || Declarer > West) return 0;
  TVul vul = TVul::None;
  THand dealer = North;
  BoardVulDealer(BoardNumber, vul, dealer);
  const bool vulnerable = IsVulnerable(vul, Declarer);
  // The exact score first: the rule below misses doubled overtricks when vulnerable
  // and the bonuses of doubled undertricks past the third.
  for (int tricks = 0; tricks <= 13; ++tricks)
    if (NSContractScore(ContractCode, Declarer, tricks, vulnerable) == NSScore) return tricks;

  const bool redoubled = ContractCode >= 74;
  const bool doubled = !redoubled && ContractCode >= 38;
  const int base = level + 6;
  // Any number a page gives is taken, so the arithmetic is wider than the score: the
  // lowest 32-bit number has no negation of its own.
  const int64_t score = (Declarer == East || Declarer == West) ? -int64_t(NSScore) : int64_t(NSScore);
  int64_t tricks = base;
  if (score >= 0) {
    // The score for exactly making the contract, with North as declarer so it is positive; the
    // page's score has already been turned to declarer's side above.
    const int64_t made = NSContractScore(ContractCode, North, base, vulnerable);
    const int strain = BidStrain(ContractCode);
    // One overtrick is worth this step. Example: if made is 420 and the score is 450 with step 30,
    // then tricks = base + 1.
    const int64_t step = redoubled ? 200 : doubled ? 100 : strain <= 1 ? 20 : 30;
    tricks = base + (score - made) / step;
  } else {
    int64_t s = -score;
    // Halving a redoubled penalty lets it use the doubled table.
    if (redoubled) s /= 2;
    int64_t under = 0;
    if (doubled || redoubled) {
      if (vulnerable)
        under = s == 200 ? 1 : s == 500 ? 2 : (s + 100) / 300;
      else
        under = s == 100 ? 1 : s == 300 ? 2 : (s + 400) / 300;
    } else {
      // Undoubled undertricks cost 100 vulnerable and 50 not, so -300 vulnerable gives 3 down.
      under = vulnerable ? s / 100 : s / 50;
    }
    tricks = base - under;
  }
  // Odd scores can push the estimate past the possible range, so it is held to 0..13.
  return int32_t(std::clamp<int64_t>(tricks, 0, 13));
}

// The link is matched after URLDecode. The LIN forms are tried first and the "b=" key only if they
// fail. Example: "...ah|Board 12|..." gives 12.
int32_t BoardOfViewerLink(const QString& Link) {
  const QString text = URLDecode(Link);
  static const QRegularExpression key(QStringLiteral("(?:^|[?&|])b=\\s*(\\d+)"),
                                      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression lin(QStringLiteral("(?:ah\\|\\s*Board\\s+|bn\\|\\s*)(\\d+)"),
                                      QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatch m = lin.match(text);
  if (!m.hasMatch()) m = key.match(text);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

namespace {

// Shorter pages are not results pages (Status 1), and the title search also starts at this line.
constexpr qsizetype kMinPageLines = 150;

// With carriage returns removed, CRLF and LF pages split into the same lines.
QStringList PageLines(const QString& text) {
  QString page = text;
  page.remove(QLatin1String("&mdash;"));
  page.remove(u'\t');
  page.remove(u'\r');
  return page.split(u'\n');
}

qsizetype FindLine(const QStringList& lines, qsizetype from, QLatin1String marker) {
  for (qsizetype i = std::max<qsizetype>(from, 0); i < lines.size(); ++i)
    if (lines[i].contains(marker)) return i;
  return -1;
}

// "Mar 01, 2026" as "2026.03.01"; month names in English, as the service writes them.
QString DateFromTitle(const QString& title) {
  // The C locale parses English month names whatever the system locale is; an invalid date gives
  // an empty string.
  const QDate date = QLocale::c().toDate(title.trimmed(), QStringLiteral("MMM dd, yyyy"));
  return date.isValid() ? date.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}

// The cells of one recap row, which may run over several lines of the table.
class TCellReader {
 public:
  // Holds references to the caller's rows and index. Append moves that index, so after a row is
  // read the caller's index points at the row's last line.
  TCellReader(const QStringList& rows, qsizetype& index) : rows_(rows), index_(index) {
    buffer_ = LineAt(rows, index);
  }
  // Returns the text between the ">" of the next "<td" and its "</td>", appending lines until both
  // are present. When the rows run out it returns empty, which looks the same as an empty cell.
  QString Next() {
    while (!buffer_.contains(QLatin1String("<td")))
      if (!Append()) return {};
    const qsizetype td = buffer_.indexOf(QLatin1String("<td"));
    const qsizetype gt = buffer_.indexOf(u'>', td);
    // A "<td" tag whose ">" falls on a later line: join that line and start over.
    if (gt < 0) {
      if (!Append()) return {};
      return Next();
    }
    buffer_ = buffer_.mid(gt + 1);
    while (!buffer_.contains(QLatin1String("</td>")))
      if (!Append()) return {};
    const qsizetype end = buffer_.indexOf(QLatin1String("</td>"));
    const QString cell = buffer_.left(end);
    // Skips the five characters of "</td>"; what follows stays buffered for the next cell.
    buffer_ = buffer_.mid(end + 5);
    return cell;
  }

 private:
  // Returns false at the last row, leaving the index there.
  bool Append() {
    if (index_ + 1 >= rows_.size()) return false;
    buffer_ += rows_[++index_];
    return true;
  }
  const QStringList& rows_;
  qsizetype& index_;
  QString buffer_;
};

// A link's address from "/event" on; the service's host is always the one in the
// settings, so a page that names another cannot send the program there.
QString BoardPathOf(const QString& cell) {
  // Without "https:" the search starts at the cell's beginning.
  qsizetype start = cell.indexOf(QLatin1String("https:"));
  if (start < 0) start = 0;
  const qsizetype gt = cell.indexOf(u'>', start);
  // Stopping one character before ">" drops the closing quote of the href. The length is held at
  // zero or more so a ">" at the start cannot give a negative count.
  const QString address = gt < 0 ? cell.mid(start) : cell.mid(start, std::max<qsizetype>(gt - 1 - start, 0));
  const qsizetype event = address.indexOf(QLatin1String("/event"));
  // No "/event" in the address gives an empty path.
  return event < 0 ? QString() : address.mid(event);
}

bool ReadTitle(const QStringList& lines, TResultsPage& page, qsizetype& titleLine, bool recap) {
  titleLine = FindLine(lines, kMinPageLines, QLatin1String("<h1>"));
  if (titleLine < 0) return false;
  const QString title = TextOfTag(lines[titleLine]);
  // A recap title begins with the date in twelve characters, as "Mar 01, 2026"; the rest of it is
  // added to Event below.
  page.Date = DateFromTitle(recap ? title.left(12) : title);
  page.Event = TextOfTag(LineAt(lines, titleLine + 1)) + QLatin1String("  -  ") +
               TextOfTag(LineAt(lines, titleLine + 2));
  if (recap) {
    const qsizetype dash = title.indexOf(QLatin1String(" - "));
    // Without " - ", everything from the title's third character on is added.
    page.Event += dash >= 0 ? title.mid(dash + 3) : title.mid(2);
  }
  return true;
}

// The first name goes to East or North, the second to West or South.
void SetPair(std::array<QString, 4>& players, bool eastWest, const QString& text) {
  const auto names = PairNamesFromText(text);
  players[size_t(eastWest ? East : North)] = names[0];
  players[size_t(eastWest ? West : South)] = names[1];
}

// Four hands after the seat markers, searched in the page's order N, W, E, S.
bool HandsFrom(const QStringList& lines, qsizetype from, QString& deal, qsizetype& end) {
  static const std::array<std::pair<const char*, int>, 4> markers{{{"<!-- north hand -->", North},
                                                                   {"<!-- west hand -->", West},
                                                                   {"<!-- east hand -->", East},
                                                                   {"<!-- south hand -->", South}}};
  std::array<QString, 4> hands;
  qsizetype at = from;
  // Each marker is searched from the line of the one before, so markers out of this order make the
  // search fail.
  for (const auto& [marker, seat] : markers) {
    at = FindLine(lines, at, QLatin1String(marker));
    if (at < 0) return false;
    hands[size_t(seat)] = HandFromPageLine(LineAt(lines, at + 1));
  }
  // end is the south marker's line, so the caller resumes after this board.
  end = at;
  // Hands are stored by seat index and written in index order after "N:".
  deal = QStringLiteral("N:") + hands[0] + u' ' + hands[1] + u' ' + hands[2] + u' ' + hands[3];
  return true;
}

}  // namespace

// Status is 1 for a short page and 2 while a marker is missing. It becomes 0 once the recap's
// first linked row is found, and 3, with the rows cleared, when a board or score cell is not a
// number.
TResultsPage ReadRecapPage(const QString& PageText) {
  TResultsPage page;
  const QStringList lines = PageLines(PageText);
  if (lines.size() < kMinPageLines) {
    page.Status = 1;
    return page;
  }
  page.Status = 2;
  qsizetype title = -1;
  if (!ReadTitle(lines, page, title, true)) return page;
  const qsizetype pairLine = FindLine(lines, title, QLatin1String("orange-text"));
  if (pairLine < 0) return page;
  const QString pairText =
      TextOfTag(lines[pairLine].mid(lines[pairLine].indexOf(QLatin1String("orange-text"))));
  // The last two characters of the pair line's text give the direction; anything other than "EW"
  // counts as NS.
  page.PairDirection =
      pairText.trimmed().right(2).toUpper() == u"EW" ? QStringLiteral("EW") : QStringLiteral("NS");
  std::array<QString, 4> players;
  SetPair(players, page.PairDirection.startsWith(u'E'), lines[pairLine]);

  const qsizetype firstTable = FindLine(lines, 0, QLatin1String("<table"));
  // The recap is the page's second table.
  const qsizetype table = firstTable < 0 ? -1 : FindLine(lines, firstTable + 1, QLatin1String("<table"));
  if (table < 0) return page;
  const qsizetype tableEnd = FindLine(lines, table + 2, QLatin1String("</table>"));
  if (tableEnd < 0) return page;
  QStringList rows;
  for (qsizetype i = table + 1; i < tableEnd; ++i) rows << lines[i].trimmed();
  // Each recap row starts at a line holding a link.
  qsizetype index = FindLine(rows, 0, QLatin1String("href="));
  if (index < 0) return page;

  page.Status = 0;
  const bool eastWest = page.PairDirection == u"EW";
  while (index >= 0) {
    TRecapRow row;
    // IDs count 1, 2, ... in the order rows are kept.
    row.ID = QString::number(page.Rows.size() + 1);
    row.Players = players;
    TCellReader cells(rows, index);
    QString first = cells.Next();
    QString boardCell = first;
    // An optional first cell links to the hand viewer; when present, the board cell comes after
    // it.
    const bool viewer = TextOfTag(first).contains(QLatin1String("Play"));
    if (viewer) boardCell = cells.Next();
    bool ok = false;
    row.Board = TextOfTag(boardCell).trimmed().toInt(&ok);
    if (!ok) {
      page.Status = 3;
      page.Problem = Tr("texts.rp_notinteger").arg(TextOfTag(boardCell));
      page.Rows.clear();
      return page;
    }
    row.BoardPath = BoardPathOf(boardCell);
    row.Contract = ContractFromCell(cells.Next());
    row.Declarer = cells.Next().trimmed();
    row.Score = cells.Next().trimmed();
    // The score sits in one of two cells, and two cells are always consumed so the cells after
    // them stay aligned.
    if (row.Score.isEmpty())
      row.Score = cells.Next().trimmed();
    else
      cells.Next();
    // A passed-out board keeps ScoreNS at 0.
    if (row.Score.compare(QLatin1String("PASS"), Qt::CaseInsensitive) != 0) {
      row.ScoreNS = row.Score.toInt(&ok);
      // The lowest 32-bit number is read but has no negation: no score comes near it.
      if (row.ScoreNS == std::numeric_limits<int32_t>::min()) ok = false;
      if (!ok) {
        page.Status = 3;
        page.Problem = Tr("texts.rp_notinteger").arg(row.Score);
        page.Rows.clear();
        return page;
      }
      // The page shows the pair's own score, so an East-West pair's score is negated to make it
      // North-South's.
      if (eastWest) row.ScoreNS = -row.ScoreNS;
    }
    row.MatchPoints = cells.Next().trimmed();
    row.Percentage = cells.Next().trimmed();
    // The opponents cell fills the side opposite the pair.
    SetPair(row.Players, !eastWest, cells.Next());
    // A link that names another board would put another deal under this row's score.
    if (viewer && BoardOfViewerLink(first) == row.Board) row.ViewerLink = first;
    page.Rows.push_back(row);
    // index was moved to the row's last line by the reader, so the next row is searched after it.
    const qsizetype next = FindLine(rows, index + 1, QLatin1String("href="));
    index = next;
  }
  return page;
}

// Each board starts at a "'board-num'" line. The board number is on the next line, and a board
// number that is not a number becomes 0 without an error.
TResultsPage ReadHandRecordsPage(const QString& PageText) {
  TResultsPage page;
  const QStringList lines = PageLines(PageText);
  if (lines.size() < kMinPageLines) {
    page.Status = 1;
    return page;
  }
  page.Status = 2;
  qsizetype title = -1;
  if (!ReadTitle(lines, page, title, false)) return page;
  // Status is 0 even when the page holds no boards.
  page.Status = 0;
  qsizetype k = FindLine(lines, title + 1, QLatin1String("'board-num'"));
  while (k >= 0) {
    TRecapRow board;
    board.ID = QString::number(page.Boards.size() + 1);
    board.Board = TextOfTag(LineAt(lines, k + 1)).trimmed().toInt();
    QString deal;
    qsizetype end = k;
    if (!HandsFrom(lines, k + 1, deal, end)) {
      // A board with incomplete hands sets Status 2 but keeps the boards read before it.
      page.Status = 2;
      return page;
    }
    page.Boards.push_back(board);
    page.Deals.push_back(deal);
    // The dealer is the sixth character of the tag text three lines above the board marker, and
    // the vulnerability is everything from that position on two lines above.
    page.Dealers.push_back(TextOfTag(LineAt(lines, k - 3)).mid(5, 1));
    page.Vulnerabilities.push_back(TextOfTag(LineAt(lines, k - 2)).mid(5));
    k = FindLine(lines, end + 1, QLatin1String("'board-num'"));
  }
  return page;
}

TBoardPage ReadBoardPage(const QString& PageText) {
  TBoardPage board;
  const QStringList lines = PageLines(PageText);
  const qsizetype dealerLine = FindLine(lines, 100, QLatin1String("Dlr: "));
  if (dealerLine < 0) return board;
  const QString& dealer = lines[dealerLine];
  board.Dealer = dealer.mid(dealer.indexOf(QLatin1String("Dlr: ")) + 5, 1);
  const QString vul = LineAt(lines, dealerLine + 1);
  const qsizetype at = vul.indexOf(QLatin1String("Vul: "));
  if (at >= 0) {
    const QString rest = vul.mid(at + 5);
    const qsizetype lt = rest.indexOf(u'<');
    board.Vulnerable = (lt < 0 ? rest : rest.left(lt)).trimmed();
  }
  // Dealer and Vulnerable stay set even when the hands are not found; only Deal is cleared.
  qsizetype end = 0;
  board.Found = HandsFrom(lines, dealerLine + 1, board.Deal, end);
  if (!board.Found) board.Deal.clear();
  return board;
}
