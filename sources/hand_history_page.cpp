/*
 * Parses the online service's saved hand-history page into games. ReadHandsPage finds the header
 * line that names the user, then reads the table line by line, keying each cell by its class
 * attribute. Each "handnum" cell starts a new game, and the cells after it fill that game. Seats,
 * result and score become tags through SetTag, while time and links go to the game's Data list.
 * DecodeHtmlEntities resolves character references with libxml2's HTML entity table, and
 * UserDealFileName turns the user name into a deal file name.
 */
#include "sources/hand_history_page.h"

#include "core/bridge_types.h"

#include <libxml/HTMLparser.h>

#include <QStringList>

// Tags is a list of name/value pairs: the first pair with this name wins, and an absent name gives
// an empty string.
QString THistoryGame::Tag(const QString& Name) const {
  for (const auto& [name, value] : Tags)
    if (name == Name) return value;
  return {};
}

QString THistoryGame::DataValue(const QString& Name) const {
  for (const auto& [name, value] : Data)
    if (name == Name) return value;
  return {};
}

// An existing name keeps its position and only its value changes; a new name is appended at the
// end.
void THistoryGame::SetTag(const QString& Name, const QString& Value) {
  for (auto& tag : Tags)
    if (tag.first == Name) {
      tag.second = Value;
      return;
    }
  Tags.append({Name, Value});
}

void THistoryGame::SetData(const QString& Name, const QString& Value) {
  for (auto& item : Data)
    if (item.first == Name) {
      item.second = Value;
      return;
    }
  Data.append({Name, Value});
}

QString DecodeHtmlEntities(const QString& Text) {
  if (!Text.contains(u'&')) return Text;
  QString out;
  out.reserve(Text.size());
  qsizetype i = 0;
  while (i < Text.size()) {
    const QChar c = Text[i];
    // Only an '&' with a ';' at most 32 characters later counts as a reference: "&amp;" gives "&"
    // and "&#x41;" gives "A".
    const qsizetype semi = c == u'&' ? Text.indexOf(u';', i + 1) : -1;
    if (semi < 0 || semi - i > 32) {
      out += c;
      ++i;
      continue;
    }
    const QString name = Text.mid(i + 1, semi - i - 1);
    char32_t code = 0;
    if (name.startsWith(u'#')) {
      bool ok = false;
      const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
      const uint value = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
      // Surrogates, NUL and values past Unicode are no characters.
      if (ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) code = value;
    } else if (!name.isEmpty()) {
      const QByteArray ascii = name.toLatin1();
      // Named references are looked up in libxml2's HTML entity table.
      if (const htmlEntityDesc* entity =
              htmlEntityLookup(reinterpret_cast<const xmlChar*>(ascii.constData())))
        code = entity->value;
    }
    // An unknown name or a rejected number keeps the '&' as text and goes on from the next
    // character, so "&foo;" is copied unchanged.
    if (code == 0) {
      out += c;
      ++i;
      continue;
    }
    out += QString::fromUcs4(&code, 1);
    i = semi + 1;
  }
  return out;
}

// Control characters and the characters Windows forbids in file names are dropped, then leading
// dots: "  .ann/lee " becomes "annlee.sql", and a name with nothing left becomes "BBO.sql".
QString UserDealFileName(const QString& UserName) {
  QString name;
  for (const QChar c : UserName)
    if (c.category() != QChar::Other_Control && !QStringView(u"/\\:*?\"<>|").contains(c)) name += c;
  name = name.trimmed();
  while (name.startsWith(u'.')) name.remove(0, 1);
  name = name.trimmed();
  if (name.isEmpty()) name = QStringLiteral("BBO");
  return name + QLatin1String(".sql");
}

namespace {

// Returns the text from index from up to, but not including, the next end character, or to the end
// of s when there is none; an index past the end gives an empty string.
QString Between(const QString& s, qsizetype from, QChar end) {
  if (from < 0 || from > s.size()) return {};
  const qsizetype stop = s.indexOf(end, from);
  return stop < 0 ? s.mid(from) : s.mid(from, stop - from);
}

// For <td class="north">Ann</td>, cls becomes "north" and cell becomes "Ann". Without a class
// attribute the whole line is searched, and a line with no "</td>" after a '>' leaves cell empty.
void SplitCell(const QString& line, QString& cls, QString& cell) {
  cls.clear();
  cell.clear();
  QString rest = line;
  const qsizetype at = line.indexOf(QLatin1String("class=\""));
  if (at >= 0) {
    const qsizetype end = line.indexOf(u'"', at + 7);
    cls = end < 0 ? line.mid(at + 7) : line.mid(at + 7, end - at - 7);
    rest = end < 0 ? QString() : line.mid(end + 1);
  }
  const qsizetype gt = rest.indexOf(u'>');
  const qsizetype td = rest.indexOf(QLatin1String("</td>"), gt + 1);
  if (gt >= 0 && td >= 0) cell = rest.mid(gt + 1, td - gt - 1);
}

// "4<span ...>&hearts;</span>S+1" and the like; see the table of suit pictures.
void ReadResultCell(THistoryGame& game, QString cell) {
  // A cell shorter than three characters or one starting with 'P' is read as a passed-out board.
  if (cell.size() < 3 || cell.startsWith(u'P')) {
    cell = QStringLiteral("P");
  } else if (cell[1] != u'N') {
    cell.remove(QLatin1String("<span style=\"color:"));
    cell.replace(QLatin1String("black\">&spades;"), QLatin1String("S"));
    cell.replace(QLatin1String("red\">&hearts;"), QLatin1String("H"));
    cell.replace(QLatin1String("red\">&diams;"), QLatin1String("D"));
    cell.replace(QLatin1String("black\">&clubs;"), QLatin1String("C"));
    cell.remove(QLatin1String("</span>"));
    cell = cell.toUpper();
  }
  if (cell.size() < 4) {
    game.SetTag(QStringLiteral("Contract"), QStringLiteral("Pass"));
    game.SetTag(QStringLiteral("Declarer"), QStringLiteral("?"));
    game.SetTag(QStringLiteral("Result"), QStringLiteral("0"));
    return;
  }
  // The contract is level and strain plus any doubles: "4HXS-1" gives n = 3, contract "4HX" and
  // declarer letter S.
  const int n = cell.contains(QLatin1String("XX")) ? 4 : cell.contains(u'X') ? 3 : 2;
  const QString contract = cell.left(n);
  const THand declarer = SeatFromText(cell.mid(n, 1));
  // Tricks start at the level plus six: for "4HS+1" that is 10, and the "+1" makes it 11.
  int tricks = (cell[0].isDigit() ? cell[0].digitValue() : 0) + 6;
  // More tricks over or under than a deal has (a damaged page) leave the result
  // unknown rather than made up.
  constexpr int kNoTricks = 99;
  auto numberAfter = [&](qsizetype at) {
    qsizetype end = at + 1;
    while (end < cell.size() && cell[end].isDigit()) ++end;
    // A sign with no digit after it adds nothing. A number over 13 gives kNoTricks, which pushes
    // the total outside 0..13, so Result becomes "?".
    if (end == at + 1) return 0;
    bool ok = false;
    const int number = cell.mid(at + 1, end - at - 1).toInt(&ok);
    return ok && number <= 13 ? number : kNoTricks;
  };
  const qsizetype plus = cell.indexOf(u'+', 1);
  const qsizetype minus = cell.indexOf(u'-', 1);
  if (plus >= 0)
    tricks += numberAfter(plus);
  else if (minus >= 0)
    tricks -= numberAfter(minus);
  game.SetTag(QStringLiteral("Contract"), contract);
  // A seat that SeatFromText puts past West is written as "?".
  game.SetTag(QStringLiteral("Declarer"), declarer <= West ? SeatLetter(declarer) : QStringLiteral("?"));
  game.SetTag(QStringLiteral("Result"),
              tricks >= 0 && tricks <= 13 ? QString::number(tricks) : QStringLiteral("?"));
}

void ReadScoreCell(THistoryGame& game, const QString& cell, bool eastWestUser) {
  const qsizetype percent = cell.indexOf(u'%');
  // A number followed by '%' is a matchpoint percentage; any other number is an IMP score.
  double value = DotFormat().toDouble((percent >= 0 ? cell.left(percent) : cell).trimmed());
  if (percent >= 0) {
    // The value is flipped when the user was found in the east or west column, so 60 becomes 40.
    if (eastWestUser) value = 100 - value;
    game.SetTag(QStringLiteral("Scoring"), QStringLiteral("MP"));
    game.SetTag(QStringLiteral("ScorePercentage"), DotFormat().toString(value, 'f', 2));
  } else {
    if (eastWestUser) value = -value;
    game.SetTag(QStringLiteral("Scoring"), QStringLiteral("IMP"));
    // Adding 0.0 turns a negated zero into plain zero, so "-0.00" is never written.
    game.SetTag(QStringLiteral("ScoreIMP"), DotFormat().toString(value + 0.0, 'f', 2));
  }
}

// The path and query of the tourney's address on the service; the host is always
// the one in the settings, so a link that would name another one counts for nothing.
QString TeamLinkFromCell(const QString& cell) {
  // "https:" does not contain "http:", so both are searched; when neither is found, the search
  // starts at the cell's beginning.
  qsizetype at = cell.indexOf(QLatin1String("http:"));
  if (at < 0) at = cell.indexOf(QLatin1String("https:"));
  if (at < 0) at = 0;
  QString link = Between(cell, at, u'"');
  const qsizetype com = link.indexOf(QLatin1String(".com"));
  // Everything up to and including ".com" is dropped, so ".../host.com/t?x=1" leaves "/t?x=1". A
  // link without ".com" is kept whole and is then rejected unless it already starts with a single
  // '/'.
  if (com >= 0) link = link.mid(com + 4);
  if (!link.startsWith(u'/') || link.startsWith(QLatin1String("//"))) return {};
  return link;
}

}  // namespace

THistoryPage ReadHandsPage(const QString& PageText) {
  THistoryPage page;
  QString text = PageText;
  // Removing tabs lets class values and cell text compare without indentation.
  text.remove(u'\t');
  const QStringList lines = text.split(u'\n');
  qsizetype header = -1;
  for (qsizetype i = 0; i < lines.size() && header < 0; ++i)
    if (lines[i].contains(QLatin1String("Hands played by"))) header = i;
  // A page without the header line, or without the user name in it, comes back as constructed,
  // without Found set and with no games.
  if (header < 0) return page;
  const QString& headerLine = lines[header];
  const qsizetype user = headerLine.indexOf(QLatin1String("username"));
  if (user < 0) return page;
  page.Found = true;
  // "username" has 8 characters, so +10 also skips the closing quote and the '>' of
  // class="username">, and the name runs to the next '<'.
  page.UserName = Between(headerLine, user + 10, u'<').trimmed();
  const QString upperUser = page.UserName.toUpper();

  QString marker, dateText, teamLink;
  bool eastWestUser = false;
  THistoryGame* game = nullptr;
  QString cls, cell;
  for (qsizetype i = header + 1; i < lines.size(); ++i) {
    const QString& line = lines[i];
    SplitCell(line, cls, cell);
    // A row without a class holds either the date heading for the games that follow or, once a
    // game exists, a cell containing ':' that becomes its time.
    if (cls.isEmpty()) {
      if (line.contains(QLatin1String("colspan=\"11\"")))
        dateText = Between(line, line.indexOf(u'>') + 1, u'<');
      else if (game && cell.contains(u':'))
        game->SetData(QStringLiteral("Time"), cell);
    } else if (cls == u"even" || cls == u"odd") {
      break;
    } else if (cls == u"mbc") {
      marker = QStringLiteral("m");
    } else if (cls == u"tourneyName") {
      teamLink = TeamLinkFromCell(cell);
      QString name = DecodeHtmlEntities(Between(cell, cell.indexOf(u'>') + 1, u'<'));
      // A tourney name equal to the current marker gets " *" appended, so the two differ.
      if (name == marker) name += QLatin1String(" *");
      marker = name;
    } else if (cls == u"handnum") {
      page.Games.emplace_back();
      game = &page.Games.back();
      // The ID is the game's 1-based position on the page. The event comes from the last marker:
      // "t" gives the tourney event, a longer marker is used as it stands, and anything else gives
      // the hands event.
      game->ID = QString::number(page.Games.size());
      // The flag is set per game by the east or west cell, so that cell must come before the score
      // cell to flip the score.
      eastWestUser = false;
      const QString event = marker == u"t"      ? QStringLiteral("BBO Tourney")
                            : marker.size() > 1 ? marker
                                                : QStringLiteral("BBO Hands");
      game->SetTag(QStringLiteral("Event"), event);
      game->SetTag(QStringLiteral("Site"), QStringLiteral("On line"));
      game->SetTag(QStringLiteral("Date"), dateText);
      game->SetTag(QStringLiteral("Room"), QStringLiteral("Open"));
    } else if (!game) {
      continue;  // cells before the first row belong to no game
    } else if (cls == u"north" || cls == u"south") {
      game->SetTag(cls == u"north" ? QStringLiteral("North") : QStringLiteral("South"), cell);
    } else if (cls == u"east" || cls == u"west") {
      game->SetTag(cls == u"east" ? QStringLiteral("East") : QStringLiteral("West"), cell);
      if (cell.toUpper() == upperUser) eastWestUser = true;
    } else if (cls == u"result") {
      ReadResultCell(*game, cell);
    } else if (cls == u"score" || cls == u"negscore") {
      // The score value stands on the next line, which is consumed here; ScorePending stays set
      // even when the page ends first.
      game->ScorePending = true;
      if (i + 1 < lines.size()) {
        ++i;
        SplitCell(lines[i], cls, cell);
        ReadScoreCell(*game, cell, eastWestUser);
      }
    } else if (cls == u"movie") {
      game->LinkText = cell;
    } else if (cls == u"traveller") {
      const qsizetype at = cell.indexOf(QLatin1String("traveller="));
      if (at >= 0) {
        QString link = Between(cell, at + 10, u'"');
        // The address in the attribute is HTML-escaped, so "&amp;" is turned back into "&" before
        // it is stored.
        link.replace(QLatin1String("&amp;"), QLatin1String("&"));
        game->SetData(QStringLiteral("Link"), link);
      }
      // A tourney link goes only to the first game with a traveller after its tourneyName row, and
      // is then cleared.
      if (!teamLink.isEmpty()) {
        game->SetData(QStringLiteral("TeamLink"), teamLink);
        teamLink.clear();
      }
    }
  }
  return page;
}
