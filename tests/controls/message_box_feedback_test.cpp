// The program's message boxes: whatever a message holds (thousands of problems, a line
// of a binary file with no blank in it), the box lies inside the screen with its button
// in reach, and says how much it left out.
#include "controls/message_box_feedback.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

struct Shown {
  QString text;
  QRect frame;
  QRect screen;
};

// Information(Text) on a window of the program; the box is looked at and closed with OK.
Shown Inform(const QString& Text) {
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  MessageBoxFeedback boxes(&owner);
  Shown seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&seen, &poll] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    poll.stop();
    seen = {box->text(), box->frameGeometry(), box->screen()->availableGeometry()};
    box->button(QMessageBox::Ok)->click();
  });
  poll.start();
  static_cast<UserFeedback&>(boxes).Information(Text);
  return seen;
}

TEST(MessageBoxFeedbackTest, AMessageOfAThousandProblemsFitsTheScreenAndCountsTheRest) {
  QStringList problems;
  for (int k = 1; k <= 1000; ++k) problems << QStringLiteral("# %1\r\nDeal error: the game has no deal").arg(k);
  const Shown seen = Inform(problems.join(QStringLiteral("\r\n")));
  ASSERT_FALSE(seen.text.isEmpty());
  EXPECT_TRUE(seen.screen.contains(seen.frame)) << seen.frame.width() << "x" << seen.frame.height();
  EXPECT_TRUE(seen.text.startsWith(QStringLiteral("# 1\nDeal error: the game has no deal\n# 2\n")));
  // Every line left out is counted.
  const int shown = int(seen.text.section(QStringLiteral("\n\n"), 0, 0).count(QLatin1Char('\n'))) + 1;
  EXPECT_GT(shown, 6);
  EXPECT_TRUE(seen.text.endsWith(QStringLiteral("\n\n... and %1 more.").arg(2000 - shown)))
      << seen.text.right(80).toStdString();
}

// A word wider than the box is shortened in its middle; a line of words that would wrap
// past the screen keeps the words that fit.
TEST(MessageBoxFeedbackTest, LongLinesAreShortenedInsideTheScreen) {
  QStringList ids;
  for (int id = 1; id <= 5000; ++id) ids << QString::number(id);
  struct Case {
    const char* id;
    QString line, ending;
  };
  const Case cases[] = {
      {"no blank", QStringLiteral("start") + QString(20000, QLatin1Char('x')) + QStringLiteral("end"),
       QStringLiteral("end")},
      {"thousands of numbers", ids.join(QStringLiteral(", ")), QStringLiteral(" \u2026")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Shown seen = Inform(QStringLiteral("The file cannot be read:\n") + c.line);
    EXPECT_TRUE(seen.screen.contains(seen.frame)) << seen.frame.width() << "x" << seen.frame.height();
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("The file cannot be read:\n") + c.line.left(5)));
    EXPECT_TRUE(seen.text.endsWith(c.ending)) << seen.text.right(40).toStdString();
    EXPECT_LT(seen.text.size(), c.line.size() / 2);
  }
}

}  // namespace
