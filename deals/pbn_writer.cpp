#include "deals/pbn_writer.h"

#include "core/bids.h"
#include "core/bridge_types.h"
#include "core/progress_feedback.h"
#include "core/text_helpers.h"
#include "core/whole_file.h"
#include "deals/deal_db.h"
#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/pbn_format.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// Lines the writer builds itself (auction and play lines) are broken before they pass
// this length, the standard's limit. Stored values and comments are written whole.
constexpr int kMaxLine = 255;
// The output is handed to the file in blocks of about this size.
constexpr qsizetype kFlushBytes = qsizetype(1) << 20;

const QString kCRLF = QStringLiteral("\r\n");
const QString kOptimumHeader = QStringLiteral("Declarer;Denomination\\2R;Result\\2R");

// The Game columns written among the data tags when they hold a value.
constexpr std::array<int, 10> kDataColumns = {tpRoom, tpScore,     tpScoreIMP, tpScoreMP,  tpScorePct,
                                              tpInc,  tpOptResult, tpOptScore, tpOptTable, tpDDLead};
// The Game columns that may be common to all games of the scope.
constexpr std::array<int, 9> kCommonColumns = {tpEvent, tpSite, tpDate,  tpBoard,  tpWest,
                                               tpNorth, tpEast, tpSouth, tpScoring};

using TEntry = std::pair<QString, QString>;  // name, value

bool StartsWithNoCase(const QString& text, const char* start) {
  return text.startsWith(QLatin1String(start), Qt::CaseInsensitive);
}

// A note read without a number ([Note ":text"]) is stored under "Note" or "PlayNote"
// alone; it is written back the same way, so that it and its comments are kept.
bool IsAuctionNoteKey(const QString& key) { return key.size() >= 4 && StartsWithNoCase(key, "Note"); }
bool IsPlayNoteKey(const QString& key) { return key.size() >= 8 && StartsWithNoCase(key, "PlayNote"); }

// Data rows that are never written as tags of their own.
bool IsHiddenKey(const QString& key) {
  return key == QStringLiteral("FixedPlayer") || key == QStringLiteral("NotDDPlay") ||
         key == QStringLiteral("Quorbel_Filters") ||
         (key.size() >= 4 && key.startsWith(QStringLiteral("Note"))) ||
         (key.size() >= 8 && key.startsWith(QStringLiteral("PlayNote")));
}

// "SA", "h9": the key of a play note the main window stores by card.
bool IsCardText(const QString& text) {
  return text.size() == 2 && QStringLiteral("CDHScdhs").contains(text.at(0)) &&
         QStringLiteral("23456789TJQKAtjqka").contains(text.at(1));
}

// Notes are ordered by their number where they have one, so "Note10" follows "Note9".
bool NoteLess(const QString& a, const QString& b) {
  bool okA = false, okB = false;
  const qlonglong na = a.toLongLong(&okA), nb = b.toLongLong(&okB);
  if (okA && okB && na != nb) {
    return na < nb;
  }
  if (okA != okB) {
    return okA;
  }
  return a.compare(b, Qt::CaseInsensitive) < 0;
}

// The stored lines of a comment row: CR LF separated (other producers), else the
// comma text the reader stores.
QStringList CommentLines(const QString& value) {
  if (value.contains(kCRLF)) {
    QStringList lines = value.split(kCRLF);
    if (!lines.isEmpty() && lines.last().isEmpty()) {
      lines.removeLast();
    }
    return lines;
  }
  return SplitCommaText(value);
}

// One stored call as written on an auction line: the call, its note reference and its
// NAGs apart, padded to three characters, then a blank.
QString CallText(const QString& call) {
  int partLength = 2;
  if (call.size() <= 1 || call.startsWith(QLatin1Char('='))) {
    partLength = int(call.size());
  } else if (call.mid(1, 2) == QStringLiteral("NT")) {
    partLength = 3;
  } else if (call.startsWith(QLatin1Char('X')) && !call.startsWith(QStringLiteral("XX"))) {
    partLength = 1;
  } else if (call.startsWith(QStringLiteral("Pass"))) {
    partLength = 4;
  }
  QString out = call.left(partLength);
  QString rest = call.mid(partLength);
  QString note;
  const qsizetype open = rest.indexOf(QLatin1Char('='));
  if (open >= 0) {
    const qsizetype close = rest.indexOf(QLatin1Char('='), open + 1);
    const qsizetype end = close < 0 ? rest.size() : close + 1;
    note = rest.mid(open, end - open);
    rest.remove(open, end - open);
  }
  QStringList pieces;
  qsizetype from = 0;
  for (qsizetype k = 1; k <= rest.size(); ++k) {
    if (k == rest.size() || rest.at(k) == QLatin1Char('$')) {
      pieces << rest.mid(from, k - from);
      from = k;
    }
  }
  // Reading joins the pieces to the call again and takes a joined "=$1" for "=$0": a
  // NAG 1 (or 10 to 19) right behind the note reference would come back as another NAG.
  const bool nagsFirst = !note.isEmpty() && rest.startsWith(QStringLiteral("$1"));
  if (!note.isEmpty() && !nagsFirst) {
    out += QLatin1Char(' ') + note;
  }
  // LIN imports store a blank before a note reference or NAG ("1H =1=", "1C $15"); one
  // blank between the pieces is enough.
  for (const QString& piece : std::as_const(pieces)) {
    const QString trimmed = piece.trimmed();
    if (!trimmed.isEmpty()) {
      out += QLatin1Char(' ') + trimmed;
    }
  }
  if (nagsFirst) {
    out += QLatin1Char(' ') + note;
  }
  while (out.size() < 3) {
    out += QLatin1Char(' ');
  }
  return out + QLatin1Char(' ');
}

// "3N" as "3NT", "3T" as "3NT", and "Pass" as "0Pass": the forms other programs read.
QString OptimumResultText(const QString& value) {
  QString text;
  TBridgeINI::PBNContractText(value, text);
  return text;
}

// Auction notes carry two-digit numbers in the file ("01:"); the reader takes "01" and
// "1" for the same note.
QString AuctionNoteNumber(const QString& number) {
  return number.size() == 1 ? QLatin1Char('0') + number : number;
}

bool IsPrefixedScoreName(const QString& name) {
  return name == QStringLiteral("Score") || name == QStringLiteral("OptimumScore") ||
         name == QStringLiteral("ScoreIMP") || name == QStringLiteral("ScoreMP");
}

void AppendEscaped(QString& out, const QString& value) {
  const qsizetype n = value.size();
  const QChar* text = value.constData();
  qsizetype plain = 0;  // start of the run of characters copied as they are
  for (qsizetype k = 0; k < n; ++k) {
    const char16_t c = text[k].unicode();
    if (c != u'\t' && c != u'\r' && c != u'\n' && c != u'"' && c != u'\\') {
      continue;
    }
    out.append(text + plain, k - plain);
    plain = k + 1;
    if (c == u'"') {
      out += QStringLiteral("\\\"");
    } else if (c == u'\\') {
      const bool escaped = k + 1 == n || text[k + 1] == QLatin1Char('"') || text[k + 1] == QLatin1Char('\\');
      out += escaped ? QStringLiteral("\\\\") : QStringLiteral("\\");
    } else {
      out += QLatin1Char(' ');
    }
  }
  out.append(text + plain, n - plain);
}

struct TGame {
  std::array<QString, PBNKeyCount> tags;
  std::vector<TEntry> data;  // Data rows, comments included
};

class TPBNWriter {
 public:
  TPBNWriter(TBridgeINI& db, bool withComments) : db_(db), withComments_(withComments) {
    gameSQL_ = QStringLiteral("SELECT ") + GameColumnList(QString()).mid(1) +
               QStringLiteral(" FROM Game WHERE ID=?1");
    hasPlayer_ = db_.TableExists(QStringLiteral("Player"));
  }

  TWriteOutcome Run(const QString& fileName, int scope, const QList<int64_t>& ids);

 private:
  bool ReadGame(int64_t id, TGame& game, bool withPlayer);
  void FindCommonTags(const QList<int64_t>& ids);
  void WriteGame(const TGame& game);
  void Line(const QString& text) {
    out_ += text;
    out_ += kCRLF;
  }
  void Tag(const QString& name, const QString& value);
  // Built in place: a file of a hundred thousand games has millions of tag lines.
  void TagLine(const QString& name, const QString& value) {
    out_ += QLatin1Char('[');
    out_ += name;
    out_ += QStringLiteral(" \"");
    AppendEscaped(out_, value);
    out_ += QStringLiteral("\"]\r\n");
  }
  void Comments(const QString& name);
  void Auction(const QString& text, const std::vector<TEntry>& notes);
  void Play(QString text, const std::vector<TEntry>& notes);
  void Table(const QString& name, const QString& value);
  bool Flush(bool all);

  TBridgeINI& db_;
  bool withComments_;
  bool hasPlayer_ = false;
  bool exportMode_ = false;
  QString gameSQL_;
  SqlQuery gameQuery_{db_.Connection};
  SqlQuery dataQuery_{db_.Connection};
  SqlQuery playerQuery_{db_.Connection};
  TWholeFile file_;
  QString error_;
  QString out_;
  QString scratch_;  // the line being built, reused
  bool firstGame_ = true;
  // Both lists are short (a few entries) and looked at for every tag: searched in
  // order, which costs less than hashing each name.
  std::vector<TEntry> common_;                             // name, value shared by every game of the scope
  std::vector<std::pair<QString, QStringList>> comments_;  // tag name, comment lines (this game)
};

bool TPBNWriter::ReadGame(int64_t id, TGame& game, bool withPlayer) {
  game.data.clear();
  if (!gameQuery_.Prepare(gameSQL_) || !gameQuery_.Bind(1, id) || !gameQuery_.Open() || gameQuery_.Eof()) {
    gameQuery_.Close();
    return false;
  }
  game.tags[tpID] = QString::number(id);
  for (int k = tpEvent; k <= tpDDLead; ++k) {
    game.tags[size_t(k)] = gameQuery_.LongText(k - tpEvent);
  }
  gameQuery_.Close();
  if (dataQuery_.Prepare(QStringLiteral("SELECT Key,Value FROM Data WHERE ID=?1")) &&
      dataQuery_.Bind(1, id) && dataQuery_.Open()) {
    for (; !dataQuery_.Eof(); dataQuery_.Next()) {
      game.data.emplace_back(dataQuery_.LongText(0), dataQuery_.LongText(1));
    }
  }
  dataQuery_.Close();
  if (withPlayer && hasPlayer_) {
    if (playerQuery_.Prepare(QStringLiteral("SELECT DDBidding,DDPlay FROM Player WHERE IDNo=?1")) &&
        playerQuery_.Bind(1, id) && playerQuery_.Open() && !playerQuery_.Eof()) {
      std::erase_if(game.data, [](const TEntry& e) {
        return e.first == QStringLiteral("DDBidding") || e.first == QStringLiteral("DDPlay");
      });
      game.data.emplace_back(QStringLiteral("DDBidding"), playerQuery_.LongText(0));
      game.data.emplace_back(QStringLiteral("DDPlay"), playerQuery_.LongText(1));
    }
    playerQuery_.Close();
  }
  return true;
}

// A tag is common when every game of the scope holds the first game's value and no game
// after the first has a comment on it: "##" writes the tag once, so such a comment would
// have no place.
void TPBNWriter::FindCommonTags(const QList<int64_t>& ids) {
  common_.clear();
  if (ids.size() < 2) {
    return;
  }
  TGame game;
  if (!ReadGame(ids.first(), game, false)) {
    return;
  }
  std::vector<std::pair<int, QString>> columns;  // Game column, the first game's value
  for (int k : kCommonColumns) {
    if (!NoValue(game.tags[size_t(k)])) {
      columns.emplace_back(k, game.tags[size_t(k)]);
    }
  }
  QHash<QString, QString> data;  // Data key, the first game's value
  if (!exportMode_) {
    for (const auto& [key, value] : game.data) {
      if (!key.startsWith(QLatin1Char('_')) && !IsHiddenKey(key) && !NoValue(value) &&
          key != QStringLiteral("DDBidding") && key != QStringLiteral("DDPlay") && SectionTagKind(key) == 0) {
        data.insert(key, value);
      }
    }
  }
  // The tags commented on in any game but the first: one look at the keys of the file
  // rather than one per game (a comment outside a smaller scope rules a tag out too,
  // which only costs the repeated tag).
  SqlQuery& query = dataQuery_;
  if (query.Open(QStringLiteral("SELECT DISTINCT lower(substr(Key,2)) FROM Data WHERE Key LIKE '\\_%' "
                                "ESCAPE '\\' AND ID<>?1"),
                 {QString::number(ids.first())})) {
    for (; !query.Eof(); query.Next()) {
      const QString tag = query.Text(0);
      std::erase_if(columns, [&](const auto& c) { return TagNames[size_t(c.first)].toLower() == tag; });
      data.removeIf([&](const auto& it) { return it.key().toLower() == tag; });
    }
  }
  query.Close();
  const auto columnSQL = [&] {
    QString sql;
    for (const auto& column : columns) {
      sql +=
          (sql.isEmpty() ? QStringLiteral("SELECT ") : QStringLiteral(",")) + TagNames[size_t(column.first)];
    }
    return sql + QStringLiteral(" FROM Game WHERE ID=?1");
  };
  QString sql = columnSQL();
  SqlQuery columnQuery(db_.Connection);
  for (qsizetype i = 1; i < ids.size() && (!columns.empty() || !data.isEmpty()); ++i) {
    if (!columns.empty() && columnQuery.Prepare(sql) && columnQuery.Bind(1, ids.at(i)) &&
        columnQuery.Open() && !columnQuery.Eof()) {
      const size_t before = columns.size();
      std::vector<std::pair<int, QString>> still;
      for (size_t c = 0; c < columns.size(); ++c) {
        if (columnQuery.LongText(int(c)) == columns[c].second) {
          still.push_back(columns[c]);
        }
      }
      columns.swap(still);
      if (columns.size() != before) {
        sql = columnSQL();
      }
    }
    columnQuery.Close();
    if (!data.isEmpty()) {
      QHash<QString, QString> still;
      if (query.Prepare(QStringLiteral("SELECT Key,Value FROM Data WHERE ID=?1")) &&
          query.Bind(1, ids.at(i)) && query.Open()) {
        for (; !query.Eof(); query.Next()) {
          const auto it = data.constFind(query.LongText(0));
          if (it != data.cend() && query.LongText(1) == it.value()) {
            still.insert(it.key(), it.value());
          }
        }
      }
      query.Close();
      data.swap(still);
    }
  }
  for (const auto& [k, value] : columns) {
    common_.emplace_back(TagNames[size_t(k)], value.trimmed());
  }
  for (auto it = data.cbegin(); it != data.cend(); ++it) {
    common_.emplace_back(it.key(), it.value());
  }
}

void TPBNWriter::Comments(const QString& name) {
  if (comments_.empty()) {
    return;
  }
  const auto it = std::find_if(comments_.begin(), comments_.end(), [&](const auto& entry) {
    return entry.first.compare(name, Qt::CaseInsensitive) == 0;
  });
  if (it == comments_.end()) {
    return;
  }
  const QStringList lines = std::move(it->second);
  comments_.erase(it);
  if (!withComments_) {
    return;
  }
  // Each stored line was read as a comment of its own ("%", ";", "{...}") or as a line
  // of a brace comment over several lines; written back so, it reads back the same.
  // Text from elsewhere that is no comment by itself goes inside braces.
  bool inBraces = false;  // a brace comment of the stored lines is open
  bool wrapped = false;   // the writer opened braces around plain text
  for (const QString& text : lines) {
    if (inBraces) {
      Line(text);
      inBraces = !text.contains(QLatin1Char('}'));
      continue;
    }
    const bool comment = text.startsWith(QLatin1Char('%')) || text.startsWith(QLatin1Char(';')) ||
                         text.startsWith(QLatin1Char('{'));
    if (comment && wrapped) {
      Line(QStringLiteral("}"));
      wrapped = false;
    }
    if (!comment && !wrapped) {
      Line(QStringLiteral("{"));
      wrapped = true;
    }
    Line(text);
    if (text.startsWith(QLatin1Char('{'))) {
      inBraces = !text.mid(1).contains(QLatin1Char('}'));
    }
  }
  if (inBraces || wrapped) {
    Line(QStringLiteral("}"));
  }
}

void TPBNWriter::Tag(const QString& name, const QString& value) {
  QString text = value;
  const auto common = std::find_if(common_.cbegin(), common_.cend(),
                                   [&](const TEntry& entry) { return entry.first == name; });
  if (common != common_.cend() && common->second == value) {
    if (!firstGame_) {
      return;
    }
    text = QStringLiteral("##") + text;
  }
  // A passed-out board stored with the short text "P" (so LIN imports store it) is
  // written as PBN's "Pass"; a reader would report "P" as an illegal contract.
  if (name == QStringLiteral("Contract") && text == QStringLiteral("P")) {
    text = QStringLiteral("Pass");
  }
  if (name == QStringLiteral("Contract") && text.contains(QLatin1Char('N')) &&
      !text.contains(QStringLiteral("NT"))) {
    text.replace(QLatin1Char('N'), QStringLiteral("NT"));
  }
  TagLine(name, text);
  Comments(name);
}

void TPBNWriter::Auction(const QString& text, const std::vector<TEntry>& notes) {
  QStringList calls = SplitCommaText(text);
  if (calls.size() >= 2 && !calls.at(1).isEmpty()) {
    while (!AuctionComplete(calls)) {
      calls << QStringLiteral("Pass");
    }
    TagLine(QStringLiteral("Auction"), calls.first());
    QString line;
    int items = 0;
    for (qsizetype i = 1; i < calls.size(); ++i) {
      const QString& call = calls.at(i);
      const bool annotation = IsAnnotation(call);
      const QString callText = CallText(call);
      if ((items >= 4 && !annotation) || (!line.isEmpty() && line.size() + callText.size() > kMaxLine)) {
        Line(line);
        line.clear();
        items = 0;
      }
      line += callText;
      if (!annotation) {
        ++items;
      }
    }
    if (!line.isEmpty()) {
      Line(line);
    }
    Comments(QStringLiteral("Auction"));
  }
  // Notes are written even without calls: they are the game's all the same, and read
  // back as auction notes as long as no Play tag stands before them.
  for (const auto& [number, value] : notes) {
    TagLine(QStringLiteral("Note"), AuctionNoteNumber(number) + QLatin1Char(':') + value);
    Comments(QStringLiteral("Note") + number);
  }
  if (!notes.empty()) {
    Comments(QStringLiteral("Note"));
  }
}

void TPBNWriter::Play(QString text, const std::vector<TEntry>& notes) {
  if (text.size() >= 11) {
    text.replace(QLatin1Char(')'), QLatin1Char('='));
    text.replace(QLatin1Char('('), QLatin1Char('='));
  }
  // Notes the main window keys by card stand behind their card and are numbered in
  // order; notes read from a file keep the number they had there.
  std::vector<QString> numbers;
  int byCard = 0;
  for (const auto& note : notes) {
    numbers.push_back(IsCardText(note.first) ? QString::number(++byCard) : note.first);
  }
  const QStringList items = SplitCommaText(text);
  const bool cards = items.size() >= 2 && !items.at(1).isEmpty();
  // A leader without cards is no play; its tag is written only for the notes and
  // comments that belong to it, which read back as the play's only after it.
  const bool hasComments = std::any_of(comments_.cbegin(), comments_.cend(), [](const auto& entry) {
    return entry.first.compare(QLatin1StringView("Play"), Qt::CaseInsensitive) == 0;
  });
  if (!cards && !items.isEmpty() && !items.first().isEmpty() && (!notes.empty() || hasComments)) {
    TagLine(QStringLiteral("Play"), items.first());
  }
  if (cards) {
    TagLine(QStringLiteral("Play"), items.first());
    QString& line = scratch_;
    line.resize(0);
    int count = 0;
    for (qsizetype i = 1; i < items.size(); ++i) {
      const QString& item = items.at(i);
      const bool dash = item == QLatin1StringView("-");
      size_t note = notes.size();
      for (size_t k = 0; k < notes.size(); ++k) {
        if (IsCardText(notes[k].first) && notes[k].first.compare(item, Qt::CaseInsensitive) == 0) {
          note = k;
        }
      }
      const qsizetype pieceSize =
          (dash ? 3 : item.size() + 1) + (note < notes.size() ? numbers[note].size() + 3 : 0);
      // A closing "*" behind a full play stays on the last line: on a line of its own
      // it would come after the play has ended.
      const bool closing = i == items.size() - 1 && item == QLatin1StringView("*") && i > 52;
      if (!closing && (count >= 4 || (!line.isEmpty() && line.size() + pieceSize > kMaxLine))) {
        Line(line);
        line.resize(0);
        count = 0;
      }
      if (dash) {
        line += QLatin1StringView(" - ");
      } else {
        line += QLatin1Char(' ');
        line += item;
      }
      if (note < notes.size()) {
        line += QLatin1StringView(" =");
        line += numbers[note];
        line += QLatin1Char('=');
      }
      ++count;
    }
    if (!line.isEmpty()) {
      Line(line);
    }
    // An unfinished play is closed by "*"; from the 49th card on the play counts as
    // finished (claimed in the last trick), as the reader takes it.
    const qsizetype cards = items.size() - 1;
    if (cards < 49 && !items.last().startsWith(QLatin1Char('*'))) {
      Line(QStringLiteral("*"));
    }
  }
  Comments(QStringLiteral("Play"));
  for (size_t k = 0; k < notes.size(); ++k) {
    QString value = notes[k].second;
    if (IsCardText(notes[k].first)) {
      StripParenPrefix(notes[k].second, value);
    }
    TagLine(QStringLiteral("Note"), numbers[k] + QLatin1Char(':') + value);
    Comments(QStringLiteral("PlayNote") + notes[k].first);
  }
  if (!notes.empty()) {
    Comments(QStringLiteral("Note"));
  }
}

void TPBNWriter::Table(const QString& name, const QString& value) {
  const int kind = SectionTagKind(name);
  if (kind == pbnOptimumResultTable && value.size() == DDTableTextLength) {
    TagLine(name, kOptimumHeader);
    for (int seat = 0; seat < 4; ++seat) {
      for (int strain = 0; strain < 5; ++strain) {
        const int tricks = DDTableCharValue(value.at(seat * 5 + strain));
        Line(SeatLetters[size_t(seat)] + QLatin1Char(' ') +
             StrainTexts[size_t(strain)].rightJustified(2, QLatin1Char(' ')) +
             QString::number(tricks).rightJustified(3, QLatin1Char(' ')));
      }
    }
  } else if (value.indexOf(QLatin1Char('\r'), 1) > 0) {
    QStringList rows = value.split(QLatin1Char('\r'));
    TagLine(name, rows.first());
    for (qsizetype i = 1; i < rows.size(); ++i) {
      QString row = rows.at(i);
      if (row.startsWith(QLatin1Char('\n'))) {
        row.remove(0, 1);
      }
      if (!row.isEmpty()) {
        Line(row);
      }
    }
  } else if (kind == pbnOptimumPlayTable) {
    const QStringList rows = SplitCommaText(value);
    TagLine(name, rows.value(0));
    for (qsizetype i = 1; i < rows.size(); ++i) {
      if (!rows.at(i).isEmpty()) {
        Line(rows.at(i));
      }
    }
  } else {
    // A table value that the reader kept as a plain tag: written as one.
    TagLine(name, value);
  }
  Comments(name);
}

void TPBNWriter::WriteGame(const TGame& game) {
  comments_.clear();
  std::vector<TEntry> list;
  std::vector<TEntry> auctionNotes, playNotes;
  for (const auto& [key, value] : game.data) {
    if (key.startsWith(QLatin1Char('_'))) {
      comments_.emplace_back(key.mid(1), CommentLines(value));
    } else if (IsPlayNoteKey(key)) {
      playNotes.emplace_back(key.mid(8), value);
    } else if (IsAuctionNoteKey(key)) {
      auctionNotes.emplace_back(key.mid(4), value);
    } else {
      list.emplace_back(key, value);
    }
  }
  const auto noteOrder = [](const TEntry& a, const TEntry& b) { return NoteLess(a.first, b.first); };
  std::sort(auctionNotes.begin(), auctionNotes.end(), noteOrder);
  std::sort(playNotes.begin(), playNotes.end(), noteOrder);
  for (int k : kDataColumns) {
    if (!NoValue(game.tags[size_t(k)])) {
      list.emplace_back(TagNames[size_t(k)], game.tags[size_t(k)]);
    }
  }
  {
    // Sorted by "name=value" without regard to case, each text made once.
    std::vector<std::pair<QString, TEntry>> keyed;
    keyed.reserve(list.size());
    for (auto& entry : list) {
      keyed.emplace_back(entry.first + QLatin1Char('=') + entry.second, std::move(entry));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i) {
      list[i] = std::move(keyed[i].second);
    }
  }
  // The data tags in their sorted order, the tables among them (a table is written
  // as its section, the others as tag lines).
  std::vector<std::pair<TEntry, bool>> data;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& [name, value] = list[i];
    if ((i > 0 && list[i - 1].first == name) || NoValue(value) || IsHiddenKey(name)) {
      continue;
    }
    if (exportMode_ && name != QStringLiteral("Score") && name != QStringLiteral("ScorePercentage")) {
      continue;
    }
    const int kind = SectionTagKind(name);
    if (kind >= pbnOptimumPlayTable) {
      data.push_back({{name, value}, true});
    } else if (name == QStringLiteral("OptimumResult")) {
      data.push_back({{name, OptimumResultText(value)}, false});
    } else if (IsPrefixedScoreName(name) && (value.size() < 3 || !(value.startsWith(QStringLiteral("NS")) ||
                                                                   value.startsWith(QStringLiteral("EW"))))) {
      data.push_back({{name, QStringLiteral("NS ") + value}, false});
    } else {
      data.push_back({{name, value}, false});
    }
  }

  // Header comments; the first game's lose the header lines of an earlier export.
  auto header = std::find_if(comments_.begin(), comments_.end(), [](const auto& entry) {
    return entry.first.compare(QStringLiteral("HEADER"), Qt::CaseInsensitive) == 0;
  });
  if (firstGame_ && header != comments_.end()) {
    QStringList& lines = header->second;
    for (const char* mark : {"% PBN", "% EXPORT", "% Quorbel"}) {
      if (!lines.isEmpty() && lines.first().contains(QLatin1String(mark))) {
        lines.removeFirst();
      }
    }
  }
  Comments(QStringLiteral("HEADER"));
  for (int k = tpEvent; k <= tpResult; ++k) {
    if (k == tpAuction || k == tpPlay) {
      continue;
    }
    QString value = game.tags[size_t(k)].trimmed();
    if (value.isEmpty() && k <= tpScoring) {
      value = QStringLiteral("?");
    }
    Tag(TagNames[size_t(k)], value);
  }
  Auction(game.tags[tpAuction], auctionNotes);
  Play(game.tags[tpPlay], playNotes);
  for (const auto& [entry, table] : data) {
    if (table) {
      Table(entry.first, entry.second);
    } else {
      Tag(entry.first, entry.second);
    }
  }
  Line(QString());
}

bool TPBNWriter::Flush(bool all) {
  if (!all && out_.size() < kFlushBytes) {
    return true;
  }
  const QByteArray bytes = out_.toUtf8();
  out_.resize(0);  // keeps its capacity for the next block
  const bool ok = file_.Write(bytes);
  if (!ok) error_ = file_.Error();
  return ok;
}

TWriteOutcome TPBNWriter::Run(const QString& fileName, int scope, const QList<int64_t>& ids) {
  TWriteOutcome outcome;
  exportMode_ = db_.ExportMode;
  file_.SetFileName(fileName);
  if (!file_.Open()) {
    outcome.kind = TWriteOutcome::Failed;
    outcome.error = file_.Error();
    return outcome;
  }
  out_.reserve(kFlushBytes + kFlushBytes / 8);
  Line(QStringLiteral("% PBN 2.1"));
  Line(QStringLiteral("% EXPORT"));
  Line(QStringLiteral("% Quorbel ") + ProgramVersion + QStringLiteral(" \"") + FixedPlayerName +
       QLatin1Char('"'));
  if (scope != ssCurrentGame) {
    FindCommonTags(ids);
    EscapePressed = false;
    Progress().Start(int(ids.size()),
                     QString(TrWritingSQL).replace(QStringLiteral("SQL"), QStringLiteral("PBN")));
  }
  TGame game;
  bool ok = true;
  int done = 0;
  for (const int64_t id : ids) {
    if (ReadGame(id, game, true)) {
      WriteGame(game);
      firstGame_ = false;
      ++outcome.games;
      ok = Flush(false);
    }
    ++done;
    if (!ok) {
      break;
    }
    if (scope != ssCurrentGame) {
      Progress().SetProgress(done);
      Progress().ProcessEvents();
      if (EscapePressed) {
        outcome.kind = TWriteOutcome::Stopped;
        break;
      }
    }
  }
  if (ok && outcome.kind != TWriteOutcome::Stopped) {
    ok = Flush(true) && file_.Commit();
  }
  if (!ok) {
    outcome.kind = TWriteOutcome::Failed;
    outcome.error = error_.isEmpty() ? file_.Error() : error_;
  }
  if (outcome.kind != TWriteOutcome::Written) {
    file_.Cancel();  // the target stays as it was
  }
  if (scope != ssCurrentGame) {
    Progress().Finish();
  }
  return outcome;
}

}  // namespace

QString EscapePBNValue(const QString& AValue) {
  QString out;
  AppendEscaped(out, AValue);
  return out;
}

TWriteOutcome ExportPBN(TBridgeINI& DealFile, const QString& FileName, int AScope, bool WithComments,
                        const QStringList& AListedIDs) {
  const QList<int64_t> ids = ScopeGameIDs(DealFile, AScope, DealFile.CurrentGame.ID, AListedIDs);
  TPBNWriter writer(DealFile, WithComments);
  return writer.Run(FileName, AScope, ids);
}
