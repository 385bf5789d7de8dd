/*
 * Checks, for each colour scheme number given as the parameter, that TSolver::SetColors gives the
 * window's panels, contract labels, hand views, grids, bid grid and card deck the form, panel,
 * table and grid colours of that scheme, and that the table is drawn in its colour. Each test
 * builds a fresh window, and TearDown sets BackgroundColor back to 0 before destroying it.
 */
#include "mainwindow/solver.h"
#include "mainwindow/window_lookup.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/recording_feedback.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

class ColorSchemeTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    window = std::make_unique<TSolver>();
    Options.AskFileEXT = false;
    ASSERT_FALSE(window->StartupFailed);
  }
  void TearDown() override {
    Options.BackgroundColor = 0;
    window.reset();
  }
  TColor PanelColour(const char* name) const {
    auto* panel = qobject_cast<TColorPanel*>(ControlNamed(*window, QLatin1String(name)));
    // A control that is missing or is not a TColorPanel gives this fixed value instead of a null
    // dereference, and the failing comparison is reported with the control's name.
    return panel ? panel->Color() : 0xDEADBEEF;
  }
  QColor Background(const char* name) const {
    QWidget* w = ControlNamed(*window, QLatin1String(name));
    // A missing control gives an invalid QColor, so the comparison fails under that control's name
    // rather than crashing.
    return w ? w->palette().color(QPalette::Window) : QColor();
  }

  RecordingFeedback feedback;
  std::unique_ptr<TSolver> window;
};

}  // namespace

TEST_P(ColorSchemeTest, EveryPanelTakesTheSchemesColours) {
  const int scheme = GetParam();
  Options.BackgroundColor = scheme;
  window->SetColors();
  // Schemes outside 1..6 fall back to the grey ones, as scheme 0 has them.
  const int effective = scheme >= 1 && scheme <= 6 ? scheme : 0;
  const TColor form = SchemeFormColor(effective), panel = SchemePanelColor(effective),
               table = SchemeTableColor(effective), grid = SchemeGridColor(effective);
  EXPECT_EQ(CurrentFormColor, form);
  EXPECT_EQ(window->Table->Color(), table);
  for (const char* name : {"DDPanel", "ScorePanel"}) EXPECT_EQ(PanelColour(name), table) << name;
  for (const char* name : {"PanCtls", "PanFile", "QuorbelScorePanel", "ParPanel", "Dup", "Dup1"})
    EXPECT_EQ(PanelColour(name), panel) << name;
  for (TBridgeLab* lab :
       {window->ThisContract, window->ActualContrk, window->OtherContractLab, window->ParContract})
    EXPECT_EQ(lab->Color(), panel) << lab->objectName().toStdString();
  for (const char* name : {"HandNorth", "HandEast", "HandSouth", "HandWest", "DupBd", "Back"})
    EXPECT_EQ(Background(name), ToQColor(form)) << name;
  for (TBridgeGrid* g : window->BG) EXPECT_EQ(g->Color(), form);
  EXPECT_EQ(window->BidGrid->Color(), grid);
  EXPECT_EQ(window->BidGrid->FixedColor(), panel);
  EXPECT_EQ(CardDeck->BackColor(), table);
  EXPECT_FALSE(ControlNamed(*window, "ParPanel")->isHidden());
}

TEST_P(ColorSchemeTest, TheTableIsPaintedInItsColour) {
  Options.BackgroundColor = GetParam();
  window->SetColors();
  // The window is given a size and shown so that grab() renders the table at a real size, not as
  // an unlaid-out widget.
  window->resize(941, 633);
  window->show();
  const QImage image = window->Table->grab().toImage();
  ASSERT_FALSE(image.isNull());
  // The centre pixel is sampled because it lies inside the table.
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), ToQColor(CurrentTableColor));
}

// 0, 1, 3 and 6 lie inside the scheme range, and 7 lies outside it, which exercises the fallback
// to scheme 0's colours.
INSTANTIATE_TEST_SUITE_P(Schemes, ColorSchemeTest, ::testing::Values(0, 1, 3, 6, 7));
