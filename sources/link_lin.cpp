/*
 * Reads the LIN record of a hands-page row into its THistoryGame. The decoded link text is split
 * on '|' and walked as key/value pairs; known keys fill tags and data rows, and an unknown key is
 * reported before the walk realigns. Calls gathered from "mb" start with the dealer letter from
 * "md", and at the end ContractFromCalls turns them into the declarer. The "pc" cards and the "mc"
 * claim go to ConvertLINPlay. The row's Contract and Declarer tags seed the record, and when the
 * row left its score pending, the score is computed when "sv" is read.
 */
#include "sources/link_lin.h"

#include "core/bids.h"
#include "core/cards.h"
#include "core/comma_list.h"
#include "core/scoring.h"
#include "core/translations.h"
#include "core/web_fetch.h"
#include "deals/game_record.h"
#include "deals/lin_import.h"

namespace {

// The keys are lower-case, and IsKnownKey lowers its argument before comparing.
const QStringList& KnownKeys() {
  static const QStringList keys{"vg", "rs", "pn", "nt", "qx", "md", "sv", "pg", "mb", "pc", "mc",
                                "an", "st", "rh", "ah", "pw", "mp", "bn", "mn", "sa", "cr"};
  return keys;
}

bool IsKnownKey(const QString& key) { return KnownKeys().contains(key.toLower()); }

// Any character other than '2', '3' or '4', including '1', gives South.
THand DealerFromDigit(QChar c) {
  switch (c.unicode()) {
    case '2': return West;
    case '3': return North;
    case '4': return East;
    default: return South;
  }
}

}  // namespace

void ReadLinkLIN(THistoryGame& Game, const QString& LinkText, QStringList& Problems) {
  QString text = URLDecode(LinkText);
  // The text after "&myhand=", up to the next quote or the end, becomes the "Link" data row.
  const qsizetype myhand = text.indexOf(QLatin1String("&myhand="));
  if (myhand >= 0) {
    const qsizetype end = text.indexOf(u'"', myhand + 8);
    Game.SetData(QStringLiteral("Link"),
                 end < 0 ? text.mid(myhand + 8) : text.mid(myhand + 8, end - myhand - 8));
  }
  text.remove(u'"');
  const qsizetype pn = text.indexOf(QLatin1String("pn|"));
  // Text before "pn|" is dropped only when "pn|" lies past the start, so the walk begins with the
  // names.
  if (pn > 0) text = text.mid(pn);
  const QStringList fields = text.split(u'|');

  TFillRecord record;
  record.ContractCode = uint8_t(TextToBid(Game.Tag(QStringLiteral("Contract"))));
  const THand rowDeclarer = SeatFromText(Game.Tag(QStringLiteral("Declarer")));
  // A Declarer tag that is not a seat gives North here, until the auction sets the seat.
  record.DeclarerSeat = uint8_t(rowDeclarer <= West ? rowDeclarer : North);
  THand dealer = South;
  QStringList calls;
  int annotation = 0;
  int notes = 0;
  int claimed = -1;
  const qsizetype count = fields.size();
  qsizetype i = 0;
  // The walk stops once fewer than three fields remain, so the last pair is read only when a field
  // follows it, such as the empty field left by a closing '|'.
  while (i < count - 2) {
    const QString key = fields[i].toLower();
    const QString& value = fields[i + 1];
    if (!IsKnownKey(key)) {
      Problems << (Tr("texts.sb_dataprob") + QStringLiteral(": Key =%1; Value=%2; ID=%3\r\n%4"))
                      .arg(fields[i], value, Game.ID, fields.join(QLatin1String("\r\n")));
      // The walk realigns after an unknown key. If the field before it is a known key other than
      // "vg", it steps back one; if the value is a known key other than "vg", it steps forward
      // one; otherwise it skips the pair. For example, "zz|mb|1S" steps one and reads "mb|1S".
      if (i > 0 && IsKnownKey(fields[i - 1]) && fields[i - 1].toLower() != u"vg")
        i -= 1;
      else if (IsKnownKey(value) && value.toLower() != u"vg")
        i += 1;
      else
        i += 2;
      continue;
    }
    if (key == u"vg") {
      const QStringList parts = value.split(u',');
      if (parts.size() > 0) {
        Game.SetTag(QStringLiteral("Event"), parts[0]);
        Game.SetTag(QStringLiteral("Site"), QStringLiteral("BBO"));
      }
      if (parts.size() > 1) Game.SetData(QStringLiteral("Round"), parts[1]);
      // The first letter of the third comma part chooses the scoring: M or P gives MP, B gives
      // BAM, and anything else, even empty, gives IMP.
      if (parts.size() > 2) {
        const QChar c = parts[2].isEmpty() ? QChar() : parts[2][0].toUpper();
        Game.SetTag(QStringLiteral("Scoring"), c == u'M' || c == u'P' ? QStringLiteral("MP")
                                               : c == u'B'            ? QStringLiteral("BAM")
                                                                      : QStringLiteral("IMP"));
      }
      if (parts.size() > 5) Game.SetData(QStringLiteral("TeamNS"), parts[5]);
      if (parts.size() > 7) Game.SetData(QStringLiteral("TeamEW"), parts[7]);
    } else if (key == u"pn") {
      const QStringList names = value.split(u',');
      // The LIN names run South, West, North, East; any count other than four is ignored.
      if (names.size() == 4) {
        Game.SetTag(QStringLiteral("South"), names[0]);
        Game.SetTag(QStringLiteral("West"), names[1]);
        Game.SetTag(QStringLiteral("North"), names[2]);
        Game.SetTag(QStringLiteral("East"), names[3]);
      }
    } else if (key == u"nt") {
      Game.SetData(QStringLiteral("Note") + QString::number(++notes), value);
    } else if (key == u"md" && value.size() >= 50) {
      dealer = value[0].isDigit() ? DealerFromDigit(value[0]) : South;
      calls = {SeatLetter(dealer)};
      annotation = 0;
      TDeal hands{};
      int seat = South, suit = spade;
      const QString upper = value.toUpper();
      // Characters 1 to 53 are read. The seat starts at South and moves with NextSeat at each
      // comma, clearing the hand it moves to; a rank adds its RankBit to the current suit.
      for (qsizetype c = 1; c < std::min<qsizetype>(upper.size(), 54); ++c) {
        const QChar ch = upper[c];
        if (ch == u'C' || ch == u'D' || ch == u'H' || ch == u'S') {
          suit = ch == u'C' ? club : ch == u'D' ? diamond : ch == u'H' ? heart : spade;
        } else if (ch == u',') {
          seat = NextSeat(seat);
          hands[size_t(seat)].fill(0);
          suit = spade;
        } else {
          hands[size_t(seat)][size_t(suit)] |= RankBit(QString(ch));
        }
      }
      // The fourth hand is what the other three do not hold, whatever the record says.
      for (int s = club; s <= spade; ++s)
        hands[East][size_t(s)] =
            32764 ^ (hands[North][size_t(s)] | hands[South][size_t(s)] | hands[West][size_t(s)]);
      Game.SetTag(QStringLiteral("Dealer"), SeatLetter(dealer));
      Game.SetTag(QStringLiteral("Deal"), DealToPBN(dealer, hands));
    } else if (key == u"sv") {
      const QString v = value.toUpper();
      const QString vul = v == u"N"                ? QStringLiteral("NS")
                          : v == u"E"              ? QStringLiteral("EW")
                          : v == u"B" || v == u"A" ? QStringLiteral("All")
                                                   : QStringLiteral("None");
      Game.SetTag(QStringLiteral("Vulnerable"), vul);
      // A passed-out row has no declarer, and scores 0.
      const bool passed = record.ContractCode == BidPass;
      // The score is computed only once, while it is pending, and only for a passed-out row or a
      // row whose declarer is a seat; the tricks come from the Result tag.
      if (Game.ScorePending && (passed || rowDeclarer <= West)) {
        const int tricks = Game.Tag(QStringLiteral("Result")).toInt();
        const int32_t score = passed ? 0
                                     : NSContractScore(record.ContractCode, rowDeclarer, tricks,
                                                       IsVulnerable(TextToVul(vul), rowDeclarer));
        Game.SetTag(QStringLiteral("Score"), QString::number(score));
        Game.ScorePending = false;
      }
    } else if (key == u"mb") {
      QString call = value;
      // "PPP" adds three passes and takes no annotation.
      if (call == u"PPP") {
        calls << QStringLiteral("Pass") << QStringLiteral("Pass") << QStringLiteral("Pass");
        i += 2;
        continue;
      }
      bool pending = false;
      // An "an" pair right after the call becomes the next Note data row, and i skips it here, so
      // the loop's own step of two lands after both pairs.
      if (count - 4 > i && fields[i + 2].toLower() == u"an") {
        Game.SetData(QStringLiteral("Note") + QString::number(++annotation), fields[i + 3]);
        pending = true;
        i += 2;
      }
      if (call.contains(u'!')) {
        call.remove(u'!');
        // An alert without an annotation gets " $15". For example, "1n!" becomes "1n $15", then
        // "1N $15", and finally "1NT $15".
        if (!pending) call += QLatin1String(" $15");
      }
      call = call.toUpper();
      if (call.startsWith(u'D'))
        call = u'X' + call.mid(1);
      else if (call.startsWith(u'R'))
        call = QLatin1String("XX") + call.mid(1);
      else if (call == u"PASS" || call == u"P" || call == u"-")
        call = QStringLiteral("Pass");
      else if (call.size() > 1 && call[1] == u'N')
        call = call.left(1) + QLatin1String("NT") + call.mid(2);
      if (pending) call += u'=' + QString::number(annotation) + u'=';
      calls << call;
    } else if (key == u"pc") {
      record.PlayItems << value;
    } else if (key == u"mc") {
      bool ok = false;
      claimed = value.toInt(&ok);
      // A claim that is not a number counts as 0.
      if (!ok) claimed = 0;
    } else if (key == u"ah") {
      const qsizetype blank = value.indexOf(u' ');
      // For "ah", only the text after the first blank becomes the Board, and a value without a
      // blank sets nothing; "bn" uses the whole value when there is no blank.
      if (blank >= 0) Game.SetTag(QStringLiteral("Board"), value.mid(blank + 1));
    } else if (key == u"bn") {
      const qsizetype blank = value.indexOf(u' ');
      Game.SetTag(QStringLiteral("Board"), blank >= 0 ? value.mid(blank + 1) : value);
    }
    i += 2;
  }

  // More than the dealer entry is needed before an auction is written. The declarer seat is taken
  // from the low two bits of ContractFromCalls's result.
  if (calls.size() > 1) {
    Game.SetTag(QStringLiteral("Auction"), CommaText(calls));
    QString contract;
    record.DeclarerSeat = uint8_t(ContractFromCalls(calls, dealer, record, contract) & 3);
  } else {
    Game.SetTag(QStringLiteral("Auction"), QStringLiteral("?"));
  }
  if (!record.PlayItems.isEmpty()) {
    ConvertLINPlay(claimed, record, &Problems);
    // Play is "?" unless more than one item remains after ConvertLINPlay.
    Game.SetTag(QStringLiteral("Play"),
                record.PlayItems.size() > 1 ? CommaText(record.PlayItems) : QStringLiteral("?"));
  } else {
    Game.SetTag(QStringLiteral("Play"), QStringLiteral("?"));
  }
}
