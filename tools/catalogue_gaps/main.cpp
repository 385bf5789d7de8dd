// Lists what a translation catalogue still lacks against the program's table of texts:
//   catalogue_gaps FILE...
// For each file, the texts it does not translate are printed as PO entries with an
// empty msgstr, ready to be appended to it and filled in; translations that lost a
// placeholder or suit mark of the English, and entries whose id the table no longer
// has, are named on stderr. Exit status 1 when anything is lacking.
#include "core/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

namespace {

QString Quote(QString s) {
  s.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")).replace(u'\n', QStringLiteral("\\n"));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

// The ids of the entries written in the file, fuzzy or not.
QSet<QString> WrittenIds(const QString& fileName) {
  QSet<QString> ids;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return ids;
  static const QRegularExpression context(QStringLiteral("^msgctxt \"(.*)\"\\s*$"));
  for (const QByteArray& line : file.readAll().split('\n')) {
    const auto m = context.match(QString::fromUtf8(line));
    if (m.hasMatch()) ids.insert(m.captured(1));
  }
  return ids;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: catalogue_gaps FILE...\n");
    return 2;
  }
  QSet<QString> tableIds;
  for (const TTextEntry& e : EnglishTexts()) tableIds.insert(QString::fromUtf8(e.Id));
  bool lacking = false;
  for (int i = 1; i < argc; ++i) {
    const QString fileName = QString::fromLocal8Bit(argv[i]);
    TTextCatalogue catalogue;
    if (!catalogue.Load(fileName)) {
      std::fprintf(stderr, "%s: not a readable catalogue\n", argv[i]);
      lacking = true;
      continue;
    }
    const std::vector<TTextEntry> missing = MissingTexts(catalogue);
    if (!missing.empty()) {
      lacking = true;
      std::printf("# %s: %zu texts to translate\n", argv[i], missing.size());
      for (const TTextEntry& e : missing)
        std::printf("\nmsgctxt %s\nmsgid %s\nmsgstr \"\"\n", qPrintable(Quote(QString::fromUtf8(e.Id))),
                    Quote(QString::fromUtf8(e.English)).toUtf8().constData());
    }
    for (const TTextEntry& e : EnglishTexts()) {
      const QString text = catalogue.Lookup(QString::fromUtf8(e.Id));
      if (!text.isEmpty() && TextMarks(text) != TextMarks(QString::fromUtf8(e.English))) {
        lacking = true;
        std::fprintf(stderr, "%s: %s does not keep the marks %s\n", argv[i], e.Id,
                     qPrintable(TextMarks(QString::fromUtf8(e.English)).join(u' ')));
      }
    }
    for (const QString& id : WrittenIds(fileName))
      if (!tableIds.contains(id)) {
        lacking = true;
        std::fprintf(stderr, "%s: %s is no longer in the table\n", argv[i], qPrintable(id));
      }
  }
  return lacking ? 1 : 0;
}
