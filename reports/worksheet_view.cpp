/*
 * Shows a Worksheet in a QTableView. The model reports the sheet's size and its plain text for
 * display and tool tips. The delegate paints each cell from the sheet itself, not from the model's
 * data, and ApplyWorksheetLayout copies column widths and merged spans onto the view. The model
 * holds only a reference, so the sheet must outlive it. After the sheet changes, Reset makes the
 * view read it again and ApplyWorksheetLayout sets its widths and spans again.
 */
#include "reports/worksheet_view.h"

#include "reports/print_grid.h"
#include "reports/worksheet.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <algorithm>

TWorksheetModel::TWorksheetModel(const Worksheet& Sheet, QObject* parent)
    : QAbstractTableModel(parent), sheet_(Sheet) {}

int TWorksheetModel::rowCount(const QModelIndex& parent) const {
  // Rows come only from cells and merges, so a sheet with widths alone shows no rows.
  return parent.isValid() ? 0 : sheet_.RowCount();
}

int TWorksheetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(sheet_.ColumnCount(), MinimumColumns);
}

QVariant TWorksheetModel::data(const QModelIndex& index, int role) const {
  // Every other role returns nothing, so fonts, colours and alignment come only from the delegate.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  return sheet_.Text(index.row(), index.column());
}

QVariant TWorksheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  // Spreadsheet column letters: A .. Z, AA ...
  QString name;
  // Bijective base 26: section 0 gives n=1 and "A", section 25 gives "Z", section 26 gives n=27
  // and "AA", and section 701 gives n=702 and "ZZ".
  for (int n = section + 1; n > 0; n = (n - 1) / 26) name.prepend(QChar(u'A' + (n - 1) % 26));
  return name;
}

void TWorksheetModel::Reset() {
  // The model keeps no data of its own, so an empty reset is enough to make the view ask again for
  // counts and text.
  beginResetModel();
  endResetModel();
}

namespace {

QFont CellQFont(const WorksheetCell& Cell) {
  QFont font(HandRecordFontFamily());
  // The size is at least 1 point, so a zero or negative size still makes a usable font. The colour
  // is not part of QFont; each run sets it as the pen.
  font.setPointSizeF(std::max(Cell.Font.Size, 1.0));
  font.setBold(Cell.Font.Bold);
  font.setItalic(Cell.Font.Italic);
  font.setUnderline(Cell.Font.Underline);
  return font;
}

}  // namespace

void TWorksheetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const auto* model = qobject_cast<const TWorksheetModel*>(index.model());
  // Outside a TWorksheetModel nothing is painted, not even the selection.
  if (!model) return;
  const Worksheet& sheet = model->Sheet();
  const int row = index.row();
  const int column = index.column();
  painter->save();
  if (option.state & QStyle::State_Selected)
    painter->fillRect(option.rect, option.palette.highlight().color().lighter(170));
  const WorksheetCell* cell = sheet.CellAt(row, column);
  if (cell && !cell->Runs.isEmpty()) {
    const QFont font = CellQFont(*cell);
    const QFontMetrics metrics(font);
    const QString text = cell->Text();
    const int width = metrics.horizontalAdvance(text);
    QRect box = option.rect.adjusted(2, 0, -2, 0);
    // Text too wide for its cell runs on over empty cells to the right, as in a
    // spreadsheet; the view draws no cell backgrounds that would cover it.
    // Centred text spreads to both sides alike.
    const auto* view = qobject_cast<const QTableView*>(option.widget);
    const bool centred = cell->HAlign == HorizontalAlign::Center;
    // Text spills only when there is a view to ask for column widths, the text is wider than its
    // padded box, and the cell is not right-aligned.
    if (view && width > box.width() && cell->HAlign != HorizontalAlign::Right) {
      const int cellWidth = box.width();
      int spare = 0;
      const int right = sheet.EmptyCellsRight(row, column, model->columnCount());
      // Empty columns are added only until they give enough room. With text 150 px wide, a 60 px
      // box and 64 px columns, the first column gives 124 (too little) and the second gives 188,
      // so spare is 128.
      for (int c = column + 1; c <= column + right && cellWidth + spare < width; ++c)
        spare += view->columnWidth(c);
      if (centred) {
        int spareLeft = 0;
        const int left = sheet.EmptyCellsLeft(row, column);
        // Centred text needs only half its overflow on each side, hence the doubled spareLeft.
        for (int c = column - 1; c >= column - left && cellWidth + 2 * spareLeft < width; --c)
          spareLeft += view->columnWidth(c);
        // Both sides widen by the same amount, capped by the smaller side and by half the overflow
        // rounded up. With no empty column on the left, each is 0 and the text does not spread at
        // all.
        const int each = std::min({spare, spareLeft, (width - cellWidth + 1) / 2});
        box.adjust(-each, 0, each, 0);
      } else {
        box.setRight(box.right() + spare);
      }
    }
    // What still does not fit ends in an ellipsis instead of being cut mid-letter.
    QList<TextRun> runs = cell->Runs;
    int shown = width;
    // Only single-run text is elided; a coloured multi-run text is clipped instead.
    if (width > box.width() && runs.size() == 1) {
      runs[0].Text = metrics.elidedText(text, Qt::ElideRight, box.width() - 4);
      shown = metrics.horizontalAdvance(runs[0].Text);
    }
    int x = box.left();
    if (cell->HAlign == HorizontalAlign::Center) x = box.left() + (box.width() - shown) / 2;
    if (cell->HAlign == HorizontalAlign::Right) x = box.right() + 1 - shown;
    // The text is always centred vertically in the box, whatever VAlign says.
    const int baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    // The clip widens by the 2 pixels of padding on each side, back to the cell's own edges or the
    // spill area.
    painter->setClipRect(box.adjusted(-2, 0, 2, 0));
    painter->setFont(font);
    for (const TextRun& run : runs) {
      painter->setPen(run.Color.isValid() ? run.Color : cell->Font.Color);
      painter->drawText(QPoint(x, baseline), run.Text);
      x += metrics.horizontalAdvance(run.Text);
    }
    // Clipping is switched off so the borders below can cover the whole cell rectangle.
    painter->setClipping(false);
  }
  // Borders are 3 pixels thick, drawn inside the cell and after the text, so they cover any text
  // under them.
  if (cell && cell->Borders) {
    const QRect r = option.rect;
    constexpr int thick = 3;
    if (cell->Borders & BorderTop) painter->fillRect(r.left(), r.top(), r.width(), thick, Qt::black);
    if (cell->Borders & BorderBottom)
      painter->fillRect(r.left(), r.bottom() - thick + 1, r.width(), thick, Qt::black);
    if (cell->Borders & BorderLeft) painter->fillRect(r.left(), r.top(), thick, r.height(), Qt::black);
    if (cell->Borders & BorderRight)
      painter->fillRect(r.right() - thick + 1, r.top(), thick, r.height(), Qt::black);
  }
  painter->restore();
}

void ApplyWorksheetLayout(QTableView& View, const TWorksheetModel& Model) {
  const Worksheet& sheet = Model.Sheet();
  // Clearing first means spans of an earlier sheet never remain on the view.
  View.clearSpans();
  for (int c = 0; c < Model.columnCount(); ++c) View.setColumnWidth(c, sheet.ColumnWidth(c));
  // A span's size comes from the inclusive corners: rows 1 to 3 span 3 rows.
  for (const MergedRange& m : sheet.Merges())
    View.setSpan(m.Row1, m.Column1, m.Row2 - m.Row1 + 1, m.Column2 - m.Column1 + 1);
}
