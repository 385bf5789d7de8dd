// The two notes the main window may show after it starts: a newer version is out, and
// the request for help with the translation of the language in use.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TPanelButton;

class TNewVersionForm : public QDialog {
  Q_OBJECT

 public:
  explicit TNewVersionForm(QWidget* parent = nullptr);
  void FormShow();
  void Label2Click();

  QLabel* Label1 = nullptr;  // the running version
  QLabel* Label5 = nullptr;  // the new version and the download sentence
  QLabel* Label2 = nullptr;  // the page's address
  TPanelButton* OKBtn = nullptr;
  QWidget* Panel1 = nullptr;  // the panel behind the texts

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TTranslateForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTranslateForm(QWidget* parent = nullptr);
  void FormShow();
  // Msg ticked: the language in use joins NoMsgList; unticked: it leaves it.
  void MsgClick();

  QPlainTextEdit* TranslateMemo = nullptr;
  QCheckBox* Msg = nullptr;
  TPanelButton* OKBtn = nullptr;

 protected:
  // Enter is the OK of this note: its one button is drawn, no default push button.
  void keyPressEvent(QKeyEvent* event) override;
};

// The memo's text with the contact and editor addresses of the settings; a sentence
// whose address is not set is left out.
QString TranslateMemoText(const QString& Contact, const QString& EditorPage);
// Whether the hint is due for Language: any language but English not in NoMsgList.
bool TranslationHintDue(int Language);
