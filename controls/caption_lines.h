// Breaking captions into lines by their width on screen: the word wrap of the drawn
// push buttons, and the split of a long column title into two lines of about equal
// width.
#pragma once

#include <QString>

class QFont;

// Wraps Text to lines no wider than MaxWidth pixels in Font, joined with CR LF. A
// line ends before the first character that would make it too wide: at that
// character when it is a blank or tab, else after the last blank or one of
// ! ) , - . / : ; > ? \ ] } on the line, else just before that character. Line
// breaks in the text always end a line; blanks round a break are dropped. A text
// that ends with a line break keeps one CR LF at its end.
QString WrapToWidth(const QFont& Font, const QString& Text, int MaxWidth);

// Splits AText at blanks into two lines of about equal width in Font. One word:
// ALine1 is the word, ALine2 empty. Two words: one on each line. More words: the
// first line takes words up to about half the total width; each word on either line
// then follows a blank, so both lines begin with one.
void SplitInTwoLines(const QFont& Font, const QString& AText, QString& ALine1, QString& ALine2);
