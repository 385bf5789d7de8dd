// Lays one deal out as a printable hand record in a worksheet: the four hands about a
// compass, the board data and results, the auction with its notes, the recorded play
// trick by trick and the double-dummy table. Knows no window: the formatter shows,
// prints and saves the sheet it fills.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

class TFillRecord;
class Worksheet;

// Which parts each record shows ([Printing] of the settings).
struct THandRecordOptions {
  bool Info = true;        // board data and results
  bool Bids = true;        // the auction and its notes
  bool Plays = true;       // the recorded play
  bool DD = true;          // the double-dummy table
  bool ShowHCP = true;     // each hand's high-card points
  bool FourColors = true;  // suit symbols in four colours
  bool Names = true;       // player names
  bool IDNo = true;        // "#" and the deal's ID in the compass

  // The options as the settings hold them.
  static THandRecordOptions FromSettings();
  void ToSettings() const;
};

// The words of the layout, in the language in force.
struct THandRecordWords {
  QString Board, Dealer, Vul, MPs, IMPs, Result, Score, Par, ParScore;
  QStringList DDTWords;  // "Double Dummy Tricks", a word a row
  QString None, NS, EW, Both, HCP;

  static THandRecordWords Current();
};

// Widths of worksheet columns 0 to 18 in screen pixels.
extern const std::array<int, 19> HandRecordColumnWidths;

class THandRecordLayout {
 public:
  THandRecordLayout(Worksheet& Sheet, const THandRecordOptions& Options, const THandRecordWords& Words);

  // Sets the column widths of the layout.
  void SetColumnWidths();
  // Lays out the deal in Game from TopRow. Notes are the deal's "nn:text" notes; the
  // four seats, when they exist, are loaded with the deal. Returns the last row the
  // block uses plus 2.
  int FillEntireHand(TFillRecord& Game, const QStringList& Notes, const QString& LayoutID);

  // The running row: the top of the block being laid out, moved down as it is filled.
  int TopRow = 1;
  // The top row of the compass of the block last laid out.
  int HandsRow = 0;

 private:
  int FillPlay(TFillRecord& Game, int T);
  void FillBoardInfo(const TFillRecord& Game, int U);
  void FillCompass(const TFillRecord& Game, int R, const QString& LayoutID);
  int FillDDTable(const TFillRecord& Game, int R);
  int FillHand(const TFillRecord& Game, int Seat, int Row, int Column);
  void FillAuction(const TFillRecord& Game, const QStringList& Notes);
  void WriteCall(int Row, int Column, const QString& Call);
  void WriteStrainCell(int Row, int Column, int Strain);
  void FillCards(const TFillRecord& Game);

  Worksheet& sheet_;
  THandRecordOptions options_;
  THandRecordWords words_;
  std::array<std::array<QString, 4>, 4> cardTexts_;  // [seat][suit C D H S]
  std::array<int, 4> hcp_{};
};

// Helpers of the layout, public for their tests.
// The ranks of a hand's suit, highest first, each followed by a blank, in the language
// in force (its honour letters and ten).
QString SuitCardsText(int RankMask);
// A result or par text ("4S N", "3NT NS") with its strain as a symbol and its
// declarer or side in the language in force. Rich text: a red diamond or heart.
QString ContractMarkupText(const QString& Text, bool* RedSuit = nullptr, int* SymbolAt = nullptr);
// "NS 420" as "N-S 420", "EW 100" as "E-W 100"; any other text unchanged.
QString SideScoreText(const QString& Text, const THandRecordWords& Words);
// The display text of one call of an auction ("1H=1=" as "1♥(1)").
QString CallDisplayText(const QString& Call);
// A note "nn:text" as "(nn) text" with suit marks as symbols.
QString NoteText(const QString& Note);
