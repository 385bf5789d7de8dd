#include "deals/open_request.h"

#include "core/file_helpers.h"
#include "core/progress_feedback.h"
#include "core/translations.h"

#include <QFileInfo>

TOpenRequest TOpenRequest::Check(const QString& AFileName, Source ASource) {
  TOpenRequest request;
  request.FileName = AFileName;
  const QString suffix = QFileInfo(AFileName).suffix().toUpper();
  if (suffix == QStringLiteral("SQL")) {
    request.FileKind = Kind::SQL;
  } else if (suffix == QStringLiteral("PBN")) {
    request.FileKind = Kind::PBN;
  } else if (suffix == QStringLiteral("LIN")) {
    request.FileKind = Kind::LIN;
  }
  if (request.FileKind == Kind::Other) {
    request.Refusal = Tr("texts.sb_readabletypes");
  } else if (request.FileKind != Kind::SQL) {
    // The source is read before the deal file of its name is created, so that a
    // missing or unreadable source leaves an earlier conversion as it was.
    QString error;
    if (!QFileInfo::exists(AFileName)) {
      request.Refusal = Tr("texts.db_filenotfound").arg(AFileName);
    } else {
      // A pass over the whole file before the conversion shows its progress.
      Progress().SetBusy(true);
      const bool read = ASource == Source::Survey
                            ? TSourceLines::SurveyFile(AFileName, request.SourceSurvey, error)
                            : ReadSourceText(AFileName, request.SourceText, error);
      Progress().SetBusy(false);
      if (!read) request.Refusal = Tr("texts.db_unabletoread").arg(AFileName, error);
    }
  }
  return request;
}
