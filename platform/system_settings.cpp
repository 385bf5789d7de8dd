/*
 * Finds settings in INI-style files. SystemSettingValue searches the system-wide configuration
 * folders for Quorbel/system.ini and reads one key from one section of it, while
 * SettingsFolderPath names the user's own folder. LanguageCodeOf maps a locale to the program's
 * short language code.
 */
#include "platform/system_settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

namespace {

constexpr auto kSystemFile = "Quorbel/system.ini";

// Scans line by line: a bracketed line sets whether later lines belong to Section, and the first
// key=value line in that section whose key matches Name, ignoring case, gives the trimmed value.
// Keys before any section header never match.
QString ValueInFile(const QString& Path, const QString& Section, const QString& Name) {
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  bool inSection = false;
  // Settings files are small; a damaged one is cut off rather than read whole.
  for (int lines = 0; lines < 10000 && !file.atEnd(); ++lines) {
    // readLine(4096) splits a longer line, so its tail is read as a line of its own.
    QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
    // A UTF-8 byte order mark at the start of the file would otherwise spoil the first header.
    if (lines == 0 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      inSection = line.mid(1, line.size() - 2).compare(Section, Qt::CaseInsensitive) == 0;
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    // eq > 0 skips lines with no key, and only the first = splits, so a value may contain more;
    // for "Lang = de", Name Lang gives "de".
    if (inSection && eq > 0 && line.left(eq).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
      return line.mid(eq + 1).trimmed();
  }
  return {};
}

}  // namespace

QString SettingsFolderPath() {
  // Not AppConfigLocation: that one moves when an organisation name is set.
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Quorbel"));
}

QString SystemSettingValue(const QString& Section, const QString& Name) {
  QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
  // The first is the user's own folder, which an installation does not write.
  if (!folders.isEmpty()) folders.removeFirst();
  for (const QString& folder : folders) {
    const QString path = folder + u'/' + QLatin1String(kSystemFile);
    // The first folder holding the file decides, even when the key is not in it; later folders are
    // not consulted.
    if (QFile::exists(path)) return ValueInFile(path, Section, Name);
  }
  return {};
}

QString LanguageCodeOf(const QLocale& Locale) {
  switch (Locale.language()) {
    case QLocale::English:
      // British English gives gb and every other English gives en; an unlisted language gives an
      // empty string.
      return Locale.territory() == QLocale::UnitedKingdom ? QStringLiteral("gb") : QStringLiteral("en");
    case QLocale::Danish: return QStringLiteral("da");
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk: return QStringLiteral("no");
    case QLocale::French: return QStringLiteral("fr");
    case QLocale::Swedish: return QStringLiteral("sv");
    case QLocale::German: return QStringLiteral("de");
    case QLocale::Italian: return QStringLiteral("it");
    case QLocale::Icelandic: return QStringLiteral("is");
    case QLocale::Dutch: return QStringLiteral("nl");
    case QLocale::Spanish: return QStringLiteral("es");
    case QLocale::Portuguese: return QStringLiteral("pt");
    case QLocale::Turkish: return QStringLiteral("tr");
    case QLocale::Polish: return QStringLiteral("pl");
    case QLocale::Russian: return QStringLiteral("ru");
    case QLocale::Bulgarian: return QStringLiteral("bg");
    case QLocale::Chinese: return QStringLiteral("cn");
    case QLocale::Romanian: return QStringLiteral("ro");
    case QLocale::Czech: return QStringLiteral("cz");
    case QLocale::Greek: return QStringLiteral("gr");
    case QLocale::Serbian: return QStringLiteral("rs");
    case QLocale::Finnish: return QStringLiteral("fi");
    case QLocale::Hungarian: return QStringLiteral("hu");
    case QLocale::Hebrew: return QStringLiteral("he");
    default: return {};
  }
}

}  // namespace platform
