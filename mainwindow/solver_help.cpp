// The Help menu: the user guide, the solver library's documents, the maker's pages and
// the About window; and the wiring of the smaller commands of the File and Help menus.
#include "core/bridge_types.h"
#include "core/help_topics.h"
#include "core/options.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "mainwindow/about_dialog.h"
#include "mainwindow/solver.h"
#include "platform/shell_open.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QUrl>
#include <functional>

namespace {

// The folder of the program: where its help pages and the solver's documents lie.
QString ProgramDir() {
  return ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
}

// A document of the solver library from the docs folder beside the program.
void OpenSolverDocument(const QString& Name) {
  const QString path = QDir(ProgramDir()).filePath(QStringLiteral("docs/") + Name);
  if (!QFileInfo(path).isFile()) {
    Feedback().Information(Tr("texts.s_docmissing") + QStringLiteral("\n\n") +
                           QDir::toNativeSeparators(path));
    return;
  }
  if (!platform::OpenUrl(QUrl::fromLocalFile(path)))
    Feedback().Information(Tr("texts.s_noviewer") + QStringLiteral("\n\n") + QDir::toNativeSeparators(path));
}

// A page of the maker in the browser; the commands stay off while its address is empty.
void OpenPage(const QString& Address) {
  const QUrl url(Address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // Only web addresses: the setting must not start programs or open local files.
  if (!url.isValid() || (scheme != u"http" && scheme != u"https")) return;
  platform::OpenUrl(url);
}

// A click on the double-dummy panel is the donation button's click.
class TClickForward : public QObject {
 public:
  TClickForward(QObject* parent, std::function<void()> click) : QObject(parent), click_(std::move(click)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      click_();
    return false;
  }

 private:
  std::function<void()> click_;
};

}  // namespace

int HelpContext(const QString& FormName) { return HelpTopicOf(FormName).Context; }

void ShowWindowHelp(const QString& FormName) { ShowFormHelp(FormName); }

void TSolver::UserGuide1Click() { ShowFormHelp(objectName()); }

void TSolver::DLLDocumentationClick() { OpenSolverDocument(QStringLiteral("dll-description.pdf")); }

void TSolver::DLLAlgorithms1Click() { OpenSolverDocument(QStringLiteral("Alg-dds_x.pdf")); }

void TSolver::DonateBtnClick() { OpenPage(Options.DonatePage); }

void TSolver::AboutClick() {
  TAboutBox about(this);
  about.exec();
}

void OpenMakerPage(const QString& Address) { OpenPage(Address); }

void TSolver::ConnectPeripheralCommands() {
  struct TWire {
    const char* Name;
    void (TSolver::*Slot)();
    bool Enabled;
  };
  const TWire wires[] = {
      {"Print1", &TSolver::Print1Click, true},
      {"Copydealtoclipboard1", &TSolver::Copydealtoclipboard1Click, true},
      {"MenuItem6", &TSolver::UserGuide1Click, true},
      {"MenuItem7", &TSolver::DLLDocumentationClick, true},
      {"MenuItem8", &TSolver::DLLAlgorithms1Click, true},
      {"MenuItem10", &TSolver::AboutClick, true},
      {"Options", &TSolver::Options1Click, true},
  };
  for (const TWire& w : wires) {
    QAction* a = Command(QLatin1String(w.Name));
    if (!a) continue;
    connect(a, &QAction::triggered, this, w.Slot);
    a->setEnabled(w.Enabled);
  }
  // The deal can be copied only while a deal file is open; the menu asks as it opens.
  if (QAction* copy = Command(QStringLiteral("Copydealtoclipboard1")))
    if (auto* file = menuBar()->findChild<QMenu*>(QStringLiteral("File1")))
      connect(file, &QMenu::aboutToShow, copy, [copy] { copy->setEnabled(DealFile != nullptr); });
  // Without an address there is nowhere to go: the button stays off.
  const bool donate = IsWebAddress(Options.DonatePage);
  if (auto* button = qobject_cast<QAbstractButton*>(Control(QStringLiteral("DonateButton")))) {
    connect(button, &QAbstractButton::clicked, this, &TSolver::DonateBtnClick);
    button->setEnabled(donate);
  }
  if (QWidget* dd = Control(QStringLiteral("DDPanel"))) {
    if (donate) dd->setCursor(Qt::PointingHandCursor);
    dd->installEventFilter(new TClickForward(dd, [this] { DonateBtnClick(); }));
  }
}
