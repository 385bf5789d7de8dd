/*
 * Builds a game's results-service link from base and path, and recognizes such links by the
 * service's host.
 */
#include "deals/results_link.h"

#include "core/web_fetch.h"

#include <QUrl>

QString ResultsLink(const QString& AResultsBase, const QString& APath) {
  return ServicePathURL(AResultsBase, APath);
}

bool IsResultsLink(const QString& ALink, const QString& AResultsBase) {
  const QString host = QUrl(AResultsBase).host();
  // A base without a host matches no link, since an empty host would be contained in every text.
  return !ALink.isEmpty() && !host.isEmpty() && ALink.contains(host, Qt::CaseInsensitive);
}
