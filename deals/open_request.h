// What is settled about a file name before any deal file is touched: whether the
// program can read it at all, and for a PBN or LIN file its decoded text. The open
// deal file checks the request first and makes its database only when it stands, so
// that a bad name or a missing source never creates, opens or replaces a file.
#pragma once

#include <QString>

struct TOpenRequest {
  enum class Kind { SQL, PBN, LIN, Other };

  // Decides the kind by the extension (in any case) and reads the text of a PBN or
  // LIN source. Shows nothing: a refusal is only described in Refusal.
  static TOpenRequest Check(const QString& AFileName);

  bool Refused() const { return !Refusal.isEmpty(); }

  Kind FileKind = Kind::Other;
  QString FileName;
  // The decoded text of a PBN or LIN source; one copy only, which the readers work
  // on in place or split themselves.
  QString SourceText;
  // The message for the user; empty when the request stands.
  QString Refusal;
};
