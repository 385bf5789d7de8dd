/*
 * Exercises TTabStrip through a Strip helper that builds a strip of known width with tabs T0, T1
 * and so on. The helper records click, move, empty and plus events as strings and sends synthetic
 * mouse events. The tests cover tab width and rectangles, when close buttons show, hit testing,
 * how deletion moves the active tab, close and change handlers that refuse, the pixel threshold
 * between a click and a drag, closing by button, middle click and double click, the tab menu,
 * drops between strips, and painted colours.
 */
#include "controls/tab_strip.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A strip of a known width with the given number of tabs "T0", "T1" ...
struct Strip {
  explicit Strip(int tabs, int width = 400) {
    s.resize(width, 35);
    for (int i = 0; i < tabs; ++i) s.AddTab(-1, QStringLiteral("T%1").arg(i));
    // The click records TabIndex() as it is when the handler runs. A deletion shows up as a move
    // to -1.
    s.OnTabClick = [this](TTabStrip*) { events << QStringLiteral("click %1").arg(s.TabIndex()); };
    s.OnTabMove = [this](TTabStrip*, int from, int to) {
      events << QStringLiteral("move %1 %2").arg(from).arg(to);
    };
    s.OnTabEmpty = [this](TTabStrip*) { events << QStringLiteral("empty"); };
    s.OnTabPlusClick = [this](TTabStrip*) { events << QStringLiteral("plus"); };
    // Handlers are installed after the tabs are added, and the list is cleared anyway, so every
    // test starts with no recorded events.
    events.clear();
  }
  QStringList Captions() const {
    QStringList out;
    for (int i = 0; i < s.TabCount(); ++i) out << s.GetTabData(i)->Caption;
    return out;
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(s.mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(&s, &e);
  }
  QPoint Centre(int i) const { return s.GetTabRect(i).center(); }

  QWidget parent;
  // This is declared after parent, so parent is built first and outlives the strip.
  TTabStrip s{&parent};
  QStringList events;
};

}  // namespace

TEST(TabStrip, TabWidthFromTheClientWidth) {
  struct Case {
    int tabs, width, expected;
  } cases[] = {{3, 400, 128}, {2, 400, 130}, {30, 400, 20}, {1, 60, 46}, {0, 400, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.tabs << " tabs, width " << k.width);
    Strip t(k.tabs, k.width);
    // The plus tab and the menu arrow are turned off so they take no room from the tabs.
    t.s.TabShowPlus = false;
    t.s.TabShowMenu = false;
    // (width - 2 * angle 5 - init 4) / tabs, limited to 20..130
    EXPECT_EQ(t.s.TabWidth(), k.expected);
  }
  Strip t(3);
  t.s.TabShowPlus = false;
  t.s.TabShowMenu = false;
  // The first tab starts at x 9 and y 5 and is 24 high. Tab 2 sits two widths (256) further right.
  // Any index out of range gives the fixed rectangle (0, 0, 200, 50).
  EXPECT_EQ(t.s.GetTabRect(0), QRect(9, 5, 128, 24));
  EXPECT_EQ(t.s.GetTabRect(2), QRect(9 + 256, 5, 128, 24));
  EXPECT_EQ(t.s.GetTabRect(3), QRect(0, 0, 200, 50));
  EXPECT_EQ(t.s.GetTabRect(-1), QRect(0, 0, 200, 50));
}

TEST(TabStrip, CloseButtonsOnlyOnWideEnoughTabs) {
  // The widths 400, 200 and 120 give tab widths on both sides of HideCloseWidth.
  for (int width : {400, 200, 120}) {
    SCOPED_TRACE(width);
    Strip t(2, width);
    t.s.TabShowClose = tbShowAll;
    EXPECT_EQ(t.s.IsCloseShown(0), t.s.TabWidth() >= TTabStrip::HideCloseWidth);
  }
  Strip t(3);
  t.s.TabShowClose = tbShowActive;
  t.s.SetTabIndex(1);
  EXPECT_FALSE(t.s.IsCloseShown(0));
  EXPECT_TRUE(t.s.IsCloseShown(1));
  t.s.TabShowClose = tbShowNone;
  EXPECT_FALSE(t.s.IsCloseShown(1));
}

TEST(TabStrip, HitTest) {
  Strip t(2);
  EXPECT_EQ(t.s.HitTest(t.Centre(0)), 0);
  EXPECT_EQ(t.s.HitTest(t.Centre(1)), 1);
  EXPECT_EQ(t.s.HitTest(t.s.PlusRect().center()), TTabStrip::PlusTab);
  EXPECT_EQ(t.s.HitTest(t.s.ArrowRect().center()), TTabStrip::MenuArrow);
  // Tabs start at x 9 and end at y 29, so both points miss every tab.
  EXPECT_EQ(t.s.HitTest(QPoint(2, 10)), TTabStrip::NoTab);    // left of the first tab
  EXPECT_EQ(t.s.HitTest(QPoint(100, 33)), TTabStrip::NoTab);  // below the tabs
}

TEST(TabStrip, DeletingMovesTheActiveTabAsItShould) {
  struct Case {
    const char* name;
    int tabs, active, deleted;
    int activeAfter;
    QString activeCaption;
    QStringList events;
  } cases[] = {
      {"active last tab", 3, 2, 2, 1, "T1", {"click 1", "move 2 -1"}},
      {"tab before the active one", 3, 2, 0, 1, "T2", {"click 1", "move 0 -1"}},
      {"active middle tab", 3, 1, 1, 1, "T2", {"click 1", "move 1 -1"}},
      {"tab after the active one", 3, 0, 2, 0, "T0", {"move 2 -1"}},
      {"only tab", 1, 0, 0, 0, "", {"empty", "move 0 -1"}},
      {"no such tab", 2, 0, 5, 0, "T0", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Strip t(k.tabs);
    t.s.SetTabIndex(k.active);
    t.events.clear();
    EXPECT_TRUE(t.s.DeleteTab(k.deleted, true, false));
    EXPECT_EQ(t.s.TabIndex(), k.activeAfter);
    const TATTabData* d = t.s.GetTabData(t.s.TabIndex());
    // If no tab is active, the expected caption is empty.
    EXPECT_EQ(d ? d->Caption : QString(), k.activeCaption);
    EXPECT_EQ(t.events, k.events);
  }
}

TEST(TabStrip, CloseEventMayRefuseOrCancel) {
  Strip t(2);
  // Setting canClose to false keeps the tab, but DeleteTab still returns true. Setting canContinue
  // to false makes it return false.
  t.s.OnTabClose = [](TTabStrip*, int, bool& canClose, bool&) { canClose = false; };
  EXPECT_TRUE(t.s.DeleteTab(0, true, true));
  EXPECT_EQ(t.s.TabCount(), 2);
  t.s.OnTabClose = [](TTabStrip*, int, bool&, bool& canContinue) { canContinue = false; };
  EXPECT_FALSE(t.s.DeleteTab(0, true, true));
  EXPECT_EQ(t.s.TabCount(), 2);
  EXPECT_TRUE(t.s.DeleteTab(0, false, true));  // no event asked
  EXPECT_EQ(t.Captions(), QStringList{"T1"});
}

TEST(TabStrip, ChangeQueryRefusingKeepsTheTab) {
  Strip t(3);
  // The query refuses index 2, so the strip stays on tab 0 with no click. Index 7 is out of range
  // and is ignored.
  t.s.OnTabChangeQuery = [](TTabStrip*, int index, bool& canChange) { canChange = index != 2; };
  t.s.SetTabIndex(2);
  EXPECT_EQ(t.s.TabIndex(), 0);
  EXPECT_TRUE(t.events.isEmpty());
  t.s.SetTabIndex(1);
  EXPECT_EQ(t.events, QStringList{"click 1"});
  t.s.SetTabIndex(7);
  EXPECT_EQ(t.s.TabIndex(), 1);
}

// A move of 3 or 10 pixels still counts as a click, while 11 pixels starts a drag.
TEST(TabStrip, SmallMovesClickLargeOnesDrag) {
  {
    SCOPED_TRACE("press, move 3 px, release: a click on the plus tab");
    Strip t(2);
    const QPoint p = t.s.PlusRect().center();
    t.Mouse(QEvent::MouseButtonPress, p);
    t.Mouse(QEvent::MouseMove, p + QPoint(3, 0));
    t.Mouse(QEvent::MouseButtonRelease, p + QPoint(3, 0));
    EXPECT_EQ(t.events, QStringList{"plus"});
  }
  {
    SCOPED_TRACE("drag tab 0 onto tab 2");
    Strip t(3);
    t.Mouse(QEvent::MouseButtonPress, t.Centre(0));
    EXPECT_EQ(t.s.TabIndex(), 0);
    t.Mouse(QEvent::MouseMove, t.Centre(0) + QPoint(11, 0));
    EXPECT_TRUE(t.s.Dragging());
    t.Mouse(QEvent::MouseMove, t.Centre(2));
    t.Mouse(QEvent::MouseButtonRelease, t.Centre(2));
    EXPECT_FALSE(t.s.Dragging());
    // Dropping tab 0 on tab 2 moves T0 to the end, and the active index follows it to 2.
    EXPECT_EQ(t.Captions(), (QStringList{"T1", "T2", "T0"}));
    EXPECT_EQ(t.s.TabIndex(), 2);
    EXPECT_TRUE(t.events.contains("move 0 2"));
  }
  {
    SCOPED_TRACE("a 10 px move is no drag yet");
    Strip t(3);
    t.Mouse(QEvent::MouseButtonPress, t.Centre(0));
    t.Mouse(QEvent::MouseMove, t.Centre(0) + QPoint(10, 0));
    EXPECT_FALSE(t.s.Dragging());
    t.Mouse(QEvent::MouseButtonRelease, t.Centre(0) + QPoint(10, 0));
    EXPECT_EQ(t.Captions(), (QStringList{"T0", "T1", "T2"}));
  }
}

TEST(TabStrip, ClicksOnCloseButtonsMiddleButtonAndDoubleClick) {
  Strip t(3);
  t.s.TabShowClose = tbShowAll;
  // Clicking tab 1's close button removes T1. Tab 1 is then T2, which the middle click below
  // removes.
  const QPoint close = t.s.CloseRect(1).center();
  t.Mouse(QEvent::MouseButtonPress, close);
  t.Mouse(QEvent::MouseButtonRelease, close);
  EXPECT_EQ(t.Captions(), (QStringList{"T0", "T2"}));

  t.Mouse(QEvent::MouseButtonPress, t.Centre(1), Qt::MiddleButton);
  t.Mouse(QEvent::MouseButtonRelease, t.Centre(1), Qt::MiddleButton);
  EXPECT_EQ(t.Captions(), QStringList{"T0"});

  // The double click closes on the release that ends it, not on its press.
  Strip d(2);
  const QPoint at = d.Centre(1);
  d.Mouse(QEvent::MouseButtonPress, at);
  d.Mouse(QEvent::MouseButtonRelease, at);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(d.s.mapToGlobal(at)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&d.s, &dbl);
  // The double click's press alone must not close the tab.
  EXPECT_EQ(d.s.TabCount(), 2);
  d.Mouse(QEvent::MouseButtonRelease, at);
  EXPECT_EQ(d.Captions(), QStringList{"T0"});
}

TEST(TabStrip, TabMenuListsEveryTabAndChecksTheActiveOne) {
  Strip t(3);
  t.s.SetTabIndex(1);
  t.s.ShowTabMenu();
  ASSERT_TRUE(t.s.TabMenu());
  const QList<QAction*> items = t.s.TabMenu()->actions();
  // There is one action per tab, and only the active tab's action is checked. Triggering an action
  // makes its tab active.
  ASSERT_EQ(items.size(), 3);
  EXPECT_TRUE(items.at(1)->isChecked());
  EXPECT_FALSE(items.at(0)->isChecked());
  items.at(2)->trigger();
  EXPECT_EQ(t.s.TabIndex(), 2);
  // The menu is hidden so it does not stay open after the test.
  t.s.TabMenu()->hide();

  Strip refused(2);
  // When the handler refuses, no menu is created at all.
  refused.s.OnTabMenu = [](TTabStrip*, bool& canShow) { canShow = false; };
  refused.s.ShowTabMenu();
  EXPECT_EQ(refused.s.TabMenu(), nullptr);
}

// The drop handler reached directly: a platform drag cannot run offscreen.
struct DropStrip : TTabStrip {
  using TTabStrip::dropEvent;
  using TTabStrip::TTabStrip;
};

// Tab A1 carries a page, the modified flag and a colour. It must arrive at b's index 1 with all
// three, and its page must be reparented to b's parent. a's close handler must not be asked.
TEST(TabStrip, DropFromAnotherStripMovesTheTabAndItsControl) {
  QWidget window;
  QWidget left(&window), right(&window);
  DropStrip a(&left), b(&right);
  a.resize(400, 35);
  b.resize(400, 35);
  auto* page = new QWidget(&left);
  a.AddTab(-1, "A0");
  a.AddTab(-1, "A1", page, true, 0x0000FF);
  a.SetTabIndex(1);
  b.AddTab(-1, "B0");
  b.AddTab(-1, "B1");
  bool closeAsked = false;
  a.OnTabClose = [&](TTabStrip*, int, bool&, bool&) { closeAsked = true; };

  QMimeData mime;
  // The payload is the source strip's address written as decimal text.
  mime.setData("application/x-quorbel-tab-strip", QByteArray::number(quintptr(&a)));
  const QPoint at = b.GetTabRect(1).center();
  QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  b.dropEvent(&drop);

  EXPECT_FALSE(closeAsked);
  ASSERT_EQ(a.TabCount(), 1);
  EXPECT_EQ(a.GetTabData(0)->Caption, "A0");
  ASSERT_EQ(b.TabCount(), 3);
  EXPECT_EQ(b.TabIndex(), 1);
  const TATTabData* moved = b.GetTabData(1);
  EXPECT_EQ(moved->Caption, "A1");
  EXPECT_EQ(moved->DataObject, page);
  EXPECT_TRUE(moved->Modified);
  EXPECT_EQ(moved->Color, 0x0000FFu);
  EXPECT_EQ(page->parentWidget(), &right);

  // A drop naming no live strip is refused.
  QMimeData forged;
  forged.setData("application/x-quorbel-tab-strip", "12345");
  QDropEvent bad(QPointF(at), Qt::MoveAction, &forged, Qt::LeftButton, Qt::NoModifier);
  b.dropEvent(&bad);
  EXPECT_EQ(b.TabCount(), 3);
  // A strip that lets no tab out takes none in.
  a.TabDragOutEnabled = false;
  b.SetTabIndex(0);
  // Now b is the source and a is the target. Since a lets no tab out, it takes none in and keeps
  // its one tab.
  mime.setData("application/x-quorbel-tab-strip", QByteArray::number(quintptr(&b)));
  QDropEvent refused(QPointF(a.GetTabRect(0).center()), Qt::MoveAction, &mime, Qt::LeftButton,
                     Qt::NoModifier);
  a.dropEvent(&refused);
  EXPECT_EQ(a.TabCount(), 1);
}

TEST(TabStrip, ColoursOfActivePassiveAndColouredTabs) {
  Strip t(3);
  t.s.TabShowEntireColor = true;
  // The added tab C has its own colour, and TabShowEntireColor makes the whole tab take it.
  t.s.AddTab(-1, "C", nullptr, false, 0x00FF00);
  t.s.SetTabIndex(1);
  const QImage image = t.s.grab().toImage();
  auto at = [&](int i) {
    // Each tab is sampled two pixels above its bottom edge, inside the filled area.
    return QColor(image.pixel(t.s.GetTabRect(i).center().x(), t.s.GetTabRect(i).bottom() - 2));
  };
  EXPECT_EQ(at(1), ToQColor(t.s.ColorTabActive));
  EXPECT_EQ(at(0), ToQColor(t.s.ColorTabPassive));
  EXPECT_EQ(at(3), ToQColor(0x00FF00));
  // The band below the tabs carries the active colour; the strip's top the background.
  EXPECT_EQ(QColor(image.pixel(200, 33)), ToQColor(t.s.ColorTabActive));
  EXPECT_EQ(QColor(image.pixel(200, 1)), ToQColor(t.s.ColorBg));
}
