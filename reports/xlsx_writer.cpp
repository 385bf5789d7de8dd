// The .xlsx writer, through libxlsxwriter. The library writes only to a named file,
// so the workbook goes to a temporary file first and its bytes are handed back;
// SaveWorksheet then puts them beside the target and renames.
#include <xlsxwriter.h>

#include "core/translations.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryFile>

#include <cmath>
#include <memory>
#include <vector>

#include "reports/spreadsheet_writer.h"
#include "reports/worksheet.h"

namespace {

// The format's limits; libxlsxwriter would refuse such a cell anyway, but the user
// is told which cell and why.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxCellText = 32767;

lxw_color_t ColorOf(const QColor& color) {
  const QRgb rgb = color.rgb() & 0xffffff;
  // libxlsxwriter reads 0 as "no colour"; its black has a bit of its own.
  return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// Excel widths count characters of the default font: 7 pixels each plus 5 pixels of
// padding, below one character 12 pixels each.
double CharacterWidth(int pixels) {
  if (pixels <= 12) return pixels / 12.0;
  return (pixels - 5) / 7.0;
}

QString FontKey(const CellFont& font, const QColor& color) {
  return QStringLiteral("%1%2%3|%4|%5")
      .arg(int(font.Bold))
      .arg(int(font.Italic))
      .arg(int(font.Underline))
      .arg(font.Size)
      .arg(color.rgb(), 0, 16);
}

class Formats {
 public:
  explicit Formats(lxw_workbook* book) : book_(book) {}

  lxw_format* ForCell(const WorksheetCell& cell) {
    const QString key =
        FontKey(cell.Font, cell.Font.Color) +
        QStringLiteral("|%1|%2|%3").arg(int(cell.HAlign)).arg(int(cell.VAlign)).arg(cell.Borders);
    lxw_format*& format = cells_[key];
    if (format) return format;
    format = NewFont(cell.Font, cell.Font.Color);
    switch (cell.HAlign) {
      case HorizontalAlign::General: break;
      case HorizontalAlign::Left: format_set_align(format, LXW_ALIGN_LEFT); break;
      case HorizontalAlign::Center: format_set_align(format, LXW_ALIGN_CENTER); break;
      case HorizontalAlign::Right: format_set_align(format, LXW_ALIGN_RIGHT); break;
    }
    if (cell.VAlign == VerticalAlign::Center) format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (cell.Borders & BorderTop) format_set_top(format, LXW_BORDER_THICK);
    if (cell.Borders & BorderLeft) format_set_left(format, LXW_BORDER_THICK);
    if (cell.Borders & BorderRight) format_set_right(format, LXW_BORDER_THICK);
    if (cell.Borders & BorderBottom) format_set_bottom(format, LXW_BORDER_THICK);
    // A line break in the text shows as one only in a wrapped cell.
    if (cell.Text().contains(QLatin1Char('\n'))) format_set_text_wrap(format);
    return format;
  }

  lxw_format* ForRun(const WorksheetCell& cell, const TextRun& run) {
    const QColor color = run.Color.isValid() ? run.Color : cell.Font.Color;
    lxw_format*& format = runs_[FontKey(cell.Font, color)];
    if (!format) format = NewFont(cell.Font, color);
    return format;
  }

 private:
  lxw_format* NewFont(const CellFont& font, const QColor& color) {
    lxw_format* format = workbook_add_format(book_);
    format_set_font_size(format, font.Size);
    if (font.Bold) format_set_bold(format);
    if (font.Italic) format_set_italic(format);
    if (font.Underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    format_set_font_color(format, ColorOf(color));
    return format;
  }

  lxw_workbook* book_;
  QHash<QString, lxw_format*> cells_;
  QHash<QString, lxw_format*> runs_;
};

QString CellName(int row, int column) {
  return Tr("texts.xw_cell").arg(row + 1).arg(column + 1);
}

bool WriteCells(lxw_workbook* book, lxw_worksheet* sheet, const Worksheet& source, QString& error) {
  Formats formats(book);
  const auto check = [&](lxw_error result, int row, int column) {
    if (result == LXW_NO_ERROR) return true;
    error = QStringLiteral("%1: %2").arg(CellName(row, column), QString::fromUtf8(lxw_strerror(result)));
    return false;
  };
  worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
  for (auto it = source.ColumnWidths().cbegin(); it != source.ColumnWidths().cend(); ++it) {
    if (it.key() >= kMaxColumns) continue;
    if (!check(worksheet_set_column(sheet, lxw_col_t(it.key()), lxw_col_t(it.key()),
                                    CharacterWidth(it.value()), nullptr),
               0, it.key()))
      return false;
  }
  // Merged first: merging writes blank cells over the range, which the cells'
  // own contents and borders then replace.
  for (const MergedRange& range : source.Merges()) {
    const WorksheetCell* first = source.CellAt(range.Row1, range.Column1);
    lxw_format* format = first ? formats.ForCell(*first) : nullptr;
    if (!check(worksheet_merge_range(sheet, lxw_row_t(range.Row1), lxw_col_t(range.Column1),
                                     lxw_row_t(range.Row2), lxw_col_t(range.Column2), "", format),
               range.Row1, range.Column1))
      return false;
  }
  for (auto it = source.Cells().cbegin(); it != source.Cells().cend(); ++it) {
    const int row = Worksheet::RowOf(it.key()), column = Worksheet::ColumnOf(it.key());
    const WorksheetCell& cell = it.value();
    lxw_format* format = formats.ForCell(cell);
    const QString text = SpreadsheetText(cell.Text());
    if (text.size() > kMaxCellText) {
      error = Tr("texts.xw_celltext").arg(CellName(row, column), QString::number(kMaxCellText));
      return false;
    }
    lxw_error result;
    if (text.isEmpty()) {
      result = worksheet_write_blank(sheet, lxw_row_t(row), lxw_col_t(column), format);
    } else if (!cell.IsRich()) {
      result =
          worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), format);
    } else {
      std::vector<QByteArray> texts;
      std::vector<lxw_rich_string_tuple> tuples;
      texts.reserve(cell.Runs.size());
      tuples.reserve(cell.Runs.size());
      for (const TextRun& run : cell.Runs) {
        texts.push_back(SpreadsheetText(run.Text).toUtf8());
        // Excel refuses an empty fragment.
        if (texts.back().isEmpty()) continue;
        tuples.push_back(lxw_rich_string_tuple{formats.ForRun(cell, run), texts.back().data()});
      }
      if (tuples.size() < 2) {
        // Dropped characters may have left a single colour, which is no rich text.
        result = worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                                        format);
        if (!check(result, row, column)) return false;
        continue;
      }
      std::vector<lxw_rich_string_tuple*> list;
      for (lxw_rich_string_tuple& tuple : tuples) list.push_back(&tuple);
      list.push_back(nullptr);
      result = worksheet_write_rich_string(sheet, lxw_row_t(row), lxw_col_t(column), list.data(), format);
    }
    if (!check(result, row, column)) return false;
  }
  return true;
}

}  // namespace

bool XlsxBytes(const Worksheet& Sheet, QByteArray& Bytes, QString& ErrorText) {
  if (Sheet.RowCount() > kMaxRows || Sheet.ColumnCount() > kMaxColumns) {
    ErrorText = Tr("texts.xw_toolarge")
                    .arg(QString::number(Sheet.RowCount()), QString::number(Sheet.ColumnCount()),
                         QString::number(kMaxRows), QString::number(kMaxColumns));
    return false;
  }
  QTemporaryFile work(QDir::tempPath() + QStringLiteral("/quorbel-XXXXXX.xlsx"));
  if (!work.open()) {
    ErrorText = work.errorString();
    return false;
  }
  const QByteArray path = QFile::encodeName(work.fileName());
  work.close();

  lxw_workbook_options options{};
  lxw_workbook* book = workbook_new_opt(path.constData(), &options);
  if (!book) {
    ErrorText = Tr("texts.xw_nobook");
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  bool ok = sheet && WriteCells(book, sheet, Sheet, ErrorText);
  if (!sheet) ErrorText = Tr("texts.xw_nosheet");
  // Closing frees the workbook whatever happened, and only then is the file whole.
  const lxw_error closed = workbook_close(book);
  if (ok && closed != LXW_NO_ERROR) {
    ErrorText = QString::fromUtf8(lxw_strerror(closed));
    ok = false;
  }
  if (!ok) return false;
  if (!work.open()) {
    ErrorText = work.errorString();
    return false;
  }
  Bytes = work.readAll();
  if (work.error() != QFileDevice::NoError) {
    ErrorText = work.errorString();
    return false;
  }
  return true;
}
