/*
 * Reads each catalogue's translator from its header. CatalogueTranslator matches the
 * Last-Translator field within the first 16 KiB, drops text in angle brackets and the template
 * placeholder. TranslationCredits keeps the non-empty names per language.
 */
#include "core/catalogue_credits.h"

#include "core/translations.h"

#include <QFile>
#include <QRegularExpression>

QString CatalogueTranslator(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly) || file.size() > MaxCatalogueBytes) return {};
  // The header is the first entry; the field stands in one of its quoted lines.
  const QByteArray head = file.read(16384);
  // The name ends at a quote or a backslash, so an escaped line end closes it: "A. Name <mail>\n"
  // gives "A. Name" once the brackets are removed.
  static const QRegularExpression field(QStringLiteral(R"re("Last-Translator:\s*([^"\\]*))re"));
  const QRegularExpressionMatch m = field.match(QString::fromUtf8(head));
  if (!m.hasMatch()) return {};
  QString name = m.captured(1);
  static const QRegularExpression address(QStringLiteral(R"(<[^>]*>)"));
  name.remove(address);
  name = name.simplified();
  // The template's placeholder is no credit.
  if (name.startsWith(QStringLiteral("FULL NAME"))) return {};
  return name;
}

std::vector<TTranslationCredit> TranslationCredits(const QStringList& Folders) {
  const QStringList folders = Folders.isEmpty() ? CatalogueFolders() : Folders;
  std::vector<TTranslationCredit> credits;
  for (TLang lang = 1; lang < NoLanguage; ++lang) {
    const QString file = FindCatalogue(LanguageCodes[size_t(lang)], folders);
    if (file.isEmpty()) continue;
    const QString credit = CatalogueTranslator(file);
    if (!credit.isEmpty()) credits.push_back({lang, credit});
  }
  return credits;
}
