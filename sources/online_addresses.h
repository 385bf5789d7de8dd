// The addresses the program asks the online services for. The host is always one
// of the [Services] settings; what comes from a user or a page is only a path or a
// query value, escaped where it goes.
#pragma once

#include "core/web_fetch.h"

#include <QString>
#include <cstdint>

// The hand-history request of User for the period StartSeconds..EndSeconds (Unix
// time), as a download named "BBO.ddb".
QString HandHistoryRequestURL(const QString& Base, const QString& User, int64_t StartSeconds,
                              int64_t EndSeconds);

// A pasted results-service address: trimmed of blanks and control characters, the
// scheme and host lower-cased (the path keeps its case), "http:" made "https:".
// Empty, with Error the translated "URL must start with https:", for any other scheme.
QString NormalizedPastedAddress(const QString& Text, QString& Error);
