// The code page that text of unknown encoding is read in when it is neither UTF-8 nor
// marked as UTF-16: on Windows the system's ANSI code page, here the ANSI code page
// that belongs to the user's language, so that a Polish user's old PBN files read as
// Central European and a Taiwanese user's vugraph files as Big5.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QLocale;

namespace platform {

// Name of the Windows ANSI code page of Locale's language, as Qt's converters know it:
// "windows-1250" for Polish, "Big5" for Chinese of Taiwan or Hong Kong, "windows-1252"
// for every language that has no code page of its own.
QByteArray AnsiCodePageFor(const QLocale& Locale);

// Decides the code page once, at start-up: Setting names it ("1250", "cp1250",
// "windows-1250", "Big5", "Shift_JIS"...); an empty or unknown Setting takes the one of
// the system locale (LC_ALL, LC_CTYPE, LANG). Returns the name chosen. Not thread-safe:
// call it before any reader runs.
QByteArray InitSystemCodePage(const QString& Setting = QString());

// The name decided by InitSystemCodePage; "windows-1252" before it ran.
QByteArray SystemCodePage();

// Bytes in the system code page to text. Stateless: a sequence cut at the end becomes
// U+FFFD instead of vanishing, so lines can be decoded one at a time.
QString DecodeSystemCodePage(QByteArrayView Bytes);

}  // namespace platform
