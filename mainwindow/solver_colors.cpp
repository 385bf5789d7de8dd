// The colour scheme of the options on the main window's panels.
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "mainwindow/solver.h"

#include <QLabel>

namespace {

// A plain widget or label filled with Colour behind its text.
void FillBackground(QWidget* Widget, TColor Colour) {
  if (!Widget) return;
  // Colour panels, bridge labels and panel buttons are matched first and take the colour through
  // their own setters; a colour panel gets it as both its base and its current colour.
  if (auto* panel = qobject_cast<TColorPanel*>(Widget)) {
    panel->SetBaseColor(Colour);
    panel->SetColor(Colour);
    return;
  }
  if (auto* lab = qobject_cast<TBridgeLab*>(Widget)) {
    lab->SetColor(Colour);
    return;
  }
  if (auto* button = qobject_cast<TPanelButton*>(Widget)) {
    button->SetColor(Colour);
    return;
  }
  // Without auto-fill, a plain widget does not paint the Window role of its palette, so the colour
  // set below would not show.
  Widget->setAutoFillBackground(true);
  QPalette p = Widget->palette();
  p.setColor(QPalette::Window, ToQColor(Colour));
  Widget->setPalette(p);
}

}  // namespace

void TSolver::SetColors() {
  // The scheme is applied before any widget is painted, so the colours read below are those in
  // force after it.
  ApplyColorScheme();
  const auto paint = [](std::initializer_list<QWidget*> Widgets, TColor Colour) {
    for (QWidget* w : Widgets) FillBackground(w, Colour);
  };
  const TSolverControls& c = Controls;
  FillBackground(centralWidget(), CurrentFormColor);
  paint({c.PlayMsg, c.DupBd, c.DupBdHorz}, CurrentFormColor);
  for (QWidget* panel : HandPanels) FillBackground(panel, CurrentFormColor);
  // Null entries of BG are skipped.
  for (TBridgeGrid* grid : BG)
    if (grid) grid->SetColor(CurrentFormColor);

  FillBackground(Table, CurrentTableColor);
  paint({c.DonateButton, c.DDPanel, c.ScorePanel}, CurrentTableColor);
  // The card deck may not exist yet; when it does, its back follows the table colour.
  if (CardDeck) CardDeck->SetBackColor(CurrentTableColor);

  paint({c.PanCtls, c.PanFile, c.QuorbelScorePanel, ActualContrk, ThisContract, OtherContractLab, c.Label3,
         c.IMPLab, ParContract, c.ParPanel, c.Dup, c.Dup1},
        CurrentPanelColor);
  if (BidGrid) {
    BidGrid->SetFixedColor(CurrentPanelColor);
    BidGrid->SetColor(CurrentGridColor);
  }
  c.ParPanel->show();
  // Face-down cards take the new back.
  if (dealShown_) Show4Hands();
  update();
}
