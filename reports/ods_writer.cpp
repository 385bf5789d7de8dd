// The .ods writer: the OpenDocument parts written with QXmlStreamWriter and packed
// with libzip in memory. "mimetype" is the first entry and stored, so that programs
// can tell the file's kind from its first bytes.
#include <zip.h>

#include <QHash>
#include <QMap>
#include <QXmlStreamWriter>

#include <algorithm>
#include <list>

#include "reports/spreadsheet_writer.h"
#include "reports/worksheet.h"

namespace {

// The namespace URIs that the OpenDocument elements are written under. Each writer registers the
// prefixes it uses before its root element, and the package media type is both the stored
// "mimetype" entry and the manifest's root entry.
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kManifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
const QByteArray kMimeType = QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet");
// The width of a spreadsheet program's thick line.
const QString kThickLine = QStringLiteral("2.5pt solid #000000");

QString Points(double size) { return QString::number(size, 'g', 6) + QStringLiteral("pt"); }

// Writes one style:text-properties element. The colour is passed apart from the font so that a run
// style can reuse its cell's font with the run's own colour.
void WriteFontProperties(QXmlStreamWriter& xml, const CellFont& font, const QColor& color) {
  xml.writeStartElement(kStyle, QStringLiteral("text-properties"));
  xml.writeAttribute(kFo, QStringLiteral("font-size"), Points(font.Size));
  xml.writeAttribute(kFo, QStringLiteral("color"), color.name());
  if (font.Bold) xml.writeAttribute(kFo, QStringLiteral("font-weight"), QStringLiteral("bold"));
  if (font.Italic) xml.writeAttribute(kFo, QStringLiteral("font-style"), QStringLiteral("italic"));
  if (font.Underline) {
    xml.writeAttribute(kStyle, QStringLiteral("text-underline-style"), QStringLiteral("solid"));
    xml.writeAttribute(kStyle, QStringLiteral("text-underline-width"), QStringLiteral("auto"));
    xml.writeAttribute(kStyle, QStringLiteral("text-underline-color"), QStringLiteral("font-color"));
  }
  xml.writeEndElement();
}

// Joins everything that WriteStyles puts into a cell style into one string, so cells with equal
// keys share one style. Bold, italic and underline are three digits, the colour is its ARGB value
// in hex, and the last field is 1 when the text has a line break: a bold, size 10, black cell
// starts "100|10|ff000000|".
QString CellStyleKey(const WorksheetCell& cell) {
  return QStringLiteral("%1%2%3|%4|%5|%6|%7|%8|%9")
      .arg(int(cell.Font.Bold))
      .arg(int(cell.Font.Italic))
      .arg(int(cell.Font.Underline))
      .arg(cell.Font.Size)
      .arg(cell.Font.Color.rgb(), 0, 16)
      .arg(int(cell.HAlign))
      .arg(int(cell.VAlign))
      .arg(cell.Borders)
      .arg(int(cell.Text().contains(QLatin1Char('\n'))));
}

// Names every distinct cell style, run style and column width once.
struct StyleNames {
  // Maps a style key to its name, ce0, ce1 and so on, in the order the keys first appear.
  // CellSamples[i] is the first cell with the key named ce plus i, and WriteStyles writes that
  // style from it.
  QHash<QString, QString> Cells;
  QList<const WorksheetCell*> CellSamples;
  QHash<QString, QString> Runs;  // by font key of cell font and run colour
  // RunSamples[i] is the cell and resolved colour behind run style T plus i.
  QList<QPair<const WorksheetCell*, QColor>> RunSamples;
  QMap<int, QString> Widths;  // by pixels

  // The run key is the cell's whole style key plus the colour, so CollectStyles and WriteCellText
  // both reach the same name through it.
  QString RunKey(const WorksheetCell& cell, const QColor& color) const {
    return CellStyleKey(cell) + QLatin1Char('#') + color.name();
  }
};

// Walks every cell once and then every column below columns, including columns with no cell.
// Widths are named in column order: widths 64, 120, 64 give co0 for 64 and co1 for 120, and the
// third column shares co0. The samples point into the sheet, which must stay unchanged while the
// names are in use.
StyleNames CollectStyles(const Worksheet& sheet, int columns) {
  StyleNames names;
  for (const WorksheetCell& cell : sheet.Cells()) {
    const QString key = CellStyleKey(cell);
    if (!names.Cells.contains(key)) {
      names.Cells.insert(key, QStringLiteral("ce%1").arg(names.CellSamples.size()));
      names.CellSamples.append(&cell);
    }
    // Plain cells write no spans, so only rich cells need run styles.
    if (!cell.IsRich()) continue;
    for (const TextRun& run : cell.Runs) {
      // A run without its own colour takes the cell's colour and is keyed with it.
      const QColor color = run.Color.isValid() ? run.Color : cell.Font.Color;
      const QString runKey = names.RunKey(cell, color);
      if (names.Runs.contains(runKey)) continue;
      names.Runs.insert(runKey, QStringLiteral("T%1").arg(names.RunSamples.size()));
      names.RunSamples.append({&cell, color});
    }
  }
  for (int column = 0; column < columns; ++column) {
    const int width = sheet.ColumnWidth(column);
    if (!names.Widths.contains(width))
      names.Widths.insert(width, QStringLiteral("co%1").arg(names.Widths.size()));
  }
  return names;
}

// Writes the automatic styles into content.xml: column styles in ascending pixel width, then cell
// styles and run styles in name order. Property elements use writeEmptyElement, so the attributes
// written after them land on those elements.
void WriteStyles(QXmlStreamWriter& xml, const StyleNames& names) {
  xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
  for (auto it = names.Widths.cbegin(); it != names.Widths.cend(); ++it) {
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), it.value());
    xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-column"));
    // Converts pixels at 96 per inch: 120 px becomes 1.2500in.
    xml.writeEmptyElement(kStyle, QStringLiteral("table-column-properties"));
    xml.writeAttribute(kStyle, QStringLiteral("column-width"),
                       QString::number(it.key() / 96.0, 'f', 4) + QStringLiteral("in"));
    xml.writeEndElement();
  }
  for (int i = 0; i < names.CellSamples.size(); ++i) {
    const WorksheetCell& cell = *names.CellSamples[i];
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("ce%1").arg(i));
    xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-cell"));
    xml.writeEmptyElement(kStyle, QStringLiteral("table-cell-properties"));
    // A side whose bit is set in Borders gets the thick line; an unset side gets no border
    // attribute.
    const auto border = [&](unsigned side, const char* name) {
      if (cell.Borders & side) xml.writeAttribute(kFo, QLatin1String(name), kThickLine);
    };
    border(BorderTop, "border-top");
    border(BorderLeft, "border-left");
    border(BorderRight, "border-right");
    border(BorderBottom, "border-bottom");
    if (cell.VAlign == VerticalAlign::Center)
      xml.writeAttribute(kStyle, QStringLiteral("vertical-align"), QStringLiteral("middle"));
    // Any alignment other than General makes the paragraph's text-align below take effect. General
    // writes neither attribute.
    if (cell.HAlign != HorizontalAlign::General)
      xml.writeAttribute(kStyle, QStringLiteral("text-align-source"), QStringLiteral("fix"));
    // Only text with a line break wraps, which is why the style key's last field keeps such cells
    // apart.
    if (cell.Text().contains(QLatin1Char('\n')))
      xml.writeAttribute(kFo, QStringLiteral("wrap-option"), QStringLiteral("wrap"));
    if (cell.HAlign != HorizontalAlign::General) {
      xml.writeEmptyElement(kStyle, QStringLiteral("paragraph-properties"));
      // Left maps to start, Center to center, and any other non-General alignment to end.
      xml.writeAttribute(kFo, QStringLiteral("text-align"),
                         cell.HAlign == HorizontalAlign::Left     ? QStringLiteral("start")
                         : cell.HAlign == HorizontalAlign::Center ? QStringLiteral("center")
                                                                  : QStringLiteral("end"));
    }
    WriteFontProperties(xml, cell.Font, cell.Font.Color);
    xml.writeEndElement();
  }
  // Run styles have family text and carry only font properties, which a text:span inside a cell
  // paragraph uses.
  for (int i = 0; i < names.RunSamples.size(); ++i) {
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("T%1").arg(i));
    xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("text"));
    WriteFontProperties(xml, names.RunSamples[i].first->Font, names.RunSamples[i].second);
    xml.writeEndElement();
  }
  xml.writeEndElement();
}

// Paragraph text keeps its blanks only as text:s elements past the first of a run
// (and for a blank that starts the paragraph); tabs are text:tab.
class ParagraphText {
 public:
  explicit ParagraphText(QXmlStreamWriter& xml) : xml_(xml) {}

  // May be called once per run of the same paragraph, because spaces_ and atStart_ carry over
  // between calls. Example: "a  b" writes "a " as text, one text:s for the second blank, then "b";
  // " x" at the paragraph start writes text:s and then "x".
  void Write(const QString& text) {
    QString plain;
    // Pending plain text is written before any element so that the characters keep their order.
    const auto flush = [&] {
      if (!plain.isEmpty()) xml_.writeCharacters(plain);
      plain.clear();
    };
    for (QChar c : text) {
      if (c == QLatin1Char(' ')) {
        if (spaces_ == 0 && !atStart_) {
          plain += c;
          ++spaces_;
          continue;
        }
        ++spaces_;
        flush();
        xml_.writeEmptyElement(kText, QStringLiteral("s"));
      } else if (c == QLatin1Char('\t')) {
        flush();
        xml_.writeEmptyElement(kText, QStringLiteral("tab"));
        // A tab ends a run of blanks, so the next blank is plain text again.
        spaces_ = 0;
      } else {
        plain += c;
        spaces_ = 0;
      }
      atStart_ = false;
    }
    flush();
  }

 private:
  QXmlStreamWriter& xml_;
  int spaces_ = 0;
  bool atStart_ = true;
};

// Writes one text:p per line of the cell. A rich run whose colour differs from the cell font's
// colour goes into a text:span; any other run is plain paragraph text.
void WriteCellText(QXmlStreamWriter& xml, const WorksheetCell& cell, const StyleNames& names) {
  const bool rich = cell.IsRich();
  // Each line is a paragraph of its own; a run may hold several lines.
  QList<QList<TextRun>> lines(1);
  for (const TextRun& run : cell.Runs) {
    // Example: runs "A\nB" in red and "C" give lines [A red] and [B red, C]. An empty part still
    // starts its line, so a blank line becomes an empty paragraph.
    const QStringList parts = SpreadsheetText(run.Text).split(QLatin1Char('\n'));
    for (int i = 0; i < parts.size(); ++i) {
      if (i > 0) lines.append(QList<TextRun>());
      if (!parts[i].isEmpty()) lines.last().append(TextRun{parts[i], run.Color});
    }
  }
  for (const QList<TextRun>& line : lines) {
    xml.writeStartElement(kText, QStringLiteral("p"));
    // Each paragraph gets a fresh writer, so the count of blanks starts again on every line.
    ParagraphText paragraph(xml);
    for (const TextRun& run : line) {
      const QColor color = run.Color.isValid() ? run.Color : cell.Font.Color;
      if (rich && color != cell.Font.Color) {
        xml.writeStartElement(kText, QStringLiteral("span"));
        xml.writeAttribute(kText, QStringLiteral("style-name"), names.Runs.value(names.RunKey(cell, color)));
        paragraph.Write(run.Text);
        xml.writeEndElement();
      } else {
        paragraph.Write(run.Text);
      }
    }
    xml.writeEndElement();
  }
}

// Builds content.xml. Styles are collected first because the automatic styles come before the
// body. Then one table-column is written per column and one row per sheet row, each row holding
// the same number of cells.
QByteArray ContentXml(const Worksheet& sheet) {
  int columns = sheet.ColumnCount();
  // Columns that have only a width count too: a ColumnCount of 5 with a width set for column 7
  // gives 8 columns.
  if (!sheet.ColumnWidths().isEmpty()) columns = std::max(columns, sheet.ColumnWidths().lastKey() + 1);
  const StyleNames names = CollectStyles(sheet, columns);

  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.writeStartDocument();
  xml.writeNamespace(kOffice, QStringLiteral("office"));
  xml.writeNamespace(kStyle, QStringLiteral("style"));
  xml.writeNamespace(kText, QStringLiteral("text"));
  xml.writeNamespace(kTable, QStringLiteral("table"));
  xml.writeNamespace(kFo, QStringLiteral("fo"));
  xml.writeStartElement(kOffice, QStringLiteral("document-content"));
  xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
  WriteStyles(xml, names);
  xml.writeStartElement(kOffice, QStringLiteral("body"));
  xml.writeStartElement(kOffice, QStringLiteral("spreadsheet"));
  xml.writeStartElement(kTable, QStringLiteral("table"));
  xml.writeAttribute(kTable, QStringLiteral("name"), QStringLiteral("Sheet1"));
  for (int column = 0; column < columns; ++column) {
    xml.writeEmptyElement(kTable, QStringLiteral("table-column"));
    xml.writeAttribute(kTable, QStringLiteral("style-name"), names.Widths.value(sheet.ColumnWidth(column)));
  }
  // Merges by their top-left cell, looked up per cell; a cell inside a range but
  // not at its corner is a covered cell, which the format requires in its place.
  QHash<qint64, const MergedRange*> mergeStarts;
  std::vector<std::vector<bool>> covered(size_t(sheet.RowCount()), std::vector<bool>(size_t(columns), false));
  for (const MergedRange& range : sheet.Merges()) {
    // The key puts the row in the high 32 bits and the column in the low bits, cast to unsigned so
    // the column never sign-extends into the row: row 2, column 3 gives (2 << 32) | 3.
    mergeStarts.insert((qint64(range.Row1) << 32) | quint32(range.Column1), &range);
    // A range over rows 1 to 2 and columns 0 to 1 covers three cells, all except its corner (1,
    // 0).
    for (int r = range.Row1; r <= range.Row2; ++r)
      for (int c = range.Column1; c <= range.Column2; ++c)
        if (r != range.Row1 || c != range.Column1) covered[size_t(r)][size_t(c)] = true;
  }
  for (int row = 0; row < sheet.RowCount(); ++row) {
    xml.writeStartElement(kTable, QStringLiteral("table-row"));
    for (int column = 0; column < columns; ++column) {
      const WorksheetCell* cell = sheet.CellAt(row, column);
      const bool isCovered = covered[size_t(row)][size_t(column)];
      xml.writeStartElement(kTable,
                            isCovered ? QStringLiteral("covered-table-cell") : QStringLiteral("table-cell"));
      // A position with no sheet cell gets a bare element with no style; a covered position that
      // has a sheet cell still carries that cell's style.
      if (cell)
        xml.writeAttribute(kTable, QStringLiteral("style-name"), names.Cells.value(CellStyleKey(*cell)));
      if (const MergedRange* range = mergeStarts.value((qint64(row) << 32) | quint32(column))) {
        xml.writeAttribute(kTable, QStringLiteral("number-columns-spanned"),
                           QString::number(range->Column2 - range->Column1 + 1));
        xml.writeAttribute(kTable, QStringLiteral("number-rows-spanned"),
                           QString::number(range->Row2 - range->Row1 + 1));
      }
      // Covered cells never get text. A cell whose spreadsheet text is empty gets no value type
      // and no paragraphs.
      if (cell && !isCovered && !SpreadsheetText(cell->Text()).isEmpty()) {
        xml.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("string"));
        WriteCellText(xml, *cell, names);
      }
      xml.writeEndElement();
    }
    xml.writeEndElement();
  }
  xml.writeEndElement();  // table
  xml.writeEndElement();  // spreadsheet
  xml.writeEndElement();  // body
  xml.writeEndElement();  // document-content
  xml.writeEndDocument();
  return bytes;
}

// The styles part holds no styles, because every style in use is automatic and lives in
// content.xml.
QByteArray StylesXml() {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.writeStartDocument();
  xml.writeNamespace(kOffice, QStringLiteral("office"));
  xml.writeStartElement(kOffice, QStringLiteral("document-styles"));
  xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
  xml.writeEndElement();
  xml.writeEndDocument();
  return bytes;
}

// Lists the package root with the spreadsheet media type and the two XML parts; neither the
// mimetype entry nor the manifest itself is listed.
QByteArray ManifestXml() {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.writeStartDocument();
  xml.writeNamespace(kManifest, QStringLiteral("manifest"));
  xml.writeStartElement(kManifest, QStringLiteral("manifest"));
  xml.writeAttribute(kManifest, QStringLiteral("version"), QStringLiteral("1.2"));
  const auto entry = [&](const QString& path, const QString& type) {
    xml.writeEmptyElement(kManifest, QStringLiteral("file-entry"));
    xml.writeAttribute(kManifest, QStringLiteral("full-path"), path);
    xml.writeAttribute(kManifest, QStringLiteral("media-type"), type);
  };
  entry(QStringLiteral("/"), QString::fromLatin1(kMimeType));
  entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
  entry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
  xml.writeEndElement();
  xml.writeEndDocument();
  return bytes;
}

QString ZipError(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

}  // namespace

// Builds the whole .ods in memory and returns false with ErrorText set when any libzip step fails.
// The archive is written into a buffer source, which is then reopened and read in full. Bytes is
// touched only after the archive has closed and its size is known.
bool OdsBytes(const Worksheet& Sheet, QByteArray& Bytes, QString& ErrorText) {
  // The parts must outlive the archive: libzip reads them only when it closes.
  const std::list<std::pair<const char*, QByteArray>> parts{{"mimetype", kMimeType},
                                                            {"content.xml", ContentXml(Sheet)},
                                                            {"styles.xml", StylesXml()},
                                                            {"META-INF/manifest.xml", ManifestXml()}};
  zip_error_t error;
  zip_error_init(&error);
  // Creates an empty, growable in-memory source for the archive to write into.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) {
    ErrorText = ZipError(&error);
    zip_error_fini(&error);
    return false;
  }
  // ZIP_TRUNCATE starts an empty archive over the buffer. If opening fails, the buffer is still
  // this function's to free.
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    ErrorText = ZipError(&error);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return false;
  }
  zip_error_fini(&error);
  // Kept past zip_close, which would otherwise free it, to read the archive back.
  zip_source_keep(buffer);
  // zip_discard drops the unwritten archive, and zip_source_free then releases the reference taken
  // by zip_source_keep.
  const auto abandon = [&](const QString& why) {
    ErrorText = why;
    zip_discard(archive);
    zip_source_free(buffer);
    return false;
  };
  for (const auto& [name, data] : parts) {
    // The final 0 tells libzip not to free the data, which parts owns.
    zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    if (!source) return abandon(QString::fromUtf8(zip_strerror(archive)));
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // A source that zip_file_add rejected is still owned here.
      zip_source_free(source);
      return abandon(QString::fromUtf8(zip_strerror(archive)));
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index),
                                 qstrcmp(name, "mimetype") == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0)
      return abandon(QString::fromUtf8(zip_strerror(archive)));
  }
  // Closing writes every entry into the buffer. If closing fails, the archive is still open and is
  // discarded.
  if (zip_close(archive) != 0) return abandon(QString::fromUtf8(zip_strerror(archive)));

  zip_stat_t stat;
  // The buffer now holds the finished archive; stat gives its size, and the buffer is reopened for
  // reading.
  if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) {
    ErrorText = ZipError(zip_source_error(buffer));
    zip_source_free(buffer);
    return false;
  }
  Bytes.resize(qsizetype(stat.size));
  const zip_int64_t read = zip_source_read(buffer, Bytes.data(), stat.size);
  zip_source_close(buffer);
  // A short read counts as failure, with the source's error as the reason.
  const bool ok = read == zip_int64_t(stat.size);
  if (!ok) ErrorText = ZipError(zip_source_error(buffer));
  zip_source_free(buffer);
  return ok;
}
