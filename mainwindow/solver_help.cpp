// The Help menu: the user guide, the solver library's documents, the maker's pages and
// the About window; and the wiring of the smaller commands of the File and Help menus.
#include "controls/color_panel.h"
#include "controls/panel_button.h"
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
    QAction* TSolverCommands::*Command;
    void (TSolver::*Slot)();
  };
  const TWire wires[] = {
      {&TSolverCommands::Print1, &TSolver::Print1Click},
      {&TSolverCommands::Copydealtoclipboard1, &TSolver::Copydealtoclipboard1Click},
      {&TSolverCommands::MenuItem6, &TSolver::UserGuide1Click},
      {&TSolverCommands::MenuItem7, &TSolver::DLLDocumentationClick},
      {&TSolverCommands::MenuItem8, &TSolver::DLLAlgorithms1Click},
      {&TSolverCommands::MenuItem10, &TSolver::AboutClick},
      {&TSolverCommands::Options, &TSolver::Options1Click},
  };
  for (const TWire& w : wires) connect(Commands.*w.Command, &QAction::triggered, this, w.Slot);
  // Without an address there is nowhere to go: the button stays off.
  const bool donate = IsWebAddress(Options.DonatePage);
  connect(Controls.DonateButton, &QAbstractButton::clicked, this, &TSolver::DonateBtnClick);
  QWidget* dd = Controls.DDPanel;
  if (donate) dd->setCursor(Qt::PointingHandCursor);
  dd->installEventFilter(new TClickForward(dd, [this] { DonateBtnClick(); }));
}
