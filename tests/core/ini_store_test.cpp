/*
 * Tests for TIniStore's section-level operations and for the text forms of binary data, colours,
 * fonts and numbered lists, plus the element parsing and writing of TCommaList. Each store comes
 * from Parse with Changed cleared, so a test's assertions on Changed reflect only its own calls.
 */
#include "core/ini_store.h"
#include "core/comma_list.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TIniStore> Parse(const QByteArray& Text) {
  auto ini = std::make_unique<TIniStore>(QString(), false);
  ini->LoadFromBytes(Text);
  ini->Changed = false;
  return ini;
}

}  // namespace

TEST(IniStore, BinaryDataIsTwoHexDigitsPerByte) {
  auto ini = Parse("[S]\nodd=0AF\nbad=zz10\n");
  const uint8_t bytes[] = {10, 255};
  // Each byte becomes two uppercase hex digits, so 10 and 255 become "0AFF".
  ini->WriteBinaryData("S", "b", bytes, 2);
  EXPECT_EQ(ini->ReadString("S", "b", ""), "0AFF");
  uint8_t one[1] = {0};
  // At most the given count of bytes is read, and the return value is how many were stored.
  EXPECT_EQ(ini->ReadBinaryData("S", "b", one, 1), 1);
  EXPECT_EQ(one[0], 10);
  uint8_t buf[4] = {9, 9, 9, 9};
  // "0AF" holds one whole pair, so one byte is read and the lone digit is ignored.
  EXPECT_EQ(ini->ReadBinaryData("S", "odd", buf, 4), 1);
  // The non-hex pair "zz" still counts and stores 0, and "10" gives 0x10.
  EXPECT_EQ(ini->ReadBinaryData("S", "bad", buf, 4), 2);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], 0x10);
  ini->WriteBinaryData("S", "none", bytes, 0);
  // Zero bytes still leave the key in the section.
  EXPECT_TRUE(ini->ValueExists("S", "none"));
}

TEST(IniStore, ColoursAreDollarAndEightDigitsAndBadTextChangesNothing) {
  auto ini = Parse("[S]\nname=clGreen\ndec=255\nhex=$00FF00\n");
  ini->WriteColor("S", "c", 0x02C8C891);
  // A colour is written as $ followed by eight uppercase hex digits.
  EXPECT_EQ(ini->ReadString("S", "c", ""), "$02C8C891");
  EXPECT_EQ(ini->ReadColor("S", "c", 0), 0x02C8C891u);
  EXPECT_EQ(ini->ReadColor("S", "dec", 0), 255u);
  EXPECT_EQ(ini->ReadColor("S", "hex", 0), 0xFF00u);
  EXPECT_EQ(ini->ReadColor("S", "missing", 0x123), 0x123u);
  // Text that is not a number returns no value at all, instead of the default.
  EXPECT_EQ(ini->ReadColor("S", "name", 0x123), std::nullopt);
}

TEST(IniStore, FontsAreNineElementsAndAnIncompleteTextChangesNothing) {
  TCommaFont font;
  font.Name = "DejaVu Sans";
  font.Size = 11;
  font.Bold = true;
  font.StrikeOut = true;
  font.Color = 0xFF;
  font.CharSet = 1;
  font.Pitch = 2;
  auto ini = Parse("[S]\nshort=Arial,10,True\ncharset=Arial,10,True,False,False,False,$0,256,0\n");
  ini->WriteFont("S", "f", font);
  // The name is quoted because it holds a blank. It is followed by the size, four True/False style
  // flags, the colour in $ form, the charset and the pitch.
  EXPECT_EQ(ini->ReadString("S", "f", ""), "\"DejaVu Sans\",11,True,False,False,True,$000000FF,1,2");
  TCommaFont read;
  ASSERT_TRUE(ini->ReadFont("S", "f", read));
  EXPECT_EQ(read, font);
  // Bold and StrikeOut give style bits 1 and 8.
  EXPECT_EQ(read.FontStyle(), 1 | 8);
  // "short" has too few elements. "charset" has all nine but is rejected for its 256. In each case
  // the font passed in stays as it was.
  for (const char* key : {"short", "charset", "missing"}) {
    SCOPED_TRACE(key);
    TCommaFont untouched = font;
    EXPECT_FALSE(ini->ReadFont("S", key, untouched));
    EXPECT_EQ(untouched, font);
  }
}

TEST(IniStore, NumberedListOfTheSameItemsLeavesChangedClear) {
  auto ini = Parse("");
  ini->WriteNumberedList("L", {"a", "b"});
  QStringList lines;
  ini->ReadSectionValues("L", lines);
  // A Count line comes first, then one line per item, numbered from 1.
  EXPECT_EQ(lines, QStringList({"Count=2", "1=a", "2=b"}));
  ini->Changed = false;
  ini->WriteNumberedList("L", {"a", "b"});
  EXPECT_FALSE(ini->Changed);
  // A shorter list removes the entries numbered past its end.
  ini->WriteNumberedList("L", {"c"});
  EXPECT_TRUE(ini->Changed);
  ini->ReadSectionValues("L", lines);
  EXPECT_EQ(lines, QStringList({"Count=1", "1=c"}));
}

TEST(IniStore, NumberedListOverAHugeStoredCountFinishes) {
  auto ini = Parse("[L]\nCount=2000000000\n1=x\n7=y\n");
  // The stored Count is not walked entry by entry, and the stray "7=y" is removed too.
  ini->WriteNumberedList("L", {"a"});
  QStringList lines;
  ini->ReadSectionValues("L", lines);
  EXPECT_EQ(lines, QStringList({"Count=1", "1=a"}));
}

TEST(IniStore, SectionOperations) {
  auto ini = Parse("[A]\nx=1\nbare\n;c=2\n[B]\ny=2\n");
  QStringList keys = {"kept"};
  // ReadSection appends to the list, so "kept" stays. It skips "bare", which has no equals sign,
  // and keeps ";c" because comments are not skipped by default.
  ini->ReadSection("A", keys);
  EXPECT_EQ(keys, QStringList({"kept", "x", ";c"}));
  QStringList values = {"gone"};
  // ReadSectionValues replaces the list's contents, and a missing section leaves it empty.
  ini->ReadSectionValues("A", values);
  EXPECT_EQ(values, QStringList({"x=1", "bare", ";c=2"}));
  ini->ReadSectionValues("Missing", values);
  EXPECT_TRUE(values.isEmpty());

  // An empty list leaves the existing section and Changed as they were.
  ini->WriteSectionValues("B", {});
  EXPECT_FALSE(ini->Changed);
  ini->WriteSectionValues("B", {"y=2"});
  EXPECT_TRUE(ini->Changed);  // set even though nothing differed
  ini->WriteSectionValues("C", {"z=3", "w=4"});
  EXPECT_EQ(ini->ReadString("C", "w", ""), "4");

  QStringList all;
  ini->GetStrings(all);
  // GetStrings gives the whole file as lines, with an empty line after each section.
  EXPECT_EQ(all, QStringList({"[A]", "x=1", "bare", ";c=2", "", "[B]", "y=2", "", "[C]", "z=3", "w=4", ""}));
  // The section is found ignoring case.
  ini->EraseSection("a");
  EXPECT_FALSE(ini->SectionExists("A"));
  QStringList names;
  ini->ReadSections(names);
  EXPECT_EQ(names, QStringList({"B", "C"}));
}

TEST(IniStore, Renames) {
  auto ini = Parse("[S]\na=1\nb=2\n");
  // The renamed line moves to the end of the section.
  ini->RenameKey("S", "a", "c");
  QStringList lines;
  ini->ReadSectionValues("S", lines);
  EXPECT_EQ(lines, QStringList({"b=2", "c=1"}));
  ini->RenameKey("S", "c", "C");  // letter case only: renamed in place, not lost
  ini->ReadSectionValues("S", lines);
  EXPECT_EQ(lines, QStringList({"b=2", "C=1"}));

  ini->Changed = false;
  ini->RenameSection("s", "T");
  EXPECT_FALSE(ini->Changed);
  EXPECT_EQ(ini->ReadString("T", "b", ""), "2");
}

TEST(IniStore, SortedStoreKeepsSectionsInOrder) {
  // True keeps sections sorted ignoring case, whatever order they were written in.
  TIniStore ini(QString(), true);
  ini.WriteString("b", "k", "1");
  ini.WriteString("C", "k", "1");
  ini.WriteString("A", "k", "1");
  QStringList names;
  ini.ReadSections(names);
  EXPECT_EQ(names, QStringList({"A", "b", "C"}));
}

TEST(IniStore, WriteStringObjectAttachesAndAlwaysMarksChanged) {
  auto ini = Parse("[S]\nk=v\n");
  int marker = 0;
  ini->WriteStringObject("S", "k", "v", &marker);
  // The value is the same as the stored one, yet Changed is set and the first line of the section
  // carries the pointer.
  EXPECT_TRUE(ini->Changed);
  EXPECT_EQ(ini->Sections[0].Lines[0].Object, &marker);
}

TEST(CommaList, TextFormsBothWays) {
  struct Case {
    const char* text;
    QStringList elements;
    const char* written;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}, "a,b,c"},
      {"a b", {"a", "b"}, "a,b"},
      {"\"a b\",c", {"a b", "c"}, "\"a b\",c"},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {"a,,b", {"a", "", "b"}, "a,,b"},
      {"a,", {"a", ""}, "a,"},
      {"", {}, ""},
      {"\"\"", {""}, "\"\""},
      {"  x  ,  y ", {"x", "y"}, "x,y"},
      {"\"unterminated", {"unterminated"}, "unterminated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // In these cases blanks outside quotes separate elements, doubled quotes stand for one quote
    // inside a quoted element, and blanks around elements are dropped. An unterminated quote takes
    // the rest of the text.
    TCommaList list(c.text);
    EXPECT_EQ(list.Elements(), c.elements);
    EXPECT_EQ(list.CommaText(), c.written);
  }
}

TEST(CommaList, ElementReads) {
  TCommaList list("12,$1F,True,true,xyz");
  EXPECT_EQ(list.IntegerElement(0), 12);
  // "12" read as hex is 18.
  EXPECT_EQ(list.ColorElement(0), 18u);  // a colour element is hexadecimal first
  EXPECT_EQ(list.IntegerElement(1), 31);
  EXPECT_EQ(list.ColorElement(1), 31u);
  EXPECT_TRUE(list.BoolElement(2));
  EXPECT_FALSE(list.BoolElement(3));
  // An element that is not a number reads as -1 as an integer and as 0 as a colour.
  EXPECT_EQ(list.IntegerElement(4), -1);
  EXPECT_EQ(list.ColorElement(4), 0u);
  EXPECT_EQ(list.Element(99), "");
  // Setting index 7 on a five-element list fills indexes 5 and 6 with empty elements.
  list.SetElement(7, "x");
  EXPECT_EQ(list.CommaText(), "12,$1F,True,true,xyz,,,x");
}
