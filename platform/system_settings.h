// Where the program keeps its settings, and the read-only settings an installation
// leaves for all users (the stand-in for values under HKEY_LOCAL_MACHINE).
#pragma once

#include <QLocale>
#include <QString>

namespace platform {

// The user's settings folder: Quorbel in the user's configuration folder
// (~/.config/Quorbel), without a trailing separator. Not created here.
QString SettingsFolderPath();

// The value Name in [Section] of Quorbel/system.ini, found in the system's configuration
// folders ($XDG_CONFIG_DIRS, /etc/xdg), never the user's. Section and name compare
// ignoring letter case. Empty when no such file, section or value exists. The file is
// only read.
QString SystemSettingValue(const QString& Section, const QString& Name);

// The program's language code ("en", "fr", "gb" ...) for a desktop locale; empty when
// the program has no language of it.
QString LanguageCodeOf(const QLocale& Locale);

}  // namespace platform
