// The Portable Bridge Notation as this program reads it: line and tag syntax,
// tag names, score and contract values, calls with their annotations, play entries
// and the double-dummy table rows. Pure text functions; the reader drives them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Section kinds of a tag: the reader's state while the lines after the tag are read.
enum PBNSection : int {
  pbnNoSection = 0,
  pbnAuction = 3,
  pbnPlay = 4,
  pbnOptimumPlayTable = 5,
  pbnOptimumResultTable = 6,
  pbnPlayTimeTable = 7,
  pbnScoreTable = 8,
  pbnTotalScoreTable = 9,
  pbnOtherTable = 10,
};

// Tag names compared without case, ordered as QString::compare(Qt::CaseInsensitive)
// orders them. Every tag of a file is looked up by name a few times, and names are
// nearly always ASCII: those are folded in place, anything else goes the general way.
int CompareTagNames(QStringView a, QStringView b);
int CompareTagNames(QStringView a, QLatin1String b);

// --- Lines ---

// A separator between games: a line that holds nothing but blanks and control characters.
// (Whitespace-only lines count too: editors leave them, and treating "  " as game text
// would merge the next game into this one.)
bool IsBlankPBNLine(QStringView line);
// Index of the first character that survives the removal of leading blanks and control
// characters (and of a byte-order mark that a decoder left in the text).
int LeadingBytesEnd(QStringView line);
// Drops HTML "<pre>" wrapper lines and empty lines at the start and the end of the text:
// from the start while IsWrapperHead holds, from the end while IsWrapperTail holds.
void RemoveHTMLWrapper(QStringList& lines);
bool IsWrapperHead(QStringView line);
bool IsWrapperTail(QStringView line);

// --- Comma texts ---

// Items joined with commas; an item holding a blank, a control character, a comma or a
// double quote is quoted with inner quotes doubled; a single empty item is written "".
QString PBNCommaText(const QStringList& items);
// The reverse: items separated by commas and/or blanks; double-quoted items kept whole.
QStringList SplitCommaText(const QString& text);

// --- Tag pairs ---

struct TagPairScan {
  enum Outcome {
    Ok,
    MissingQuote,  // fewer than two double quotes after "["
    NotClosed,     // both quotes but no "]" after them: the tag goes on in the next line
    NoSpace,       // a double quote before the first blank
    NoBlank,       // no blank after the name, or no double quote after the blank
    IllegalKey,    // empty name
  };
  Outcome outcome = Ok;
  QString name;
  QString value;  // escapes \" and \\ decoded
  int end = 0;    // index just behind the closing "]"
};
// Reads the tag pair whose "[" stands at `open`.
TagPairScan ScanTagPair(const QString& line, int open);

// Upper-case names are rewritten ("EVENT" -> "Event", "SCOREIMP" -> "ScoreIMP").
QString NormalizeTagName(const QString& name);
// The seven tags whose values must not use "#" inheritance (any case).
bool RefusesInheritance(const QString& name);
bool IsScoreTagName(const QString& name);
// Kind of the section a (normalised) tag name opens: the deal database's SectionTagKind.
PBNSection SectionKindOf(const QString& name);
// Room and Table values: "Open" when the first letter is an O, else "Closed".
QString RoomValue(const QString& value);

// --- Values ---

// Score, ScoreIMP, ScoreMP, ScorePercentage, OptimumScore: "NS 620" -> "620",
// "EW 620" -> "-620". `ok` is false (and the result "?") for a value that is no number
// or above 9999.
QString ConvertScoreValue(const QString& name, const QString& value, bool* ok);
// "3n" -> "3NT", "pass" -> "Pass"; `illegal` set for the bare "P".
QString ConvertContractValue(const QString& value, bool* illegal);

// --- Calls ---

// Call spelling: "P" -> "Pass", "3N" -> "3NT" (the text is expected in capitals).
QString NormalizeCall(const QString& token);
// Splits a call token (capitals, normalised) into the call, its note reference and its
// NAGs; returns the stored form ("1S=1=$1$15") and adds the NAG numbers to `nags`.
QString AnnotatedCall(const QString& token, QList<int>* nags);

// --- Play ---

// A card's suit letter in capitals, "S", "H", "D", "C", as 0..3, and its rank
// character, "2".."9", "T", "J", "Q", "K", "A", as 0..12; -1 for anything else.
int CardSuitIndex(QChar c);
int CardRankIndex(QChar c);

// A card, "*", "-", "--", "+", or a text whose third character marks an annotation.
bool IsPlayEntry(const QString& token);
// Cards in a stored play (leader's letter first, a final "*" not counted), 0..52.
int PlayCardCount(const QStringList& play);

// --- OptimumResultTable ---

// One row "N NT 10": false unless it splits into exactly three values. A strain that
// names nothing gives strain -1.
bool ParseOptimumRow(const QString& row, int* seat, int* strain, int* tricks);
