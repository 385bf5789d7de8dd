#include "deals/score_tables.h"

#include "core/bids.h"
#include "core/html_table_reader.h"
#include "core/scoring.h"
#include "core/translations.h"
#include "core/user_feedback.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kTotalScoreTable = QStringLiteral("TotalScoreTable");
const QString kScoreTable = QStringLiteral("ScoreTable");
const QString kHTMLScores = QStringLiteral("HTMLScores");

double ToDouble(const QString& text) {
  bool ok = false;
  const double v = DotFormat().toDouble(text.trimmed(), &ok);
  return ok && std::isfinite(v) ? v : 0;
}

// "%w.pf": the number right-aligned in at least w characters.
QString FormatFixed(double value, int width, int decimals) {
  return DotFormat().toString(value, 'f', decimals).rightJustified(width, ' ');
}

// The lines of a stored table: split at CR, an LF left at the start of a line
// (CR LF line ends) dropped.
QStringList TableLines(const QString& text) {
  QStringList lines = text.split('\r');
  for (QString& line : lines)
    if (line.startsWith('\n')) line.remove(0, 1);
  return lines;
}

// For each total-score code the header column whose lower-case text contains
// the code's name; when several do, the last one; -1 when none.
std::array<int, TTSTCodeCount> TotalScoreColumns(const QString& header) {
  std::array<int, TTSTCodeCount> columns;
  columns.fill(-1);
  const QStringList cells = header.split(';');
  for (int code = 0; code < TTSTCodeCount; ++code)
    for (int j = 0; j < cells.size(); ++j)
      if (cells[j].toLower().contains(TTSTNames[size_t(code)])) columns[size_t(code)] = j;
  return columns;
}

QString CellAt(const QStringList& cells, int column) {
  return column >= 0 && column < cells.size() ? cells[column] : QString();
}

}  // namespace

tCols ScoreColumnIndex(const QString& Name) {
  const int slash = int(Name.indexOf('\\'));
  QString name = slash < 0 ? Name : Name.left(slash);
  // A leading "+" or "-" gives the column's sort order, not its name.
  if (name.startsWith('+') || name.startsWith('-')) name.remove(0, 1);
  for (int code = 0; code < tcEnd; ++code)
    if (name.compare(ScoreColumnNames[size_t(code)], Qt::CaseInsensitive) == 0) return tCols(code);
  return tcEnd;
}

void TFillRecord::ReadScoreTables() {
  FixedPlayerID.clear();
  // The participant lists describe one event. Left over from the game loaded
  // before, they would give this game's pair numbers the names, totals and
  // clubs of another event.
  Participants.Clear();
  ParticipantIDs.clear();
  SortedParticipantIDs.clear();
  TotalValues.clear();
  ClubValues.clear();
  const QString total = ListValue(DataValues, kTotalScoreTable);
  if (!total.isEmpty()) ReadTotalScoreTable(total);
  if (Participants.IsEmpty())
    ReadScoreTable(ListValue(DataValues, kScoreTable));
  else if (!FixedPlayerName.isEmpty() && Participants.IndexOfName(FixedPlayerName) >= 0)
    FixedPlayerID = Participants.Value(FixedPlayerName);
}

void TFillRecord::ReadTotalScoreTable(const QString& Text) {
  WorkList1.clear();
  ClubValues.clear();
  Participants.Clear();
  // The ID lists and totals would otherwise pile up table after table, and a
  // lookup finds the first entry of an ID: that of an older table.
  ParticipantIDs.clear();
  SortedParticipantIDs.clear();
  TotalValues.clear();
  WorkList1 = TableLines(Text);
  if (WorkList1.size() >= 2) {
    const auto col = TotalScoreColumns(WorkList1[0]);
    if (col[ttPairID] < 0 && col[ttPlayerID] < 0) {
      // Every game of an event carries the same table, and building the Player
      // table loads them all: one message per table, not one box per game.
      if (Text != reportedTotalTable_) {
        reportedTotalTable_ = Text;
        Feedback().Information(Tr("texts.dd_totaltable"));
      }
      WorkList1.clear();
      return;
    }
    const int idColumn = col[ttPairID] >= 0 ? col[ttPairID] : col[ttPlayerID];
    for (int i = 1; i < WorkList1.size(); ++i) {
      const QString& line = WorkList1[i];
      if (line.size() <= 30) continue;
      const QStringList cells = SplitDelimitedText(line, ' ');
      const QString name = CellAt(cells, col[ttName]);
      const QString id = CellAt(cells, idColumn);
      const int boards = DotInt(CellAt(cells, col[ttBoards]));
      const int pair = int(name.indexOf(" - "));
      if (pair >= 0) {
        AddParticipant(id, name.left(pair), boards);
        AddParticipant(id, name.mid(pair + 3), boards);
      } else {
        AddParticipant(id, name, boards);
      }
      TotalValues << id + '=' + CellAt(cells, col[ttTotPct]);
      if (col[ttClub] >= 0) ClubValues << id + '=' + CellAt(cells, col[ttClub]);
    }
  }
  WorkList1.clear();
  Participants.Sort();
  SortedParticipantIDs.sort(Qt::CaseInsensitive);
}

void TFillRecord::ReadScoreTable(const QString& Text) {
  if (Text.isEmpty()) return;
  const QStringList lines = TableLines(Text);
  const auto col = TotalScoreColumns(lines[0]);
  if (col[ttPairIDNS] < 0 || col[ttPairIDEW] < 0) return;
  for (int i = 1; i < lines.size(); ++i) {
    if (lines[i].size() <= 10) continue;
    const QStringList cells = SplitDelimitedText(lines[i], ' ');
    Participants.Add(CellAt(cells, col[ttPairIDNS]) + '=');
    Participants.Add(CellAt(cells, col[ttPairIDEW]) + '=');
  }
}

bool TFillRecord::ReadBoardScores() {
  QString text = ListValue(DataValues, kScoreTable);
  if (text.isEmpty()) {
    // A game without a traveller shows none: neither the rows nor the
    // highlighted line of the game loaded before.
    BoardScoreRows.clear();
    ColumnTitles.Clear();
    FixedScoreRow = -1;
    FixedScoreColumn = -1;
    return false;
  }
  HasScoreTable = true;
  text.remove('\n');
  // Quoted cells stay together (a name of two words is one cell); with the
  // quotes merely dropped, every later cell of the row would sit under the
  // wrong column.
  QStringList lines = text.split('\r');
  // A table that ends with a line break has no row after it.
  while (lines.size() > 1 && lines.last().trimmed().isEmpty()) lines.removeLast();

  // The game's own result gives way to the bottom player's row of the traveller;
  // kept aside, it comes back when the traveller has no row of the bottom player
  // (or there is no bottom player yet): "?" everywhere would hide a played game.
  struct OwnResult {
    std::array<QString, 4> names;
    QString fields[10];
    QString percentage, lead, play;
    QStringList playItems;
    tGameRecord tags;
  } own;
  QString* const resultFields[] = {&North,    &East,   &South, &West,     &Contract,
                                   &Declarer, &Result, &Score, &ScoreIMP, &ScoreMP};
  own.names = Names;
  for (int k = 0; k < 10; ++k) own.fields[k] = *resultFields[k];
  own.percentage = ScorePercentage;
  own.lead = Lead;
  own.play = Play;
  own.playItems = PlayItems;
  own.tags = Tags;
  Names = {};
  for (QString* f :
       {&North, &East, &South, &West, &Contract, &Declarer, &Result, &Score, &ScoreIMP, &ScoreMP})
    *f = "?";
  ScorePercentage = "0";
  Lead.clear();
  Play.clear();
  PlayItems.clear();
  // Only the result tags are blanked: the tags of the deal, the event and the
  // double-dummy table stay those of the game (Tags[tpInc] has no field).
  FieldsToTags();

  BoardScoreRows.clear();
  ScoreColumns.fill(tcEnd);
  const QStringList header = lines[0].split(';');
  // Columns past the last slot are not kept.
  const int columns = std::min(int(header.size()), ScoreColumnSlots);
  for (int j = 0; j < columns; ++j) ScoreColumns[size_t(j)] = ScoreColumnIndex(header[j]);
  ColumnTitles.Clear();
  for (int j = 0; j < columns; ++j) {
    const tCols code = ScoreColumns[size_t(j)];
    if (code == tcEnd || !IsRetainedColumn(code)) continue;
    auto object = std::make_unique<ObjWrapper>();
    object->Column = code;
    ColumnTitles.Add(ScoreColumnTitles[code], std::move(object));
  }

  FixedScoreRow = -1;
  FixedScoreColumn = -1;
  FixedPlayerID = Participants.Value(FixedPlayerName);
  const QString bottom = FixedPlayerName.toLower();

  for (int i = 1; i < lines.size(); ++i) {
    const QStringList cells = SplitDelimitedText(lines[i], ' ');
    const QString lowerLine = lines[i].toLower();
    QString row;
    int j = -1;
    const int count = std::min(int(cells.size()), ScoreColumnSlots);
    for (int k = 0; k < count; ++k) {
      const tCols code = ScoreColumns[size_t(k)];
      if (code == tcEnd) continue;
      QString cell = cells[k];
      bool identifies = false;
      switch (code) {
        case tcContract:
          if (cell.size() >= 2) cell.insert(1, '!');
          break;
        case tcDec: cell = cell.toUpper(); break;
        case tcLead:
          cell = cell.toUpper();
          if (cell.size() >= 2) cell.prepend('!');
          break;
        case tcNames_NS:
        case tcNames_EW:
          // An unnamed bottom player is nobody: the empty text occurs in every line.
          identifies = !bottom.isEmpty() && lowerLine.contains(bottom);
          break;
        case tcPlayerID_N:
        case tcPlayerID_E:
        case tcPlayerID_S:
        case tcPlayerID_W:
        case tcPairID_NS:
        case tcPairID_EW: identifies = !FixedPlayerID.isEmpty() && cell == FixedPlayerID; break;
        default: break;
      }
      if (IsRetainedColumn(code)) {
        ++j;
        RowColumns[size_t(j)] = code;
        row += ',' + cell;
      }
      if (identifies) {
        FixedScoreRow = i;
        FixedScoreColumn = j;
      }
    }
    BoardScoreRows << row.mid(1);
  }
  if (FixedScoreRow != -1) {
    ApplyBottomPlayerRow();
  } else {
    Names = own.names;
    for (int k = 0; k < 10; ++k) *resultFields[k] = own.fields[k];
    ScorePercentage = own.percentage;
    Lead = own.lead;
    Play = own.play;
    PlayItems = own.playItems;
    Tags = own.tags;
  }
  return true;
}

void TFillRecord::ApplyBottomPlayerRow() {
  const QStringList cells = BoardScoreRows[FixedScoreRow - 1].split(',');
  QString pairNS, pairEW;
  double matchpointsNS = 0;
  bool haveResult = false;
  const int count = std::min(int(cells.size()), ScoreColumnSlots);
  for (int i = 0; i < count; ++i) {
    const tCols code = RowColumns[size_t(i)];
    QString cell = cells[i];
    if (cell == "-" && (code == tcScore_NS || code == tcScore_EW || code == tcMP_NS || code == tcMP_EW))
      cell.clear();
    if (code == tcContract || code == tcLead) cell.remove('!');
    const bool bye = Score.toLower() == "bye";
    switch (code) {
      case tcContract: Contract = cell; break;
      case tcDec: Declarer = cell.toUpper(); break;
      case tcResult:
        TricksMade = DotInt(cell);
        haveResult = true;
        break;
      case tcScore_NS: Score = cell; break;
      case tcScore_EW:
        if (cell.toLower() != "bye") Score = '-' + cell;
        break;
      case tcMP_NS:
      case tcMP_S:
        if (!bye) {
          ScoreMP = cell;
          matchpointsNS = ToDouble(ScoreMP);
        } else if (IndexOfName(TotalValues, pairNS) >= 0) {
          ScorePercentage = ListValue(TotalValues, pairNS);
        }
        break;
      case tcMP_EW:
      case tcMP_E:
        if (!bye) {
          const double total = ToDouble(cell) + matchpointsNS;
          ScorePercentage = FormatFixed(total > 0 ? matchpointsNS * 100 / total : 0, 5, 2);
        } else if (IndexOfName(TotalValues, pairEW) >= 0) {
          ScorePercentage = FormatFixed(100 - ToDouble(ListValue(TotalValues, pairEW)), 5, 2);
        }
        break;
      case tcIMP_S: ScoreIMP = cell; break;
      case tcLead: Lead = cell; break;
      case tcNames_NS: SplitPairNames(cell, false); break;
      case tcNames_EW: SplitPairNames(cell, true); break;
      case tcPlayerID_N:
      case tcPlayerID_E:
      case tcPlayerID_S:
      case tcPlayerID_W: {
        const QString name = ListValue(SortedParticipantIDs, cell);
        Names[size_t(code - tcPlayerID_N)] = name.isEmpty() ? cell : name;
        break;
      }
      case tcPairID_NS:
        SplitPairNames(cell, false);
        pairNS = cell;
        break;
      case tcPairID_EW:
        SplitPairNames(cell, true);
        pairEW = cell;
        break;
      default: break;
    }
  }
  DeclarerSeat = uint8_t(SeatFromText(Declarer));
  if (Lead.size() == 2) Play = SeatLetter(SeatAfter(DeclarerSeat)) + ',' + Lead.toUpper();
  const BidCode code = TextToBid(Contract);
  // The traveller's own score stands when the row cannot be scored: without a
  // result the computation would score the contract with no tricks at all.
  if (haveResult && code != BidNoBid) {
    ScoreNSValue =
        NSContractScore(code, THand(DeclarerSeat), TricksMade, IsVulnerable(TVul(VulCode), DeclarerSeat));
    if (Score.toLower() != "bye") Score = QString::number(ScoreNSValue);
  } else {
    ScoreNSValue = ScoreNS(Score);
  }
  North = Names[0];
  East = Names[1];
  South = Names[2];
  West = Names[3];
  FieldsToTags();
}

int32_t TFillRecord::ReadHTMLScores(const QString& Html, QStringList& NameList) {
  ClearHTMLGrid();
  const int rows = ReadHTMLTable(Html);
  // Splitting the pair cells borrows Names; the game's own names come back after.
  const std::array<QString, 4> ownNames = Names;
  for (int c = 0; c < HTMLGridCols; ++c) {
    const tCols code = ScoreColumnIndex(HTMLHeaders[size_t(c)]);
    ScoreColumns[size_t(c)] = code;
    if (code != tcNames_NS && code != tcPairs && code != tcPair) continue;
    for (int r = 0; r < rows; ++r) {
      // A row with an empty pair cell has no names; it does not inherit the row above's.
      Names = {};
      SplitPairNames(HTMLCell(r, c), false);
      SplitPairNames(HTMLCell(r, c + 1), true);
      for (const QString& name : Names) NameList << name;
    }
  }
  Names = ownNames;
  for (int c = HTMLGridCols; c < ScoreColumnSlots; ++c) ScoreColumns[size_t(c)] = tcEnd;
  return rows;
}

void TFillRecord::ReadHTMLScoreRow() {
  const QString html = ListValue(DataValues, kHTMLScores);
  if (html.isEmpty()) return;
  HasScoreTable = true;
  WorkList1.clear();
  const int rows = ReadHTMLScores(html, WorkList1);
  int found = -1;
  if (!FixedPlayerName.isEmpty())
    for (int i = 0; i < WorkList1.size(); ++i)
      if (WorkList1[i].compare(FixedPlayerName, Qt::CaseInsensitive) == 0) {
        found = i;
        break;
      }
  if (found < 0) {
    WorkList1.clear();
    return;
  }
  const int r = found / 4;
  for (int s = 0; s < 4; ++s) Names[size_t(s)] = WorkList1.value(4 * r + s);
  WorkList1.clear();
  North = Names[0];
  East = Names[1];
  South = Names[2];
  West = Names[3];
  PlayItems.clear();
  Contract.clear();
  Declarer.clear();
  ScoreMP.clear();
  TricksMade = 0;

  // The result is read after the contract whatever the column order, so that
  // "-1" counts down from this row's contract and not from another game's.
  QString resultCell;
  bool haveResult = false;
  for (int c = 0; c < HTMLGridCols; ++c) {
    const QString cell = HTMLCell(r, c);
    switch (ScoreColumns[size_t(c)]) {
      case tcContract:
        Contract = cell;
        PlayContractCode = TextToBid(cell);
        break;
      case tcDec: Declarer = cell; break;
      case tcResult:
      case tcMade:
        resultCell = cell;
        haveResult = true;
        break;
      case tcMP_NS: ScoreMP = cell; break;
      case tcScores:
      case tcScore:
        Score = cell;
        if (c + 1 < HTMLGridCols && HTMLHeaders[size_t(c + 1)] == HTMLHeaders[size_t(c)]) {
          // Two columns of one title are the NS and the EW score. The EW column
          // is used up here: read again as a score of its own, it would replace
          // the NS score or give the EW score the wrong sign.
          // Negated as a wider number: the EW score of a page can be any int.
          if (cell.isEmpty()) Score = QString::number(-qint64(DotInt(HTMLCell(r, c + 1))));
          ++c;
        }
        break;
      default: break;
    }
  }
  if (haveResult) {
    // Tricks over six when positive, else the difference from the contract's
    // tricks; a number no deal allows reads as no number, as a text would.
    const int book = BidLevel(PlayContractCode) + 6;
    const int n = DotIntInRange(resultCell, -book, 7);
    TricksMade = n >= 1 ? n + 6 : book + n;
    Result = QString::number(TricksMade);
  }
  // One table row has no other table to be compared with: no percentage.
  ScorePercentage = rows > 1 ? FormatFixed(ToDouble(ScoreMP) * 100 / (rows - 1), 5, 4) : QStringLiteral("?");
  ScoreNSValue = ScoreNS(Score);
  FieldsToTags();
}
