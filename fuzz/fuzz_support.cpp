#include "fuzz/fuzz_support.h"

#include "core/bridge_types.h"
#include "core/file_helpers.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_notes.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"

#include <dirent.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

namespace fuzz {
namespace {

// Messages go nowhere and every question is answered No, so nothing destructive
// happens and no log fills up over millions of inputs.
class SilentFeedback final : public UserFeedback {
 public:
  void Information(const QString&, const QString&) override {}
  bool YesNo(const QString&, const QString&) override { return false; }
  bool RetryCancel(const QString&, const QString&) override { return false; }
};

// A file of many thousand games would turn one input into minutes; the loops that
// matter have run long before.
constexpr int kMostGames = 200;

std::unique_ptr<QTemporaryDir> folder;
TBridgeINI* scratch = nullptr;

// What the comment view makes of a game's HTML comment: the style sheet its CSS value
// names (in the file's folder, where the input itself lies) and the comment's lines.
void ShowComment(TBridgeINI& file, const QString& id) {
  const QString comment = file.ReadData(id, QStringLiteral("_Quorbel"), QString());
  if (comment.isEmpty() || comment == QStringLiteral("?")) return;
  const TCommentStyle style =
      ReadCommentStyle(file.FullName, file.ReadData(id, QStringLiteral("CSS"), QString()));
  CommentPage(CommentHeadContent(style.Text), CommentHtmlBody(CommentLines(comment)));
}

}  // namespace

void Start(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  InitCoreModules();
  static QGuiApplication app(*argc, *argv);
  static SilentFeedback feedback;
  SetFeedback(&feedback);
  // A user who has named themselves the bottom player: loading then also reads their
  // row of each game's score tables.
  FixedPlayerName = QStringLiteral("Me");
  const QString shm = QStringLiteral("/dev/shm");
  const QFileInfo info(shm);
  const QString base = info.isDir() && info.isWritable() ? shm : QDir::tempPath();
  folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quorbel-fuzz-XXXXXX"));
  if (!folder->isValid()) qFatal("no temporary folder");
}

QString FreshPath(const QString& name) {
  const QByteArray stem = QFile::encodeName(QFileInfo(name).completeBaseName() + QLatin1Char('.'));
  const QByteArray dir = QFile::encodeName(folder->path());
  // The folder's few names read straight from the system: Qt's listing compiles its
  // name pattern anew on every call, which cost more than a small input's reading.
  if (DIR* files = opendir(dir.constData())) {
    while (const dirent* entry = readdir(files))
      if (std::strncmp(entry->d_name, stem.constData(), size_t(stem.size())) == 0)
        unlinkat(dirfd(files), entry->d_name, 0);
    closedir(files);
  }
  return folder->filePath(name);
}

bool WriteFile(const QString& path, const uint8_t* data, size_t size) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

QString Utf8(const uint8_t* data, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

QStringList FileLines(const uint8_t* data, size_t size) {
  return SplitLines(DecodeUnknownText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
}

void LoadEveryGame(TBridgeINI& file, int mostGames) {
  QStringList ids;
  {
    SqlQuery query(file.Connection);
    if (query.Open(QStringLiteral("SELECT ID FROM Game ORDER BY ID")))
      for (; !query.Eof() && ids.size() < mostGames; query.Next()) ids << query.Text(0);
  }
  file.ReadIDRange();
  for (const QString& id : std::as_const(ids)) {
    file.LoadGame(id, file.CurrentGame, false);
    file.FindSameDeals();
    file.GetOtherTableResult();
    file.GetTeamNames();
    file.LoadNotes();
    file.LoadPlayNotes();
    ShowComment(file, id);
  }
}

void OpenAndLoadEveryGame(const QString& path) {
  auto* file = new TBridgeINI(path, false);
  if (file->IsValid()) {
    // Some of the deal file's routines reach the open file through the program's one.
    DealFile = file;
    LoadEveryGame(*file, kMostGames);
    DealFile = nullptr;
  }
  delete file;
}

TBridgeINI& ScratchDealFile() {
  if (!scratch) {
    scratch = new TBridgeINI(FreshPath(QStringLiteral("scratch.sql")), false);
    if (!scratch->IsValid() || !scratch->BeginBulkWrite() ||
        !scratch->Connection.ExecuteDirect(QStringLiteral("PRAGMA temp_store=MEMORY")))
      qFatal("no scratch deal file");
  }
  DealFile = scratch;
  return *scratch;
}

void EmptyScratchDealFile() {
  TBridgeINI& file = *scratch;
  file.Rollback();
  // Compiled once for the run: emptying costs a few steps, not the compiling of the
  // same statements after every input.
  static SqlQuery games(file.Connection), data(file.Connection), hasPlayers(file.Connection),
      players(file.Connection);
  const bool playerTable =
      hasPlayers.Open(QStringLiteral(
          "SELECT 1 FROM sqlite_master WHERE type='table' AND name='Player' COLLATE NOCASE")) &&
      !hasPlayers.Eof();
  hasPlayers.Close();
  const bool emptied = games.Exec(QStringLiteral("DELETE FROM Game")) &&
                       data.Exec(QStringLiteral("DELETE FROM Data")) &&
                       (!playerTable || players.Exec(QStringLiteral("DELETE FROM Player")));
  if (!emptied || !file.Commit())
    qFatal("scratch deal file not emptied: %s", qPrintable(file.Connection.LastError()));
  file.BufferedID.clear();
  file.Changed = false;
  file.Notes.clear();
  file.Errors.clear();
  file.PlayNotes.clear();
  file.CurrentGame.ClearGame();
  file.TableIDsDeal = QStringLiteral("xxx");
  file.TableIndex = 0;
  DealFile = nullptr;
}

}  // namespace fuzz
