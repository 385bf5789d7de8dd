// The program's own view of its help pages, for a desktop where no program opens them.
#pragma once

#include <QDialog>
#include <QUrl>

class QTextBrowser;

class THelpBrowser : public QDialog {
  Q_OBJECT

 public:
  explicit THelpBrowser(QWidget* AOwner);

  // Shows Page (a local HTML file); links between the pages stay in this view, web
  // addresses go to the desktop.
  void ShowPage(const QUrl& Page);

  QTextBrowser* Browser = nullptr;
};

// Shows Page in the one help view of Owner's window, made on first use and brought to
// the front after that.
THelpBrowser* ShowHelpPage(const QUrl& Page, QWidget* Owner);
