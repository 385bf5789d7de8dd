// Where the small data files of the tests live.
#pragma once

#include <QString>

inline QString FixturePath(const QString& name) { return QStringLiteral(QUORBEL_FIXTURES "/") + name; }
