// Completion of a team match from the online service: the service's page of the
// match lists the other table's contract and score board by board and links to
// each deal; the other table's games are added to the open deal file as games of
// the room "Closed", with the team names of both sides.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class TBDB;

// The match of the team score card: all games with this Event and Date.
extern QString TeamMatchEvent;
extern QString TeamMatchDate;

struct TTeamPageResult {
  int Result = 0;        // 0 read, 2 a header names fewer than four players
  int Games = 0;         // Closed games added
  QStringList Problems;  // rows passed over and LIN records that said something
  bool WriteFailed = false;
};

// Reads PageText (the match page) and adds a Closed game for every board row whose
// board the match holds, after the file's highest ID. FirstID is the match's first
// game, which receives the team names. Writes through AFile; commits nothing.
TTeamPageResult ParseTeamPage(TBDB& AFile, const QString& PageText, const QString& FirstID);

struct TTeamCompletion {
  // 0 nothing to do or completed, 2 a header of fewer than four players, 4 the page
  // could not be fetched (Reason says why; Aborted when Esc stopped it).
  int Result = 0;
  bool Aborted = false;
  bool Fetched = false;  // the page was read: the Player table wants rebuilding
  QString Reason;
  QStringList Problems;
};

// Completes the match TeamMatchEvent / TeamMatchDate of AFile from the page at
// WebUtilBase + the first game's "TeamLink" (a path). The added games are committed
// when the page was read; a failed write rolls every one of them back.
TTeamCompletion CompleteTeamMatch(TBDB& AFile, const QString& WebUtilBase);

// A contract cell of the match page ("4HNx-2", "3NS="): Contract "4HX", Declarer
// "N", Result "8". False for a cell these rules cannot read.
bool ReadTeamContractCell(const QString& Cell, QString& Contract, QString& Declarer, int32_t& Result);
