// The main menu: every command of the main window with its caption and keys. A
// command whose work is not in the program yet stays disabled.
#include "deals/deal_file_globals.h"
#include "mainwindow/solver.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using TCommandSlot = QAction* TSolverCommands::*;
using TMenuSlot = QMenu* TSolverMenus::*;

// One row of a menu table: where the action is stored in Commands, its object name, caption and
// keys, and, when Submenu is set, where the submenu is stored in Menus. A row whose Slot is null
// becomes a separator, and its other fields are not read.
struct TCommand {
  TCommandSlot Slot;  // nullptr: a separator
  const char* Name;
  const char* Caption;
  const char* Keys;  // QKeySequence text, "; " between alternatives
  // When set, the row becomes a submenu, and its items are the kSub rows whose Parent equals this
  // pointer.
  TMenuSlot Submenu = nullptr;
};

using C = TSolverCommands;
using M = TSolverMenus;

// Sort SQL file by Date would take Ctrl+D as well; the key stays with Filter Deals.
const TCommand kFile[] = {
    {&C::OpenBridgeFile1, "OpenBridgeFile1", "Open Bridge File", "Ctrl+B"},
    {&C::Openrecentbridgefile1, "Openrecentbridgefile1", "Open recent bridge file", "",
     &M::Openrecentbridgefile1},
    {&C::OpenBBOddb, "OpenBBOddb", "Open BBO.ddb file", "Ctrl+Alt+B"},
    {&C::DownloadMenu, "DownloadMenu", "Download Results", "F9"},
    {&C::InputCustomDeal1, "InputCustomDeal1", "Input Custom Deal", "F5"},
    {nullptr, nullptr, nullptr, nullptr},
    {&C::SaveEntireFile1, "SaveEntireFile1", "Save entire file", "", &M::SaveEntireFile1},
    {&C::SaveFilteredHands1, "SaveFilteredHands1", "Save filtered file", "", &M::SaveFilteredHands1},
    {&C::SavePemmet, "SavePemmet", "Save entire file for Pemmet", "Ctrl+Alt+J"},
    {&C::SaveOneDeal, "SaveOneDeal", "Save Deal", "", &M::SaveOneDeal},
    {&C::SaveNewPlays, "SaveNewPlays", "Save play in SQL", "Ctrl+F6", &M::SaveNewPlays},
    {&C::SortOnDate, "SortOnDate", "Sort SQL file by Date", ""},
    {nullptr, nullptr, nullptr, nullptr},
    {&C::Print1, "Print1", "Print Screen to PDF", ""},
    {&C::PrintOne, "PrintOne", "Print this deal", "Ctrl+Alt+P"},
    {&C::PrintManyHands1, "PrintManyHands1", "Print Deals", "Ctrl+P"},
    {&C::Copydealtoclipboard1, "Copydealtoclipboard1", "Copy deal to clipboard", ""},
    {nullptr, nullptr, nullptr, nullptr},
    {&C::Exit1, "Exit1", "Exit", "Ctrl+X"},
};
const TCommand kDeal[] = {
    {&C::PriorHand1, "PriorHand1", "Prior Deal", "F2"},
    {&C::NextHand1, "NextHand1", "Next Deal", "F3"},
    {&C::NextTable, "NextTable", "Next Table", "Ctrl+N"},
    {&C::Jumptodeal, "Jumptodeal", "Jump to Deal # . . .", "Ctrl+J; F4"},
    {nullptr, nullptr, nullptr, nullptr},
    {&C::ChangeContract, "ChangeContract", "&Change Contract", "Ctrl+C"},
    {&C::HideshowOppsCards, "HideshowOppsCards", "Hide/Show Opponents Cards", "F6"},
    {&C::MenuItem4, "MenuItem4", "Hide/Show Bidding Notes", "F1"},
    {&C::ShowTotalScores, "ShowTotalScores", "Show Total Scores", ""},
};
// The Help menu has no separator rows, so each entry becomes an action.
const TCommand kHelp[] = {
    {&C::MenuItem6, "MenuItem6", "User Guide", "Ctrl+H"},
    {&C::MenuItem7, "MenuItem7", "DLL Documentation", ""},
    {&C::MenuItem8, "MenuItem8", "DLL Algorithms", ""},
    {&C::RecalcDD, "RecalcDD", "Recalculate DD results", ""},
    {&C::MenuItem9, "MenuItem9", "Report Problems", ""},
    {&C::MenuItem10, "MenuItem10", "About Quorbel", ""},
};
// Submenus: parent, then its items.
struct TSubCommand {
  // This is compared by member-pointer equality with TCommand::Submenu, which is how the items
  // find their submenu.
  TMenuSlot Parent;
  TCommand Item;
};
// The rows of one parent are added in the order they appear here. Openrecentbridgefile1 has no
// rows here; its entries are made in CreateMenus.
const TSubCommand kSub[] = {
    {&M::SaveEntireFile1, {&C::MenuItem14, "MenuItem14", "SQL", "F10"}},
    {&M::SaveEntireFile1, {&C::MenuItem15, "MenuItem15", "PBN", "Shift+F10"}},
    {&M::SaveEntireFile1, {&C::SavetoCSV, "SavetoCSV", "CSV", "Ctrl+F10"}},
    {&M::SaveFilteredHands1, {&C::MenuItem17, "MenuItem17", "SQL", "F11"}},
    {&M::SaveFilteredHands1, {&C::MenuItem18, "MenuItem18", "PBN", "Shift+F11"}},
    {&M::SaveFilteredHands1, {&C::SavetoCSVFilter, "SavetoCSVFilter", "CSV", "Ctrl+F11"}},
    {&M::SaveOneDeal, {&C::MenuItem16, "MenuItem16", "SQL", ""}},
    {&M::SaveOneDeal, {&C::MenuItem19, "MenuItem19", "PBN", ""}},
    {&M::SaveNewPlays, {&C::MenuItem12, "MenuItem12", "DD Play", ""}},
    {&M::SaveNewPlays, {&C::MenuItem13, "MenuItem13", "New Play", ""}},
};
// Top-level commands of the menu bar itself.
const TCommand kTop[] = {
    {&C::Scoreboard1, "Scoreboard1", "&Scoreboard", "Ctrl+S"},
    {&C::TeamScores1, "TeamScores1", "&Team Scores", "Ctrl+T"},
    {&C::FilterDeals1, "FilterDeals1", "Filter &Deals", "Ctrl+D"},
    {&C::BBODownload1, "BBODownload1", "Download &Results", "Ctrl+R"},
    {&C::Options, "Options", "&Options", "Ctrl+O"},
};

// No keys for an empty text: listFromString would give one empty sequence.
QList<QKeySequence> Keys(const char* text) {
  // For example, "Ctrl+J; F4" gives two sequences, so Jump to Deal answers to both keys.
  const QString keys = QString::fromLatin1(text);
  return keys.isEmpty() ? QList<QKeySequence>() : QKeySequence::listFromString(keys);
}

}  // namespace

// The menu bar gets its menus in the order they are added here: File, Deal, the top-level
// commands, then whatever CreateLanguageMenu adds, and Help last.
void TSolver::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // Every command is made disabled; the window's enabling table turns it on.
  auto command = [this](QAction* a, const TCommand& c) {
    a->setObjectName(QLatin1String(c.Name));
    a->setShortcuts(Keys(c.Keys));
    a->setEnabled(false);
    // The action is written into the Commands member that the row names. Code elsewhere reaches
    // the action only through that member.
    Commands.*c.Slot = a;
    return a;
  };
  auto makeAction = [this, &command](QMenu* menu, const TCommand& c) {
    if (!c.Slot) {
      menu->addSeparator();
      return;
    }
    // The submenu's own menuAction also goes through command. This disables it, stores it in the
    // row's Slot and gives it the row's keys, such as Ctrl+F6 for Save play in SQL.
    if (c.Submenu) {
      QMenu* sub = menu->addMenu(QString::fromUtf8(c.Caption));
      sub->setObjectName(QLatin1String(c.Name));
      // The submenu is stored before its items are made, so Menus holds it by the time the loop
      // below runs.
      Menus.*c.Submenu = sub;
      command(sub->menuAction(), c);
      for (const TSubCommand& s : kSub) {
        if (s.Parent != c.Submenu) continue;
        // The keys work while the submenu is closed.
        addAction(command(sub->addAction(QString::fromUtf8(s.Item.Caption)), s.Item));
      }
      return;
    }
    // The action is also added to the window, not only to the menu, so its keys work while the
    // menu is closed.
    addAction(command(menu->addAction(QString::fromUtf8(c.Caption)), c));
  };

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  Menus.File1 = file;
  for (const TCommand& c : kFile) makeAction(file, c);
  // This needs Menus.Openrecentbridgefile1, which the kFile loop above fills in, so it must stay
  // after that loop. Each entry starts as "--" with the object name F0, F1 and so on, and only the
  // first gets Ctrl+M.
  for (size_t i = 0; i < Commands.RecentFiles.size(); ++i) {
    QAction* item = Menus.Openrecentbridgefile1->addAction(QStringLiteral("--"));
    item->setObjectName(QStringLiteral("F%1").arg(i));
    if (i == 0) item->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    item->setEnabled(false);
    addAction(item);
    Commands.RecentFiles[i] = item;
  }
  QMenu* deal = bar->addMenu(QStringLiteral("D&eal"));
  deal->setObjectName(QStringLiteral("Deal1"));
  Menus.Deal1 = deal;
  for (const TCommand& c : kDeal) makeAction(deal, c);
  // These actions belong to the window and sit on the bar itself rather than in a menu. They go
  // through command like every other entry, so they start disabled.
  for (const TCommand& c : kTop) {
    QAction* a = command(new QAction(QString::fromUtf8(c.Caption), this), c);
    addAction(a);
    bar->addAction(a);
  }
  CreateLanguageMenu();
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  Menus.Help1 = help;
  for (const TCommand& c : kHelp) makeAction(help, c);

  // Closing the window is the program's end; it needs nothing that is still missing.
  connect(Commands.Exit1, &QAction::triggered, this, &QWidget::close);
  // This runs last, once every action and menu made above exists.
  RetranslateDesign();
}
