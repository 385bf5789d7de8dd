// The main window's layout from its design table, its menu, the deal display and the
// HTML score view, driven offscreen.
#include "common/drawn_text.h"
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/card_deck.h"
#include "controls/color_panel.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/screen_helpers.h"
#include "deals/deal_file_globals.h"
#include "deals/open_deal_file.h"
#include "deals/seat.h"
#include "mainwindow/launch_switches.h"
#include "mainwindow/score_html.h"
#include "mainwindow/seat_view.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_design.h"
#include "mainwindow/window_lookup.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest/QTest>

#include <map>
#include <set>

namespace {

// Builds the text of one PBN game with fixed tags; the board, South's name, deal, contract and
// score are filled in. Every game declares South in the contract, records 10 tricks and has a
// ten-call auction dealt by North, so the score and auction tests can count on those facts.
QString PbnGame(const QString& board, const QString& south, const QString& deal,
                const QString& contract = "4S", const QString& score = "NS 420") {
  return QStringLiteral(
             "[Event \"Club\"]\n[Board \"%1\"]\n[West \"Wendy\"]\n[North \"Nora\"]\n[East \"Ed\"]\n"
             "[South \"%2\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"%3\"]\n[Scoring \"IMP\"]\n"
             "[Declarer \"S\"]\n[Contract \"%4\"]\n[Result \"10\"]\n[Score \"%5\"]\n"
             "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S Pass\nPass Pass\n\n")
      .arg(board, south, deal, contract, score);
}

// A PBN deal string: "N:" puts North's hand first, and the other hands follow clockwise. Each hand
// lists its suits in the order spades, hearts, diamonds, clubs.
const char* kDeal = "N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5";

// Each test gets a fresh main window and a temporary directory for its game files. The global
// options are saved before the test and restored after it, so a test that changes them does not
// leak into the next one.
class WindowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every file the test writes goes under this directory, so a directory that cannot be created
    // would break every later step.
    ASSERT_TRUE(dir.isValid());
    // The global options are copied here, before the window is built. Both the window and the test
    // may change them.
    savedOptions = Options;
    window = std::make_unique<TSolver>();
    // A window that failed to start has no controls to inspect, so the test stops here instead of
    // crashing on null lookups.
    ASSERT_FALSE(window->StartupFailed);
  }
  void TearDown() override {
    // Before the window goes: it writes the options to the settings file the next
    // test's window reads.
    Options = savedOptions;
    window.reset();
  }
  // Writes the text as UTF-8 into the temporary directory and returns the full path. Tests that
  // reuse a name overwrite the earlier file.
  QString Write(const QString& text, const char* name = "games.pbn") {
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    return path;
  }
  QString Text(const char* name) const {
    // Looks the control up by name through the window's lookup and only returns its text if the
    // control is a label.
    if (auto* label = qobject_cast<QLabel*>(ControlNamed(*window, QLatin1String(name)))) return label->text();
    // A placeholder names the missing label, so a failed comparison shows which control was absent
    // instead of comparing against an empty string.
    return QStringLiteral("<no label %1>").arg(QLatin1String(name));
  }
  // The client area laid out at this size (the window need not be shown).
  void LayOut(QSize client) {
    // The gap between the window size and the central widget size is the menu bar and other
    // chrome. Adding it means the client area ends up exactly at the requested size.
    window->resize(client + (window->size() - window->centralWidget()->size()));
    // The central widget is also resized directly, because a hidden window may not pass the new
    // size on to its children before the layout runs.
    window->centralWidget()->resize(client);
    // Runs the window's own layout pass synchronously for the new client size, instead of waiting
    // for a resize event.
    window->FormResize();
  }
  // Takes a snapshot of every laid-out position, keyed by name, so two layouts can be compared in
  // one equality check. The snapshot covers the design table's controls, the hand panels and the
  // rotated name labels.
  std::map<QString, QRect> Geometries() const {
    std::map<QString, QRect> all;
    for (const TDesignEntry& e : WindowDesign())
      if (QWidget* w = ControlNamed(*window, QLatin1String(e.Name)))
        all[QLatin1String(e.Name)] = w->geometry();
    for (QWidget* w : window->HandPanels) all[w->objectName()] = w->geometry();
    for (QLabel* w : window->RotatedLabels) all[w->objectName()] = w->geometry();
    // Trick spots are points rather than widgets, so each is stored as a 1x1 rectangle under a
    // made-up key ("spot0" to "spot3"). A moved spot then shows up as a changed geometry.
    for (int seat = 0; seat < 4; ++seat)
      all[QStringLiteral("spot%1").arg(seat)] =
          QRect(Seats[seat]->TrickSpotLeft, Seats[seat]->TrickSpotTop, 1, 1);
    return all;
  }

  // Declared before the window and never read in this file. Its lifetime spans each test.
  RecordingFeedback feedback;
  QTemporaryDir dir;
  TOption savedOptions;
  std::unique_ptr<TSolver> window;
};

// ---- the design table --------------------------------------------------------------

TEST(WindowDesign, ParentsComeFirstAndNamesAreUnique) {
  // Walks the table in order. Because of that, each parent must already be in the set when a child
  // names it, and any name inserted twice fails the uniqueness check.
  std::set<QString> seen;
  for (const TDesignEntry& e : WindowDesign()) {
    SCOPED_TRACE(e.Name);
    if (e.Parent) {
      EXPECT_TRUE(seen.count(QLatin1String(e.Parent)));
    }
    EXPECT_TRUE(seen.insert(QLatin1String(e.Name)).second);
  }
}

// The parent grows 40 wider and 20 lower, so dx = +40 and dy = -20. A right anchor shifts x by 40
// (10 to 50). Left plus right widens the control by 40 (20 to 60). A bottom anchor shifts y by -20
// (10 to -10), and top plus bottom shrinks the height to 0. With no anchors, the control moves by
// half of each change (10+20 = 30 and 10-10 = 0) and keeps its size.
TEST(WindowDesign, AnchorsMoveOrStretchByTheChangeOfTheParent) {
  const QSize design(100, 100), now(140, 80);  // 40 wider, 20 lower
  struct Case {
    const char* id;
    unsigned anchors;
    QRect expected;
  } cases[] = {
      {"left top", akLeft | akTop, {10, 10, 20, 20}},
      {"right", akRight | akTop, {50, 10, 20, 20}},
      {"left right", akLeft | akRight | akTop, {10, 10, 60, 20}},
      {"bottom", akLeft | akBottom, {10, -10, 20, 20}},
      {"top bottom", akLeft | akTop | akBottom, {10, 10, 20, 0}},
      {"none keeps its place in proportion", 0, {30, 0, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The entry has no parent, and AnchoredRect is given a zero second argument, so only the
    // anchors and the two sizes decide the result.
    const TDesignEntry entry{"x", nullptr, {10, 10, 20, 20}, c.anchors};
    EXPECT_EQ(AnchoredRect(entry, 0, design, now), c.expected);
  }
}

TEST(WindowDesign, MinimumSizeScalesWithZoomGrowsWithWestAndStaysOnScreen) {
  // A 5000x5000 screen is larger than any minimum here, so the first four checks see the unbounded
  // size.
  const QSize big(5000, 5000);
  // At zoom 0 the minimum client area is 830x555. Zoom 60 multiplies both sides by 1.6 (1328x888),
  // and zoom -40 multiplies them by 0.6 (498x333).
  EXPECT_EQ(MinimumClientSize(0, 0, big), QSize(830, 555));
  EXPECT_EQ(MinimumClientSize(60, 0, big), QSize(1328, 888));
  EXPECT_EQ(MinimumClientSize(-40, 0, big), QSize(498, 333));
  // West room only widens the window: 830+50 = 880, and the height stays at 555.
  EXPECT_EQ(MinimumClientSize(0, 50, big), QSize(880, 555));
  // The zoom-60 minimum of 1328x888 exceeds a 1200x700 screen, so the result is clamped to the
  // screen. An empty screen size, as in the next check, applies no clamp.
  EXPECT_EQ(MinimumClientSize(60, 0, QSize(1200, 700)), QSize(1200, 700));
  EXPECT_EQ(MinimumClientSize(0, 0, QSize()), QSize(830, 555));
}

// ---- the window's controls and menu --------------------------------------------------

TEST_F(WindowLayoutTest, EveryControlTheWindowNamesExistsUnderItsName) {
  // The expected names are the design table's entries plus the hand panels, BG1 to BG4 and the
  // rotated labels. Each must be found by name, and the found widget's object name must match.
  QStringList names;
  for (const TDesignEntry& e : WindowDesign()) names << QLatin1String(e.Name);
  names << "HandNorth"
        << "HandEast"
        << "HandSouth"
        << "HandWest"
        << "BG1"
        << "BG2"
        << "BG3"
        << "BG4"
        << "RotatedNorth"
        << "RotatedEast"
        << "RotatedSouth"
        << "RotatedWest";
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QWidget* w = ControlNamed(*window, name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), name);
  }
  const char* play[6] = {"ButResetHand", "ButActualTrick", "ButActualPlay",
                         "ButUndo",      "ButDDPlay",      "ButDDCards"};
  // The play buttons must sit in PlayButtons in this exact order. Code that picks a button by
  // index depends on it.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(reinterpret_cast<QWidget*>(window->PlayButtons[size_t(i)])->objectName(), play[i]);
  // The score viewer found by name must be the same object as the window's HtmlViewer1 member, not
  // a second widget under that name.
  EXPECT_EQ(ControlNamed(*window, "HtmlViewer1"), window->HtmlViewer1);
}

// The captions are compared as strings, so an "&" mnemonic marker is part of the expected text.
// The keys are every shortcut of the action, in order, joined with ", ". An empty string means the
// action has no shortcut.
TEST_F(WindowLayoutTest, MenuHoldsEveryCommandWithItsCaptionAndKeys) {
  struct Case {
    const char* name;
    const char* caption;
    const char* keys;
  } cases[] = {
      {"OpenBridgeFile1", "Open Bridge File", "Ctrl+B"},
      {"OpenBBOddb", "Open BBO.ddb file", "Ctrl+Alt+B"},
      {"DownloadMenu", "Download Results", "F9"},
      {"BBODownload1", "Download &Results", "Ctrl+R"},
      {"MenuItem14", "SQL", "F10"},
      {"MenuItem15", "PBN", "Shift+F10"},
      {"SavetoCSV", "CSV", "Ctrl+F10"},
      {"MenuItem17", "SQL", "F11"},
      {"MenuItem18", "PBN", "Shift+F11"},
      {"SavetoCSVFilter", "CSV", "Ctrl+F11"},
      {"SavePemmet", "Save entire file for Pemmet", "Ctrl+Alt+J"},
      {"SaveNewPlays", "Save play in SQL", "Ctrl+F6"},
      {"SortOnDate", "Sort SQL file by Date", ""},
      {"PrintOne", "Print this deal", "Ctrl+Alt+P"},
      {"PrintManyHands1", "Print Deals", "Ctrl+P"},
      {"Exit1", "Exit", "Ctrl+X"},
      {"PriorHand1", "Prior Deal", "F2"},
      {"NextHand1", "Next Deal", "F3"},
      {"NextTable", "Next Table", "Ctrl+N"},
      {"Jumptodeal", "Jump to Deal # . . .", "Ctrl+J, F4"},
      {"ChangeContract", "&Change Contract", "Ctrl+C"},
      {"HideshowOppsCards", "Hide/Show Opponents Cards", "F6"},
      {"MenuItem4", "Hide/Show Bidding Notes", "F1"},
      {"Scoreboard1", "&Scoreboard", "Ctrl+S"},
      {"TeamScores1", "&Team Scores", "Ctrl+T"},
      {"FilterDeals1", "Filter &Deals", "Ctrl+D"},
      {"Options", "&Options", "Ctrl+O"},
      {"MenuItem6", "User Guide", "Ctrl+H"},
      {"MenuItem10", "About Quorbel", ""},
      {"RecalcDD", "Recalculate DD results", ""},
      {"F0", "--", "Ctrl+M"},
  };
  // ASSERT inside the loop ends the whole test at the first missing action, because the later
  // checks would dereference it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAction* a = CommandNamed(*window, QLatin1String(c.name));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
    QStringList keys;
    for (const QKeySequence& k : a->shortcuts()) keys << k.toString();
    EXPECT_EQ(keys.join(", "), QLatin1String(c.keys));
  }
  // Commands that need a deal shown cannot be chosen yet; opening a file and Exit can.
  EXPECT_TRUE(CommandNamed(*window, "OpenBridgeFile1")->isEnabled());
  EXPECT_FALSE(CommandNamed(*window, "FilterDeals1")->isEnabled());
  EXPECT_FALSE(CommandNamed(*window, "NextHand1")->isEnabled());
  EXPECT_TRUE(CommandNamed(*window, "Exit1")->isEnabled());
  EXPECT_FALSE(CommandNamed(*window, "SavePemmet")->isEnabled());  // no file open
}

// Maps each key sequence to the first action that claimed it. A second claim fails and names both
// actions.
TEST_F(WindowLayoutTest, NoKeyBelongsToTwoCommandsAndCtrlDFiltersDeals) {
  std::map<QString, QString> owner;
  // Actions can be attached to the window, to any menu and to the menu bar itself. All three lists
  // are gathered.
  QList<QAction*> all = window->actions();
  for (QMenu* menu : window->menuBar()->findChildren<QMenu*>()) all += menu->actions();
  all += window->menuBar()->actions();
  // The set removes an action that appears in more than one list. Without it, the action would
  // collide with its own shortcut.
  std::set<QAction*> unique(all.begin(), all.end());
  for (QAction* a : unique) {
    for (const QKeySequence& k : a->shortcuts()) {
      const QString key = k.toString();
      const auto [it, fresh] = owner.emplace(key, a->objectName());
      EXPECT_TRUE(fresh) << key.toStdString() << " on " << a->objectName().toStdString() << " and "
                         << it->second.toStdString();
    }
  }
  // Ctrl+D must belong to the filter command, even though Ctrl is also paired with other letters
  // elsewhere in the menu.
  EXPECT_EQ(owner[QStringLiteral("Ctrl+D")], QStringLiteral("FilterDeals1"));
}

// QFontInfo reports the family the font engine actually resolved. So each design font name must be
// substituted by the matching font installed with the program, not by some system fallback.
TEST_F(WindowLayoutTest, DesignFontsMapToTheShippedFonts) {
  // The fonts drawn with, not only the names asked for.
  const std::pair<const char*, const char*> fonts[] = {{"Verdana", "DejaVu Sans"},
                                                       {"Times New Roman", "Liberation Serif"},
                                                       {"Tahoma", "Liberation Sans"},
                                                       {"Arial", "Liberation Sans"}};
  for (const auto& [design, shipped] : fonts)
    EXPECT_EQ(QFontInfo(QFont(QLatin1String(design))).family(), QLatin1String(shipped)) << design;
  // After a layout the central widget keeps the design family name, and its pixel size is the
  // design's 13 scaled by the current zoom.
  LayOut(QSize(941, 633));
  EXPECT_EQ(window->centralWidget()->font().family(), QStringLiteral("Verdana"));
  EXPECT_EQ(window->centralWidget()->font().pixelSize(), ScaleForZoom(13, window->MainZoom));
}

// ---- layout and zoom ----------------------------------------------------------------------

TEST_F(WindowLayoutTest, ZoomingInAndBackGivesTheSameGeometry) {
  // For each West setting, the layout is fixed at zoom 0, zoomed to 60, and zoomed back. The
  // second snapshot must equal the first exactly, so the zoom leaves no rounding drift.
  ASSERT_TRUE(window->OpenDealFile(Write(PbnGame("1", "Sam", kDeal))));
  for (bool west : {false, true}) {
    SCOPED_TRACE(west);
    window->AdjustWest(west);
    LayOut(QSize(1600, 1000));
    window->SetMainZoom(0);
    const auto before = Geometries();
    // The card width is read from the global deck, which zooming replaces or rescales. A larger
    // zoom must give wider cards.
    const int cardWidth = CardDeck->CardWidth();
    window->SetMainZoom(60);
    EXPECT_EQ(window->MainZoom, 60);
    EXPECT_NE(Geometries(), before);
    EXPECT_GT(CardDeck->CardWidth(), cardWidth);
    // The tooltip shows 100 plus the zoom: zoom 60 gives "Zoom 160 %".
    EXPECT_EQ(ControlNamed(*window, "DateLabel")->toolTip(), QStringLiteral("Zoom 160 %"));
    window->SetMainZoom(0);
    EXPECT_EQ(Geometries(), before);
    EXPECT_EQ(ControlNamed(*window, "DateLabel")->toolTip(), QStringLiteral("Zoom 100 %"));
  }
}

// The zoom keys as a user presses them: the window grows in both directions with the
// zoom (as far as the screen allows), and going back gives the window back as it was.
TEST_F(WindowLayoutTest, ZoomKeysGrowTheWindowBothWaysAndBringItBack) {
  // Enabling Zooming lets the zoom keys resize the window itself, not just rescale the contents.
  // The zoom is set to 0 before the file opens, so the start state is known.
  Options.Zooming = true;
  window->SetMainZoom(0);
  ASSERT_TRUE(window->OpenDealFile(Write(PbnGame("1", "Sam", kDeal))));
  window->show();
  window->activateWindow();
  // Key clicks go to the focused or active widget, so the window must really be active before any
  // key is pressed.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const QSize frame = window->frameGeometry().size() - window->size();
  const QSize chrome = window->size() - window->centralWidget()->size();
  // The room is the most client area the screen can hold once the frame and the window chrome are
  // subtracted. Both zoomed sizes are bounded by it.
  const QSize room = window->screen()->availableGeometry().size() - frame - chrome;
  // Starts from a 700x500 client area, raised to the widget's minimum if that is larger.
  // Processing events lets the resize settle before the reference position, size and layout are
  // recorded.
  window->resize(QSize(700, 500).expandedTo(window->centralWidget()->minimumSize()) + chrome);
  QCoreApplication::processEvents();
  const QRect before(window->pos(), window->size());
  const QSize client = window->centralWidget()->size();
  const auto layout = Geometries();
  // Each press goes to whatever has focus at that moment, falling back to the active window. Focus
  // can move between presses.
  auto press = [](Qt::Key key, int times) {
    for (int i = 0; i < times; ++i) {
      QWidget* target =
          QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
      ASSERT_TRUE(target);
      QTest::keyClick(target, key, Qt::ControlModifier);
    }
  };

  // Four Ctrl+Plus presses give zoom 40, so each press steps the zoom by 10.
  press(Qt::Key_Plus, 4);
  EXPECT_EQ(window->MainZoom, 40);
  const QSize zoomed = window->centralWidget()->size();
  // The expected client area is the start size times 1.4, rounded. It is raised to the zoom-40
  // minimum and then clamped to the room. For example, 700x500 becomes 980x700 if the room allows.
  const QSize wanted = QSize(qRound(client.width() * 1.4), qRound(client.height() * 1.4))
                           .expandedTo(MinimumClientSize(40, window->WestExtra(), room))
                           .boundedTo(room);
  EXPECT_EQ(zoomed, wanted);
  // Never only one way: where the screen has room, the width grows as the height does.
  if (room.width() > client.width()) {
    EXPECT_GT(zoomed.width(), client.width());
  }
  if (room.height() > client.height()) {
    EXPECT_GT(zoomed.height(), client.height());
  }

  // Four Ctrl+Minus presses undo the four Ctrl+Plus presses. The window must return to the exact
  // recorded position and size, and every control to its recorded geometry.
  press(Qt::Key_Minus, 4);
  EXPECT_EQ(window->MainZoom, 0);
  EXPECT_EQ(QRect(window->pos(), window->size()), before);
  EXPECT_EQ(Geometries(), layout);

  // Zoom can go below 0: two presses give -20, and the client area must not grow. Ctrl+0 then
  // resets to 0 in one step.
  press(Qt::Key_Minus, 2);
  EXPECT_EQ(window->MainZoom, -20);
  EXPECT_LE(window->centralWidget()->width(), client.width());
  press(Qt::Key_0, 1);
  EXPECT_EQ(window->MainZoom, 0);
  EXPECT_EQ(QRect(window->pos(), window->size()), before);
  {
    const auto now = Geometries();
    // Compares control by control instead of as a whole map, so a failure names the control that
    // moved.
    for (const auto& [name, rect] : layout) EXPECT_EQ(now.at(name), rect) << name.toStdString();
  }

  // A window the user resizes is the one the next zoom starts from and returns to.
  const QRect resized(window->pos(), window->size() + QSize(0, 10));
  window->resize(resized.size());
  QCoreApplication::processEvents();
  press(Qt::Key_Plus, 1);
  press(Qt::Key_Minus, 1);
  EXPECT_EQ(QRect(window->pos(), window->size()), resized);
}

TEST_F(WindowLayoutTest, WestAreaMovesTheTableBySevenTenthsOfACard) {
  // Starts with the West area off, to record the table position and the side hand width without
  // it.
  LayOut(QSize(941, 633));
  window->AdjustWest(false);
  const QRect table = window->Table->geometry();
  const int west = window->HandPanels[West]->width();
  window->AdjustWest(true);
  // With the West area on, the extra width is 0.7 of a card width, rounded to the nearest integer.
  // For a 71-pixel card that is 50 pixels. The table shifts right by that amount, and both side
  // hands widen by it.
  const int extra = int(std::lround(0.7 * CardDeck->CardWidth()));
  EXPECT_EQ(window->WestExtra(), extra);
  EXPECT_EQ(window->Table->x(), table.x() + extra);
  EXPECT_EQ(window->HandPanels[West]->width(), west + extra);
  EXPECT_EQ(window->HandPanels[East]->width(), west + extra);
  // The minimum width must not exceed 830 plus the extra. It may be less, when the screen bound
  // clamps it.
  EXPECT_EQ(window->centralWidget()->minimumWidth(),
            std::min(830 + extra, window->centralWidget()->minimumWidth()));
}

// The main blocks never overlap and stay inside the client area, at the smallest size,
// at the design size and at a large one, at both ends of the zoom, West area on or off.
TEST_F(WindowLayoutTest, NothingOverlapsOrLeavesTheClientArea) {
  ASSERT_TRUE(window->OpenDealFile(Write(PbnGame("1", "Sam", kDeal))));
  // These blocks are the large regions of the window. Each one must lie inside the client area,
  // and no two may intersect.
  const char* blocks[] = {"DupBd",   "BidGrid",   "HandNorth", "Table", "HandWest",    "HandEast",
                          "PanFile", "HandSouth", "PanCtls",   "BRP",   "RotatedWest", "RotatedEast"};
  for (int zoom : {0, 60}) {
    for (bool west : {false, true}) {
      window->SetMainZoom(zoom);
      window->AdjustWest(west);
      // The smallest size is computed without a screen bound. Sizes below it are skipped, because
      // the layout is not required to fit there (at zoom 60 the 941x633 size is below the 1328x888
      // minimum).
      const QSize smallest = MinimumClientSize(zoom, window->WestExtra(), QSize());
      for (QSize size : {smallest, QSize(941, 633), QSize(1600, 1000)}) {
        if (size.width() < smallest.width() || size.height() < smallest.height()) continue;
        SCOPED_TRACE(QStringLiteral("zoom %1 west %2 %3x%4")
                         .arg(zoom)
                         .arg(west)
                         .arg(size.width())
                         .arg(size.height())
                         .toStdString());
        LayOut(size);
        // A QRect built from a point and a size covers [0, width-1] and [0, height-1], so a block
        // touching the edge still counts as inside.
        const QRect client(QPoint(), size);
        for (size_t i = 0; i < std::size(blocks); ++i) {
          const QRect a = ControlNamed(*window, QLatin1String(blocks[i]))->geometry();
          EXPECT_TRUE(client.contains(a)) << blocks[i];
          for (size_t j = i + 1; j < std::size(blocks); ++j) {
            const QRect b = ControlNamed(*window, QLatin1String(blocks[j]))->geometry();
            EXPECT_FALSE(a.intersects(b)) << blocks[i] << " and " << blocks[j];
          }
        }
      }
    }
  }
}

// A drag sends sizes in a stream: the first is laid out at once, the last once the
// stream has passed, and the window ends up laid out for its final size.
TEST_F(WindowLayoutTest, AStreamOfSizesEndsLaidOutForTheLastOne) {
  // Ten resizes run back to back without events in between, from 900x600 to 990x690 client size.
  // The event loop then runs for 100 ms, so any deferred layout can fire.
  window->SetMainZoom(0);
  window->show();
  ASSERT_TRUE(window->OpenDealFile(Write(PbnGame("1", "Sam", kDeal))));
  const QSize frame = window->size() - window->centralWidget()->size();
  for (int step = 0; step < 10; ++step) window->resize(QSize(900 + 10 * step, 600 + 10 * step) + frame);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 100) QCoreApplication::processEvents();
  const QSize client = window->centralWidget()->size();
  const QRect brp = ControlNamed(*window, "BRP")->geometry();
  // QRect::right() is x + width - 1, so the BRP block ends 5 pixels inside the right and bottom
  // edges of the final client area.
  EXPECT_EQ(brp.right(), client.width() - 5 - 1);
  EXPECT_EQ(brp.bottom(), client.height() - 5 - 1);
  // The South hand's top lining up with the file panel's top shows the layout ran for the final
  // size.
  EXPECT_EQ(window->HandPanels[South]->y(), ControlNamed(*window, "PanFile")->y());
}

TEST_F(WindowLayoutTest, ALayoutAskedForInsideALayoutRunsOnceAfterIt) {
  window->SetMainZoom(0);
  LayOut(QSize(941, 633));
  // A resize in the middle of a deal being shown: showing a deal lays out again.
  ASSERT_TRUE(window->OpenDealFile(Write(PbnGame("1", "Sam", kDeal))));
  // Showing the deal a second time, after the file has opened, lays out again. The check after it
  // confirms the result is still consistent.
  window->ProcessDeal(false);
  EXPECT_EQ(window->HandPanels[South]->y(), ControlNamed(*window, "PanFile")->y());
}

// ---- the deal shown ----------------------------------------------------------------

TEST_F(WindowLayoutTest, BoardSymbolFollowsTheBoardTagAndTheBottomSeat) {
  // bottomSeat uses 0 = North, 1 = East, 2 = South, 3 = West. upright says which of the two board
  // symbols is visible, and points is the design font size before zoom.
  struct Case {
    const char* id;
    const char* board;
    int bottomSeat;
    bool upright;
    int points;
  } cases[] = {
      {"board 7, South below", "7", 2, true, 9},
      {"board 100, East below", "100", 1, false, 8},
      {"board 99, West below", "99", 3, false, 9},
      {"a board that is no number counts as 0", "abc", 2, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Options.BottomSeat = c.bottomSeat;
    ASSERT_TRUE(
        window->OpenDealFile(Write(PbnGame(c.board, "Sam", kDeal), c.id[0] == 'a' ? "a.pbn" : "b.pbn")));
    EXPECT_EQ(window->ShownBottomSeat, c.bottomSeat);
    EXPECT_EQ(ControlNamed(*window, "DupBd")->isVisibleTo(window.get()), c.upright);
    EXPECT_EQ(ControlNamed(*window, "DupBdHorz")->isVisibleTo(window.get()), !c.upright);
    EXPECT_EQ(Text(c.upright ? "TheBoardNo" : "TheBoardNo1"), QLatin1String(c.board));
    // Both board number labels carry the zoom-scaled size, visible or not. At zoom 0, 9 points
    // stays 9.0, and at zoom 60 it would be 14.4.
    for (const char* label : {"TheBoardNo", "TheBoardNo1"})
      EXPECT_NEAR(ControlNamed(*window, QLatin1String(label))->font().pointSizeF(),
                  c.points * (100 + window->MainZoom) / 100.0, 0.01)
          << label;
    EXPECT_EQ(Text(c.upright ? "TableNum" : "TableNum1"), QStringLiteral(" # 1"));
    EXPECT_EQ(Text("DateLabel"), QString());
    // The bottom seat's name label is the one under the bottom hand.
    EXPECT_TRUE(Text("RotatedSouth").startsWith(TrSeatNames[size_t(c.bottomSeat)]));
    EXPECT_EQ(Seats[c.bottomSeat]->Position, 2);
  }
}

// The name is appended after " - ", and the points follow in brackets. A seat whose name is the
// seat's own name, or an empty name, gives the seat name alone. A "-" name gets wider spacing.
TEST(SeatLabel, NamesSeparatorsAndPoints) {
  struct Case {
    const char* id;
    uint8_t seat;
    QString name;
    bool hcp;
    QString expected;
  } cases[] = {
      {"a name", 2, "Sam", false, "South - Sam"},
      {"the seat's own name", 0, "North", false, "North"},
      {"no name", 1, "", false, "East"},
      {"a dash with points", 2, "-", true, "South   -  [12]"},
      {"a long name is cut to its end", 3, QString(180, 'x') + " Alexander Longname-Smithson", false,
       "West - Longname-Smithson"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(SeatLabelText(c.seat, c.name, c.hcp, 12), c.expected);
  }
}

// A Hebrew seat name reads as the English label does: the seat, the dash, the player and
// the points from left to right, each Hebrew word itself right to left. The label's text is
// laid out as a label draws it, its direction taken from the text.
TEST(SeatLabel, AHebrewSeatNameKeepsTheLabelInItsEnglishOrder) {
  // The real seat names are saved, because the test replaces the global table and must put it back
  // for later tests.
  const std::array<QString, 4> english = TrSeatNames;
  TrSeatNames = {"צפון", "מזרח", "דרום", "מערב"};
  struct Case {
    const char* id;
    QString name;
    bool hcp;
    QStringList pieces;  // as they must stand on the screen, from the left
  } cases[] = {
      {"a Latin name with points", "Sam", true, {"צפון", " - ", "Sam", "  [12]"}},
      {"a path for a name", "\\C:\\Bridge\\", true, {"צפון", " - ", "\\C:\\Bridge\\", "  [12]"}},
      {"a Hebrew name with points", "משה", true, {"צפון", " - ", "משה", "  [12]"}},
      {"a Hebrew name ending in a digit", "משה 2", false, {"צפון", " - ", "משה 2"}},
      {"a dash for a name", "-", true, {"צפון", "   ", "-", "  [12]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString text = SeatLabelText(North, c.name, c.hcp, 12);
    QString bare = text;
    // The text may contain U+200E (left-to-right marks) to fix the display order. The marks are
    // stripped before comparing with the expected pieces, but kept for measuring.
    bare.remove(QChar(0x200E));
    ASSERT_EQ(bare, c.pieces.join(QString()));
    // Each piece's characters, found in the text in order, lie right of the piece before.
    qreal before = -1;
    qsizetype from = 0;
    for (const QString& piece : c.pieces) {
      SCOPED_TRACE(piece.toStdString());
      const qsizetype at = text.indexOf(piece, from);
      ASSERT_GE(at, 0);
      const auto [left, right] =
          drawn_text::Span(text, at, piece.size(), QApplication::font(), Qt::LayoutDirectionAuto);
      EXPECT_GE(left, before - 0.5);
      before = right;
      from = at + piece.size();
    }
  }
  // Restored before the final check, which expects the plain English text with no direction marks.
  TrSeatNames = english;
  // Other languages get the plain text.
  EXPECT_EQ(SeatLabelText(North, QStringLiteral("Sam"), true, 12), QStringLiteral("North - Sam  [12]"));
}

TEST_F(WindowLayoutTest, ALongNameStaysInItsLabelAndGrid) {
  const QString name = QString(200, QLatin1Char('n'));
  // The long name sits South; South is drawn at the bottom whatever seat the settings
  // left by an earlier window chose.
  Options.BottomSeat = 2;
  ASSERT_TRUE(window->OpenDealFile(Write(PbnGame("1", name, kDeal))));
  LayOut(QSize(941, 633));
  const QString shown = Text("RotatedSouth");
  EXPECT_EQ(shown, SeatLabelText(South, name, Options.DisplayHCP, Seats[South]->HCP));
  // The shown text is bounded by "South - " plus 24 characters of name plus 8 more for the points
  // part. The auction grid's name cell holds at most 24 characters.
  EXPECT_LE(shown.size(), QStringLiteral("South - ").size() + 24 + 8);
  EXPECT_LE(window->BidGrid->Cells(3, 1).size(), 24);
  EXPECT_EQ(window->RotatedLabels[South]->width(), window->HandPanels[South]->width());
}

TEST_F(WindowLayoutTest, AnInvalidDealShowsEmptyHandsAndNoPlay) {
  // "nonsense" is not a valid hand, so DealValid is false. The file still opens, and the controls
  // panel is disabled.
  ASSERT_TRUE(window->OpenDealFile(Write(PbnGame("3", "Sam", "N:AKQ.x.y.z nonsense"))));
  EXPECT_FALSE(DealFile->CurrentGame.DealValid);
  EXPECT_FALSE(ControlNamed(*window, "PanCtls")->isEnabled());
  for (int seat = North; seat <= West; ++seat) {
    SCOPED_TRACE(seat);
    EXPECT_FALSE(window->RotatedLabels[size_t(seat)]->isVisibleTo(window.get()));
    // Cards are indexed 1 to 13, and a slot may be null, so only existing card widgets are checked
    // for being hidden.
    for (int i = 1; i <= 13; ++i)
      if (SeatViews[seat]->Cards[i]) {
        EXPECT_FALSE(SeatViews[seat]->Cards[i]->isVisibleTo(window.get()));
      }
  }
  // The board symbol still tells which board it is.
  EXPECT_EQ(Text("TheBoardNo"), QStringLiteral("3"));
}

TEST_F(WindowLayoutTest, ContractAndScoreOfTheTable) {
  struct Case {
    const char* id;
    const char* contract;
    const char* score;
    int bottomSeat;
    // An empty string means no bottom player was chosen. "**South**" selects the seat itself, and
    // "Me" is a name that sits nowhere in the deal.
    const char* fixedPlayer;  // the bottom player chosen for the file
    const char* shownScore;
    const char* side;
  } cases[] = {
      // No bottom player chosen (a file given on the command line): the bottom seat's score.
      {"South below, nobody followed", "4S", "NS 420", 2, "", "420", "Score Sam"},
      {"East below, nobody followed", "4S", "NS 420", 1, "", "-420", "Score Ed"},
      // A seat chosen as the bottom player: whoever sits there is followed.
      {"South chosen", "4S", "NS 420", 2, "**South**", "420", "Score Sam"},
      // A named player who did not sit here: his teammates sat at the other side.
      {"South below, teammates East-West", "4S", "NS 420", 2, "Me", "-420", "Score Teammates"},
      {"East below, teammates North-South", "4S", "NS 420", 1, "Me", "420", "Score Teammates"},
      {"passed out, a score of 0", "Pass", "0", 2, "Me", "--", "Score Teammates"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Options.BottomSeat = c.bottomSeat;
    ASSERT_TRUE(window->OpenDealFile(Write(PbnGame("1", "Sam", kDeal, c.contract, c.score))));
    // The followed player is set after the file opens, and ShowGame re-shows the current game. The
    // score and side labels therefore reflect the new name.
    FixedPlayerName = QLatin1String(c.fixedPlayer);
    ASSERT_TRUE(window->ShowGame(DealFile->CurrentGame.ID));
    EXPECT_EQ(Text("ActScore"), QLatin1String(c.shownScore));
    EXPECT_EQ(Text("Label3"), QLatin1String(c.side));
    EXPECT_EQ(Text("ScoringLab"), QStringLiteral("IMPs"));
    if (QLatin1String(c.contract) == QLatin1String("4S")) {
      // The contract caption uses the "!S" suit code followed by the declarer seat. The tricks
      // made come from the Result tag.
      EXPECT_EQ(window->ThisContract->Caption(), QStringLiteral("4!S S"));
      EXPECT_EQ(Text("ActMade"), QStringLiteral("10"));
      EXPECT_EQ(window->ResultTricks, 10);
    }
  }
  // FixedPlayerName is global. It is cleared so later tests start with nobody followed.
  FixedPlayerName.clear();
}

TEST_F(WindowLayoutTest, AuctionGridStartsAtTheDealerWithTheBottomPlayerRight) {
  Options.BottomSeat = 2;
  ASSERT_TRUE(window->OpenDealFile(Write(PbnGame("1", "Sam", kDeal))));
  TBridgeGrid* grid = window->BidGrid;
  EXPECT_TRUE(grid->isVisibleTo(window.get()));
  // Cells take (column, row). Row 0 holds the seat names from West in column 0 to South in column
  // 3, putting the bottom player rightmost. Row 1 holds the player names.
  EXPECT_EQ(grid->Cells(0, 0), TrSeatNames[West]);
  EXPECT_EQ(grid->Cells(3, 0), TrSeatNames[South]);
  EXPECT_EQ(grid->Cells(3, 1), QStringLiteral("Sam"));
  // Dealer North: West's place before it is filled, the first call under North.
  EXPECT_EQ(grid->Cells(0, 2), QStringLiteral(" \u2014\u2014"));
  EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("1!C"));
  // Calls start in row 2, column 1, after one filler cell. 1 filler plus 10 calls fill 11 cells
  // over 4 columns, which is rows 2 to 4, so there are at least 5 rows.
  EXPECT_GE(grid->RowCount(), 5);
}

// ---- the HTML score view --------------------------------------------------------------------

TEST(ScoreHtml, TheFollowedPlayerIsMarkedInTextNeverInATag) {
  // The name matches text content regardless of case, and an HTML entity in the page matches the
  // plain character in the name. A match is wrapped in a red span with a trailing space.
  // Attributes, comments and quoted text inside tags are never changed, and an empty name changes
  // nothing.
  struct Case {
    const char* id;
    QString html;
    QString name;
    QString expected;
  } cases[] = {
      {"in a cell", "<td>1</td><td>Ann Smith</td>", "ann smith",
       "<td>1</td><td><span style=\"color: red\">Ann Smith </span></td>"},
      {"only in an attribute", "<td title=\"Ann\">1</td>", "Ann", "<td title=\"Ann\">1</td>"},
      {"in an attribute and later in text", "<a href=\"x?Ann\">Ann</a>", "Ann",
       "<a href=\"x?Ann\"><span style=\"color: red\">Ann </span></a>"},
      {"in a comment only", "<!-- Ann --><td>Bob</td>", "Ann", "<!-- Ann --><td>Bob</td>"},
      {"an empty name", "<td>Ann</td>", "", "<td>Ann</td>"},
      {"absent", "<td>Bob</td>", "Ann", "<td>Bob</td>"},
      {"escaped in the page", "<td>A &amp; B</td>", "A & B",
       "<td><span style=\"color: red\">A &amp; B </span></td>"},
      {"a tag's quoted \">\" is no end", "<td x='a>Ann'>Bob</td>", "Ann", "<td x='a>Ann'>Bob</td>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(MarkFollowedPlayer(c.html, c.name), c.expected);
  }
}

TEST(ScoreHtml, ScriptsAndResourcesAreNeitherRunNorLoaded) {
  // Script tags are removed from the opening tag through the closing tag, whatever their case and
  // attributes, including spaces before the closing ">". A script that is never closed is removed
  // to the end of the text.
  EXPECT_EQ(WithoutScripts("<p>a</p><SCRIPT type=x>alert(1)</script ><p>b</p><script>never closed"),
            QStringLiteral("<p>a</p><p>b</p>"));
  QTemporaryDir dir;
  const QString local = dir.filePath("pic.png");
  // A real image file is written, so the check below proves the viewer refused it rather than
  // failing to find it.
  QImage(4, 4, QImage::Format_RGB32).save(local);
  TScoreBrowser view;
  EXPECT_FALSE(view.openLinks());
  EXPECT_FALSE(view.openExternalLinks());
  view.setHtml(QStringLiteral("<p>x</p><img src=\"http://example.invalid/a.png\"><img src=\"%1\">"
                              "<link rel=stylesheet href=\"http://example.invalid/s.css\">")
                   .arg(QUrl::fromLocalFile(local).toString()));
  view.resize(200, 200);
  // grab() forces the document to be laid out and painted, and that is when it asks for its image
  // and style sheet resources.
  view.grab();
  EXPECT_FALSE(view.Refused.isEmpty());
  // The local picture exists, yet nothing of it was read.
  for (const QUrl& url : view.Refused) {
    const QImage image = view.document()->resource(QTextDocument::ImageResource, url).value<QImage>();
    EXPECT_LE(image.width(), 1) << url.toString().toStdString();
  }
}

TEST_F(WindowLayoutTest, HtmlScoresReplaceTheAuctionAndMarkTheFollowedPlayer) {
  ASSERT_TRUE(window->OpenDealFile(Write(PbnGame("1", "Sam", kDeal))));
  FixedPlayerName = QStringLiteral("Sam");
  // The page is stored in the current game under the "HTMLScores" key. It includes a script and a
  // remote image, so the check covers the whole path: stripping, marking and refusing resources.
  DealFile->WriteData(
      DealFile->CurrentGame.ID, QStringLiteral("HTMLScores"),
      QStringLiteral("<table><tr><td title=\"Sam\">Sam</td><td>420</td></tr></table>"
                     "<script>document.write('run')</script><img src=\"http://example.invalid/x.png\">"));
  // Re-showing the deal finds the stored page. The score viewer then replaces the auction grid,
  // and the bid grid becomes hidden.
  window->ProcessDeal(false);
  EXPECT_TRUE(window->HtmlViewer1->isVisibleTo(window.get()));
  EXPECT_FALSE(window->BidGrid->isVisibleTo(window.get()));
  const QString html = window->HtmlViewer1->toHtml();
  EXPECT_FALSE(window->HtmlViewer1->toPlainText().contains("document.write"));
  EXPECT_TRUE(window->HtmlViewer1->toPlainText().contains("Sam"));
  // Qt serializes the red span's color as "#ff0000". Its presence shows the followed name "Sam"
  // was marked in the cell text.
  EXPECT_TRUE(html.contains("#ff0000")) << html.toStdString();
  FixedPlayerName.clear();
}

// ---- command-line switches ----------------------------------------------------------------------

TEST(LaunchSwitches, Parsing) {
  // Only the first positional argument becomes the file. The extra "g.pbn" is dropped without an
  // error. A later switch that fails to parse is listed in Errors and does not replace the earlier
  // valid value, so the zoom stays 60 and the size stays 941x633.
  const TLaunchSwitches s = ParseLaunchSwitches(
      {"quorbel", "--zoom=60", "--size=941x633", "--west=1", "--game=5HX", "--startup-time",
       "--screenshot=a.png", "--language=de", "f.pbn", "g.pbn", "--zoom=61", "--size=9x", "--bogus"});
  EXPECT_EQ(s.File, QStringLiteral("f.pbn"));
  EXPECT_EQ(s.Zoom, 60);
  EXPECT_EQ(s.ClientSize, QSize(941, 633));
  EXPECT_EQ(s.West, true);
  EXPECT_EQ(s.Game, QStringLiteral("5HX"));
  EXPECT_TRUE(s.StartupTime);
  EXPECT_EQ(s.Screenshot, QStringLiteral("a.png"));
  EXPECT_EQ(s.Language, QStringLiteral("de"));
  EXPECT_EQ(s.Errors, QStringList({"--zoom=61", "--size=9x", "--bogus"}));
}

}  // namespace
