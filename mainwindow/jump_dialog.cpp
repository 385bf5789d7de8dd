/*
 * Builds the jump dialog: a six-digit ID edit, a date edit, and OK and Cancel buttons, with Return
 * in either edit acting as OK. Each showing clears both edits and centres the dialog over its
 * parent. OKBtnClick takes the ID when one above "0" is typed and the date otherwise, asks the
 * file's Game table through FirstGameFrom for the first game at or after it, and on success stores
 * that ID in the file's CurrentID and accepts; each refusal shows a message and leaves the dialog
 * open.
 */
#include "mainwindow/jump_dialog.h"

#include "controls/form_texts.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_db.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The dialog's buttons share one look: black two-pixel bevel, bold 13-pixel Tahoma, at least 80 by
// 28.
TPanelButton* DialogButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new TPanelButton(parent);
  b->setObjectName(QLatin1String(name));
  b->SetCaption(caption);
  b->SetBevelColor(0x000000);
  b->SetBevelWidth(2);
  b->SetRounding(2);
  b->SetMargin(0);
  TFont f;
  f.setFamily(QStringLiteral("Tahoma"));
  f.setPixelSize(13);
  f.setBold(true);
  b->SetFont(f);
  b->setMinimumSize(80, 28);
  return b;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

}  // namespace

TJumpForm::TJumpForm(TBDB& File, QWidget* AOwner) : QDialog(AOwner), FFile(File) {
  setObjectName(QStringLiteral("JumpForm"));
  SetTitleId(this, "texts.sb_jumpto");

  // Digits only, as many as a game ID has; the date in its file form, typed freely
  // and read when OK is pressed (a half-typed date is reported, not refused).
  IDEdit = new QLineEdit(this);
  IDEdit->setObjectName(QStringLiteral("IDEdit"));
  IDEdit->setMaxLength(6);
  IDEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), IDEdit));
  DateEdit = new QLineEdit(this);
  DateEdit->setObjectName(QStringLiteral("DateEdit"));
  DateEdit->setMaxLength(10);
  // Every prefix of the file form passes while typing ("2024", "2024.", "2024.3."), so an
  // unfinished date is turned away only by the check in OKBtnClick.
  DateEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\d{0,4}(\\.\\d{0,2}(\\.\\d{0,2})?)?")), DateEdit));
  SetTextId(DateEdit, "JumpForm.Label4");

  auto* grid = new QGridLayout;
  grid->addWidget(Label(this, "Label1", QStringLiteral("Go to Game ID")), 0, 1);
  grid->addWidget(Label(this, "Label2", QStringLiteral("#")), 1, 0, Qt::AlignRight);
  grid->addWidget(IDEdit, 1, 1);
  grid->addWidget(Label(this, "Label3", QStringLiteral("Go to Date")), 2, 1);
  grid->addWidget(DateEdit, 3, 1);
  grid->addWidget(Label(this, "Label4", QStringLiteral("yyyy.mm.dd")), 4, 1);
  grid->setColumnMinimumWidth(1, 160);
  grid->setVerticalSpacing(4);

  OKBtn = DialogButton(this, "OKBtn", QStringLiteral("OK"));
  CancelBtn = DialogButton(this, "CancelBtn", QStringLiteral("Cancel"));
  connect(OKBtn, &QAbstractButton::clicked, this, &TJumpForm::OKBtnClick);
  connect(CancelBtn, &QAbstractButton::clicked, this, &TJumpForm::CancelBtnClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addStretch(1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 12);
  column->addLayout(grid);
  column->addSpacing(8);
  column->addLayout(buttons);
  // Return in either edit is OK.
  connect(IDEdit, &QLineEdit::returnPressed, this, &TJumpForm::OKBtnClick);
  connect(DateEdit, &QLineEdit::returnPressed, this, &TJumpForm::OKBtnClick);
  // The captions above are the English ones; TranslateForm runs now and KeepTranslated reruns it
  // on each language change.
  TranslateForm(this, QStringLiteral("JumpForm"));
  KeepTranslated(this, [this] { TranslateForm(this, QStringLiteral("JumpForm")); });
}

void TJumpForm::showEvent(QShowEvent* event) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(CurrentFormColor));
  setPalette(pal);
  IDEdit->clear();
  DateEdit->clear();
  QDialog::showEvent(event);
  if (parentWidget()) {
    adjustSize();
    // adjustSize comes first so rect() has the final size; subtracting the centres then puts the
    // dialog's centre on the parent's.
    move(parentWidget()->geometry().center() - rect().center());
  }
  IDEdit->setFocus();
}

QString TJumpForm::FirstGameFrom(const QString& DateText) {
  SqlQuery scan(FFile.Connection);
  // The date is compared as text; in the zero-padded yyyy.mm.dd form text order is date order, so
  // "2024.03.05" sorts before "2024.10.01".
  if (!scan.Open(QStringLiteral("SELECT ID,Date FROM Game WHERE Date>=?1 ORDER BY Date,ID LIMIT 1"),
                 {DateText}) ||
      scan.Eof())
    return QString();
  return scan.Text(0);
}

QString TJumpForm::FirstGameFrom(int64_t ID) {
  SqlQuery scan(FFile.Connection);
  // Gaps in the IDs are bridged: asking for an ID that is absent returns the next one present.
  if (!scan.Open(QStringLiteral("SELECT ID FROM Game WHERE ID>=?1 ORDER BY ID LIMIT 1"),
                 {QString::number(ID)}) ||
      scan.Eof())
    return QString();
  return scan.Text(0);
}

void TJumpForm::OKBtnClick() {
  setResult(0);
  const QString idText = IDEdit->text().trimmed();
  QString chosen;
  // An empty ID or "0" means the date is wanted.
  if (!(idText > QStringLiteral("0"))) {
    const QString dateText = DateEdit->text().trimmed();
    // Two-digit month and day keep the text in the stored form FirstGameFrom compares against;
    // QDate then turns away dates such as 2024.02.30.
    static const QRegularExpression kDateForm(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$"));
    if (!kDateForm.match(dateText).hasMatch() ||
        !QDate::fromString(dateText, QStringLiteral("yyyy.MM.dd")).isValid()) {
      Feedback().Information(DateEdit->text() + QStringLiteral(" ") + Tr("texts.sb_illegaldate"));
      return;
    }
    chosen = FirstGameFrom(dateText);
    if (chosen.isEmpty()) {
      SqlQuery last(FFile.Connection);
      // The message names the newest date in the file, or nothing when that query fails.
      const QString lastDate =
          last.Open(QStringLiteral("SELECT MAX(Date) FROM Game")) && !last.Eof() ? last.Text(0) : QString();
      Feedback().Information(Tr("texts.sb_afterlastdate") + QStringLiteral(" ") + lastDate);
      return;
    }
  } else {
    bool ok = false;
    int64_t id = idText.toLongLong(&ok);
    // An unreadable number becomes 0, which the range check refuses unless FirstID is 0 or lower.
    if (!ok) id = 0;
    const int64_t first = FFile.FirstID.toLongLong();
    const int64_t last = FFile.LastID.toLongLong();
    if (id < first || id > last) {
      QString text = Tr("texts.sb_idoutsiderange");
      // The message's placeholders LLL and HHH become the file's first and last IDs.
      text.replace(QStringLiteral("LLL"), FFile.FirstID).replace(QStringLiteral("HHH"), FFile.LastID);
      Feedback().Warning(text);
      return;
    }
    chosen = FirstGameFrom(id);
    if (chosen.isEmpty()) {
      Feedback().Information(Tr("texts.sb_afterlastid") + QStringLiteral(" ") + FFile.LastID);
      return;
    }
  }
  FFile.CurrentID = chosen;
  accept();
}

void TJumpForm::CancelBtnClick() { done(QDialog::Rejected); }

// Cancel closes with QDialog::Rejected (0) while Esc closes with 11, so a caller can tell them
// apart.
void TJumpForm::reject() { done(11); }
