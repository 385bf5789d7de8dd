// A label whose caption may hold suit markup ("4!S N") and several lines (separated
// by the character 22). It paints the caption itself, line by line, with coloured
// suit symbols, left-aligned, right-aligned or centred, and can wrap a long caption
// at blanks or only after commas. The main window shows contracts, the par contract
// and play messages in such labels.
#pragma once

#include "controls/control_font.h"

#include <QString>
#include <QWidget>

class TBridgeLab : public QWidget {
  Q_OBJECT

 public:
  // The line break of captions.
  static constexpr QChar LineBreak = QChar(22);

  // AOwner becomes the label's parent.
  explicit TBridgeLab(QWidget* AOwner = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  // 0 left, 1 right, 2 centred.
  int Alignment() const { return FAlignment; }
  void SetAlignment(int Value);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // With ParentColor the parent's own background shows behind the caption.
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  // Owners set these before the caption; changing them does not repaint.
  bool WordWrap = false;
  bool RightAdj = false;  // kept with the form; nothing reads it
  bool CommaOnly = false;
  bool AutoSize = false;

  // The caption as painted: wrapped to Width div 9 characters a line when WordWrap
  // is set, lines separated by LineBreak.
  QString DisplayText() const;
  // Breaks Text into lines of at most MaxCol characters, after a blank (or, with
  // CommaOnly, only after a comma), joined with LineBreak. A word longer than a line
  // stays whole on a line of its own.
  static QString WrapText(const QString& Text, int MaxCol, bool CommaOnly);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString FCaption;
  int FAlignment = 0;
  TFont FFont;
  TColor FColor = 0xF0F0F0;
  bool FParentColor = true;
};
