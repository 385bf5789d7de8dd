// Several values in one INI value: a comma-separated list (TCommaList) and the nine
// elements of a font (TCommaFont).
#pragma once

#include "core/color.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// An integer as settings texts hold it: optional sign, then decimal digits, or "$" (or a
// leading "0x") and up to eight hexadecimal digits. Nothing for any other text, and for
// a decimal outside 32-bit signed; hexadecimal spans all 32 bits ($FFFFFFFF is -1).
std::optional<int32_t> ParseIniInteger(QStringView Text);

// A colour's text in the settings file: "$" and eight upper-case hexadecimal digits.
QString ColorToText(TColor Color);
// "$" hexadecimal (also "0x") or decimal; nothing for any other text.
std::optional<TColor> TextToColor(const QString& Text);

class TCommaList {
 public:
  TCommaList() = default;
  explicit TCommaList(const QString& Text) { SetCommaText(Text); }

  // Elements separated by ","; an element holding a blank, a control character, a comma
  // or a double quote is written in double quotes with inner quotes doubled. On reading,
  // blanks outside quotes separate elements too, and a trailing "," adds an empty one.
  QString CommaText() const;
  void SetCommaText(const QString& Text);

  int Count() const { return int(FElements.size()); }
  const QStringList& Elements() const { return FElements; }

  // Empty past the last element.
  QString Element(int Index) const;
  // Pads the list with empty elements until Index exists.
  void SetElement(int Index, const QString& Value);
  // Decimal or "$" hexadecimal; -1 when the element is no number.
  int32_t IntegerElement(int Index) const;
  void SetIntegerElement(int Index, int32_t Value);
  // True only for the exact text "True".
  bool BoolElement(int Index) const;
  void SetBoolElement(int Index, bool Value);
  // Hexadecimal first, so "12" is 18; when that fails (or gives $FFFFFFFF), as a
  // decimal or "$" number; 0 when nothing reads.
  TColor ColorElement(int Index) const;
  void SetColorElement(int Index, TColor Value);

 private:
  QStringList FElements;
};

// Items as one TCommaList text.
QString CommaText(const QStringList& Items);

// A font stored as nine comma-separated elements: name, size in points, bold, italic,
// underline, strike-out ("True"/"False"), colour, character set (0..255) and pitch
// (0 default, 1 variable, 2 fixed).
struct TCommaFont {
  QString Name;
  int32_t Size = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TColor Color = 0;
  int32_t CharSet = 0;
  int32_t Pitch = 0;

  // The style bits: 0 bold, 1 italic, 2 underline, 3 strike-out.
  uint8_t FontStyle() const;
  void SetFontStyle(uint8_t Style);

  QString CommaText() const;
  // Nothing when the text has fewer than nine elements or a character set outside
  // 0..255; unreadable numbers read as TCommaList reads them.
  static std::optional<TCommaFont> FromCommaText(const QString& Text);

  friend bool operator==(const TCommaFont&, const TCommaFont&) = default;
};
