// The notes of one deal as the comment window edits them: the rows of its notes
// grid (header, alerts, play notes, tag comments, grouped under tag lines such as
// "[Alerts]"), the check of edited rows and their way back into table Data, and
// the page of a deal's HTML comment. No widget here: the comment window shows the
// rows and the page and hands edited rows back.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

class TBDB;

// ---- texts -----------------------------------------------------------------------

// "\C", "\D", "\H", "\S" become the suit symbols; "\" before any other character
// becomes that character; a "\" at the very end is dropped.
QString EscapesToSuitSymbols(const QString& S);

// One comment line of the HTML view: "\C" ... "\S" (either case) become the coloured
// suit symbol, "\N" and the character after it the raised no-trump text. The scan
// stops at the first "\" that starts no escape; the rest is copied as it stands.
QString SuitEscapesToHtml(const QString& Line);

// ---- the HTML comment --------------------------------------------------------------

// The largest style sheet read; a larger file is refused with a message.
inline constexpr qint64 kMaxCommentStyleSheet = 256 * 1024;

// The style sheet a deal's CSS value names. Only the file-name part of the value
// counts, in the deal file's folder: a value such as "../x.css" or "/etc/x" cannot
// reach other folders.
struct TCommentStyle {
  QString Text;  // the sheet's lines joined without separators; empty when none
  QString Path;  // the file looked for; empty when the value names none
  bool Missing = false;
  bool TooLarge = false;
};
TCommentStyle ReadCommentStyle(const QString& DealFileName, const QString& CssValue);

// The head of the page: the style text with tabs as blanks and every "FONT:" (any
// case) as "FONT-FACE:", or the default style when the text is empty.
QString CommentHeadContent(const QString& StyleText);
// The comment's lines: suit markup to symbols, then split at CR LF; a rest without
// CR LF is read as comma text (the form the deal-file readers store commentary in).
QStringList CommentLines(const QString& Comment);
// "<p>", the lines from the second to the last but one converted, "</p><br />",
// "</body></HTML>".
QString CommentHtmlBody(const QStringList& Lines);
// The whole page handed to the view.
QString CommentPage(const QString& HeadContent, const QString& HtmlBody);

// ---- the notes grid --------------------------------------------------------------

// The tag lines the grid knows, lower-cased as "[header]", "[alerts]" ...
const QStringList& AllowedCommentTags();
// The 19 tags whose comments the grid shows (Event .. Score).
const QStringList& CommentTagNames();

// The grid's rows for deal ID. WithHeader adds the file's header comment (the caller
// decides: the option is on and ID is the file's first game). HtmlMode leaves the tag
// comments out: the HTML comment stands in their place.
QStringList ReadNoteRows(TBDB& Db, const QString& ID, bool WithHeader, bool HtmlMode);

// What edited rows would store, found before anything is written.
struct TNotesPlan {
  // One message per rejected row, the row's text after the reason.
  QStringList Rejected;
  // A row began with "[" but is no tag line.
  bool TagError = false;
  // Data rows to write: key, value.
  QList<QPair<QString, QString>> Writes;
  // Tag comment keys ("_Event" ...) to clear before the writes; empty in HtmlMode.
  QStringList ClearedKeys;
  bool HasPlayNotes = false;
  bool Valid() const { return Rejected.isEmpty(); }
};

// The texts of the rejections, passed in so that the model needs no translation.
struct TNotesTexts {
  QString IllegalComment = QStringLiteral("Only comment tags can start with \"[\"");
  QString NoValidTags = QStringLiteral("No valid tags - see Users Guide");
  QString AlertFormat = QStringLiteral("Alerts must start with number within parentheses; e.g. (2) My alert");
  QString PlayNoteFormat =
      QStringLiteral("PlayNotes must start with a card, formatted like: !S3 followed by your comment.");
  QString InvalidCard = QStringLiteral("Invalid card format.");
  QString TopError = QStringLiteral("Error: the top comments need a valid [Tag].");
};

// Checks every row. Tag lines match without regard to case; a section named twice
// collects the rows of both.
TNotesPlan PlanNoteRows(const QStringList& Rows, bool HtmlMode, const TNotesTexts& Texts = {});

// Stores a valid plan for deal ID in one transaction: the deal's alerts and play
// notes (and in HtmlMode nothing else) are replaced by the plan's rows, then
// committed. False, with the file as it was at the last commit, when a write failed
// or the plan holds rejected rows.
bool SaveNoteRows(TBDB& Db, const QString& ID, const TNotesPlan& Plan);
