// How a grid orders the texts of one column, by its sort kind. Each text is read
// once into a key (a number, a date, a contract, a collation key...) and rows are
// ordered by their keys, so a sort of many rows reads every text only once.
//
// The order is total for every kind: texts a kind cannot read (a date that is no
// date, a pair number without its number) form a group of their own before the
// readable ones, and texts whose keys tie are ordered by their characters. So the
// same texts in any input order sort to the same column.
#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct TCellSortKey {
  int Group = 1;  // 0: unreadable for this kind, before everything readable
  double Number = 0;
  qint64 Integer = 0;
  int Small1 = 0, Small2 = 0;
  QByteArray Bytes;
  std::optional<QCollatorSortKey> Collated;
  QString Text;  // the cell text itself, for the last tie-break
};

class TCellSorter {
 public:
  // SortType: 0..2 text ignoring case, 3 text with case, 4, 5, 7, 8 numbers,
  // 6 percentages, 9 texts with numbers in them, 10 date and time, 11 time of day,
  // 12 contracts, 13 text without "~" and "!", 14 card holdings by length, then as 15,
  // 15 card holdings by rank, 16 no order (every pair equal), 17 numbered pairs
  // ("12-3"), 18 number-prefixed texts ("12-B"). Other values act as 0.
  explicit TCellSorter(int SortType);
  ~TCellSorter();

  int SortType() const { return FSortType; }
  TCellSortKey Key(const QString& Text) const;
  // Negative, 0 or positive; 0 only for texts the kind cannot tell apart at all
  // (always for kind 16, else only for equal texts).
  int Compare(const TCellSortKey& A, const TCellSortKey& B) const;
  int CompareTexts(const QString& A, const QString& B) const { return Compare(Key(A), Key(B)); }

  // The keys of many texts; repeated texts of the slow kinds (dates, times) are
  // read once.
  std::vector<TCellSortKey> Keys(const QStringList& Texts) const;

 private:
  struct Impl;
  int FSortType;
  std::unique_ptr<Impl> FImpl;
};
