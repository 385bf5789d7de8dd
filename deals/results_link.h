// The Data "Link" of a game read from the results service: the address of its board
// page on the service's host, as the import writes it and the scoreboard's Date
// column opens it.
#pragma once

#include <QString>

// The link of the board page at APath (from "/") on the service at AResultsBase;
// empty for a path that could name another host.
QString ResultsLink(const QString& AResultsBase, const QString& APath);
// Whether ALink is a page of the results service: it names the service's host.
bool IsResultsLink(const QString& ALink, const QString& AResultsBase);
