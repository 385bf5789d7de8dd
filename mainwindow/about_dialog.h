// The About window: the program, its version, the project and the solver library it
// stands on, and who translated which language (from the catalogues themselves).
#pragma once

#include <QDialog>

class QLabel;
class TBridgeGrid;
class TPanelButton;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  TBridgeGrid* Trans = nullptr;
  QLabel* VersionNumber = nullptr;
  TPanelButton* FromMoltraneButn = nullptr;
  QWidget* Panel1 = nullptr;  // the inner panel, in the form's colour
  QWidget* Panel2 = nullptr;  // the outer panel, in the table's colour

  // Fills the credits and places the window at the main window's top right corner.
  void FormShow();
  void MateClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void FormResize();
  int zoom_ = 0;
};
