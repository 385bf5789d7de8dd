#include "controls/form_texts.h"

#include "core/translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

int TranslateForm(QWidget* Form, const QString& FormName) {
  if (!Form) return 0;
  int set = 0;
  const QString prefix = FormName + QLatin1Char('.');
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
