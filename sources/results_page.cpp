#include "sources/results_page.h"

#include "core/bids.h"
#include "core/scoring.h"
#include "core/web_fetch.h"

#include <QRegularExpression>
#include <algorithm>

QString TextOfTag(const QString& Line) {
  QString s = Line;
  const qsizetype lt = s.indexOf(u'<');
  const qsizetype gt = s.indexOf(u'>');
  if (lt >= 0 && (gt < 0 || lt < gt)) s = s.mid(lt + 1);
  const qsizetype close = s.indexOf(u'>');
  if (close < 0) return {};
  s = s.mid(close + 1);
  const qsizetype next = s.indexOf(u'<');
  return next < 0 ? QString() : s.left(next);
}

QString ContractFromCell(const QString& Cell) {
  const QString cell = Cell.trimmed();
  const qsizetype lt = cell.indexOf(u'<');
  if (lt < 0) return cell;
  const QString lower = cell.toLower();
  static const std::array<std::pair<const char*, QChar>, 4> suits{
      {{"spade", u'S'}, {"heart", u'H'}, {"diam", u'D'}, {"club", u'C'}}};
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
  static const QRegularExpression markup(QStringLiteral("<[^>]*>|&[a-z]+;"));
  plain.remove(markup);
  QString contract = cell.left(lt).trimmed() + strain;
  if (plain.contains(QLatin1String("xx")))
    contract += QLatin1String("XX");
  else if (plain.contains(u'x'))
    contract += u'X';
  return contract;
}

QString HandFromPageLine(const QString& Line) {
  QString line = Line;
  line.remove(QLatin1String("&mdash;"));
  QStringList suits;
  for (int i = 0; i < 4; ++i) {
    const qsizetype at = line.indexOf(QLatin1String("symbol"));
    if (at < 0) return {};
    line = line.mid(at + 8);
    QString suit = TextOfTag(line);
    suit.replace(QLatin1String("10"), QLatin1String("T"));
    suit.remove(u' ');
    suit.remove(QChar(0x2014));
    suits << suit;
  }
  return suits.join(u'.');
}

std::array<QString, 2> PairNamesFromText(const QString& Text) {
  const qsizetype dash = Text.indexOf(QLatin1String(" - "));
  QString rest = dash >= 0 ? Text.mid(dash + 3) : Text;
  if (rest.contains(QLatin1String(" &"))) rest.replace(u'&', u'-');
  const qsizetype split = rest.indexOf(QLatin1String(" - "));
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
  const int32_t score = (Declarer == East || Declarer == West) ? -NSScore : NSScore;
  int tricks = base;
  if (score >= 0) {
    const int32_t made = NSContractScore(ContractCode, North, base, vulnerable);
    const int strain = BidStrain(ContractCode);
    const int32_t step = redoubled ? 200 : doubled ? 100 : strain <= 1 ? 20 : 30;
    tricks = base + (score - made) / step;
  } else {
    int32_t s = -score;
    if (redoubled) s /= 2;
    int32_t under = 0;
    if (doubled || redoubled) {
      if (vulnerable)
        under = s == 200 ? 1 : s == 500 ? 2 : (s + 100) / 300;
      else
        under = s == 100 ? 1 : s == 300 ? 2 : (s + 400) / 300;
    } else {
      under = vulnerable ? s / 100 : s / 50;
    }
    tricks = base - under;
  }
  return std::clamp(tricks, 0, 13);
}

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
