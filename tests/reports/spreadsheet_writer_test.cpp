// Saves one small sheet as .xlsx and .ods and reads the files' XML back: texts, red
// runs, fonts, alignment, thick borders, merges and widths as written; and saves that
// fail leave the file that was there before.
#include "reports/spreadsheet_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <optional>

#include "common/file_size_limit.h"
#include "reports/worksheet.h"

namespace {

// A single character that travels as its own red run; both formats are checked for it alone in
// that run.
const QString kDiamond = QStringLiteral("\u2666");
// 9 + 300 = 309 characters, so a long caption must come back whole and not be cut.
const QString kLongText = QStringLiteral("Quorbel: ") + QString(300, QLatin1Char('w'));

// A hand record's pieces: a page mark, a bid with a red diamond, a bold caption, a
// compass frame with a merged column, centred and right-aligned letters, a long
// caption, an accented name with characters XML must escape or drop.
Worksheet SampleSheet() {
  Worksheet sheet;
  // One width per column 0 to 8; the tests read back columns 0, 4 and 7 (18, 55 and 70).
  const int widths[] = {18, 19, 24, 29, 55, 15, 19, 70, 20};
  for (int c = 0; c < 9; ++c) sheet.SetColumnWidth(c, widths[c]);

  sheet.SetText(0, 0, QStringLiteral("."));
  // Size 3 on the page mark; the .xlsx test reads 3 back from this cell's font.
  sheet.Cell(0, 0).Font.Size = 3;
  sheet.SetText(0, 1, kLongText);

  sheet.SetText(1, 0, QStringLiteral("Board"));
  sheet.Cell(1, 0).Font.Bold = true;
  sheet.Cell(1, 0).Font.Size = 9;

  // An invalid QColor() leaves a run uncoloured, so only the middle run carries a colour. The
  // .xlsx reader expects three runs, and the .ods reader expects one span holding just the
  // diamond.
  sheet.SetRuns(1, 4,
                {{QStringLiteral("1"), QColor()}, {kDiamond, Qt::red}, {QStringLiteral("(2)"), QColor()}});
  sheet.SetText(2, 4, QStringLiteral("Zo\u00eb <A&B> \u0001end"));
  sheet.Cell(2, 4).Font.Italic = true;
  sheet.Cell(2, 4).Font.Underline = true;

  // Visits every cell of the frame block, rows 3–6 and columns 6–8 (G4:I7 in A1 terms), including
  // the middle column's inner cells that get no border of their own.
  for (int r = 3; r <= 6; ++r)
    for (int c = 6; c <= 8; ++c) sheet.Cell(r, c);
  // Borders is a set of side flags joined with |; corners take two sides and edges take one.
  sheet.Cell(3, 6).Borders = BorderTop | BorderLeft;
  sheet.Cell(3, 7).Borders = BorderTop;
  sheet.Cell(3, 8).Borders = BorderTop | BorderRight;
  // Chained assignment gives rows 4 and 5 the same side in one statement.
  sheet.Cell(4, 6).Borders = sheet.Cell(5, 6).Borders = BorderLeft;
  sheet.Cell(4, 8).Borders = sheet.Cell(5, 8).Borders = BorderRight;
  sheet.Cell(6, 6).Borders = BorderLeft | BorderBottom;
  sheet.Cell(6, 7).Borders = BorderBottom;
  sheet.Cell(6, 8).Borders = BorderRight | BorderBottom;
  // Each call joins rows 4 and 5 of one column, which gives G5:G6, H5:H6 and I5:I6 as the tests
  // expect; Merge reports success as a bool.
  for (int c = 6; c <= 8; ++c) EXPECT_TRUE(sheet.Merge(4, c, 5, c));

  sheet.SetText(3, 7, QStringLiteral("N"));
  sheet.Cell(3, 7).HAlign = HorizontalAlign::Center;
  // Expected back as "FF008000" in .xlsx (alpha first) and "#008000" in .ods.
  sheet.Cell(3, 7).Font.Color = QColor(0, 0x80, 0);
  sheet.Cell(3, 7).Font.Bold = true;
  sheet.SetText(4, 6, QStringLiteral("W"));
  sheet.Cell(4, 6).HAlign = HorizontalAlign::Center;
  // Vertical centre is expected as "center" in .xlsx and "middle" in .ods.
  sheet.Cell(4, 6).VAlign = VerticalAlign::Center;
  sheet.SetText(4, 8, QStringLiteral("E"));
  // Right alignment is expected as "right" in .xlsx and "end" in .ods.
  sheet.Cell(4, 8).HAlign = HorizontalAlign::Right;
  sheet.Cell(4, 8).VAlign = VerticalAlign::Center;
  // (4,7) is the top-left cell of the H5:H6 merge, so its text and size 14 belong to the merged
  // area.
  sheet.SetText(4, 7, QStringLiteral("#12"));
  sheet.Cell(4, 7).Font.Size = 14;
  return sheet;
}

// Extracts one member of a zip archive by running python3's zipfile module and returning its bytes
// from stdout. Failures only add EXPECT failures, so callers go on with whatever output there was,
// possibly empty.
QByteArray ZipEntry(const QString& file, const QString& entry) {
  QProcess python;
  python.start(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral(
           "import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
       file, entry});
  EXPECT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return python.readAllStandardOutput();
}

// Turns a zero-based row and column into A1 notation using letters without a zero digit. Example:
// column 27 gives c=28, so (27%26)=1 → 'B'; then c=27/26=1 → 'A', which yields "AB". Row 4 becomes
// "5", so CellRef(4,6) is "G5".
QString CellRef(int row, int column) {
  QString letters;
  for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
  return letters + QString::number(row + 1);
}

// Returns the first attribute with that local name, or an empty string when none matches. Callers
// turn the empty string into 0 with toInt, or treat it as absent.
QString Attr(const QXmlStreamReader& xml, const char* name) {
  // By local name: the OpenDocument parts put every attribute in a namespace.
  for (const QXmlStreamAttribute& attribute : xml.attributes())
    if (attribute.name() == QLatin1String(name)) return attribute.value().toString();
  return QString();
}

// ---------------------------------------------------------------- .xlsx

struct XlsxFont {
  bool bold = false, italic = false, underline = false;
  double size = 0;
  // The raw rgb attribute, ARGB hex such as "FFFF0000"; it stays empty when the font has no rgb
  // colour.
  QString color;
};
struct XlsxRun {
  QString text;
  XlsxFont font;
};
// One cellXfs entry; font and border are indices into XlsxBook's fonts and borders lists.
struct XlsxStyle {
  int font = 0, border = 0;
  QString horizontal, vertical;
};
struct XlsxBook {
  QList<QList<XlsxRun>> strings;
  QList<XlsxFont> fonts;
  QList<QStringList> borders;  // thick sides by name
  QList<XlsxStyle> styles;
  QMap<QString, QPair<int, int>> cells;  // ref: string index (-1 none), style
  QStringList merges;
  // Keyed by zero-based column, with the width as stored in the file (in characters).
  QMap<int, double> widths;

  // Joins the runs of the cell's shared string. A cell missing from the map takes the default {-1,
  // 0} and yields an empty string.
  QString Text(int row, int column) const {
    const int s = cells.value(CellRef(row, column), {-1, 0}).first;
    QString text;
    if (s >= 0)
      for (const XlsxRun& run : strings[s]) text += run.text;
    return text;
  }
  const XlsxStyle& Style(int row, int column) const {
    // A missing cell gives a default pair {0, 0}, so it falls back to style 0.
    return styles[cells.value(CellRef(row, column)).second];
  }
  const XlsxFont& Font(int row, int column) const { return fonts[Style(row, column).font]; }
  QStringList Borders(int row, int column) const { return borders[Style(row, column).border]; }
};

// Reads the children of a font element until the end tag named end. Each child is read and then
// skipped, so the next readNextStartElement lands on its sibling. When that call returns false,
// the reader sits on an end tag, and the loop stops only at the one named end. The atEnd check
// ends the loop on truncated input.
void ReadFont(QXmlStreamReader& xml, XlsxFont& font, const QString& end) {
  while (xml.readNextStartElement() || !(xml.isEndElement() && xml.name() == end)) {
    if (xml.atEnd()) return;
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"b") font.bold = true;
    if (xml.name() == u"i") font.italic = true;
    // A <u> child counts as underline whatever its val attribute says.
    if (xml.name() == u"u") font.underline = true;
    if (xml.name() == u"sz") font.size = Attr(xml, "val").toDouble();
    if (xml.name() == u"color") font.color = Attr(xml, "rgb");
    xml.skipCurrentElement();
  }
}

// Parses three parts: shared strings, styles and the first sheet. Indices between them are
// resolved only later, by XlsxBook's accessors.
XlsxBook ReadXlsx(const QString& file) {
  XlsxBook book;
  {
    QXmlStreamReader xml(ZipEntry(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      // Each <si> starts a string and each <r> starts a run inside it; <rPr> and <t> attach to the
      // latest run.
      if (xml.name() == u"si") book.strings.append(QList<XlsxRun>());
      if (xml.name() == u"r") book.strings.last().append(XlsxRun());
      if (xml.name() == u"rPr") ReadFont(xml, book.strings.last().last().font, QStringLiteral("rPr"));
      if (xml.name() == u"t") {
        // A plain string has <t> directly under <si> with no <r>, so one run is made for it and
        // Text works the same for both kinds.
        if (book.strings.last().isEmpty()) book.strings.last().append(XlsxRun());
        book.strings.last().last().text = xml.readElementText();
      }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  }
  {
    QXmlStreamReader xml(ZipEntry(file, QStringLiteral("xl/styles.xml")));
    // Remembers the last list element entered. The same child names (xf, font) occur in more than
    // one list, and only the cellXfs entries line up with the sheet's s attribute.
    QString section;
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      const QString name = xml.name().toString();
      if (name == u"fonts" || name == u"borders" || name == u"cellXfs" || name == u"cellStyleXfs")
        section = name;
      if (name == u"font" && section == u"fonts") {
        book.fonts.append(XlsxFont());
        // ReadFont consumes the font's children, so this loop does not see that font's <sz> or
        // <color> again.
        ReadFont(xml, book.fonts.last(), QStringLiteral("font"));
      }
      if (name == u"border" && section == u"borders") book.borders.append(QStringList());
      // Any element in the borders list that has a style attribute is a side; its element name,
      // such as "left" or "top", is what gets stored.
      if (section == u"borders" && !Attr(xml, "style").isEmpty()) {
        EXPECT_EQ(Attr(xml, "style"), QStringLiteral("thick")) << name.toStdString();
        book.borders.last().append(name);
      }
      // Appended in file order, so an entry's position in styles equals the s value that cells
      // refer to. The alignment stays empty unless an <alignment> child follows.
      if (name == u"xf" && section == u"cellXfs")
        book.styles.append(XlsxStyle{Attr(xml, "fontId").toInt(), Attr(xml, "borderId").toInt(), {}, {}});
      if (name == u"alignment" && section == u"cellXfs") {
        book.styles.last().horizontal = Attr(xml, "horizontal");
        book.styles.last().vertical = Attr(xml, "vertical");
      }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  }
  {
    QXmlStreamReader xml(ZipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      // min and max are 1-based and inclusive; min=8 max=8 stores widths[7].
      if (xml.name() == u"col")
        for (int c = Attr(xml, "min").toInt(); c <= Attr(xml, "max").toInt(); ++c)
          book.widths[c - 1] = Attr(xml, "width").toDouble();
      // Remembers the cell ref so the following <v> is filed under it; a missing s gives style 0
      // and the string index stays -1 until a <v> appears.
      if (xml.name() == u"c") {
        ref = Attr(xml, "r");
        book.cells[ref] = {-1, Attr(xml, "s").toInt()};
      }
      // Every filled cell of this sheet holds text, so <v> is read as a shared-string index.
      if (xml.name() == u"v") book.cells[ref].first = xml.readElementText().toInt();
      if (xml.name() == u"mergeCell") book.merges << Attr(xml, "ref");
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  }
  return book;
}

// ---------------------------------------------------------------- .ods

struct OdsStyle {
  QMap<QString, QString> props;  // local attribute name: value, of every properties element
};
struct OdsCell {
  QString text;
  QString style;
  QList<QPair<QString, QString>> spans;  // text, style
  // Stays 1 when the span attribute is absent.
  int columnsSpanned = 1, rowsSpanned = 1;
  // Set for a covered-table-cell, which is a cell hidden under another cell's merge.
  bool covered = false;
};
struct OdsBook {
  // Keyed by style name; cell, text and column styles all share this one map.
  QMap<QString, OdsStyle> styles;
  QStringList columnStyles;
  // One list per table-row element, with cells in document order including covered ones; the test
  // checks that this gives 7 rows of 9.
  QList<QList<OdsCell>> rows;

  const OdsCell& Cell(int row, int column) const { return rows[row][column]; }
  // Follows the cell's style name to its properties map; any missing link yields an empty string.
  QString Prop(int row, int column, const char* name) const {
    return styles.value(Cell(row, column).style).props.value(QLatin1String(name));
  }
};

// A single pass over content.xml that collects styles, column styles, rows and each cell's
// paragraph text.
OdsBook ReadOds(const QString& file) {
  OdsBook book;
  QXmlStreamReader xml(ZipEntry(file, QStringLiteral("content.xml")));
  // Name of the last style element opened; the properties elements that follow are filed under it.
  QString style;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const QString name = xml.name().toString();
    if (name == u"style") style = Attr(xml, "name");
    // All properties elements (text, cell, paragraph, column) merge into one map per style; an
    // attribute with the same local name overwrites the earlier one.
    if (name.endsWith(QStringLiteral("-properties")))
      for (const QXmlStreamAttribute& a : xml.attributes())
        book.styles[style].props[a.name().toString()] = a.value().toString();
    if (name == u"table-column") book.columnStyles << Attr(xml, "style-name");
    if (name == u"table-row") book.rows.append(QList<OdsCell>());
    if (name == u"table-cell" || name == u"covered-table-cell") {
      OdsCell cell;
      cell.covered = name == u"covered-table-cell";
      cell.style = Attr(xml, "style-name");
      if (!Attr(xml, "number-columns-spanned").isEmpty())
        cell.columnsSpanned = Attr(xml, "number-columns-spanned").toInt();
      if (!Attr(xml, "number-rows-spanned").isEmpty())
        cell.rowsSpanned = Attr(xml, "number-rows-spanned").toInt();
      book.rows.last().append(cell);
    }
    // Reads up to the matching </p>. A span is consumed whole by readElementText, text:s adds c
    // spaces (at least 1), and other elements such as text:tab add nothing. Several paragraphs of
    // one cell are appended with no separator.
    if (name == u"p") {
      // Text, spans and blanks of one paragraph.
      OdsCell& cell = book.rows.last().last();
      while (!(xml.isEndElement() && xml.name() == u"p") && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) cell.text += xml.text();
        if (xml.isStartElement() && xml.name() == u"s")
          cell.text += QString(qMax(1, Attr(xml, "c").toInt()), u' ');
        if (xml.isStartElement() && xml.name() == u"span") {
          const QString spanStyle = Attr(xml, "style-name");
          const QString text = xml.readElementText();
          cell.text += text;
          cell.spans.append({text, spanStyle});
        }
      }
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return book;
}

// Each test gets a fresh QTemporaryDir, which deletes itself and its files when the test ends.
class SpreadsheetWriter : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(SpreadsheetWriter, XlsxCarriesTextsRunsFontsBordersMergesAndWidths) {
  const QString file = Path(QStringLiteral("records.xlsx"));
  QString error;
  // The .xlsx extension picks the format.
  ASSERT_TRUE(SaveWorksheet(SampleSheet(), file, &error)) << error.toStdString();
  const XlsxBook book = ReadXlsx(file);

  EXPECT_EQ(book.Text(0, 1), kLongText);
  EXPECT_EQ(book.Text(1, 0), QStringLiteral("Board"));
  EXPECT_TRUE(book.Font(1, 0).bold);
  EXPECT_EQ(book.Font(1, 0).size, 9);
  EXPECT_EQ(book.Font(0, 0).size, 3);

  // The bid: three runs, the diamond alone in red.
  const int bid = book.cells.value(CellRef(1, 4)).first;
  // Stops the test before strings is indexed with -1 or past its end.
  ASSERT_GE(bid, 0);
  ASSERT_EQ(book.strings[bid].size(), 3);
  EXPECT_EQ(book.strings[bid][1].text, kDiamond);
  // Qt::red written as ARGB with full alpha.
  EXPECT_EQ(book.strings[bid][1].font.color, QStringLiteral("FFFF0000"));
  // Only checks that it is not red, so an empty or other colour passes.
  EXPECT_NE(book.strings[bid][0].font.color, QStringLiteral("FFFF0000"));
  EXPECT_EQ(book.Text(1, 4), QStringLiteral("1\u2666(2)"));

  // The control character is gone and the escaped characters survive.
  EXPECT_EQ(book.Text(2, 4), QStringLiteral("Zo\u00eb <A&B> end"));
  EXPECT_TRUE(book.Font(2, 4).italic);
  EXPECT_TRUE(book.Font(2, 4).underline);

  EXPECT_EQ(book.Text(3, 7), QStringLiteral("N"));
  EXPECT_EQ(book.Style(3, 7).horizontal, QStringLiteral("center"));
  EXPECT_EQ(book.Font(3, 7).color, QStringLiteral("FF008000"));
  EXPECT_EQ(book.Style(4, 6).vertical, QStringLiteral("center"));
  EXPECT_EQ(book.Style(4, 8).horizontal, QStringLiteral("right"));
  EXPECT_EQ(book.Font(4, 7).size, 14);

  const struct {
    int row, column;
    QStringList sides;
  } frame[] = {{3, 6, {"left", "top"}},    {3, 7, {"top"}},    {3, 8, {"right", "top"}},
               {4, 6, {"left"}},           {5, 6, {"left"}},   {5, 8, {"right"}},
               {6, 6, {"left", "bottom"}}, {6, 7, {"bottom"}}, {6, 8, {"right", "bottom"}}};
  for (const auto& side : frame) {
    // Sides are sorted on both sides, so the order of side elements in the file does not matter.
    SCOPED_TRACE(CellRef(side.row, side.column).toStdString());
    QStringList found = book.Borders(side.row, side.column);
    found.sort();
    QStringList expected = side.sides;
    expected.sort();
    EXPECT_EQ(found, expected);
  }

  QStringList merges = book.merges;
  // Sorted because the file's order of mergeCell entries is not fixed.
  merges.sort();
  EXPECT_EQ(merges, (QStringList{"G5:G6", "H5:H6", "I5:I6"}));
  // The file stores widths with the cell padding included, in characters of 7 pixels.
  EXPECT_NEAR(book.widths.value(7) * 7, 70, 1);
  EXPECT_NEAR(book.widths.value(4) * 7, 55, 1);
  EXPECT_NEAR(book.widths.value(0) * 7, 18, 1);
}

// A reader other than ours: openpyxl (Debian's python3-openpyxl) loads the file as a
// spreadsheet program would and names each cell's text, font, alignment and borders.
// It flattens rich text, so the runs are checked in the shared strings above.
const char kOpenpyxlDump[] = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
for row in sheet.iter_rows():
    for c in row:
        if c.value is None and not c.has_style:
            continue
        f, b, a = c.font, c.border, c.alignment
        sides = ",".join(n for n in ("left", "right", "top", "bottom") if getattr(b, n).style == "thick")
        print("\t".join(["cell", c.coordinate, str(c.value or ""), str(int(bool(f.b))), str(int(bool(f.i))),
                         str(f.u or ""), "%g" % f.sz, (f.color.rgb if f.color is not None and f.color.type == "rgb" else ""),
                         str(a.horizontal or ""), str(a.vertical or ""), sides]))
for r in sheet.merged_cells.ranges:
    print("merge\t" + str(r))
for key, d in sheet.column_dimensions.items():
    print("width\t%s\t%g" % (key, d.width))
)";

// The file is loaded by openpyxl rather than by this file's own XML readers.
TEST_F(SpreadsheetWriter, XlsxReadsBackThroughOpenpyxl) {
  const QString file = Path(QStringLiteral("records.xlsx"));
  ASSERT_TRUE(SaveWorksheet(SampleSheet(), file));
  QProcess python;
  // The system's interpreter, which Debian's python3-openpyxl belongs to.
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QLatin1String(kOpenpyxlDump), file});
  // Loading openpyxl can be slow, hence a longer wait than ZipEntry's 30 seconds.
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << "python3-openpyxl is needed (scripts/install-deps.sh): "
                                  << python.readAllStandardError().toStdString();
  QMap<QString, QStringList> cells;
  QStringList merges;
  QMap<QString, double> widths;
  for (const QString& line :
       QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
    // Splitting keeps empty fields, so an empty alignment or colour keeps its position in the
    // nine-field list.
    const QStringList f = line.split(u'\t');
    // Fields from index 2 on are the nine values listed before the expected table.
    if (f[0] == u"cell") cells[f[1]] = f.mid(2);
    if (f[0] == u"merge") merges << f[1];
    if (f[0] == u"width") widths[f[1]] = f[2].toDouble();
  }
  // text, bold, italic, underline, size, colour, horizontal, vertical, thick sides
  const struct {
    const char* ref;
    QStringList fields;
  } expected[] = {
      {"A2", {"Board", "1", "0", "", "9", "FF000000", "", "", ""}},
      {"B1", {kLongText, "0", "0", "", "10", "FF000000", "", "", ""}},
      {"E2", {"1\u2666(2)", "0", "0", "", "10", "FF000000", "", "", ""}},
      {"E3", {"Zo\u00eb <A&B> end", "0", "1", "single", "10", "FF000000", "", "", ""}},
      {"H4", {"N", "1", "0", "", "10", "FF008000", "center", "", "top"}},
      {"G5", {"W", "0", "0", "", "10", "FF000000", "center", "center", "left"}},
      {"I5", {"E", "0", "0", "", "10", "FF000000", "right", "center", "right"}},
      {"H5", {"#12", "0", "0", "", "14", "FF000000", "", "", ""}},
      // Inside a merge openpyxl keeps only a cell's borders, which draw the frame.
      {"G6", {"", "0", "0", "", "11", "", "", "", "left"}},
      {"I7", {"", "0", "0", "", "10", "FF000000", "", "", "right,bottom"}},
  };
  for (const auto& cell : expected) {
    SCOPED_TRACE(cell.ref);
    // A cell missing from the output gives an empty list and fails the comparison.
    EXPECT_EQ(cells.value(QLatin1String(cell.ref)), cell.fields);
  }
  merges.sort();
  EXPECT_EQ(merges, (QStringList{"G5:G6", "H5:H6", "I5:I6"}));
  // openpyxl keys widths by column letter: H is column 7 and A is column 0.
  EXPECT_NEAR(widths.value(QStringLiteral("H")) * 7, 70, 1);
  EXPECT_NEAR(widths.value(QStringLiteral("A")) * 7, 18, 1);
}

TEST_F(SpreadsheetWriter, OdsCarriesTextsRunsFontsBordersMergesAndWidths) {
  const QString file = Path(QStringLiteral("records.ods"));
  QString error;
  ASSERT_TRUE(SaveWorksheet(SampleSheet(), file, &error)) << error.toStdString();

  // "mimetype" first, stored, with no extra field: its text starts at byte 38.
  QFile raw(file);
  // The checks below follow the zip local file header layout: method at offset 8, name at offset
  // 30, and with a zero extra field the data starts at 30 + 8 = 38.
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray head = raw.read(200);
  EXPECT_EQ(head.mid(30, 8), QByteArrayLiteral("mimetype"));
  EXPECT_EQ(head.mid(8, 2), QByteArray(2, '\0'));  // compression method: stored
  // 46 is the length of the mimetype text.
  EXPECT_EQ(head.mid(38, 46), QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet"));

  const OdsBook book = ReadOds(file);
  // Rows 0 to 6 are the ones used by SampleSheet, and 9 columns (0–8) were given widths.
  ASSERT_EQ(book.rows.size(), 7);
  for (const auto& row : book.rows) EXPECT_EQ(row.size(), 9);

  EXPECT_EQ(book.Cell(0, 1).text, kLongText);
  EXPECT_EQ(book.Cell(1, 0).text, QStringLiteral("Board"));
  EXPECT_EQ(book.Prop(1, 0, "font-weight"), QStringLiteral("bold"));
  EXPECT_EQ(book.Prop(1, 0, "font-size"), QStringLiteral("9pt"));

  const OdsCell& bid = book.Cell(1, 4);
  EXPECT_EQ(bid.text, QStringLiteral("1\u2666(2)"));
  // Only the coloured run becomes a span; uncoloured runs are bare paragraph text.
  ASSERT_EQ(bid.spans.size(), 1);
  EXPECT_EQ(bid.spans[0].first, kDiamond);
  EXPECT_EQ(book.styles.value(bid.spans[0].second).props.value("color"), QStringLiteral("#ff0000"));

  EXPECT_EQ(book.Cell(2, 4).text, QStringLiteral("Zo\u00eb <A&B> end"));
  EXPECT_EQ(book.Prop(2, 4, "font-style"), QStringLiteral("italic"));
  // .ods writes the underline as a line style; "solid" means a single line.
  EXPECT_EQ(book.Prop(2, 4, "text-underline-style"), QStringLiteral("solid"));

  EXPECT_EQ(book.Prop(3, 7, "text-align"), QStringLiteral("center"));
  EXPECT_EQ(book.Prop(3, 7, "color"), QStringLiteral("#008000"));
  EXPECT_EQ(book.Prop(4, 6, "vertical-align"), QStringLiteral("middle"));
  EXPECT_EQ(book.Prop(4, 8, "text-align"), QStringLiteral("end"));
  EXPECT_EQ(book.Prop(4, 7, "font-size"), QStringLiteral("14pt"));

  const struct {
    int row, column;
    QStringList sides;
  } frame[] = {{3, 6, {"left", "top"}}, {3, 8, {"right", "top"}}, {4, 8, {"right"}}, {6, 7, {"bottom"}}};
  for (const auto& side : frame) {
    SCOPED_TRACE(CellRef(side.row, side.column).toStdString());
    for (const char* name : {"top", "left", "right", "bottom"}) {
      // Builds property names such as "border-top".
      const QString value = book.Prop(side.row, side.column, (QByteArray("border-") + name).constData());
      // A side must be present exactly when it is listed for that cell.
      EXPECT_EQ(!value.isEmpty(), side.sides.contains(QLatin1String(name))) << name;
      if (!value.isEmpty()) {
        // A thick side is expected as "2.5pt solid" followed by its colour.
        EXPECT_TRUE(value.startsWith(QStringLiteral("2.5pt solid"))) << value.toStdString();
      }
    }
  }

  for (int c = 6; c <= 8; ++c) {
    SCOPED_TRACE(c);
    // Row 4 opens each vertical merge over two rows, and row 5 holds its covered cells.
    EXPECT_EQ(book.Cell(4, c).rowsSpanned, 2);
    EXPECT_EQ(book.Cell(4, c).columnsSpanned, 1);
    EXPECT_FALSE(book.Cell(4, c).covered);
    EXPECT_TRUE(book.Cell(5, c).covered);
  }
  EXPECT_FALSE(book.Cell(3, 6).covered);

  ASSERT_EQ(book.columnStyles.size(), 9);
  // Consistent with 96 pixels an inch: 70/96 ≈ 0.7292 and 18/96 = 0.1875.
  EXPECT_EQ(book.styles.value(book.columnStyles[7]).props.value("column-width"), QStringLiteral("0.7292in"));
  EXPECT_EQ(book.styles.value(book.columnStyles[0]).props.value("column-width"), QStringLiteral("0.1875in"));
}

// Runs of spaces, a tab and a line break must survive in .ods.
TEST_F(SpreadsheetWriter, OdsKeepsBlanksAndLineBreaks) {
  Worksheet sheet;
  sheet.SetText(0, 0, QStringLiteral("  A  K\tQ"));
  sheet.SetText(1, 0, QStringLiteral("one\ntwo"));
  const QString file = Path(QStringLiteral("blanks.ods"));
  ASSERT_TRUE(SaveWorksheet(sheet, file));
  const QByteArray content = ZipEntry(file, QStringLiteral("content.xml"));
  EXPECT_EQ(ReadOds(file).Cell(0, 0).text, QStringLiteral("  A  KQ"));  // the reader skips the tab
  EXPECT_TRUE(content.contains("<text:tab/>"));
  // A line break splits the text into two adjacent paragraphs with nothing between them.
  EXPECT_TRUE(content.contains("<text:p>one</text:p><text:p>two</text:p>"));
}

TEST_F(SpreadsheetWriter, AnEmptySheetMakesValidFiles) {
  for (const char* name : {"empty.xlsx", "empty.ods"}) {
    SCOPED_TRACE(name);
    QString error;
    EXPECT_TRUE(SaveWorksheet(Worksheet(), Path(QLatin1String(name)), &error)) << error.toStdString();
    // Only success and a non-empty file are checked for the empty sheet.
    EXPECT_GT(QFileInfo(Path(QLatin1String(name))).size(), 0);
  }
}

// Four failing saves. The first two fail under a size limit, and the last two fail by name. Each
// must report the path, keep the old bytes and leave no other file in the folder.
TEST_F(SpreadsheetWriter, FailedSavesLeaveTheOldFileAndSayWhy) {
  const QByteArray old = QByteArrayLiteral("the file that was here before");
  Worksheet big = SampleSheet();
  // Enough different text that neither format packs it below the size limit.
  for (int r = 10; r < 400; ++r) big.SetText(r, 1, QStringLiteral("row %1 %2").arg(r).arg(r * 7919 % 10007));
  const struct {
    const char* id;
    const char* name;
    bool limitSize;
  } cases[] = {{"xlsx, disk full", "full.xlsx", true},
               {"ods, disk full", "full.ods", true},
               {"old binary format", "old.xls", false},
               {"no extension", "records", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const QString file = Path(QLatin1String(c.name));
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    QString error;
    bool saved;
    {
      // The optional is destroyed at the end of this block, so the limit exists only for the
      // duration of the SaveWorksheet call.
      std::optional<FileSizeLimit> limit;
      if (c.limitSize) limit.emplace(4096);
      saved = SaveWorksheet(big, file, &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1)
        << QDir(dir_.path()).entryList(QDir::Files).join(' ').toStdString();
    // Removed so that the next case starts again from an empty folder.
    QFile::remove(file);
  }
}

TEST_F(SpreadsheetWriter, RefusesTheOldBinaryFormatByName) {
  QString error;
  EXPECT_FALSE(SaveWorksheet(SampleSheet(), Path(QStringLiteral("records.xls")), &error));
  // The error points the user to .xlsx.
  EXPECT_TRUE(error.contains(QStringLiteral(".xlsx"))) << error.toStdString();
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("records.xls"))));
  // The format is read from the extension regardless of letter case.
  EXPECT_EQ(SpreadsheetFormatOf(QStringLiteral("A.ODS")), SpreadsheetFormat::Ods);
  EXPECT_EQ(SpreadsheetFormatOf(QStringLiteral("a.Xlsx")), SpreadsheetFormat::Xlsx);
}

TEST_F(SpreadsheetWriter, AMissingFolderIsReported) {
  QString error;
  const QString file = Path(QStringLiteral("no/such/folder/records.ods"));
  EXPECT_FALSE(SaveWorksheet(SampleSheet(), file, &error));
  // Even a path whose folders don't exist must be named in the error.
  EXPECT_TRUE(error.contains(file)) << error.toStdString();
}

}  // namespace

namespace {

TEST(SpreadsheetLimits, XlsxRefusesACellTextTooLongAndNamesTheCell) {
  QTemporaryDir dir;
  Worksheet sheet;
  // Zero-based (2,3) is reported 1-based as "row 3, column 4".
  sheet.SetText(2, 3, QString(32768, QLatin1Char('x')));
  QString error;
  EXPECT_FALSE(SaveWorksheet(sheet, dir.filePath(QStringLiteral("long.xlsx")), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("row 3, column 4"))) << error.toStdString();
  // A refused save creates no file.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("long.xlsx"))));
  // One character less fits; .ods has no such limit.
  sheet.SetText(2, 3, QString(32767, QLatin1Char('x')));
  // 32767 characters is the longest text that .xlsx accepts here.
  EXPECT_TRUE(SaveWorksheet(sheet, dir.filePath(QStringLiteral("long.xlsx")), &error)) << error.toStdString();
  sheet.SetText(2, 3, QString(40000, QLatin1Char('x')));
  EXPECT_TRUE(SaveWorksheet(sheet, dir.filePath(QStringLiteral("long.ods")), &error)) << error.toStdString();
}

}  // namespace
