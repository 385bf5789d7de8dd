// Help as HTML pages in place of compiled HTML Help files. Callers still name the help
// file the program was built around ("<program folder>/QuorbelHelp.chm"); its pages lie
// in the folder "help/<file's base name>/" beside it:
//   help/QuorbelHelp/index.html      the book's first page (must exist)
//   help/QuorbelHelp/<context>.html  the page of one topic number (optional)
// A topic without a page of its own opens the book's first page.
#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// The folder holding the pages that stand in for HelpFile.
QString HelpBookFolder(const QString& HelpFile);

// The page to open for a topic; an empty URL when the book's pages are missing.
QUrl HelpTopicUrl(const QString& HelpFile, int Context);

// The book's first page (index.html): what a missing help is reported by.
QString HelpBookIndex(const QString& HelpFile);

}  // namespace platform
