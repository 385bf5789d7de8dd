/*
 * Turns an SQLite result code into a translated message about the deal file, grouping codes that
 * mean the same to the user.
 */
#include "deals/sqlite_reason.h"

#include "core/translations.h"

#include <sqlite3.h>

QString SqliteReason(int Code) {
  // Masking keeps the primary code in the low byte, so SQLITE_IOERR_WRITE reads as SQLITE_IOERR,
  // while the default message shows the full code.
  switch (Code & 0xff) {
    case SQLITE_FULL:
      return Tr("texts.sq_full");
    case SQLITE_IOERR:
      return Tr("texts.sq_ioerr");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Tr("texts.sq_busy");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return Tr("texts.sq_readonly");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Tr("texts.sq_corrupt");
    case SQLITE_CANTOPEN:
      return Tr("texts.sq_cantopen");
    case SQLITE_CONSTRAINT:
      return Tr("texts.sq_constraint");
    case SQLITE_NOMEM:
      return Tr("texts.sq_nomem");
    default:
      return Tr("texts.sq_other").arg(Code);
  }
}
