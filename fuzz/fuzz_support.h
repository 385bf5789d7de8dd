// What the fuzz targets share: a Qt application and a silent feedback for the whole
// run, a folder in memory for the files an input becomes, and the main window's walk
// through an open deal file one game after the other.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

class TBridgeINI;

namespace fuzz {

// Once per process, from LLVMFuzzerInitialize.
void Start(int* argc, char*** argv);

// A file of the run's folder (on /dev/shm when there is one), emptied of an earlier
// input's files of the same base name.
QString FreshPath(const QString& name);
bool WriteFile(const QString& path, const uint8_t* data, size_t size);

// The input as text: UTF-8 as the network readers take a page, or guessed as a file
// of unknown encoding is, then cut into lines.
QString Utf8(const uint8_t* data, size_t size);
QStringList FileLines(const uint8_t* data, size_t size);

// Opens the file as the main window does and loads every game, as paging through the
// file does, with what the window asks of the file beside each game.
void OpenAndLoadEveryGame(const QString& path);
// The same walk over an open deal file, over its first mostGames games.
void LoadEveryGame(TBridgeINI& file, int mostGames = 200);

// The deal file of the readers that write games from memory: created once on the run's
// folder and kept open (journal in memory, no waiting for the disk), so that an input
// costs its reading and not a new file. It is the program's open deal file meanwhile.
TBridgeINI& ScratchDealFile();
// Drops every game of the scratch file, committed or not, so that one input never
// sees what another wrote.
void EmptyScratchDealFile();

}  // namespace fuzz
