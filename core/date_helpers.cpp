#include "core/date_helpers.h"

#include "core/text_helpers.h"

#include <QDate>
#include <QFileInfo>

namespace {

// Leading blanks, then only ASCII digits (QChar::isDigit would take other scripts' digits);
// anything else reads as 0, as the date formats want.
int NumberOrZero(QStringView text) {
  while (!text.isEmpty() && text.front() == u' ') text = text.mid(1);
  if (text.isEmpty()) return 0;
  int value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

// Digits only, exactly as many as the view holds; -1 otherwise.
int StrictNumber(QStringView text) {
  if (text.isEmpty()) return -1;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return -1;
  return NumberOrZero(text);
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString PBNDate(int year, int month, int day) {
  return ZeroPadded(year, 4) + u'.' + ZeroPadded(month, 2) + u'.' + ZeroPadded(day, 2);
}

}  // namespace

QString MonthDateToPBN(const QString& S) {
  const qsizetype comma = S.indexOf(u',');  // 0-based: the first comma's position is comma + 1
  if (comma < 4) return {};
  static const QString kMonths = QStringLiteral("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC");
  const QString name = S.left(3).toUpper();
  int month = 0;
  // Only whole names count: "NFE" also occurs in the list, straddling JAN and FEB.
  for (int m = 0; m < 12; ++m)
    if (QStringView(kMonths).mid(m * 3, 3) == name) month = m + 1;
  const int day = NumberOrZero(QStringView(S).mid(comma - 2, 2));
  const int year = NumberOrZero(QStringView(S).mid(comma + 2, 4));
  return PBNDate(year, month, day);
}

QString DateFromFileName(const QString& FileName) {
  QStringView text(FileName);
  for (qsizetype p = text.indexOf(u'-'); p >= 0 && p + 6 <= text.size(); p = text.indexOf(u'-')) {
    if (text[p + 3] == u'-') {
      int year = 0, month = 0, day = 0;
      const int longYear = p >= 4 ? StrictNumber(text.mid(p - 4, 4)) : -1;
      if (longYear >= 1981 && longYear <= 2199) {
        year = longYear;
        month = StrictNumber(text.mid(p + 1, 2));
        day = StrictNumber(text.mid(p + 4, 2));
      } else {
        month = p >= 2 ? StrictNumber(text.mid(p - 2, 2)) : -1;
        day = StrictNumber(text.mid(p + 1, 2));
        year = StrictNumber(text.mid(p + 4, 2));
        // mm-dd-yyyy: reading only "20" of "2021" would date every such file 2020.
        const bool fourDigits = p + 8 <= text.size() && StrictNumber(text.mid(p + 4, 4)) >= 0 &&
                                (p + 8 == text.size() || !IsAsciiDigit(text[p + 8]));
        const int fullYear = fourDigits ? StrictNumber(text.mid(p + 4, 4)) : -1;
        if (fullYear >= 1981 && fullYear <= 2199)
          year = fullYear;
        else if (year >= 0)
          year += year <= 50 ? 2000 : 1900;
      }
      // Only a real calendar date: "1970-03-14" must not become month 70 of 2014.
      if (QDate::isValid(year, month, day)) return PBNDate(year, month, day);
    }
    text = text.mid(p + 1);
  }
  return {};
}

QDateTime GetFileDate(const QString& FileName) {
  const QFileInfo info(FileName);
  if (!info.exists() || !info.isFile()) return {};
  return info.lastModified();
}
