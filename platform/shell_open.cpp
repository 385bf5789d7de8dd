#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
UrlOpener& CurrentOpener() {
  static UrlOpener opener;
  return opener;
}
}  // namespace

bool OpenUrl(const QUrl& Url) {
  if (!Url.isValid() || Url.isEmpty()) return false;
  if (CurrentOpener()) return CurrentOpener()(Url);
  return QDesktopServices::openUrl(Url);
}

void SetUrlOpener(UrlOpener Opener) { CurrentOpener() = std::move(Opener); }

}  // namespace platform
