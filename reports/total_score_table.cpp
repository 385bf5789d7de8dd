/*
 * Turns a stored total score table value into column titles, column codes and rows, keeping only
 * the columns the total score table shows, and gives each column code its grid sort kind.
 * ReadTotalScoreTableValue keeps quoted blanks inside their field, makes text of the table with
 * TBridgeINI::TableToText, and reads the first line as column keys and each later line as a row.
 * Given a record, it adds each row's percentage and names to it, keyed by the row's pair ID. The
 * form calls TotalScoreSortKind to set its grid's sort type.
 */
#include "reports/total_score_table.h"

#include "deals/game_record.h"
#include "deals/open_deal_file.h"
#include "deals/score_tables.h"

namespace {

// Items split at runs of blanks and control characters; no empty items.
QStringList Items(const QString& Line) {
  // Any character at or below a blank splits, so tabs and line ends do too: " 12  A\tB " gives
  // "12", "A", "B".
  QStringList items;
  QString item;
  for (QChar c : Line) {
    if (c.unicode() <= ' ') {
      if (!item.isEmpty()) items << item;
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.isEmpty()) items << item;
  return items;
}

}  // namespace

bool IsTotalScoreColumn(int Code) {
  switch (Code) {
    case tcIMP_NS:
    case tcIMP_EW:
    case tcLead:
    case tcMade:
    case tcScores:
    case tcScore:
    case tcMP:
    case tcMP_S:
    case tcMP_E:
    case tcNames:
    case tcName:
    case tcNames_NS:
    case tcNames_EW:
    case tcPlayerID:
    case tcPlayerID_S:
    case tcPairID_NS:
    case tcPairID_EW:
    case tcPairs:
    case tcPair:
    case tcPairID:
    case tcSect:
    case tcRank:
    case tcBoards:
    case tcClub:
    case trDir:
    case tcTotMP:
    case tcTotIMP:
    case tcTotPct:
    case tcStrata:
    case tcPlace:
    case tcPris:
    case tcHCP1:
    case tcHCP2:
    case tcScoreHCP:
    case tcRankNoHCP:
    case tcMPScoreNoHCP:
    case tcPctNoHCP: return true;
    default: return false;
  }
}

// The codes of the first group share kind 4, those of the second kind 8, and every other code gets
// 1.
int TotalScoreSortKind(int Code) {
  switch (Code) {
    case tcIMP_NS:
    case tcIMP_EW:
    case tcMP:
    case tcTotMP:
    case tcTotIMP:
    case tcTotPct:
    case tcHCP1:
    case tcHCP2:
    case tcScoreHCP:
    case tcMPScoreNoHCP:
    case tcPctNoHCP: return 4;
    case tcMade:
    case tcScores:
    case tcScore:
    case tcPairID_NS:
    case tcPairID_EW:
    case tcPairID:
    case tcRank:
    case tcRankNoHCP: return 8;
    default: return 1;
  }
}

TTotalScoreTable ReadTotalScoreTableValue(const QString& Value, TFillRecord* Record) {
  TTotalScoreTable table;
  // Blanks inside quotes become "^" so that a quoted field stays one item.
  QString value = Value;
  bool quoted = false;
  // Straight and curly quotes all toggle the same flag. For example, "Ann Lee" becomes "Ann^Lee"
  // and stays one item; the quote marks themselves stay in it.
  for (QChar& c : value) {
    if (c == QLatin1Char('"') || c == QChar(0x201C) || c == QChar(0x201D))
      quoted = !quoted;
    else if (quoted && c == QLatin1Char(' '))
      c = QLatin1Char('^');
  }
  QString text;
  TBridgeINI::TableToText(value, text);
  text.remove(QLatin1Char('\r'));
  const QStringList lines = text.split(QLatin1Char('\n'));
  // With no header line there are no titles and no rows.
  if (lines.isEmpty() || lines.first().trimmed().isEmpty()) return table;

  QList<bool> shown;
  // One flag per header item, so a row's items line up with the header by position, not by kept
  // column.
  for (const QString& item : Items(lines.first())) {
    const int code = ScoreColumnIndex(item);
    const bool show = IsTotalScoreColumn(code);
    shown << show;
    if (!show) continue;
    const int c = int(table.Codes.size());
    table.Codes << uint8_t(code);
    table.Titles << ScoreColumnTitles[size_t(code)];
    if (code == tcTotPct) table.PercentColumn = c;
    const QString upper = item.toUpper();
    if (upper == QStringLiteral("NAMES") || upper == QStringLiteral("NAME")) table.NamesColumn = c;
    if (upper == QStringLiteral("PAIRID")) table.PairIDColumn = c;
    if (upper == QStringLiteral("PLAYERID")) table.PlayerIDColumn = c;
  }
  const int columns = int(table.Codes.size());
  for (qsizetype l = 1; l < lines.size(); ++l) {
    if (lines.at(l).isEmpty()) continue;
    // Every row has exactly one cell per kept column: a short line leaves its last cells empty,
    // and items past the header's count are dropped.
    QStringList row(columns);
    const QStringList items = Items(lines.at(l));
    int c = -1;
    for (int i = 0; i < items.size() && i < shown.size(); ++i) {
      if (!shown.at(i)) continue;
      // This turns the blanks that were inside quotes back from "^".
      row[++c] = QString(items.at(i)).replace(QLatin1Char('^'), QLatin1Char(' '));
    }
    table.Rows << row;
    if (!Record) continue;
    // The row's own pair ID keys its names and percentage, wherever the pair-ID
    // column stands.
    const QString key = table.PairIDColumn >= 0 ? row.at(table.PairIDColumn) : QString();
    if (table.PercentColumn >= 0 && table.PercentColumn != table.PairIDColumn)
      Record->TotalValues << key + QLatin1Char('=') + row.at(table.PercentColumn);
    if (table.NamesColumn >= 0 && table.NamesColumn != table.PairIDColumn &&
        table.NamesColumn != table.PercentColumn)
      Record->SortedParticipantIDs << key + QLatin1Char('=') + row.at(table.NamesColumn);
  }
  return table;
}
