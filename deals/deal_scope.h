// Which games of the open deal file a save, an export or a CSV file takes, and what
// such a write reports back.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class TBDB;

// The games a save writes, chosen by the caller.
enum TSaveScope : int {
  ssCurrentGame = 0,  // the current game
  ssDealList = 1,     // the games of the deal list, in its order (the current filter)
  ssWholeFile = 2,    // every game of the file, in ID order
  ssListedGames = 4,  // the IDs the caller lists, in list order
};

// The IDs of the games of a scope, in writing order, each once. The deal list is run as
// it stands (its own conditions, no edit of its text); listed IDs may carry leading
// zeros ("000012" is game 12); IDs of games the file does not hold are dropped.
QList<int64_t> ScopeGameIDs(TBDB& ADealFile, int AScope, const QString& ACurrentID,
                            const QStringList& AListedIDs);

// How a write ended. Only Written leaves a new or changed file; the other two leave the
// target as it was.
struct TWriteOutcome {
  enum Kind { Written, Stopped, Failed };
  Kind kind = Written;
  QString error;  // why it failed, for the user
  int games = 0;  // games written
};
