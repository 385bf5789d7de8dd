/*
 * Lists the deal files offered for merging, proposes a name for the merged file, and merges
 * several deal files into a new target. MergeDealFiles copies the first file into a work file
 * beside the target, empties its Player table, and appends each further file through MergeFile. It
 * then removes the Data keys that belong to the single files, vacuums, syncs, and only then lets
 * the work file replace the target. Any failure drops the work file and leaves the target
 * untouched. EscapePressed is shared with MergeFile, and a stop keeps the files merged so far.
 */
#include "deals/merge_files.h"

#include "core/file_helpers.h"
#include "core/progress_feedback.h"
#include "core/translations.h"
#include "deals/open_deal_file.h"
#include "deals/sqlite_db.h"
#include "deals/sqlite_reason.h"
#include "deals/write_target.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>

TMergeListing ListMergeFile(const QString& AFileName) {
  TMergeListing row;
  const QFileInfo info(AFileName);
  row.FullName = info.absoluteFilePath();
  row.BareName = info.fileName();
  // "----" stands for a file with no FixedPlayer value, or an empty one.
  row.FixedPlayer = QStringLiteral("----");
  SqlDatabase db(AFileName, SqlDatabase::OpenMode::ReadOnly);
  if (!db.IsOpen() || !db.IsDatabase()) {
    row.Error = Tr("texts.mg_nodealfile");
    return row;
  }
  SqlQuery query(db);
  // A database without a readable Game table is reported the same way as a file that is not a
  // database at all.
  if (!query.Open(QStringLiteral("SELECT count(*), max(Date) FROM Game"))) {
    row.Error = Tr("texts.mg_nodealfile");
    return row;
  }
  row.Deals = int(query.Integer(0));
  row.NewestDate = query.Text(1);
  query.Close();
  if (query.Open(QStringLiteral("SELECT Value FROM Data WHERE ID=0 AND Key='FixedPlayer'")) && !query.Eof() &&
      !query.Text(0).isEmpty()) {
    row.FixedPlayer = query.Text(0);
  }
  query.Close();
  db.Rollback();
  return row;
}

// Empty strings are left out, and the list is sorted shortest first, so the base is the shortest
// string. Every substring of the base is tried from the longest down, left to right, and the first
// one found in all the others is returned. Example: "club_north" and "club_south" give "club_".
// "nul list" and "no match" are the results when nothing can be compared or found.
QString LongestCommonSubstring(const QStringList& AList, bool ACaseSensitive) {
  QStringList list;
  for (const QString& s : AList) {
    if (!s.isEmpty()) {
      list << s;
    }
  }
  if (list.isEmpty()) {
    return QStringLiteral("nul list");
  }
  std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
    if (a.size() != b.size()) {
      return a.size() < b.size();
    }
    // Equal lengths are ordered case-insensitively, so the choice of base does not depend on the
    // order of the input.
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  const Qt::CaseSensitivity cs = ACaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const QString& base = list.first();
  for (qsizetype length = base.size(); length >= 1; --length) {
    for (qsizetype start = 0; start + length <= base.size(); ++start) {
      const QString candidate = base.mid(start, length);
      bool everywhere = true;
      for (qsizetype i = 1; i < list.size() && everywhere; ++i) {
        everywhere = list.at(i).contains(candidate, cs);
      }
      if (everywhere) {
        return candidate;
      }
    }
  }
  return QStringLiteral("no match");
}

QString MergeProposal(const QStringList& AFiles, const QString& AFolder) {
  QStringList bases;
  for (const QString& file : AFiles) {
    bases << QFileInfo(file).completeBaseName();
  }
  QString common = bases.isEmpty() ? QString() : LongestCommonSubstring(bases, false);
  // The two sentinel results of LongestCommonSubstring mean there is no common part.
  if (common == QStringLiteral("no match") || common == QStringLiteral("nul list")) {
    common.clear();
  }
  // A name does not begin or end with blanks, a dot or a separator well.
  const auto separator = [](QChar c) {
    return c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-');
  };
  while (!common.isEmpty() && separator(common.front())) {
    common.remove(0, 1);
  }
  while (!common.isEmpty() && separator(common.back())) {
    common.chop(1);
  }
  // Digits alone are a piece of the files' dates ("_202" of "north_2023" and
  // "south_2024"), which names nothing the files have in common.
  const bool hasLetter = std::any_of(common.cbegin(), common.cend(), [](QChar c) { return c.isLetter(); });
  const QString folder = AFolder.isEmpty() ? QStringLiteral(".") : AFolder;
  // Fewer than three characters, or no letter at all, fall back to a dated name. Its last four
  // characters, the ".sql" suffix asked for, are cut off.
  if (common.size() < 3 || !hasLetter) {
    const QString dated = UniqueDatedFileName(folder, QStringLiteral("DD Merge "), QStringLiteral(".sql"));
    return dated.left(dated.size() - 4);
  }
  return QDir(folder).filePath(common);
}

TMergeFilesOutcome MergeDealFiles(const QStringList& AFiles, const QString& ATarget) {
  TMergeFilesOutcome outcome;
  outcome.files = int(AFiles.size());
  // A failure also resets filesMerged, so a failed outcome never claims any merged files.
  const auto fail = [&](const QString& error) {
    outcome.kind = TMergeFilesOutcome::Failed;
    outcome.error = error;
    outcome.filesMerged = 0;
    return outcome;
  };
  if (AFiles.isEmpty()) {
    return fail(Tr("texts.mg_nofiles"));
  }
  for (const QString& file : AFiles) {
    // A source that maps onto the target would be overwritten by the replacement at the end.
    if (MapsOntoFile(ATarget, file)) {
      return fail(Tr("texts.mg_targetlisted").arg(ATarget));
    }
  }
  const QString work = DealWorkFileBeside(ATarget);
  bool ok = true;
  QString error;
  {
    // The base is copied through SQLite, read-only, so that a journal the base was left
    // with is never played back into the user's file, and the copy is consistent.
    SqlDatabase base(AFiles.first(), SqlDatabase::OpenMode::ReadOnly);
    ok = base.IsOpen() && base.IsDatabase() && base.Backup(work);
    if (!ok) {
      // A SQLite error code means the base could not be read; without one, the base opened but is
      // not a deal file.
      error = base.LastErrorCode() != 0
                  ? Tr("texts.mg_basenotread").arg(AFiles.first(), SqliteReason(base.LastErrorCode()))
                  : Tr("texts.mg_basenodealfile").arg(AFiles.first());
    }
  }
  if (ok) {
    // The object lives until the end of the block, so it is gone before the work file is synced
    // and moved.
    auto merged = std::make_unique<TBridgeINI>(work, false);
    ok = merged->IsValid() && !merged->IsReadOnly();
    if (!ok) {
      error = Tr("texts.mg_basenodealfile").arg(AFiles.first());
    }
    // Table Player does not hold for the merged file; dropped first, it is not filled
    // by the merge either.
    if (ok && merged->TableExists(QStringLiteral("Player"))) {
      // With Player dropped first, MergeFile finds no Player table and so neither drops nor copies
      // Player rows.
      ok = merged->DropTable(QStringLiteral("Player")) && merged->Commit();
    }
    merged->CurrentGame.UsePlayerTable = false;
    // The base file counts as the first file merged.
    outcome.filesMerged = ok ? 1 : 0;
    EscapePressed = false;
    for (qsizetype i = 1; ok && i < AFiles.size(); ++i) {
      const TMergeOutcome one = MergeFile(*merged, AFiles.at(i));
      outcome.outcomes << one;
      // A skipped or failed source ends the whole merge. The work file is dropped below, so the
      // target stays as it was.
      if (one.Failed || one.Skipped) {
        ok = false;
        error = Tr("texts.mg_notmergedwhy").arg(AFiles.at(i), one.Why);
        break;
      }
      ++outcome.filesMerged;
      // After a stop ok stays true, so the cleanup, sync and replacement still run, and the target
      // receives the files merged so far.
      if (one.Stopped || EscapePressed) {
        outcome.kind = TMergeFilesOutcome::Stopped;
        break;
      }
    }
    // Score tables and PBN headers of the single files do not hold for the merged one.
    ok = ok &&
         merged->Connection.Execute(
             QStringLiteral("DELETE FROM Data WHERE upper(Key) IN "
                            "('TOTALSCORETABLE','SCORETABLE','HTMLSCORES','_HEADER')")) &&
         merged->Commit() && merged->Connection.ExecuteDirect(QStringLiteral("VACUUM"));
    // An error already set by a source is kept; otherwise the error of the last SQLite call is
    // reported.
    if (!ok && error.isEmpty()) {
      error = Tr("texts.mg_notmergedwhy").arg(ATarget, SqliteReason(merged->Connection.LastErrorCode()));
    }
    if (!ok) {
      merged->Rollback();
    }
  }
  // The work file is synced first, so the target is only replaced by a file that is on disk.
  if (ok && !SyncFile(work)) {
    ok = false;
    error = Tr("texts.mg_notsynced");
  }
  if (ok && !ReplaceWithWorkFile(work, ATarget)) {
    ok = false;
    error = Tr("texts.mg_notreplaced");
  }
  if (!ok) {
    // Every failure from the backup onward ends here, dropping the work file.
    DropWorkFile(work);
    return fail(error.isEmpty() ? Tr("texts.mg_notwritten") : error);
  }
  return outcome;
}
