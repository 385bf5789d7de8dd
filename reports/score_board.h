// The scoreboard window: the deals of the open deal file listed with the bottom
// player's results, the totals beneath, and its commands (highlighting, delete after a
// backup, save, CSV, print, jump, filter). The list holds only the listed game IDs in
// the main query's order; a row is read by ID when it is painted.
#pragma once

#include "deals/report_state.h"
#include "deals/scoreboard_rows.h"

#include <QDialog>
#include <QString>
#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QPageLayout;
class QPagedPaintDevice;
class QPrinter;
class TBridgeGrid;
class TBridgeGridDB;
class TBridgeINI;
class TColorProgress;
class TFormatOptions;

class TScoreBoard : public QDialog {
  Q_OBJECT

 public:
  // AFile is the open deal file; it must outlive the window.
  TScoreBoard(TBridgeINI& AFile, QWidget* AParent = nullptr);
  ~TScoreBoard() override;

  // The controls, for the program and its tests.
  TBridgeGridDB* Grid = nullptr;
  TBridgeGrid* ColTots = nullptr;
  TColorProgress* PBar = nullptr;
  QMenuBar* SBMenu = nullptr;
  QAction *JumpMenu = nullptr, *CopyCSV = nullptr, *PDFCopy = nullptr, *Help = nullptr;
  QAction *FilterDeals = nullptr, *RemoveFilters = nullptr;
  QMenu* HighLight = nullptr;
  QAction *DeleteDeals = nullptr, *SaveDeals = nullptr, *RemoveHiLites = nullptr;
  QAction *Fixed = nullptr, *All = nullptr;

  // The Show choice: only the bottom player's deals (Fixed) or all; rebuilds the list.
  void ShowBottomPlayerClick(bool AFixed);
  void BottomPlayerClick();
  void SetupColTots();
  void GetMaxColWidths();
  // Sorts by column AColumn (again: the other way).
  void GridTitleClick(int AColumn);
  // A click on data row ARow (from 0) of column AColumn with AModifiers held.
  void GridCellClick(int ARow, int AColumn, Qt::KeyboardModifiers AModifiers);
  void HighlightRange(int64_t AFrom, int64_t ATo);
  int HighlightedCount() const;
  QStringList HighlightedKeys() const;

  void DeleteClick();
  void SaveDealsClick();
  void CopyCSVClick();
  void PrintPage();
  // Draws the window onto APrinter's pages as printed (white grid, grey titles).
  bool RenderTo(QPrinter& APrinter);
  bool RenderTo(QPagedPaintDevice& Device, int Resolution);
  // Prints to the PDF file FileName on pages of Layout: made in memory and written
  // whole, so a full disk leaves no cut file and an older one as it was. False with
  // ErrorText saying why.
  bool PrintToPdf(const QString& FileName, const QPageLayout& Layout, int Resolution, QString& ErrorText);
  void JumpMenuClick();
  void HelpClick();
  void FilterMenuClick();
  void RemoveFiltersClick();
  void RemoveHiLitesClick();

  // Writes the list as CSV to AFileName (the command without its dialogs). False when
  // it cannot be written, with ErrorText (when given) saying why.
  bool WriteCSV(const QString& AFileName, QString* ErrorText = nullptr);
  const TScoreTotals& Totals() const { return totals_; }
  int64_t ListedCount() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetCaptions();
  void SetWindowCaption();
  void FormResize();
  void FitWindowToColumns();
  void ZoomGridFonts();
  void GridGetCellFormat(int ACol, int ARow, TFormatOptions& AFormat);
  void CellText(int ACol, int ARow, QString& AText);
  QString RowLink(int64_t AID);
  void LightFixedColor(TFormatOptions& AFormat) const;
  void UpdateHighLightMenu();

  TBridgeINI& file_;
  TScoreBoardRows* rows_ = nullptr;  // owned by the grid
  TScoreTotals totals_;
  QString anchorRowID_;
  int& lastSortColumn_ = ReportState().LastSortColumn;  // kept for the next showing
  bool& lastSortAscending_ = ReportState().LastSortAscending;
  bool relayoutPending_ = false;
  int currentZoom_ = 0;  // the zoom offset the window is laid out for
  int totalsRowHeight_ = 22;
  bool printing_ = false;
  QHash<int64_t, QString> links_;
  std::array<int, 15> contentWidths_{};
};

// Registers the scoreboard with the window switch of the main window.
void RegisterScoreBoard();
