// What the fuzz targets share: a Qt application and a silent feedback for the whole
// run, a folder in memory for the files an input becomes, and the main window's walk
// through an open deal file one game after the other.
#pragma once

#include <QByteArray>
#include <QString>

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

// Opens the file as the main window does and loads every game, as paging through the
// file does, with what the window asks of the file beside each game.
void OpenAndLoadEveryGame(const QString& path);
// The same walk over an open deal file.
void LoadEveryGame(TBridgeINI& file);

}  // namespace fuzz
