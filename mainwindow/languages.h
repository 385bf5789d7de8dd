// The interface languages as the main window offers them: the Language menu's items,
// their flags, and the captions the About box lists.
#pragma once

#include "core/bridge_types.h"

#include <QIcon>
#include <QString>
#include <array>
#include <vector>

// One item of the Language menu, in menu order.
struct TLanguageMenuItem {
  const char* ObjectName;  // "MenuItem39"
  const char* TextId;      // message id of its caption ("Solver.MenuItem39")
  TLang Language;          // its language number, also its flag's index
};
const std::vector<TLanguageMenuItem>& LanguageMenuItems();

// The captions of the Language menu's items in menu order, in the language in force;
// the language change fills them.
extern std::array<QString, 25> LanguageCaptions;

// The scoreboard's column titles and the filter report's page names in the language in
// force; the language change fills them.
extern std::array<QString, 15> ScoreBoardTitles;
extern std::array<QString, 16> FilterTabNames;

// The flag of a language from the system's flag pictures (famfamfam-flag-png); a null
// icon when the language has none or the pictures are not installed.
QIcon LanguageFlag(TLang Language);
