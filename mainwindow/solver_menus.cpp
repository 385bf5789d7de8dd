// The main menu: every command of the main window with its caption and keys. A
// command whose work is not in the program yet stays disabled.
#include "deals/deal_file_globals.h"
#include "mainwindow/solver.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

struct TCommand {
  const char* Name;
  const char* Caption;
  const char* Keys;  // QKeySequence text, "; " between alternatives
};

// Sort SQL file by Date would take Ctrl+D as well; the key stays with Filter Deals.
constexpr TCommand kFile[] = {
    {"OpenBridgeFile1", "Open Bridge File", "Ctrl+B"},
    {"Openrecentbridgefile1", "Open recent bridge file", ""},
    {"OpenBBOddb", "Open BBO.ddb file", "Ctrl+Alt+B"},
    {"DownloadMenu", "Download Results", "F9"},
    {"InputCustomDeal1", "Input Custom Deal", "F5"},
    {nullptr, nullptr, nullptr},
    {"SaveEntireFile1", "Save entire file", ""},
    {"SaveFilteredHands1", "Save filtered file", ""},
    {"SavePemmet", "Save entire file for Pemmet", "Ctrl+Alt+J"},
    {"SaveOneDeal", "Save Deal", ""},
    {"SaveNewPlays", "Save play in SQL", "Ctrl+F6"},
    {"SortOnDate", "Sort SQL file by Date", ""},
    {nullptr, nullptr, nullptr},
    {"Print1", "Print Screen to PDF", ""},
    {"PrintOne", "Print this deal", "Ctrl+Alt+P"},
    {"PrintManyHands1", "Print Deals", "Ctrl+P"},
    {"Copydealtoclipboard1", "Copy deal to clipboard", ""},
    {nullptr, nullptr, nullptr},
    {"Exit1", "Exit", "Ctrl+X"},
};
constexpr TCommand kDeal[] = {
    {"PriorHand1", "Prior Deal", "F2"},
    {"NextHand1", "Next Deal", "F3"},
    {"NextTable", "Next Table", "Ctrl+N"},
    {"Jumptodeal", "Jump to Deal # . . .", "Ctrl+J; F4"},
    {nullptr, nullptr, nullptr},
    {"ChangeContract", "&Change Contract", "Ctrl+C"},
    {"HideshowOppsCards", "Hide/Show Opponents Cards", "F6"},
    {"MenuItem4", "Hide/Show Bidding Notes", "F1"},
    {"ShowTotalScores", "Show Total Scores", ""},
};
constexpr TCommand kHelp[] = {
    {"MenuItem6", "User Guide", "Ctrl+H"}, {"MenuItem7", "DLL Documentation", ""},
    {"MenuItem8", "DLL Algorithms", ""},   {"RecalcDD", "Recalculate DD results", ""},
    {"MenuItem9", "Report Problems", ""},  {"MenuItem10", "About Quorbel", ""},
};
// Submenus: parent, then its items.
struct TSubCommand {
  const char* Parent;
  TCommand Item;
};
constexpr TSubCommand kSub[] = {
    {"SaveEntireFile1", {"MenuItem14", "SQL", "F10"}},
    {"SaveEntireFile1", {"MenuItem15", "PBN", "Shift+F10"}},
    {"SaveEntireFile1", {"SavetoCSV", "CSV", "Ctrl+F10"}},
    {"SaveFilteredHands1", {"MenuItem17", "SQL", "F11"}},
    {"SaveFilteredHands1", {"MenuItem18", "PBN", "Shift+F11"}},
    {"SaveFilteredHands1", {"SavetoCSVFilter", "CSV", "Ctrl+F11"}},
    {"SaveOneDeal", {"MenuItem16", "SQL", ""}},
    {"SaveOneDeal", {"MenuItem19", "PBN", ""}},
    {"SaveNewPlays", {"MenuItem12", "DD Play", ""}},
    {"SaveNewPlays", {"MenuItem13", "New Play", ""}},
    {"Openrecentbridgefile1", {"F0", "--", "Ctrl+M"}},
    {"Openrecentbridgefile1", {"F1", "--", ""}},
    {"Openrecentbridgefile1", {"F2", "--", ""}},
    {"Openrecentbridgefile1", {"F3", "--", ""}},
    {"Openrecentbridgefile1", {"F4", "--", ""}},
    {"Openrecentbridgefile1", {"F5", "--", ""}},
    {"Openrecentbridgefile1", {"F6", "--", ""}},
    {"Openrecentbridgefile1", {"F7", "--", ""}},
};
// Top-level commands of the menu bar itself.
constexpr TCommand kTop[] = {
    {"Scoreboard1", "&Scoreboard", "Ctrl+S"},    {"TeamScores1", "&Team Scores", "Ctrl+T"},
    {"FilterDeals1", "Filter &Deals", "Ctrl+D"}, {"BBODownload1", "Download &Results", "Ctrl+R"},
    {"Options", "&Options", "Ctrl+O"},
};

// No keys for an empty text: listFromString would give one empty sequence.
QList<QKeySequence> Keys(const char* text) {
  const QString keys = QString::fromLatin1(text);
  return keys.isEmpty() ? QList<QKeySequence>() : QKeySequence::listFromString(keys);
}

bool HasSubmenu(const char* name) {
  for (const TSubCommand& sub : kSub)
    if (qstrcmp(sub.Parent, name) == 0) return true;
  return false;
}

}  // namespace

void TSolver::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // Commands that already exist as window actions join the menu instead of twins.
  auto existing = [this](const char* name) -> QAction* {
    // The custom dealer's command is made by its own module under a shorter name.
    const QLatin1String wanted(qstrcmp(name, "InputCustomDeal1") == 0 ? "InputCustomDeal" : name);
    for (QAction* a : actions())
      if (a->objectName() == wanted) return a;
    return nullptr;
  };
  auto makeAction = [this, &existing](QMenu* menu, const TCommand& c) -> QAction* {
    if (!c.Name) {
      menu->addSeparator();
      return nullptr;
    }
    if (HasSubmenu(c.Name)) {
      QMenu* sub = menu->addMenu(QString::fromUtf8(c.Caption));
      sub->setObjectName(QLatin1String(c.Name));
      QAction* a = sub->menuAction();
      a->setObjectName(QLatin1String(c.Name));
      a->setShortcuts(Keys(c.Keys));
      a->setEnabled(false);
      for (const TSubCommand& s : kSub) {
        if (qstrcmp(s.Parent, c.Name) != 0) continue;
        QAction* item = sub->addAction(QString::fromUtf8(s.Item.Caption));
        item->setObjectName(QLatin1String(s.Item.Name));
        item->setShortcuts(Keys(s.Item.Keys));
        item->setEnabled(false);
        addAction(item);  // the keys work while the submenu is closed
      }
      return a;
    }
    QAction* a = existing(c.Name);
    if (a) {
      // The command exists: it takes the menu's caption and keys, and stays enabled.
      a->setText(QString::fromUtf8(c.Caption));
      a->setShortcuts(Keys(c.Keys));
      menu->addAction(a);
      return a;
    }
    a = menu->addAction(QString::fromUtf8(c.Caption));
    a->setObjectName(QLatin1String(c.Name));
    a->setShortcuts(Keys(c.Keys));
    a->setEnabled(false);
    addAction(a);
    return a;
  };

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  for (const TCommand& c : kFile) makeAction(file, c);
  QMenu* deal = bar->addMenu(QStringLiteral("D&eal"));
  deal->setObjectName(QStringLiteral("Deal1"));
  for (const TCommand& c : kDeal) makeAction(deal, c);
  for (const TCommand& c : kTop) {
    QAction* a = existing(c.Name);
    if (!a) {
      a = new QAction(QString::fromUtf8(c.Caption), this);
      a->setObjectName(QLatin1String(c.Name));
      a->setShortcuts(Keys(c.Keys));
      a->setEnabled(false);
      addAction(a);
    }
    bar->addAction(a);
  }
  CreateLanguageMenu();
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  for (const TCommand& c : kHelp) makeAction(help, c);

  // Closing the window is the program's end; it needs nothing that is still missing.
  if (QAction* exit = Command(QStringLiteral("Exit1"))) {
    exit->setEnabled(true);
    connect(exit, &QAction::triggered, this, &QWidget::close);
  }
  RetranslateDesign();
  // The Pemmet export exists; it follows the open file.
  if (QAction* pemmet = Command(QStringLiteral("SavePemmet"))) pemmet->setEnabled(DealFile != nullptr);
}

QAction* TSolver::Command(const QString& Name) const {
  for (QAction* a : actions())
    if (a->objectName() == Name) return a;
  for (QAction* a : menuBar()->actions())
    if (a->objectName() == Name) return a;
  if (auto* menu = menuBar()->findChild<QMenu*>(Name)) return menu->menuAction();
  return nullptr;
}
