// The texts of a window's controls by message id: a control named NAME on the form
// FORM takes the text of "FORM.NAME" when the table of English texts has one, in the
// language in force. Windows call it when they are made and on LanguageChange.
#pragma once

#include <QString>

class QWidget;

// Sets the caption, title or text of every labelled child of Form (labels, buttons,
// group boxes, menus and their actions) that has a text of its own. Answers how many
// it set.
int TranslateForm(QWidget* Form, const QString& FormName);
