/*
 * Turns the main query into SQL text with a "?" for every value from outside, appending the values
 * to the caller's list in the same order the placeholders appear. Render builds the filter's
 * terms, Where puts the FP test before them, and SQL puts the select list of the form in front of
 * the shared FROM and WHERE. Each statement needs its own fresh value list, since a second
 * rendering into the same list would append every value again.
 */
#include "deals/main_query.h"

namespace {

constexpr int kFilterCodeCount = 47;

const QString kFrom = QStringLiteral(" FROM Game INNER JOIN Player ON ID = IDNo");

// "(?,?,?)" for ANames, the names appended to AValues.
QString NameList(const QStringList& ANames, QStringList& AValues) {
  // Example: names X and Y give "(?,?)" and append X, then Y; an empty list gives "()", which is
  // why the callers skip empty lists.
  QString list = QStringLiteral("(");
  for (int i = 0; i < ANames.size(); ++i) {
    list += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    AValues << ANames.at(i);
  }
  return list + QLatin1Char(')');
}

}  // namespace

QString FilterCodePattern(int ACode, int AIndex) {
  QString pattern(kFilterCodeCount, QLatin1Char('_'));
  // Example: code 2 and index 1 give "__B" followed by 44 "_". A code outside 0..46 leaves all 47
  // places as "_", which matches any FilterCodes text of that length.
  if (ACode >= 0 && ACode < kFilterCodeCount) pattern[ACode] = QChar(u'A' + AIndex);
  return pattern;
}

// A category whose included and excluded letters are both empty does not count, so a filter that
// holds only such entries is empty, and Render writes no term for it.
bool TDealFilter::IsEmpty() const {
  if (!IncludedPartners.isEmpty() || !ExcludedPartners.isEmpty() || !IncludedOpponents.isEmpty() ||
      !ExcludedOpponents.isEmpty())
    return false;
  for (const TCategoryCondition& c : Categories)
    if (!c.Included.isEmpty() || !c.Excluded.isEmpty()) return false;
  return true;
}

QString TDealFilter::Render(QStringList& AValues) const {
  QStringList terms;
  // Name conditions first, excluded before included, partners before opponents: the
  // order of the conditions is fixed, whatever order the rows were marked in.
  const auto partners = [&](const QStringList& names, bool exclude) {
    if (names.isEmpty()) return;
    const QString in = QStringLiteral("Partner IN ") + NameList(names, AValues);
    terms << (exclude ? QStringLiteral("NOT (") + in + QLatin1Char(')') : in);
  };
  const auto opponents = [&](const QStringList& names, bool exclude) {
    if (names.isEmpty()) return;
    // NameList is called twice because each IN needs its own placeholders. One call would leave
    // the second IN without bound values.
    const QString first = NameList(names, AValues);
    const QString second = NameList(names, AValues);
    const QString either =
        QStringLiteral("(Opp1 IN ") + first + QStringLiteral(" OR Opp2 IN ") + second + QLatin1Char(')');
    terms << (exclude ? QStringLiteral("NOT ") + either : either);
  };
  partners(ExcludedPartners, true);
  opponents(ExcludedOpponents, true);
  partners(IncludedPartners, false);
  opponents(IncludedOpponents, false);

  for (const TCategoryCondition& c : Categories) {
    QStringList parts;
    if (!c.Included.isEmpty()) {
      QStringList any;
      for (QChar letter : c.Included) {
        any << QStringLiteral("FilterCodes LIKE ?");
        // Subtracting 'A' turns the letter back into the row index: 'C' gives index 2.
        AValues << FilterCodePattern(c.Code, letter.unicode() - u'A');
      }
      parts << QStringLiteral("(") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    for (QChar letter : c.Excluded) {
      parts << QStringLiteral("FilterCodes NOT LIKE ?");
      AValues << FilterCodePattern(c.Code, letter.unicode() - u'A');
    }
    // A lone included group is already in parentheses and is used as it stands. Example: code 5
    // with Included "AB" and Excluded "C" gives "((FilterCodes LIKE ? OR FilterCodes LIKE ?) AND
    // FilterCodes NOT LIKE ?)" with three patterns appended.
    if (parts.size() == 1 && !c.Included.isEmpty())
      terms << parts.first();
    else if (!parts.isEmpty())
      terms << QStringLiteral("(") + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
  }
  return terms.join(QStringLiteral(" AND "));
}

QString TMainQuery::Where(QStringList& AValues) const {
  // FP is compared as the stored text, as the files have always been read.
  QString where = BottomOnly ? QStringLiteral("(FP>='1')") : QStringLiteral("(FP>='0')");
  const QString filter = Filter.Render(AValues);
  if (!filter.isEmpty()) where += QStringLiteral(" AND (") + filter + QLatin1Char(')');
  return where;
}

QString TMainQuery::SQL(TForm AForm, QStringList& AValues) const {
  QString select;
  switch (AForm) {
    case fmDeals: select = QStringLiteral("SELECT ID,Date,Deal"); break;
    case fmList: select = QStringLiteral("SELECT IDNo"); break;
    case fmFull: select = QStringLiteral("SELECT IDNo,Date,Board,OptimumResult,Player.*"); break;
    case fmTotals: {
      // One pass in place of four: each pair counts and sums its own rows.
      const QString imp = QStringLiteral("SUBSTR(Scoring,1,1)<>'M'");
      const QString mp = QStringLiteral("SUBSTR(Scoring,1,1)='M'");
      const QString hasIMPs = QStringLiteral("FPIMPs<>'-'");
      const QString hasResult = QStringLiteral("FPResult<>'-'");
      // The sum's CASE has no ELSE, so rows that fail cond give NULL, which SUM skips. T is then
      // the total over matching rows only, and it is NULL when no row matches.
      const auto pair = [](const QString& cond, const QString& column, const QString& n) {
        return QStringLiteral("SUM(CASE WHEN ") + cond + QStringLiteral(" THEN 1 ELSE 0 END) AS C") + n +
               QStringLiteral(", SUM(CASE WHEN ") + cond + QStringLiteral(" THEN ") + column +
               QStringLiteral(" END) AS T") + n;
      };
      select =
          QStringLiteral("SELECT ") +
          pair(imp + QStringLiteral(" AND ") + hasIMPs, QStringLiteral("FPIMPs"), QStringLiteral("1")) +
          QStringLiteral(", ") +
          pair(imp + QStringLiteral(" AND ") + hasResult, QStringLiteral("FPVsPar"), QStringLiteral("2")) +
          QStringLiteral(", ") +
          pair(mp + QStringLiteral(" AND ") + hasIMPs, QStringLiteral("FPIMPs"), QStringLiteral("3")) +
          QStringLiteral(", ") +
          pair(mp + QStringLiteral(" AND ") + hasResult, QStringLiteral("FPVsPar"), QStringLiteral("4"));
      // An aggregate row needs no order, so this form returns before ORDER BY is added.
      return select + kFrom + QStringLiteral(" WHERE ") + Where(AValues);
    }
  }
  // OrderBy is pasted in as text, not bound, so it must stay program text made of column names.
  return select + kFrom + QStringLiteral(" WHERE ") + Where(AValues) + QStringLiteral(" ORDER BY ") + OrderBy;
}

QString DefaultMainQuerySQL() {
  QStringList values;
  // The default query has no filter, so the list of values stays empty and is dropped.
  return TMainQuery().SQL(TMainQuery::fmDeals, values);
}
