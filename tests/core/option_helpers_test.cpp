#include "core/option_helpers.h"

#include "core/bridge_types.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// AddRecentEntry saves: a store without a file behind it counts the saves.
class RecentEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    Options = TOption{};
    OptionsINI = std::make_unique<TIniStore>(dir_.filePath("Quorbel.ini"), false);
  }
  void TearDown() override {
    OptionsINI.reset();
    Options = TOption{};
  }
  bool Saved() {
    const bool saved = QFile::exists(dir_.filePath("Quorbel.ini"));
    QFile::remove(dir_.filePath("Quorbel.ini"));
    return saved;
  }
  QTemporaryDir dir_;
};

const tOptArray kLetters = {"A", "B", "C", "D", "E", "F", "G", "H"};

}  // namespace

TEST(ColorSchemes, ColoursOfEachScheme) {
  EXPECT_EQ(SchemeFormColor(2), 0x02C8C891u);
  for (int scheme : {0, 7, -1}) {
    SCOPED_TRACE(scheme);
    EXPECT_EQ(SchemeFormColor(scheme), 0xCFCFCFu);
    EXPECT_EQ(SchemePanelColor(scheme), 0xB3B3D9u);
    EXPECT_EQ(SchemeTableColor(scheme), 0x606060u);
    EXPECT_EQ(SchemeGridColor(scheme), 0xECECECu);
  }
  EXPECT_EQ(SchemeTableColor(1), 0x4A6331u);
  EXPECT_EQ(SchemeGridColor(6), 0xD3BCACu);
  Options.BackgroundColor = 5;
  ApplyColorScheme();
  EXPECT_EQ(CurrentFormColor, 0xE4CFD2u);
  EXPECT_EQ(CurrentPanelColor, 0xC08397u);
  EXPECT_EQ(CurrentTableColor, 0x874660u);
  EXPECT_EQ(CurrentGridColor, 0xE3E3E3u);
  Options = TOption{};
}

TEST(ZoomKeys, StepsAndLimits) {
  struct Case {
    const char* id;
    int key;
    Qt::KeyboardModifiers modifiers;
    int32_t from, to;
    bool handled;
  } cases[] = {
      {"plus at 60 stays", Qt::Key_Plus, Qt::NoModifier, 60, 60, true},
      {"plus at 55 gives 60", Qt::Key_Plus, Qt::NoModifier, 55, 60, true},
      {"equals", Qt::Key_Equal, Qt::NoModifier, 0, 10, true},
      {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 20, 30, true},
      {"minus at -40 stays", Qt::Key_Minus, Qt::NoModifier, -40, -40, true},
      {"minus", Qt::Key_Minus, Qt::NoModifier, 0, -10, true},
      {"underscore", Qt::Key_Underscore, Qt::NoModifier, 10, 0, true},
      {"digit 0 resets", Qt::Key_0, Qt::NoModifier, 50, 0, true},
      {"digit 0 from below", Qt::Key_0, Qt::NoModifier, -30, 0, true},
      {"keypad 0 does nothing", Qt::Key_0, Qt::KeypadModifier, 50, 50, false},
      {"other key", Qt::Key_A, Qt::NoModifier, 20, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    int32_t zoom = c.from;
    EXPECT_EQ(ZoomKey(c.key, c.modifiers, zoom), c.handled);
    EXPECT_EQ(zoom, c.to);
  }
}

TEST_F(RecentEntries, MoveToFrontAndSave) {
  struct Case {
    const char* entry;
    tOptArray expected;
  } cases[] = {
      {"X", {"X", "A", "B", "C", "D", "E", "F", "G"}},
      {"C", {"C", "A", "B", "D", "E", "F", "G", "H"}},
      {"A", kLetters},
      {"c", {"c", "A", "B", "C", "D", "E", "F", "G"}},  // letter case counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    tOptArray list = kLetters;
    AddRecentEntry(c.entry, list);
    EXPECT_EQ(list, c.expected);
    EXPECT_TRUE(Saved());
  }
  tOptArray list = kLetters;
  AddRecentEntry("", list);
  EXPECT_EQ(list, kLetters);
  EXPECT_FALSE(Saved());
}

TEST_F(RecentEntries, AnEntryStandingTwiceLeavesTheTailAsItWas) {
  tOptArray list = {"A", "X", "B", "X", "C", "D", "E", "F"};
  AddRecentEntry("X", list);
  EXPECT_EQ(list, (tOptArray{"X", "A", "B", "C", "D", "E", "F", "F"}));
}

TEST_F(RecentEntries, ADealFileOfAnotherTypePutsItsSqlFileFirst) {
  Options.RecentFiles = {"/d/b.sql", "", "", "", "", "", "", ""};
  AddRecentDealFile("/d/a.b.pbn");
  EXPECT_EQ(Options.RecentFiles, (tOptArray{"/d/a.b.sql", "/d/b.sql", "", "", "", "", "", ""}));
  AddRecentDealFile("/d/B.SQL");
  EXPECT_EQ(Options.RecentFiles[0], "/d/B.SQL");
  EXPECT_EQ(Options.RecentFiles[1], "/d/a.b.sql");
}

TEST(DeclarerCaption, NamesTheBottomSeat) {
  FixedPlayerName = "";
  struct Case {
    int32_t seat;
    const char* expected;
  } cases[] = {{0, "**North**"}, {2, "**South**"}, {3, "**West**"},
               {4, ""},          {5, "Declarer"},  {-1, "Declarer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seat);
    Options.BottomSeat = c.seat;
    EXPECT_EQ(DeclarerCaption(), c.expected);
  }
  FixedPlayerName = "Zoë";
  Options.BottomSeat = 4;
  EXPECT_EQ(DeclarerCaption(), "Zoë");
  FixedPlayerName.clear();
  Options = TOption{};
}

// A deal file keeps a fixed seat or the declarer as the bottom player under an English
// marker; the windows show it in the language in force.
TEST(DeclarerCaption, NamesTheStoredSeatMarkersInTheLanguageInForce) {
  const auto seats = TrSeatNames;
  const QString declarer = TrDeclarer;
  TrSeatNames = {"Nord", "Ost", "Süd", "West"};
  TrDeclarer = "Alleinspieler";
  Options.BottomSeat = 4;
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {{"**South**", "**Süd**"},     {"**north**", "**Nord**"},  {"**Declarer**", "**Alleinspieler**"},
               {"**Zoë**", "**Zoë**"},       {"South", "South"},        {"****", "****"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    FixedPlayerName = QString::fromUtf8(c.stored);
    EXPECT_EQ(DeclarerCaption(), QString::fromUtf8(c.shown));
    EXPECT_EQ(BottomPlayerShown(FixedPlayerName), QString::fromUtf8(c.shown));
  }
  TrSeatNames = seats;
  TrDeclarer = declarer;
  FixedPlayerName.clear();
  Options = TOption{};
}
