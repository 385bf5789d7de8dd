/*
 * Screen geometry and text for a four-seat card table; seat numbers are taken modulo 4, and seats
 * 1 and 3 are the side ones. TrickSpot and FaceDownRow place single cards and rows of backs.
 * FaceUpLayout gives each card a position: side hands take one row per suit and top or bottom
 * hands one overlapped line. SlidePosition interpolates moving cards, and the text helpers turn
 * trick counts and rank bitmasks into strings and back.
 */
#include "controls/table_layout.h"

#include "core/screen_helpers.h"
#include "core/translations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// lround rounds halves away from zero.
int Round(double v) { return int(std::lround(v)); }

bool IsSide(int position) { return position == 1 || position == 3; }

}  // namespace

QPoint TrickSpot(const QRect& Table, QSize Card, int Position) {
  const int W = Card.width(), H = Card.height();
  // Two card heights with three gaps, three widths with four. A 300 by 200 table with 60 by 80
  // cards gives gy 13 and gx 30, so seat 1 starts 210 pixels right of the table's left edge.
  const int gy = (Table.height() - 2 * H) / 3;
  const int gx = (Table.width() - 3 * W) / 4;
  const int middleLeft = Table.left() + (Table.width() - W) / 2;
  const int middleTop = Table.top() + (Table.height() - H) / 2;
  switch (Position & 3) {
    case 0: return {middleLeft, Table.top() + gy + 2};
    case 1: return {Table.left() + Table.width() - W - gx, middleTop};
    case 2: return {middleLeft, Table.top() + H + 2 * gy};
    default: return {Table.left() + gx, middleTop};
  }
}

TCardRow FaceDownRow(int Position, const QRect& HandPanel, const QRect& Table, QSize Card, int ScreenPct,
                     int TotalCards) {
  // Cards overlap by a step scaled with the screen zoom.
  const int s = ScaleForZoom(9, ScreenPct);
  const int W = Card.width();
  TCardRow row;
  row.First.setY(HandPanel.top());
  switch (Position & 3) {
    case 1:
      row.First.setX(HandPanel.left());
      row.Step = {0, s};
      break;
    case 3:
      // Against the table's left edge, so the column of backs sits beside the trick.
      row.First.setX(Table.left() - W - s - 2);
      row.Step = {0, s};
      break;
    default:
      // The row spans W + (TotalCards - 1) * s; with W 60, s 9 and 13 cards it is 168 wide,
      // starting 66 pixels in on a 300 wide table.
      row.First.setX(Table.left() + (Table.width() - (W - s + TotalCards * s)) / 2);
      row.Step = {s, 0};
      break;
  }
  return row;
}

std::vector<std::optional<QPoint>> FaceUpLayout(const TFaceUpHand& Hand) {
  const int W = Hand.Card.width(), H = Hand.Card.height();
  const int style = std::clamp(Hand.Style, 1, 3);
  const bool side = IsSide(Hand.Position);
  const QRect& panel = Hand.HandPanel;
  const QRect& table = Hand.Table;

  // p is the step between overlapping cards and g an extra margin; with W 60 and style 1, p is 14
  // and g is 19.
  int p = Round(W * (style == 1 ? 0.24 : style == 2 ? 0.29 : 0.31));
  const int g = Round(W * (style == 3 ? 0.05 : 0.31));
  // longest starts at 4, so short hands never make the row narrower.
  int longest = 4, held = 0, total = 0;
  for (int length : Hand.Lengths) {
    longest = std::max(longest, length);
    held += length > 0 ? 1 : 0;
    total += length;
  }
  // With longest 7 in the example above, r = 6 * 14 + 60 + 19 = 163.
  int r = std::max(longest - 1, 4) * p + W + g;
  if (side && r >= panel.width()) {
    // A long suit on a side: squeeze the overlap until the row fits the panel.
    p -= Round(double(r - panel.width()) / (longest - 1));
    r = std::max(longest - 1, 4) * p + W + g;
  }

  int startX = 0, top = 0;
  const int rowGap = (table.height() - H) / 3;
  if (side) {
    // The first suit change moves down one row gap, onto the panel's top.
    top = panel.top() - rowGap;
    startX = Hand.Position == 1 ? Round(panel.left() - p * 0.25)
                                : Round(panel.left() + std::max(panel.width() - r, 0) + p * 0.06);
  } else {
    top = panel.top();
    // Top and bottom hands use one line: every card's step, plus one step per extra suit unless
    // style 3.
    r = (total - 1) * p + W;
    if (style != 3) r += (held - 1) * p;
    if (table.width() < r) {
      // Wider than the table: a little more overlap, and the row ends at the
      // table's right edge without starting left of its own panel.
      const int oldP = p;
      p = Round(p * 0.97);
      r -= (oldP - p) * (total - 1 + (style != 3 ? held - 1 : 0));
      startX = std::max(panel.left(), table.left() + table.width() - r);
    } else {
      startX = table.left() + (table.width() - r) / 2;
    }
    // Every suit, the first included, opens with one extra step (style 3
    // excepted); this takes the first one back.
    startX -= Round(p * (style == 3 ? 0.1 : 1.12));
  }

  std::vector<std::optional<QPoint>> at(Hand.Suits.size());
  int x = startX;
  int previous = -1;
  for (size_t i = 0; i < Hand.Suits.size(); ++i) {
    const int suit = Hand.Suits[i];
    // Entries with no valid suit keep an empty position.
    if (suit < 0 || suit > 3) continue;
    if (suit != previous) {
      if (side) {
        x = startX;
        top += rowGap;
      } else if (style != 3) {
        x += p;
      }
    }
    at[i] = QPoint(x, top);
    const int length = Hand.Lengths[size_t(suit)];
    // On a side, a long suit that is not the longest spreads over the panel: with panel 150, W 60
    // and length 8 the step is 86 / 7 = 12.
    if (side && length > 6 && length != longest)
      x += (panel.width() - W - 4) / (length - 1);
    else
      x += p;
    previous = suit;
  }
  return at;
}

QPoint SlidePosition(QPoint From, QPoint To, int Step, int Steps) {
  // From (0,0) to (100,50) in 4 steps, step 1 gives (25,13), since 12.5 rounds up.
  if (Steps <= 0 || Step >= Steps) return To;
  return {From.x() + Round(double(Step) * (To.x() - From.x()) / Steps),
          From.y() + Round(double(Step) * (To.y() - From.y()) / Steps)};
}

int HandGridColumnWidth(int Longest, bool WithTrickCounts) {
  if (Longest <= 7) return WithTrickCounts ? 28 : 19;
  if (Longest == 8) return WithTrickCounts ? 23 : 19;
  if (Longest == 9) return WithTrickCounts ? 20 : 17;
  if (Longest <= 13) return WithTrickCounts ? 18 : 15;
  return WithTrickCounts ? 16 : 15;
}

QString TrickCountText(int Tricks) {
  static const char16_t kDigits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
  // 99 gives empty text, 0 a single mark and anything below -9 a single symbol.
  if (Tricks == 99) return {};
  if (Tricks == 0) return QStringLiteral("˭");
  if (Tricks < -9) return QStringLiteral("∞");
  QString text;
  if (Tricks < 0) text += QChar(u'⁻');
  // Each decimal digit is replaced by its entry in kDigits, indexed by digit value, after a
  // leading minus mark for negatives.
  for (QChar c : QString::number(std::abs(Tricks))) text += QChar(kDigits[c.unicode() - u'0']);
  return text;
}

QStringList RankTexts(int32_t Mask, TLang Language) {
  QStringList texts;
  // Only bits 2 to 14 are read, from highest rank down; other bits are ignored.
  for (int rank = 14; rank >= 2; --rank)
    if (Mask & (1 << rank)) texts << RankTextOf(rank, Language);
  return texts;
}

QString RanksToLocalText(int32_t Mask, TLang Language) { return RankTexts(Mask, Language).join(QString()); }

int RankOfChar(QChar Ch, TLang Language) {
  if (Ch >= QLatin1Char('2') && Ch <= QLatin1Char('9')) return Ch.unicode() - u'0';
  // A ten written "10" is known by its first character, as a hand's cell shows it.
  const QString ten = TenTextOf(Language);
  if (Ch == QLatin1Char('T') || Ch == ten.at(0)) return 10;
  const QString letters = HonourLettersOf(Language);
  const int at = int(letters.indexOf(Ch, 0, Qt::CaseSensitive));
  // A character at index 3 of the honour letters gives rank 14; anything unknown gives 0.
  return at < 0 ? 0 : 11 + at;
}
