/*
 * Loops on the save dialog until the user cancels or accepts a name, writes through the caller's
 * function and reports the outcome through the installed feedback; the rest builds the translated
 * texts for those messages.
 */
#include "core/save_as.h"

#include "core/translations.h"
#include "core/user_feedback.h"

#include <QFileInfo>

QString AskSaveName(TFileDialogRequest Request,
                    const std::function<QString(const QString& Name)>& ReplaceQuestion) {
  for (;;) {
    const QString name = Dialogs().SaveFileName(Request);
    if (name.isEmpty()) return {};
    // Returns at once when there is no question, the file does not exist yet, or the answer is
    // Yes; a No loops back.
    if (!ReplaceQuestion || !QFileInfo::exists(name) || Feedback().YesNo(ReplaceQuestion(name))) return name;
    // The dialog opens again on the name the user chose.
    Request.FileName = name;
  }
}

QString SaveAs(const TSaveAs& Save) {
  const QString name = AskSaveName(Save.Request, Save.ReplaceQuestion);
  if (name.isEmpty()) return {};
  QString why;
  if (!Save.Write(name, why)) {
    // Without a Failed text, the untranslated CannotWriteText is shown.
    Feedback().Information(Save.Failed ? Save.Failed(name, why) : CannotWriteText(name, why));
    return {};
  }
  if (Save.Written) Feedback().Information(Save.Written(name));
  return name;
}

QString OverwriteQuestion(const QString& Name) { return Tr("texts.soverwritefile") + u' ' + Name; }

QString ReplaceFileQuestion(const QString& Name) {
  return Tr("texts.sreplacefile") + QStringLiteral(": ") + QFileInfo(Name).fileName() + u'?';
}

QString FileWrittenText(const QString& Kind, const QString& Separator, const QString& Name) {
  // Reuses the PBN message for any kind by swapping the word PBN in the translated text.
  return Tr("texts.sb_pbn").replace(QStringLiteral("PBN"), Kind) + Separator + Name;
}

QString FileCreatedText(const QString& Name) {
  return Tr("texts.sfilecreated") + QStringLiteral(": \r\n") + Name;
}

QString CannotWriteText(const QString& Name, const QString& Why) {
  return QStringLiteral("Cannot write ") + Name + QStringLiteral(":\n") + Why;
}
