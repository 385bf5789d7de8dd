// Who translated each language, as its catalogue's header says ("Last-Translator").
#pragma once

#include "core/bridge_types.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TTranslationCredit {
  TLang Language;
  QString Credit;
};

// The Last-Translator field of a PO file's header, without an e-mail address in angle
// brackets; empty when the file cannot be read or has no such field.
QString CatalogueTranslator(const QString& FileName);

// The languages that have a catalogue in Folders (CatalogueFolders() when empty) with a
// translator named, in language order. Languages without a catalogue are left out.
std::vector<TTranslationCredit> TranslationCredits(const QStringList& Folders = {});
