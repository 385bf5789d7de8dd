/*
 * Turns a saved hands page into a deal file. ImportHandsPage reads the whole page, completes each
 * row that has a movie link from its LIN record, and only then writes all games through
 * WriteWholeBeside into a work file. WriteGames opens that work file as a TBridgeINI. ImportBBOddb
 * reads the page file, commits the open DealFile first when it is the target, and reopens DealFile
 * on the target only after the import succeeded.
 */
#include "sources/hands_page_import.h"

#include "core/translations.h"
#include "core/user_feedback.h"
#include "core/whole_file.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "sources/hand_history_page.h"
#include "sources/link_lin.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

bool WriteHistoryGames(TBridgeINI& db, const std::vector<THistoryGame>& games) {
  TFillRecord record;
  // One TFillRecord serves the whole import; the first write that fails ends it with false.
  if (!db.BeginImport(record)) return false;
  for (const THistoryGame& game : games) {
    for (const auto& [name, value] : game.Tags)
      if (!db.SetTag(game.ID, name, record, value)) return false;
    for (const auto& [key, value] : game.Data)
      if (!db.WriteData(game.ID, key, value)) return false;
  }
  // WriteGame is called once, with the ID of the last game; an empty list skips the call.
  if (!games.empty() && !db.WriteGame(games.back().ID, record, true)) return false;
  return !db.WriteFailed() && db.Commit();
}

namespace {

bool WriteGames(const std::vector<THistoryGame>& games, const QString& file) {
  TBridgeINI db(file, false);
  return db.IsValid() && WriteHistoryGames(db, games);
}

}  // namespace

THandsPageImport ImportHandsPage(const QString& PageText, const QString& Target) {
  THandsPageImport result;
  THistoryPage page = ReadHandsPage(PageText);
  result.HandsPage = page.Found;
  result.UserName = page.UserName;
  if (!page.Found) return result;
  for (THistoryGame& game : page.Games)
    if (!game.LinkText.isEmpty()) ReadLinkLIN(game, game.LinkText, result.Problems);

  QString why;
  if (!WriteWholeBeside(
          Target, [&](const QString& work) { return WriteGames(page.Games, work); }, why))
    return result;
  result.Ok = true;
  result.Games = int(page.Games.size());
  return result;
}

bool ImportBBOddb(const QString& PageFile, const QString& Target) {
  QFile file(PageFile);
  if (!file.open(QIODevice::ReadOnly)) {
    Feedback().Information(Tr("texts.sb_downloaderror") + QStringLiteral("\n\n") + PageFile + u'\n' +
                           file.errorString());
    return false;
  }
  const QString page = QString::fromUtf8(file.readAll());
  file.close();
  // The new file may take the place of the open one: nothing of that may be pending.
  if (DealFile && QFileInfo(DealFile->FullName) == QFileInfo(Target)) DealFile->Commit();
  const THandsPageImport imported = ImportHandsPage(page, Target);
  if (!imported.Problems.isEmpty()) Feedback().Information(imported.Problems.join(u'\n'));
  if (!imported.HandsPage) {
    Feedback().Information(Tr("texts.sb_nohandspage").arg(PageFile));
    return false;
  }
  if (!imported.Ok) {
    Feedback().Information(Tr("texts.sb_downloaderror") + QStringLiteral("\n\n") + Target);
    return false;
  }
  // The old DealFile is dropped only after a successful import; when it was the target, it was
  // committed before the target was replaced.
  delete DealFile;
  DealFile = new TBridgeINI(Target, false);
  return DealFile->IsValid();
}
