// Help and the maker's pages, shared by the main window's dialogs.
#pragma once

#include "core/options.h"

#include <QString>

// The help topic of a window by its form name; the user guide's start for the others.
int HelpContext(const QString& FormName);
// Opens the help topic of the window FormName (F1).
void ShowWindowHelp(const QString& FormName);
// Opens a page of the maker in the browser; nothing for an empty or non-web address.
void OpenMakerPage(const QString& Address);
