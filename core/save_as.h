// Writing a file the user names: the save dialog, the question before an existing
// file is replaced, the writing itself and the message that says what became of it,
// one routine for every window that exports or prints to a file.
#pragma once

#include "core/file_dialogs.h"

#include <QString>
#include <functional>

struct TSaveAs {
  TFileDialogRequest Request;
  // The Yes/No question asked when the chosen file exists (No shows the dialog again);
  // without it an existing file is replaced without a question.
  std::function<QString(const QString& Name)> ReplaceQuestion;
  // Writes the whole file; false with the reason.
  std::function<bool(const QString& Name, QString& Why)> Write;
  // The messages after the file was written and after a failure.
  std::function<QString(const QString& Name)> Written;
  std::function<QString(const QString& Name, const QString& Why)> Failed;
};

// The name the user chose, asked again while the replace question is answered No;
// empty when the dialog was cancelled.
QString AskSaveName(TFileDialogRequest Request,
                    const std::function<QString(const QString& Name)>& ReplaceQuestion);
// Asks, writes and tells: the name written, empty when cancelled or failed.
QString SaveAs(const TSaveAs& Save);

// "Overwrite this file" and the full name.
QString OverwriteQuestion(const QString& Name);
// "Replace this existing file: " and the name without its folder, "?".
QString ReplaceFileQuestion(const QString& Name);
// "PBN file written" with "PBN" replaced by Kind, Separator, the name.
QString FileWrittenText(const QString& Kind, const QString& Separator, const QString& Name);
// "File created: " and the name on the next line.
QString FileCreatedText(const QString& Name);
// "Cannot write " + the name + ":" and the reason.
QString CannotWriteText(const QString& Name, const QString& Why);
