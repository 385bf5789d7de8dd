// One playing card on screen: a face or the back copied from CardDeck (or, in
// display style 3, a face it draws itself), with an optional double-dummy
// trick label, a highlight tint and a thick frame for the card chosen to play.
// A click, or a drag dropped on TablePanel, plays the card: its code goes into
// CurrentCard and message 1124 (arguments 1 and 0) is delivered synchronously
// to the parent window, which decides what playing the card means.
#pragma once

#include "core/bridge_types.h"
#include "core/color.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

class QLabel;

// The message a card sends to its parent window when it is played.
inline constexpr int PlayCardMessage = 1124;

// Implemented by a window that takes played cards (the main window). A card
// delivers its message to the nearest ancestor that implements this,
// normally its parent; widgets below the main window cannot include it, so
// this small interface stands between them.
class TCardMessageTarget {
 public:
  virtual ~TCardMessageTarget() = default;
  // Called synchronously, from inside the card's mouse handling. The main
  // window therefore posts PlayCardMessage to itself and plays the card
  // (MakePlay(1)) once the card's handling has ended.
  virtual void CardMessage(int Msg, int WParam, int LParam) = 0;
};

// The main window's table panel, on which cards are played; set by the main
// window before it creates the seats. Null: no card is ever dropped on a table.
extern QWidget* TablePanel;

class TPanelCard : public QWidget {
  Q_OBJECT

 public:
  // AOwner becomes the card's parent.
  explicit TPanelCard(QWidget* AOwner);
  ~TPanelCard() override;

  // Double-dummy trick count shown on the card; 99 = none.
  int DDTricks() const { return FDDTricks; }
  void SetDDTricks(int Value);  // repaints on change
  // Background tint of the face; white ($FFFFFF) = none. A face the card draws
  // itself (style 3) takes it at once; for the others the caller tints the
  // picture (TintPicture). The caller repaints.
  TColor HiliteColor() const { return FHiliteColor; }
  void SetHiliteColor(TColor Value);
  // Starts False; the seats set it when they deal.
  bool Played() const { return FPlayed; }
  void SetPlayed(bool Value) { FPlayed = Value; }
  // 2..14; 0 (void) and 1 (small card) in the custom dealer.
  TRank Rank() const { return FRank; }
  void SetRank(TRank Value) { FRank = Value; }
  int Suit() const { return FSuit; }
  void SetSuit(int Value) { FSuit = Value; }
  bool ShowBack() const { return FShowBack; }
  void SetShowBack(bool Value);  // reloads the picture and repaints on change

  // (1 shl Rank) or Suit.
  int CardCode() const { return (1 << FRank) | FSuit; }

  // Takes the back or the face of (Suit, Rank) at the deck's card size and the
  // screen's pixel ratio, and the deck's card size as its own. Pictures are
  // shared between cards: each is made once per card, size, style and pixel
  // ratio. Painting only draws the picture, so whoever changes what a card
  // shows (suit, rank, deck, zoom) calls this afterwards.
  void LoadPicture();
  // Gives every light pixel of the picture (each of red, green and blue within
  // 80 of HiliteColor) exactly the colour HiliteColor.
  void TintPicture();

  const QImage& Picture() const { return FPicture; }
  QLabel* TrickLabel() const { return FTrickLabel; }
  // How much of the card's top shows above the card laid over it (0: all of it). The
  // double-dummy count moves up into that strip where the deck's place would hide it.
  void SetShownHeight(int Value);

  // Set by others: one of the double-dummy best cards of the position; the
  // seat that owns the card; the card chosen to be played (thick frame); and
  // the card code while a seat shows the card.
  bool IsBestCard = false;
  uint8_t Seat = 0;
  bool Chosen = false;
  int Tag = 0;

 protected:
  // The card's own mouse handling; the custom dealer's cards replace MouseMove
  // and MouseUp.
  virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  virtual void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
  virtual void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  // Whether a drag is in progress (mouse down, not yet up).
  bool Dragging() const { return FDownX >= 0; }

 private:
  void UpdateTrickLabel();
  bool OverlapsTable() const;
  void RestoreDownPlace();
  void SendPlayMessage();

  int FDDTricks = 99;
  int FShownHeight = 0;
  TColor FHiliteColor = 0xFFFFFF;
  bool FPlayed = false;
  TRank FRank = 13;
  bool FShowBack = false;
  int FSuit = 2;
  int FDownIndex = 0;
  QLabel* FTrickLabel = nullptr;
  qint64 FDownTime = 0;
  qint64 FEventTime = 0;
  int FDownX = -1;
  int FDownY = 0;
  int FDownLeft = 0;
  int FDownTop = 0;
  QImage FPicture;
};
