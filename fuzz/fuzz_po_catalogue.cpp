// A translation catalogue (PO file) as a user or translator may leave it in the
// languages folder, read by the program's own reader, then every text looked up.
#include "core/translations.h"
#include "fuzz/fuzz_support.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (qint64(size) > MaxCatalogueBytes) return 0;
  TTextCatalogue catalogue;
  if (!catalogue.Parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))))
    return 0;
  for (const TTextEntry& entry : EnglishTexts()) catalogue.Lookup(QLatin1String(entry.Id));
  return 0;
}
