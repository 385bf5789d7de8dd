// The program's translated texts: English built in under message ids of our own,
// other languages from PO catalogues "quorbel.<code>.po" (msgctxt the id, msgid the
// English, msgstr the translation), read by a small reader of our own.
#pragma once

#include "core/bridge_types.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

// One built-in text: its message id and its English wording.
struct TTextEntry {
  const char* Id;
  const char* English;
};

// Every text the program translates, in one table; the build writes quorbel.pot from it.
const std::vector<TTextEntry>& EnglishTexts();

// A catalogue larger than this is not read: no real catalogue comes near it.
constexpr qint64 MaxCatalogueBytes = 4 * 1024 * 1024;

// The translations of one catalogue, by message id. Entries without a context, with an
// empty translation or marked fuzzy are left out, so their texts stay English.
class TTextCatalogue {
 public:
  // Reads a PO file. False, and the catalogue left empty, when the file is missing,
  // larger than MaxCatalogueBytes, not UTF-8 or not a well-formed PO file.
  bool Load(const QString& FileName);
  // The same for a PO text in memory.
  bool Parse(const QByteArray& Text);
  // The translation of Id; a null string when the catalogue has none.
  QString Lookup(const QString& Id) const { return texts_.value(Id); }
  int Count() const { return int(texts_.size()); }
  // Makes each translation that holds a right-to-left letter one right-to-left embedding
  // (U+202B ... U+202C). The windows stay left to right in every language, and a button
  // or a group title is drawn left to right as a whole: without the embedding a Hebrew
  // phrase that ends in a Latin word or a number ("DD table", "the .sql file") shows that
  // word on the wrong side. Texts without such letters ("AKQJ") are left as they are.
  void EmbedRightToLeft();

 private:
  QHash<QString, QString> texts_;
};

// Serves a catalogue to Qt: QCoreApplication::translate(context, English, Id) finds the
// text by Id (the disambiguation), so every open window retranslates on LanguageChange.
class TCatalogueTranslator : public QTranslator {
 public:
  explicit TCatalogueTranslator(std::shared_ptr<const TTextCatalogue> Catalogue, QObject* parent = nullptr)
      : QTranslator(parent), catalogue_(std::move(Catalogue)) {}
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return !catalogue_ || catalogue_->Count() == 0; }

 private:
  std::shared_ptr<const TTextCatalogue> catalogue_;
};

// The text of Id in the language in force; its English text without a translation; the
// id itself for an id the table does not know.
QString Tr(const char* Id);
QString Tr(const QString& Id);
// The honour letters of Language, jack first ("JQKA"), one character each: those its
// catalogue gives (ace first) while it is the language in force, else the letters the
// program has always drawn for it, else the English ones. Never a digit.
QString HonourLettersOf(TLang Language);
// The ten of Language as its players write it in hands: "T" unless its catalogue, while
// it is the language in force, gives "10" or one letter that is none of its honour
// letters (Russian writes "10": its "T"-shaped letter is the ace).
QString TenTextOf(TLang Language);
// Rank 2..14 as Language shows it in hands and on the custom dealer's buttons: a digit,
// the ten of TenTextOf, an honour letter of HonourLettersOf.
QString RankTextOf(int Rank, TLang Language);
// Whether the table has a text of this id.
bool HasText(const QString& Id);
// The text of an English wording of the table, for texts kept in English by their
// owners (the category labels); the wording itself when the table lacks it.
QString TrEnglish(const QString& English);

// The folders searched for catalogues, in order: the user's data folder, then the
// "languages" folder beside the program.
QStringList CatalogueFolders();
// The catalogue file of a language code in Folders; empty when none exists.
QString FindCatalogue(const QString& Code, const QStringList& Folders);

// Puts Language in force: its catalogue (found in Folders, CatalogueFolders() when
// empty) for the program's texts, and Qt's own catalogue of the language for the
// texts of its dialogs' buttons. English, an unknown language, a missing or unreadable
// catalogue: English, without a message. Installing the translators sends every
// window a LanguageChange event. Answers whether a catalogue of ours was read.
bool ApplyLanguage(TLang Language, const QStringList& Folders = {});
// The catalogue in force; null for English.
const TTextCatalogue* CurrentCatalogue();
// The locale of the language in force, for the names Qt writes itself (months, days):
// the catalogue's language, English when none is in force.
QLocale TextLocale();

// The marks of a text that the program fills in or draws and that every translation
// must keep, sorted: placeholders ("%1", "%ADDRESS%"), suit marks ("!S", "!n"), and
// the fixed words some messages replace ("XXXX", "LLL", "HHH", "cc").
QStringList TextMarks(const QString& Text);

// The texts of the table that Catalogue does not translate, in table order.
std::vector<TTextEntry> MissingTexts(const TTextCatalogue& Catalogue);

// Writes the template catalogue (every id of the table with its English) to FileName,
// whole or not at all. False with ErrorText (when given) saying why.
bool WriteTemplateCatalogue(const QString& FileName, QString* ErrorText = nullptr);
