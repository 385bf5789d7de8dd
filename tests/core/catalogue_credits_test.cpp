/*
 * Checks that translation credits come from the Last-Translator header of .po catalogues.
 * WriteCatalogue writes a minimal catalogue with an optional translator line. The tests check
 * which entries TranslationCredits keeps and in what order, and that every shipped catalogue names
 * a translator.
 */
#include "core/catalogue_credits.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void WriteCatalogue(const QDir& dir, const QString& code, const QByteArray& translator) {
  QFile f(dir.filePath(QStringLiteral("quorbel.%1.po").arg(code)));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: Quorbel\\n\"\n");
  // A null array leaves the Last-Translator line out entirely, so that catalogue has no translator
  // field at all.
  if (!translator.isNull()) f.write("\"Last-Translator: " + translator + "\\n\"\n");
  f.write(
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgctxt \"texts.snorth\"\nmsgid \"North\"\n"
      "msgstr \"X\"\n");
}

}  // namespace

TEST(CatalogueCredits, EachCatalogueNamesItsTranslatorsWithoutAddresses) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QDir dir(tmp.path());
  WriteCatalogue(dir, QStringLiteral("de"), "Quorbel developers");
  WriteCatalogue(dir, QStringLiteral("fr"), "Équipe française <fr@example.org>");
  WriteCatalogue(dir, QStringLiteral("ru"), "FULL NAME <EMAIL@ADDRESS>");  // the template's
  WriteCatalogue(dir, QStringLiteral("nl"), QByteArray());                 // no field
  const std::vector<TTranslationCredit> credits = TranslationCredits({tmp.path()});
  ASSERT_EQ(credits.size(), 2u);
  // In language order: French (3) before German (5); languages without a catalogue or
  // without a translator are not listed.
  EXPECT_EQ(credits[0].Language, 3);
  // The part in angle brackets is cut from the credit, leaving only the name.
  EXPECT_EQ(credits[0].Credit, QStringLiteral("Équipe française"));
  EXPECT_EQ(credits[1].Language, 5);
  EXPECT_EQ(credits[1].Credit, QStringLiteral("Quorbel developers"));
  EXPECT_TRUE(CatalogueTranslator(dir.filePath(QStringLiteral("missing.po"))).isEmpty());
}

TEST(CatalogueCredits, TheShippedCataloguesAllNameSomeone) {
  // The shipped catalogues are found relative to the fixtures folder; if no file matches the
  // pattern, the loop checks nothing.
  const QDir shipped(QStringLiteral(QUORBEL_FIXTURES "/../../languages"));
  for (const QString& name : shipped.entryList({QStringLiteral("quorbel.*.po")})) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(CatalogueTranslator(shipped.filePath(name)).isEmpty());
  }
}
