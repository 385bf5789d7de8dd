#include "core/suit_markup.h"

int32_t SymbolZoom = 0;

namespace {

constexpr TLang kHungarian = 22;

}  // namespace

QString StrainSymbol(int strain) {
  if (strain >= club && strain <= spade) return SuitSymbols[strain];
  if (strain != NT) return {};
  if (IsSANTLanguage(CurrentLanguage)) return QStringLiteral("SA");
  if (CurrentLanguage == kHungarian) return QStringLiteral("Sz");
  return QStringLiteral("NT");
}

uint32_t StrainColor(uint8_t strain) {
  switch (strain) {
    case club: return kStrainColorBlack;
    case diamond: return kStrainColorRed;
    case heart: return kStrainColorRed;
    case spade: return kStrainColorBlack;
    case NT: return kStrainColorNoTrump;
    default: return kStrainColorOther;
  }
}

QString MarkBidSuit(const QString& text) {
  if (text.isEmpty()) return text;
  if (text.startsWith(u'P')) return TrPass;
  if (text.contains(u'!')) return text;
  return text.left(1) + u'!' + text.mid(1);
}

QString MarkupToPlain(const QString& text) {
  if (text.isEmpty()) return text;
  QString s = text;
  for (const QChar marker : {QChar(u'@'), QChar(u'!')}) {
    for (int suit = club; suit <= spade; ++suit) {
      const QString letter = StrainLetters[suit];
      s.replace(marker + letter, SuitSymbols[suit]);
      s.replace(marker + letter.toLower(), SuitSymbols[suit]);
    }
  }
  // MarkBidSuit writes "3!NT"; replacing only "!N" would leave "3NTT".
  s.replace(QStringLiteral("!NT"), QStringLiteral("NT"));
  s.replace(QStringLiteral("!N"), QStringLiteral("NT"));
  // Comment texts escape no trump as "\nt " or "\n "; the viewer reads only "\NT ".
  s.replace(QStringLiteral("\\nt "), QStringLiteral("\\NT "));
  s.replace(QStringLiteral("\\n "), QStringLiteral("\\NT "));
  return s;
}

int NextSuitMarker(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) == u'!' && StrainFromChar(text.mid(i + 1, 1)) < NoBid) return int(i) + 1;
  }
  return 0;
}
