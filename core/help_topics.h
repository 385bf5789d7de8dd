// Every help topic the program opens, in one table: the windows' Help commands and
// F1 keys look their topic up here, and a test walks the table against the pages in
// help/ so that no command opens a missing page.
#pragma once

#include <QList>
#include <QString>

// The help books beside the program (see platform/help_viewer.h for where their
// pages lie).
inline constexpr const char* kQuorbelHelp = "QuorbelHelp";
inline constexpr const char* kCustomDealerHelp = "CustomQuorbelDealer";

struct THelpTopic {
  QString FormName;  // the window's form name, as its objectName()
  QString Book;      // kQuorbelHelp or kCustomDealerHelp
  int Context;       // the topic number: the page <Context>.html of the book
};

// The topics in table order; a form name appears once.
const QList<THelpTopic>& HelpTopics();

// The topic of the window FormName; the user guide's start for a window without one.
THelpTopic HelpTopicOf(const QString& FormName);

// The help file that stands in for Book beside the program: ProgramFolder + "/" +
// Book + ".chm", the program's own folder while ProgramFolder is empty (the viewer
// reads the pages of the folder help/<Book> there).
QString HelpBookFile(const QString& Book);

// Opens the topic of the window FormName ("Help File not found." when its pages are
// missing).
void ShowFormHelp(const QString& FormName);
