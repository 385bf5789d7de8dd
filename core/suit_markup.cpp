#include "core/suit_markup.h"

#include "core/translations.h"

int32_t SymbolZoom = 0;

void ResetSuitMarkupGlobals() { SymbolZoom = 0; }

namespace {

constexpr TLang kHungarian = 22;

}  // namespace

QString StrainSymbol(int strain) {
  if (strain >= club && strain <= spade) return SuitSymbols[strain];
  if (strain != NT) return {};
  // The no-trump word of the catalogue in force ("БК", "BA", "UT"...), else the
  // program's own.
  if (const TTextCatalogue* catalogue = CurrentCatalogue()) {
    const QString own = catalogue->Lookup(QStringLiteral("texts.s_nt"));
    if (!own.isEmpty()) return own;
  }
  if (IsSANTLanguage(CurrentLanguage)) return QStringLiteral("SA");
  if (CurrentLanguage == kHungarian) return QStringLiteral("Sz");
  return QStringLiteral("NT");
}

TColor StrainColor(uint8_t strain) {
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
  // A first character outside the basic plane is two UTF-16 units: the marker goes after
  // both, or the text would hold half a character that cannot be written as UTF-8.
  const qsizetype first =
      text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
  return text.left(first) + u'!' + text.mid(first);
}

QString MarkupToPlain(const QString& text) {
  // One pass gives what replacing each pattern in turn over the whole text would: no
  // replacement produces or breaks another's pattern.
  QString s;
  s.reserve(text.size() + 8);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
    if (c == u'!' || c == u'@') {
      const int suit = QStringLiteral("CDHS").indexOf(next.toUpper());
      if (suit >= 0 && next.unicode() < 128) {
        s += SuitSymbols[suit];
        ++i;
        continue;
      }
      if (c == u'!' && next == u'N') {
        // MarkBidSuit writes "3!NT": that too is "3NT", not "3NTT".
        s += QStringLiteral("NT");
        i += i + 2 < n && text.at(i + 2) == u'T' ? 2 : 1;
        continue;
      }
    } else if (c == u'\\' && next == u'n') {
      // Comment texts escape no trump as "\nt " or "\n "; the viewer reads only "\NT ".
      if (text.mid(i + 1, 3) == QStringLiteral("nt ")) {
        s += QStringLiteral("\\NT ");
        i += 3;
        continue;
      }
      if (text.mid(i + 1, 2) == QStringLiteral("n ")) {
        s += QStringLiteral("\\NT ");
        i += 2;
        continue;
      }
    }
    s += c;
  }
  return s;
}

QString CommentMarkup(const QString& text) {
  const auto isSuit = [](QChar c) {
    return c.unicode() < 128 && QStringLiteral("CDHS").contains(c.toUpper());
  };
  QString s = text;
  for (qsizetype i = 0; i + 1 < s.size(); ++i) {
    if (s.at(i) != u'@' || !isSuit(s.at(i + 1))) continue;
    // The suit letter of a marker just before ("@h@s", "!h@s") is no word.
    const bool afterWord =
        i > 0 && s.at(i - 1).isLetter() && !(i > 1 && s.at(i - 2) == u'!' && isSuit(s.at(i - 1)));
    if (!afterWord) s[i] = u'!';
  }
  return s;
}

int NextSuitMarker(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) == u'!' && StrainFromChar(text.mid(i + 1, 1)) < NoBid) return int(i) + 1;
  }
  return 0;
}
