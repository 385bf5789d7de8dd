// The texts of a window's controls by message id: a control named NAME on the form
// FORM takes the text of "FORM.NAME" when the table of English texts has one, in the
// language in force. Windows call it when they are made and on LanguageChange.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Sets the caption, title or text of every labelled child of Form (labels, buttons,
// group boxes, menus and their actions) that has a text of its own. Answers how many
// it set.
int TranslateForm(QWidget* Form, const QString& FormName);

// Texts kept by id: a control given its text this way takes it again, in the new
// language, on each language change of a window made to keep its texts translated.
class QObject;
// Sets the text of Control (label, button, group box title, menu title, command, line
// edit hint) to the text of Id and keeps the id on it.
void SetTextId(QObject* Control, const char* Id);
// The same for the hint (tool tip) of Control and the title of a window.
void SetHintId(QWidget* Control, const char* Id);
void SetTitleId(QWidget* Window, const char* Id);
// Gives every control of Window (Window too) that keeps an id its text again.
void RetranslateTexts(QWidget* Window);
// Makes Window set its kept texts again on each language change, then call Again (when
// given) for the texts it composes itself. Window owns what watches it.
void KeepTranslated(QWidget* Window, std::function<void()> Again = {});
