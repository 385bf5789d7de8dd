// The dialog "Jump to deal": a game ID, or a date whose first game is wanted. On OK
// the chosen game's ID is in the file's CurrentID. A typed value the file cannot
// answer is reported and the dialog stays open.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class TBDB;
class TPanelButton;

class TJumpForm : public QDialog {
  Q_OBJECT

 public:
  explicit TJumpForm(TBDB& File, QWidget* AOwner = nullptr);

  // Checks the typed ID or date against the file and closes with OK when it names a
  // game; otherwise says why and stays open.
  void OKBtnClick();
  void CancelBtnClick();
  // Esc: result 11.
  void reject() override;

  QLineEdit* IDEdit = nullptr;
  QLineEdit* DateEdit = nullptr;
  TPanelButton* OKBtn = nullptr;
  TPanelButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The first game on or after the date (by date, then ID); empty when none.
  QString FirstGameFrom(const QString& DateText);
  // The first game whose ID is not below ID; empty when none.
  QString FirstGameFrom(int64_t ID);

  TBDB& FFile;
};
