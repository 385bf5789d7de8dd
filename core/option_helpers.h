// Small services built on the options that the windows share: the colour schemes, the
// zoom keys, the recent lists and the caption naming the bottom seat.
#pragma once

#include "core/comma_list.h"
#include "core/options.h"

#include <Qt>

// The four colours of a scheme ($00BBGGRR): window background; panels, labels and fixed
// grid cells; the dark table area; grid cells. Schemes 1..6 have their own, any other
// number the grey ones.
TColor SchemeFormColor(int32_t Scheme);
TColor SchemePanelColor(int32_t Scheme);
TColor SchemeTableColor(int32_t Scheme);
TColor SchemeGridColor(int32_t Scheme);
// Sets CurrentFormColor .. CurrentGridColor from Options.BackgroundColor.
void ApplyColorScheme();

// One zoom key applied to a window's zoom offset: 0 off the keypad resets it, plus or
// equals adds 10 (at most 60), minus or underscore takes 10 (at least -40). Windows call
// it only while Ctrl is held and Options.Zooming is set. True when Key was a zoom key.
bool ZoomKey(int Key, Qt::KeyboardModifiers Modifiers, int32_t& Zoom);
// ZoomKey for a window's key event: only with Ctrl held while Options.Zooming is set.
bool ZoomingKey(int Key, Qt::KeyboardModifiers Modifiers, int32_t& Zoom);

// S to the front of List, its older copy and the oldest entry dropping out, then
// SaveSettings (also when nothing moved). An empty S changes and saves nothing.
void AddRecentEntry(const QString& S, tOptArray& List);
// A deal file just opened to the front of the recent files: its name, or for a PBN or
// LIN file the ".sql" file beside it made from it, in place of the name chosen.
void AddRecentDealFile(const QString& FileName);

// "**North**" for bottom seats 0..3, the bottom player's name for 4, else TrDeclarer.
QString DeclarerCaption();
// The bottom player as the windows name him: the markers a deal file keeps for a fixed
// seat or the declarer ("**South**", "**Declarer**", always in English there) in the
// language in force, a player's name as it is.
QString BottomPlayerShown(const QString& Name);
// The translated word for the declarer; the language switch sets it.
extern QString TrDeclarer;
