// The window routines of core/screen_helpers.h are templates; these tests instantiate
// them with real widgets.
#include "core/screen_helpers.h"

#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace {

TEST(WidgetPlacement, RectanglesToAndFromControls) {
  QWidget parent;
  QWidget child(&parent);
  child.setGeometry(5, 6, 70, 80);
  QRect r;
  // The stored rectangle keeps x, y, width and height, so its right edge is x + width, which is 75
  // here. QRect::right() would give 74.
  ControlToRect(child, r);
  EXPECT_EQ(r, QRect(5, 6, 70, 80));
  EXPECT_EQ(r.x() + r.width(), 75);  // Right as a stored rectangle holds it
  RectToControl(QRect(1, 2, 30, 40), child);
  EXPECT_EQ(child.geometry(), QRect(1, 2, 30, 40));
}

// The parent is 201 wide and the child 50, so x = (201 - 50) / 2 = 75.5, which truncates to 75.
// The y of 17 is kept. A widget without a parent is left where it was.
TEST(WidgetPlacement, CentreInParentMovesOnlySideways) {
  QWidget parent;
  parent.resize(201, 100);
  QWidget child(&parent);
  child.setGeometry(3, 17, 50, 10);
  CentreInParent(child);
  EXPECT_EQ(child.pos(), QPoint(75, 17));
  QWidget orphan;
  orphan.move(3, 4);
  CentreInParent(orphan);
  EXPECT_EQ(orphan.pos(), QPoint(3, 4));
}

TEST(WidgetPlacement, KeepOnScreenPullsTheWindowBack) {
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  QWidget form;
  form.move(screen.width() - 100, 50);
  form.resize(400, 300);
  // The form starts 100 pixels from the right edge, so it is pulled back to (10, 10) and resized
  // to half the screen less 10 each way.
  KeepOnScreen(form);
  EXPECT_EQ(form.pos(), QPoint(10, 10));
  EXPECT_EQ(form.size(), QSize(screen.width() / 2 - 10, screen.height() / 2 - 10));
}

// Besides the three controls a, b and c, the parent owns a timer and a child with the Qt::Window
// flag. Neither of these counts as a control, so both indexes and Order() must skip them.
class ChildOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c"}) {
      auto* child = new QWidget(&parent_);
      child->setObjectName(name);
    }
    new QTimer(&parent_);                             // not a control
    auto* owned = new QWidget(&parent_, Qt::Window);  // a window, not a control
    owned->setObjectName("window");
  }
  QWidget* Child(const char* name) { return parent_.findChild<QWidget*>(name); }
  QString Order() {
    QString order;
    for (QObject* o : parent_.children())
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) order += w->objectName();
    return order;
  }
  QWidget parent_;
};

TEST_F(ChildOrder, GetChildIndexCountsControlsOnly) {
  EXPECT_EQ(GetChildIndex(*Child("a")), 0);
  EXPECT_EQ(GetChildIndex(*Child("c")), 2);
  // parent_ has no parent of its own, so its index is 0.
  EXPECT_EQ(GetChildIndex(parent_), 0);  // no parent
}

TEST_F(ChildOrder, SetChildIndexMovesOneControlAndKeepsTheOthersInOrder) {
  struct Case {
    const char* id;
    const char* child;
    int index;
    QString order;
  } cases[] = {
      {"last to first", "c", 0, "cab"},   {"first to last", "a", 2, "bca"}, {"in place", "b", 1, "abc"},
      {"negative index", "a", -1, "abc"}, {"past the end", "a", 9, "bca"},  {"to the middle", "c", 1, "acb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // These two calls restore the order a, b, c before each case, because c falls back to the
    // third place. A negative index leaves the order unchanged, and an index past the end moves
    // the control to the last place.
    SetChildIndex(*Child("a"), 0);
    SetChildIndex(*Child("b"), 1);
    ASSERT_EQ(Order(), "abc");
    SetChildIndex(*Child(c.child), c.index);
    EXPECT_EQ(Order(), c.order);
    // The index read back must equal the control's position in the expected order string.
    EXPECT_EQ(GetChildIndex(*Child(c.child)), c.order.indexOf(c.child));
  }
}

// The form has a 10 pt font. It holds one placed child, one child with its own 20 pt font, and one
// child of fixed size.
class Zoom : public ::testing::Test {
 protected:
  void SetUp() override {
    QFont font("DejaVu Sans");
    font.setPointSize(10);
    form_.setFont(font);
    form_.setGeometry(100, 100, 400, 300);
    placed_ = new QWidget(&form_);
    placed_->setGeometry(10, 20, 100, 30);
    ownFont_ = new QWidget(&form_);
    QFont big("DejaVu Sans");
    big.setPointSize(20);
    ownFont_->setFont(big);
    fixed_ = new QWidget(&form_);
    fixed_->setFixedSize(40, 40);
  }
  // The version is reset to -1 so that the older Windows version set in one test does not affect
  // the others.
  void TearDown() override { platform::SetWindowsVersion(-1); }

  QWidget form_;
  QWidget* placed_ = nullptr;
  QWidget* ownFont_ = nullptr;
  QWidget* fixed_ = nullptr;
};

TEST_F(Zoom, ApplyZoomScalesFontsAndPlacedControlsButNotTheWindow) {
  int zoom = 0;
  // The factor is (96 + 48) / 96 = 1.5. So 10 pt becomes 15 and 20 pt becomes 30, the placed child
  // goes from (10, 20, 100, 30) to (15, 30, 150, 45), and the fixed size goes from 40 to 60.
  ApplyZoom(form_, zoom, 48);  // 96 + 48 pixels per inch: one and a half
  EXPECT_EQ(zoom, 48);
  EXPECT_EQ(form_.geometry(), QRect(100, 100, 400, 300));
  EXPECT_DOUBLE_EQ(form_.font().pointSizeF(), 15);
  EXPECT_DOUBLE_EQ(placed_->font().pointSizeF(), 15);  // inherited
  EXPECT_DOUBLE_EQ(ownFont_->font().pointSizeF(), 30);
  EXPECT_EQ(placed_->geometry(), QRect(15, 30, 150, 45));
  EXPECT_EQ(fixed_->size(), QSize(60, 60));

  // Going back to zoom 0 restores every original value, so scaling runs from the stored zoom to
  // the new one.
  ApplyZoom(form_, zoom, 0);
  EXPECT_EQ(zoom, 0);
  EXPECT_DOUBLE_EQ(form_.font().pointSizeF(), 10);
  EXPECT_DOUBLE_EQ(ownFont_->font().pointSizeF(), 20);
  EXPECT_EQ(placed_->geometry(), QRect(10, 20, 100, 30));
  EXPECT_EQ(fixed_->size(), QSize(40, 40));
}

TEST_F(Zoom, ApplyZoomDoesNothingForTheSameZoomOrBeforeVista) {
  int zoom = 20;
  ApplyZoom(form_, zoom, 20);
  EXPECT_EQ(placed_->geometry(), QRect(10, 20, 100, 30));
  EXPECT_DOUBLE_EQ(form_.font().pointSizeF(), 10);

  platform::SetWindowsVersion(6);  // Windows XP
  // Under version 6 the call changes nothing, and the zoom variable keeps 20.
  ApplyZoom(form_, zoom, 60);
  EXPECT_EQ(zoom, 20);
  EXPECT_EQ(placed_->geometry(), QRect(10, 20, 100, 30));
  EXPECT_DOUBLE_EQ(form_.font().pointSizeF(), 10);
}

}  // namespace
