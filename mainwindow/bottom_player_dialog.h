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
  // Ends the dialog; every ending but Cancel (2) keeps the window's place and size.
  void done(int Result) override;
  // Lays the dialog out at the bottom-player zoom (Options.BPZoom, changed by Ctrl
  // with +, - or 0 while zooming is on): the window grows and shrinks with it, never
  // gets lower than its controls need, and stays whole on its screen; a zoom at which
  // it would not fit there is refused.
  void FormResize();
  int CurrentZoom() const { return FCurrentZoom; }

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
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TBridgeINI& FFile;
  QGroupBox* BSeat = nullptr;
  QRadioButton* FSeatItems[6] = {};
  QTimer* Timer2 = nullptr;
  QWidget* FFixedPanel = nullptr;
  QWidget* FBotPan = nullptr;
  QLabel* FLabel1 = nullptr;
  QLabel* FLabel3 = nullptr;
  QLabel* FLabel4 = nullptr;
  QLabel* FLabel5 = nullptr;
  QGroupBox* FGroupBox1 = nullptr;
  int FCurrentZoom = 0;
  bool FZoomPending = false;
  // The window as the user left it and the zoom it had then: zooming back to that
  // zoom gives it back.
  QSize FUserSize;
  int FUserZoom = 0;
  QSize FZoomSetSize;
  // Every control from the design at FCurrentZoom, anchored to the window's edges.
  void PlaceControls();
  // The window's own colour, that of the colour scheme's table, once the list is built.
  void PaintForm();
  int Scaled(int Value) const;
  // The smallest the window may be at Zoom.
  QSize SmallestSize(int Zoom) const;
  // Whether the window at its smallest, frame included, fits its screen at Zoom.
  bool FitsScreen(int Zoom) const;
};
