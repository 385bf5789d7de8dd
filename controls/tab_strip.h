// An owner-drawn strip of tabs with slanted sides: an optional " + " tab, a menu of all
// tabs, close buttons and a modified mark. Tabs are clicked, closed, reordered by
// dragging, and dragged onto another strip. What a tab means is left to its owner.
#pragma once

#include "controls/format_options.h"
#include "core/color.h"

#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// One tab. The data object belongs to the owner, not to the tab.
struct TATTabData {
  QString Caption;
  QObject* DataObject = nullptr;
  TColor Color = clNone;
  bool Modified = false;
  QRect Bounds;
  int ImageIndex = -1;
  QPointer<QMenu> Menu;
};

enum TATTabElemType {
  aeBackground,
  aeTabActive,
  aeTabPassive,
  aeTabPassiveOver,
  aeTabPlus,
  aeTabPlusOver,
  aeXButton,
  aeXButtonOver
};
enum TATTabShowClose { tbShowNone, tbShowAll, tbShowActive, tbShowMouseOver };

class TTabStrip : public QWidget {
  Q_OBJECT

 public:
  // The tab under the mouse when it is none of the tabs.
  static constexpr int NoTab = -1, PlusTab = -2, MenuArrow = -3;
  // A drag starts beyond this distance from the press; a release nearer than the
  // click distance on both axes is a click.
  static constexpr int DragDistance = 10, ClickDistance = 4;
  // Below this tab width no close button is drawn.
  static constexpr int HideCloseWidth = 55;

  explicit TTabStrip(QWidget* parent = nullptr);
  ~TTabStrip() override;

  // Adds a tab at AIndex, or at the end when AIndex is no tab's index; its index.
  int AddTab(int AIndex, const QString& ACaption, QObject* AObject = nullptr, bool AModified = false,
             TColor AColor = clNone, int AImageIndex = -1, QMenu* AMenu = nullptr);
  // False when AWithCancelBtn is set and OnTabClose cancelled; true otherwise, also when
  // OnTabClose refused to close or AIndex is no tab's.
  bool DeleteTab(int AIndex, bool AAllowEvent, bool AWithCancelBtn);
  void SetTabIndex(int AIndex);
  int TabIndex() const { return tabIndex_; }
  int TabCount() const { return int(tabs_.size()); }
  TATTabData* GetTabData(int AIndex) const;
  QRect GetTabRect(int AIndex) const;
  void PaintNow() { repaint(); }
  bool TabBottom() const { return tabBottom_; }
  void SetTabBottom(bool Value);

  // Geometry as the strip lays it out now.
  int TabWidth() const;
  QRect PlusRect() const;
  QRect ArrowRect() const;
  QRect CloseRect(int AIndex) const;
  bool IsCloseShown(int AIndex) const;
  int HitTest(QPoint P) const;
  int TabOver() const { return tabOver_; }
  bool Dragging() const { return dragging_; }
  // The menu of all tabs, once it has been shown.
  QMenu* TabMenu() const { return tabMenu_; }
  void ShowTabMenu();
  // Takes the active tab of Source (another strip) as if it were dropped at P.
  void DropFrom(TTabStrip* Source, QPoint P);

  std::vector<QPixmap>* Images = nullptr;
  TColor ColorBg = 0x000000, ColorDrop = 0x6060E0, ColorBorderActive = 0xA0A0A0,
         ColorBorderPassive = 0xA07070, ColorTabActive = 0x808080, ColorTabPassive = 0x786868,
         ColorTabOver = 0xA08080, ColorFontModified = 0xA00000, ColorCloseBg = clNone,
         ColorCloseBgOver = 0x6060E0, ColorCloseBorderOver = 0x6060E0, ColorCloseX = 0xC0C0C0,
         ColorCloseXOver = 0xFFFFFF, ColorArrow = 0x999999, ColorArrowOver = 0xE0E0E0;
  int TabAngle = 5, TabHeight = 24, TabWidthMin = 20, TabWidthMax = 130;
  QString TabNumPrefix;  // put before each caption with %1 as the tab's number
  int TabIndentDropI = 4, TabIndentInter = 0, TabIndentInit = 4, TabIndentLeft = 6, TabIndentTop = 5,
      TabIndentXRight = 10, TabIndentXInner = 3, TabIndentXSize = 12, TabIndentColor = 3,
      TabIndentArrowSize = 4, TabIndentArrowLeft = 4, TabIndentArrowRight = 20;
  TATTabShowClose TabShowClose = tbShowNone;
  bool TabShowPlus = true;
  QString TabShowPlusText = QStringLiteral(" + ");
  QString TabShowModifiedText = QStringLiteral("*");
  bool TabShowMenu = true, TabShowBorderActiveLow = false, TabShowEntireColor = false,
       TabMiddleClickClose = true, TabDoubleClickClose = true, TabDoubleClickPlus = false,
       TabDragEnabled = true, TabDragOutEnabled = true;

  std::function<void(TTabStrip*)> OnTabClick, OnTabPlusClick, OnTabEmpty;
  std::function<void(TTabStrip*, int ATabIndex, bool& ACanClose, bool& ACanContinue)> OnTabClose;
  std::function<void(TTabStrip*, bool& ACanShow)> OnTabMenu;
  std::function<void(TTabStrip*, TATTabElemType, int ATabIndex, QPainter&, const QRect&, bool&ACanDraw)>
      OnTabDrawBefore, OnTabDrawAfter;
  std::function<void(TTabStrip*, int ATabIndex)> OnTabOver;
  std::function<void(TTabStrip*, int NFrom, int NTo)> OnTabMove;
  std::function<void(TTabStrip*, int ANewTabIndex, bool& ACanChange)> OnTabChangeQuery;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QRect TabRectAt(int AIndex, int Width) const;
  int PlusTextWidth() const;
  void DrawTab(QPainter& p, TATTabElemType Elem, int Index, const QRect& R, const QString& Caption,
               TColor Fill, TColor Side, TColor Base, const TATTabData* Data);
  void DrawClose(QPainter& p, int Index, const QRect& TabRect, TColor Fill);
  bool Before(QPainter& p, TATTabElemType Elem, int Index, const QRect& R);
  void After(QPainter& p, TATTabElemType Elem, int Index, const QRect& R);
  void HandleClick(Qt::MouseButton Button, QPoint Down);
  void MoveActiveTab(int To);
  void EndDrag();
  void DragOut();
  TTabStrip* SourceOf(const class QMimeData* Data) const;

  std::vector<std::unique_ptr<TATTabData>> tabs_;
  int tabIndex_ = 0;
  int tabOver_ = NoTab;
  int dropIndex_ = NoTab;
  bool tabBottom_ = false;
  bool mouseDown_ = false;
  QPoint downPoint_;
  Qt::MouseButton downButton_ = Qt::NoButton;
  bool doubleClick_ = false;
  bool dragging_ = false;
  QMenu* tabMenu_ = nullptr;
};
