// A panel framed by a three-dimensional border in two shades of one base colour.
#pragma once

#include "core/color.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class TColorPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TColorPanel(QWidget* AOwner = nullptr);

  TColor BaseColor() const { return FBaseColor; }
  TColor LightColor() const { return FLightColor; }
  TColor DarkColor() const { return FDarkColor; }
  // Derives both frame shades from Value. The panel's own Color is left alone:
  // owners set it themselves.
  void SetBaseColor(TColor Value);

  // The background the frame surrounds.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);

  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);

  // Kept for owners that label the panel; the panel never draws it.
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value) { FCaption = Value; }

  // Each byte c of Color becomes Trunc((1 + Factor) * c) clamped to 0..255.
  static TColor Shade(TColor Color, double Factor);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor FBaseColor = 0;
  TColor FLightColor = 0;
  TColor FDarkColor = 0;
  TColor FColor = 0;
  int FBevelWidth = 1;
  QString FCaption;
};
