// The addresses the program asks the online services for. The host is always one
// of the [Services] settings; what comes from a user or a page is only a path or a
// query value, escaped where it goes.
#pragma once

#include <QString>
#include <cstdint>

// The hand-history request of User for the period StartSeconds..EndSeconds (Unix
// time), as a download named "BBO.ddb".
QString HandHistoryRequestURL(const QString& Base, const QString& User, int64_t StartSeconds,
                              int64_t EndSeconds);

// Base + Path for a path that begins with one "/" (a team link, a board page); empty
// for anything else, so that no page text can pick the host.
QString ServicePathURL(const QString& Base, const QString& Path);

// A pasted results-service address: trimmed of blanks and control characters, the
// scheme and host lower-cased (the path keeps its case), "http:" made "https:".
// Empty, with Error "URL must start with https:", for any other scheme.
QString NormalizedPastedAddress(const QString& Text, QString& Error);
