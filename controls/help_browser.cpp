/*
 * Shows help pages in a dialog built around a QTextBrowser, with one dialog per owner window.
 * ShowHelpPage reuses the THelpBrowser that is a direct child of the owner's window, or makes one,
 * and ShowPage then loads the page, places the dialog only when it is hidden and brings it to the
 * front. The window title follows the loaded page's document title.
 */
#include "controls/help_browser.h"

#include "core/screen_helpers.h"
#include "core/translations.h"
#include "platform/shell_open.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

THelpBrowser::THelpBrowser(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("HelpBrowser"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setWindowTitle(Tr("texts.sb_help"));
  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("HelpPage"));
  Browser->setOpenLinks(true);
  Browser->setOpenExternalLinks(false);
  // Pages of the book open here; anything else (the maker's site) in the desktop's browser.
  connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& Link) {
    // Local files and relative links between pages navigate inside the view. Only absolute
    // non-file links reload the current page and go to the desktop.
    if (!Link.isLocalFile() && !Link.isRelative()) {
      Browser->setSource(Browser->source());
      platform::OpenUrl(Link);
    }
  });
  connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = Browser->documentTitle().trimmed();
    // A page without a title keeps the generic help caption.
    setWindowTitle(title.isEmpty() ? Tr("texts.sb_help") : title);
  });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(Browser);
  // A page of text a reader can follow: most of the screen, never beyond it.
  const QScreen* screen = AOwner && AOwner->screen() ? AOwner->screen() : QGuiApplication::primaryScreen();
  const QSize room = screen ? screen->availableGeometry().size() : QSize(1024, 768);
  // The size is four fifths of the available area, capped at 900x700. For example, 1366x728 gives
  // 900x582, and the 1024x768 fallback gives 819x614.
  resize(std::min(900, room.width() * 4 / 5), std::min(700, room.height() * 4 / 5));
}

void THelpBrowser::ShowPage(const QUrl& Page) {
  Browser->setSource(Page);
  if (!isVisible()) {
    // Centring and the on-screen check happen only while the view is hidden, so a visible view
    // stays where the user put it.
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    KeepOnScreen(*this);
  }
  show();
  raise();
  activateWindow();
}

THelpBrowser* ShowHelpPage(const QUrl& Page, QWidget* Owner) {
  QWidget* window = Owner ? Owner->window() : nullptr;
  // Only a view parented directly to the window is found. With no owner, every call makes a new
  // view.
  auto* view = window ? window->findChild<THelpBrowser*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!view) view = new THelpBrowser(window);
  view->ShowPage(Page);
  return view;
}
