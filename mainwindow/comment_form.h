// The comment window: a small window on top of the main window that shows and
// edits the notes of the deal shown (header, alerts, play notes, tag comments) in
// a one-column grid of rows grouped under tag lines, and the deal's HTML comment
// below it. Edited rows go back to the deal file when the window is left or
// hidden; rows that cannot be stored are named and kept, and nothing is written
// until they are fixed or the user lets the changes go.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QMenuBar;
class TBridgeGrid;
class TCommentView;

class TCommentForm : public QWidget {
  Q_OBJECT

 public:
  // A tool window of Owner (the main window), kept on top of it.
  explicit TCommentForm(QWidget* Owner);
  ~TCommentForm() override;

  // Fills the window for the current deal of the open deal file.
  void LoadComments();
  // The HTML comment of the deal: sets HtmlMode and HtmlBody and loads the view.
  void BuildCommentView();
  // Stores the rows when they changed since the last fill; False when rows were
  // rejected (then nothing was written and the rows stay for fixing).
  bool SaveIfChanged();
  // The check and the store of the rows, whether changed or not.
  void SaveMemo();

  // The main window is about to show deal NextID. The rows of the deal held are
  // saved; when some cannot be stored and NextID is another deal, the user chooses
  // to fix them (False: the caller stays on the deal held) or to let the changes go
  // (the file stays as it was). The window is hidden either way.
  bool ReleaseDeal(const QString& NextID);
  // After the main window loaded a deal: fills the window for it (rows kept for
  // fixing stay) and shows it when the options ask for it and it has something
  // to show.
  void ShowForDeal();
  // The main window's "Hide/Show Bidding Notes".
  void Toggle();

  // Rows rejected by the last save and not yet fixed or let go.
  bool HasRejectedRows() const { return rejected_; }

  QStringList Rows() const;
  void SetRows(const QStringList& Rows);

  TBridgeGrid* Memo = nullptr;
  TCommentView* HtmlViewer1 = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QAction* InsertMenu = nullptr;
  QAction* DeleteMenu = nullptr;
  QAction* UpMenu = nullptr;
  QAction* DownMenu = nullptr;
  QAction* SaveMenu = nullptr;
  QAction* HelpMenu = nullptr;

  QString SavedText;
  QStringList CommentLines;
  QString HtmlBody;
  bool HtmlMode = false;
  bool SaveValid = true;
  QString CssWarnedFile;

 public slots:
  void InsertMenuClick();
  void DeleteMenuClick();
  void UpMenuClick();
  void DownMenuClick();
  void HelpMenuClick();
  // "Save/Exit": saves a changed grid and hides the window when every row stood
  // (at once when nothing changed).
  void FormHide();

 protected:
  bool event(QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void RetranslateUi();
  void FillMemo();
  void LayOut();
  void KeepBounds();
  // The first show without a kept rectangle: beside the main window, on the screen,
  // large enough for the rows and commands it opens with.
  void PlaceBesideOwner();
  // Roomy: with room for a few rows more than the deal has.
  QSize FirstSize(bool Roomy = true) const;
  // Every command of the bar stays in sight, whatever the language and the zoom make
  // of them.
  void KeepCommandsInSight();
  // The window frame's widths; PlaceFrame gives the window the frame rectangle Frame.
  QMargins FrameMargins() const;
  void PlaceFrame(const QRect& Frame);
  QRect AvailableScreen() const;
  // On top of the other windows, except while a modal dialog of the program is up
  // (Leaving: one that is going away).
  void KeepOnTop(const QWidget* Leaving);
  // The grid's text and rows at the notes zoom applied.
  void ZoomRows();
  void EndCellEditing();
  QString GridText() const;

  bool loading_ = true;
  bool saving_ = false;
  bool rejected_ = false;
  QString rejectedText_;  // the rows as they stood when they were rejected
  int appliedZoom_ = 0;
  bool zoomPending_ = false;
};

// The comment window, made by the main window at its start.
extern TCommentForm* CommentForm;
// The deal whose notes the window holds: every write of the save goes there, even
// when the main window has already moved on.
extern QString CommentDealID;
