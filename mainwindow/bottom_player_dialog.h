// The dialog in which the user chooses the bottom player of the open deal file's
// statistics from the names found in it, or a fixed seat or the declarer instead,
// and corrects a player's name throughout the file. Choosing shows the Player-table
// form, which rebuilds table Player for the choice. Result: 1 chosen, 2 Cancel,
// 11 Esc.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class TBridgeGrid;
class TBridgeINI;
class TPanelButton;

class TGetFixedPlayer : public QDialog {
  Q_OBJECT

 public:
  explicit TGetFixedPlayer(TBridgeINI& File, QWidget* AOwner = nullptr);

  // Fills the name list; the timer runs it 25 ms after the dialog shows.
  void SetupNameGrid();
  // The titles of the name list in the language in force.
  void SetGridTitles();
  void SelectPlayerBtnClick();
  void ChangeNameBtnClick();
  // The selected seat item: 0..3 a seat, 4 the bottom player of the list, 5 the declarer.
  int SeatItem() const;
  void SetSeatItem(int AItem);
  // Esc: result 11.
  void reject() override;

  TBridgeGrid* NameGrid = nullptr;
  QLineEdit* CurrentName = nullptr;
  QLineEdit* NewName = nullptr;
  TPanelButton* SelectPlayerBtn = nullptr;
  TPanelButton* CancelBtn = nullptr;
  TPanelButton* ChangeNameBtn = nullptr;
  int SelectedRow = 0;
  // Set by tests: the Player-table form is not shown, only the choice made.
  bool ShowPlayerTableForm = true;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TBridgeINI& FFile;
  QGroupBox* BSeat = nullptr;
  QRadioButton* FSeatItems[6] = {};
  QTimer* Timer2 = nullptr;
};
