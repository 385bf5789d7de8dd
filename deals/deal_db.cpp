#include "deals/deal_db.h"

#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "core/whole_file.h"
#include "deals/game_record.h"
#include "deals/pbn_format.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

const std::array<QString, 15> PlayerColumnNames = {
    QStringLiteral("IDNo"),    QStringLiteral("Bottom"),      QStringLiteral("Partner"),
    QStringLiteral("Opp1"),    QStringLiteral("Opp2"),        QStringLiteral("FPResult"),
    QStringLiteral("FPScore"), QStringLiteral("FPIMPs"),      QStringLiteral("FPParScore"),
    QStringLiteral("FPVsPar"), QStringLiteral("DDBidding"),   QStringLiteral("DDPlay"),
    QStringLiteral("FP"),      QStringLiteral("FilterCodes"), QStringLiteral("DecAdv")};

namespace {

const QString kNoCase = QStringLiteral(" COLLATE NOCASE ");
const QString kGame = QStringLiteral("Game");
const QString kData = QStringLiteral("Data");
const QString kPlayer = QStringLiteral("Player");
// Files of earlier versions have no index besides the primary key. GameDeal serves
// the same-deal lookups and the walk that finds deals held by more than one game;
// GameDate the jump to a date, which reads the games in date order. The other two
// are partial: they hold only the games that a check of every opening looks for (a
// date in an older form, a lead card not yet classified), so in a file that needs
// nothing they are empty and the check costs nothing however many games the file
// holds. SQLite keeps them up to date whoever writes the file. The check statements
// repeat their conditions word for word: only then does SQLite use them.
const std::array<std::pair<QString, QString>, 4> kIndexes = {{
    {QStringLiteral("GameDeal"), QStringLiteral("CREATE INDEX IF NOT EXISTS GameDeal ON Game(Deal)")},
    {QStringLiteral("GameDate"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS GameDate ON Game(Date, ID, Lead)")},
    {QStringLiteral("GameOldDate"), QStringLiteral("CREATE INDEX IF NOT EXISTS GameOldDate ON Game(Date) "
                                                   "WHERE Date LIKE '____-__-__' OR Date LIKE '__.__.____'")},
    {QStringLiteral("GameLeadCard"),
     QStringLiteral(
         "CREATE INDEX IF NOT EXISTS GameLeadCard ON Game(Lead) WHERE LENGTH(Lead) > 1 AND Lead <> '-1'")},
}};

// Tag name (lower case) -> tPBNKey ordinal, for the importers' tag-by-tag writes.
const QHash<QString, int>& TagIndex() {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    for (int k = 0; k < PBNKeyCount; ++k) {
      h.insert(TagNames[k].toLower(), k);
    }
    return h;
  }();
  return index;
}

// TagIndex for a name in any case: the highest ordinal whose name is equal ignoring
// case. Importers call it for every tag they write, so it neither hashes nor makes a
// lower-case copy: the few names of the same length are compared in place.
int TagOrdinal(const QString& name, int absent) {
  constexpr int kLongest = 24;
  static const std::array<std::vector<int>, kLongest + 1> byLength = [] {
    std::array<std::vector<int>, kLongest + 1> table;
    for (int k = PBNKeyCount - 1; k >= 0; --k) {
      if (TagNames[k].size() <= kLongest) {
        table[size_t(TagNames[k].size())].push_back(k);
      }
    }
    return table;
  }();
  const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; };
  if (name.isEmpty() || name.size() > kLongest) {
    return absent;
  }
  const char16_t first = fold(name.at(0).unicode());
  for (const int k : byLength[size_t(name.size())]) {
    if (fold(TagNames[k].at(0).unicode()) == first && CompareTagNames(name, TagNames[k]) == 0) {
      return k;
    }
  }
  return absent;
}

// The canonical name of a Game column, or empty when the text is none. Column names
// are pasted into statements, so nothing else may pass.
QString GameColumn(const QString& name) {
  const int k = TagIndex().value(name.toLower(), -1);
  return k >= tpID && k <= tpDDLead ? TagNames[k] : QString();
}

QString QuotedName(const QString& name) {
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CollapseBlanks(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))) {
      continue;
    }
    out += c;
  }
  return out;
}

// Links and "." are resolved where the file exists.
bool SameFile(const QString& a, const QString& b) {
  const auto path = [](const QString& name) {
    const QString canonical = QFileInfo(name).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(name).absoluteFilePath()) : canonical;
  };
  return path(a) == path(b);
}

// The hourglass for a job that shows no progress, through the progress feedback.
class BusyCursor {
 public:
  BusyCursor() { Progress().SetBusy(true); }
  ~BusyCursor() { Progress().SetBusy(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

QString GameTableSQL(const QString& tableName) {
  QString sql = QStringLiteral("CREATE TABLE ") + tableName + QStringLiteral(" (ID int");
  for (int k = tpEvent; k <= tpDDLead; ++k) {
    sql += QLatin1Char(',') + TagNames[k] +
           (k == tpAuction ? QStringLiteral(" VARCHAR(1000) COLLATE NOCASE ") : kNoCase);
  }
  return sql + QStringLiteral(", PRIMARY KEY (ID));");
}

QString DataTableSQL() {
  return QStringLiteral("CREATE TABLE Data (ID int, Key,Value COLLATE NOCASE, PRIMARY KEY (ID,Key));");
}

QString PlayerTableSQL() {
  QString sql = QStringLiteral("CREATE TABLE Player (IDNo int");
  for (size_t i = 1; i < PlayerColumnNames.size(); ++i) {
    sql += QLatin1Char(',') + PlayerColumnNames[i] + kNoCase;
  }
  return sql + QStringLiteral(", PRIMARY KEY (IDNo));");
}

QStringList DealFileIndexSQL() {
  QStringList statements;
  for (const auto& index : kIndexes) {
    statements << index.second;
  }
  return statements;
}

QStringList DealFileIndexNames() {
  QStringList names;
  for (const auto& index : kIndexes) {
    names << index.first;
  }
  return names;
}

// ---------------------------------------------------------------------------
// Opening

TBDB::TBDB(const QString& AFileName, bool ACheckDuplicates) { OpenFile(AFileName, ACheckDuplicates); }

void TBDB::OpenFile(const QString& AFileName, bool ACheckDuplicates) {
  CheckDuplicatesOnOpen = ACheckDuplicates;
  SetFileName(AFileName);
  BufferedID.clear();
  Changed = false;
  IsSQLFile = QFileInfo(AFileName).suffix().compare(QStringLiteral("sql"), Qt::CaseInsensitive) == 0;
  valid_ = IsSQLFile ? OpenExisting() : CreateNew();
  if (!valid_) {
    Connection.Close();
  }
}

TBDB::~TBDB() {
  if (valid_) {
    const bool failed = writeFailed_;
    if (failed) {
      Rollback();
    } else {
      Connection.Commit();
    }
    // A conversion that failed on the way must not take the place of the user's file.
    if (ReplacementPending()) {
      if (failed || !FinishReplacement()) {
        DiscardReplacement();
      }
    }
  }
  Connection.Close();
}

bool TBDB::IsReadOnly() const { return Connection.IsReadOnly(); }

void TBDB::SetFileName(const QString& AName) {
  QFileInfo info(AName);
  const bool hasFolder = AName.contains(QLatin1Char('/')) || AName.contains(QLatin1Char('\\'));
  QString folder = hasFolder ? info.path() : ProgramFolder;
  if (folder.isEmpty()) {
    folder = QDir::currentPath();
  }
  const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  FullName = QDir(folder).filePath(base + QStringLiteral(".sql"));
  BareName = QFileInfo(FullName).fileName();
}

bool TBDB::OpenExisting() {
  const QFileInfo info(FullName);
  const bool exists = info.exists() && info.size() > 0;
  // A file without its owner's write permission is opened for reading only, even
  // when the operating system would let this user write it (an administrator).
  const bool protectedFile = exists && !(info.permissions() & QFileDevice::WriteOwner);
  const auto mode = !exists         ? SqlDatabase::OpenMode::Create
                    : protectedFile ? SqlDatabase::OpenMode::ReadOnly
                                    : SqlDatabase::OpenMode::ReadWrite;
  if (!Connection.Open(FullName, mode)) {
    Feedback().Information(Tr("texts.db_unabletoopen").arg(FullName, Connection.LastError()));
    return false;
  }
  if (exists && !Connection.IsDatabase()) {
    Feedback().Information(Tr("texts.db_nosqlite").arg(FullName, Connection.LastError()));
    return false;
  }
  const bool hasGame = TableExists(kGame);
  const bool hasData = TableExists(kData);
  if (exists && !hasGame && !hasData) {
    StatementQuery.Open(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    const bool empty = StatementQuery.Integer(0) == 0;
    StatementQuery.Close();
    // Another program's database: creating our tables in it would change that file.
    if (!empty) {
      Feedback().Information(Tr("texts.db_notables").arg(FullName));
      return false;
    }
  }
  // Another program may name a table Game too; ours always has these columns.
  if ((hasGame && !HasColumns(kGame, {QStringLiteral("ID"), QStringLiteral("Deal")})) ||
      (hasData &&
       !HasColumns(kData, {QStringLiteral("ID"), QStringLiteral("Key"), QStringLiteral("Value")}))) {
    Feedback().Information(Tr("texts.db_othertables").arg(FullName));
    return false;
  }
  if (Connection.IsReadOnly()) {
    if (!hasGame || !hasData) {
      Feedback().Information(Tr("texts.db_protectednotables").arg(FullName));
      return false;
    }
    // Nothing may be written, so the file is read as it is.
    Connection.Rollback();
    return true;
  }
  valid_ = true;  // the upgrade's own writes and deletions need it
  if ((hasGame || hasData) && !UpgradeFile()) {
    Feedback().Information(Tr("texts.db_notupdated").arg(FullName, Connection.LastError()));
    Connection.Rollback();
  }
  if (!hasGame || !hasData) {
    if (!CreateTables()) {
      Feedback().Information(Tr("texts.db_notablescreated").arg(FullName, Connection.LastError()));
      Connection.Rollback();
      return false;
    }
  }
  return true;
}

bool TBDB::HasColumns(const QString& ATable, const QStringList& AColumns) {
  QStringList found;
  if (StatementQuery.Open(QStringLiteral("PRAGMA table_info(%1)").arg(QuotedName(ATable)))) {
    for (; !StatementQuery.Eof(); StatementQuery.Next()) {
      found << StatementQuery.Text(QStringLiteral("name")).toLower();
    }
  }
  StatementQuery.Close();
  for (const QString& column : AColumns) {
    if (!found.contains(column.toLower())) {
      return false;
    }
  }
  return true;
}

bool TBDB::CreateNew() {
  // Converting into a file that exists: the new content is built beside it and
  // renamed over it when complete, so a failed or abandoned conversion leaves the
  // user's file as it was.
  QString target = FullName;
  if (QFileInfo::exists(FullName)) {
    workName_ = WorkFileBeside(FullName);
    target = workName_;
  }
  if (!Connection.Open(target, SqlDatabase::OpenMode::Create) || !CreateTables()) {
    Feedback().Information(Tr("texts.db_unabletocreate").arg(FullName, Connection.LastError()));
    Connection.Close();
    if (!workName_.isEmpty()) {
      DropWork(workName_);
      workName_.clear();
    }
    return false;
  }
  return true;
}

bool TBDB::CreateTables() {
  const bool hasGame = TableExists(kGame);
  const bool hasData = TableExists(kData);
  if (!Connection.EnsureTransaction()) {
    return false;
  }
  if (!hasGame && !Connection.Execute(GameTableSQL())) {
    return false;
  }
  if (!hasData && !Connection.Execute(DataTableSQL())) {
    return false;
  }
  for (const auto& index : kIndexes) {
    if (!Connection.Execute(index.second)) {
      return false;
    }
  }
  return Connection.Commit();
}

bool TBDB::FinishReplacement() {
  if (!ReplacementPending()) {
    return true;
  }
  if (!Commit()) {
    return false;
  }
  Connection.Close();
  // The journals an old file was left with (a program stopped in the middle of a
  // write) go with it: opened beside the new one they would be played back into it.
  QString error;
  while (!ReplaceWithWork(workName_, FullName, error)) {
    if (!Feedback().RetryCancel(Tr("texts.db_closefile").arg(FullName))) {
      // The connection goes back to the new file, so nothing written is lost yet.
      Connection.Open(workName_, SqlDatabase::OpenMode::ReadWrite);
      return false;
    }
  }
  workName_.clear();
  if (!Connection.Open(FullName, SqlDatabase::OpenMode::ReadWrite)) {
    valid_ = false;
    return false;
  }
  return true;
}

void TBDB::DiscardReplacement() {
  if (!ReplacementPending()) {
    return;
  }
  Connection.Close();
  DropWork(workName_);
  workName_.clear();
  valid_ = false;
}

void TBDB::DiscardNewFile() {
  if (!valid_ || ReplacementPending() || IsSQLFile) {
    return;
  }
  Connection.Close();
  QFile::remove(FullName);
  QFile::remove(FullName + QStringLiteral("-journal"));
  valid_ = false;
}

// ---------------------------------------------------------------------------
// Bulk writing

bool TBDB::BeginBulkWrite() {
  if (!valid_ || bulk_ || !Commit()) {
    return false;
  }
  const auto setting = [this](const QString& name) {
    QString value;
    if (StatementQuery.Open(QStringLiteral("PRAGMA ") + name)) {
      value = StatementQuery.Text(0);
    }
    StatementQuery.Close();
    return value;
  };
  bulkJournal_ = setting(QStringLiteral("journal_mode"));
  bulkSynchronous_ = setting(QStringLiteral("synchronous"));
  bulkCache_ = setting(QStringLiteral("cache_size"));
  StatementQuery.Close();
  if (!Commit()) {
    return false;
  }
  // Journal and page cache: the file grows at its end while it is built, so few pages
  // are ever written twice and 8 MiB of cache hold every page still being filled. The
  // cache size also bounds the sorter of the index built at the end: with more, a file
  // of a million games would need more memory than one of a hundred thousand.
  bulk_ = Connection.ExecuteDirect(QStringLiteral("PRAGMA journal_mode=MEMORY")) &&
          Connection.ExecuteDirect(QStringLiteral("PRAGMA synchronous=OFF")) &&
          Connection.ExecuteDirect(QStringLiteral("PRAGMA cache_size=-8192"));
  if (!bulk_) {
    EndBulkWrite();
  }
  return bulk_;
}

bool TBDB::EndBulkWrite() {
  if (!bulkJournal_.isEmpty() || bulk_) {
    bulk_ = false;
    if (!Connection.IsOpen()) {
      return false;
    }
    bool ok = !Connection.InTransaction() || Commit();
    const auto restore = [this](const QString& name, const QString& value) {
      return value.isEmpty() || Connection.ExecuteDirect(QStringLiteral("PRAGMA %1=%2").arg(name, value));
    };
    ok = restore(QStringLiteral("journal_mode"), bulkJournal_) && ok;
    ok = restore(QStringLiteral("synchronous"), bulkSynchronous_) && ok;
    ok = restore(QStringLiteral("cache_size"), bulkCache_) && ok;
    bulkJournal_.clear();
    bulkSynchronous_.clear();
    bulkCache_.clear();
    // Written without waiting for the disk: the content must be there before the
    // file is renamed over the user's or reopened as the deal file.
    QFile written(Connection.FileName());
    if (written.open(QIODevice::ReadWrite)) {
      ok = ::fsync(written.handle()) == 0 && ok;
    }
    return ok;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Transaction and failures

bool TBDB::Commit() {
  if (!valid_) {
    return false;
  }
  if (writeFailed_) {
    Rollback();
    return false;
  }
  if (!Connection.Commit()) {
    // A commit can fail for lack of disk space; the journal puts the file back.
    const QString error = Connection.LastError();
    Connection.Rollback();
    Feedback().Information(Tr("texts.db_fileerror").arg(FullName, error));
    return false;
  }
  return true;
}

bool TBDB::Rollback() {
  writeFailed_ = false;
  sharedDeals_ = SharedDeals::Unknown;  // what was found may have been among the writes undone
  return valid_ && Connection.Rollback();
}

bool TBDB::Writable() { return valid_ && !writeFailed_; }

bool TBDB::FailWrite(const QString& AID, const QString& error) {
  // Everything since the last commit goes, as the program used to lose it by ending;
  // later writes of the same command are refused so that no half of it is committed.
  Connection.Rollback();
  writeFailed_ = true;
  sharedDeals_ = SharedDeals::Unknown;
  // Table operations concern no game: the file's name says more than an empty ID.
  Feedback().Information(Tr("texts.db_fileerror").arg(AID.isEmpty() ? FullName : AID, error));
  return false;
}

// ---------------------------------------------------------------------------
// File and table operations

bool TBDB::TableExists(const QString& AName) {
  if (!Connection.IsOpen()) {
    return false;
  }
  const bool found =
      StatementQuery.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                         "name=?1 COLLATE NOCASE"),
                          {AName}) &&
      !StatementQuery.Eof();
  StatementQuery.Close();
  return found;
}

int TBDB::CountRows(const QString& ATable) {
  if (!Connection.IsOpen() || !TableExists(ATable)) {
    return 0;
  }
  StatementQuery.Open(QStringLiteral("SELECT Count(*) AS KT FROM ") + QuotedName(ATable));
  const int count = static_cast<int>(StatementQuery.Integer(0));
  StatementQuery.Close();
  return count;
}

bool TBDB::HasRows(const QString& ATable) {
  if (!Connection.IsOpen() || !TableExists(ATable)) {
    return false;
  }
  StatementQuery.Open(QStringLiteral("SELECT EXISTS(SELECT 1 FROM ") + QuotedName(ATable) + QLatin1Char(')'));
  const bool rows = StatementQuery.Integer(0) != 0;
  StatementQuery.Close();
  return rows;
}

QString TBDB::GetLastID() {
  QString id = QStringLiteral("0");
  if (StatementQuery.Open(QStringLiteral("SELECT ID from Game ORDER BY ID DESC LIMIT 1")) &&
      !StatementQuery.Eof()) {
    id = StatementQuery.Text(0);
  }
  StatementQuery.Close();
  return id;
}

void TBDB::ReadIDRange() {
  StatementQuery.Open(QStringLiteral("SELECT MIN(ID) as KT FROM Game;"));
  FirstID = StatementQuery.Text(0);
  StatementQuery.Close();
  FirstDeal = ReadGameField(FirstID, QStringLiteral("Deal"), QString());
  StatementQuery.Open(QStringLiteral("SELECT MAX(ID) as KT FROM Game;"));
  LastID = StatementQuery.Text(0);
  StatementQuery.Close();
  LastDeal = ReadGameField(LastID, QStringLiteral("Deal"), QString());
  GameCount = CountRows(kGame);
}

bool TBDB::CreatePlayerTable() {
  if (!Writable()) {
    return false;
  }
  if (!Connection.Execute(QStringLiteral("DROP TABLE IF EXISTS Player")) ||
      !Connection.Execute(PlayerTableSQL())) {
    return FailWrite(QString(), Connection.LastError());
  }
  LastID = QStringLiteral("0");
  return true;
}

bool TBDB::DropTable(const QString& AName) {
  if (!Commit()) {
    return false;
  }
  if (!Connection.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + QuotedName(AName))) {
    return FailWrite(QString(), Connection.LastError());
  }
  return true;
}

bool TBDB::DeleteGames(const QStringList& AIDs) {
  if (!Writable()) {
    return false;
  }
  BusyCursor busy;
  // One reused statement per table, each ID bound: no list is pasted into SQL, and
  // no limit on the number of parameters applies.
  struct Target {
    QString table;
    QString column;
  };
  std::vector<Target> targets{{kGame, QStringLiteral("ID")}};
  if (TableExists(kData)) {
    targets.push_back({kData, QStringLiteral("ID")});
  }
  if (TableExists(kPlayer)) {
    targets.push_back({kPlayer, QStringLiteral("IDNo")});
  }
  for (const Target& target : targets) {
    SqlQuery query(Connection);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2=?1").arg(target.table, target.column);
    for (const QString& id : AIDs) {
      if (!query.Prepare(sql) || !query.BindID(1, id) || !query.Exec()) {
        return FailWrite(id, query.LastError());
      }
    }
  }
  return Commit();
}

bool TBDB::Backup(const QString& AFileName) {
  if (!valid_) {
    return false;
  }
  // Copying onto the open file itself would rename a new inode over it while this
  // connection keeps writing into the old one.
  if (SameFile(AFileName, Connection.FileName()) || SameFile(AFileName, FullName)) {
    return false;
  }
  // SQLite cannot copy from a connection in the middle of a write transaction; the
  // copy is to hold what the user sees, so pending writes are committed first.
  return Commit() && Connection.Backup(AFileName);
}

void TBDB::CheckDeclarers() {
  QStringList ids;
  if (StatementQuery.Open(
          QStringLiteral("Select ID from Game where Declarer='' and (Contract<>'' and Contract<>'Pass')"))) {
    for (; !StatementQuery.Eof(); StatementQuery.Next()) {
      ids << StatementQuery.Text(0);
    }
  }
  StatementQuery.Close();
  if (!ids.isEmpty()) {
    // A file can hold them by the thousand.
    Feedback().Information(Tr("texts.db_nodeclarer").arg(FirstOfList(ids, 50)));
  }
}

int TBDB::CheckDuplicates() {
  Notes.clear();
  // One pass: every member of a group of games that are one record stored twice, but
  // the one with the lowest ID. Deal, Date and South alone are not enough: files of
  // other producers leave Date and South empty at most tables, and the two rooms of a
  // vugraph board often carry nothing but the deal and the room. A game merged twice
  // or downloaded twice repeats its board, room, players, contract, declarer, result,
  // auction and play; in those ten "?" (not known) and nothing are alike, since
  // importers write either for a game without them. Left out: what the program
  // computes (scores, double-dummy results, lead), and Event and Site, which another
  // page may name otherwise for the same game.
  // PARTITION BY groups as GROUP BY would (column collations, NULLs together) and sorts
  // once instead of rescanning the table per group. Games without a deal share nothing
  // but the missing cards: the boards of one evening's results kept without hands
  // would all be offered for deletion but one. Only deals held by more than one game
  // can have duplicates: the index of deals finds those in one pass, and only their
  // games are sorted into groups.
  static const QString sql = [] {
    QStringList record = {QStringLiteral("Deal"), QStringLiteral("Date"), QStringLiteral("South")};
    for (const char* column :
         {"Board", "Room", "West", "North", "East", "Contract", "Declarer", "Result", "Auction", "Play"})
      record << QStringLiteral("ifnull(nullif(%1, '?'), '') COLLATE NOCASE").arg(QLatin1String(column));
    return QStringLiteral(
               "SELECT ID FROM (SELECT ID, row_number() OVER (PARTITION BY %1 ORDER BY ID) AS Member "
               "FROM Game WHERE Deal IN (SELECT Deal FROM Game GROUP BY Deal HAVING count(*) > 1) "
               "AND trim(Deal) NOT IN ('', '?')) WHERE Member > 1 ORDER BY ID")
        .arg(record.join(QStringLiteral(", ")));
  }();
  if (WorkQuery.Open(sql)) {
    for (; !WorkQuery.Eof(); WorkQuery.Next()) {
      Notes << WorkQuery.Text(0);
    }
  }
  WorkQuery.Close();
  const int n = static_cast<int>(Notes.size());
  if (n > 0 &&
      Feedback().YesNo(Tr("texts.db_duplicates").arg(n))) {
    DeleteGames(Notes);
  }
  return n;
}

bool TBDB::HasSharedDeals() {
  if (sharedDeals_ != SharedDeals::Unknown) {
    return sharedDeals_ == SharedDeals::Some;
  }
  // In the order of the deal column's collation, equal deals are neighbours: the walk
  // compares each deal with the one before, as that collation does (letters of the
  // ASCII range without regard to case), and no group is built. Deals that are
  // empty, blank or "?" are no deals.
  const auto noDeal = [](QByteArrayView deal) {
    return deal == "?" || std::all_of(deal.begin(), deal.end(), [](char c) { return c == ' '; });
  };
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; };
  const auto same = [&fold](QByteArrayView a, const std::string& b) {
    if (size_t(a.size()) != b.size()) {
      return false;
    }
    for (size_t i = 0; i < b.size(); ++i) {
      if (fold(a[qsizetype(i)]) != fold(b[i])) {
        return false;
      }
    }
    return true;
  };
  SqlQuery walk(Connection);
  bool found = false;
  bool ok = walk.Open(QStringLiteral("SELECT Deal FROM Game ORDER BY Deal"));
  std::string before;
  bool beforeIsDeal = false;
  for (; ok && !walk.Eof(); walk.Next()) {
    const QByteArrayView deal = walk.TextBytes(0);
    if (beforeIsDeal && same(deal, before)) {
      found = true;
      break;
    }
    beforeIsDeal = !noDeal(deal);
    before.assign(deal.data(), size_t(deal.size()));
  }
  ok = ok && walk.LastError().isEmpty();
  walk.Close();
  // A walk that failed answers nothing: the checks then run as in full.
  if (!ok) {
    return true;
  }
  sharedDeals_ = found ? SharedDeals::Some : SharedDeals::None;
  return found;
}

// ---------------------------------------------------------------------------
// The upgrade

bool TBDB::UpgradeFile() {
  Changed = false;
  const int64_t rowsBefore = Connection.TotalChanges();
  const bool hasGame = TableExists(kGame);
  if (!CheckPlayerTable()) {
    return false;
  }
  if (hasGame) {
    if (!UpgradeDates() || !UpgradeLeads()) {
      return false;
    }
    // Without a deal held twice there is nothing to find: the check's grouping of
    // every game is spared in the files that need it least.
    if (CheckDuplicatesOnOpen && HasSharedDeals()) {
      CheckDuplicates();
      if (writeFailed_) {
        Rollback();
        return false;
      }
    }
    StatementQuery.Open(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND tbl_name='Game'"));
    const QString createText = StatementQuery.LongText(0);
    StatementQuery.Close();
    if (!createText.contains(QStringLiteral("NOCASE")) && !RebuildGameTable()) {
      return false;
    }
    if (!EnsureDealIndex()) {
      return false;
    }
  }
  // Deleted duplicates count as a change too: they leave room behind.
  const bool changed = Changed || Connection.TotalChanges() != rowsBefore;
  int64_t freePages = 0;
  if (hasGame && !changed && StatementQuery.Open(QStringLiteral("PRAGMA freelist_count"))) {
    freePages = StatementQuery.Integer(0);
  }
  // Commit, then compact outside any transaction; the next statement begins anew.
  StatementQuery.Close();
  WorkQuery.Close();
  if (!Connection.Commit()) {
    return false;
  }
  // Compacting rewrites every page: a file that is up to date and has no room to
  // give back is left byte for byte as it was, so that looking at a file (a backup,
  // a file shared in a synchronised folder) never changes it. A failed compaction
  // (no room for its copy) leaves the file as it was.
  if (hasGame && (changed || freePages > 0)) {
    Connection.ExecuteDirect(QStringLiteral("VACUUM"));
  }
  return true;
}

bool TBDB::CheckPlayerTable() {
  if (!TableExists(kPlayer)) {
    return true;
  }
  bool valid = false;
  if (StatementQuery.Open(QStringLiteral("PRAGMA table_info(Player)"))) {
    for (; !StatementQuery.Eof(); StatementQuery.Next()) {
      valid = valid || StatementQuery.Text(QStringLiteral("name")) == QStringLiteral("Bottom");
    }
  }
  StatementQuery.Close();
  if (valid && StatementQuery.Open(QStringLiteral("Select * from Player where IDNo>0 LIMIT 1")) &&
      !StatementQuery.Eof()) {
    valid = StatementQuery.LongText(QStringLiteral("FilterCodes")).size() + 2 == FilterCodesWidth;
  }
  StatementQuery.Close();
  if (valid) {
    return true;
  }
  // A Player table of an older layout holds statistics built with old par values:
  // both are rebuilt when a bottom player is chosen again.
  if (TableExists(kGame) &&
      !Connection.Execute(QStringLiteral("UPDATE Game SET OptimumScore='?', OptimumResult='?' "
                                         "WHERE OptimumScore IS NOT '?' OR OptimumResult IS NOT '?'"))) {
    return false;
  }
  if (!Connection.Execute(QStringLiteral("DROP TABLE IF EXISTS Player"))) {
    return false;
  }
  Changed = true;
  return Connection.Commit();
}

bool TBDB::UpgradeDates() {
  // Most files hold neither old form: a look into the index of old dates (empty
  // then) spares the two updates their pass over every game. A file without that
  // index yet is looked through once.
  if (StatementQuery.Open(QStringLiteral(
          "SELECT EXISTS(SELECT 1 FROM Game WHERE Date LIKE '____-__-__' OR Date LIKE '__.__.____')")) &&
      !StatementQuery.Eof() && StatementQuery.Integer(0) == 0) {
    StatementQuery.Close();
    return true;
  }
  StatementQuery.Close();
  // Two forms older versions stored; both become yyyy.mm.dd in one statement each.
  if (!Connection.Execute(QStringLiteral(
          "UPDATE Game SET Date=substr(Date,1,4)||'.'||substr(Date,6,2)||'.'||substr(Date,9,2) "
          "WHERE Date LIKE '____-__-__'"))) {
    return false;
  }
  Changed = Changed || Connection.Changes() > 0;
  if (!Connection.Execute(QStringLiteral("UPDATE Game SET Date=substr(Date,7,4)||'.'||substr(Date,1,5) "
                                         "WHERE Date LIKE '__.__.____'"))) {
    return false;
  }
  Changed = Changed || Connection.Changes() > 0;
  return true;
}

bool TBDB::UpgradeLeads() {
  bool hasLead = false;
  if (StatementQuery.Open(QStringLiteral("PRAGMA table_info(Game)"))) {
    for (; !StatementQuery.Eof(); StatementQuery.Next()) {
      hasLead = hasLead || StatementQuery.Text(QStringLiteral("name")) == QStringLiteral("Lead");
    }
  }
  StatementQuery.Close();
  if (!hasLead) {
    if (!Connection.Execute(QStringLiteral("ALTER TABLE Game ADD Lead")) ||
        !Connection.Execute(QStringLiteral("UPDATE Game SET Lead='X'"))) {
      return false;
    }
    Changed = true;
    return true;
  }
  // Lead cards of the import are not classes yet and get "X"; a class, "-1" (no valid
  // deal) included, is kept. Resetting every row whenever one row was long destroyed
  // the classification of the whole file at each opening. The update runs only when
  // a look into the index of lead cards (empty when all are classified) finds one.
  const bool found = StatementQuery.Open(QStringLiteral(
                         "SELECT EXISTS(SELECT 1 FROM Game WHERE LENGTH(Lead) > 1 AND Lead <> '-1')")) &&
                     !StatementQuery.Eof() && StatementQuery.Integer(0) != 0;
  StatementQuery.Close();
  if (!found) {
    return true;
  }
  if (!Connection.Execute(
          QStringLiteral("UPDATE Game SET Lead='X' WHERE LENGTH(Lead) > 1 AND Lead <> '-1'"))) {
    return false;
  }
  Changed = Changed || Connection.Changes() > 0;
  return true;
}

bool TBDB::RebuildGameTable() {
  // Only the columns both layouts have are copied: INSERT ... SELECT * fails on a
  // table with fewer or more columns, and the rest keep their NULL.
  QStringList columns;
  if (StatementQuery.Open(QStringLiteral("PRAGMA table_info(Game)"))) {
    for (; !StatementQuery.Eof(); StatementQuery.Next()) {
      const QString column = GameColumn(StatementQuery.Text(QStringLiteral("name")));
      if (!column.isEmpty() && !columns.contains(column)) {
        columns << column;
      }
    }
  }
  StatementQuery.Close();
  const QString list = columns.join(QLatin1Char(','));
  // The new table compares deals by its own collation.
  sharedDeals_ = SharedDeals::Unknown;
  // The old table steps aside and the new one is made by the very statement of new
  // files: renaming a table rewrites its stored statement with a quoted name, and
  // other programs read that text. All in the one transaction, so the old table goes
  // only together with the new one's arrival.
  if (!Connection.Execute(QStringLiteral("DROP TABLE IF EXISTS TempGame")) ||
      !Connection.Execute(QStringLiteral("ALTER TABLE Game RENAME TO TempGame")) ||
      !Connection.Execute(GameTableSQL()) ||
      !Connection.Execute(QStringLiteral("INSERT INTO Game (%1) SELECT %1 FROM TempGame").arg(list)) ||
      !Connection.Execute(QStringLiteral("DROP TABLE TempGame"))) {
    return false;
  }
  Changed = true;
  return true;
}

bool TBDB::EnsureDealIndex() {
  // A new index leaves no room behind: it is no reason to compact the file.
  for (const auto& [name, sql] : kIndexes) {
    StatementQuery.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name=?1"),
                        {name});
    const bool present = !StatementQuery.Eof();
    StatementQuery.Close();
    if (!present && !Connection.Execute(sql)) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Writers

bool TBDB::SetTag(const QString& AID, const QString& ATag, TFillRecord& ARecord, const QString& AValue) {
  const int k = TagOrdinal(ATag, tpData);
  if (k == tpData) {
    return WriteData(AID, ATag, AValue);
  }
  if (AID != BufferedID && !BufferedID.isEmpty()) {
    if (!WriteGame(BufferedID, ARecord, true)) {
      return false;
    }
  }
  BufferedID = AID;
  ARecord.Tags[k] = AValue;
  Changed = true;
  return true;
}

bool TBDB::WriteGame(const QString& AID, TFillRecord& ARecord, bool AClear) {
  if (!Changed) {
    return true;
  }
  if (!Writable()) {
    return false;
  }
  ARecord.Tags[tpID] = AID;
  // A game written may hold a deal another game holds.
  if (sharedDeals_ == SharedDeals::None) {
    sharedDeals_ = SharedDeals::Unknown;
  }
  static const QString sql = [] {
    QStringList names;
    QStringList marks;
    for (int k = tpID; k <= tpDDLead; ++k) {
      names << TagNames[k];
      marks << QStringLiteral("?%1").arg(k);
    }
    return QStringLiteral("INSERT OR REPLACE INTO Game (%1) VALUES (%2)")
        .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
  }();
  bool ok = gameWriter_.Prepare(sql) && gameWriter_.BindID(tpID, AID);
  for (int k = tpEvent; ok && k <= tpDDLead; ++k) {
    ok = gameWriter_.Bind(k, ARecord.Tags[k]);
  }
  if (!ok || !gameWriter_.Exec()) {
    return FailWrite(AID, gameWriter_.LastError());
  }
  Changed = false;
  if (AClear) {
    for (int k = tpEvent; k <= tpPlay; ++k) {
      ARecord.Tags[k].clear();
    }
    for (int k = tpRoom; k <= tpDDLead; ++k) {
      ARecord.Tags[k] = QStringLiteral("?");
    }
  }
  return true;
}

bool TBDB::BeginImport(TFillRecord& ARecord) {
  if (Changed && !BufferedID.isEmpty()) {
    WriteGame(BufferedID, ARecord, true);
  }
  Changed = false;
  BufferedID.clear();
  return !WriteFailed();
}

bool TBDB::WriteData(const QString& AID, const QString& AKey, const QString& AValue) {
  if (!Writable()) {
    return false;
  }
  QString value = AValue;
  if (AKey == QStringLiteral("ScoreTable") || AKey == QStringLiteral("TotalScoreTable")) {
    value = CollapseBlanks(value);
  }
  if (value.isEmpty()) {
    value = QStringLiteral("?");
  }
  if (!dataWriter_.Prepare(QStringLiteral("INSERT OR REPLACE INTO Data (ID,Key,Value) VALUES (?1,?2,?3)")) ||
      !dataWriter_.BindID(1, AID) || !dataWriter_.Bind(2, AKey) || !dataWriter_.Bind(3, value) ||
      !dataWriter_.Exec()) {
    return FailWrite(AID, dataWriter_.LastError());
  }
  return true;
}

bool TBDB::WriteDataList(const QString& AID, const QStringList& AList) {
  for (const QString& line : AList) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) {
      continue;  // no name: nothing to key the row by
    }
    if (!WriteData(AID, line.left(eq), line.mid(eq + 1))) {
      return false;
    }
  }
  return true;
}

bool TBDB::UpdateGameField(const QString& AID, const QString& AColumn, const QString& AValue) {
  if (!Writable()) {
    return false;
  }
  const QString column = GameColumn(AColumn);
  if (column.isEmpty() || column == QStringLiteral("ID")) {
    // A fault of the calling code, not of the file: the command's other writes stand.
    qWarning("UpdateGameField: no column %s in table Game", qPrintable(AColumn));
    return false;
  }
  if (column == QStringLiteral("Deal") && sharedDeals_ == SharedDeals::None) {
    sharedDeals_ = SharedDeals::Unknown;
  }
  if (!StatementQuery.Prepare(QStringLiteral("UPDATE Game SET %1=?2 WHERE ID=?1").arg(column)) ||
      !StatementQuery.BindID(1, AID) || !StatementQuery.Bind(2, AValue) || !StatementQuery.Exec()) {
    return FailWrite(AID, StatementQuery.LastError());
  }
  return true;
}

bool TBDB::SetFixedPlayer(const QString& AName, bool ACommit) {
  if (!Writable()) {
    return false;
  }
  if (!StatementQuery.Exec(
          QStringLiteral("INSERT OR REPLACE INTO Data (ID,Key,Value) VALUES (0,'FixedPlayer',?1)"),
          {AName})) {
    return FailWrite(QStringLiteral("0"), StatementQuery.LastError());
  }
  if (ACommit && !Commit()) {
    return false;
  }
  FixedPlayerName = AName;
  return true;
}

bool TBDB::DeleteData(const QString& AID, const QString& AKey) {
  if (!Writable()) {
    return false;
  }
  if (!StatementQuery.Prepare(QStringLiteral("DELETE FROM Data WHERE ID=?1 AND Key=?2")) ||
      !StatementQuery.BindID(1, AID) || !StatementQuery.Bind(2, AKey) || !StatementQuery.Exec()) {
    return FailWrite(AID, StatementQuery.LastError());
  }
  return true;
}

// ---------------------------------------------------------------------------
// Readers

QString TBDB::ReadGameField(const QString& AID, const QString& AColumn, const QString& ADefault) {
  const QString id = AID.isEmpty() ? QStringLiteral("0") : AID;
  const QString column = GameColumn(AColumn.isEmpty() ? QStringLiteral("0") : AColumn);
  if (column.isEmpty() || !Connection.IsOpen()) {
    return ADefault;
  }
  QString value = ADefault;
  if (StatementQuery.Prepare(QStringLiteral("SELECT ID,%1 FROM Game WHERE ID=?1").arg(column)) &&
      StatementQuery.BindID(1, id) && StatementQuery.Open() && !StatementQuery.Eof()) {
    const QString stored = StatementQuery.LongText(1);
    if (!stored.isEmpty() && stored != QStringLiteral("?")) {
      value = stored;
    }
  }
  StatementQuery.Close();
  return value;
}

QString TBDB::ReadData(const QString& AID, const QString& AKey, const QString& ADefault) {
  if (AID.isEmpty() || !Connection.IsOpen()) {
    return ADefault;
  }
  QString value = ADefault;
  SqlQuery& query = dataReader_;
  if (query.Prepare(QStringLiteral("SELECT Value FROM Data WHERE ID=?1 AND lower(Key)=lower(?2)")) &&
      query.BindID(1, AID) && query.Bind(2, AKey) && query.Open() && !query.Eof()) {
    value = query.LongText(0);
  }
  query.Close();
  return value;
}

void TBDB::LoadDataRows(const QString& AID, QStringList& AList) {
  AList.clear();
  if (!Connection.IsOpen()) {
    return;
  }
  SqlQuery& query = dataRowsReader_;
  if (query.Prepare(QStringLiteral("SELECT Key,Value FROM Data WHERE ID=?1")) && query.BindID(1, AID) &&
      query.Open()) {
    for (; !query.Eof(); query.Next()) {
      AList << query.LongText(0) + QLatin1Char('=') + query.LongText(1);
    }
  }
  query.Close();
}

// ---------------------------------------------------------------------------
// Plain routines

int SectionTagKind(const QString& ATag) {
  static const std::array<std::pair<QString, int>, 7> kinds = {{
      {QStringLiteral("Auction"), 3},
      {QStringLiteral("Play"), 4},
      {QStringLiteral("OptimumPlayTable"), 5},
      {QStringLiteral("OptimumResultTable"), 6},
      {QStringLiteral("PlayTimeTable"), 7},
      {QStringLiteral("ScoreTable"), 8},
      {QStringLiteral("TotalScoreTable"), 9},
  }};
  for (const auto& [name, kind] : kinds) {
    if (ATag.size() == name.size() && ATag.compare(name, Qt::CaseInsensitive) == 0) {
      return kind;
    }
  }
  // Asked for every tag a conversion reads: most names are told apart by their end.
  if (!ATag.endsWith(QLatin1String("Table"))) {
    return 0;
  }
  const qsizetype at = ATag.indexOf(QStringLiteral("Table"));
  return at >= 1 && at + 5 == ATag.size() ? 10 : 0;
}
