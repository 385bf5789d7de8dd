/*
 * Sets controls' texts from the message table in two ways. TranslateForm looks up "FORM.NAME" for
 * each named descendant once. SetTextId, SetHintId and SetTitleId store the message id as a
 * dynamic property on the control and apply the text at once. RetranslateTexts reads those
 * properties back, and KeepTranslated attaches a TTextKeeper, owned by the window, that runs it on
 * each LanguageChange.
 */
#include "controls/form_texts.h"

#include "core/translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

int TranslateForm(QWidget* Form, const QString& FormName) {
  if (!Form) return 0;
  int set = 0;
  const QString prefix = FormName + QLatin1Char('.');
  // findChildren searches every descendant, not only direct children; objects of other kinds, line
  // edits among them, are skipped and not counted.
  for (QObject* child : Form->findChildren<QObject*>()) {
    const QString name = child->objectName();
    if (name.isEmpty() || !HasText(prefix + name)) continue;
    const QString text = Tr(prefix + name);
    if (auto* menu = qobject_cast<QMenu*>(child))
      menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(child))
      action->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(child))
      label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(child))
      button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(child))
      group->setTitle(text);
    else
      continue;
    ++set;
  }
  return set;
}

namespace {

// Names of the dynamic properties that hold the kept ids.
const char* const kTextId = "quorbelTextId";
const char* const kHintId = "quorbelHintId";
const char* const kTitleId = "quorbelTitleId";

void ApplyText(QObject* Control, const QString& Text) {
  if (auto* menu = qobject_cast<QMenu*>(Control))
    menu->setTitle(Text);
  else if (auto* action = qobject_cast<QAction*>(Control))
    action->setText(Text);
  else if (auto* label = qobject_cast<QLabel*>(Control))
    label->setText(Text);
  else if (auto* button = qobject_cast<QAbstractButton*>(Control))
    button->setText(Text);
  else if (auto* group = qobject_cast<QGroupBox*>(Control))
    group->setTitle(Text);
  else if (auto* edit = qobject_cast<QLineEdit*>(Control))
    edit->setPlaceholderText(Text);
}

// Only ids that were set are applied again; hint and title are read from widgets only.
void ApplyKept(QObject* Control) {
  if (const QVariant id = Control->property(kTextId); id.isValid()) ApplyText(Control, Tr(id.toString()));
  if (auto* widget = qobject_cast<QWidget*>(Control)) {
    if (const QVariant id = widget->property(kHintId); id.isValid()) widget->setToolTip(Tr(id.toString()));
    if (const QVariant id = widget->property(kTitleId); id.isValid())
      widget->setWindowTitle(Tr(id.toString()));
  }
}

// Watches one window for language changes.
class TTextKeeper : public QObject {
 public:
  TTextKeeper(QWidget* Window, std::function<void()> Again)
      : QObject(Window), window_(Window), again_(std::move(Again)) {
    Window->installEventFilter(this);
  }
  // Returns false so the window still handles the event itself; only the watched window's own
  // LanguageChange triggers the work.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == window_ && Event->type() == QEvent::LanguageChange) {
      RetranslateTexts(window_);
      if (again_) again_();
    }
    return false;
  }

 private:
  QWidget* window_;
  std::function<void()> again_;
};

}  // namespace

// The id is stored as Latin-1 text and the text applied at once; a null control is ignored.
void SetTextId(QObject* Control, const char* Id) {
  if (!Control) return;
  Control->setProperty(kTextId, QString::fromLatin1(Id));
  ApplyText(Control, Tr(Id));
}

void SetHintId(QWidget* Control, const char* Id) {
  if (!Control) return;
  Control->setProperty(kHintId, QString::fromLatin1(Id));
  Control->setToolTip(Tr(Id));
}

void SetTitleId(QWidget* Window, const char* Id) {
  if (!Window) return;
  Window->setProperty(kTitleId, QString::fromLatin1(Id));
  Window->setWindowTitle(Tr(Id));
}

void RetranslateTexts(QWidget* Window) {
  if (!Window) return;
  ApplyKept(Window);
  for (QObject* child : Window->findChildren<QObject*>()) ApplyKept(child);
}

// Each call adds one more keeper, so a window made to keep its texts twice sets them twice per
// change.
void KeepTranslated(QWidget* Window, std::function<void()> Again) {
  if (Window) new TTextKeeper(Window, std::move(Again));
}
