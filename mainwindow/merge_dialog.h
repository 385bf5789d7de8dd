// The merge dialog: the files chosen to open together, listed with their number of
// deals, newest date and bottom player, and the name of the new file they are merged
// into. The files are read without being changed; the rows' order (most deals first,
// re-sorted by a click on a column title) is the order of the merge.
#pragma once

#include <QDialog>
#include <QRect>
#include <QStringList>

class QLabel;
class QLineEdit;
class TBridgeGrid;
class TPanelButton;

class TNewFilename : public QDialog {
  Q_OBJECT

 public:
  explicit TNewFilename(QWidget* AOwner = nullptr);

  // Lists SelectedFiles and proposes the name. False, after telling the user, when a
  // file cannot be merged (not ".sql", or not a deal file): the merge is given up.
  bool FormShow();
  // The full names in the grid's row order.
  QStringList RowFiles() const;
  void OKClick();
  void GridHeaderClick(int Index);
  // The titles of the file list in the language in force.
  void SetGridTitles();
  // However it closes, the dialog keeps its place for its next showing.
  void done(int Result) override;

  QStringList SelectedFiles;
  QString MergedFileName;  // with the extension ".sql"

  QLabel* Label2 = nullptr;
  TBridgeGrid* Grid = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  TPanelButton* OKBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QRect kept_;  // the window's own rectangle when it last closed
};
