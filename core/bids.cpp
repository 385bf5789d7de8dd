#include "core/bids.h"

#include "core/suit_markup.h"
#include "core/text_helpers.h"

#include <QRegularExpression>

namespace {

// The calls and contracts a code may stand for; 38, 74 and anything past 109
// are none of them.
bool IsValidCode(int code) {
  return (code >= 0 && code <= 37) || (code >= 39 && code <= 73) || (code >= 75 && code <= 109);
}

QString LevelDigit(int code) { return QString(QChar(u'0' + BidLevel(code))); }

// The length of the first n characters of s, where a surrogate pair counts as
// one character: cutting a text in the middle of a pair would leave half a
// character that no UTF-8 encoder can write.
qsizetype PrefixLength(const QString& s, qsizetype n) {
  qsizetype i = 0;
  for (qsizetype taken = 0; i < s.size() && taken < n; ++taken)
    i += s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
  return i;
}

QString FirstChars(const QString& s, qsizetype n) { return s.left(PrefixLength(s, n)); }

// Pascal's Trim: blanks and control characters, nothing else.
QString TrimControls(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s.at(b).unicode() <= 0x20) ++b;
  while (e > b && s.at(e - 1).unicode() <= 0x20) --e;
  return s.mid(b, e - b);
}

int StrainBase(QChar c) {
  switch (c.unicode()) {
    case u'C':
    case u'c':
    case 0xC0: return 3;
    case u'D':
    case u'd':
    case 0xC1: return 4;
    case u'H':
    case u'h':
    case 0xC2: return 5;
    case u'S':
    case u's':
    case 0xC3: return 6;
    case u'N':
    case u'n':
    case 0xC8: return 7;
    default: return BidNoBid;
  }
}

QString SuitLetterToSymbol(QChar c) {
  switch (c.unicode()) {
    case u'C': return StrainSymbol(club);
    case u'D': return StrainSymbol(diamond);
    case u'H': return StrainSymbol(heart);
    case u'S': return StrainSymbol(spade);
    default: return QString(c);
  }
}

}  // namespace

BidCode MakeBid(int level, int strain, int doubled) {
  if (level < 1) return BidPass;
  if (strain < club || strain > NT || doubled < 0 || doubled > 2) return BidNoBid;
  if (level > 7) level = 7;
  return BidCode(strain + 5 * level - 2 + 36 * doubled);
}

BidCode NextHigherBid(int code) {
  const int s = code >= 0 && code <= 109 ? StripDouble(code) : BidPass;
  if (s < BidLowest || s > BidHighest) return BidLowest;
  return s == BidHighest ? BidHighest : BidCode(s + 1);
}

QString BidToText(int code, bool LongPass) {
  switch (code) {
    case BidRedouble: return QStringLiteral("XX");
    case BidDouble: return QStringLiteral("X");
    case BidPass: return LongPass ? QStringLiteral("Pass") : QStringLiteral("P");
    default: break;
  }
  if (code < BidLowest || code > BidHighest) return QStringLiteral("??");
  return LevelDigit(code) + StrainTexts[BidStrain(code)];
}

QString ContractToText(int code) {
  // 38 and 74 would read "PX" and "PXX", which read back as a pass: a record
  // whose contract could not be read would turn into a passed-out board.
  if (!IsValidCode(code)) return QStringLiteral("??");
  if (code >= 74) return BidToText(code - 72, false) + QStringLiteral("XX");
  if (code >= 38) return BidToText(code - 36, false) + QStringLiteral("X");
  return BidToText(code, false);
}

QString BidToMarkup(int code, bool Marked) {
  if (BidLevel(code) > 0) {
    const int strain = BidStrain(code);
    QString text = LevelDigit(code);
    text += Marked ? QStringLiteral("!") + StrainLetters[strain] : StrainTexts[strain];
    if (code > 73)
      text += QStringLiteral("XX");
    else if (code > 37)
      text += QStringLiteral("X");
    return text;
  }
  switch (code) {
    case BidRedouble: return QStringLiteral("RDbl");
    case BidDouble: return QStringLiteral("Dbl");
    case BidPass: return QStringLiteral("Pass");
    // Real em dashes, not the Windows-1252 byte 0x97 that is no UTF-8.
    case BidNoBid: return QStringLiteral("\u2014\u2014\u2014 ");
    default: return QStringLiteral("????");
  }
}

QString CallToText(int code, int Doubled, bool Marked) {
  switch (code) {
    case BidRedouble: return QStringLiteral("ReDbl");
    case BidDouble: return QStringLiteral("Double");
    case BidPass: return QStringLiteral("Pass");
    case BidNoBid: return QStringLiteral("No Bid");
    default: break;
  }
  QString text = BidToMarkup(code, Marked);
  if (Doubled == 1)
    text += QStringLiteral("X");
  else if (Doubled == 2)
    text += QStringLiteral("XX");
  return text;
}

QString BidToMarkedText(int code, int seat) {
  switch (code) {
    case BidRedouble: return QStringLiteral("XX");
    case BidDouble: return QStringLiteral("X");
    case BidPass: return TrPass;
    default: break;
  }
  if (!IsValidCode(code)) return QStringLiteral("??");
  QString text = LevelDigit(code) + QStringLiteral("!") + StrainLetters[BidStrain(code)];
  if (code > 74)
    text += QStringLiteral("XX");
  else if (code > 38)
    text += QStringLiteral("X");
  if (seat >= North && seat <= West) text += QStringLiteral(" ") + TrSeatLetters[seat];
  return text;
}

QString ContractResultText(int code, int seat, int tricks) {
  QString text = BidToMarkedText(code, seat);
  const int level = BidLevel(code);
  if (code == BidPass || tricks == 0 || level == 0) return text;
  const int diff = tricks - (level + 6);
  if (diff == 0)
    text += QStringLiteral(" =");
  else if (diff > 0)
    text += QStringLiteral(" +") + QString::number(diff);
  else
    text += QStringLiteral(" ") + QString::number(diff);
  return text;
}

QString TranslateSeatLetters(const QString& text) {
  const qsizetype blank = text.indexOf(u' ');
  if (blank < 0) return text;
  QString head = text.left(blank + 1);
  const QString tail = text.mid(blank + 1);
  // Letters come in seat order ("NS", "EW"); the furthest one found ends the
  // seat part even if a caller wrote them the other way round, so no letter
  // appears twice in the result.
  qsizetype end = 0;
  for (int seat = North; seat <= West; ++seat) {
    const qsizetype at = tail.indexOf(SeatLetters[seat]);
    if (at < 0) continue;
    head += TrSeatLetters[seat];
    end = std::max(end, at + 1);
  }
  return head + tail.mid(end);
}

BidCode TextToBid(const QString& text) {
  QString s = text;
  const qsizetype bang = s.indexOf(u'!');
  if (bang >= 0) s.remove(bang, 1);
  for (QChar cut : {QChar(u'*'), QChar(u'$')}) {
    const qsizetype at = s.indexOf(cut);
    if (at >= 0) s.truncate(at);
  }
  qsizetype p = s.indexOf(u'(');
  if (p < 0) p = s.indexOf(u'=');
  if (p > 0) {
    s.truncate(p);
  } else if (p == 0) {
    // A call wholly in parentheses, as some sites write an alerted call.
    s.remove(0, 1);
    if (!s.endsWith(u')')) return BidNoBid;
    s.chop(1);
    if (s.isEmpty()) return BidNoBid;
  }
  s = TrimControls(s);

  // The first letter of a call is read in either case: the solver writes a
  // passed-out par as "pass".
  const QChar first = s.isEmpty() ? QChar() : s.at(0).toUpper();
  if (s.isEmpty() || first == u'P' || s == QStringLiteral("aP") || first == u'-') return BidPass;
  if (first == u'D' || s == QStringLiteral("X") || s == QStringLiteral("XD") || s == QStringLiteral("DX"))
    return BidDouble;
  if (s == QStringLiteral("XX") || first == u'R' || s == QStringLiteral("eR")) return BidRedouble;
  if (s.size() < 2) return BidNoBid;

  const int base = StrainBase(s.at(1));
  if (base == BidNoBid) return BidNoBid;
  // Only the digits 1..7 are a level: "0S", "8D" or "XS" read as some other
  // valid contract (8D would be 1C doubled) would put a wrong contract on record.
  const char16_t digit = s.at(0).unicode();
  if (digit < u'1' || digit > u'7') return BidNoBid;
  int code = base + 5 * (digit - u'1');
  if (s.indexOf(QStringLiteral("XX"), 1) >= 0)
    code += 72;
  else if (s.indexOf(u'X', 1) >= 0)
    code += 36;
  return BidCode(code);
}

bool IsBidText(const QString& text) {
  QString s = text;
  s.remove(u'!');
  bool mayBePass = true;
  qsizetype p = s.indexOf(u'(');
  if (p < 0) p = s.indexOf(u'=');
  if (p >= 0) {
    qsizetype q = s.indexOf(u')');
    if (q < 0) q = s.indexOf(u'=', p + 1);
    // An alert of one or two characters is dropped; a longer one stays, and
    // then the text can only be a contract.
    if (q - p == 2 || q - p == 3)
      s.truncate(p);
    else
      mayBePass = false;
  }
  if (mayBePass && s.size() > 1 && s == QStringLiteral("Pass")) return true;
  if (s.size() < 2) return false;
  const char16_t level = s.at(0).unicode();
  const char16_t strain = s.at(1).unicode();
  return level >= u'1' && level <= u'7' &&
         (strain == u'C' || strain == u'D' || strain == u'H' || strain == u'N' || strain == u'S');
}

namespace {

// The annotation numbers a stored call carries ("1S=1=$1$15") are no text to show. An
// alerted call, "$15" from a LIN file or "$1" from a call written with "!" as most
// producers mark an alert, shows "#" when it has no note reference of its own; the
// others are dropped. A note's own text between the two "=" is left as it is.
QString WithoutNagNumbers(const QString& s, qsizetype open, qsizetype close) {
  static const QRegularExpression nag(QStringLiteral("\\$(\\d+)"));
  const bool noted = open >= 0;
  QString out;
  qsizetype from = 0;
  bool marked = false;
  for (auto it = nag.globalMatch(s); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (close > open && open >= 0 && m.capturedStart() > open && m.capturedStart() < close) continue;
    out += s.mid(from, m.capturedStart() - from);
    const int n = m.captured(1).toInt();
    if ((n == 1 || n == 15) && !noted && !marked) {
      out += u'#';
      marked = true;
    }
    from = m.capturedEnd();
  }
  return out + s.mid(from);
}

}  // namespace

QString ImportedBidToDisplay(const QString& S, bool Symbols) {
  QString s = S;
  if (s.startsWith(QStringLiteral("Pass"))) {
    s = ReplaceAll(s, QStringLiteral("Pass"), TrPass);
  } else if (s == QStringLiteral("P")) {
    s = QStringLiteral("Pass");
  } else if (!s.startsWith(u'X') && !s.isEmpty()) {
    const QString head = FirstChars(s, 1);
    const QString rest = s.mid(head.size());  // from the second character on
    const bool noTrump = rest.size() >= 2 && rest.at(0) == u'N' && rest.at(1) == u'T';
    if (s == QStringLiteral("AP")) {
      s = TrAllPass;
    } else if (s == QStringLiteral("D")) {
      s = QStringLiteral("X");
    } else if (s == QStringLiteral("R")) {
      s = QStringLiteral("XX");
    } else if (Symbols) {
      if (noTrump)
        s = head + StrainSymbol(NT) + rest.mid(2);
      else if (!rest.isEmpty())
        s = head + SuitLetterToSymbol(rest.at(0)) + rest.mid(1);
    } else {
      // Long alerts are cut so that a call fits its cell.
      QString body = noTrump ? rest.left(1) + FirstChars(rest.mid(2), 20) : rest;
      s = head + QStringLiteral("!") + FirstChars(body, 20);
    }
  }
  qsizetype open = s.indexOf(u'=');
  qsizetype close = open < 0 ? -1 : s.indexOf(u'=', open + 1);
  if (s.contains(u'$')) {
    s = WithoutNagNumbers(s, open, close);
    open = s.indexOf(u'=');
    close = open < 0 ? -1 : s.indexOf(u'=', open + 1);
  }
  if (close > open && open >= 0)
    s = s.left(open) + QStringLiteral("(") + s.mid(open + 1, close - open - 1) + QStringLiteral(")") +
        s.mid(close + 1);
  return s;
}

bool AuctionComplete(const QStringList& auction) {
  const qsizetype n = auction.size();
  if (n >= 5 && auction[n - 1].startsWith(u'P') && auction[n - 2].startsWith(u'P') &&
      auction[n - 3].startsWith(u'P'))
    return true;
  if (n == 0) return false;
  const QString& last = auction.last();
  return last == QStringLiteral("AP") || last == QStringLiteral("*") || last == QStringLiteral("+");
}

THand FindDeclarer(const QStringList& auction, THand dealer) {
  qsizetype first = 0;
  if (!auction.isEmpty() && auction[0].size() == 1) {
    const QChar c = auction[0].at(0).toUpper();
    for (int seat = North; seat <= West; ++seat)
      if (c == SeatLetters[seat].at(0)) {
        dealer = THand(seat);
        first = 1;
      }
  }
  THand result = dealer;
  int strain = -1;
  for (qsizetype i = auction.size() - 1; i >= first; --i) {
    const BidCode code = TextToBid(auction[i]);
    // Only contracts count: an unreadable entry ("AP", a stray note) is no
    // no-trump bid and must not make its seat declarer.
    if (BidLevel(code) == 0) continue;
    const THand seat = THand((dealer + (i - first)) % 4);
    if (strain < 0) {
      strain = BidStrain(code);
      result = seat;
    } else if (BidStrain(code) == strain && seat == Partner(result)) {
      result = seat;
    }
  }
  return result;
}
