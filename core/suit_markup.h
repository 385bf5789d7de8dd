// Suit markup: display texts carry a strain symbol as "!" plus a strain letter
// ("4!S", "3!N"), so they can be stored as plain text. This header holds the pure text
// side (symbols, colours, marking calls, plain-text conversion); drawing and measuring
// of marked texts live in core/suit_markup_paint.h.
#pragma once

#include "core/bridge_types.h"
#include "core/color.h"

#include <QString>
#include <cstdint>

// Zoom percentage (added to 100) for the small vertical offsets of drawn symbols.
// 0 at start-up; nothing in the program changes it.
extern int32_t SymbolZoom;
// SymbolZoom back at 0.
void ResetSuitMarkupGlobals();

// Colour values are $00BBGGRR (blue in the high byte), as everywhere in the program.
inline constexpr TColor kStrainColorBlack = 0x000000;
inline constexpr TColor kStrainColorRed = 0x221CA9;      // diamonds and hearts
inline constexpr TColor kStrainColorNoTrump = 0xA70000;  // dark blue
inline constexpr TColor kStrainColorOther = 0x800080;    // purple: not a strain

// The symbol of a strain: the Unicode suit symbol for 0..3; for 4 the no-trump text of
// the interface language ("SA", "Sz" or "NT"). Any other value gives an empty text.
QString StrainSymbol(int strain);

// The colour of a strain symbol ($00BBGGRR); purple for anything but 0..4.
TColor StrainColor(uint8_t strain);

// A call or contract text with a suit marker after its first character ("1S" -> "1!S",
// "3NT" -> "3!NT"). Empty stays empty; a text beginning with "P" becomes TrPass; a text
// that already holds "!" is returned unchanged.
QString MarkBidSuit(const QString& text);

// Suit markup ("!" or "@" with c, d, h, s in either case) turned into suit symbols,
// "!N" and "!NT" into "NT", "\nt " and "\n " into "\NT ". For clipboard and plain exports.
QString MarkupToPlain(const QString& text);

// A comment's suit markup as the drawing reads it: "@" before c, d, h or s (either
// case), as the chat lines of hand histories write it ("safety play @H to 7"),
// becomes "!". For drawing only: stored texts keep what they were given. An "@" right
// after a letter belongs to an address ("joe@club.org") and stays.
QString CommentMarkup(const QString& text);

// Position (from 1) of the first "!" followed by a strain character; 0 when none.
int NextSuitMarker(const QString& text);
