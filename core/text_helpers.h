// Small text routines shared by the deal-file code, the importers, the reports and
// the INI engine. They keep no state. A "character" here is what the user sees as one
// (a grapheme cluster), so no routine ever hands back half of a character.
#pragma once

#include "core/color.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// Every occurrence of OldPattern, case-sensitive. An empty OldPattern changes nothing.
QString ReplaceAll(const QString& S, const QString& OldPattern, const QString& NewPattern);

// At least Digits digits, zero-padded like "%.*d": ZeroPadded(7, 3) is "007", ZeroPadded(-7, 3) "-007".
QString ZeroPadded(int Value, int Digits);

// A tag value that stands for nothing: empty or "?".
bool NoValue(const QString& S);

// Line I of Lines; empty outside the list.
QString LineAt(const QStringList& Lines, qsizetype I);

// The non-empty parts of S between delimiters, in order.
QStringList SplitText(QChar Delimiter, const QString& S);

// Position (from 1, in QString units as QString::mid counts) of the last occurrence of Sub
// in S; 0 when there is none or Sub is empty.
int LastPos(const QString& Sub, const QString& S);

// S with its characters in reverse order; combining marks and surrogate pairs stay whole.
QString ReverseText(const QString& S);

// A name of at most 24 characters unchanged; a longer one cut to its last 24 characters
// and then, when those hold a blank, to the text after the first blank.
QString ShortenName(const QString& S);

// A text joined from pieces that is shown left to right in every language, Hebrew too:
// the pieces in the order given, each right-to-left piece (a Hebrew seat name or player
// name) still read right to left inside. Without help the drawing takes a text whose first
// letter is Hebrew for a right-to-left line and turns the blanks, dashes, brackets and
// digits between the pieces around; a left-to-right mark after each right-to-left piece
// and one at the start keep them in place. Pieces without right-to-left letters are
// joined as they are, so other languages get the plain text.
QString LeftToRightJoin(const QStringList& Pieces);

// A piece of a file's content as a message quotes it: at most MaxLines lines of at
// most MaxColumns characters each, a cut marked with "...". A character that is no
// text (a control character, a byte the decoding could not read, a private or
// unassigned code) is shown as an escape, \x00 or \u{FFFD}, so that a binary file
// read as text can neither fill the screen nor draw garbage in a message box. Every
// message that quotes what a file holds passes that piece through here.
QString QuotedFileText(QStringView Text, int MaxLines = 2, int MaxColumns = 72);

// The first Shown items joined with ", ", and how many more there are ("... and 980
// more."): a message that names the games or boards of a fault names no more than a
// reader takes in.
QString FirstOfList(const QStringList& Items, qsizetype Shown);

// A set of bytes: bit C mod 32 of word C div 32.
using TByteSet = std::array<uint32_t, 8>;
TByteSet MakeByteSet(const QByteArray& members);
bool IsInSet(uint8_t C, const TByteSet& Set);

// A - B when positive, else 0 (computed without overflow).
int PositiveDiff(int A, int B);

// Screen texts in the user's locale, no thousands separators: "##0.00" and "##0.00%".
// Negate turns X into -X (never a "-0.00"); Complement turns X into 100 - X.
QString FormatTwoDecimals(double X, bool Negate);
QString FormatPercent(double X, bool Complement);

// RRGGBB without "#" to a colour $00BBGGRR. White ($FFFFFF) for a text shorter than
// four characters and for any text that is not six hexadecimal digits.
TColor HexToColor(const QString& S);
