// The dialog "Change Contract": another contract, declarer, doubling and result for the
// deal shown, for study only (OK) or stored in the deal file ("Save in File").
//
// Only results of 0 to 13 tricks are offered for the level chosen; a stored result
// beyond the nine choices ("-4" .. "+4") is shown as it is, as a tenth choice, so that
// saving never stores an impossible result nor changes one the user did not touch.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;
class TFillRecord;
class TPanelButton;

class TNewContract : public QDialog {
  Q_OBJECT

 public:
  // Modal results: OK (study only) and Yes ("Save in File"); Cancel 2, Esc 11.
  static constexpr int ResultOK = 1;
  static constexpr int ResultYes = 6;

  TNewContract(const TFillRecord& Game, QWidget* AOwner = nullptr);

  // The values of the game: its contract (one club when it has none), declarer,
  // doubling and result ("=" when it has none).
  void InitialValues();
  // Every caption in the language in force.
  void SetTexts();

  int ChosenLevel() const;     // 1..7
  int ChosenStrain() const;    // 0 clubs .. 4 no trump
  int ChosenDeclarer() const;  // 0 North .. 3 West
  int ChosenDoubled() const;   // 0, 1 doubled, 2 redoubled
  int ChosenTricks() const;    // 0..13

  QLabel* Label1 = nullptr;
  QLabel* BdNumber = nullptr;
  QGroupBox* Level = nullptr;
  QGroupBox* Trump = nullptr;
  QGroupBox* DeclarerRG = nullptr;
  QGroupBox* DoubledRG = nullptr;
  QGroupBox* TrksMade = nullptr;
  std::array<QRadioButton*, 7> LevelItems{};
  std::array<QRadioButton*, 5> TrumpItems{};
  std::array<QRadioButton*, 4> DeclarerItems{};
  std::array<QRadioButton*, 3> DoubledItems{};
  // "-4" .. "+4", then the stored result when it lies beyond them.
  std::array<QRadioButton*, 10> ResultItems{};
  TPanelButton* CancelBtn = nullptr;
  TPanelButton* ResetBtn = nullptr;
  TPanelButton* SaveBtn = nullptr;
  TPanelButton* OKBtn = nullptr;

 public:
  // Keeps the window's rectangle "Contract" for the next time.
  void done(int r) override;

 protected:
  void showEvent(QShowEvent* event) override;
  // Ctrl with the zoom keys (while zooming is on) changes the zoom "Contract" at once;
  // Esc closes.
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  // Offers the results that the level allows and labels the stored one.
  void FitResults();
  // Applies the zoom "Contract"; the drawn buttons follow through ButtonZoom.
  void FormResize();

  const TFillRecord& FGame;
  QButtonGroup* levelGroup_ = nullptr;
  QButtonGroup* trumpGroup_ = nullptr;
  QButtonGroup* declarerGroup_ = nullptr;
  QButtonGroup* doubledGroup_ = nullptr;
  QButtonGroup* resultGroup_ = nullptr;
  int storedTricks_ = -1;        // the game's result when it lies beyond the nine choices
  int zoom_ = 0;                 // the zoom the layout has now
  int32_t outerButtonZoom_ = 0;  // ButtonZoom before the dialog showed, back when it closes
  bool shown_ = false;
};
