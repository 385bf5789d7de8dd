// The options dialog: play and display switches, the card style, the colour scheme and
// the bottom player of the open deal file. It edits a copy of the options, which only
// OK copies out and saves; Cancel and Esc leave the switches, the card style and the
// scheme as they were. Three things take effect at once and stay whatever closes the
// dialog: switching zooming on or off (off puts every window's zoom back to 0), the
// dialog's own zoom keys, and the dialog's place.
#pragma once

#include "core/options.h"

#include <QDialog>
#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TColorPanel;
class TPanelButton;

class TGetDDOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TGetDDOptions(QWidget* parent = nullptr);

  // Modal results: 1 OK (also after a bottom player was chosen), 2 Cancel, 11 Esc;
  // another result of the bottom-player dialog is passed on.
  static constexpr int kOK = 1, kCancel = 2, kEsc = 11;

  // Reloads every control from Options (each showing).
  void FormShow();
  // Every caption in the language in force.
  void SetTexts();
  void OKbtnClick();
  void CancelBtnClick();
  void ChangeBottomClick();
  // Picks scheme Scheme as a preview of the dialog's colour (a radio item or a swatch).
  void ColorClick(int Scheme);
  // The options as the dialog's controls have them now.
  TOption Edited() const;

  // The play option with that control name (CB2 .. CB11), for tests; null for another name.
  QCheckBox* Box(const QString& Name) const;
  // The play options in the order of the dialog.
  std::array<QCheckBox*, 8> PlayBoxes{};
  QGroupBox* TntGroupBox1 = nullptr;
  QGroupBox* CardStyleRG = nullptr;
  QGroupBox* ColorGroup = nullptr;
  std::array<QRadioButton*, 4> CardStyleItems{};
  std::array<QRadioButton*, 7> ColorItems{};
  std::array<std::array<TColorPanel*, 4>, 7> Swatches{};
  QLabel* BottomPlayer = nullptr;
  TPanelButton* ChangeBottomBtn = nullptr;
  TPanelButton* OKBtn = nullptr;
  TPanelButton* CancelBtn = nullptr;

  // Runs the bottom-player dialog and answers its result; tests replace it.
  static inline std::function<int(QWidget* Owner)> RunBottomPlayerDialog;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void ControlsTo(TOption& Copy) const;
  // The zooming box changed: in force at once, in the options and in the copy.
  void ZoomingChanged(bool On);
  void PaintDialog(int Scheme);
  void FormResize();

  TOption edit_;
  QButtonGroup* cardStyle_ = nullptr;
  QButtonGroup* colors_ = nullptr;
  int zoom_ = 0;
};
