// Whatever text the program stores in the settings file reads back as it was written,
// and files of earlier versions read as they did.
#include "core/comma_list.h"
#include "core/ini_store.h"

#include "common/fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The store as the next start of the program sees it: the written bytes loaded anew.
std::unique_ptr<TIniStore> Reloaded(TIniStore& ini) {
  auto again = std::make_unique<TIniStore>(QString(), false);
  again->LoadFromBytes(ini.FileBytes());
  return again;
}

QString Printable(const QString& text) {
  QString out;
  for (const QChar c : text)
    out +=
        c.unicode() < 32 || c.unicode() > 126 ? QStringLiteral("<%1>").arg(c.unicode(), 0, 16) : QString(c);
  return out;
}

// Every control character, alone and inside text, a few characters beyond ASCII, the
// writer's own mark and escapes as plain text, and the recent-file name that once
// rewrote the language.
QStringList HostileTexts() {
  QStringList texts;
  for (char16_t c = 0; c < 32; ++c) {
    const QString ch(QChar{c});
    texts << ch << QStringLiteral("a") + ch + QStringLiteral("b") << ch + QStringLiteral("[x]")
          << QStringLiteral("x=") + ch;
  }
  texts << QStringLiteral("Zoë") << QStringLiteral("漢字") << QStringLiteral("😀 \U0001F0A1")
        << QString(QChar(0xFEFF)) + QStringLiteral("bom") << QStringLiteral("line\u2028sep\u2029par\u0085nel")
        << QStringLiteral("\uFFFD") << QStringLiteral("\\:") << QStringLiteral("\\:\\n")
        << QStringLiteral("\\") << QStringLiteral("C:\\new\\table.sql") << QStringLiteral("ends\\")
        << QStringLiteral("\\x41\\q") << QStringLiteral("[Options]") << QStringLiteral(" ")
        << QStringLiteral(" padded ") << QStringLiteral("/home/u/a\n[Options]\nLanguage=French.pbn")
        << QStringLiteral("\r\n\r\n") << QStringLiteral("a\r\n[B]\r\nk=v\r\n");
  return texts;
}

}  // namespace

TEST(IniValues, EveryTextReadsBackInEachKindOfValue) {
  for (const QString& text : HostileTexts()) {
    SCOPED_TRACE(Printable(text).toStdString());
    TIniStore ini(QString(), false);
    ini.WriteString("Options", "Str", text);
    ini.WriteKeyValue("Options", "Plain", text);
    ini.WriteStringObject("Options", "Obj", text, nullptr);
    TCommaList list;
    list.SetElement(0, text);
    list.SetElement(1, QStringLiteral("next"));
    ini.WriteString("Options", "Comma", list.CommaText());
    ini.WriteNumberedList("List", {text, QStringLiteral("second")});
    ini.WriteBool("Options", "Flag", true);
    ini.WriteInteger("Options", "Number", -42);
    ini.WriteString("Last", "Key", "kept");

    const auto again = Reloaded(ini);
    QStringList sections;
    again->ReadSections(sections);
    EXPECT_EQ(sections, QStringList({"Options", "List", "Last"}));
    EXPECT_EQ(again->ReadString("Options", "Str", "<missing>"), text);
    EXPECT_EQ(again->ReadValue("Options", "Plain", "<missing>"), text);
    EXPECT_EQ(again->ReadString("Options", "Obj", "<missing>"), text);
    EXPECT_EQ(TCommaList(again->ReadString("Options", "Comma", QString())).Element(0), text);
    EXPECT_EQ(again->ReadString("List", "1", "<missing>"), text);
    EXPECT_EQ(again->ReadString("List", "2", "<missing>"), "second");
    EXPECT_EQ(again->ReadInteger("List", "Count", 0), 2);
    EXPECT_TRUE(again->ReadBool("Options", "Flag", false));
    EXPECT_EQ(again->ReadInteger("Options", "Number", 0), -42);
    EXPECT_EQ(again->ReadString("Last", "Key", "<missing>"), "kept");
    QStringList keys;
    again->ReadSection("Options", keys);
    EXPECT_EQ(keys, QStringList({"Str", "Plain", "Obj", "Comma", "Flag", "Number"}));

    // Written again unchanged, the same list leaves the store unchanged.
    again->Changed = false;
    again->WriteNumberedList("List", {text, QStringLiteral("second")});
    again->WriteString("Options", "Str", text);
    EXPECT_FALSE(again->Changed);
  }
}

TEST(IniValues, NamesTakeEveryCharacterButALineBreakAndAKeyTakesNoEquals) {
  for (char16_t c = 0; c < 32; ++c) {
    SCOPED_TRACE(int(c));
    const QString section = QStringLiteral("Sec") + QChar(c) + QStringLiteral("tion");
    const QString key = QStringLiteral("K") + QChar(c) + QStringLiteral("ey");
    TIniStore ini(QString(), false);
    ini.WriteString("Options", "Language", "English");
    ini.Changed = false;
    ini.WriteString(section, key, QStringLiteral("value"));
    const bool lineBreak = c == u'\r' || c == u'\n';
    EXPECT_EQ(ini.Changed, !lineBreak);
    const auto again = Reloaded(ini);
    EXPECT_EQ(again->ReadString(section, key, "<missing>"), lineBreak ? "<missing>" : "value");
    EXPECT_EQ(again->ReadString("Options", "Language", "<missing>"), "English");
    QStringList sections;
    again->ReadSections(sections);
    EXPECT_EQ(sections.size(), lineBreak ? 1 : 2);
  }
  for (const QString& name : {QStringLiteral("é"), QStringLiteral("漢字"), QStringLiteral("Ünïcode ]")}) {
    TIniStore ini(QString(), false);
    ini.WriteString(name, name, name);
    EXPECT_EQ(Reloaded(ini)->ReadString(name, name, "<missing>"), name);
  }
  // Keys that would be read as another key or as a section header are not stored.
  TIniStore ini(QString(), false);
  ini.WriteString("S", "a=b", "c");
  ini.WriteString("S", "[T]", "");
  ini.WriteString("S", "[T", "]");
  ini.WriteStringObject("S", "x\ny", "v", nullptr);
  ini.WriteSectionValues("S\nT", {"k=v"});
  EXPECT_FALSE(ini.Changed);
  EXPECT_TRUE(ini.FileBytes().isEmpty());
}

TEST(IniValues, ALineBreakInARecentFileNameStaysInItsValue) {
  TIniStore ini(QString(), false);
  ini.WriteString("Options", "Language", "English");
  ini.WriteKeyValue("RecentFiles", "0", "/home/u/a\n[Options]\nLanguage=French.pbn");
  const QByteArray bytes = ini.FileBytes();
  EXPECT_EQ(bytes,
            "[Options]\r\nLanguage=English\r\n\r\n"
            "[RecentFiles]\r\n0=\\:/home/u/a\\n[Options]\\nLanguage=French.pbn\r\n\r\n");
  const auto again = Reloaded(ini);
  EXPECT_EQ(again->ReadString("Options", "Language", ""), "English");
  EXPECT_EQ(again->ReadValue("RecentFiles", "0", ""), "/home/u/a\n[Options]\nLanguage=French.pbn");
}

// The fixture is a settings file as earlier versions wrote it: values with backslashes
// (Windows folders, "\n" and "\t" inside names), "=", tabs, quotes and text beyond
// ASCII, all written as they stand. Each reads as the text after its "=", and a
// rewrite gives the same bytes.
TEST(IniValues, AFileOfTheEarlierVersionReadsAndRewritesTheSame) {
  const QString path = FixturePath("settings/previous_release.ini");
  const QByteArray bytes = ReadBytes(path);
  ASSERT_FALSE(bytes.isEmpty());
  TIniStore ini(path, false);
  ASSERT_TRUE(ini.LoadError.isEmpty());
  QString section;
  int values = 0;
  for (const QString& line : QString::fromUtf8(bytes).split(QStringLiteral("\r\n"))) {
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      section = line.mid(1, line.size() - 2);
    } else if (line.contains(u'=')) {
      const QString key = line.left(line.indexOf(u'='));
      EXPECT_EQ(ini.ReadString(section, key, "<missing>"), line.mid(line.indexOf(u'=') + 1))
          << qPrintable(line);
      ++values;
    }
  }
  EXPECT_GE(values, 20);
  EXPECT_EQ(ini.ReadString("Options", "InitDir", ""), "C:\\Users\\nina\\Documents\\Bridge");
  EXPECT_EQ(ini.ReadValue("RecentFiles", "1", ""), "\\\\server\\new\\table.sql");

  QTemporaryDir dir;
  TIniStore copy(dir.filePath("Quorbel.ini"), false);
  copy.LoadFromBytes(bytes);
  // Each value written back through the typed writes lands on the line it came from.
  for (int i = 0; i < copy.Sections.Count(); ++i)
    for (TIniLine& line : copy.Sections[i].Lines) {
      const qsizetype eq = line.Text.indexOf(u'=');
      if (eq > 0) copy.WriteKeyValue(copy.Sections[i].Name, line.Text.left(eq), line.Text.mid(eq + 1));
    }
  copy.Changed = true;
  ASSERT_TRUE(copy.UpdateFile());
  EXPECT_EQ(ReadBytes(copy.FullPath), bytes);
}
