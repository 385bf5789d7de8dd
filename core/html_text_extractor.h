// The text of an HTML page as lines of cells: each run of text between tags,
// trimmed, ends with "|"; line breaks, paragraph, division and table-row ends
// end a line. Script and button contents are left out. Our own small tokenizer:
// each tag from "<" to ">" as written, each run of text between tags, in order;
// a "<" that no ">" closes is text.
#pragma once

#include <QString>
#include <QStringList>

class THtmlTextExtractor {
 public:
  // The text of Html; empty for an empty page.
  QString Extract(const QString& Html);

 private:
  void TagFound(const QString& NoCaseTag, const QString& ActualTag);
  void TextFound(const QString& Text);

  QString output_;
  bool skip_ = false;
};

// The extracted text split into lines at CR LF, a lone CR or LF; true when there
// are any.
bool HtmlToTextLines(const QString& Html, QStringList& Lines);

// The text with "&name;" replaced for exactly these names (compared with case):
// auml Auml uuml Uuml ouml Ouml szlig nbsp (a plain blank) lt gt amp. Any other
// reference, numeric ones too, is dropped with its "&" and ";"; a name that no
// ";" ends runs to the end of the text.
QString DecodeEntities(const QString& Text);

// Removes the characters with codes 0 to 32 at both ends and, when anything is
// left, appends "|".
QString TrimCell(const QString& Text);
