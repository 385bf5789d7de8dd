// Every window in every language of the catalogues: a text a user can see that is still
// the English one fails, whether the window was open when the language changed or was
// opened afterwards. A text may stay English only where the language's catalogue keeps
// it so (its translation equals the English) or where it is listed once below.
#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/tab_strip.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/progress_feedback.h"
#include "core/recording_feedback.h"
#include "core/pdf_printer_error.h"
#include "core/screen_helpers.h"
#include "core/scripted_file_dialogs.h"
#include "core/translations.h"
#include "deals/dds_binding.h"
#include "deals/deal_file_globals.h"
#include "deals/deal_list.h"
#include "deals/filter_storage.h"
#include "deals/lead_classes.h"
#include "deals/merge_files.h"
#include "deals/open_deal_file.h"
#include "deals/player_table.h"
#include "deals/save_deals.h"
#include "deals/sqlite_db.h"
#include "mainwindow/about_dialog.h"
#include "mainwindow/bottom_player_dialog.h"
#include "mainwindow/comment_form.h"
#include "mainwindow/jump_dialog.h"
#include "mainwindow/languages.h"
#include "mainwindow/merge_dialog.h"
#include "mainwindow/new_contract.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/player_table_form.h"
#include "mainwindow/solver.h"
#include "mainwindow/version_dialogs.h"
#include "platform/pdf_printer.h"
#include "reports/filter_report.h"
#include "reports/print_form.h"
#include "reports/score_board.h"
#include "reports/team_score_card.h"
#include "reports/tot_score_table_form.h"
#include "sources/alert_form.h"
#include "sources/cust_dealer.h"
#include "sources/download_window.h"
#include "controls/panel_button.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

// Texts that are the same in every language: names and file names of the fixture,
// abbreviations every bridge player reads as they are, the program's name.
const std::set<QString>& SameInEveryLanguage() {
  static const std::set<QString> texts{
      QStringLiteral("Quorbel"), QStringLiteral("IMP"), QStringLiteral("IMPs"), QStringLiteral("PBN"),
      QStringLiteral("LIN"),     QStringLiteral("SQL"), QStringLiteral("BBO"),  QStringLiteral("HCP"),
      QStringLiteral("DD"),      QStringLiteral("OK"),  QStringLiteral("ZAR"),  QStringLiteral("MP"),
      QStringLiteral("MPs"),     QStringLiteral("PDF"), QStringLiteral("CSV"),  QStringLiteral("HTML"),
      QStringLiteral("LTC"),     QStringLiteral("UTC"),
  };
  return texts;
}

// Texts of the fixture deal file, the same in every language: the players' names, the
// file's name, its event and site, the results service's name. (The column names of the event's score
// table are the file's too: the main window's score grid titles are not looked at.)
const std::set<QString>& FixtureData() {
  static const std::set<QString> texts{
      QStringLiteral("Åsa Ørn"),    QStringLiteral("C:\\Bridge\\"),
      QStringLiteral("Zoë \\ Ann"), QStringLiteral("O'Brien \"Bob\""),
      QStringLiteral("rules"),      QStringLiteral("Club \"Night\" \\ Pairs"),
      QStringLiteral("Town Hall"),  QStringLiteral("ACBL Live"),
  };
  return texts;
}

// What is left of a text when the parts that may stay English are taken out: suit
// marks, and each of Same standing as a whole (not inside a longer word).
QString Residue(QString Text, const std::set<QString>& Same) {
  static const QRegularExpression suitMark(QStringLiteral("![CDHSNcdhsn]"));
  Text.remove(suitMark);
  Text.remove(ProgramVersion);
  std::vector<QString> parts(Same.begin(), Same.end());
  std::sort(parts.begin(), parts.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& part : parts) {
    if (part.isEmpty() || !Text.contains(part)) continue;
    const QRegularExpression whole(QStringLiteral("(?<!\\p{L})") + QRegularExpression::escape(part) +
                                   QStringLiteral("(?!\\p{L})"));
    Text.remove(whole);
  }
  return Text;
}

// Where the open deal file and the windows' owner come from.
struct TFixture {
  TSolver* Main = nullptr;
  TBridgeINI* File = nullptr;
  TDealList* List = nullptr;
  std::mt19937* Rng = nullptr;
};

// Every window of the program, made as its command makes it. The one list of windows
// the language check walks.
struct TWindowEntry {
  const char* Name;
  std::function<std::unique_ptr<QWidget>(TFixture&)> Make;
};

const std::vector<TWindowEntry>& Windows() {
  static const std::vector<TWindowEntry> windows{
      {"about", [](TFixture& f) { return std::make_unique<TAboutBox>(f.Main); }},
      {"jump", [](TFixture& f) { return std::make_unique<TJumpForm>(*f.File, f.Main); }},
      {"new_contract",
       [](TFixture& f) { return std::make_unique<TNewContract>(f.File->CurrentGame, f.Main); }},
      {"options", [](TFixture& f) { return std::make_unique<TGetDDOptions>(f.Main); }},
      {"bottom_player", [](TFixture& f) { return std::make_unique<TGetFixedPlayer>(*f.File, f.Main); }},
      {"merge",
       [](TFixture& f) {
         auto d = std::make_unique<TNewFilename>(f.Main);
         d->SelectedFiles = {f.File->FullName};
         d->FormShow();
         return d;
       }},
      {"player_table", [](TFixture& f) { return std::make_unique<TPlayerTableForm>(*f.File, f.Main); }},
      {"new_version", [](TFixture& f) { return std::make_unique<TNewVersionForm>(f.Main); }},
      {"translate", [](TFixture& f) { return std::make_unique<TTranslateForm>(f.Main); }},
      {"comment", [](TFixture& f) { return std::make_unique<TCommentForm>(f.Main); }},
      {"custom_dealer", [](TFixture& f) { return std::make_unique<TCustDealer>(f.Main, *f.Rng); }},
      {"alerts", [](TFixture& f) { return std::make_unique<TAlertForm>(f.Main); }},
      {"download", [](TFixture& f) { return std::make_unique<TBBOForm>(f.Main); }},
      {"scoreboard", [](TFixture& f) { return std::make_unique<TScoreBoard>(*f.File, f.Main); }},
      {"filter_report", [](TFixture& f) { return std::make_unique<TFilterReport>(*f.File, f.Main); }},
      {"team_score_card", [](TFixture& f) { return std::make_unique<TTeamScoreCard>(f.Main); }},
      {"total_score_table", [](TFixture& f) { return std::make_unique<TTotScoreTableForm>(f.Main); }},
      {"formatter", [](TFixture& f) { return std::make_unique<TPrintForm>(*f.File, *f.List, 25, f.Main); }},
      {"print_options", [](TFixture& f) { return std::make_unique<TPrintOptionsForm>(f.Main); }},
  };
  return windows;
}

// Windows whose texts are still on their way to the table: the check runs, and its
// findings are shown with the test skipped. A listed window that passes fails, so that
// it is taken off the list.
const std::set<std::string>& NotYetTranslated() {
  static const std::set<std::string> windows{};
  return windows;
}

// A text as the user reads it: no accelerator marks, no markup, no outer blanks.
QString Plain(QString text) {
  if (Qt::mightBeRichText(text)) text = QTextDocumentFragment::fromHtml(text).toPlainText();
  text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
  text.replace(QStringLiteral("&&"), QStringLiteral("&"));
  return text.simplified();
}

// Whether a text has words at all: numbers, marks and single letters are no language's.
bool HasWords(const QString& text) {
  static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
  return word.match(text).hasMatch();
}

// Every text of Window a user can see, each with where it is.
std::multimap<QString, QString> VisibleTexts(QWidget* Window) {
  std::multimap<QString, QString> texts;
  auto add = [&texts](const QString& text, const QString& where) {
    const QString plain = Plain(text);
    if (HasWords(plain)) texts.emplace(plain, where);
  };
  auto shown = [Window](QWidget* w) { return w == Window || w->isVisibleTo(Window); };
  add(Window->windowTitle(), QStringLiteral("title"));
  for (QWidget* w : Window->findChildren<QWidget*>()) {
    if (!shown(w)) continue;
    const QString where = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    if (!w->toolTip().isEmpty()) add(w->toolTip(), where + QStringLiteral(" hint"));
    if (auto* label = qobject_cast<QLabel*>(w)) add(label->text(), where);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) add(button->text(), where);
    if (auto* group = qobject_cast<QGroupBox*>(w)) add(group->title(), where);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) add(edit->placeholderText(), where);
    if (auto* combo = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < combo->count(); ++i) add(combo->itemText(i), where + QStringLiteral(" item"));
    if (auto* tabs = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i), where + QStringLiteral(" tab"));
    if (auto* strip = qobject_cast<TTabStrip*>(w))
      for (int i = 0; i < strip->TabCount(); ++i)
        add(strip->GetTabData(i)->Caption, where + QStringLiteral(" tab"));
    if (auto* grid = qobject_cast<TBridgeGrid*>(w)) {
      if (qobject_cast<TSolver*>(Window) && grid->objectName() == QStringLiteral("ScoreGrid")) continue;
      // Title rows and fixed columns; the cells below them are the data.
      for (int row = 0; row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
          if (row < grid->FixedRows() || col < grid->FixedCols())
            add(grid->Cells(col, row), where + QStringLiteral(" title"));
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
      QAbstractItemModel* model = view->model();
      for (int col = 0; col < model->columnCount(); ++col)
        add(model->headerData(col, Qt::Horizontal).toString(), where + QStringLiteral(" header"));
    }
    if (auto* menu = qobject_cast<QMenu*>(w)) add(menu->title(), where);
  }
  // Commands: of menus (shown or not: their items show when opened) and of the window.
  for (QAction* a : Window->findChildren<QAction*>()) {
    if (!a->isVisible() || a->isSeparator()) continue;
    add(a->text(), QStringLiteral("command ") + a->objectName());
    if (!a->toolTip().isEmpty() && a->toolTip() != Plain(a->text()))
      add(a->toolTip(), QStringLiteral("command hint ") + a->objectName());
  }
  return texts;
}

// The catalogue languages with a menu item: every one but the two Englishes.
std::vector<TLanguageMenuItem> CatalogueLanguages() {
  std::vector<TLanguageMenuItem> languages;
  for (const TLanguageMenuItem& item : LanguageMenuItems())
    if (item.Language != 0 && item.Language != 6) languages.push_back(item);
  return languages;
}

// The English texts the catalogue of the language in force keeps unchanged.
std::set<QString> KeptEnglish() {
  std::set<QString> kept;
  const TTextCatalogue* catalogue = CurrentCatalogue();
  if (!catalogue) return kept;
  for (const TTextEntry& entry : EnglishTexts()) {
    const QString english = QString::fromUtf8(entry.English);
    if (catalogue->Lookup(QString::fromLatin1(entry.Id)) == english) kept.insert(Plain(english));
  }
  return kept;
}

class EveryLanguage : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    ASSERT_TRUE(dir_->isValid());
    feedback_ = new RecordingFeedback;
    SetFeedback(feedback_);
    oldData_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir_->filePath(QStringLiteral("data")).toUtf8());
    // The catalogues as the program finds them in the user's data folder.
    const QString target = dir_->filePath(QStringLiteral("data/Quorbel/languages"));
    QDir().mkpath(target);
    const QDir source(QStringLiteral(QUORBEL_FIXTURES "/../../languages"));
    for (const QString& po : source.entryList({QStringLiteral("*.po")}))
      ASSERT_TRUE(QFile::copy(source.filePath(po), target + u'/' + po));
    main_ = new TSolver;
    ASSERT_FALSE(main_->StartupFailed);
    const QString pbn = dir_->filePath(QStringLiteral("rules.pbn"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("writer/writer_rules.pbn")), pbn));
    ASSERT_TRUE(main_->OpenDealFile(pbn));
    ASSERT_NE(DealFile, nullptr);
    if (!DealFile->TableExists(QStringLiteral("Player"))) {
      ASSERT_EQ(BuildPlayerTable(*DealFile), TBuildResult::Done);
    }
    list_ = new TDealList;
    ASSERT_TRUE(list_->LoadAllGames(DealFile->Connection));
    // The declarer drawn at the bottom: the windows name that seat with a word.
    Options.BottomSeat = 5;
  }
  static void TearDownTestSuite() {
    if (main_) main_->LanguageClick(0);
    delete main_;
    main_ = nullptr;
    delete list_;
    list_ = nullptr;
    qputenv("XDG_DATA_HOME", oldData_);
    SetFeedback(nullptr);
    delete feedback_;
    delete dir_;
  }

  // Chooses the language from the main window's Language menu, as the user does.
  static void Choose(const char* ObjectName) {
    QAction* item = main_->menuBar()->findChild<QAction*>(QLatin1String(ObjectName));
    ASSERT_NE(item, nullptr) << ObjectName;
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
  }

  // The texts of Window that are still English, each with where it is shown.
  static QStringList StillEnglish(QWidget* Window, const std::multimap<QString, QString>& English,
                                  const std::set<QString>& Kept) {
    QStringList found;
    const auto texts = VisibleTexts(Window);
    std::set<QString> same = Kept;
    same.insert(SameInEveryLanguage().begin(), SameInEveryLanguage().end());
    same.insert(FixtureData().begin(), FixtureData().end());
    // Month names the language writes as English does (German "August").
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (int month = 1; month <= 12; ++month)
      if (TextLocale().standaloneMonthName(month) == english.standaloneMonthName(month))
        same.insert(english.standaloneMonthName(month));
    for (auto it = texts.begin(); it != texts.end(); it = texts.upper_bound(it->first)) {
      if (!English.count(it->first) || !HasWords(Residue(it->first, same))) continue;
      found << QStringLiteral("\"%1\" (%2)").arg(it->first, it->second);
    }
    return found;
  }

  static QTemporaryDir* dir_;
  static RecordingFeedback* feedback_;
  static QByteArray oldData_;
  static TSolver* main_;
  static TDealList* list_;
};

QTemporaryDir* EveryLanguage::dir_ = nullptr;
RecordingFeedback* EveryLanguage::feedback_ = nullptr;
QByteArray EveryLanguage::oldData_;
TSolver* EveryLanguage::main_ = nullptr;
TDealList* EveryLanguage::list_ = nullptr;

std::vector<std::string> WindowNames() {
  std::vector<std::string> names{"main"};
  for (const TWindowEntry& w : Windows()) names.emplace_back(w.Name);
  return names;
}

}  // namespace

TEST_P(EveryLanguage, NoTextStaysEnglish) {
  std::mt19937 rng(7);
  TFixture fixture{main_, DealFile, list_, &rng};
  const std::string name = GetParam();
  const TWindowEntry* entry = nullptr;
  for (const TWindowEntry& w : Windows())
    if (name == w.Name) entry = &w;
  auto make = [&]() -> std::unique_ptr<QWidget> { return entry ? entry->Make(fixture) : nullptr; };

  Choose("MenuItem32");
  std::unique_ptr<QWidget> open = make();
  QWidget* openWindow = entry ? open.get() : main_;
  ASSERT_NE(openWindow, nullptr);
  auto english = VisibleTexts(openWindow);
  // A window made and shown, as its command shows it; it goes before any event is
  // handled, so that nothing it starts when shown (a build, a download) runs.
  auto shownTexts = [&make]() {
    std::unique_ptr<QWidget> fresh = make();
    fresh->show();
    auto texts = VisibleTexts(fresh.get());
    fresh->hide();
    return texts;
  };
  if (entry) english.merge(shownTexts());
  ASSERT_FALSE(english.empty());

  // Each text with the languages that leave it English.
  std::map<QString, QStringList> left;
  for (const TLanguageMenuItem& language : CatalogueLanguages()) {
    Choose(language.ObjectName);
    const QString code = LanguageCodes[size_t(language.Language)];
    const std::set<QString> kept = KeptEnglish();
    ASSERT_FALSE(CurrentCatalogue() == nullptr) << code.toStdString();
    for (const QString& text : StillEnglish(openWindow, english, kept))
      left[QStringLiteral("open: ") + text] << code;
    if (entry) {
      std::unique_ptr<QWidget> fresh = make();
      fresh->show();
      for (const QString& text : StillEnglish(fresh.get(), english, kept))
        left[QStringLiteral("new: ") + text] << code;
      fresh->hide();
    }
  }
  Choose("MenuItem32");
  QStringList report;
  for (const auto& [text, codes] : left) report << text + QStringLiteral(" in ") + codes.join(u' ');
  if (NotYetTranslated().count(name)) {
    EXPECT_FALSE(report.isEmpty()) << name
                                   << " passes now: take it off the list of windows not yet translated";
    if (!report.isEmpty())
      GTEST_SKIP() << report.size() << " texts still English in " << name << ":\n"
                   << report.join(u'\n').toStdString();
    return;
  }
  EXPECT_TRUE(report.isEmpty()) << report.size() << " texts stay English in " << name << ":\n"
                                << report.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryLanguage, ::testing::ValuesIn(WindowNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });


namespace {

// A progress that keeps every caption it was given; Esc is pressed for the user at a
// chosen position.
class CaptionProgress final : public ProgressFeedback {
 public:
  CaptionProgress() : previous_(&Progress()) { SetProgressFeedback(this); }
  ~CaptionProgress() override { SetProgressFeedback(previous_ == this ? nullptr : previous_); }
  void Start(int, const QString& caption) override {
    if (!caption.isEmpty()) captions << caption;
  }
  void SetProgress(int value) override {
    if (escapeAt >= 0 && value >= escapeAt) EscapePressed = true;
  }
  void Finish() override {}
  void ProcessEvents() override {}
  void SetBusy(bool) override {}
  int escapeAt = -1;
  QStringList captions;

 private:
  ProgressFeedback* previous_;
};

// What one run of a case showed the user: its messages, then its progress captions.
struct TShown {
  QStringList Texts;
};

// The folder the message cases write into, made anew for each run.
struct TMessageRun {
  TSolver* Main;
  QString Folder;
  RecordingFeedback* Feedback;
  ScriptedFileDialogs* Dialogs;
  CaptionProgress* Captions;
  TFixture* Fixture;
  QStringList* Captioned;  // texts of windows that put words of their own together
};

struct TMessageCase {
  const char* Name;
  std::function<void(TMessageRun&)> Run;
};

// Triggers a command of Window's menus, as the user does: only when it is enabled.
void TriggerCommand(QWidget* Window, const char* ObjectName) {
  QAction* a = Window->findChild<QAction*>(QLatin1String(ObjectName));
  ASSERT_NE(a, nullptr) << ObjectName;
  ASSERT_TRUE(a->isEnabled()) << ObjectName;
  a->trigger();
  QApplication::processEvents();
}

QString WriteTextFile(const QString& Name, const QByteArray& Bytes) {
  QFile f(Name);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
  return Name;
}

// The messages and progress captions the user meets, each reached as the user reaches
// it where a command leads there, else through the routine behind the command.
const std::vector<TMessageCase>& MessageCases() {
  static const std::vector<TMessageCase> cases{
      {"save_onto_the_open_file",
       [](TMessageRun& r) {
         r.Dialogs->QueueSave(DealFile->FullName);
         TriggerCommand(r.Main, "MenuItem16");
       }},
      {"append_to_a_file_that_holds_no_deals",
       [](TMessageRun& r) {
         r.Dialogs->QueueSave(WriteTextFile(r.Folder + QStringLiteral("/notes.sql"), "no deals"));
         r.Feedback->Script({false, true});  // not replaced: appended to
         TriggerCommand(r.Main, "MenuItem16");
       }},
      {"save_stopped_with_esc",
       [](TMessageRun& r) {
         r.Dialogs->QueueSave(r.Folder + QStringLiteral("/all.csv"));
         r.Captions->escapeAt = 1;
         TriggerCommand(r.Main, "SavetoCSV");
       }},
      {"save_of_no_games",
       [](TMessageRun&) {
         struct : TSaveTargetChooser {
           QString ChooseFile(const QString&, const QString&, const QString&, const QString&) override {
             return {};
           }
         } chooser;
         SaveDealsAs(*DealFile, chooser, ssListedGames, QString(), {}, QStringLiteral("DD"),
                     QStringLiteral(".sql"));
       }},
      {"leads_classified",
       [](TMessageRun&) {
         ASSERT_TRUE(DealFile->Connection.Execute(QStringLiteral("UPDATE Game SET Lead = ''")));
         ClassifyLeads(*DealFile);
       }},
      {"address_of_another_scheme",
       [](TMessageRun& r) {
         TBBOForm form(r.Main);
         form.show();
         auto* edit = form.findChild<QLineEdit*>(QStringLiteral("URLEdit"));
         ASSERT_NE(edit, nullptr);
         edit->setText(QStringLiteral("ftp://results.example/recap"));
         auto* button = form.findChild<QAbstractButton*>(QStringLiteral("ACBLRecapScores"));
         ASSERT_NE(button, nullptr);
         ASSERT_TRUE(button->isEnabled());
         button->click();
       }},
      {"bottom_seat_named_for_the_declarer",
       [](TMessageRun& r) {
         // The options dialog as its command opens it, with the declarer drawn at the bottom.
         TGetDDOptions options(r.Main);
         options.show();
         auto* label = options.findChild<QLabel*>(QStringLiteral("BottomPlayer"));
         ASSERT_NE(label, nullptr);
         *r.Captioned << label->text();
       }},
      {"bottom_player_kept_as_a_seat",
       [](TMessageRun& r) {
         // The file keeps a fixed seat under its English marker.
         const QString kept = FixedPlayerName;
         Options.BottomSeat = 4;
         FixedPlayerName = QStringLiteral("**South**");
         TGetDDOptions options(r.Main);
         options.show();
         auto* label = options.findChild<QLabel*>(QStringLiteral("BottomPlayer"));
         ASSERT_NE(label, nullptr);
         *r.Captioned << label->text();
         Options.BottomSeat = 5;
         FixedPlayerName = kept;
       }},
      {"save_into_a_missing_folder",
       [](TMessageRun& r) {
         r.Dialogs->QueueSave(r.Folder + QStringLiteral("/gone/deal.sql"));
         TriggerCommand(r.Main, "MenuItem16");
       }},
      {"solver_library_errors",
       [](TMessageRun&) {
         // Each code the library answers with, as the play and the tables report it.
         for (int code = 1; code <= 13; ++code) ShowSolverError(-code);
       }},
      {"pdf_output_not_written",
       [](TMessageRun& r) {
         platform::TPdfPrinter unwritable(r.Folder + QStringLiteral("/gone/page.pdf"));
         EXPECT_FALSE(unwritable.BeginDoc());
         platform::TPdfPrinter unnamed;
         EXPECT_FALSE(unnamed.BeginDoc());
         *r.Captioned << PdfPrinterError(unwritable) << PdfPrinterError(unnamed);
       }},
      {"merge_refused_by_the_file",
       [](TMessageRun& r) {
         // A deal file another program gave a rule that refuses new games.
         ASSERT_TRUE(DealFile->Commit());
         const QString base = r.Folder + QStringLiteral("/base.sql"), more = r.Folder + QStringLiteral("/more.sql");
         ASSERT_TRUE(QFile::copy(DealFile->FullName, base));
         ASSERT_TRUE(QFile::copy(DealFile->FullName, more));
         {
           SqlDatabase db(base, SqlDatabase::OpenMode::ReadWrite);
           ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Game BEGIN "
                                                 "SELECT RAISE(ABORT, 'no games may be added here'); END")) &&
                       db.Commit());
         }
         const TMergeFilesOutcome outcome = MergeDealFiles({base, more}, r.Folder + QStringLiteral("/merged.sql"));
         ASSERT_EQ(outcome.kind, TMergeFilesOutcome::Failed);
         *r.Captioned << Tr("texts.sb_unabletomerge").arg(QStringLiteral("merged.sql"), outcome.error);
       }},
      {"spreadsheet_of_another_type",
       [](TMessageRun& r) {
         TPrintForm form(*r.Fixture->File, *r.Fixture->List, 25, r.Main);
         form.show();
         r.Dialogs->QueueSave(r.Folder + QStringLiteral("/deals.txt"));
         TriggerCommand(&form, "CopyToXLS");
       }},
  };
  return cases;
}

// The English pieces of a text: its lines and the parts a caption joins with a dash or a
// colon, with the file names taken out.
QStringList EnglishPieces(const QString& Text) {
  static const QRegularExpression path(QStringLiteral("(/[^\\s:/]+)+/?"));
  static const QRegularExpression joints(QStringLiteral("[\\r\\n]+|\\s+-\\s+|:\\s+"));
  QStringList pieces;
  for (QString line : Text.split(joints, Qt::SkipEmptyParts)) {
    for (const QString& piece : line.split(path, Qt::SkipEmptyParts)) {
      const QString trimmed = piece.trimmed();
      if (HasWords(Residue(trimmed, SameInEveryLanguage()))) pieces << trimmed;
    }
  }
  return pieces;
}

class EveryLanguageMessage : public EveryLanguage {
 protected:
  // Runs the case in the language in force on a fresh folder; what it showed.
  QStringList Shown(const TMessageCase& Case) {
    QTemporaryDir folder;
    std::mt19937 rng(7);
    TFixture fixture{main_, DealFile, list_, &rng};
    RecordingFeedback feedback;
    ScriptedFileDialogs dialogs;
    SetFileDialogs(&dialogs);
    CaptionProgress captions;
    EscapePressed = false;
    QStringList captioned;
    TMessageRun run{main_, folder.path(), &feedback, &dialogs, &captions, &fixture, &captioned};
    Case.Run(run);
    SetFileDialogs(nullptr);
    EscapePressed = false;
    QStringList shown = feedback.texts();
    shown << captions.captions << captioned;
    return shown;
  }
};

}  // namespace

// Messages, progress captions and captions put together from words of the program: no
// English sentence or word is left in them in any language of the catalogues, also
// where a translated message carries a reason or a word made elsewhere.
TEST_P(EveryLanguageMessage, NoMessageStaysEnglish) {
  const TMessageCase* entry = nullptr;
  for (const TMessageCase& c : MessageCases())
    if (GetParam() == c.Name) entry = &c;
  ASSERT_NE(entry, nullptr);
  Choose("MenuItem32");
  const QStringList english = Shown(*entry);
  ASSERT_FALSE(english.isEmpty()) << "the case showed nothing";
  QStringList pieces;
  for (const QString& text : english) pieces << EnglishPieces(text);
  ASSERT_FALSE(pieces.isEmpty());
  QStringList report;
  for (const TLanguageMenuItem& language : CatalogueLanguages()) {
    Choose(language.ObjectName);
    const QString code = LanguageCodes[size_t(language.Language)];
    const QStringList shown = Shown(*entry);
    EXPECT_EQ(shown.size(), english.size()) << code.toStdString() << ": " << shown.join(u'|').toStdString();
    const std::set<QString> kept = KeptEnglish();
    for (const QString& piece : pieces) {
      if (kept.count(piece)) continue;
      const QRegularExpression whole(QStringLiteral("(?<!\\p{L})") + QRegularExpression::escape(piece) +
                                     QStringLiteral("(?!\\p{L})"));
      for (const QString& text : shown)
        if (text.contains(whole)) report << code + QStringLiteral(": \"") + piece + QStringLiteral("\" in \"") + text + u'"';
    }
  }
  Choose("MenuItem32");
  EXPECT_TRUE(report.isEmpty()) << report.size() << " English pieces in " << GetParam() << ":\n"
                                << report.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Messages, EveryLanguageMessage, ::testing::ValuesIn([] {
                           std::vector<std::string> names;
                           for (const TMessageCase& c : MessageCases()) names.emplace_back(c.Name);
                           return names;
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A second copy whose first copy does not answer tells the user so in the language of
// the settings, which it reads without opening them.
TEST(EveryLanguageSecondCopy, SaysTheFirstDoesNotAnswerInTheLanguageOfTheSettings) {
  const QString catalogues = QStringLiteral(QUORBEL_FIXTURES "/../../languages");
  struct TRun {
    TLang Language;
    std::unique_ptr<QTemporaryDir> Home;
    std::unique_ptr<QLockFile> Lock;
    std::unique_ptr<QLocalServer> Hung;
    std::unique_ptr<QProcess> Copy;
  };
  std::vector<TRun> runs;
  for (const TLanguageMenuItem& item : LanguageMenuItems()) {
    TRun r;
    r.Language = item.Language;
    r.Home = std::make_unique<QTemporaryDir>();
    const QDir home(r.Home->path());
    for (const char* sub : {"config/Quorbel", "data/Quorbel/languages", "run"}) ASSERT_TRUE(home.mkpath(sub));
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteTextFile(home.filePath("config/Quorbel/Quorbel.ini"),
                  "[Options]\r\nLanguage=" + LanguageNames[size_t(item.Language)].toUtf8() + "\r\n");
    for (const QString& po : QDir(catalogues).entryList({QStringLiteral("*.po")}))
      ASSERT_TRUE(QFile::copy(catalogues + u'/' + po, home.filePath("data/Quorbel/languages/" + po)));
    // The first copy holds the lock and takes connections, but never answers.
    r.Lock = std::make_unique<QLockFile>(home.filePath("run/quorbel.lock"));
    ASSERT_TRUE(r.Lock->tryLock(0));
    r.Hung = std::make_unique<QLocalServer>();
    ASSERT_TRUE(r.Hung->listen(home.filePath("run/quorbel.socket")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORBEL_DIALOG_LOG", home.filePath("dialogs.log"));
    r.Copy = std::make_unique<QProcess>();
    r.Copy->setProcessEnvironment(env);
    r.Copy->start(QUORBEL_BINARY, {home.filePath("some.pbn")});
    ASSERT_TRUE(r.Copy->waitForStarted(10000));
    runs.push_back(std::move(r));
  }
  for (TRun& r : runs) {
    const QString name = LanguageNames[size_t(r.Language)];
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(r.Copy->waitForFinished(60000));
    EXPECT_EQ(r.Copy->exitCode(), 1);
    QFile log(QDir(r.Home->path()).filePath("dialogs.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    ApplyLanguage(r.Language, {catalogues});
    EXPECT_EQ(QString::fromUtf8(log.readAll()).trimmed(), QStringLiteral("information\t") + Tr("texts.sb_noanswer"));
  }
  ApplyLanguage(0);
}
