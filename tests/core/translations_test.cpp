#include "core/translations.h"
#include "common/drawn_text.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>

namespace {

const QString kLanguages = QStringLiteral(QUORBEL_FIXTURES "/../../languages");

QByteArray Entry(const char* ctx, const char* id, const char* str, const char* flags = nullptr) {
  QByteArray out;
  if (flags) out += QByteArray("#, ") + flags + "\n";
  if (ctx) out += QByteArray("msgctxt \"") + ctx + "\"\n";
  out += QByteArray("msgid \"") + id + "\"\nmsgstr \"" + str + "\"\n\n";
  return out;
}

const QByteArray kHeader = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

void WriteFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// Puts the built-in English back after each test.
class Translations : public ::testing::Test {
 protected:
  void TearDown() override { ApplyLanguage(0); }
};

}  // namespace

TEST_F(Translations, EntriesThatStayEnglish) {
  TTextCatalogue c;
  ASSERT_TRUE(c.Parse(
      kHeader + Entry("texts.snorth", "North", "Nord") + Entry("texts.seast", "East", "Ost", "fuzzy") +
      Entry("texts.ssouth", "South", "") + Entry(nullptr, "West", "West-ohne-Kontext") +
      Entry("texts.sboth", "Both", "Alle", "c-format, fuzzy") +
      "msgctxt \"texts.sappend\"\nmsgid \"Append\"\nmsgstr \"\"\n\"An das \"\n\"Ende\\n\\\"x\\\"\"\n"));
  struct Case {
    const char* id;
    const char* expected;  // null: no translation
  } cases[] = {{"texts.snorth", "Nord"},  {"texts.seast", nullptr}, {"texts.ssouth", nullptr},
               {"West", nullptr},         {"texts.sboth", nullptr}, {"texts.sappend", "An das Ende\n\"x\""},
               {"texts.unknown", nullptr}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    if (k.expected)
      EXPECT_EQ(c.Lookup(k.id), QString::fromUtf8(k.expected));
    else
      EXPECT_TRUE(c.Lookup(k.id).isNull());
  }
  EXPECT_EQ(c.Count(), 2);
}

TEST_F(Translations, MalformedCataloguesAreRefusedWhole) {
  const QByteArray good = Entry("texts.snorth", "North", "Nord");
  const QList<QPair<const char*, QByteArray>> cases{
      {"unterminated string", good + "msgctxt \"texts.seast\"\nmsgid \"East\nmsgstr \"Ost\"\n"},
      {"unknown keyword", good + "msgfoo \"x\"\n"},
      {"continuation with nothing before", "\"lonely\"\n" + good},
      {"msgstr without msgid", good + "msgctxt \"a\"\nmsgstr \"b\"\n"},
      {"two msgstr", good + "msgctxt \"a\"\nmsgid \"b\"\nmsgstr \"c\"\nmsgstr \"d\"\n"},
      {"unknown escape", good + "msgctxt \"a\"\nmsgid \"b\"\nmsgstr \"\\q\"\n"},
      {"text after the closing quote", good + "msgctxt \"a\"\nmsgid \"b\"\nmsgstr \"c\" d\n"},
      {"not UTF-8", good + "msgctxt \"a\"\nmsgid \"b\"\nmsgstr \"\xff\xfe\"\n"},
      {"binary", QByteArray("\x00\x01\x02\x03", 4)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    TTextCatalogue c;
    EXPECT_FALSE(c.Parse(text));
    EXPECT_EQ(c.Count(), 0);
  }
}

TEST_F(Translations, FilesMissingOrOversizedAreNotRead) {
  QTemporaryDir dir;
  TTextCatalogue c;
  EXPECT_FALSE(c.Load(dir.filePath("none.po")));
  EXPECT_FALSE(c.Load(dir.path()));  // a folder

  // Valid PO text just over the limit: refused for its size alone.
  QByteArray big = kHeader + Entry("texts.snorth", "North", "Nord");
  QByteArray filler = "# " + QByteArray(1000, 'x') + "\n";
  while (big.size() <= MaxCatalogueBytes) big += filler;
  WriteFile(dir.filePath("big.po"), big);
  EXPECT_FALSE(c.Load(dir.filePath("big.po")));
  big.truncate(MaxCatalogueBytes);
  big.truncate(big.lastIndexOf('\n') + 1);
  WriteFile(dir.filePath("limit.po"), big);
  EXPECT_TRUE(c.Load(dir.filePath("limit.po")));
  EXPECT_EQ(c.Lookup("texts.snorth"), "Nord");
}

TEST_F(Translations, CatalogueFoundInTheUserFolderFirst) {
  QTemporaryDir user, program;
  WriteFile(program.filePath("quorbel.de.po"), kHeader + Entry("texts.snorth", "North", "Nord (Programm)"));
  const QStringList folders{user.path(), program.path()};
  EXPECT_EQ(FindCatalogue("de", folders), program.filePath("quorbel.de.po"));
  WriteFile(user.filePath("quorbel.de.po"), kHeader + Entry("texts.snorth", "North", "Nord"));
  EXPECT_EQ(FindCatalogue("de", folders), user.filePath("quorbel.de.po"));
  for (const char* code : {"", "fr", "../de", "DE", "d e", "de/x"}) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(FindCatalogue(code, folders).isEmpty());
  }
  EXPECT_TRUE(ApplyLanguage(5, folders));
  EXPECT_EQ(Tr("texts.snorth"), "Nord");
  EXPECT_EQ(Tr("texts.seast"), "East");  // not in that catalogue
}

TEST_F(Translations, WhatFallsBackToEnglishWithoutAMessage) {
  QTemporaryDir dir;
  WriteFile(dir.filePath("quorbel.fr.po"), "msgctxt \"texts.snorth\"\nmsgid \"North\nmsgstr \"Nord\"\n");
  WriteFile(dir.filePath("quorbel.de.po"), kHeader + Entry("texts.snorth", "North", "Nord"));
  struct Case {
    const char* name;
    TLang language;
  } cases[] = {{"malformed catalogue", 3}, {"no catalogue", 13}, {"English", 0},
               {"no language", 24},        {"out of range", 99}, {"negative", -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ApplyLanguage(5, {dir.path()});
    ASSERT_EQ(Tr("texts.snorth"), "Nord");
    EXPECT_FALSE(ApplyLanguage(k.language, {dir.path()}));
    EXPECT_EQ(Tr("texts.snorth"), "North");
    EXPECT_EQ(CurrentCatalogue(), nullptr);
  }
}

TEST_F(Translations, QtTranslateFindsOurTextsById) {
  QTemporaryDir dir;
  WriteFile(dir.filePath("quorbel.de.po"),
            kHeader + Entry("Solver.NotesShow", "Show Bidding Notes", "Zeigen"));
  ASSERT_TRUE(ApplyLanguage(5, {dir.path()}));
  EXPECT_EQ(QCoreApplication::translate("Solver", "Show Bidding Notes", "Solver.NotesShow"), "Zeigen");
  EXPECT_EQ(QCoreApplication::translate("Solver", "Hide Bidding Notes", "Solver.NotesHide"),
            "Hide Bidding Notes");
  // Qt's own texts come from Qt's German catalogue.
  if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm")) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
  }
  ApplyLanguage(0);
  EXPECT_EQ(QCoreApplication::translate("Solver", "Show Bidding Notes", "Solver.NotesShow"),
            "Show Bidding Notes");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST_F(Translations, EnglishTableHasEachIdOnce) {
  QSet<QString> ids;
  for (const TTextEntry& e : EnglishTexts()) {
    SCOPED_TRACE(e.Id);
    EXPECT_FALSE(ids.contains(e.Id));
    ids.insert(e.Id);
    EXPECT_EQ(Tr(e.Id), QString::fromUtf8(e.English));
  }
  EXPECT_EQ(TrEnglish("They missed partial"), "They missed partial");
  EXPECT_EQ(TrEnglish("1!c"), "1!c");
}

// Every shipped catalogue translates every text of the table and nothing else, each
// with the table's English as its msgid.
TEST_F(Translations, ShippedCataloguesAreComplete) {
  QDirIterator it(kLanguages, {"quorbel.*.po"}, QDir::Files);
  int catalogues = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    SCOPED_TRACE(path.toStdString());
    ++catalogues;
    TTextCatalogue c;
    ASSERT_TRUE(c.Load(path));
    for (const TTextEntry& e : EnglishTexts()) {
      SCOPED_TRACE(e.Id);
      EXPECT_FALSE(c.Lookup(e.Id).isEmpty());
    }
    EXPECT_EQ(c.Count(), int(EnglishTexts().size()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (const TTextEntry& e : EnglishTexts()) {
      QString english = QString::fromUtf8(e.English);
      english.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
      EXPECT_TRUE(text.contains(QStringLiteral("msgctxt \"%1\"\nmsgid \"%2\"\n").arg(e.Id, english))) << e.Id;
    }
  }
  EXPECT_GE(catalogues, 1);
}

// What the program fills into a text or draws in it survives every translation, and no
// shipped entry waits as fuzzy (a fuzzy entry would show English).
TEST_F(Translations, ShippedCataloguesKeepMarksAndHaveNothingFuzzy) {
  QDirIterator it(kLanguages, {"quorbel.*.po"}, QDir::Files);
  while (it.hasNext()) {
    const QString path = it.next();
    SCOPED_TRACE(path.toStdString());
    TTextCatalogue c;
    ASSERT_TRUE(c.Load(path));
    EXPECT_TRUE(MissingTexts(c).empty());
    for (const TTextEntry& e : EnglishTexts()) {
      const QString english = QString::fromUtf8(e.English), text = c.Lookup(e.Id);
      if (text.isEmpty()) continue;
      EXPECT_EQ(TextMarks(text), TextMarks(english)) << e.Id << ": " << text.toStdString();
      // "cc" is replaced wherever it stands, inside words too.
      if (TextMarks(english).contains("cc")) {
        EXPECT_EQ(text.count("cc"), english.count("cc")) << e.Id;
      }
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith("#,")) {
        EXPECT_FALSE(line.contains("fuzzy")) << line.toStdString();
      }
  }
}

// A pair is named with the seat letters of the same catalogue, in either order ("N-S",
// Chinese "南北"): the par line and the result line stand side by side on one screen.
TEST_F(Translations, PairNamesAreMadeOfTheCataloguesSeatLetters) {
  const auto bare = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("[-/ ]"))); };
  struct Pair {
    const char* id;
    const char* first;
    const char* second;
  } pairs[] = {{"texts.sn_s", "texts.sb_n", "texts.sb_s"}, {"texts.se_w", "texts.sb_e", "texts.sb_w"}};
  QDirIterator it(kLanguages, {"quorbel.*.po"}, QDir::Files);
  int catalogues = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    SCOPED_TRACE(path.toStdString());
    ++catalogues;
    TTextCatalogue c;
    ASSERT_TRUE(c.Load(path));
    for (const Pair& p : pairs) {
      const QString pair = bare(c.Lookup(p.id)), a = c.Lookup(p.first), b = c.Lookup(p.second);
      EXPECT_TRUE(pair == a + b || pair == b + a)
          << p.id << " \"" << c.Lookup(p.id).toStdString() << "\" beside the seat letters \"" << a.toStdString()
          << "\" and \"" << b.toStdString() << "\"";
    }
    // The North-South scores of the hand records name the pair the same way.
    const QString ns = bare(c.Lookup("texts.sn_s"));
    for (const char* id : {"PrintForm.LabScore", "PrintForm.LabParScore"}) {
      EXPECT_TRUE(bare(c.Lookup(id)).contains(ns)) << id << ": " << c.Lookup(id).toStdString();
    }
  }
  EXPECT_GE(catalogues, 20);
}

// Each catalogue names double-dummy analysis with one term of its bridge players
// wherever the English spells it out, and with no other language's term anywhere.
TEST_F(Translations, EachCatalogueHasOneDoubleDummyTerm) {
  static const std::map<QString, QString> terms{
      {"bg", "открити карти"},      {"cn", "双明手"},           {"cz", "otevřenými kartami"},
      {"da", "double[- ]dummy"},    {"de", "double[- ]dummy"},  {"es", "doble muerto"},
      {"fi", "avoimin kortein"},    {"fr", "double mort"},      {"gb", "double[- ]dummy"},
      {"he", "קלפים ה?פתוחים"},     {"hu", "nyílt lapos"},      {"it", "doppio morto"},
      {"nl", "double[- ]dummy"},    {"no", "double[- ]dummy"},  {"pl", "widne karty"},
      {"pt", "duplo morto"},        {"ro", "cărțile la vedere"}, {"rs", "otvorenim kartama"},
      {"ru", "в открытую"},         {"sv", "dubbeldummy"},
  };
  const auto pattern = [](const QString& term) {
    return QRegularExpression(term, QRegularExpression::CaseInsensitiveOption);
  };
  const QRegularExpression spelledOut = pattern(QStringLiteral("double[- ]dummy"));
  std::map<QString, QRegularExpression> patterns;
  for (const auto& [code, term] : terms) patterns.emplace(term, pattern(term));
  QDirIterator it(kLanguages, {"quorbel.*.po"}, QDir::Files);
  int catalogues = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    const QString code = QFileInfo(path).completeBaseName().section(u'.', 1);
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(terms.count(code)) << "no double-dummy term for " << code.toStdString();
    ++catalogues;
    TTextCatalogue c;
    ASSERT_TRUE(c.Load(path));
    const QRegularExpression& own = patterns.at(terms.at(code));
    for (const TTextEntry& e : EnglishTexts()) {
      const QString english = QString::fromUtf8(e.English), text = c.Lookup(e.Id);
      // The name of a web page's column of problems, not the term.
      if (english.contains(QStringLiteral("Double Dummy Corner"))) continue;
      if (english.contains(spelledOut)) {
        EXPECT_TRUE(text.contains(own)) << e.Id << ": " << text.toStdString();
      }
      for (const auto& [term, other] : patterns) {
        if (term != terms.at(code)) {
          EXPECT_FALSE(text.contains(other)) << e.Id << " (\"" << term.toStdString() << "\"): " << text.toStdString();
        }
      }
    }
  }
  EXPECT_GE(catalogues, 20);
}

// Where the English names a bridge term, these catalogues write the word of their
// bridge players, one word throughout: not the English abbreviation, not a second
// word for the same thing.
TEST_F(Translations, BridgeTermsAreTheLanguagesOwnThroughout) {
  struct Term {
    const char* code;
    const char* english;  // the entries whose English holds this
    const char* own;      // what each of them holds
    const char* other;    // what none of them holds; null: nothing
  } terms[] = {
      {"fi", "\\bHCP\\b", "\\bap\\b|arvopist", "HCP"},
      {"fi", "(?<!wrong-side )contract", "sitoum", "sopimu"},
      {"he", "\\bHCP\\b", "נ\"ג|נקודות גבוהות", nullptr},
      {"cn", "\\bHCP\\b|^Points$|^TP$", "点", "分"},  // hand points, not a score
      {"bg", "(?<!wrong-side )contract", "договор", "контракт"},
      {"de", "\\bdeals\\b", "Verteilung", nullptr},
  };
  for (const Term& t : terms) {
    SCOPED_TRACE(std::string(t.code) + " " + t.english);
    TTextCatalogue c;
    ASSERT_TRUE(c.Load(kLanguages + QStringLiteral("/quorbel.%1.po").arg(QLatin1String(t.code))));
    const QRegularExpression english(QString::fromUtf8(t.english), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression own(QString::fromUtf8(t.own), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression other(QString::fromUtf8(t.other ? t.other : "(?!)"));
    int entries = 0;
    for (const TTextEntry& e : EnglishTexts()) {
      if (!QString::fromUtf8(e.English).contains(english)) continue;
      ++entries;
      const QString text = c.Lookup(e.Id);
      EXPECT_TRUE(text.contains(own)) << e.Id << ": " << text.toStdString();
      EXPECT_FALSE(text.contains(other)) << e.Id << ": " << text.toStdString();
    }
    EXPECT_GT(entries, 0);
  }
}

// The filter report's Points menu offers kinds of hand points under one title; the
// word for high-card points is also the one the program finds and replaces in the
// names of the three hand-points pages. In every catalogue the five differ.
TEST_F(Translations, ThePointsMenuNamesEachKindApart) {
  QDirIterator it(kLanguages, {"quorbel.*.po"}, QDir::Files);
  int catalogues = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    SCOPED_TRACE(path.toStdString());
    ++catalogues;
    TTextCatalogue c;
    ASSERT_TRUE(c.Load(path));
    QSet<QString> words{QStringLiteral("ltc")};  // an untranslated item of the menu
    for (const char* id : {"texts.sb_points", "texts.sb_totpts", "texts.sb_kr", "texts.sb_hcp"})
      words.insert(c.Lookup(id).toLower());
    EXPECT_EQ(words.size(), 5) << QStringList(words.values()).join(" | ").toStdString();
    const QString hcp = c.Lookup("texts.sb_hcp");
    for (const char* page : {"texts.sbtab_7", "texts.sbtab_9", "texts.sbtab_12"})
      EXPECT_TRUE(c.Lookup(page).contains(hcp, Qt::CaseInsensitive))
          << page << ": " << c.Lookup(page).toStdString();
  }
  EXPECT_GE(catalogues, 20);
}

TEST_F(Translations, MarksAreFoundAsTheProgramFillsThem) {
  struct Case {
    const char* text;
    QStringList marks;
  } cases[] = {
      {"Cannot create %1", {"%1"}},
      {"Please write to %ADDRESS% about %2 and %1", {"%1", "%2", "%ADDRESS%"}},
      {"formatted like: !S3 or !n, not like this!", {"!S", "!n"}},
      {"Outside the LLL to HHH range; XXXX", {"HHH", "LLL", "XXXX"}},
      {"Error: cc not held by leader", {"cc"}},
      {"Claim accepted at 100%", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(TextMarks(k.text), k.marks);
  }
}

// msgfmt --check on every catalogue and on the template the table gives.
TEST_F(Translations, CataloguesPassMsgfmtCheck) {
  const QString msgfmt = QStandardPaths::findExecutable("msgfmt");
  ASSERT_FALSE(msgfmt.isEmpty()) << "gettext's msgfmt is not installed (scripts/install-deps.sh)";
  QTemporaryDir dir;
  QStringList files{dir.filePath("quorbel.pot")};
  ASSERT_TRUE(WriteTemplateCatalogue(files.first()));
  QDirIterator it(kLanguages, {"quorbel.*.po"}, QDir::Files);
  while (it.hasNext()) files << it.next();
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    QProcess p;
    p.start(msgfmt, {"--check", "-o", "/dev/null", file});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
  TTextCatalogue pot;
  ASSERT_TRUE(pot.Load(files.first()));
  EXPECT_EQ(pot.Count(), 0);  // every msgstr empty: English
}

TEST_F(Translations, HonourLettersComeFromTheCatalogueInForce) {
  QTemporaryDir dir;
  WriteFile(dir.filePath("quorbel.ru.po"), kHeader + Entry("texts.sb_honours", "AKQJ", "ТКДВ"));
  WriteFile(dir.filePath("quorbel.fr.po"), kHeader + Entry("texts.sb_honours", "AKQJ", "ARDV"));
  WriteFile(dir.filePath("quorbel.pl.po"), kHeader + Entry("texts.snorth", "North", "Północ"));
  WriteFile(dir.filePath("quorbel.it.po"), kHeader + Entry("texts.sb_honours", "AKQJ", "AR1F"));
  WriteFile(dir.filePath("quorbel.es.po"), kHeader + Entry("texts.sb_honours", "AKQJ", "ARR"));
  struct Case {
    const char* name;
    TLang inForce, asked;
    const char* letters;  // jack first
  } cases[] = {
      {"Russian from its catalogue", 14, 14, "ВДКТ"},
      {"French from its catalogue", 3, 3, "VDRA"},
      {"French without a catalogue: its own letters, an A for the ace", 0, 3, "VDRA"},
      {"a catalogue without letters", 13, 13, "JQKA"},
      {"a digit in the letters", 7, 7, "JQKA"},
      {"three letters, one twice", 10, 10, "JQKA"},
      {"another language than the one in force", 14, 5, "BDKA"},
      {"English", 0, 0, "JQKA"},
      {"no language", 0, 24, "JQKA"},
      {"out of range", 0, 99, "JQKA"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ApplyLanguage(k.inForce, {dir.path()});
    EXPECT_EQ(HonourLettersOf(k.asked), QString::fromUtf8(k.letters));
  }
}

// Each shipped catalogue names four letters the cards can show.
TEST_F(Translations, ShippedHonourLettersAreUsable) {
  for (TLang lang = 1; lang < LanguageCount; ++lang) {
    if (FindCatalogue(LanguageCodes[size_t(lang)], {kLanguages}).isEmpty()) continue;
    SCOPED_TRACE(LanguageNames[size_t(lang)].toStdString());
    ASSERT_TRUE(ApplyLanguage(lang, {kLanguages}));
    const QString given = Tr("texts.sb_honours");
    ASSERT_EQ(given.size(), 4);
    EXPECT_EQ(HonourLettersOf(lang), QString(given.at(3)) + given.at(2) + given.at(1) + given.at(0));
  }
}

TEST_F(Translations, TheTenComesFromTheCatalogueInForceWhenItCannotBeTakenForAnHonour) {
  QTemporaryDir dir;
  WriteFile(dir.filePath("quorbel.ru.po"),
            kHeader + Entry("texts.sb_honours", "AKQJ", "ТКДВ") + Entry("texts.sb_ten", "T", "10"));
  WriteFile(dir.filePath("quorbel.de.po"), kHeader + Entry("texts.sb_ten", "T", "Z"));
  WriteFile(dir.filePath("quorbel.fr.po"), kHeader + Entry("texts.sb_ten", "T", "D"));
  WriteFile(dir.filePath("quorbel.pl.po"), kHeader + Entry("texts.sb_ten", "T", "1O"));
  struct Case {
    const char* name;
    TLang inForce, asked;
    const char* ten;
  } cases[] = {
      {"Russian writes 10", 14, 14, "10"},
      {"a letter of its own", 5, 5, "Z"},
      {"the letter of an honour", 3, 3, "T"},
      {"neither 10 nor one letter", 13, 13, "T"},
      {"another language than the one in force", 14, 5, "T"},
      {"English", 0, 0, "T"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ApplyLanguage(k.inForce, {dir.path()});
    EXPECT_EQ(TenTextOf(k.asked), QString::fromUtf8(k.ten));
  }
  ApplyLanguage(14, {dir.path()});
  QStringList russian;
  for (int rank = 14; rank >= 2; --rank) russian << RankTextOf(rank, 14);
  EXPECT_EQ(russian.join(QLatin1Char(' ')), QStringLiteral("Т К Д В 10 9 8 7 6 5 4 3 2"));
}

// In every shipped catalogue the thirteen ranks look different from each other, also
// where Cyrillic and Latin letters share a shape (the Russian ace "Т" and the ten "T").
TEST_F(Translations, ShippedRanksCannotBeTakenForEachOther) {
  const QString cyrillic = QStringLiteral("АВЕКМНОРСТХаеорсух");
  const QString latin = QStringLiteral("ABEKMHOPCTXaeopcyx");
  for (TLang lang = 0; lang < LanguageCount; ++lang) {
    if (lang != 0 && FindCatalogue(LanguageCodes[size_t(lang)], {kLanguages}).isEmpty()) continue;
    SCOPED_TRACE(LanguageNames[size_t(lang)].toStdString());
    ApplyLanguage(lang, {kLanguages});
    QStringList shapes;
    for (int rank = 2; rank <= 14; ++rank) {
      QString shape = RankTextOf(rank, lang);
      for (QChar& c : shape)
        if (const qsizetype at = cyrillic.indexOf(c); at >= 0) c = latin.at(at);
      EXPECT_FALSE(shapes.contains(shape)) << "rank " << rank << ": " << shape.toStdString();
      shapes << shape;
    }
  }
}

// Where Piece, found in Text, stands when Text is drawn as a button or a group title
// draws it in a left-to-right window: its left and right edge.
std::pair<qreal, qreal> DrawnLeftToRight(const QString& Text, const QString& Piece) {
  return drawn_text::Span(Text, Piece, QGuiApplication::font(), Qt::LeftToRight, true);
}

// A Hebrew phrase with a Latin word at its end reads right to left on a button and in a
// group title as well: the Latin word, read last, stands at the phrase's left.
TEST_F(Translations, HebrewPhrasesWithLatinWordsReadRightToLeftInLeftToRightWindows) {
  ASSERT_TRUE(ApplyLanguage(23, {kLanguages}));
  struct Case {
    const char* id;
    const char* first;  // the Hebrew word read first
    const char* last;   // the Latin word read last
  } cases[] = {
      {"Solver.ShowDDTableBut", "טבלת", "DD"},
      {"GetFixedPlayer.GroupBox1", "שינוי", ".sql"},
      {"texts.sb_pbn", "קובץ", "נכתב"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString text = Tr(c.id);
    const auto first = DrawnLeftToRight(text, QString::fromUtf8(c.first));
    const auto last = DrawnLeftToRight(text, QString::fromUtf8(c.last));
    ASSERT_GE(first.first, 0);
    ASSERT_GE(last.first, 0);
    EXPECT_LE(last.second, first.first + 0.5)
        << text.toStdString() << " starts with U+" << std::hex << int(text.at(0).unicode());
  }
  // Letters the program reads one by one stay as they are.
  EXPECT_EQ(HonourLettersOf(23), QStringLiteral("JQKA"));
  EXPECT_EQ(TenTextOf(23), QStringLiteral("T"));
  ASSERT_TRUE(ApplyLanguage(14, {kLanguages}));
  EXPECT_EQ(Tr("texts.snorth"), QString::fromUtf8("Север"));
}

TEST_F(Translations, HebrewKeepsLeftToRight) {
  ApplyLanguage(23);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}
