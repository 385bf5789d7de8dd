/*
 * Lays one deal out as a hand-record block in a worksheet and supplies the text helpers the block
 * uses. FillEntireHand drives it: it loads the seats when they exist, turns each hand into suit
 * texts and points with FillCards, then writes the play, board data, compass, double-dummy table,
 * four hands and auction, each at rows derived from TopRow. TopRow is the shared running row:
 * FillPlay may move it up to the play's head, the bottom hand sets it to the row under that hand,
 * and FillAuction moves it down call by call. options_ decides which parts appear, words_ gives
 * their captions, and red suits go in as coloured text runs.
 */
#include "reports/hand_record_layout.h"

#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/cards.h"
#include "core/options.h"
#include "core/suit_markup.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "deals/game_record.h"
#include "deals/seat.h"
#include "reports/worksheet.h"

#include <QLocale>
#include <algorithm>

const std::array<int, 19> HandRecordColumnWidths{18, 19, 24, 29, 55, 15, 19, 70, 20, 6,
                                                 19, 65, 76, 9,  15, 70, 70, 70, 70};

namespace {

const QString kDiamond = QStringLiteral("\u2666");
const QString kHeart = QStringLiteral("\u2665");
const QColor kRed = QColor(0xff, 0, 0);

// $00BBGGRR as a colour.
QColor FromBGR(uint32_t Value) {
  // The low byte is red, the next green, the third blue; e.g. 0x0000FF gives pure red and 0xFF0000
  // pure blue.
  return QColor(int(Value & 0xff), int((Value >> 8) & 0xff), int((Value >> 16) & 0xff));
}

// Every diamond and heart of Text in red, the rest in the cell's colour.
QList<TextRun> RedSuitRuns(const QString& Text) {
  // Each diamond or heart becomes a red run of its own, and the characters between them gather
  // into one run in the default colour; e.g. "4", heart, " N" gives three runs. An empty text
  // gives no runs.
  QList<TextRun> runs;
  QString plain;
  for (QChar c : Text) {
    const QString s(c);
    if (s == kDiamond || s == kHeart) {
      // The pending plain text goes in before the red symbol so that the runs keep the text's
      // order.
      if (!plain.isEmpty()) runs.append({plain, QColor()});
      plain.clear();
      runs.append({s, kRed});
    } else {
      plain += c;
    }
  }
  if (!plain.isEmpty()) runs.append({plain, QColor()});
  return runs;
}

// Sets size, bold and underline together, so a call without the flags also clears a bold or
// underline set earlier on that cell.
void SetFont(Worksheet& Sheet, int Row, int Column, double Size, bool Bold = false, bool Underline = false) {
  CellFont& font = Sheet.Cell(Row, Column).Font;
  font.Size = Size;
  font.Bold = Bold;
  font.Underline = Underline;
}

// Only the first character of Text counts, case-folded, and it is compared with the first
// character of each SeatLetters entry; the result is a seat 0 to 3, or Fallback when Text is empty
// or no letter matches.
int SeatOfLetter(const QString& Text, int Fallback) {
  if (Text.isEmpty()) return Fallback;
  const QChar c = Text.at(0).toUpper();
  for (int s = 0; s < 4; ++s)
    if (c == SeatLetters[size_t(s)].at(0)) return s;
  return Fallback;
}

// The C locale keeps a point as the decimal separator whatever the system locale; e.g. 52.5 gives
// "52.50".
QString TwoDecimals(double Value) { return QLocale::c().toString(Value, 'f', 2); }

}  // namespace

// Copies each printing flag of the global Options; ToSettings writes the same eight flags back.
THandRecordOptions THandRecordOptions::FromSettings() {
  THandRecordOptions o;
  o.Info = Options.PrintInfo;
  o.Bids = Options.PrintBids;
  o.Plays = Options.PrintPlays;
  o.DD = Options.PrintDD;
  o.ShowHCP = Options.PrintShowHCP;
  o.FourColors = Options.PrintFourColors;
  o.Names = Options.PrintNames;
  o.IDNo = Options.PrintIDNo;
  return o;
}

void THandRecordOptions::ToSettings() const {
  Options.PrintInfo = Info;
  Options.PrintBids = Bids;
  Options.PrintPlays = Plays;
  Options.PrintDD = DD;
  Options.PrintShowHCP = ShowHCP;
  Options.PrintFourColors = FourColors;
  Options.PrintNames = Names;
  Options.PrintIDNo = IDNo;
}

// The translations are read when this is called, so a layout made after a change of language needs
// a new Current().
THandRecordWords THandRecordWords::Current() {
  THandRecordWords w;
  w.Board = Tr("PrintForm.LabBoard");
  w.Dealer = Tr("PrintForm.LabDealer");
  w.Vul = Tr("PrintForm.LabVul");
  w.MPs = Tr("PrintForm.LabMPs");
  w.IMPs = Tr("PrintForm.LabIMPs");
  w.Result = Tr("PrintForm.LabResult");
  w.Score = Tr("PrintForm.LabScore");
  w.Par = Tr("PrintForm.LabPar");
  w.ParScore = Tr("PrintForm.LabParScore");
  // Split at every blank, so two blanks make an empty row, as the caption is written.
  w.DDTWords = Tr("PrintForm.DDT").split(QLatin1Char(' '));
  w.None = Tr("texts.snone");
  w.NS = Tr("texts.sn_s");
  w.EW = Tr("texts.se_w");
  w.Both = Tr("texts.sboth");
  w.HCP = Tr("texts.sb_hcp");
  return w;
}

// Tests bit rank of RankMask for ranks 14 down to 2, so bits 0 and 1 are never read; a mask with
// bits 14 and 10 gives the ace's text, a blank, the ten's text and a blank. A mask of 0 gives an
// empty text.
QString SuitCardsText(int RankMask) {
  // The ranks as the hands on the screen show them: the language's honour letters
  // and ten.
  QString text;
  for (int rank = 14; rank >= 2; --rank)
    if (RankMask & (1 << rank)) {
      text += RankTextOf(rank, CurrentLanguage);
      text += QLatin1Char(' ');
    }
  return text;
}

// Works on the uppercased text: '!' is dropped, the strain comes from the second character, and an
// NT loses its T so that one symbol replaces one character. E.g. "3NT NS" becomes "3N NS", the
// side after the blank is translated, and the result is "3", the NT symbol, a blank and the
// translated side.
QString ContractMarkupText(const QString& Text, bool* RedSuit, int* SymbolAt) {
  if (RedSuit) *RedSuit = false;
  if (SymbolAt) *SymbolAt = -1;
  QString s = Text.toUpper();
  // A text shorter than 2 or a pass ("P...") comes back uppercased with RedSuit false and SymbolAt
  // -1.
  if (s.size() < 2 || s.startsWith(QLatin1Char('P'))) return s;
  s.remove(QLatin1Char('!'));
  if (s.size() < 2) return s;
  const int strain = StrainFromChar(s.mid(1, 1));
  if (strain == NT && s.size() > 2 && s.at(2) == QLatin1Char('T')) s.remove(2, 1);
  const qsizetype blank = s.indexOf(QLatin1Char(' '));
  if (blank >= 0) {
    QString part = s.mid(blank + 1);
    // A side is written in the language's words with their hyphen taken out.
    if (part.contains(QStringLiteral("NS"))) {
      part.replace(QStringLiteral("NS"), QString(Tr("texts.sn_s")).remove(QLatin1Char('-')));
    } else if (part.contains(QStringLiteral("EW"))) {
      part.replace(QStringLiteral("EW"), QString(Tr("texts.se_w")).remove(QLatin1Char('-')));
    } else {
      bool found = false;
      for (int seat = 0; seat < 4 && !found; ++seat) {
        const QString letter = SeatLetters[size_t(seat)];
        if (part.contains(letter)) {
          part.replace(letter, TrSeatLetters[size_t(seat)]);
          found = true;
        }
      }
      if (!found) part = QStringLiteral("???");
    }
    s = s.left(blank + 1) + part;
  }
  // A strain outside club to NT gets "?" as its symbol, but SymbolAt is still set to 1.
  QString symbol = strain >= club && strain <= NT ? StrainSymbol(strain) : QStringLiteral("?");
  if (RedSuit) *RedSuit = strain == diamond || strain == heart;
  if (SymbolAt) *SymbolAt = 1;
  return s.left(1) + symbol + s.mid(2);
}

// Only the first two characters are checked, and case counts.
QString SideScoreText(const QString& Text, const THandRecordWords& Words) {
  if (Text.startsWith(QStringLiteral("NS"))) return Words.NS + Text.mid(2);
  if (Text.startsWith(QStringLiteral("EW"))) return Words.EW + Text.mid(2);
  return Text;
}

// The first matching branch decides: "Pass..." is the translated pass plus the remainder, "X..."
// stays as it is, and "AP", "D" and "R" are whole calls. A bid is level, strain symbol, then what
// follows the strain letter; e.g. "3NT=2=" has rest "NT=2=", loses the T, and gives "3", the NT
// symbol and "(2)".
QString CallDisplayText(const QString& Call) {
  QString s;
  if (Call.startsWith(QStringLiteral("Pass"))) {
    s = TrPass + Call.mid(4);
  } else if (Call.startsWith(QLatin1Char('X'))) {
    s = Call;
  } else if (Call == QStringLiteral("AP")) {
    s = TrAllPass;
  } else if (Call == QStringLiteral("D")) {
    s = QStringLiteral("X");
  } else if (Call == QStringLiteral("R")) {
    s = QStringLiteral("XX");
  } else if (!Call.isEmpty()) {
    QString rest = Call.mid(1);
    QString sign;
    switch (rest.isEmpty() ? QChar().unicode() : rest.at(0).unicode()) {
      case 'C': sign = SuitSymbols[club]; break;
      case 'D': sign = SuitSymbols[diamond]; break;
      case 'H': sign = SuitSymbols[heart]; break;
      case 'S': sign = SuitSymbols[spade]; break;
      default:
        // "NT" is cut to one letter so that the mid(1) below drops the whole strain; any strain
        // letter other than C, D, H or S also gets the NT symbol.
        if (rest.startsWith(QStringLiteral("NT"))) rest.remove(1, 1);
        sign = StrainSymbol(NT);
    }
    s = Call.left(1) + sign + rest.mid(1);
  }
  // "$15" is dropped when the text holds an '=' and becomes "#" when it holds none.
  if (s.contains(QStringLiteral("$15")))
    s.replace(QStringLiteral("$15"), s.contains(QLatin1Char('=')) ? QString() : QStringLiteral("#"));
  // Only the first two '=' become parentheses; a text with a single '=' keeps it.
  const qsizetype open = s.indexOf(QLatin1Char('='));
  const qsizetype close = open < 0 ? -1 : s.indexOf(QLatin1Char('='), open + 1);
  if (close > open && open >= 0) {
    s[open] = QLatin1Char('(');
    s[close] = QLatin1Char(')');
  }
  return s;
}

// The text before the first colon, when there is at least one character, goes in parentheses; then
// every "(0" loses its zero, so "03:text" gives "(3) text". Last, a backslash or '!' before a suit
// letter in either case becomes that suit's symbol; e.g. "!h" becomes the heart symbol.
QString NoteText(const QString& Note) {
  QString s = Note;
  const qsizetype colon = s.indexOf(QLatin1Char(':'));
  if (colon >= 1) s = QStringLiteral("(") + s.left(colon) + QStringLiteral(") ") + s.mid(colon + 1);
  s.replace(QStringLiteral("(0"), QStringLiteral("("));
  static const char kLetters[] = "CDHS";
  for (int suit = 0; suit < 4; ++suit)
    for (const QChar mark : {QLatin1Char('\\'), QLatin1Char('!')})
      for (const QChar letter :
           {QChar(QLatin1Char(kLetters[suit])), QChar(QLatin1Char(kLetters[suit])).toLower()})
        s.replace(QString(mark) + letter, SuitSymbols[size_t(suit)]);
  return s;
}

// Options and Words are held by value; Sheet is held by reference and must outlive the layout.
THandRecordLayout::THandRecordLayout(Worksheet& Sheet, const THandRecordOptions& Options,
                                     const THandRecordWords& Words)
    : sheet_(Sheet), options_(Options), words_(Words) {}

// Column c gets HandRecordColumnWidths[c] for each of the 19 columns.
void THandRecordLayout::SetColumnWidths() {
  for (int c = 0; c < int(HandRecordColumnWidths.size()); ++c)
    sheet_.SetColumnWidth(c, HandRecordColumnWidths[size_t(c)]);
}

// Fills cardTexts_ and hcp_, which FillHand reads, so it has to run before any hand is written.
void THandRecordLayout::FillCards(const TFillRecord& Game) {
  for (int seat = 0; seat < 4; ++seat) {
    int points = 0;
    for (int suit = 0; suit < 4; ++suit) {
      const int mask = Game.CardMasks[size_t(seat)][size_t(suit)];
      cardTexts_[size_t(seat)][size_t(suit)] = SuitCardsText(mask);
      // Counts rank minus 10 for each honour: jack 1 up to ace 4, so ace and queen give 6.
      for (int rank = 11; rank <= 14; ++rank)
        if (mask & (1 << rank)) points += rank - 10;
    }
    hcp_[size_t(seat)] = points;
    // The seats hold the deal laid out, evaluated with the contract's strain as trump.
    if (TSeat* s = Seats[size_t(seat)]) {
      // A seat that exists replaces that count with its own evaluation, made with the contract's
      // strain as trump; a strain beyond NT is evaluated as NT.
      s->Trump = Game.Strain <= NT ? Game.Strain : uint8_t(NT);
      s->EvaluateHand();
      hcp_[size_t(seat)] = s->HCP;
    }
  }
}

// The order matters: FillPlay may move TopRow up to its head row, and the bottom hand sets TopRow
// to the row under it, which is where FillAuction starts. With captions and T = 1: partner caption
// on row 0 and suits on 1 to 4, HandsRow 6, side captions on 5 and suits on 6 to 9, bottom caption
// on 10 and suits on 11 to 14, TopRow 15. Without captions: partner on 1 to 4, HandsRow 5, sides
// on 5 to 8, bottom on 9 to 12.
int THandRecordLayout::FillEntireHand(TFillRecord& Game, const QStringList& Notes, const QString& LayoutID) {
  // Loads the seats only when seat 0 exists.
  if (Seats[0]) LoadSeatsFromGame(Game);
  FillCards(Game);
  const int T = TopRow;
  const bool captions = options_.Names || options_.ShowHCP;
  const int E = captions ? 0 : 1;
  const int C = captions ? 1 : 0;
  const int P = options_.Plays ? FillPlay(Game, T) : T;
  // The board data starts on the block's own row in every combination. The row above
  // it carries the page-break mark in column 0, and the labels of the board data are
  // the block's only texts in that column: moved up with the play's head (or with no
  // play at all) they overwrote the mark, and the printed page ran on over the next
  // deals and off the paper.
  const int U = T;
  FillBoardInfo(Game, U);
  // The block stacks its parts from the rows used: the partner's hand starts on the
  // board data's row, its caption line (when the hands have one) in the row above;
  // the side hands' suit rows are the compass's rows and the bottom hand starts under
  // it. With every combination this keeps the hands apart and on the sheet; with every
  // part shown it is the classic layout.
  const int partnerRow = std::max(U + E - 1, 0);
  HandsRow = partnerRow + 4 + 2 * C;
  FillCompass(Game, HandsRow, LayoutID);
  // The double-dummy table starts under the last play row, or under T when no play was written.
  const int D = FillDDTable(Game, P + 1);
  const int bottom = Game.BottomSeat & 3;
  const int partner = Partner(bottom);
  const int lho = NextSeat(bottom);
  const int rho = PrevSeat(bottom);
  FillHand(Game, partner, partnerRow, 6);
  FillHand(Game, lho, HandsRow - C, 1);
  FillHand(Game, rho, HandsRow - C, 10);
  TopRow = FillHand(Game, bottom, HandsRow + 4, 6);
  FillAuction(Game, Notes);
  // The block ends below whichever runs lower, the bottom hand with the auction or the
  // double-dummy table.
  return std::max(TopRow, D) + 2;
}

int THandRecordLayout::FillPlay(TFillRecord& Game, int T) {
  // One item or none means no card was played (the first item is the leader's letter), so nothing
  // is written and T comes back.
  if (Game.PlayItems.size() <= 1) return T;
  const int leader = SeatOfLetter(Game.PlayItems.first(), NextSeat(Game.DeclarerSeat & 3));
  std::array<int, 4> column{};
  // Columns 15 to 18 go to the seats in play order from the leader; e.g. leader 2 gives seat 2
  // column 15, seat 3 column 16, seat 0 column 17 and seat 1 column 18.
  for (int i = 0; i < 4; ++i) column[size_t((leader + i) & 3)] = 15 + i;
  // The seat names sit one row above T, never above row 0, and the player names when shown on T
  // itself.
  const int head = std::max(T - 1, 0);
  for (int seat = 0; seat < 4; ++seat) {
    const int c = column[size_t(seat)];
    sheet_.SetText(head, c, TrSeatNames[size_t(seat)]);
    sheet_.Cell(head, c).HAlign = HorizontalAlign::Center;
    sheet_.Cell(head, c).Font.Bold = true;
    sheet_.Cell(head, c).Font.Underline = !options_.Names;
    if (options_.Names) {
      sheet_.SetText(T, c, Game.Names[size_t(seat)]);
      sheet_.Cell(T, c).HAlign = HorizontalAlign::Center;
      sheet_.Cell(T, c).Font.Underline = true;
    }
  }
  // Without names the tricks start right under the seat names, since they are written from TopRow
  // + 1.
  if (!options_.Names) TopRow = head;
  QString badCard;
  int last = T;
  // When CheckPlay fails only the heads are written and T comes back.
  if (Game.CheckPlay(badCard, false)) {
    // The leader's letter counts as one item: 52 cards give (53 + 1) / 4 = 13 tricks, and 1 + 4 +
    // 2 items give 2 tricks, the second partly filled.
    const int tricks = std::min((int(Game.PlayItems.size()) + 1) / 4, 13);
    for (int j = 0; j < tricks; ++j) {
      const int row = TopRow + j + 1;
      sheet_.SetText(row, 14, QString::number(j + 1) + QLatin1Char('.'));
      sheet_.Cell(row, 14).HAlign = HorizontalAlign::Right;
      for (int seat = 0; seat < 4; ++seat) {
        const QString card = Game.PlayTable[size_t(j)][size_t(seat)];
        if (card.size() < 2) continue;
        const int c = column[size_t(seat)];
        WorksheetCell& cell = sheet_.Cell(row, c);
        cell.HAlign = HorizontalAlign::Center;
        // The card that led the trick is underlined.
        cell.Font.Underline = Game.TrickLeaders[size_t(j)] == seat;
        const int suit = SuitFromLetter(card.left(1).toUpper());
        // The rank as the hands show it: the language's honour letters and ten.
        const QString letter = card.mid(1, 1).toUpper();
        // The letter's place in the rank string plus 2 is the rank; e.g. 'T' at place 8 gives 10.
        // An unknown letter is shown as it stands.
        const int code = letter.isEmpty() ? -1 : int(QStringLiteral("23456789TJQKA").indexOf(letter.at(0)));
        const QString rank = code < 0 ? letter : RankTextOf(code + 2, CurrentLanguage);
        if (suit == diamond || suit == heart) {
          sheet_.SetRuns(row, c, {{SuitSymbols[size_t(suit)], kRed}, {rank, QColor()}});
        } else {
          sheet_.SetText(row, c,
                         (suit >= club && suit <= spade ? SuitSymbols[size_t(suit)] : card.left(1)) + rank);
          cell.Font.Size = 9;
        }
      }
      last = row;
    }
  }
  return last;
}

// Fills four rows from U: bold labels in columns 0 and 10 and left-aligned values in columns 4 and
// 12, all at size 9.
void THandRecordLayout::FillBoardInfo(const TFillRecord& Game, int U) {
  if (!options_.Info) return;
  const auto label = [this](int Row, int Column, const QString& Text) {
    sheet_.SetText(Row, Column, Text);
    SetFont(sheet_, Row, Column, 9, true);
  };
  const auto value = [this](int Row, int Column, const QString& Text) {
    sheet_.SetText(Row, Column, Text);
    SetFont(sheet_, Row, Column, 9);
    sheet_.Cell(Row, Column).HAlign = HorizontalAlign::Left;
  };
  // The empty value sets the cell's font and alignment first; the runs then replace its text.
  const auto markup = [this, &value](int Row, int Column, const QString& Text) {
    value(Row, Column, QString());
    sheet_.SetRuns(Row, Column, RedSuitRuns(ContractMarkupText(Text)));
  };
  label(U, 0, words_.Board);
  value(U, 4, Game.Board);
  label(U, 10, words_.Result);
  // A result of "-" and a score of "?" leave their value cells empty.
  if (Game.ResultText != QStringLiteral("-"))
    markup(U, 12, Game.ResultText);
  else
    value(U, 12, QString());
  label(U + 1, 0, words_.Dealer);
  value(U + 1, 4, Game.Dealer);
  label(U + 1, 10, words_.Score);
  value(U + 1, 12, Game.Score != QStringLiteral("?") ? Game.Score : QString());
  label(U + 2, 0, words_.Vul);
  QString vul;
  // Vulnerability codes 0 to 3 are none, N-S, E-W and both; any other code shows "?".
  switch (Game.VulCode) {
    case 0: vul = words_.None; break;
    case 1: vul = words_.NS; break;
    case 2: vul = words_.EW; break;
    case 3: vul = words_.Both; break;
    default: vul = QStringLiteral("?");
  }
  value(U + 2, 4, vul);
  label(U + 2, 10, words_.Par);
  markup(U + 2, 12, Game.OptimumResult);
  const bool mp = Game.IsMPScoring();
  label(U + 3, 0, mp ? words_.MPs : words_.IMPs);
  // Matchpoint deals show the N-S percentage, the others the IMP value, both with two decimals.
  value(U + 3, 4, mp ? TwoDecimals(Game.PercentNS) + QStringLiteral(" %") : TwoDecimals(Game.IMPValue));
  label(U + 3, 10, words_.ParScore);
  value(U + 3, 12, SideScoreText(Game.OptimumScore, words_));
}

// Draws a box over rows R to R+3 and columns 6 to 8, merging the middle two rows of each column
// and framing the outer edge. The partner's letter goes on top, the bottom seat's below and the
// side seats' in the merged middle, red when vulnerable and green when not. With IDNo the deal's
// ID goes in the middle cell.
void THandRecordLayout::FillCompass(const TFillRecord& Game, int R, const QString& LayoutID) {
  for (int r = R; r <= R + 3; ++r)
    for (int c = 6; c <= 8; ++c) sheet_.Cell(r, c);
  for (int c = 6; c <= 8; ++c) sheet_.Merge(R + 1, c, R + 2, c);
  sheet_.Cell(R, 6).Borders = BorderTop | BorderLeft;
  sheet_.Cell(R, 7).Borders = BorderTop;
  sheet_.Cell(R, 8).Borders = BorderTop | BorderRight;
  sheet_.Cell(R + 1, 6).Borders = sheet_.Cell(R + 2, 6).Borders = BorderLeft;
  sheet_.Cell(R + 1, 8).Borders = sheet_.Cell(R + 2, 8).Borders = BorderRight;
  sheet_.Cell(R + 3, 6).Borders = BorderLeft | BorderBottom;
  sheet_.Cell(R + 3, 7).Borders = BorderBottom;
  sheet_.Cell(R + 3, 8).Borders = BorderRight | BorderBottom;
  const int bottom = Game.BottomSeat & 3;
  // The code is masked to 0 to 3, so any value selects one of the four states.
  const TVul vul = TVul(Game.VulCode & 3);
  const QColor red(0xff, 0, 0), green(0, 0x80, 0);
  // The bottom seat and its partner share a colour, as do the two side seats, which take the
  // colour of the seat after the bottom.
  const QColor ours = IsVulnerable(vul, bottom) ? red : green;
  const QColor theirs = IsVulnerable(vul, NextSeat(bottom)) ? red : green;
  const auto letter = [this](int Row, int Column, int Seat, const QColor& Color, bool Middle) {
    sheet_.SetText(Row, Column, TrSeatLetters[size_t(Seat)]);
    WorksheetCell& cell = sheet_.Cell(Row, Column);
    cell.Font.Bold = true;
    cell.Font.Color = Color;
    cell.HAlign = HorizontalAlign::Center;
    if (Middle) cell.VAlign = VerticalAlign::Center;
  };
  letter(R, 7, Partner(bottom), ours, false);
  letter(R + 3, 7, bottom, ours, false);
  letter(R + 1, 6, NextSeat(bottom), theirs, true);
  letter(R + 1, 8, PrevSeat(bottom), theirs, true);
  sheet_.Cell(R + 1, 8).HAlign = HorizontalAlign::Left;
  if (options_.IDNo) {
    sheet_.SetText(R + 1, 7, QStringLiteral("#") + LayoutID);
    WorksheetCell& cell = sheet_.Cell(R + 1, 7);
    cell.Font.Bold = true;
    cell.Font.Size = 14;
    cell.HAlign = HorizontalAlign::Center;
    cell.VAlign = VerticalAlign::Center;
  }
}

int THandRecordLayout::FillDDTable(const TFillRecord& Game, int R) {
  // Nothing is written and R comes back when the table is off or the deal has none.
  if (!options_.DD || Game.OptimumResultTable.isEmpty()) return R;
  const int H = R + 1;
  // The language's seat letters: a seat name's first character is not always its
  // letter (Polish, for one), and in a right-to-left language it is a direction mark.
  const auto sideLabel = [](int A, int B) { return TrSeatLetters[size_t(A)] + TrSeatLetters[size_t(B)]; };
  for (const auto& [column, text] :
       {std::pair{16, sideLabel(North, South)}, std::pair{17, sideLabel(East, West)}}) {
    sheet_.SetText(H, column, text);
    WorksheetCell& cell = sheet_.Cell(H, column);
    cell.Font.Bold = cell.Font.Underline = true;
    cell.HAlign = HorizontalAlign::Center;
  }
  // Column 18 gets one caption word a row, from the row under the heads.
  for (int i = 0; i < words_.DDTWords.size(); ++i) sheet_.SetText(H + 1 + i, 18, words_.DDTWords.at(i));
  const auto sideText = [&Game](int Strain, int A, int B) {
    const int a = Game.DDTable[size_t(A)][size_t(Strain)];
    const int b = Game.DDTable[size_t(B)][size_t(Strain)];
    // One number when both seats of a side take the same tricks; e.g. North 9 and South 8 give "9
    // - 8".
    return a == b ? QString::number(a) : QString::number(a) + QStringLiteral(" - ") + QString::number(b);
  };
  // The strain rows run NT, spades, hearts, diamonds, clubs, on rows H+1 to H+5.
  static const int kStrains[] = {NT, spade, heart, diamond, club};
  for (int i = 0; i < 5; ++i) {
    const int row = H + 1 + i;
    const int strain = kStrains[i];
    WriteStrainCell(row, 15, strain);
    sheet_.Cell(row, 15).HAlign = HorizontalAlign::Right;
    sheet_.SetText(row, 16, sideText(strain, North, South));
    sheet_.Cell(row, 16).HAlign = HorizontalAlign::Center;
    sheet_.SetText(row, 17, sideText(strain, East, West));
    sheet_.Cell(row, 17).HAlign = HorizontalAlign::Center;
  }
  // H + 5 is the last strain row.
  return H + 5;
}

void THandRecordLayout::WriteStrainCell(int Row, int Column, int Strain) {
  const QString letter = Strain == NT ? QStringLiteral("NT") : StrainLetters[size_t(Strain)];
  // A leading blank goes in with the strain letter or "NT", and ImportedBidToDisplay turns it into
  // the symbol written in the cell.
  sheet_.SetText(Row, Column, ImportedBidToDisplay(QStringLiteral(" ") + letter, true));
  WorksheetCell& cell = sheet_.Cell(Row, Column);
  cell.Font.Bold = true;
  // NT's symbol gets the smaller font, 8 against 10.
  cell.Font.Size = Strain == NT ? 8 : 10;
  // The colour table, four-colour or two-colour, is read with the strain as index and holds BGR
  // values.
  cell.Font.Color = FromBGR(options_.FourColors ? SuitColors4[size_t(Strain)] : SuitColors2[size_t(Strain)]);
}

int THandRecordLayout::FillHand(const TFillRecord& Game, int Seat, int Row, int Column) {
  // The caption is "name - points", the name alone, or the points followed by the HCP word.
  if (options_.Names || options_.ShowHCP) {
    const QString name = Game.Names[size_t(Seat)];
    const QString points = QString::number(hcp_[size_t(Seat)]);
    QString caption;
    if (options_.Names && options_.ShowHCP)
      caption = name + QStringLiteral(" - ") + points;
    else if (options_.Names)
      caption = name;
    else
      caption = points + QLatin1Char(' ') + words_.HCP;
    sheet_.SetText(Row, Column, caption);
    sheet_.Cell(Row, Column).Font.Bold = true;
    sheet_.Cell(Row, Column).Font.Color = QColor(0, 0x40, 0x40);
    ++Row;
  }
  // Suits run from spades down to clubs, one row each; the return value is the row under the
  // clubs, e.g. row 5 with a caption gives caption 5, suits 6 to 9 and 10.
  for (int suit = spade; suit >= club; --suit, ++Row) {
    WriteStrainCell(Row, Column, suit);
    sheet_.SetText(Row, Column + 1, cardTexts_[size_t(Seat)][size_t(suit)]);
    SetFont(sheet_, Row, Column + 1, 9);
  }
  return Row;
}

void THandRecordLayout::FillAuction(const TFillRecord& Game, const QStringList& Notes) {
  // The first call item is the dealer's letter, so one item or none means no auction to write.
  if (!options_.Bids || Game.AuctionCalls.size() <= 1) return;
  const int bottom = Game.BottomSeat & 3;
  std::array<int, 4> column{};
  // The bottom seat's column comes last, so each auction row ends with its call.
  column[size_t(NextSeat(bottom))] = 1;
  column[size_t(Partner(bottom))] = 4;
  column[size_t(PrevSeat(bottom))] = 7;
  column[size_t(bottom)] = 10;
  // The auction head goes one row below the bottom hand.
  ++TopRow;
  for (int seat = 0; seat < 4; ++seat) {
    const int c = column[size_t(seat)];
    sheet_.SetText(TopRow, c, TrSeatNames[size_t(seat)]);
    sheet_.Cell(TopRow, c).Font.Bold = true;
    sheet_.Cell(TopRow, c).Font.Underline = !options_.Names;
  }
  if (options_.Names) {
    ++TopRow;
    for (int seat = 0; seat < 4; ++seat) {
      const int c = column[size_t(seat)];
      sheet_.SetText(TopRow, c, ShortenName(Game.Names[size_t(seat)]));
      sheet_.Cell(TopRow, c).Font.Underline = true;
    }
  }
  ++TopRow;
  // The first item names the seat that calls first, with the deal's dealer when it matches no seat
  // letter.
  int seat = SeatOfLetter(Game.AuctionCalls.first(), Game.DealerSeat & 3);
  for (int i = 1; i < Game.AuctionCalls.size(); ++i) {
    WriteCall(TopRow, column[size_t(seat)], Game.AuctionCalls.at(i));
    // A new row starts after each of the bottom seat's calls, but not after the last call, so no
    // empty row follows the auction.
    if (seat == bottom && i + 1 < Game.AuctionCalls.size()) ++TopRow;
    seat = NextSeat(seat);
  }
  // Each note takes a row of its own in column 1 under the auction.
  for (const QString& note : Notes) {
    ++TopRow;
    sheet_.SetRuns(TopRow, 1, RedSuitRuns(NoteText(note)));
  }
}

void THandRecordLayout::WriteCall(int Row, int Column, const QString& Call) {
  const QString text = CallDisplayText(Call);
  const QChar strain = Call.size() > 1 ? Call.at(1) : QChar();
  // Every call that is not a pass, double, redouble or all-pass is treated as a bid.
  const bool bid = !Call.startsWith(QStringLiteral("Pass")) && !Call.startsWith(QLatin1Char('X')) &&
                   Call != QStringLiteral("AP") && Call != QStringLiteral("D") && Call != QStringLiteral("R");
  // A diamond or heart bid is written as level, red symbol, then the text from '(' on; e.g.
  // "2H=3=" gives "2", a red heart and "(3)".
  if (bid && (strain == QLatin1Char('D') || strain == QLatin1Char('H'))) {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    QList<TextRun> runs{{text.left(1), QColor()}, {strain == QLatin1Char('D') ? kDiamond : kHeart, kRed}};
    if (open >= 0) runs.append({text.mid(open), QColor()});
    sheet_.SetRuns(Row, Column, runs);
  } else {
    sheet_.SetText(Row, Column, text);
  }
}
