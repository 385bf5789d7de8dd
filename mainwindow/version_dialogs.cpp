/*
 * Builds the two start-up notes in code. The version note shows the running and newest versions
 * and a clickable page address. The translation note shows a memo built from the settings and a
 * box that adds or removes the language in use from NoMsgList. Each constructor lays out the
 * widgets, then FormShow sets colours and texts, and KeepTranslated gets a callback that
 * retranslates the form and refills its texts. Both notes close with result 1 from OK.
 */
#include "mainwindow/version_dialogs.h"

#include "controls/form_texts.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/options.h"
#include "core/translations.h"
#include "core/version_check.h"
#include "mainwindow/help_commands.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Without autofill, a child widget would not draw the palette's window colour behind itself.
void Paint(QWidget* w, TColor color) {
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, ToQColor(color));
  w->setPalette(pal);
}

// Stretches on both sides keep the widget at its own width, centred in the row.
QHBoxLayout* Centred(QWidget* w) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(w);
  row->addStretch();
  return row;
}

}  // namespace

TNewVersionForm::TNewVersionForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NewVersionForm"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  // Panel1 is kept as a member so FormShow can paint it.
  auto* panel = Panel1 = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  outer->addWidget(panel);
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(20, 14, 20, 14);
  auto* label4 = new QLabel(QStringLiteral("Quorbel"), panel);
  label4->setObjectName(QStringLiteral("Label4"));
  QFont big = label4->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  label4->setFont(big);
  label4->setAlignment(Qt::AlignCenter);
  box->addWidget(label4);
  Label1 = new QLabel(panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label5 = new QLabel(panel);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label2 = new QLabel(panel);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setCursor(Qt::PointingHandCursor);
  // A QLabel has no click signal; the event filter below turns a mouse release on Label2 into
  // Label2Click.
  Label2->installEventFilter(this);
  auto* label6 = new QLabel(Tr("NewVersionForm.Label6"), panel);
  label6->setObjectName(QStringLiteral("Label6"));
  for (QLabel* l : {Label1, Label5, Label2, label6}) {
    l->setAlignment(Qt::AlignCenter);
    box->addWidget(l);
  }
  QFont link = Label2->font();
  link.setUnderline(true);
  Label2->setFont(link);
  QPalette pal = Label2->palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
  Label2->setPalette(pal);
  OKBtn = new TPanelButton(this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->SetCaption(Tr("NewVersionForm.OKBtn"));
  OKBtn->setMinimumSize(100, 30);
  outer->addLayout(Centred(OKBtn));
  // OK ends the note with result 1, which QDialog counts as Accepted.
  connect(OKBtn, &QAbstractButton::clicked, this, [this] { done(1); });
  // The keys go to OK, not into the text: read-only, the text would swallow Enter and
  // the space bar, and a user who only wants to go on could not close the note.
  OKBtn->setFocusPolicy(Qt::StrongFocus);
  OKBtn->setFocus();
  // FormShow runs here so the note opens filled. The translation callback runs it again after
  // TranslateForm, so the version texts are rebuilt in the new language.
  FormShow();
  KeepTranslated(this, [this] {
    TranslateForm(this, QStringLiteral("NewVersionForm"));
    FormShow();
  });
}

void TNewVersionForm::FormShow() {
  setWindowTitle(QStringLiteral("Quorbel ") + ProgramVersion);
  Paint(this, CurrentTableColor);
  Paint(Panel1, CurrentGridColor);
  OKBtn->SetColor(CurrentFormColor);
  Label1->setText(Tr("texts.s_version") + u' ' + ProgramVersion);
  Label5->setText(NewestVersion + u' ' + Tr("texts.s_newversion"));
  Label2->setText(Options.VersionPage);
  // The dialog is resized after the texts change, so it fits texts of any length.
  adjustSize();
}

// Opens the address held in Options.VersionPage, the same text Label2 shows.
void TNewVersionForm::Label2Click() { OpenMakerPage(Options.VersionPage); }

// Escape closes the note as rejected on key release; every other key goes on to QDialog.
void TNewVersionForm::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(QDialog::Rejected);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

bool TNewVersionForm::eventFilter(QObject* watched, QEvent* event) {
  // Only a mouse release on Label2 counts. Returning true stops that event there; other events and
  // objects go on to QDialog.
  if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
    Label2Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Each address is trimmed before the check and before it fills its sentence's %1, while Memo1 and
// Memo4 are always included. Example: Contact "  " and EditorPage "x" give Memo1, Memo2 with x,
// then Memo4, separated by blank lines.
QString TranslateMemoText(const QString& Contact, const QString& EditorPage) {
  QString text = Tr("TranslateForm.Memo1");
  if (!EditorPage.trimmed().isEmpty())
    text += QStringLiteral("\n\n") + Tr("TranslateForm.Memo2").arg(EditorPage.trimmed());
  if (!Contact.trimmed().isEmpty())
    text += QStringLiteral("\n\n") + Tr("TranslateForm.Memo3").arg(Contact.trimmed());
  text += QStringLiteral("\n\n") + Tr("TranslateForm.Memo4");
  return text;
}

// A language outside 1..NoLanguage-1 never gets the hint. Otherwise the hint is due unless the
// language's number, as text, is in NoMsgList. Example: Language 3 with NoMsgList {"3"} gives
// false.
bool TranslationHintDue(int Language) {
  if (Language <= 0 || Language >= NoLanguage) return false;
  const QString l = QString::number(Language);
  for (const QString& s : NoMsgList)
    if (s.compare(l, Qt::CaseInsensitive) == 0) return false;
  return true;
}

TTranslateForm::TTranslateForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TranslateForm"));
  // With CustomizeWindowHint, only the title-bar hints listed are used, here the title alone.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(14, 12, 14, 12);
  auto* label1 = new QLabel(Tr("TranslateForm.Label1"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  QFont big = label1->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  label1->setFont(big);
  label1->setAlignment(Qt::AlignCenter);
  box->addWidget(label1);
  TranslateMemo = new QPlainTextEdit(this);
  TranslateMemo->setObjectName(QStringLiteral("TranslateMemo"));
  TranslateMemo->setReadOnly(true);
  TranslateMemo->setMinimumSize(460, 220);
  box->addWidget(TranslateMemo);
  Msg = new QCheckBox(Tr("TranslateForm.Msg"), this);
  Msg->setObjectName(QStringLiteral("Msg"));
  box->addWidget(Msg);
  OKBtn = new TPanelButton(this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->SetCaption(Tr("TranslateForm.OKBtn"));
  OKBtn->setMinimumSize(100, 30);
  box->addLayout(Centred(OKBtn));
  // clicked fires on user toggles but not on setChecked in FormShow, so showing the note never
  // changes NoMsgList.
  connect(Msg, &QAbstractButton::clicked, this, &TTranslateForm::MsgClick);
  connect(OKBtn, &QAbstractButton::clicked, this, [this] { done(1); });
  // The keys go to OK, not into the text: read-only, the text would swallow Enter and
  // the space bar, and a user who only wants to go on could not close the note.
  OKBtn->setFocusPolicy(Qt::StrongFocus);
  OKBtn->setFocus();
  FormShow();
  KeepTranslated(this, [this] {
    TranslateForm(this, QStringLiteral("TranslateForm"));
    setWindowTitle(Tr("TranslateForm.Caption"));
    // Rebuilds the same memo text as FormShow after translation, but leaves the box's tick as it
    // is.
    TranslateMemo->setPlainText(TranslateMemoText(Options.TranslationContact, Options.CatalogueEditorPage));
  });
}

void TTranslateForm::keyPressEvent(QKeyEvent* event) {
  // Keypad Enter counts too, since the keypad modifier is masked out. With any other modifier
  // held, the key passes to QDialog.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    OKBtn->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TTranslateForm::FormShow() {
  setWindowTitle(Tr("TranslateForm.Caption"));
  Paint(this, CurrentFormColor);
  OKBtn->SetColor(CurrentPanelColor);
  TranslateMemo->setPlainText(TranslateMemoText(Options.TranslationContact, Options.CatalogueEditorPage));
  // The box shows ticked whenever the hint is not due, that is, when the language is already
  // listed or out of range.
  Msg->setChecked(!TranslationHintDue(CurrentLanguage));
  adjustSize();
}

// Removes every copy of the language's number first, so repeated ticks never leave duplicates.
// When ticked, it adds the number back once and re-sorts the list without regard to case.
void TTranslateForm::MsgClick() {
  const QString l = QString::number(CurrentLanguage);
  for (qsizetype i = NoMsgList.size() - 1; i >= 0; --i)
    if (NoMsgList[i].compare(l, Qt::CaseInsensitive) == 0) NoMsgList.removeAt(i);
  if (Msg->isChecked()) {
    NoMsgList.append(l);
    std::sort(NoMsgList.begin(), NoMsgList.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  }
}
