// What is settled about a file name before any deal file is touched: whether the
// program can read it at all, and for a PBN or LIN file its decoded text. The open
// deal file checks the request first and makes its database only when it stands, so
// that a bad name or a missing source never creates, opens or replaces a file.
#pragma once

#include "core/file_helpers.h"

#include <QString>

struct TOpenRequest {
  enum class Kind { SQL, PBN, LIN, Other };

  // How much of a PBN or LIN source the check takes in: its whole decoded text, or
  // only what a reader that streams the file needs to know beforehand (Survey).
  enum class Source { Text, Survey };

  // Decides the kind by the extension (in any case) and reads the text of a PBN or
  // LIN source, or surveys it. Shows nothing: a refusal is only described in Refusal.
  static TOpenRequest Check(const QString& AFileName, Source ASource = Source::Text);

  bool Refused() const { return !Refusal.isEmpty(); }

  Kind FileKind = Kind::Other;
  QString FileName;
  // With Source::Text: the decoded text of a PBN or LIN source, one copy only.
  QString SourceText;
  // With Source::Survey: the source's lines (none for an empty file) and the last
  // line holding a "}", read in one pass without keeping the text.
  TSourceLines::Survey SourceSurvey;
  // The message for the user; empty when the request stands.
  QString Refusal;
};
