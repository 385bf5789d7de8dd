/*
 * Builds one deck-card button: it clamps suit and rank, names the button from the strain letter
 * and rank character, captions it with "!" before that name, and places itself in its parent's
 * grid.
 */
#include "controls/card_button.h"

#include "core/bridge_types.h"

#include <algorithm>

TCardButton::TCardButton(QWidget* AOwner, int ASuit, int ARank) : TPanelButton(AOwner) {
  ASuit = std::clamp(ASuit, 0, 3);
  ARank = std::clamp(ARank, 0, 14);
  Suit = uint8_t(ASuit);
  Rank = uint8_t(ARank);
  resize(41, 26);
  SetRounding(1);
  DealtTo = 4;
  SetBevelWidth(3);
  SetFont(TFont(QStringLiteral("Arial"), 10, 0x000000));
  SetColor(0xFFFFFF);
  SetDisableColor(0xF0F0F0);
  static const QString kRankChars = QStringLiteral("0X23456789TJQKA");
  const QString name = StrainLetters[size_t(ASuit)] + kRankChars.at(ARank);
  setObjectName(name);
  SetCaption(u'!' + name);
  Tag = 2;
  if (QWidget* parent = parentWidget()) {
    // The spare width is split into five gaps round four columns, so a parent 209 wide with
    // 41-wide cards gets gx = (209 − 164) / 5 = 9; suit 3 takes column 0.
    const int gx = (parent->width() - 4 * width()) / 5;
    const int gy = (parent->height() - 16 * height()) / 17 - 1;
    move(gx + (width() + gx) * (3 - ASuit) + 2, (height() + gy) * (13 - ARank) + 63);
  }
}
