#include "common/drawn_text.h"
#include "mainwindow/solver.h"

#include "common/fixtures.h"
#include "controls/bridge_grid.h"
#include "controls/card_deck.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/translations.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "mainwindow/languages.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <set>

namespace {

const char* kDeal =
    "[Event \"Club night\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
    "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
    "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S Pass\nPass Pass\n";

// The German catalogue of the fixtures lies in the user's data folder, where the
// program looks first.
class SolverLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    QDir().mkpath(dir.filePath("data/Quorbel/languages"));
    ASSERT_TRUE(QFile::copy(QUORBEL_FIXTURES "/languages/quorbel.de.po",
                            dir.filePath("data/Quorbel/languages/quorbel.de.po")));
    window = std::make_unique<TSolver>();
    ASSERT_FALSE(window->StartupFailed);
  }
  void TearDown() override {
    if (window) window->LanguageClick(0);
    window.reset();
    qputenv("XDG_DATA_HOME", oldData);
  }
  QString WritePbn() {
    const QString name = dir.filePath("club.pbn");
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kDeal);
    return name;
  }
  // The card letters of one suit row of a hand grid.
  static QString Row(TBridgeGrid* grid, int row) {
    QString text;
    for (int col = 1; col < grid->ColCount(); ++col) text += grid->Cells(col, row);
    return text;
  }

  // Where Piece, found in Text from its start, stands on the screen when Text is drawn
  // as a label draws it (its direction taken from the text): its left and right edge.
  static std::pair<qreal, qreal> Drawn(const QString& Text, const QString& Piece, const QFont& Font) {
    return drawn_text::Span(Text, Piece, Font, Qt::LayoutDirectionAuto);
  }
  // Copies the program's own catalogue of Code where the program looks first.
  void UseShippedCatalogue(const char* Code) {
    const QString target = dir.filePath(QStringLiteral("data/Quorbel/languages/quorbel.%1.po").arg(Code));
    QFile::remove(target);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QUORBEL_FIXTURES "/../../languages/quorbel.%1.po").arg(Code), target));
  }

  RecordingFeedback feedback;
  QTemporaryDir dir;
  QByteArray oldData;
  std::unique_ptr<TSolver> window;
};

}  // namespace

TEST_F(SolverLanguageTest, SwitchWithADealShown) {
  window->SetCardStyle(0);  // hands as letters in the grids
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  TBridgeGrid* north = window->BG[North];
  ASSERT_FALSE(north->isHidden());
  EXPECT_EQ(Row(north, 0), "AQ74");
  window->SetMainZoom(20);
  // Controls named as in the table take their texts from it; others keep theirs.
  auto* notes = new QLabel("x", window.get());
  notes->setObjectName("NotesShow");
  auto* menu = new QMenu("x", window.get());
  menu->setObjectName("miLanguage");
  QAction* german = menu->addAction("x");
  german->setObjectName("MenuItem39");
  auto* own = new QLabel("own text", window.get());
  own->setObjectName("NotInTheTable");

  window->LanguageClick(5);
  EXPECT_EQ(CurrentLanguage, 5);
  EXPECT_EQ(Options.Language, "German");
  struct Case {
    const char* what;
    QString actual;
    QString expected;
  } cases[] = {
      {"translated", TrSeatNames[North], "Nord"},
      {"translated", TrSeatNames[East], "Ost"},
      {"fuzzy stays English", TrSeatNames[South], "South"},
      {"missing stays English", TrSeatNames[West], "West"},
      {"empty stays English", TrStrainNames[0], "Club"},
      {"translated strain", TrStrainNames[2], "Coeur"},
      {"fuzzy vulnerability", TrVulNames[3], "Both"},
      {"missing vulnerability", TrVulNames[0], "None"},
      {"pass", TrPass, "Passe"},
      {"all pass", TrAllPass, "Alle passen"},
      {"deal-file message over two lines", TrAppend, QString::fromUtf8("An das Ende dieser Datei anhängen:")},
      {"deal-file message missing", TrWritingSQL, "Writing SQL file"},
      {"scoreboard title", ScoreBoardTitles[13], "DD-Reizung"},
      {"scoreboard title of a seat", ScoreBoardTitles[3], "Nord"},
      {"filter page", FilterTabNames[13], "Ausspiele"},
      {"first They label", DDBiddingLabels[12], "Sie verpassten Teilkontrakt"},
      {"untranslated label", DDBiddingLabels[1], "We missed partial"},
      {"label 23 empty", DDBiddingLabels[23], ""},
      {"label 24 empty", DDBiddingLabels[24], ""},
      {"the window's own label", window->ConvertLabel->text(), "Umwandlung in SQL"},
      {"language menu caption", LanguageCaptions[9], "Deutsch"},
      {"language menu caption missing", LanguageCaptions[0], "Bulgarian"},
      {"form label without German", notes->text(), "Show Bidding Notes"},
      {"form menu without German", menu->title(), "Language"},
      {"form action", german->text(), "Deutsch"},
      {"control not in the table", own->text(), "own text"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(k.actual, k.expected);
  }
  EXPECT_TRUE(CategoryLabelLists[tfcDDPlay].contains("\"DD-Ergebnis erreicht\""));
  // The deck follows the language at the window's zoom; the deal stays on screen with
  // German honour letters.
  ASSERT_TRUE(CardDeck);
  EXPECT_EQ(CardDeck->Language(), 5);
  EXPECT_EQ(CardDeck->ScreenPct(), 20);
  EXPECT_EQ(Row(north, 0), "AD74");

  // British English has no catalogue here: English throughout, stored as "British".
  window->LanguageClick(6);
  EXPECT_EQ(Options.Language, "British");
  EXPECT_EQ(TrSeatNames[North], "North");
  EXPECT_EQ(ScoreBoardTitles[13], "DD Bidding");
  EXPECT_EQ(window->ConvertLabel->text(), "Converting to SQL");
  EXPECT_EQ(german->text(), "German");
  EXPECT_EQ(Row(north, 0), "AQ74");
  EXPECT_EQ(CardDeck->ScreenPct(), 20);
  EXPECT_TRUE(feedback.texts().isEmpty());
}

TEST_F(SolverLanguageTest, TheAuctionsCallsAreTranslated) {
  window->LanguageClick(5);
  const QString name = dir.filePath("allpass.pbn");
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
      "[Deal \"N:AQ74.K95.T62.A83 6.T843.J53.QJ942 J92.AJ62.KQ8.T76 KT853.Q7.A974.K5\"]\n"
      "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
      "[Auction \"N\"]\n1C Pass 1H Pass\n1S Pass 4S AP\n");
  f.close();
  ASSERT_TRUE(window->OpenDealFile(name));
  QStringList calls;
  for (int r = 2; r < window->BidGrid->RowCount(); ++r)
    for (int c = 0; c < 4; ++c) calls << window->BidGrid->Cells(c, r);
  EXPECT_TRUE(calls.contains("Alle passen")) << calls.join("|").toStdString();
  EXPECT_TRUE(calls.contains("Passe")) << calls.join("|").toStdString();
  EXPECT_FALSE(calls.contains("All Pass"));
  window->LanguageClick(0);
  EXPECT_EQ(TrAllPass, "All Pass");
}

TEST_F(SolverLanguageTest, BadChoicesGiveEnglishWithoutAMessage) {
  for (TLang language : {-1, 25, 12, 24}) {
    SCOPED_TRACE(language);
    window->LanguageClick(5);
    ASSERT_EQ(TrSeatNames[North], "Nord");
    window->LanguageClick(language);
    EXPECT_EQ(TrSeatNames[North], "North");
    EXPECT_EQ(TrPass, "Pass");
  }
  EXPECT_TRUE(feedback.texts().isEmpty());
}

TEST_F(SolverLanguageTest, TheLanguageMenuCoversEveryLanguageOnce) {
  std::set<TLang> seen;
  for (const TLanguageMenuItem& item : LanguageMenuItems()) {
    SCOPED_TRACE(item.ObjectName);
    EXPECT_TRUE(seen.insert(item.Language).second);
    EXPECT_NE(Tr(item.TextId), QString::fromUtf8(item.TextId));  // in the English table
  }
  EXPECT_EQ(seen.size(), 21u);
  for (TLang missing : {8, 12, 19, 24}) EXPECT_FALSE(seen.count(missing));
  // Flags from the system's pictures when installed.
  if (QFile::exists("/usr/share/flags/countries/16x11/de.png")) {
    EXPECT_FALSE(LanguageFlag(5).isNull());
    EXPECT_FALSE(LanguageFlag(0).isNull());
  }
  EXPECT_TRUE(LanguageFlag(24).isNull());
  EXPECT_TRUE(LanguageFlag(-1).isNull());
}

// Started in German: the controls made after the language change are German at once.
TEST_F(SolverLanguageTest, StartInGerman) {
  window.reset();
  const QString ini = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorbel/Quorbel.ini";
  QDir().mkpath(QFileInfo(ini).path());
  QFile old(ini);
  const QByteArray saved = old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
  old.close();
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Options]\nLanguage=German\n");
  }
  window = std::make_unique<TSolver>();
  EXPECT_EQ(CurrentLanguage, 5);
  EXPECT_EQ(window->ConvertLabel->text(), "Umwandlung in SQL");
  EXPECT_EQ(TrSeatNames[North], "Nord");
  window->LanguageClick(0);
  window.reset();
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(saved);
}

// The Language menu of the window itself: a choice there switches every caption,
// ticks the item and is kept in the settings file at once.
TEST_F(SolverLanguageTest, ChooseFromTheLanguageMenu) {
  QMenuBar* bar = window->menuBar();
  auto* menu = bar->findChild<QMenu*>("miLanguage", Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(bar->actions().contains(menu->menuAction()));
  auto* file = bar->findChild<QMenu*>("File1", Qt::FindDirectChildrenOnly);
  auto* help = bar->findChild<QMenu*>("Help1", Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(file && help);
  ASSERT_EQ(menu->actions().size(), 21);
  const QString ini = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorbel/Quorbel.ini";
  auto item = [&](const char* name) { return menu->findChild<QAction*>(name); };
  auto ticked = [&] {
    QStringList names;
    for (QAction* a : menu->actions())
      if (a->isChecked()) names << a->objectName();
    return names;
  };
  auto storedLanguage = [&] {
    return QSettings(ini, QSettings::IniFormat).value("Options/Language").toString();
  };
  // Each item carries its language number, in the menu's order.
  for (size_t i = 0; i < LanguageMenuItems().size(); ++i) {
    QAction* a = menu->actions().at(qsizetype(i));
    EXPECT_EQ(a->objectName(), LanguageMenuItems()[i].ObjectName);
    EXPECT_EQ(a->data().toInt(), LanguageMenuItems()[i].Language);
    EXPECT_TRUE(a->isEnabled());
  }
  EXPECT_EQ(ticked(), QStringList{"MenuItem32"});
  EXPECT_EQ(file->title(), "&File");

  ASSERT_TRUE(item("MenuItem39"));
  item("MenuItem39")->trigger();
  EXPECT_EQ(CurrentLanguage, 5);
  EXPECT_EQ(file->title(), "&Datei");
  EXPECT_EQ(help->title(), "&Hilfe");
  EXPECT_EQ(item("MenuItem39")->text(), "Deutsch");
  EXPECT_EQ(item("MenuItem32")->text(), "Englisch - US");
  EXPECT_EQ(menu->title(), "Language");  // no German for it in this catalogue
  EXPECT_EQ(ticked(), QStringList{"MenuItem39"});
  EXPECT_TRUE(item("MenuItem39")->font().bold());
  EXPECT_FALSE(item("MenuItem32")->font().bold());
  EXPECT_EQ(storedLanguage(), "German");
  if (const QString shot = qEnvironmentVariable("QUORBEL_SCREENSHOT"); !shot.isEmpty()) {
    menu->popup(window->mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    menu->grab().save(shot);
    menu->hide();
  }

  item("MenuItem32")->trigger();
  EXPECT_EQ(CurrentLanguage, 0);
  EXPECT_EQ(file->title(), "&File");
  EXPECT_EQ(help->title(), "&Help");
  EXPECT_EQ(item("MenuItem39")->text(), "German");
  EXPECT_EQ(ticked(), QStringList{"MenuItem32"});
  EXPECT_EQ(storedLanguage(), "English");

  // A language chosen elsewhere without an item of its own leaves none ticked.
  window->LanguageClick(12);
  EXPECT_TRUE(ticked().isEmpty());
  EXPECT_TRUE(feedback.texts().isEmpty());
}

// Whether Picture holds Flag, pixel for pixel, somewhere inside Where.
static bool DrawnWithin(const QImage& Picture, const QImage& Flag, const QRect& Where) {
  const QImage picture = Picture.convertToFormat(QImage::Format_RGB32);
  const QImage flag = Flag.convertToFormat(QImage::Format_RGB32);
  for (int y = Where.top(); y + flag.height() <= Where.bottom() + 1; ++y)
    for (int x = Where.left(); x + flag.width() <= Where.right() + 1; ++x) {
      bool same = true;
      for (int fy = 0; fy < flag.height() && same; ++fy)
        for (int fx = 0; fx < flag.width() && same; ++fx)
          same = picture.pixel(x + fx, y + fy) == flag.pixel(fx, fy);
      if (same) return true;
    }
  return false;
}

// The Language menu shows the flag of the language in force beside its name, and
// changes it with the language chosen there.
TEST_F(SolverLanguageTest, TheLanguageMenuShowsTheFlagOfTheLanguageInForce) {
  if (LanguageFlag(3).isNull() || LanguageFlag(0).isNull()) GTEST_SKIP() << "no flag pictures installed";
  window->show();
  QMenuBar* bar = window->menuBar();
  auto* menu = bar->findChild<QMenu*>("miLanguage", Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(menu);
  auto flagShown = [&](TLang language) {
    const QRect item = bar->actionGeometry(menu->menuAction());
    const QImage flag = LanguageFlag(language).pixmap(QSize(16, 11)).toImage();
    return DrawnWithin(bar->grab().toImage(), flag, item);
  };
  auto captionRoom = [&] {
    return bar->actionGeometry(menu->menuAction()).width() >=
           16 + bar->fontMetrics().horizontalAdvance(QString(menu->title()).remove(u'&'));
  };
  EXPECT_TRUE(flagShown(0));
  EXPECT_TRUE(captionRoom());
  QAction* french = menu->findChild<QAction*>("MenuItem34");
  ASSERT_TRUE(french);
  ASSERT_TRUE(french->isEnabled());
  UseShippedCatalogue("fr");
  french->trigger();
  ASSERT_EQ(CurrentLanguage, 3);
  EXPECT_TRUE(flagShown(3));
  EXPECT_FALSE(flagShown(0));
  EXPECT_TRUE(captionRoom());  // the name in French beside the flag
  if (const QString shot = qEnvironmentVariable("QUORBEL_SCREENSHOT"); !shot.isEmpty())
    bar->grab().save(shot);
}

// A language chosen with a deal on the table redraws that deal at once: the seat
// names beside the hands and over the auction, the vulnerability on the board, the
// score panel's words.
TEST_F(SolverLanguageTest, TheDealShownIsDrawnAgainInTheNewLanguage) {
  // The program's own German catalogue, which has every one of these words.
  const QString catalogue = dir.filePath("data/Quorbel/languages/quorbel.de.po");
  ASSERT_TRUE(QFile::remove(catalogue));
  ASSERT_TRUE(QFile::copy(QUORBEL_FIXTURES "/../../languages/quorbel.de.po", catalogue));
  const QString name = dir.filePath("vul.pbn");
  {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(kDeal).replace("[Vulnerable \"None\"]", "[Vulnerable \"EW\"]"));
  }
  const TOption saved = Options;
  Options.BottomSeat = South;
  Options.DisplayHCP = false;
  ASSERT_TRUE(window->OpenDealFile(name));
  const auto label = [this](const char* objectName) {
    auto* l = window->centralWidget()->findChild<QLabel*>(QLatin1String(objectName));
    return l ? l->text() : QStringLiteral("(none)");
  };
  EXPECT_TRUE(label("RotatedNorth").startsWith("North")) << label("RotatedNorth").toStdString();
  EXPECT_EQ(label("TheVul"), "E-W");
  EXPECT_EQ(window->BidGrid->Cells(1, 0), "North");

  auto* menu = window->menuBar()->findChild<QMenu*>("miLanguage", Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(menu);
  QAction* german = menu->findChild<QAction*>("MenuItem39");
  ASSERT_TRUE(german && german->isEnabled());
  german->trigger();
  ASSERT_EQ(CurrentLanguage, 5);
  struct Case {
    const char* what;
    QString shown;
    QString expected;
  } cases[] = {
      {"partner's name beside his hand", label("RotatedNorth").left(4), "Nord"},
      {"the bottom seat", label("RotatedSouth").left(3), QString::fromUtf8("Süd")},
      {"vulnerability on the board", label("TheVul"), "O-W"},
      {"auction title", window->BidGrid->Cells(1, 0), "Nord"},
      {"double-dummy result", label("DDResultLab"), "DD-Ergebnis"},
      // No player is followed, so the score is the bottom seat's.
      {"the score panel's side", label("Label3"), QString::fromUtf8("Punkte Süd")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected) << c.what;
  Options = saved;
}

// Chosen from the Language menu: in Russian the ten of a hand is "10", apart from the
// ace "Т"; in Hebrew the name labels and the score panel's side read left to right as
// in English, the Hebrew words themselves right to left.
TEST_F(SolverLanguageTest, RussianTensAndHebrewLabelsThroughTheMenu) {
  UseShippedCatalogue("ru");
  UseShippedCatalogue("he");
  const TOption saved = Options;
  Options.BottomSeat = South;
  Options.DisplayHCP = true;
  window->SetCardStyle(0);  // hands as letters in the grids
  ASSERT_TRUE(window->OpenDealFile(WritePbn()));
  auto* menu = window->menuBar()->findChild<QMenu*>("miLanguage", Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(menu);
  QAction* russian = menu->findChild<QAction*>("MenuItem42");
  ASSERT_TRUE(russian && russian->isEnabled());
  russian->trigger();
  ASSERT_EQ(CurrentLanguage, 14);
  TBridgeGrid* north = window->BG[North];
  EXPECT_EQ(Row(north, 0), QString::fromUtf8("ТД74"));
  EXPECT_EQ(north->Cells(1, 2), "10");  // diamonds T62
  EXPECT_EQ(Row(north, 2), "1062");

  QAction* hebrew = menu->findChild<QAction*>("MenuItem11");
  ASSERT_TRUE(hebrew && hebrew->isEnabled());
  hebrew->trigger();
  ASSERT_EQ(CurrentLanguage, 23);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  auto* south = window->centralWidget()->findChild<QLabel*>("RotatedSouth");
  ASSERT_TRUE(south);
  const QString seat = TrSeatNames[South];
  ASSERT_TRUE(seat.contains(QString::fromUtf8("דרום")));
  const auto seatDrawn = Drawn(south->text(), seat, south->font());
  const auto pointsDrawn = Drawn(south->text(), "[", south->font());
  EXPECT_GE(seatDrawn.first, 0);
  EXPECT_LT(seatDrawn.second, pointsDrawn.first) << south->text().toStdString();
  auto* side = window->centralWidget()->findChild<QLabel*>("Label3");
  ASSERT_TRUE(side);
  const QString scoreWord = Tr("Solver.ScoreLab");
  const auto wordDrawn = Drawn(side->text(), scoreWord, side->font());
  const auto sideDrawn = Drawn(side->text(), seat, side->font());
  EXPECT_GE(wordDrawn.first, 0) << side->text().toStdString();
  EXPECT_LT(wordDrawn.second, sideDrawn.first + 0.5) << side->text().toStdString();
  Options = saved;
}
