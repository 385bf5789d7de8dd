// Readable failure output for Qt values in GoogleTest.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <ostream>

// GoogleTest calls a PrintTo overload when it prints a value in a failure; the text goes through
// toStdString and is put in quotes, so an empty string shows as "".
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[';
  // Each item is quoted and items are separated by a comma and a space, so an empty list prints as
  // [].
  for (int i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
  *os << ']';
}
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << '(' << p.x() << ", " << p.y() << ')'; }
// The size comes first, e.g. 120x24 at (3, 0).
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.width() << 'x' << r.height() << " at (" << r.x() << ", " << r.y() << ')';
}
