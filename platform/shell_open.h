// Opening documents and web pages with the desktop's own programs.
#pragma once

#include <functional>

class QUrl;

namespace platform {

// Opens Url with the desktop's handler (QDesktopServices); true when one took it.
bool OpenUrl(const QUrl& Url);

// Replaces how URLs are opened (tests record them instead of starting a browser).
// An empty function restores the desktop's handler.
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener Opener);

}  // namespace platform
