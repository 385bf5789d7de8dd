// Opening documents and web pages with the desktop's own programs.
#pragma once

#include <functional>

class QUrl;

namespace platform {

// Opens Url with the desktop's handler (QDesktopServices); true when one took it.
bool OpenUrl(const QUrl& Url);

// Opens Url with the desktop's handler and runs NothingOpened when no program took it.
// On a desktop whose opener is a script that starts the browser (xdg-open), the
// script's failure is known only when it ends: NothingOpened then runs later, from
// the event loop. A replaced opener (tests) answers at once.
void OpenUrlOrElse(const QUrl& Url, std::function<void()> NothingOpened);

// Replaces how URLs are opened (tests record them instead of starting a browser).
// An empty function restores the desktop's handler.
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener Opener);

}  // namespace platform
