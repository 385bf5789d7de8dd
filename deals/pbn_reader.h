// Converting a PBN text into the games of a deal file: a line-by-line state machine
// over the format of pbn_format.h that stores every game through the buffered
// writer of the deal database and collects its problems per board and line.
#pragma once

#include "core/progress_feedback.h"
#include "deals/game_record.h"
#include "deals/pbn_format.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <deque>
#include <functional>
#include <map>

class TBDB;
class TSourceLines;

// The progress a conversion advances: the open deal file hands in the one in force
// (the main window's bar and label in the program). Null in tests and batch use.
using PBNImportProgress = ProgressFeedback;

// One run over one text. All state lives in the object, so nothing of one import
// (inherited tags, the board text, pending comments) reaches the next.
class TPBNReader {
 public:
  TPBNReader(TFillRecord& Record, TBDB& DealFile, PBNImportProgress* Progress = nullptr);

  // Reads every line of Lines (HTML wrapper lines at its start and end are removed
  // first) into games 1, 2, 3 ... of the deal file and commits. Returns false when a
  // write to the deal file failed (the database layer has said so already).
  bool Run(QStringList& Lines);
  // The same for a file read as a stream of lines (Source just opened, Survey of the
  // same file): only the line being read and the few the reader looks ahead at are
  // held, whatever the size of the file. Between lines the progress lets the window
  // system run now and then; Esc (EscapePressed) stops the reading there, and the
  // games read so far are written and committed as at the end of the text.
  bool RunSource(TSourceLines& Source, qsizetype Lines, qsizetype LastBraceLine);
  // True when the last run was stopped by Esc.
  bool Stopped() const { return stopped_; }
  // A game that gives no deal (neither its own nor, as another table of its board, the
  // board's) is left out: nothing the program does with a game can use it. Kept, when
  // set, as the text gives it, so that what the format says of tags, sections and
  // comments can be seen apart from the deals.
  bool KeepGamesWithoutDeal = false;
  // The problems met, in order, each as the six CR LF separated lines shown to the user.
  const QStringList& Errors() const { return errors_; }
  // The boards of the games left out because they give no deal, in file order ("?" for
  // a game without a board).
  const QStringList& BoardsWithoutDeal() const { return boardsWithoutDeal_; }
  // The name shown at the top of each problem: the deal file's name ending in ".pbn".
  QString ErrorFileName() const { return errorFileName_; }
  // All problems in one message: the file's name once, then each problem without it,
  // the first MaxProblemsShown of them and a count of the rest. Empty without problems.
  QString ProblemsMessage() const;
  // As many as one message shows whole on a screen of 768 lines.
  static constexpr int MaxProblemsShown = 5;

 private:
  enum State : int { stTags = 0, stBrace = 1, stTagContinued = 2 };

  bool RunLines(int progressMax);
  // The line k places after the current one (0: the next), HTML wrapper lines at the
  // end of the text left out; null when there is none.
  const QString* Ahead(size_t k);

  void ReadLine(const QString& raw);
  int ReadPositions(int start);
  int TagLine(int pos);
  int ContinueTag(int pos);
  void ReadTag(const QString& text, int open, int* end);
  void TagPair(QString name, QString value);
  QString Inherit(const QString& name, const QString& value);
  void ConvertTag(QString& name, QString& value);
  void Store(const QString& name, const QString& value);
  void EnsureGame();
  void FlushComments();
  void StoreNags();

  QString ReadableText(const QString& text);
  void OpenBraceComment(const QString& text);
  void AuctionLine(const QString& text);
  void AuctionEnd(bool atGameEnd);
  void PlayLine(const QString& text);
  bool PlayComplete(bool atGameEnd);
  void PlayEnd(bool atGameEnd);
  void OptimumPlayRow(const QString& text);
  void OptimumResultRow(const QString& text);
  void TableEnd();
  void AbandonPendingTag();
  void CloseOpenSections(bool atGameEnd);
  void GameEnd();
  void StartGame(bool nextNumber);
  void EndOfText();
  // The text ends inside the game being read, before its deal: the game is left out
  // and said so in one problem. True when it was.
  bool DropGameCutBeforeItsDeal();
  // The game just read, before it is written: without a deal of its own it is its board
  // at another table when it names no other board, and takes the board's tags from the
  // game before; left without a deal, it is not kept. True when it was left out.
  bool TakeBoardOrLeaveOut();
  // Forgets everything of the game being read that went to the deal file.
  bool LeaveOutGame();
  void Report(const QString& message);
  void Report(const QString& message, const QString& lineText, qsizetype lineIndex);

  TFillRecord& record_;
  TBDB& db_;
  PBNImportProgress* progress_;

  // Where the lines come from, and the lines taken from there but not yet read: a
  // line that may belong to the HTML wrapper at the end of the text is known to be
  // none only when a line that cannot follows it.
  std::function<bool(QString&)> pull_;
  std::deque<QString> ahead_;
  size_t confirmed_ = 0;  // the first entries of ahead_ that are no wrapper lines
  bool drained_ = false;
  qsizetype index_ = 0;
  bool stopped_ = false;
  QString line_;
  int lineStart_ = 0;  // where the part of line_ being read as a line begins
  int state_ = stTags;
  int savedState_ = stTags;
  QString key_;
  int gameNumber_ = 0;
  QString gameID_;
  QString boardText_;
  QStringList section_;
  QStringList comments_;
  QList<int> gameNags_;
  struct Inherited {
    QString name;
    QString value;
    bool lasting = false;
  };
  struct NoCaseLess {
    bool operator()(const QString& a, const QString& b) const { return CompareTagNames(a, b) < 0; }
  };
  std::map<QString, Inherited, NoCaseLess> inheritance_;  // names compared without case
  QStringList errors_;
  QString errorFileName_;
  bool afterPlay_ = false;
  // A Play tag without cards is kept only for the notes or comments that belong to it
  // (the writer writes no such tag otherwise): its leader waits for them till the game ends.
  QString cardlessLeader_;
  bool playNotesRead_ = false;
  bool playCommentsRead_ = false;
  bool contentFlag_ = false;
  bool gameStarted_ = false;  // the game has stored something of its own
  bool tagPairRead_ = false;  // the text has held a tag pair, empty or not
  int cardsOfPlay_ = 0;
  int expectedRows_ = 0;
  QString pendingTag_;
  qsizetype pendingLine_ = 0;
  qsizetype lastBraceLine_ = -1;  // the last line holding a "}"
  bool failed_ = false;
  // The line of the last problem reported, and that problem's place in errors_: a
  // problem on the very last line means the text was cut there.
  qsizetype lastErrorLine_ = -1;
  qsizetype lastErrorIndex_ = -1;
  // The last line whose tag ran out before its closing quote or bracket.
  qsizetype cutLine_ = -1;
  // The comments flushed last in this game (key and items), and the same for the
  // previous game: comments trailing the last game of a file join them.
  QString flushedKey_;
  QStringList flushedComments_;
  QString prevID_, prevKey_, prevFlushedKey_;
  QStringList prevFlushedComments_;
  // Board, Dealer, Vulnerable and Deal of the game before, as it was kept.
  std::array<QString, 4> boardBefore_;
  QStringList boardsWithoutDeal_;
  int gamesKept_ = 0;
  // The header comments of a first game left out, for the first game kept.
  QString headerLeftOut_;
};

// Converts Lines into the games of DealFile, using Record as the buffer of the game
// being written, then lists the games that have a contract but no declarer and shows
// the first five problems, each in its own message. Lines may lose HTML wrapper lines.
void ImportPBN(QStringList& Lines, TFillRecord& Record, TBDB& DealFile,
               PBNImportProgress* Progress = nullptr);
// The same, reading the file itself (encoding guessed as LoadTextFileUTF8 does) without
// splitting it into a list of lines: about a third of the memory for large files.
// False, with nothing done, when the file cannot be read.
bool ImportPBNFile(const QString& FileName, TFillRecord& Record, TBDB& DealFile,
                   PBNImportProgress* Progress = nullptr);
