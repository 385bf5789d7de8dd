// The program's push button: a rounded, bevelled face with an optional picture
// (glyph) and a caption of up to two centred lines that may hold suit markup.
// Pressing lowers the bevel and shifts face, glyph and caption down and right;
// releasing raises it again; a click emits clicked(). A highlighted button draws a
// frame round itself in ButtonFrameColor, ButtonFrameWidth wide.
#pragma once

#include "controls/control_font.h"

#include <QAbstractButton>
#include <QImage>
#include <functional>

// Zoom percentage (added to 100) by which buttons scale their small offsets, corners
// and glyphs; a dialog with its own zoom sets it while it is open and gives the old
// value back when it closes. 0 at start.
extern int32_t ButtonZoom;
// The highlight frame of the buttons; the main window sets them at start-up.
extern TColor ButtonFrameColor;
extern int32_t ButtonFrameWidth;

// Bevel kinds of BevelOuter and BevelInner.
inline constexpr int bvNone = 0;
inline constexpr int bvLowered = 1;
inline constexpr int bvRaised = 2;
// BevelColor's "no colour of its own": the bevel is drawn three-dimensional.
inline constexpr TColor clDefault = 0x20000000;

class TPanelButton : public QAbstractButton {
  Q_OBJECT

 public:
  // AOwner becomes the button's parent.
  explicit TPanelButton(QWidget* AOwner = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& Value);

  TColor BevelDownColor() const { return FBevelDownColor; }  // read by no drawing
  void SetBevelDownColor(TColor Value);
  // The face colour while the button is disabled.
  TColor DisableColor() const { return FDisableColor; }
  void SetDisableColor(TColor Value);
  // The picture; its top-left pixel's colour is transparent.
  const QImage& Glyph() const { return FGlyph; }
  void SetGlyph(const QImage& Value);
  // 0 glyph left of the caption, 1 right of it; other values act as 0.
  int Layout() const { return FLayout; }
  void SetLayout(int Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  // Corner radius; limited to half the button's height.
  int Rounding() const { return FRounding; }
  void SetRounding(int Value);
  int ModalResult() const { return FModalResult; }  // read by nothing; a click closes no form
  void SetModalResult(int Value) { FModalResult = Value; }
  // The face colour of the latest paint: Color when enabled, else DisableColor.
  TColor FaceColor() const { return FFaceColor; }

  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  // bvRaised while up, bvLowered while the mouse button is down on it.
  int BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(int Value);
  int BevelInner() const { return FBevelInner; }
  void SetBevelInner(int Value);
  TColor BevelColor() const { return FBevelColor; }
  void SetBevelColor(TColor Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  // A border style draws the face's outline one pixel wide.
  bool BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(bool Value);
  bool Pressed() const { return FBevelOuter != bvRaised; }

  bool Highlighted() const { return FHighlighted; }
  void SetHighlighted(bool Value);

  // Called at the end of every paint, to add to the picture.
  std::function<void(TPanelButton* Sender, QPainter& Canvas)> OnPaint;

  // Splits the caption as it is drawn for Room pixels: one or two lines and the
  // width of the wider one.
  struct CaptionLayout {
    QString Line1, Line2;
    int W1 = 0, W2 = 0, Width = 0;
  };
  CaptionLayout LayOutCaption(int Room) const;
  // The font the caption is drawn in: the button's own, or, when the caption does not
  // fit the face in it on one line or two (a narrow button at a large zoom, a long
  // translation), the largest smaller size in which it does.
  TFont CaptionFont() const;
  // The caption's lines as drawn, in CaptionFont and the room the face leaves.
  CaptionLayout ShownCaption() const;
  // The button's width at which its caption stands on one line in its own font.
  int OneLineWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void RoundedCorners(QPainter& p);
  void DrawBevel(QPainter& p, QRect& r, int kind);
  int MeasuredWidth(const QString& text) const { return MeasuredWidth(FFont, text); }
  int MeasuredWidth(const QFont& font, const QString& text) const;
  CaptionLayout LayOutCaption(const QFont& font, int Room) const;
  // The width the caption's lines may take: the face less its bevel, margins and glyph.
  int CaptionRoom() const;
  bool CaptionFits(const QFont& font) const;

  TColor FColor = 0xF0F0F0;
  TFont FFont;
  TColor FBevelDownColor = 0;
  TColor FDisableColor = 0xF0F0F0;
  QImage FGlyph;
  int FLayout = 0;
  int FMargin = 0;
  int FRounding = 2;
  int FModalResult = 0;
  TColor FFaceColor = 0xF0F0F0;
  int FBevelWidth = 2;
  int FBevelOuter = bvRaised;
  int FBevelInner = bvNone;
  TColor FBevelColor = clDefault;
  int FBorderWidth = 0;
  bool FBorderStyle = false;
  bool FHighlighted = false;
};
