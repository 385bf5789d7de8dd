// Players' names of 30 characters, as the online service gives them with "#" and a
// number, in the main window at the sizes and zooms a user picks: every label's text
// fits its label, or the label shows it shortened and gives the whole text when the
// mouse rests on it.
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/elided_label.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/text_helpers.h"
#include "mainwindow/solver.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

const QString kSouth = QStringLiteral("Sebastian Abercrombie-Lyn#4477");

QString CopyFixture(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("long_names.pbn"));
  QFile::copy(QStringLiteral(QUORBEL_FIXTURES "/layout/long_names.pbn"), path);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

// What a user sees of the label: its text, or the shortened text it paints.
QString Shown(const QLabel* label) {
  if (const auto* elided = qobject_cast<const TElidedLabel*>(label)) return elided->ShownText();
  return label->text();
}

// The tooltip that shows when the mouse rests on the label.
QString Hover(QLabel* label) {
  const QPoint inside = label->rect().center();
  QHelpEvent help(QEvent::ToolTip, inside, label->mapToGlobal(inside));
  QApplication::sendEvent(label, &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

TEST(LongNames, EveryLabelFitsOrGivesItsWholeTextOnHover) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const TOption saved = Options;
  const QString savedPlayer = FixedPlayerName;
  FixedPlayerName = kSouth;
  Options.BottomSeat = 4;
  Options.DisplayHCP = true;
  {
    TSolver window;
    ASSERT_FALSE(window.StartupFailed);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.OpenDealFile(CopyFixture(dir)));
    // South's player followed: the score reads "Score" and his name.
    FixedPlayerName = kSouth;
    window.ProcessDeal(false);
    const QSize chrome = window.size() - window.centralWidget()->size();
    int cut = 0;
    for (int zoom : {-20, 0, 40}) {
      for (QSize size : {QSize(941, 633), QSize(1600, 1000)}) {
        window.SetMainZoom(zoom);
        window.resize(size.expandedTo(window.centralWidget()->minimumSize()) + chrome);
        window.centralWidget()->resize(size.expandedTo(window.centralWidget()->minimumSize()));
        window.FormResize();
        for (QLabel* label : window.centralWidget()->findChildren<QLabel*>()) {
          if (label->window() != &window || !label->isVisibleTo(&window) || label->text().trimmed().isEmpty())
            continue;
          SCOPED_TRACE(QStringLiteral("zoom %1, %2x%3, %4 \"%5\"")
                           .arg(zoom)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(label->objectName(), label->text())
                           .toStdString());
          const QString shown = Shown(label);
          EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(shown), label->contentsRect().width());
          // Inside the panel that holds it: a label reaching past its parent is cut too.
          if (label->parentWidget() != window.centralWidget()) {
            EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
          }
          if (shown != label->text()) {
            ++cut;
            EXPECT_EQ(Hover(label), label->text());
          }
        }
      }
    }
    // The names in the auction's title row, at the smallest size and zoom: shortened
    // where they do not fit, and whole where the mouse rests on them.
    window.SetMainZoom(0);
    window.resize(window.centralWidget()->minimumSize() + chrome);
    window.centralWidget()->resize(window.centralWidget()->minimumSize());
    window.FormResize();
    TBridgeGrid* bids = window.BidGrid;
    ASSERT_TRUE(bids->isVisibleTo(&window));
    QHeaderView* titles = bids->horizontalHeader();
    const int nameRow = titles->height() * 3 / 4;
    for (int col = 0; col < 4; ++col) {
      SCOPED_TRACE(bids->Cells(col, 1).toStdString());
      const QString name = bids->Cells(col, 1);
      const int room = bids->columnWidth(col) - 6;
      const QPoint at(titles->sectionViewportPosition(col) + bids->columnWidth(col) / 2, nameRow);
      QHelpEvent help(QEvent::ToolTip, at, titles->viewport()->mapToGlobal(at));
      QToolTip::hideText();
      QApplication::sendEvent(titles->viewport(), &help);
      if (QFontMetrics(bids->Font()).horizontalAdvance(name) > room) {
        ++cut;
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), name);
      } else {
        EXPECT_FALSE(QToolTip::isVisible());
      }
    }
    // The names do not fit everywhere at the smallest sizes: the check above ran.
    EXPECT_GT(cut, 0);
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("Label3"))->text().contains(ShortenName(kSouth)));
  }
  Options = saved;
  FixedPlayerName = savedPlayer;
}

// "DD Result" in German is "DD-Ergebnis": chosen from the Language menu, it shows whole
// at the smallest window, its tricks beside it and both clear of the contract.
TEST(LongNames, TheDoubleDummyResultShowsWholeInGerman) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
  QDir().mkpath(dir.filePath(QStringLiteral("data/Quorbel/languages")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUORBEL_FIXTURES "/../../languages/quorbel.de.po"),
                          dir.filePath(QStringLiteral("data/Quorbel/languages/quorbel.de.po"))));
  const TOption saved = Options;
  {
    TSolver window;
    ASSERT_FALSE(window.StartupFailed);
    window.SetMainZoom(0);
    ASSERT_TRUE(window.OpenDealFile(CopyFixture(dir)));
    auto choose = [&window](const char* item) {
      QAction* action = window.findChild<QAction*>(QLatin1String(item));
      ASSERT_TRUE(action);
      ASSERT_TRUE(action->isEnabled());
      action->trigger();
    };
    choose("MenuItem39");
    window.resize(window.centralWidget()->minimumSize() + (window.size() - window.centralWidget()->size()));
    window.centralWidget()->resize(window.centralWidget()->minimumSize());
    window.FormResize();
    auto* lab = window.findChild<QLabel*>(QStringLiteral("DDResultLab"));
    auto* tricks = window.findChild<QLabel*>(QStringLiteral("DDResultTrks"));
    ASSERT_TRUE(lab && tricks);
    EXPECT_EQ(lab->text(), QStringLiteral("DD-Ergebnis"));
    EXPECT_EQ(Shown(lab), lab->text());
    EXPECT_LE(lab->geometry().right(), tricks->x());
    QString contract = window.ActualContrk->Caption();
    contract.remove(QLatin1Char('!'));
    EXPECT_LT(tricks->geometry().right(), window.ActualContrk->geometry().right() -
                                              window.ActualContrk->fontMetrics().horizontalAdvance(contract));
    choose("MenuItem32");
  }
  Options = saved;
  qputenv("XDG_DATA_HOME", oldData);
}

// In a wide window the players' names beside the hands show whole: each name label
// takes the room its text needs where nothing else stands, and runs into nothing.
// The three par lines under "DD Table" are each a whole text line high and end above
// the panel's bevel.
TEST(LongNames, NamesShowWholeInAWideWindowAndTheParLinesFitTheirPanel) {
  RecordingFeedback feedback;
  QTemporaryDir dir;
  const TOption saved = Options;
  {
    TSolver window;
    ASSERT_FALSE(window.StartupFailed);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.OpenDealFile(CopyFixture(dir)));
    const QSize chrome = window.size() - window.centralWidget()->size();
    for (int zoom : {-20, 0, 40}) {
      window.SetMainZoom(zoom);
      const QSize size = QSize(1600, 1000).expandedTo(window.centralWidget()->minimumSize());
      window.resize(size + chrome);
      window.centralWidget()->resize(size);
      window.FormResize();
      QWidget* client = window.centralWidget();
      for (const char* objectName : {"RotatedNorth", "RotatedEast", "RotatedSouth", "RotatedWest"}) {
        auto* name = client->findChild<TElidedLabel*>(QLatin1String(objectName));
        ASSERT_NE(name, nullptr);
        SCOPED_TRACE(QStringLiteral("zoom %1 %2").arg(zoom).arg(name->text()).toStdString());
        ASSERT_TRUE(name->isVisibleTo(&window));
        EXPECT_FALSE(name->Elided());
        for (QWidget* other : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          if (other == name || !other->isVisibleTo(&window)) continue;
          if (!qobject_cast<QLabel*>(other) && other->objectName() != "BRP" &&
              other->objectName() != "PanCtls" && other->objectName() != "PanFile" &&
              other->objectName() != "Table")
            continue;
          EXPECT_FALSE(other->geometry().intersects(name->geometry())) << other->objectName().toStdString();
        }
      }
      QWidget* par = client->findChild<QWidget*>(QStringLiteral("ParPanel"));
      ASSERT_NE(par, nullptr);
      for (const char* line : {"ParContract", "ParNSScore", "DDBidding"}) {
        QWidget* w = par->findChild<QWidget*>(QLatin1String(line));
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(QStringLiteral("zoom %1 %2").arg(zoom).arg(QLatin1String(line)).toStdString());
        EXPECT_GE(w->height(), QFontMetrics(client->font()).height());
        EXPECT_LE(w->geometry().bottom(), par->height() - 3);
      }
    }
  }
  Options = saved;
}
