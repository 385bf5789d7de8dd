/*
 * Reads a hand-viewer address into a TViewerGame. ReadHandViewerLink cuts the address down to its
 * query and returns either LIN form whole in LINText; otherwise it splits the query into key=value
 * items and fills names, hands (through ViewerHandText), board, claim, dealer and vulnerability.
 * The auction and play values are kept until the loop ends and then handed to ReadAuction and
 * ReadPlay. Both of these use TakeComment's bracket rules, number each note by its place in
 * AuctionNotes or PlayNotes, and mark the call or card it follows with "=n=". Problems found are
 * added to game.Problems and do not stop the reading.
 */
#include "sources/hand_viewer_link.h"

#include "core/bids.h"
#include "core/translations.h"
#include "core/web_fetch.h"
#include "sources/results_page.h"

QString TViewerGame::Deal() const {
  // Hands follow the North, East, South, West order of Names and Hands, so the deal is given from
  // North; a hand that was never set leaves two blanks side by side.
  return QStringLiteral("N:") + Hands[0] + u' ' + Hands[1] + u' ' + Hands[2] + u' ' + Hands[3];
}

QString ViewerHandText(const QString& Value) {
  QString v = Value.toUpper();
  v.remove(u'-');
  // "10" becomes "T" before the suits are cut, so its "1" and "0" are never read as two cards.
  v.replace(QLatin1String("10"), QLatin1String("T"));
  QStringList suits;
  for (const QChar suit : {u'S', u'H', u'D', u'C'}) {
    QString cards;
    // A suit's cards are the characters after the first occurrence of its letter, up to the next
    // suit letter. For example, "SAKQHJ109D8765C432" gives "AKQ", "JT9", "8765" and "432", joined
    // as "AKQ.JT9.8765.432". A suit whose letter is absent comes out empty, as in "AKQ..8765.432".
    const qsizetype at = v.indexOf(suit);
    if (at >= 0)
      for (qsizetype i = at + 1; i < v.size() && !QStringView(u"CDHS").contains(v[i]); ++i) cards += v[i];
    suits << cards;
  }
  return suits.join(u'.');
}

namespace {

// A comment at the start of Text: "(...)" or "{...}". Each closes with its own
// bracket, so a "}" of a later comment never ends a "(" comment.
bool TakeComment(QString& text, QStringList& notes, QStringList& problems) {
  // Only a bracket in the very first position opens a comment; any other start returns false and
  // leaves notes untouched.
  if (text.isEmpty() || (text[0] != u'(' && text[0] != u'{')) return false;
  const qsizetype end = text.indexOf(text[0] == u'(' ? u')' : u'}', 1);
  if (end < 0) {
    problems << Tr("texts.hv_unknowncomment").arg(text);
    // An unclosed bracket is reported and only the bracket itself is dropped, so the caller reads
    // the rest as calls.
    text.remove(0, 1);
    return false;
  }
  // An empty "()" still adds an entry, so the numbers of later notes keep matching their
  // positions.
  notes << text.mid(1, end - 1);
  text.remove(0, end + 1);
  return true;
}

void ReadAuction(TViewerGame& game, const QString& auctionValue) {
  QString text = auctionValue.toUpper();
  const QString whole = text;
  // A comment before the first call becomes a note without marking any call, and it takes the
  // number 1.
  TakeComment(text, game.AuctionNotes, game.Problems);
  game.AuctionCalls = {game.Dealer};
  while (!text.isEmpty()) {
    int code;
    const QChar c = text[0];
    // One-letter calls: both "D" and "X" mean double.
    if (c == u'P' || c == u'D' || c == u'X' || c == u'R') {
      code = c == u'P' ? BidPass : c == u'R' ? BidRedouble : BidDouble;
      text.remove(0, 1);
    } else {
      // Anything else is taken as a two-character bid such as "1S". An unknown one is reported
      // together with the whole auction, and BidToText's text for it is still added.
      code = TextToBid(text.left(2));
      text.remove(0, 2);
      if (code == BidNoBid) game.Problems << Tr("texts.sb_unknownbids") + u' ' + whole;
    }
    QString call = BidToText(code, false);
    // The mark is the note count after the comment was added. For example, "1S(5+)P" gives
    // "1S=1=", or "1S=2=" when a leading comment was taken first.
    if (TakeComment(text, game.AuctionNotes, game.Problems))
      call += u'=' + QString::number(game.AuctionNotes.size()) + u'=';
    game.AuctionCalls << call;
  }
}

void ReadPlay(TViewerGame& game, QString text) {
  bool first = true;
  while (!text.isEmpty()) {
    // Play comments are read here rather than by TakeComment; an unclosed one takes the rest of
    // the text as its comment.
    if (text[0] == u'(' || text[0] == u'{') {
      const QChar close = text[0] == u'(' ? u')' : u'}';
      qsizetype end = text.indexOf(close, 1);
      const QString comment = end < 0 ? text.mid(1) : text.mid(1, end - 1);
      text = end < 0 ? QString() : text.mid(end + 1);
      if (comment.contains(QLatin1String("https://"))) {
        // The closing results comment ends the play.
        const QString decoded = URLDecode(comment);
        const qsizetype at = decoded.indexOf(QLatin1String("Final Contract:"));
        if (at >= 0) {
          // The offsets 15 and 6 are the lengths of "Final Contract:" and "Score:"; the asterisks
          // are removed from the score.
          const QString tagText = TextOfTag(decoded.mid(at + 15)).trimmed();
          const qsizetype score = tagText.indexOf(QLatin1String("Score:"));
          if (score >= 0) game.ScoreText = tagText.mid(score + 6).remove(u'*').trimmed();
        }
        break;
      }
      // Only a comment that comes before any card and before any other note stays unmarked, as
      // PlayNote1.
      if (first && game.PlayCards.isEmpty() && game.PlayNotes.isEmpty()) {
        game.PlayNotes << comment;  // a note on the whole play, without a mark
      } else {
        game.PlayNotes << comment;
        const QString mark = u'=' + QString::number(game.PlayNotes.size()) + u'=';
        // Comments before the first card gather in PlayLeaderMark, because there is no card yet to
        // carry their mark.
        if (game.PlayCards.isEmpty())
          game.PlayLeaderMark += mark;
        else
          game.PlayCards.back() += mark;
      }
    } else {
      // Each card is taken as exactly two characters, upper-cased, with no check that they form a
      // card.
      game.PlayCards << text.left(2).toUpper();
      text.remove(0, 2);
    }
    first = false;
  }
}

}  // namespace

TViewerGame ReadHandViewerLink(const QString& Text) {
  TViewerGame game;
  QString text;
  // When a '>' follows the first character, the address ends there. Otherwise the text starts at
  // html + 5, which is the '?' of ".html?" itself, kept so the search below finds it.
  const qsizetype gt = Text.indexOf(u'>', 1);
  if (gt > 0) {
    text = Text.left(gt);
  } else {
    const qsizetype html = Text.indexOf(QLatin1String(".html?"));
    text = Text.mid(html >= 0 ? html + 5 : 4);
  }
  text = URLDecode(text);
  text.replace(QLatin1String("%20"), QLatin1String(" "));
  text.replace(QLatin1String("amp;"), QLatin1String(" "));
  const qsizetype question = text.indexOf(u'?');
  // Without a '?', Valid stays false and every other field keeps its default.
  if (question < 0) return game;
  game.Valid = true;
  const QString query = text.mid(question + 1);
  // The two LIN forms return at once, so no other key of the query is read.
  if (query.startsWith(QLatin1String("bbo=y&lin="))) {
    game.LINText = query.mid(10);
    return game;
  }
  if (query.startsWith(QLatin1String("lin="))) {
    game.LINText = query.mid(4);
    return game;
  }

  QStringList items = query.split(u'&');
  // With fewer than five '&' items, the query is split on '|' instead.
  if (items.size() < 5) items = query.split(u'|');
  QString auction, play;
  for (const QString& item : items) {
    const qsizetype eq = item.indexOf(u'=');
    // Keys are trimmed and compared in lower case; an item without '=' gets an empty value.
    const QString key = (eq < 0 ? item : item.left(eq)).trimmed().toLower();
    const QString value = eq < 0 ? QString() : item.mid(eq + 1).trimmed();
    static const QStringList nameKeys{QStringLiteral("nn"), QStringLiteral("en"), QStringLiteral("sn"),
                                      QStringLiteral("wn")};
    static const QStringList handKeys{QStringLiteral("n"), QStringLiteral("e"), QStringLiteral("s"),
                                      QStringLiteral("w")};
    // The position in these lists gives the seat index, 0 North to 3 West, matching Names and
    // Hands.
    if (const qsizetype seat = nameKeys.indexOf(key); seat >= 0) {
      game.Names[size_t(seat)] = value;
    } else if (const qsizetype hand = handKeys.indexOf(key); hand >= 0) {
      game.Hands[size_t(hand)] = ViewerHandText(value);
    } else if (key == u"a") {
      auction = value;
    } else if (key == u"b") {
      game.Board = value;
      bool ok = false;
      // Board keeps the text as given; a value that is not a whole number, such as "12a", leaves
      // BoardNumber 0.
      game.BoardNumber = value.toInt(&ok);
      if (!ok) game.BoardNumber = 0;
    } else if (key == u"c") {
      bool ok = false;
      game.Claim = value.toInt(&ok);
      // A value that is not a number, or lies outside 0..13, gives -1.
      if (!ok || game.Claim < 0 || game.Claim > 13) game.Claim = -1;
    } else if (key == u"d") {
      game.Dealer = value.toUpper();
    } else if (key == u"p") {
      play = value;
    } else if (key == u"v") {
      const QString v = value.toLower();
      // Any letter other than n, e or b gives "None"; with no "v" item at all, Vulnerable stays
      // empty.
      game.Vulnerable = v == u"n"   ? QStringLiteral("NS")
                        : v == u"e" ? QStringLiteral("EW")
                        : v == u"b" ? QStringLiteral("Both")
                                    : QStringLiteral("None");
    }
  }
  // The auction is read only after the loop, so the dealer is known wherever "d" stands in the
  // query.
  if (!auction.isEmpty()) ReadAuction(game, auction);
  if (!play.isEmpty()) ReadPlay(game, play);
  return game;
}
