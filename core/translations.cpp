/*
 * Keeps the language in force as file-scope state: a shared catalogue, its language number and two
 * installed Qt translators, all cleared together and rebuilt by ApplyLanguage. Tr and the
 * rank-text functions ask that catalogue first and fall back to the built-in English table, found
 * by id or by wording. Catalogues are PO files read by a small line-by-line parser that keeps only
 * entries with a context, a non-empty translation and no fuzzy flag. The same table feeds the
 * checks of a translation (TextMarks, MissingTexts) and the written template.
 */
#include "core/translations.h"

#include "core/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>

namespace {

// Owned jointly with the installed TCatalogueTranslator; null while English is in force.
std::shared_ptr<TTextCatalogue> activeCatalogue;
// Set only together with activeCatalogue after a successful load; 0 otherwise.
TLang activeLanguage = 0;
// Both translators are owned here and released only through RemoveTranslator.
QTranslator* ourTranslator = nullptr;
QTranslator* qtTranslator = nullptr;

const QHash<QString, QString>& EnglishById() {
  // Built once, on first use; for a repeated id the later entry's English wins, since insert
  // replaces.
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    for (const TTextEntry& e : EnglishTexts())
      t.insert(QString::fromUtf8(e.Id), QString::fromUtf8(e.English));
    return t;
  }();
  return table;
}

// English wording -> first id with it; the category labels come to us as English.
const QHash<QString, QString>& IdByEnglish() {
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    for (const TTextEntry& e : EnglishTexts()) {
      const QString english = QString::fromUtf8(e.English);
      // The contains check keeps the first id for a wording shared by several ids.
      if (!t.contains(english)) t.insert(english, QString::fromUtf8(e.Id));
    }
    return t;
  }();
  return table;
}

// One quoted PO string starting at Pos (the opening quote); the closing quote must
// end the line but for blanks. False for anything else.
bool ReadQuoted(const QString& line, int pos, QString& out) {
  if (pos < 0 || pos >= line.size() || line.at(pos) != u'"') return false;
  for (int i = pos + 1; i < line.size(); ++i) {
    const QChar c = line.at(i);
    // Anything but blanks after the closing quote refuses the line: "a" x fails.
    if (c == u'"') return line.mid(i + 1).trimmed().isEmpty();
    if (c != u'\\') {
      out += c;
      continue;
    }
    // A backslash that ends the line has nothing to escape.
    if (++i >= line.size()) return false;
    switch (line.at(i).unicode()) {
      case 'n': out += u'\n'; break;
      case 't': out += u'\t'; break;
      case 'r': out += u'\r'; break;
      case '"': out += u'"'; break;
      case '\\': out += u'\\'; break;
      // Any other escape (octal, \x) fails the whole catalogue, not just this entry.
      default: return false;
    }
  }
  return false;  // no closing quote
}

// The Qt catalogue name of one of our language codes, where Qt's differs.
QString QtLocaleName(const QString& code) {
  static const QHash<QString, QString> names{{"gb", "en_GB"}, {"cn", "zh_CN"}, {"cz", "cs"}, {"rs", "sr"},
                                             {"gr", "el"},    {"no", "nb"},    {"sv", "sv"}};
  // Codes not in the table are taken as Qt's name unchanged: "de" stays "de".
  return names.value(code, code);
}

// Takes the pointer by reference so the stored variable ends null; a null one is left alone, so a
// second call does nothing.
void RemoveTranslator(QTranslator*& t) {
  if (!t) return;
  QCoreApplication::removeTranslator(t);
  delete t;
  t = nullptr;
}

}  // namespace

bool TTextCatalogue::Load(const QString& FileName) {
  // Cleared first so that a failed open leaves the catalogue empty.
  texts_.clear();
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Read one byte past the limit: the size a special file reports is not to be trusted.
  const QByteArray data = file.read(MaxCatalogueBytes + 1);
  // A file of exactly MaxCatalogueBytes is read; one byte more is refused.
  if (data.size() > MaxCatalogueBytes) return false;
  return Parse(data);
}

void TTextCatalogue::EmbedRightToLeft() {
  constexpr QChar kRightToLeftEmbedding(0x202B);
  constexpr QChar kPopDirectionalFormatting(0x202C);
  for (auto it = texts_.begin(); it != texts_.end(); ++it) {
    const QString& text = it.value();
    const bool rightToLeft = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
      return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
    // The startsWith test keeps a second call from wrapping a text twice.
    if (rightToLeft && !text.startsWith(kRightToLeftEmbedding))
      it.value() = kRightToLeftEmbedding + text + kPopDirectionalFormatting;
  }
}

bool TTextCatalogue::Parse(const QByteArray& Text) {
  texts_.clear();
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder(Text);
  // Any invalid UTF-8 sequence fails the whole catalogue; texts_ is already empty.
  if (decoder.hasError()) return false;

  // Built aside and moved in only at the end, so an error on any line leaves texts_ empty.
  QHash<QString, QString> result;
  enum Field { None, Context, Id, Str, Other };
  struct Entry {
    bool HasContext = false, HasId = false, HasStr = false, Fuzzy = false;
    QString Context, Id, Str;
  } entry;
  Field field = None;
  bool fuzzyNext = false;
  // Stores the translation under the context (the message id), not the msgid; the PO header has no
  // msgctxt, so it is dropped. The entry and field are reset for the next one.
  auto finish = [&]() {
    if (entry.HasId && entry.HasStr && entry.HasContext && !entry.Fuzzy && !entry.Str.isEmpty())
      result.insert(entry.Context, entry.Str);
    entry = Entry();
    field = None;
  };
  const QStringList lines = text.split(u'\n');
  for (QString line : lines) {
    // Chopping the carriage return lets files with Windows line ends parse the same.
    if (line.endsWith(u'\r')) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) continue;
    if (trimmed.startsWith(u'#')) {
      // A flag line before an entry; old entries ("#~") and comments are skipped.
      if (trimmed.startsWith(QLatin1String("#,"))) {
        // A flag line after an open entry closes it, so the flag belongs to the next entry;
        // fuzzyNext waits for that entry's first keyword line.
        if (entry.HasId || entry.HasContext) finish();
        for (const QString& flag : trimmed.mid(2).split(u','))
          if (flag.trimmed() == QLatin1String("fuzzy")) fuzzyNext = true;
      }
      continue;
    }
    if (trimmed.startsWith(u'"')) {
      QString part;
      // A continuation line adds to the field last opened; one before any keyword fails. After a
      // plural keyword the field is Other, so the part is read and dropped.
      if (field == None || !ReadQuoted(trimmed, 0, part)) return false;
      if (field == Context) entry.Context += part;
      if (field == Id) entry.Id += part;
      if (field == Str) entry.Str += part;
      continue;
    }
    const int blank = trimmed.indexOf(u' ');
    // A keyword must be followed by a blank: msgid"x" fails.
    if (blank < 0) return false;
    const QString keyword = trimmed.left(blank);
    QString value;
    // With no quote indexOf gives -1, which ReadQuoted refuses.
    if (!ReadQuoted(trimmed, int(trimmed.indexOf(u'"', blank)), value)) return false;
    if (keyword == QLatin1String("msgctxt")) {
      // A msgctxt always opens a new entry, closing an open one.
      if (entry.HasId || entry.HasContext) finish();
      entry.HasContext = true;
      entry.Context = value;
      field = Context;
    } else if (keyword == QLatin1String("msgid")) {
      // A msgid after a finished entry closes it; after its own msgctxt it does not, as HasId is
      // still false.
      if (entry.HasId) finish();
      entry.HasId = true;
      entry.Id = value;
      field = Id;
    } else if (keyword == QLatin1String("msgstr")) {
      // A msgstr needs a msgid before it and may appear only once per entry.
      if (!entry.HasId || entry.HasStr) return false;
      entry.HasStr = true;
      entry.Str = value;
      field = Str;
    } else if (keyword == QLatin1String("msgid_plural") || keyword.startsWith(QLatin1String("msgstr["))) {
      // Plural entries: none of our texts has one; they are read past, untranslated.
      if (!entry.HasId) return false;
      // Clearing HasContext makes finish drop the entry, leaving its text English.
      entry.HasContext = false;
      field = Other;
    } else {
      return false;
    }
    // The fuzzy flag marks the entry whose first keyword line follows it.
    if (fuzzyNext) {
      entry.Fuzzy = true;
      fuzzyNext = false;
    }
  }
  // The last entry has no following keyword to close it.
  finish();
  texts_ = std::move(result);
  return true;
}

QString TCatalogueTranslator::translate(const char* context, const char* sourceText,
                                        const char* disambiguation, int n) const {
  Q_UNUSED(context);
  Q_UNUSED(sourceText);
  Q_UNUSED(n);
  // Only the disambiguation is used as the id; without one the answer is empty, which Qt treats as
  // no translation from this translator.
  if (!catalogue_ || !disambiguation || !*disambiguation) return {};
  return catalogue_->Lookup(QString::fromUtf8(disambiguation));
}

QString Tr(const QString& Id) {
  if (activeCatalogue) {
    const QString text = activeCatalogue->Lookup(Id);
    // isNull tells a missing entry from a found one; stored translations are never empty.
    if (!text.isNull()) return text;
  }
  const auto it = EnglishById().constFind(Id);
  // An id the table does not know comes back as itself.
  return it == EnglishById().cend() ? Id : *it;
}

QString HonourLettersOf(TLang Language) {
  if (activeCatalogue && Language == activeLanguage) {
    const QString given = activeCatalogue->Lookup(QStringLiteral("texts.sb_honours"));
    // Four different letters, none a digit, blank or the ten's "T" of the deal files:
    // anything else would misdraw the cards, so it is not used.
    bool usable = given.size() == 4;
    for (int i = 0; usable && i < 4; ++i) {
      const QChar c = given.at(i);
      // indexOf(c) == i refuses repeats: in "AKKB" the second K is found at 1, not 2.
      usable = c.isLetter() && c != u'T' && given.indexOf(c) == i;
    }
    // Reversed from the catalogue's ace-first order: "WXYZ" becomes "ZYXW".
    if (usable) return QString(given.at(3)) + given.at(2) + given.at(1) + given.at(0);
  }
  // A language outside the table gets entry 0.
  if (Language >= 0 && size_t(Language) < HonourLetters.size()) return HonourLetters[size_t(Language)];
  return HonourLetters[0];
}

QString TenTextOf(TLang Language) {
  if (activeCatalogue && Language == activeLanguage) {
    const QString given = activeCatalogue->Lookup(QStringLiteral("texts.sb_ten"));
    if (given == QStringLiteral("10")) return given;
    // A single letter must not clash with the honour letters: with "JQKA" a given "A" is refused
    // and "T" used.
    if (given.size() == 1 && given.at(0).isLetter() && !HonourLettersOf(Language).contains(given.at(0)))
      return given;
  }
  return QStringLiteral("T");
}

QString RankTextOf(int Rank, TLang Language) {
  // 11..14 pick J, Q, K, A by position in the jack-first string.
  if (Rank >= 11 && Rank <= 14) return HonourLettersOf(Language).mid(Rank - 11, 1);
  if (Rank == 10) return TenTextOf(Language);
  // Adds Rank to the code of '0', giving the digit character.
  if (Rank >= 2 && Rank <= 9) return QString(QChar(u'0' + Rank));
  // Any rank outside 2..14 gives an empty string.
  return {};
}

bool HasText(const QString& Id) { return EnglishById().contains(Id); }

QString Tr(const char* Id) { return Tr(QString::fromUtf8(Id)); }

QString TrEnglish(const QString& English) {
  const auto it = IdByEnglish().constFind(English);
  // The wording maps to its first id, then translates like any id.
  return it == IdByEnglish().cend() ? English : Tr(*it);
}

QStringList CatalogueFolders() {
  QStringList folders;
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // Listed first, so a catalogue in the user's folder is found before the one beside the program.
  if (!data.isEmpty()) folders << data + QStringLiteral("/Quorbel/languages");
  folders << QCoreApplication::applicationDirPath() + QStringLiteral("/languages");
  return folders;
}

QString FindCatalogue(const QString& Code, const QStringList& Folders) {
  // A code is a name part, never a path: anything but letters finds nothing.
  if (Code.isEmpty() || Code.size() > 8) return {};
  // Only lowercase a..z, at most eight: "../x" or "DE" find nothing.
  for (QChar c : Code)
    if (c < u'a' || c > u'z') return {};
  for (const QString& folder : Folders) {
    const QString path = folder + QStringLiteral("/quorbel.") + Code + QStringLiteral(".po");
    // The first folder holding the file wins.
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

bool ApplyLanguage(TLang Language, const QStringList& Folders) {
  // Everything is cleared first, so each early return leaves English in force.
  RemoveTranslator(ourTranslator);
  RemoveTranslator(qtTranslator);
  activeCatalogue.reset();
  activeLanguage = 0;
  // 0 and NoLanguage are English; any number out of range is treated the same.
  if (Language < 0 || Language >= LanguageCount || Language == 0 || Language == NoLanguage) {
    // Nothing installed: still tell the windows, which show English again.
    if (QCoreApplication::instance()) {
      QEvent event(QEvent::LanguageChange);
      QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
    return false;
  }
  const QString code = LanguageCodes[size_t(Language)];
  bool read = false;
  // An empty Folders list means the default search list.
  const QString file = FindCatalogue(code, Folders.isEmpty() ? CatalogueFolders() : Folders);
  if (!file.isEmpty()) {
    auto catalogue = std::make_shared<TTextCatalogue>();
    if (catalogue->Load(file)) {
      // The embedding is added only when Qt's locale for the code runs right to left.
      if (QLocale(QtLocaleName(code)).textDirection() == Qt::RightToLeft) catalogue->EmbedRightToLeft();
      activeCatalogue = catalogue;
      activeLanguage = Language;
      read = true;
    }
  }
  // Without an application object no translator is installed; Tr still uses the catalogue.
  if (!QCoreApplication::instance()) return read;
  // The windows are laid out left to right in every language, Hebrew too; set once
  // explicitly, Qt's own Hebrew catalogue does not turn them round.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  // Tried even when our catalogue was not read, so Qt's dialog buttons can still be translated.
  auto* qt = new QTranslator();
  if (qt->load(QStringLiteral("qtbase_") + QtLocaleName(code),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    qtTranslator = qt;
    QCoreApplication::installTranslator(qtTranslator);
  } else {
    delete qt;
  }
  if (activeCatalogue) {
    ourTranslator = new TCatalogueTranslator(activeCatalogue);
    QCoreApplication::installTranslator(ourTranslator);
  }
  // Installing a translator sends LanguageChange itself; when none was installed it is sent here
  // so the windows show English again.
  if (!qtTranslator && !ourTranslator) {
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
  }
  return read;
}

const TTextCatalogue* CurrentCatalogue() { return activeCatalogue.get(); }

QLocale TextLocale() {
  // English (United States) whenever no catalogue is in force.
  if (!activeCatalogue || activeLanguage <= 0 || activeLanguage >= LanguageCount)
    return QLocale(QLocale::English, QLocale::UnitedStates);
  return QLocale(QtLocaleName(LanguageCodes[size_t(activeLanguage)]));
}

QStringList TextMarks(const QString& Text) {
  // "cc" and the capital runs are whole words in the English; the program replaces
  // them wherever they stand, so a translation holds them as often, and nowhere else.
  static const QRegularExpression marks(
      QStringLiteral("%\\d+|%[A-Z]+%|![CDHSNcdhsn]|\\bXXXX\\b|\\bLLL\\b|\\bHHH\\b|\\bcc\\b"));
  QStringList found;
  // Every match in order, then sorted: "%2 of %1" and "%1 of %2" give the same list, while a
  // repeated mark still counts twice.
  for (auto it = marks.globalMatch(Text); it.hasNext();) found << it.next().captured();
  found.sort();
  return found;
}

std::vector<TTextEntry> MissingTexts(const TTextCatalogue& Catalogue) {
  std::vector<TTextEntry> missing;
  for (const TTextEntry& e : EnglishTexts())
    if (Catalogue.Lookup(QString::fromUtf8(e.Id)).isEmpty()) missing.push_back(e);
  return missing;
}

bool WriteTemplateCatalogue(const QString& FileName, QString* ErrorText) {
  auto quote = [](QString s) {
    // Backslashes are escaped first so the added ones are not doubled; the escapes match those
    // ReadQuoted reads.
    s.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\n', QStringLiteral("\\n"));
    return QLatin1Char('"') + s + QLatin1Char('"');
  };
  // The header entry has an empty msgid and no msgctxt, so Parse skips it.
  QString out = QStringLiteral(
      "# Texts of Quorbel. Copy to quorbel.<code>.po and fill in each msgstr.\n"
      "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: Quorbel\\n\"\n\"MIME-Version: 1.0\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n");
  for (const TTextEntry& e : EnglishTexts())
    out += QStringLiteral("\nmsgctxt %1\nmsgid %2\nmsgstr \"\"\n")
               .arg(quote(QString::fromUtf8(e.Id)), quote(QString::fromUtf8(e.English)));
  QString error;
  if (SaveBytesWhole(out.toUtf8(), FileName, error)) return true;
  // ErrorText is written only on failure.
  if (ErrorText) *ErrorText = error;
  return false;
}
