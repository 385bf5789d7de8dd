// The parts of the help pages that the program itself knows: the table of keyboard
// shortcuts of each window, taken from the window's own menus, so that a page cannot
// name a key the window no longer has; and pictures of the windows.
//
//   help_pages --check HELPFOLDER    exit 1 (and name the page) when a table differs
//   help_pages --write HELPFOLDER    rewrite the tables in place
//   help_pages --pictures HELPFOLDER DEALFILE [TEAMFILE [TOTALSFILE]]   pictures of the windows (under
//                                    xvfb-run); TEAMFILE holds a team match, TOTALSFILE a
//                                    total score table
//   help_pages --open PROGRAMFOLDER  each window's help key opens the page of its topic
//                                    from the help/ folder beside the program
//   help_pages --view PAGE OUT.png   the page as a plain HTML viewer shows it
//
// A page asks for the table of a window with the two marker comments
//   <!-- keys:FormName -->  ...  <!-- /keys -->
// where FormName is the window's objectName(); everything between them is generated.
#include "core/bridge_types.h"
#include "core/help_topics.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/user_feedback.h"
#include "deals/dd_completion.h"
#include "deals/deal_db.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_list.h"
#include "deals/open_deal_file.h"
#include "mainwindow/about_dialog.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/comment_form.h"
#include "mainwindow/jump_dialog.h"
#include "mainwindow/merge_dialog.h"
#include "mainwindow/new_contract.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/player_table_form.h"
#include "mainwindow/solver.h"
#include "platform/shell_open.h"
#include "reports/filter_report.h"
#include "reports/print_form.h"
#include "reports/score_board.h"
#include "reports/team_score_card.h"
#include "reports/tot_score_table_form.h"
#include "sources/cust_dealer.h"
#include "sources/download_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

// A few deals with invented players: enough for every window to have something to
// show, and nothing that names a real person.
const char* kSampleDeals =
    "[Event \"Help Club Pairs\"]\n[Site \"Club\"]\n[Date \"2024.05.17\"]\n[Board \"1\"]\n"
    "[West \"Wendy West\"]\n[North \"Nora North\"]\n[East \"Eric East\"]\n[South \"Sam South\"]\n"
    "[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Scoring \"MP\"]\n[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n[Score \"NS 420\"]\n"
    "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S Pass\nPass Pass\n\n"
    "[Event \"Help Club Pairs\"]\n[Site \"Club\"]\n[Date \"2024.05.17\"]\n[Board \"2\"]\n"
    "[West \"Wendy West\"]\n[North \"Nora North\"]\n[East \"Eric East\"]\n[South \"Sam South\"]\n"
    "[Dealer \"E\"]\n[Vulnerable \"NS\"]\n"
    "[Deal \"E:K52.AQ7.J842.Q93 AJ9.KJ64.AK5.J82 Q873.T85.QT7.K64 T64.932.963.AT75\"]\n"
    "[Scoring \"MP\"]\n[Declarer \"S\"]\n[Contract \"3NT\"]\n[Result \"9\"]\n[Score \"NS 600\"]\n"
    "[Auction \"E\"]\nPass Pass 1D Pass\n1H Pass 3NT Pass\nPass Pass\n";

struct TKeyRow {
  QString Command;
  QString Keys;
};

QString Plain(QString caption) {
  // The recent-file entries are named after the files at run time.
  if (caption == u"--") return QStringLiteral("(the most recent file)");
  caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString KeysText(const QList<QKeySequence>& keys) {
  QStringList parts;
  for (const QKeySequence& k : keys) parts << k.toString(QKeySequence::PortableText);
  return parts.join(QStringLiteral(", "));
}

// Menu commands in menu order with their keys; Path is the chain of menu captions.
void CollectMenu(const QList<QAction*>& actions, const QString& path, std::vector<TKeyRow>& rows) {
  for (QAction* a : actions) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const QString name = path.isEmpty() ? Plain(a->text()) : path + QStringLiteral(" > ") + Plain(a->text());
    if (!a->shortcuts().isEmpty()) rows.push_back({name, KeysText(a->shortcuts())});
    if (QMenu* sub = a->menu()) CollectMenu(sub->actions(), name, rows);
  }
}

std::vector<TKeyRow> KeyRows(QWidget& window) {
  std::vector<TKeyRow> rows;
  QMenuBar* bar = window.findChild<QMenuBar*>();
  if (bar) CollectMenu(bar->actions(), QString(), rows);
  // Commands that sit on the window without a menu still have keys.
  for (QAction* a : window.actions()) {
    if (a->shortcuts().isEmpty() || !a->isVisible()) continue;
    if (bar && !a->associatedObjects().isEmpty()) {
      bool inMenu = false;
      for (QObject* o : a->associatedObjects())
        if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o)) inMenu = true;
      if (inMenu) continue;
    }
    rows.push_back({Plain(a->text()), KeysText(a->shortcuts())});
  }
  return rows;
}

QString EscapeHtml(const QString& text) { return text.toHtmlEscaped(); }

QString TableHtml(const std::vector<TKeyRow>& rows) {
  QString html = QStringLiteral("\n<table class=\"keys\">\n<tr><th>Command</th><th>Keys</th></tr>\n");
  for (const TKeyRow& r : rows)
    html += QStringLiteral("<tr><td>%1</td><td><kbd>%2</kbd></td></tr>\n")
                .arg(EscapeHtml(r.Command),
                     EscapeHtml(r.Keys).replace(QStringLiteral(", "), QStringLiteral("</kbd>, <kbd>")));
  html += QStringLiteral("</table>\n");
  return html;
}

// The windows whose keys the pages show, made on demand; each lives until the end.
class TWindows {
 public:
  TWindows(const QString& work, const QString& dealFile) : work_(work), dealFile_(dealFile) {}
  ~TWindows() {
    windows_.clear();
    solver_.reset();
    DealFile = nullptr;
    file_.reset();
  }

  QWidget* Get(const QString& name) {
    auto found = windows_.find(name);
    if (found != windows_.end()) return found->second.get();
    std::unique_ptr<QWidget> made = Make(name);
    QWidget* raw = made.get();
    if (raw) windows_.emplace(name, std::move(made));
    return raw;
  }

  TSolver* Solver() {
    if (!solver_) {
      solver_ = std::make_unique<TSolver>();
      Options.AskFileEXT = false;
    }
    return solver_.get();
  }

  TBridgeINI* File() {
    if (file_) return file_.get();
    // A copy: opening a PBN file writes its deal file beside it.
    const QString pbn =
        work_ + QStringLiteral("/") +
        (dealFile_.isEmpty() ? QStringLiteral("help club.pbn") : QFileInfo(dealFile_).fileName());
    if (dealFile_.isEmpty()) {
      QFile out(pbn);
      if (!out.open(QIODevice::WriteOnly)) return nullptr;
      out.write(kSampleDeals);
    } else if (!QFile::copy(dealFile_, pbn)) {
      return nullptr;
    }
    FixedPlayerName = QStringLiteral("Sam South");
    file_ = std::make_unique<TBridgeINI>(pbn, false);
    if (!file_->IsValid()) return nullptr;
    if (!file_->TableExists(QStringLiteral("Player"))) {
      // As the program does for a new file: the double-dummy tables first, then the
      // statistics of the bottom player.
      CompleteDDResults(*file_);
      TPlayerTableForm form(*file_);
      form.exec();
    }
    file_->DealListSQL.Reset();
    file_->CurrentID = QStringLiteral("1");
    list_.Load(file_->Connection, QStringLiteral("SELECT ID,Date,Deal FROM Game ORDER BY ID ASC"));
    return file_.get();
  }

 private:
  std::unique_ptr<QWidget> Make(const QString& name) {
    if (name == u"GetDDOptions") return std::make_unique<TGetDDOptions>();
    if (name == u"AboutBox") return std::make_unique<TAboutBox>();
    if (name == u"TotScoreTableForm") return std::make_unique<TTotScoreTableForm>();
    if (name == u"CommentForm") return std::make_unique<TCommentForm>(nullptr);
    if (name == u"CustDealer") return std::make_unique<TCustDealer>(nullptr, rng_);
    if (name == u"TeamScoreCard") return std::make_unique<TTeamScoreCard>();
    if (name == u"BBOForm") return std::make_unique<TBBOForm>();
    TBridgeINI* file = File();
    if (!file) return nullptr;
    if (name == u"ScoreBoard") return std::make_unique<TScoreBoard>(*file);
    if (name == u"PrintForm") return std::make_unique<TPrintForm>(*file, list_, 1);
    if (name == u"GetFixedPlayer") return std::make_unique<TGetFixedPlayer>(*file);
    if (name == u"FilterReport") return std::make_unique<TFilterReport>(*file);
    if (name == u"JumpForm") return std::make_unique<TJumpForm>(*file);
    // The deal the main window shows, when it shows one.
    if (name == u"NewContract")
      return std::make_unique<TNewContract>(DealFile ? DealFile->CurrentGame : file->CurrentGame);
    if (name == u"NewFilename") {
      // Two files to merge: the deal file and a copy of it under another name.
      const QString copy = work_ + QStringLiteral("/help club june.sql");
      QFile::remove(copy);
      file->Commit();
      if (!QFile::copy(file->FullName, copy)) return nullptr;
      auto dialog = std::make_unique<TNewFilename>();
      dialog->SelectedFiles = {file->FullName, copy};
      if (!dialog->FormShow()) return nullptr;
      return dialog;
    }
    return nullptr;
  }

  QString work_;
  QString dealFile_;
  std::mt19937 rng_{1};
  std::unique_ptr<TBridgeINI> file_;
  TDealList list_;
  std::unique_ptr<TSolver> solver_;
  std::map<QString, std::unique_ptr<QWidget>> windows_;
};

QWidget* WindowNamed(TWindows& windows, const QString& name) {
  if (name == u"Solver") return windows.Solver();
  return windows.Get(name);
}

// The page with every marked table as the program makes it; Unknown collects the
// form names that no window answers to.
QString Regenerated(const QString& page, TWindows& windows, QStringList& unknown) {
  static const QRegularExpression marker(
      QStringLiteral("(<!-- keys:([A-Za-z0-9_]+) -->)(.*?)(<!-- /keys -->)"),
      QRegularExpression::DotMatchesEverythingOption);
  QString result;
  qsizetype at = 0;
  auto it = marker.globalMatch(page);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    result += page.mid(at, m.capturedStart() - at);
    QWidget* window = WindowNamed(windows, m.captured(2));
    if (!window) {
      unknown << m.captured(2);
      result += m.captured(0);
    } else {
      result += m.captured(1) + TableHtml(KeyRows(*window)) + m.captured(4);
    }
    at = m.capturedEnd();
  }
  return result + page.mid(at);
}

int KeyTables(const QString& folder, bool write, TWindows& windows) {
  int differing = 0;
  QDirIterator pages(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
  QStringList names;
  while (pages.hasNext()) names << pages.next();
  names.sort();
  for (const QString& name : names) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
      return 2;
    }
    const QString page = QString::fromUtf8(file.readAll());
    file.close();
    QStringList unknown;
    const QString made = Regenerated(page, windows, unknown);
    for (const QString& u : unknown) {
      std::fprintf(stderr, "%s: no window named %s\n", qPrintable(name), qPrintable(u));
      ++differing;
    }
    if (made == page) continue;
    if (write) {
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(made.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        return 2;
      }
      std::printf("rewrote %s\n", qPrintable(name));
    } else {
      std::fprintf(stderr, "%s: its table of keys differs from the window's menus; run help_pages --write\n",
                   qPrintable(name));
      ++differing;
    }
  }
  return differing == 0 ? 0 : 1;
}

// Lets the window settle: layout, pending paints and the solver's answers, which come
// from a worker thread.
void Settle(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  } while (timer.elapsed() < milliseconds);
}

bool Save(QWidget& window, const QString& file) {
  Settle(300);
  const bool saved = window.grab().save(file, "PNG");
  std::printf("%s%s\n", qPrintable(file), saved ? "" : " NOT WRITTEN");
  return saved;
}

bool SavePicture(QWidget& window, const QString& file, QSize size = {}) {
  window.show();
  if (size.isValid()) window.resize(size);
  const bool saved = Save(window, file);
  window.hide();
  return saved;
}

// The main window in play (two cards out, the numbers on the next player's cards), with
// the double-dummy table, and its comment window with the notes of a deal with an alert.
bool SolverPictures(TSolver& solver, const QString& dealFile, const QString& out) {
  solver.show();
  solver.resize(941, 633 + solver.menuBar()->height());
  Settle(300);
  if (!solver.OpenDealFile(dealFile) || !solver.ShowGame(QStringLiteral("1"))) return false;
  Settle(1500);
  // Two cards as they were played, then the numbers on the next player's cards.
  for (int i = 0; i < 2; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    QApplication::sendEvent(&solver, &press);
    QApplication::sendEvent(&solver, &release);
    Settle(1500);
  }
  bool ok = Save(solver, out + QStringLiteral("/play_numbers.png"));
  solver.ShowGame(QStringLiteral("1"));
  Settle(1000);
  solver.ShowDDTable();
  Settle(1000);
  ok = Save(solver, out + QStringLiteral("/dd_table.png")) && ok;
  solver.ShowDDTable();
  solver.ShowGame(QStringLiteral("2"));
  Settle(1000);
  if (CommentForm) {
    CommentForm->show();
    CommentForm->resize(420, 260);
    ok = Save(*CommentForm, out + QStringLiteral("/comments.png")) && ok;
    CommentForm->hide();
  } else {
    ok = false;
  }
  return ok;
}

int Pictures(const QString& folder, const QString& dealFile, const QString& teamFile,
             const QString& totalsFile, TWindows& windows) {
  const QString out = folder + QStringLiteral("/QuorbelHelp/pictures");
  QDir().mkpath(out);
  // The main window loads the solver library, which completing the file's double-dummy
  // tables needs.
  windows.Solver();
  TBridgeINI* file = windows.File();
  bool ok = !dealFile.isEmpty() && file && SolverPictures(*windows.Solver(), file->FullName, out);
  windows.Solver()->hide();
  const struct {
    const char* Form;
    const char* File;
    QSize Size;
  } shots[] = {
      {"GetDDOptions", "options.png", {}},
      {"AboutBox", "about.png", {}},
      {"ScoreBoard", "scoreboard.png", {1200, 420}},
      {"PrintForm", "formatter.png", {760, 560}},
      {"GetFixedPlayer", "bottom_player.png", {}},
      {"CustDealer", "custom_dealer.png", {}},
      {"FilterReport", "filter_report.png", {}},
      {"BBOForm", "download.png", {952, 700}},
      {"JumpForm", "jump.png", {}},
      {"NewFilename", "merge.png", {}},
      {"NewContract", "new_contract.png", {}},
  };
  for (const auto& s : shots) {
    QWidget* w = windows.Get(QLatin1String(s.Form));
    if (!w) {
      std::fprintf(stderr, "no window %s\n", s.Form);
      ok = false;
      continue;
    }
    ok = SavePicture(*w, out + QLatin1Char('/') + QLatin1String(s.File), s.Size) && ok;
  }
  // The team score card reads the file the main window has open.
  if (!teamFile.isEmpty()) {
    TSolver* solver = windows.Solver();
    if (solver->OpenDealFile(teamFile)) {
      TTeamScoreCard card;
      card.show();
      card.resize(1100, 420);
      Settle(300);
      // The deal shown belongs to no match until one is picked from the menu.
      if (auto* matches = card.findChild<QMenu*>(QStringLiteral("SelectMatch"));
          matches && !matches->actions().isEmpty())
        matches->actions().constFirst()->trigger();
      ok = Save(card, out + QStringLiteral("/team_score_card.png")) && ok;
      card.hide();
    } else {
      ok = false;
    }
  }
  // The total score table reads the ranking of the file the main window has open.
  if (!totalsFile.isEmpty()) {
    if (windows.Solver()->OpenDealFile(totalsFile)) {
      TTotScoreTableForm table;
      ok = SavePicture(table, out + QStringLiteral("/total_scores.png"), {560, 220}) && ok;
    } else {
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

// Each window's own way to its help: the key or command a user takes, and the page it
// must open. Windows whose help is a command without a key trigger the command.
struct THelpWay {
  const char* Form;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  const char* Command;  // objectName of an action or button, when there is no key
};
constexpr THelpWay kHelpWays[] = {
    {"Solver", Qt::Key_H, Qt::ControlModifier, nullptr},
    {"GetDDOptions", Qt::Key_F1, Qt::NoModifier, nullptr},
    {"AboutBox", Qt::Key_F1, Qt::NoModifier, nullptr},
    {"ScoreBoard", Qt::Key_H, Qt::ControlModifier, nullptr},
    {"FilterReport", Qt::Key_F1, Qt::NoModifier, nullptr},
    {"TeamScoreCard", Qt::Key_F1, Qt::NoModifier, nullptr},
    {"CustDealer", Qt::Key_F5, Qt::NoModifier, nullptr},
    {"CommentForm", Qt::Key_unknown, Qt::NoModifier, "HelpMenu"},
    {"BBOForm", Qt::Key_unknown, Qt::NoModifier, "HelpButton"},
};

// Presses each window's help key (or runs its help command) with the program's folder
// set to Folder, and checks that the page of the window's topic opened and exists.
int HelpWays(const QString& folder, TWindows& windows) {
  ProgramFolder = QDir(folder).absolutePath();
  QList<QUrl> opened;
  platform::SetUrlOpener([&opened](const QUrl& url) {
    opened << url;
    return true;
  });
  int faults = 0;
  QSet<QString> covered;
  for (const THelpWay& way : kHelpWays) {
    const QString form = QLatin1String(way.Form);
    covered << form;
    QWidget* window = WindowNamed(windows, form);
    if (!window) {
      std::fprintf(stderr, "%s: no such window\n", way.Form);
      ++faults;
      continue;
    }
    window->show();
    window->activateWindow();
    // Offscreen windows are exposed at once; under a display the keys wait for it.
    static_cast<void>(QTest::qWaitForWindowExposed(window, 2000));
    opened.clear();
    if (way.Command) {
      if (auto* action = window->findChild<QAction*>(QLatin1String(way.Command)))
        action->trigger();
      else if (auto* button = window->findChild<QAbstractButton*>(QLatin1String(way.Command)))
        button->click();
    } else {
      QTest::keyClick(window, way.Key, way.Modifiers);
    }
    QApplication::processEvents();
    const THelpTopic topic = HelpTopicOf(form);
    const QString page = ProgramFolder + QStringLiteral("/help/") + topic.Book + QLatin1Char('/') +
                         QString::number(topic.Context) + QStringLiteral(".html");
    if (opened.size() != 1 || opened.constFirst() != QUrl::fromLocalFile(page)) {
      std::fprintf(stderr, "%s: its help opened %s, not %s\n", way.Form,
                   qPrintable(opened.isEmpty() ? QStringLiteral("nothing") : opened.constFirst().toString()),
                   qPrintable(page));
      ++faults;
    } else if (!QFileInfo(page).isFile()) {
      std::fprintf(stderr, "%s: %s is missing\n", way.Form, qPrintable(page));
      ++faults;
    } else {
      std::printf("%s: %s\n", way.Form, qPrintable(page));
    }
    window->hide();
  }
  // A window with a topic of its own must have a way to it here.
  for (const THelpTopic& topic : HelpTopics()) {
    if (covered.contains(topic.FormName)) continue;
    std::fprintf(stderr, "%s: has a help topic but no way to it is checked\n", qPrintable(topic.FormName));
    ++faults;
  }
  platform::SetUrlOpener({});
  return faults == 0 ? 0 : 1;
}

// A page as a plain HTML viewer shows it (Qt's own rich text), for a person to look at
// whether it reads well and its pictures are there.
int ViewPage(const QString& page, const QString& picture) {
  QTextBrowser view;
  view.resize(900, 1400);
  view.setSource(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
  view.show();
  Settle(200);
  return view.grab().save(picture, "PNG") ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  InitCoreModules();
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  // The main window reads the program's switches from the command line; these are
  // none of them.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (args.size() < 2) {
    std::fprintf(stderr,
                 "usage: help_pages --check|--write HELPFOLDER | --pictures HELPFOLDER DEALFILE | "
                 "--open PROGRAMFOLDER\n");
    return 2;
  }
  // The windows read and write settings: never the user's own.
  QStandardPaths::setTestModeEnabled(true);
  RecordingFeedback feedback;
  SetFeedback(&feedback);
  QTemporaryDir work;
  if (!work.isValid()) return 2;
  DataFolder = work.path();
  int status;
  {
    TWindows windows(work.path(), args[0] == u"--pictures" ? args.value(2) : QString());
    if (args[0] == u"--pictures")
      status = Pictures(args[1], args.value(2), args.value(3), args.value(4), windows);
    else if (args[0] == u"--view")
      status = ViewPage(args[1], args.value(2));
    else if (args[0] == u"--open")
      status = HelpWays(args[1], windows);
    else if (args[0] == u"--check" || args[0] == u"--write")
      status = KeyTables(args[1], args[0] == u"--write", windows);
    else
      status = 2;
  }
  SetFeedback(nullptr);
  return status;
}
