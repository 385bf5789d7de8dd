/*
 * Builds the hand-history request address from a base, a user and a time range, and checks and
 * normalises an address pasted by the user.
 */
#include "sources/online_addresses.h"

#include "core/translations.h"
#include "core/web_fetch.h"

#include <QUrl>

QString HandHistoryRequestURL(const QString& Base, const QString& User, int64_t StartSeconds,
                              int64_t EndSeconds) {
  // Only the user name is escaped; the two times are written as plain decimal seconds.
  return Base + QLatin1String("/myhands/hands.php?username=") + URLEncodeQueryValue(User) +
         QLatin1String("&start_time=") + QString::number(StartSeconds) + QLatin1String("&end_time=") +
         QString::number(EndSeconds) + QLatin1String("&download=BBO.ddb");
}

QString NormalizedPastedAddress(const QString& Text, QString& Error) {
  Error.clear();
  qsizetype begin = 0, end = Text.size();
  while (begin < end && Text[begin].unicode() <= 32) ++begin;
  while (end > begin && Text[end - 1].unicode() <= 32) --end;
  QString address = Text.mid(begin, end - begin);
  const qsizetype colon = address.indexOf(u':');
  QString scheme = colon < 0 ? QString() : address.left(colon).toLower();
  // "http" is upgraded here, so both schemes go on to the "//" check.
  if (scheme == u"http") scheme = QStringLiteral("https");
  if (scheme != u"https" || !address.mid(colon + 1).startsWith(QLatin1String("//"))) {
    Error = Tr("texts.sb_httpsonly");
    return {};
  }
  // colon + 3 skips "://". The host ends at the first '/', '?' or '#'; only the host is
  // lower-cased.
  QString rest = address.mid(colon + 3);
  qsizetype hostEnd = rest.size();
  for (const QChar stop : {u'/', u'?', u'#'}) {
    const qsizetype at = rest.indexOf(stop);
    if (at >= 0 && at < hostEnd) hostEnd = at;
  }
  if (hostEnd == 0) {
    Error = Tr("texts.sb_httpsonly");
    return {};
  }
  return scheme + QLatin1String("://") + rest.left(hostEnd).toLower() + rest.mid(hostEnd);
}
