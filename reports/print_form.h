// The hand-record formatter: shows the deal of the main window, or the deal list 25
// deals at a time, as hand records; prints them to PDF two deals a page and saves them
// as a spreadsheet. The print options dialog chooses what each record shows.
#pragma once

#include "reports/hand_record_pages.h"

#include <QDialog>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QTableView;
class TBridgeINI;
class TDealList;
class TWorksheetModel;

class TPrintForm : public QDialog {
  Q_OBJECT

 public:
  // PerPage 1: the file's current deal; 25: the list from it.
  TPrintForm(TBridgeINI& File, TDealList& List, int PerPage, QWidget* parent = nullptr);
  ~TPrintForm() override;

  void FillFirst();
  void Prior25Click();
  void Next25Click();
  void OptionsClick();
  void PrintClick();
  void CopytoXLSClick();

  const THandRecordPages& Pages() const { return pages_; }
  QTableView* Grid = nullptr;
  QAction* Options = nullptr;
  QAction* CopyToXLS = nullptr;
  QAction* Prior25 = nullptr;
  QAction* Next25 = nullptr;
  QAction* Print = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void done(int result) override;

 private:
  // The page shown again after the pages moved.
  void ShowPage();

  THandRecordPages pages_;
  TWorksheetModel* model_ = nullptr;
  QString fileName_;
};

class TPrintOptionsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintOptionsForm(QWidget* parent = nullptr);
  // The boxes from the settings; each close writes them back, however it closes.
  void FormShow();
  void FormClose();
  // CB1 .. CB8 of the design.
  std::array<QCheckBox*, 8> Boxes{};

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void done(int result) override;
};

// Opens the formatter modally on the open deal file for the main window's deal; the
// deal list is the file's list of deals (its query text, else every deal with a row in
// table Player). Nothing happens without an open file.
void RunPrintForm(QWidget* Owner, int PerPage);
