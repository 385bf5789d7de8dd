// The one store of playing-card pictures and card sizes for the whole program.
//
// The deck holds the sixty faces (per suit: the void mark, the small-card mark,
// then 2..A), the back, the display style and the honour-letter language, and
// works out the size at which cards are drawn. The main window creates the
// global CardDeck when the interface language is applied and again when the
// card style changes (freeing the old one first). A change of style or
// language needs a new deck; zoom and back colour change in place.
//
// Styles: 0 hands as text (faces from the strip, for played cards), 1 and 3
// faces from the strip with honour letters in the chosen language (style 3 card
// controls draw their faces themselves), 2 separate bridge-sized pictures.
//
// Decoding the pictures takes a good part of the program's start, so a new deck
// decodes them on other threads while the window is built and the deal file is
// read; Face waits only for the picture it is asked for, and decodes it itself
// when no other thread has begun it.
#pragma once

#include "core/bridge_types.h"
#include "core/color.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TCardDeck : public QObject {
  Q_OBJECT

 public:
  // AOwner frees the deck with itself; AScreenPct is the zoom offset added to
  // 100 when card sizes are scaled.
  TCardDeck(QObject* AOwner, int AStyle, int AScreenPct, TLang ALanguage);
  ~TCardDeck() override;

  TColor BackColor() const { return FBackColor; }
  // Recolours the back: every pixel close to the colour at (80, 20) takes the
  // new colour, so recolouring again from the last colour works.
  void SetBackColor(TColor Value);

  int ScreenPct() const { return FScreenPct; }
  // Recomputes CardWidth and CardHeight when the zoom changes.
  void SetScreenPct(int Value);

  int Style() const { return FStyle; }
  TLang Language() const { return FLanguage; }
  int CardWidth() const { return FCardWidth; }
  int CardHeight() const { return FCardHeight; }
  int BaseWidth() const { return FBaseWidth; }
  int BaseHeight() const { return FBaseHeight; }
  // Where a card control's trick label stands, as a fraction of the card height.
  double LabelPosition() const { return FLabelPosition; }

  // The back, 200 x 306.
  const QImage& BackPicture() const { return FBack; }
  // The face of suit 0..3 (clubs .. spades) and rank index 0..14 (0 void,
  // 1 small card, 2..14 the ranks); a null image outside those ranges. Call it
  // on the thread that made the deck.
  // Strip faces are kept at three times their size for sharp drawing at large
  // zooms: their devicePixelRatio is 3 and their deviceIndependentSize()
  // BaseWidth x BaseHeight. Draw them into a target rectangle, never 1:1.
  const QImage& Face(int Suit, int RankIndex) const;

  // Pictures made from this deck for the card controls (faces and backs at
  // screen size, the faces style 3 draws), made once and shared by every card;
  // a new zoom or back colour starts afresh, and they go with the deck. Key
  // holds all else that tells two pictures apart.
  QImage SharedPicture(const QString& Key, const std::function<QImage()>& Make) const;

 private:
  struct TFaceStore;

  void StartDecoding();
  void ApplyHonourLetters() const;

  TColor FBackColor = 0;
  int FScreenPct = -1;
  QImage FBack;
  double FLabelPosition = 0.29;
  TLang FLanguage = 0;
  int FStyle = 0;
  int FCardWidth = 0;
  int FCardHeight = 0;
  // The faces, shared with the threads decoding them.
  std::shared_ptr<TFaceStore> FStore;
  // The strip's honour letters, taken when the deck is made, are written once it
  // is decoded, on this deck's thread.
  QString FLetters;
  mutable bool FLettersWritten = false;
  mutable QHash<QString, QImage> FPictures;
  int FBaseHeight = 95;
  int FBaseWidth = 71;
};

// The program's deck; null until the main window creates it.
extern TCardDeck* CardDeck;

// Resource name of a face: "c", the rank character of "vx23456789TJQKA" and
// the strain letter, e.g. "c2C" (two of clubs), "cAS", "cxH".
QString CardPictureName(int Suit, int RankIndex);
// A card picture of the program's resources by name, in any case ("Deck4",
// "cBack", "CAS", "ChkBox"); a null image when there is none.
QImage LoadCardPicture(const QString& Name);
