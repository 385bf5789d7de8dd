// Quorbel: study played bridge deals.
#include "app/single_instance.h"
#include "app/startup.h"
#include "controls/message_box_feedback.h"
#include "controls/qt_file_dialogs.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/translations.h"
#include "deals/dds_binding.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "mainwindow/custom_dealer_hook.h"
#include "mainwindow/download_hook.h"
#include "mainwindow/form_switch.h"
#include "mainwindow/open_hooks.h"
#include "mainwindow/report_hooks.h"
#include "mainwindow/solver.h"
#include "platform/system_settings.h"
#include "reports/filter_report.h"
#include "reports/print_form.h"
#include "reports/score_board.h"
#include "reports/team_score_card.h"
#include "reports/tot_score_table_form.h"
#include "sources/cust_dealer.h"
#include "sources/download_window.h"
#include "sources/hands_page_import.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdio>
#include <random>

int main(int argc, char* argv[]) {
  {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // Without a display Qt would abort with a message about platform plugins.
    if (!HasDisplay(QProcessEnvironment::systemEnvironment(), args)) {
      std::fputs(qPrintable(NoDisplayHint()), stderr);
      return 2;
    }
  }
  // The file number format and the core's globals exist before anything reads a file.
  InitCoreModules();

  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorbel");
  QApplication::setApplicationVersion(ProgramVersion);

  // SIGTERM ends the program as closing its window does, a dialog left open with it;
  // one that comes before the window is up ends the start-up. The window's showing
  // opens dialogs of its own (the first-start notes, a file named on the command
  // line): one that comes during those ends their loops only, and the window closes
  // once it is up, before the main loop would start over the request.
  bool terminated = false;
  bool mainLoopRunning = false;
  TTerminationWatcher termination;
  QObject::connect(&termination, &TTerminationWatcher::Terminate, &app, [&terminated, &mainLoopRunning] {
    terminated = true;
    if (mainLoopRunning) QApplication::closeAllWindows();
    QApplication::exit(0);
  });

  MessageBoxFeedback boxes;
  QtFileDialogs fileDialogs;
  SetFileDialogs(&fileDialogs);
  std::unique_ptr<TDialogLog> log;
  if (const QString logFile = qEnvironmentVariable("QUORBEL_DIALOG_LOG"); !logFile.isEmpty())
    log = std::make_unique<TDialogLog>(logFile);
  UserFeedback& feedback = log ? static_cast<UserFeedback&>(*log) : boxes;
  SetFeedback(&feedback);

  // A second copy ends here, before it reads the settings, so it never writes them.
  TSingleInstance instance;
  switch (instance.Start(QApplication::arguments().mid(1))) {
    case TSingleInstance::TOutcome::HandedOver: SetFeedback(nullptr); return 0;
    case TSingleInstance::TOutcome::NoAnswer: {
      // Said in the user's language, read from the settings without opening them.
      ApplyLanguage(StoredLanguage(platform::SettingsFolderPath()));
      const QString text = Tr("texts.sb_noanswer");
      std::fprintf(stderr, "%s\n", qPrintable(text));
      feedback.Information(text, {});
      SetFeedback(nullptr);
      return 1;
    }
    case TSingleInstance::TOutcome::First: break;
  }
  // The solver library takes a second to set itself up as it is mapped: that runs
  // while the window is built, and the window waits for it before it shows.
  StartSolverLibraryLoad();

  if (!PrepareSettingsFolder(platform::SettingsFolderPath(), feedback)) {
    SetFeedback(nullptr);
    return 1;
  }

  // The custom dealer's one generator, seeded once per run.
  std::mt19937 dealerRandom(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                            std::random_device{}());
  RunCustomDealerHook = [&dealerRandom](QWidget* owner, QString* outputFile) {
    return RunCustomDealer(owner, dealerRandom, outputFile);
  };

  RunPrintFormHook = [](QWidget* owner, int perPage) { RunPrintForm(owner, perPage); };
  ShowTotalScoresHook = [](QWidget* owner) {
    if (!TotScoreTableForm) TotScoreTableForm = new TTotScoreTableForm(owner);
    TotScoreTableForm->show();
    TotScoreTableForm->raise();
  };
  TotalScoresForDealHook = ShowTotScoreTableForDeal;
  RegisterScoreBoard();
  RegisterTeamScoreCard();
  RegisterFilterReport();

  ImportBBOddbHook = [](const QString& source, const QString& target) {
    return ImportBBOddb(source, target);
  };
  RunDownloadWindowHook = [](QWidget* owner, QString* outputFile) {
    TBBOForm form(owner);
    // A file written over the open one: what the open file holds is committed first,
    // so that nothing of it is left pending beside the new file.
    form.BeforeReplace = [](const QString& name) {
      if (DealFile && QFileInfo(DealFile->FullName) == QFileInfo(name)) DealFile->Commit();
    };
    const int result = form.exec();
    *outputFile = form.OutputFile;
    return result;
  };

  int status;
  {
    TSolver solver;
    boxes.setParent(&solver);
    fileDialogs.setParent(&solver);
    QObject::connect(&instance, &TSingleInstance::OtherInstance, &solver,
                     &TSolver::UniqueInstance1OtherInstance, Qt::QueuedConnection);
    // A scripted run has nobody to choose the bottom player: the question goes to the
    // log, which answers No, as Cancel in the dialog: the file stays open, no deal shows.
    if (log)
      solver.AskBottomPlayer = [](TSolver&) {
        Feedback().YesNo(QStringLiteral("Select Bottom Player: ") +
                         (DealFile ? QDir::toNativeSeparators(DealFile->FullName) : QString()));
        return 2;
      };
    if (solver.StartupFailed) {
      status = 1;
    } else if (terminated) {
      status = 0;
    } else {
      solver.show();
      if (terminated) {
        solver.close();
        status = 0;
      } else {
        mainLoopRunning = true;
        status = app.exec();
      }
    }
  }
  // Once more after the window has gone, as the program always did at its end; a
  // message about it must not name the window as its parent.
  boxes.setParent(nullptr);
  fileDialogs.setParent(nullptr);
  RunCustomDealerHook = nullptr;
  RunDownloadWindowHook = nullptr;
  ImportBBOddbHook = nullptr;
  RunPrintFormHook = nullptr;
  ShowTotalScoresHook = nullptr;
  TotalScoresForDealHook = nullptr;
  RegisterSwitchForm(ScoreBoardForm, {});
  RegisterSwitchForm(FilterReportForm, {});
  // The window went with the main window, its parent.
  TotScoreTableForm = nullptr;
  RegisterSwitchForm(TeamScoreCardForm, {});
  CloseSettings();
  SetFeedback(nullptr);
  SetFileDialogs(nullptr);
  return status;
}
