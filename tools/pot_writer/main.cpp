// Writes the template catalogue quorbel.pot from the program's table of English texts.
//   pot_writer FILE
#include "core/translations.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: pot_writer FILE\n");
    return 2;
  }
  QString error;
  if (!WriteTemplateCatalogue(QString::fromLocal8Bit(argv[1]), &error)) {
    std::fprintf(stderr, "pot_writer: cannot write %s: %s\n", argv[1], qPrintable(error));
    return 1;
  }
  return 0;
}
