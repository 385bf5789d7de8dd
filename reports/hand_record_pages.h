// The pages of the hand-record formatter: one deal, or the deal list 25 deals at a
// time, laid out into one worksheet that each page replaces. Widget-free, so the
// formatter window, the benchmarks and the tests drive the same code.
#pragma once

#include "reports/hand_record_layout.h"
#include "reports/worksheet.h"

#include <QString>

class TBridgeINI;
class TDealList;

class THandRecordPages {
 public:
  static constexpr int DealsPerPage = 25;

  // PerPage 1 lays out the file's current deal alone; 25 walks List from it.
  THandRecordPages(TBridgeINI& File, TDealList& List, int PerPage);

  // The first page: from the deal that was the file's current one when the pages were
  // made (the main window's), or from the list's first row when the list does not hold
  // it. Again after new options: the layout starts over there, not at the page shown.
  void FillFirst();
  // Pages go by list position, so a filtered list (IDs with gaps) pages by its own
  // rows; on a list of every deal that is the IDs the deal numbers give.
  void Next25();
  void Prior25();
  bool CanNext() const { return canNext_; }
  bool CanPrior() const { return canPrior_; }

  const Worksheet& Sheet() const { return sheet_; }
  // "Quorbel: Event   -    Site   -    Date", shortened to stay under 101 characters.
  const QString& Caption() const { return caption_; }
  // The ID of the main window's deal when the formatter opened; the Event of the
  // record last laid out (the printed pages' title).
  const QString& OpeningID() const { return openingID_; }
  QString Title() const;
  // The IDs of the deals on the page, in order.
  const QStringList& LaidOut() const { return laidOut_; }

  THandRecordOptions Options;
  THandRecordWords Words;

 private:
  // Lays out up to PerPage deals from list row Index (a single deal: OpeningID).
  void FillFromIndex(int Index);
  void LayOut(const QString& ID, THandRecordLayout& Layout, int Count);
  void SetCaption();

  TBridgeINI& file_;
  TDealList& list_;
  int perPage_;
  Worksheet sheet_;
  QString caption_;
  QString openingID_;
  QStringList laidOut_;
  int startIndex_ = 0;
  bool canNext_ = false;
  bool canPrior_ = false;
};
