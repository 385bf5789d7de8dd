// The deal file the custom dealer saves into: the open deal file, when the user
// agrees to add to it, or a new one. A new file that would take the place of an
// existing one is built beside it and replaces it only with the first deal
// saved; a new file that received no deal is removed when the dealer closes.
#pragma once

#include "core/cards.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class TBridgeINI;

// One deal as the dealer saves it.
struct TCustomDeal {
  TDeal Masks{};
  int Dealer = 0;
  int Vul = 0;  // TVul
  int Board = 1;
  bool MPScoring = false;
  QStringList Calls;                  // the bidding box's calls, alert references "(n)" kept
  std::map<int, QString> AlertTexts;  // explanation by alert number
  QString Lead;                       // "W,SK"; empty when none was chosen
};

// What the deal the main window showed brings along when the dealer adds to its file.
struct TShownGame {
  TDeal Masks{};
  QString Contract, Declarer, Result, Play;
  std::array<QString, 4> Names;  // N, E, S, W
};

class TCustomDealFile {
 public:
  // The save dialog: shows the proposed name, returns the chosen one, or an empty
  // text when cancelled.
  using TNameAsker = std::function<QString(const QString& proposed)>;

  TCustomDealFile();
  // As Close(): a file of the dealer without deals goes.
  ~TCustomDealFile();
  TCustomDealFile(const TCustomDealFile&) = delete;
  TCustomDealFile& operator=(const TCustomDealFile&) = delete;

  // Asks whether to add to openFile (may be null), else for a new file's name.
  // False when no output file could be made (the user was told).
  bool ChooseOutputFile(TBridgeINI* openFile, const TNameAsker& askName);

  // The file deals go to (null before the choice). While a replacement is pending
  // this is the new file beside the one it will replace.
  TBridgeINI* Output() const { return output_; }
  // The name the file will have once a deal is in it.
  QString TargetName() const { return target_; }
  bool AddingToOpenFile() const { return addingToOpen_; }
  // Board number the file ended with (0 when none or not a number).
  int LastBoard() const { return lastBoard_; }
  // The deal the main window showed, when adding to its file.
  std::optional<TShownGame> Shown;

  // Writes one deal as the next game, its notes, and drops the Player table, in
  // one transaction. False, after saying why, when nothing was saved.
  bool SaveDeal(const TCustomDeal& deal);
  int SavedCount() const { return saved_; }

  // OK: commits and drops the Player table; the main window opens TargetName().
  bool Finish();
  // Closes the output; a file the dealer made that holds no deal is removed.
  // The open deal file is never removed.
  void Close();

 private:
  bool ReplaceTarget();

  TBridgeINI* output_ = nullptr;
  std::unique_ptr<TBridgeINI> owned_;  // a new file: the dealer's own
  QString target_;
  QString workName_;  // the new file beside target_ until the first save
  bool addingToOpen_ = false;
  int lastBoard_ = 0;
  int saved_ = 0;
};
