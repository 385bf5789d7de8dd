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
  if (!WriteTemplateCatalogue(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "pot_writer: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
