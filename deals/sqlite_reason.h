// SQLite's own messages are English and speak of its internals; the user is told what
// a result code means for the file instead.
#pragma once

#include <QString>

// What an SQLite result code (primary or extended) means for the user's deal file, in
// the language in force.
QString SqliteReason(int Code);
