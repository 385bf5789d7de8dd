/*
 * Moves a deal's notes between table Data and the rows of the comment window's grid, and builds
 * the HTML page of a deal's comment. ReadNoteRows turns the stored alerts, play notes and tag
 * comments into rows grouped under tag lines. PlanNoteRows checks edited rows and turns them into
 * keys to clear and key-value pairs to write, without touching the file, and SaveNoteRows applies
 * a valid plan. For the page, ReadCommentStyle and CommentHeadContent give the head, CommentLines
 * and CommentHtmlBody give the body, and CommentPage joins them. Both paths share the backslash
 * suit escapes and the two tag lists, which are built once and whose order PlanNoteRows indexes
 * into.
 */
#include "deals/deal_notes.h"

#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/comma_list.h"
#include "core/suit_markup.h"
#include "core/user_feedback.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Separates comment lines, and the reason for a rejection from the row it quotes.
const QString kCRLF = QStringLiteral("\r\n");

// The deal-file writers store an empty value as "?": it means no value.
QString Stored(TBDB& Db, const QString& ID, const QString& Key) {
  const QString value = Db.ReadData(ID, Key, QString());
  return value == QStringLiteral("?") ? QString() : value;
}

// Only upper-case letters count; the result indexes SuitSymbols and StrainSymbol, and -1 marks a
// character that is no suit.
int SuitOfEscape(QChar c) {
  switch (c.unicode()) {
    case 'C': return 0;
    case 'D': return 1;
    case 'H': return 2;
    case 'S': return 3;
    default: return -1;
  }
}

}  // namespace

QString EscapesToSuitSymbols(const QString& S) {
  // Text without a backslash comes back unchanged.
  if (!S.contains(QLatin1Char('\\'))) return S;
  QString out;
  out.reserve(S.size());
  for (qsizetype i = 0; i < S.size(); ++i) {
    if (S.at(i) != QLatin1Char('\\')) {
      out += S.at(i);
      continue;
    }
    // Skips the backslash, and a backslash as the last character ends the loop. Example: "1\H"
    // gives "1" and the heart symbol, and "\x" gives "x". A lower-case "\h" gives "h", since only
    // upper-case letters are suits here.
    if (++i >= S.size()) break;
    const int suit = SuitOfEscape(S.at(i));
    if (suit >= 0)
      out += SuitSymbols[size_t(suit)];
    else
      out += S.at(i);
  }
  return out;
}

QString SuitEscapesToHtml(const QString& Line) {
  QString out;
  qsizetype p = 0;
  for (;;) {
    // Each pass copies the text from p up to the next escape and replaces the escape, and p then
    // points past what was handled.
    const qsizetype slash = Line.indexOf(QLatin1Char('\\'), p);
    if (slash < 0 || slash + 1 >= Line.size()) break;
    const QChar letter = Line.at(slash + 1);
    const int suit = SuitOfEscape(letter.toUpper());
    // A lower-case suit letter counts through toUpper, but only an upper-case N opens the no-trump
    // escape. Any other letter ends the scan, and the rest, that backslash included, is appended
    // after the loop.
    if (suit < 0 && letter != QLatin1Char('N')) break;
    out += Line.mid(p, slash - p);
    if (suit >= 0) {
      // Diamonds (1) and hearts (2) are red; clubs and spades are black.
      const bool red = suit == 1 || suit == 2;
      out += (red ? QStringLiteral("<Font face=Arial color=Red>")
                  : QStringLiteral("<Font face=Arial color=Black>")) +
             StrainSymbol(suit) + QStringLiteral("</font>");
      p = slash + 2;
    } else {
      // Qt's rich text knows "super", not the "sup" some browsers accept.
      out +=
          QStringLiteral("<span style=\"vertical-align:super;\"><Font face=Arial color=navy size=\"-2\">") +
          StrainSymbol(4) + QStringLiteral("</font></span>");
      // The escape and the one character after it are consumed, so "1\NT" gives "1" and the raised
      // no-trump symbol. min keeps p inside the line when "\N" ends it.
      p = std::min(Line.size(), slash + 3);
    }
  }
  out += Line.mid(p);
  return out;
}

TCommentStyle ReadCommentStyle(const QString& DealFileName, const QString& CssValue) {
  TCommentStyle style;
  const QString value = CssValue.trimmed();
  // An empty value, or the word "comment" in any case, names no file. The style comes back with an
  // empty Path and no flag set, so the default head is used.
  if (value.isEmpty() || value.compare(QStringLiteral("comment"), Qt::CaseInsensitive) == 0) return style;
  // Only the name: the value comes from the deal file, which may come from anyone.
  const qsizetype cut = std::max(value.lastIndexOf(QLatin1Char('/')), value.lastIndexOf(QLatin1Char('\\')));
  // "a/b\c.css" keeps "c.css"; with no separator, cut is -1 and the whole value is kept.
  const QString name = value.mid(cut + 1);
  // A value ending in a separator, "." or ".." names a folder, not a file, and is refused like an
  // empty value.
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return style;
  style.Path = QFileInfo(DealFileName).absoluteDir().filePath(name);
  const QFileInfo info(style.Path);
  // A folder or an absent file by that name marks Missing, as does a file that cannot be opened
  // below.
  if (!info.isFile()) {
    style.Missing = true;
    return style;
  }
  if (info.size() > kMaxCommentStyleSheet) {
    style.TooLarge = true;
    return style;
  }
  QFile file(style.Path);
  if (!file.open(QIODevice::ReadOnly)) {
    style.Missing = true;
    return style;
  }
  // The size is read again: the file may have grown since it was looked at.
  QString text = QString::fromUtf8(file.read(kMaxCommentStyleSheet + 1));
  // One byte more than the limit is read, so a file that grew past the limit is caught here.
  if (text.toUtf8().size() > kMaxCommentStyleSheet) {
    style.TooLarge = true;
    return style;
  }
  // Line breaks are removed, not replaced, so the sheet's lines run together.
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  style.Text = text;
  return style;
}

QString CommentHeadContent(const QString& StyleText) {
  // The background is left to the view: Qt's rich text reads a colour name it does not
  // know (such as "ltgray") as black, which would hide the black text.
  if (StyleText.isEmpty())
    return QStringLiteral(
        "<style>p   {margin-top:0; margin-bottom: 0;}body {font: \"Consolas\" 10pt;}"
        "p.header {font-weight : bold; color : navy;}</style>");
  QString head = StyleText;
  head.replace(QLatin1Char('\t'), QLatin1Char(' '));
  // The pattern is compiled once, on the first call with a style text.
  static const QRegularExpression font(QStringLiteral("FONT:"), QRegularExpression::CaseInsensitiveOption);
  head.replace(font, QStringLiteral("FONT-FACE:"));
  return head;
}

QStringList CommentLines(const QString& Comment) {
  QStringList lines;
  QString rest = MarkupToPlain(Comment);
  for (;;) {
    const qsizetype end = rest.indexOf(kCRLF);
    if (end < 0) break;
    lines << rest.left(end);
    rest = rest.mid(end + 2);
  }
  // Only the piece after the last CR LF goes through TCommaList. "a\r\nb,c" gives "a" and then the
  // elements of "b,c", while a comment with no CR LF is read whole as comma text.
  if (!rest.isEmpty()) lines << TCommaList(rest).Elements();
  return lines;
}

QString CommentHtmlBody(const QStringList& Lines) {
  QString body = QStringLiteral("<p>");
  // The first and the last line are left out, and the others run together without separators. With
  // fewer than three lines the paragraph is empty.
  for (qsizetype i = 1; i + 1 < Lines.size(); ++i) body += SuitEscapesToHtml(Lines.at(i));
  body += QStringLiteral("</p><br />");
  // The body closes body and HTML itself, so CommentPage adds only the opening part.
  body += QStringLiteral("</body></HTML>");
  return body;
}

QString CommentPage(const QString& HeadContent, const QString& HtmlBody) {
  return QStringLiteral("<HTML><head>") + HeadContent + QStringLiteral("</head><body>") + HtmlBody;
}

// ---- the notes grid --------------------------------------------------------------

const QStringList& CommentTagNames() {
  // Built on the first call and kept: tpEvent through tpScore inclusive, in that order.
  static const QStringList names = [] {
    QStringList list;
    for (int k = tpEvent; k <= tpScore; ++k) list << TagNames[size_t(k)];
    return list;
  }();
  return names;
}

const QStringList& AllowedCommentTags() {
  static const QStringList tags = [] {
    // The three section tags take indices 0 to 2, and the tag names follow in CommentTagNames
    // order; PlanNoteRows reads index minus 3 as the tag.
    QStringList list{QStringLiteral("[header]"), QStringLiteral("[alerts]"), QStringLiteral("[playnotes]")};
    for (const QString& name : CommentTagNames())
      list << QLatin1Char('[') + name.toLower() + QLatin1Char(']');
    return list;
  }();
  return tags;
}

QStringList ReadNoteRows(TBDB& Db, const QString& ID, bool WithHeader, bool HtmlMode) {
  QStringList rows;
  if (WithHeader) {
    bool written = false;
    const TCommaList header(Stored(Db, ID, QStringLiteral("_Header")));
    for (const QString& line : header.Elements()) {
      // Only leading lines that start with "%" are skipped; once a line is kept, later "%" lines
      // are kept too.
      if (!written && line.startsWith(QLatin1Char('%'))) continue;
      if (!written) rows << QStringLiteral("[Header]");
      written = true;
      rows << line;
    }
    if (written) rows << QStringLiteral(" ");
  }

  SqlQuery query(Db.Connection);
  // The alerts section is always written, even with no alerts.
  rows << QStringLiteral("[Alerts]");
  QStringList alerts;
  // The ID and the key pattern go in as bound values, as every value does.
  const QString select =
      QStringLiteral("SELECT Key,Value FROM Data WHERE ID=?1 AND Key LIKE ?2 ORDER BY Key");
  if (query.Prepare(select) && query.BindID(1, ID) && query.Bind(2, QStringLiteral("Note%")) &&
      query.Open()) {
    for (; !query.Eof(); query.Next()) {
      // The key after "Note": "Note03" gives "03", then "3", then " 3", while "Note12" stays "12".
      // Only one leading zero goes, and numbers shorter than two characters get a leading blank
      // for the sort below, because ORDER BY Key puts "Note10" before "Note2".
      QString n = query.Text(0).mid(4);
      if (n.startsWith(QLatin1Char('0'))) n.remove(0, 1);
      if (n.size() < 2) n.prepend(QLatin1Char(' '));
      QString text = query.LongText(1);
      const qsizetype colon = text.indexOf(QLatin1Char(':'));
      // A prefix of up to two characters before a colon is cut off, such as "3:" in "3:Stayman".
      if (colon >= 0 && colon < 3) text.remove(0, colon + 1);
      text = EscapesToSuitSymbols(text);
      // A parenthesised part at the start, such as "(3)" in "(3)Stayman", is dropped as well, so
      // the number is not shown twice. "()" alone stays, since close must be at least 2.
      if (text.startsWith(QLatin1Char('('))) {
        const qsizetype close = text.indexOf(QLatin1Char(')'));
        if (close >= 2) text.remove(0, close + 1);
      }
      alerts << QLatin1Char('(') + n + QStringLiteral(") ") + text;
    }
  }
  query.Close();
  // Blank-padded numbers sort before two-digit ones: 1, 2, 10.
  std::stable_sort(alerts.begin(), alerts.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  for (QString& item : alerts) {
    // The padding blank goes after the sort, so "( 3)" becomes "(3)", the form PlanAlert reads
    // back.
    if (item.startsWith(QStringLiteral("( "))) item.remove(1, 1);
    rows << item;
  }
  rows << QStringLiteral(" ");

  rows << QStringLiteral("[PlayNotes]");
  if (query.Prepare(select) && query.BindID(1, ID) && query.Bind(2, QStringLiteral("PlayNote%")) &&
      query.Open()) {
    // "PlayNoteSA" with value "led low" gives "!SA led low". A numbered key such as "PlayNote2"
    // gives "!2 ...", which PlanPlayNote writes back under the same key.
    for (; !query.Eof(); query.Next())
      rows << QLatin1Char('!') + EscapesToSuitSymbols(query.Text(0).mid(8)) + QLatin1Char(' ') +
                  query.LongText(1);
  }
  query.Close();
  rows << QStringLiteral(" ");

  // Tag lines keep the tag's own case, as in "[Event]"; PlanNoteRows matches them lower-cased.
  if (!HtmlMode) {
    for (const QString& tag : CommentTagNames()) {
      const QString value = Stored(Db, ID, QLatin1Char('_') + tag);
      if (value.isEmpty()) continue;
      rows << QLatin1Char('[') + tag + QLatin1Char(']');
      const TCommaList lines(value);
      for (const QString& line : lines.Elements()) rows << EscapesToSuitSymbols(line);
    }
  }
  return rows;
}

namespace {

// Where a row stands: before any tag line, or in the section of the last one.
enum class TSection { Top, Header, Alerts, PlayNotes, Tag };

void PlanAlert(const QString& Row, const TNotesTexts& Texts, TNotesPlan& Plan) {
  const QString row = Row.trimmed();
  if (row.isEmpty()) return;
  const qsizetype close = row.indexOf(QLatin1Char(')'));
  // "(12) Lebensohl": the number between the parentheses keys the alert.
  const QString number = close > 0 ? row.mid(1, close - 1).trimmed() : QString();
  // A row is rejected when it lacks the opening "(", has no ")", or has only blanks between them,
  // as in "() x".
  if (!row.startsWith(QLatin1Char('(')) || close < 0 || number.isEmpty()) {
    Plan.Rejected << Texts.AlertFormat + kCRLF + Row;
    return;
  }
  // The key uses the number as typed, so "(03)" gives "Note03" and "(3)" gives "Note3".
  Plan.Writes.append({QStringLiteral("Note") + number, row.mid(close + 1).trimmed()});
}

void PlanPlayNote(const QString& Row, const TNotesTexts& Texts, TNotesPlan& Plan) {
  const QString row = Row.trimmed();
  if (row.isEmpty()) return;
  // Set for every non-blank row, rejected ones included.
  Plan.HasPlayNotes = true;
  // After trimming, a row shorter than four characters, such as "!S3", is rejected.
  if (row.size() < 4 || !row.startsWith(QLatin1Char('!'))) {
    Plan.Rejected << Texts.PlayNoteFormat + kCRLF + Row;
    return;
  }
  const QString body = row.mid(1);
  // Notes read from a PBN file are keyed by their number ("!2 text"); they go back
  // under it, so editing another row keeps them.
  if (body.at(0).isDigit()) {
    qsizetype digits = 0;
    while (digits < body.size() && body.at(digits).isDigit()) ++digits;
    // "!12 see above" gives key "PlayNote12" and value "see above".
    Plan.Writes.append({QStringLiteral("PlayNote") + body.left(digits), body.mid(digits).trimmed()});
    return;
  }
  // The card play looks the note up by the card's own text: suit letter and rank
  // upper-case, whatever the user typed.
  const QString card = body.left(2).toUpper();
  // A result of 0 marks text that is no card; this rejection quotes the row without its "!".
  if (TextToCard(card) == 0) {
    Plan.Rejected << Texts.InvalidCard + kCRLF + body;
    return;
  }
  // "!s3 low" gives key "PlayNoteS3" and value "low".
  Plan.Writes.append({QStringLiteral("PlayNote") + card, body.mid(2).trimmed()});
}

}  // namespace

TNotesPlan PlanNoteRows(const QStringList& Rows, bool HtmlMode, const TNotesTexts& Texts) {
  TNotesPlan plan;
  const QStringList& allowed = AllowedCommentTags();
  const QStringList& tags = CommentTagNames();
  QList<QStringList> tagRows(tags.size());
  QList<bool> tagSeen(tags.size(), false);
  TSection section = TSection::Top;
  qsizetype tag = -1;
  for (const QString& row : Rows) {
    const QString trimmed = row.trimmed();
    if (trimmed.startsWith(QLatin1Char('['))) {
      // Tag lines match trimmed and lower-cased, so "  [ALERTS] " opens the alerts section.
      const qsizetype index = allowed.indexOf(trimmed.toLower());
      // An unknown tag line leaves the section as it was, so the rows after it join the previous
      // section.
      if (index < 0) {
        plan.Rejected << Texts.IllegalComment + kCRLF + row;
        plan.TagError = true;
        continue;
      }
      if (index == 0) {
        section = TSection::Header;
      } else if (index == 1) {
        section = TSection::Alerts;
      } else if (index == 2) {
        section = TSection::PlayNotes;
      } else {
        section = TSection::Tag;
        tag = index - 3;
        tagSeen[tag] = true;
      }
      continue;
    }
    switch (section) {
      case TSection::Top:
        if (!trimmed.isEmpty()) plan.Rejected << Texts.TopError + kCRLF + row;
        break;
      case TSection::Header: break;  // the file's header is shown, never written
      case TSection::Alerts: PlanAlert(row, Texts, plan); break;
      case TSection::PlayNotes: PlanPlayNote(row, Texts, plan); break;
      // Tag rows are kept as typed, untrimmed. In HtmlMode they are collected but never used.
      case TSection::Tag: tagRows[tag] << row; break;
    }
  }
  // One closing message follows all row messages, however many tag lines failed.
  if (plan.TagError) plan.Rejected << Texts.NoValidTags;
  if (!HtmlMode) {
    for (qsizetype i = 0; i < tags.size(); ++i) {
      const QString key = QLatin1Char('_') + tags.at(i);
      // Every tag's key is cleared, so deleting a tag section removes its comment; only tags with
      // rows are written back.
      plan.ClearedKeys << key;
      if (tagSeen[i] && !tagRows[i].isEmpty()) {
        TCommaList list;
        // Each row becomes one element of the comma list, in order, the form ReadNoteRows splits
        // again.
        for (qsizetype r = 0; r < tagRows[i].size(); ++r) list.SetElement(int(r), tagRows[i].at(r));
        plan.Writes.append({key, list.CommaText()});
      }
    }
  }
  return plan;
}

bool SaveNoteRows(TBDB& Db, const QString& ID, const TNotesPlan& Plan) {
  // Nothing is deleted when the plan holds rejections, the ID is empty or the file is not valid.
  if (!Plan.Valid() || ID.isEmpty() || !Db.IsValid()) return false;
  // Whatever the ID holds, it reaches SQL only as a bound value.
  SqlQuery query(Db.Connection);
  bool ok = true;
  // All alerts and play notes of the deal are deleted first, so a removed or renumbered row leaves
  // no old key behind, such as "Note03" when the grid now writes "Note3". Once ok is false, &&
  // skips every later statement.
  for (const QString& pattern : {QStringLiteral("Note%"), QStringLiteral("PlayNote%")}) {
    ok = ok && query.Prepare(QStringLiteral("DELETE FROM Data WHERE ID=?1 AND Key LIKE ?2")) &&
         query.BindID(1, ID) && query.Bind(2, pattern) && query.Exec();
  }
  // The readers match keys without regard to case; so does the clearing, or an
  // "_EVENT" row would outlive the "_Event" written in its place.
  for (const QString& key : Plan.ClearedKeys) {
    if (!ok) break;
    ok = query.Prepare(QStringLiteral("DELETE FROM Data WHERE ID=?1 AND lower(Key)=lower(?2)")) &&
         query.BindID(1, ID) && query.Bind(2, key) && query.Exec();
  }
  if (!ok) {
    // The file layer's own message, for the statements run here.
    Db.Rollback();
    Feedback().Information(
        QStringLiteral("File handling error of deal:\n%1\n\n%2").arg(ID, query.LastError()));
    return false;
  }
  // Writes start only after every delete succeeded, and the commit's answer is the result.
  for (const auto& [key, value] : Plan.Writes) {
    // A failed write has rolled back and said so.
    if (!Db.WriteData(ID, key, value)) {
      Db.Rollback();
      return false;
    }
  }
  return Db.Commit();
}
