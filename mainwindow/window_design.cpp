/*
 * Holds the main window's design table and turns its entries into rectangles for a given zoom and
 * window size. Callers look an entry up by objectName (DesignIndex, DesignEntry) and scale its
 * design rectangle edge by edge (ScaledDesignRect). AnchoredRect then shifts or stretches that
 * rectangle by how far the real parent differs from the scaled design parent. Parents come before
 * children in the table, so a caller walking WindowDesign() in order has each parent's size
 * settled before its children are placed. MinimumClientSize derives the window's floor from
 * DesignMinimumSize at the same zoom.
 */
#include "mainwindow/window_design.h"

#include "core/screen_helpers.h"

#include <algorithm>
#include <array>

namespace {

// Anchor sets for the table below: each names the parent edges an entry keeps its distance to. LT
// keeps a fixed top-left corner, while B alone keeps only the bottom distance and keeps its
// horizontal place in proportion.
constexpr unsigned LT = akLeft | akTop;
constexpr unsigned LB = akLeft | akBottom;
constexpr unsigned LTR = akLeft | akTop | akRight;
constexpr unsigned LRB = akLeft | akRight | akBottom;
constexpr unsigned RB = akRight | akBottom;
constexpr unsigned B = akBottom;

// The bottom-anchored block (North's hand down to the play buttons) is no taller than
// the smallest client area, and the right column starts below East's hand, so at the
// minimum size nothing meets: East's hand ends at 759 while the right column starts
// at 830 - 5 - 210 = 615, only below East's hand and the name under it.
constexpr std::array kDesign{
    TDesignEntry{"DupBd", nullptr, {5, 5, 112, 100}, LT},
    TDesignEntry{"TableNum", "DupBd", {0, 0, 112, 18}, LT},
    TDesignEntry{"Dup", "DupBd", {16, 20, 80, 80}, LT},
    TDesignEntry{"NorthVul", "Dup", {0, 0, 80, 10}, LT},
    TDesignEntry{"SouthVul", "Dup", {0, 70, 80, 10}, LT},
    TDesignEntry{"WestVul", "Dup", {0, 10, 10, 60}, LT},
    TDesignEntry{"EastVul", "Dup", {70, 10, 10, 60}, LT},
    TDesignEntry{"TheBoardNo", "Dup", {10, 11, 60, 20}, LT},
    TDesignEntry{"TheVul", "Dup", {10, 31, 60, 18}, LT},
    TDesignEntry{"TheDealer", "Dup", {10, 50, 60, 18}, LT},
    TDesignEntry{"DupBdHorz", nullptr, {5, 1, 130, 104}, LT},
    TDesignEntry{"TableNum1", "DupBdHorz", {0, 0, 130, 18}, LT},
    TDesignEntry{"Dup1", "DupBdHorz", {10, 20, 110, 80}, LT},
    TDesignEntry{"NVul", "Dup1", {0, 0, 110, 10}, LT},
    TDesignEntry{"SVul", "Dup1", {0, 70, 110, 10}, LT},
    TDesignEntry{"WVul", "Dup1", {0, 10, 10, 60}, LT},
    TDesignEntry{"EVul", "Dup1", {100, 10, 10, 60}, LT},
    TDesignEntry{"TheBoardNo1", "Dup1", {12, 11, 86, 20}, LT},
    TDesignEntry{"TheVul1", "Dup1", {12, 31, 86, 18}, LT},
    TDesignEntry{"TheDealer1", "Dup1", {12, 50, 86, 18}, LT},
    TDesignEntry{"DateLabel", nullptr, {122, 5, 84, 18}, LT},
    TDesignEntry{"PlayMsg", nullptr, {211, 5, 330, 16}, LT},
    TDesignEntry{"BidGrid", nullptr, {553, 5, 383, 80}, LTR},
    TDesignEntry{"ScorePanel", nullptr, {553, 5, 383, 80}, LTR},
    TDesignEntry{"ScoreGrid", "ScorePanel", {2, 2, 379, 76}, LTR | akBottom},
    TDesignEntry{"HtmlViewer1", nullptr, {553, 5, 383, 80}, LTR},
    TDesignEntry{"HandNorth", nullptr, {211, 100, 330, 115}, LB},
    TDesignEntry{"Table", nullptr, {211, 221, 330, 200}, LB},
    TDesignEntry{"DDPanel", "Table", {60, 20, 210, 160}, LT},
    TDesignEntry{"Label7", "DDPanel", {0, 0, 210, 20}, LT},
    TDesignEntry{"DDGrid", "DDPanel", {0, 22, 210, 138}, LT},
    TDesignEntry{"PriorTrkPanel", "Table", {40, 5, 250, 190}, LT},
    TDesignEntry{"ClaimMsg", "Table", {5, 4, 120, 18}, LT},
    TDesignEntry{"TrkGrid", "PriorTrkPanel", {0, 0, 250, 190}, LT},
    TDesignEntry{"HandWest", nullptr, {5, 221, 206, 200}, LB},
    TDesignEntry{"HandEast", nullptr, {553, 221, 206, 200}, B},
    TDesignEntry{"PBar", nullptr, {211, 425, 330, 14}, LB},
    TDesignEntry{"ConvertLabel", nullptr, {211, 437, 330, 16}, LB},
    TDesignEntry{"PanFile", nullptr, {5, 441, 200, 187}, LB},
    TDesignEntry{"OpenFileBtn", "PanFile", {5, 5, 190, 26}, LT},
    TDesignEntry{"ButPriorDeal", "PanFile", {5, 36, 92, 26}, LT},
    TDesignEntry{"ButNextDeal", "PanFile", {103, 36, 92, 26}, LT},
    TDesignEntry{"ButNextTab", "PanFile", {5, 67, 190, 26}, LT},
    TDesignEntry{"TableName", "PanFile", {5, 98, 190, 18}, LT},
    TDesignEntry{"DonateButton", "PanFile", {5, 156, 190, 26}, LT},
    TDesignEntry{"HandSouth", nullptr, {211, 441, 330, 115}, LB},
    TDesignEntry{"PanCtls", nullptr, {211, 558, 330, 70}, LRB},
    TDesignEntry{"ButResetHand", "PanCtls", {6, 2, 157, 21}, LT},
    TDesignEntry{"ButActualTrick", "PanCtls", {6, 24, 157, 21}, LT},
    TDesignEntry{"ButActualPlay", "PanCtls", {6, 46, 157, 21}, LT},
    TDesignEntry{"ButUndo", "PanCtls", {168, 2, 157, 21}, LT},
    TDesignEntry{"ButDDPlay", "PanCtls", {168, 24, 157, 21}, LT},
    TDesignEntry{"ButDDCards", "PanCtls", {168, 46, 157, 21}, LT},
    TDesignEntry{"BRP", nullptr, {726, 444, 210, 184}, RB},
    TDesignEntry{"QuorbelScorePanel", "BRP", {0, 0, 210, 114}, LT},
    TDesignEntry{"ThisContract", "QuorbelScorePanel", {100, 2, 105, 17}, LT},
    TDesignEntry{"ActualContrk", "QuorbelScorePanel", {100, 19, 105, 17}, LT},
    TDesignEntry{"OtherTable", "QuorbelScorePanel", {4, 36, 96, 17}, LT},
    TDesignEntry{"OtherContractLab", "QuorbelScorePanel", {100, 36, 105, 17}, LT},
    TDesignEntry{"Line", "QuorbelScorePanel", {52, 54, 105, 1}, LT},
    TDesignEntry{"ScoreLab", "QuorbelScorePanel", {4, 56, 0, 0}, LT},
    TDesignEntry{"Label3", "QuorbelScorePanel", {4, 56, 160, 17}, LT},
    TDesignEntry{"ActScore", "QuorbelScorePanel", {164, 56, 41, 17}, LT},
    TDesignEntry{"ScoringLab", "QuorbelScorePanel", {4, 73, 146, 17}, LT},
    TDesignEntry{"IMPLab", "QuorbelScorePanel", {150, 73, 55, 17}, LT},
    TDesignEntry{"ActMade", "QuorbelScorePanel", {4, 2, 40, 17}, LT},
    TDesignEntry{"DDResultLab", "QuorbelScorePanel", {4, 19, 66, 17}, LT},
    TDesignEntry{"DDResultTrks", "QuorbelScorePanel", {70, 19, 28, 17}, LT},
    // Between the tricks made and the contract, which stands right-aligned at the
    // panel's edge and leaves this room even for "7NTXX S".
    TDesignEntry{"PlayPanelNSTrks", "QuorbelScorePanel", {46, 2, 44, 17}, LT},
    TDesignEntry{"PlayPanelEWTrks", "QuorbelScorePanel", {92, 2, 44, 17}, LT},
    TDesignEntry{"ShowTrksBut", "QuorbelScorePanel", {10, 90, 190, 20}, LT},
    TDesignEntry{"HideTrkBtn", "QuorbelScorePanel", {10, 90, 190, 20}, LT},
    TDesignEntry{"ParPanel", "BRP", {0, 114, 210, 70}, LT},
    TDesignEntry{"ShowDDTableBut", "ParPanel", {10, 2, 190, 20}, LT},
    TDesignEntry{"ParContract", "ParPanel", {4, 23, 202, 15}, LT},
    TDesignEntry{"ParNSScore", "ParPanel", {4, 38, 202, 15}, LT},
    TDesignEntry{"DDBidding", "ParPanel", {4, 53, 202, 15}, LT},
};

// Shorthand for ScaleForZoom; Zoom is the percent added to 100, as in the header.
int Scale(int value, int zoom) { return ScaleForZoom(value, zoom); }

}  // namespace

// The span views the static table itself, so it stays valid for the whole run.
std::span<const TDesignEntry> WindowDesign() { return kDesign; }

// Linear scan in table order, so a name listed twice would return its first index; the comparison
// is exact and case-sensitive against the Latin-1 names.
int DesignIndex(const QString& Name) {
  for (size_t i = 0; i < kDesign.size(); ++i)
    if (Name == QLatin1String(kDesign[i].Name)) return int(i);
  return -1;
}

const TDesignEntry* DesignEntry(const QString& Name) {
  const int index = DesignIndex(Name);
  // The pointer points into the static table, not to a copy, and stays valid for the program's
  // life.
  return index < 0 ? nullptr : &kDesign[size_t(index)];
}

QRect ScaledDesignRect(const QRect& Design, int Zoom) {
  // Edges, not sizes, are scaled: two controls that meet in the design still meet.
  const int left = Scale(Design.left(), Zoom), top = Scale(Design.top(), Zoom);
  // For {5, 5, 112, 100} the width becomes Scale(117) - Scale(5) rather than Scale(112), so
  // rounding cannot open a gap or an overlap at an edge shared with a neighbour.
  const int right = Scale(Design.left() + Design.width(), Zoom);
  const int bottom = Scale(Design.top() + Design.height(), Zoom);
  return QRect(left, top, right - left, bottom - top);
}

QRect AnchoredRect(const TDesignEntry& Entry, int Zoom, QSize ScaledParentSize, QSize ParentSize) {
  QRect r = ScaledDesignRect(Entry.Rect, Zoom);
  // dx and dy are how much larger the real parent is than its design size at this zoom; both are
  // negative when the window is smaller than the scaled design.
  const int dx = ParentSize.width() - ScaledParentSize.width();
  const int dy = ParentSize.height() - ScaledParentSize.height();
  const unsigned a = Entry.Anchors;
  // Anchored left and right, a control stretches by dx, clamped at zero width when shrinking;
  // anchored right only, it moves by dx; with neither, it moves by half of dx; anchored left only,
  // it stays put. Example: a client area 100 pixels wider than scaled widens BidGrid (LTR) by 100,
  // moves BRP (RB) right by 100 and moves HandEast (B) right by 50.
  if ((a & akLeft) && (a & akRight))
    r.setWidth(std::max(0, r.width() + dx));
  else if (a & akRight)
    r.moveLeft(r.left() + dx);
  else if (!(a & akLeft))
    r.moveLeft(r.left() + dx / 2);
  // The vertical axis follows the same four cases with dy; with dy = -7, an entry with neither top
  // nor bottom moves up 3, since -7 / 2 truncates to -3 in C++.
  if ((a & akTop) && (a & akBottom))
    r.setHeight(std::max(0, r.height() + dy));
  else if (a & akBottom)
    r.moveTop(r.top() + dy);
  else if (!(a & akTop))
    r.moveTop(r.top() + dy / 2);
  return r;
}

QSize MinimumClientSize(int Zoom, int WestExtra, QSize Available) {
  // WestExtra is added after scaling, so it is in screen pixels at every zoom; a negative value
  // counts as zero.
  QSize size(Scale(DesignMinimumSize.width(), Zoom) + std::max(0, WestExtra),
             Scale(DesignMinimumSize.height(), Zoom));
  // boundedTo caps width and height separately; a default QSize is invalid, so passing one leaves
  // the size uncapped.
  if (Available.isValid()) size = size.boundedTo(Available);
  return size;
}
