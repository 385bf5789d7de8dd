// The controls of the main window's design that FormCreate does not make itself:
// the board symbols, the auction and score views, the file and play buttons and
// the right column. Their places come from window_design.cpp.
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/color_panel.h"
#include "controls/control_font.h"
#include "controls/elided_label.h"
#include "controls/format_options.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/translations.h"
#include "deals/deal_file_globals.h"
#include "deals/game_record.h"
#include "mainwindow/score_html.h"
#include "mainwindow/solver.h"
#include "mainwindow/window_design.h"

#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>

namespace {

// Names and scores come from files: never rich text, never a link. A name longer
// than its label is shortened with an ellipsis and shows whole as the tooltip.
QLabel* NewLabel(QWidget* parent, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
                 const QString& text = QString()) {
  auto* label = new TElidedLabel(parent);
  label->setText(text);
  label->setAlignment(align);
  label->setTextFormat(Qt::PlainText);
  return label;
}

TPanelButton* NewButton(QWidget* parent, const QString& caption) {
  auto* button = new TPanelButton(parent);
  button->SetCaption(caption);
  return button;
}

}  // namespace

void InstallFontSubstitutes() {
  // The design's fonts are Windows fonts; these have the same metrics class and ship
  // with the program's packages.
  QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void TSolver::Place(QWidget* Widget) {
  const int index = DesignIndex(Widget->objectName());
  if (index < 0) qFatal("The window design places no control %s", qPrintable(Widget->objectName()));
  if (designWidgets_.size() != WindowDesign().size()) designWidgets_.assign(WindowDesign().size(), nullptr);
  designWidgets_[size_t(index)] = Widget;
}

void TSolver::CreateDesign() {
  QWidget* client = centralWidget();
  TSolverControls& c = Controls;
  // Names the control and hands it to the layout.
  const auto place = [this](auto* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    Place(widget);
    return widget;
  };
  constexpr Qt::Alignment centred = Qt::AlignCenter;
  constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

  c.DupBd = place(new QWidget(client), "DupBd");
  c.TableNum = place(NewLabel(c.DupBd, centred), "TableNum");
  c.Dup = place(new TColorPanel(c.DupBd), "Dup");
  static const char* kVul[4] = {"NorthVul", "EastVul", "SouthVul", "WestVul"};
  static const char* kHorzVul[4] = {"NVul", "EVul", "SVul", "WVul"};
  for (size_t seat = 0; seat < 4; ++seat) {
    c.Vul[seat] = place(new QLabel(c.Dup), kVul[seat]);
    c.Vul[seat]->setAutoFillBackground(true);
  }
  c.TheBoardNo = place(NewLabel(c.Dup, centred), "TheBoardNo");
  c.TheVul = place(NewLabel(c.Dup, centred), "TheVul");
  // The vulnerability stands between the seats' bars, in a box of fixed size: a long
  // word for it ("Ei kukaan") is set a little smaller rather than cut.
  static_cast<TElidedLabel*>(c.TheVul)->SetShrinkToFit(0.7);
  c.TheDealer = place(NewLabel(c.Dup, centred), "TheDealer");

  c.DupBdHorz = place(new QWidget(client), "DupBdHorz");
  c.TableNum1 = place(NewLabel(c.DupBdHorz, centred), "TableNum1");
  c.Dup1 = place(new TColorPanel(c.DupBdHorz), "Dup1");
  for (size_t seat = 0; seat < 4; ++seat) {
    c.Vul1[seat] = place(new QLabel(c.Dup1), kHorzVul[seat]);
    c.Vul1[seat]->setAutoFillBackground(true);
  }
  c.TheBoardNo1 = place(NewLabel(c.Dup1, centred), "TheBoardNo1");
  c.TheVul1 = place(NewLabel(c.Dup1, centred), "TheVul1");
  static_cast<TElidedLabel*>(c.TheVul1)->SetShrinkToFit(0.7);
  c.TheDealer1 = place(NewLabel(c.Dup1, centred), "TheDealer1");
  c.DupBdHorz->hide();

  c.DateLabel = place(NewLabel(client), "DateLabel");
  c.PlayMsg = place(new TBridgeLab(client), "PlayMsg");
  c.PlayMsg->hide();

  BidGrid = place(new TBridgeGrid(client), "BidGrid");
  BidGrid->SetColCount(4);
  BidGrid->SetRowCount(3);
  BidGrid->SetFixedRows(2);
  BidGrid->SetFixedCols(0);
  BidGrid->SetEditing(true);
  BidGrid->OnGetCellFormat = [this](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& format) {
    BidGridGetCellFormat(*BidGrid, ACol, ARow, format);
  };
  BidGrid->hide();
  c.ScorePanel = place(new TColorPanel(client), "ScorePanel");
  ScoreGrid = place(new TBridgeGrid(c.ScorePanel), "ScoreGrid");
  ScoreGrid->Sortable = true;
  ScoreGrid->OnHeaderClick = [this](TBridgeGrid*, bool IsColumn, int Index) {
    ScoreGridHeaderClick(IsColumn, Index);
  };
  ScoreGrid->OnGetCellFormat = [this](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& format) {
    ScoreGridGetCellFormat(*ScoreGrid, ACol, ARow, FixedScoreRowText(), FixedScoreColumn, format);
  };
  c.ScorePanel->hide();
  HtmlViewer1 = place(new TScoreBrowser(client), "HtmlViewer1");
  HtmlViewer1->hide();

  c.DDPanel = place(new TColorPanel(Table), "DDPanel");
  c.Label7 = place(NewLabel(c.DDPanel, centred, QStringLiteral("Maximum DD tricks")), "Label7");
  // Its longer form, that the deal has no table, is set a little smaller rather than cut.
  static_cast<TElidedLabel*>(c.Label7)->SetShrinkToFit(0.7);
  c.DDGrid = place(new TBridgeGrid(c.DDPanel), "DDGrid");
  c.DDGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  c.DDGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  c.DDGrid->setFocusPolicy(Qt::NoFocus);
  c.DDGrid->OnGetCellFormat = [](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& format) {
    DDGridGetCellFormat(ACol, ARow, format);
  };
  c.DDPanel->hide();
  c.PriorTrkPanel = place(new TColorPanel(Table), "PriorTrkPanel");
  c.TrkGrid = place(new TBridgeGrid(c.PriorTrkPanel), "TrkGrid");
  c.PriorTrkPanel->hide();
  c.ClaimMsg = place(NewLabel(Table, centred, QStringLiteral("Claim accepted")), "ClaimMsg");
  c.ClaimMsg->hide();

  c.PanFile = place(new TColorPanel(client), "PanFile");
  c.OpenFileBtn = place(NewButton(c.PanFile, QStringLiteral("Open File")), "OpenFileBtn");
  c.ButPriorDeal = place(NewButton(c.PanFile, QStringLiteral("Prior Deal")), "ButPriorDeal");
  c.ButNextDeal = place(NewButton(c.PanFile, QStringLiteral("Next Deal")), "ButNextDeal");
  c.ButNextTab = place(NewButton(c.PanFile, QStringLiteral("Next Table")), "ButNextTab");
  c.ButNextTab->hide();  // shown for a deal of several tables
  c.TableName = place(NewLabel(c.PanFile, centred), "TableName");
  c.TableName->hide();
  c.DonateButton = place(NewButton(c.PanFile, QStringLiteral("Donate")), "DonateButton");
  for (QWidget* w : {c.OpenFileBtn, c.ButPriorDeal, c.ButNextDeal, c.ButNextTab, c.DonateButton})
    w->setEnabled(false);

  c.PanCtls = place(new TColorPanel(client), "PanCtls");
  c.ButResetHand = place(NewButton(c.PanCtls, QStringLiteral("Reset Deal")), "ButResetHand");
  c.ButActualTrick = place(NewButton(c.PanCtls, QStringLiteral("Actual Trick")), "ButActualTrick");
  c.ButActualPlay = place(NewButton(c.PanCtls, QStringLiteral("Actual Play")), "ButActualPlay");
  c.ButUndo = place(NewButton(c.PanCtls, QStringLiteral("Undo")), "ButUndo");
  c.ButDDPlay = place(NewButton(c.PanCtls, QStringLiteral("DD Play")), "ButDDPlay");
  c.ButDDCards = place(NewButton(c.PanCtls, QStringLiteral("DD Cards")), "ButDDCards");
  PlayButtons = {c.ButResetHand, c.ButActualTrick, c.ButActualPlay, c.ButUndo, c.ButDDPlay, c.ButDDCards};
  for (TPanelButton* b : PlayButtons) b->setEnabled(false);
  c.PanCtls->setEnabled(false);

  c.BRP = place(new QWidget(client), "BRP");
  c.QuorbelScorePanel = place(new TColorPanel(c.BRP), "QuorbelScorePanel");
  TColorPanel* score = c.QuorbelScorePanel;
  ThisContract = place(new TBridgeLab(score), "ThisContract");
  ActualContrk = place(new TBridgeLab(score), "ActualContrk");
  c.OtherTable =
      place(NewLabel(score, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Other Table")), "OtherTable");
  c.OtherTable->hide();
  OtherContractLab = place(new TBridgeLab(score), "OtherContractLab");
  // The contracts stand right-aligned at the panel's edge.
  for (TBridgeLab* lab : {ThisContract, ActualContrk, OtherContractLab}) lab->SetAlignment(1);
  OtherContractLab->hide();
  c.Line = place(new QFrame(score), "Line");
  c.Line->setFrameShape(QFrame::HLine);
  c.Line->hide();
  c.ScoreLab = place(NewLabel(score, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Score")), "ScoreLab");
  c.ScoreLab->hide();
  c.Label3 = place(NewLabel(score), "Label3");
  c.ActScore = place(NewLabel(score, right), "ActScore");
  c.ScoringLab = place(NewLabel(score), "ScoringLab");
  c.IMPLab = place(NewLabel(score, right), "IMPLab");
  c.ActMade = place(NewLabel(score), "ActMade");
  c.DDResultLab =
      place(NewLabel(score, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DD Result")), "DDResultLab");
  c.DDResultTrks = place(NewLabel(score, right), "DDResultTrks");
  // The tricks each side has taken in the play on the table; shown from the first
  // trick taken on.
  c.PlayPanelNSTrks = place(NewLabel(score), "PlayPanelNSTrks");
  c.PlayPanelEWTrks = place(NewLabel(score), "PlayPanelEWTrks");
  c.PlayPanelNSTrks->hide();
  c.PlayPanelEWTrks->hide();
  c.ShowTrksBut = place(NewButton(score, QStringLiteral("Show DD Tricks")), "ShowTrksBut");
  c.ShowTrksBut->setEnabled(false);
  c.HideTrkBtn = place(NewButton(score, QStringLiteral("Hide DD Tricks")), "HideTrkBtn");
  c.HideTrkBtn->hide();
  c.ParPanel = place(new TColorPanel(c.BRP), "ParPanel");
  c.ShowDDTableBut = place(NewButton(c.ParPanel, QStringLiteral("DD Table")), "ShowDDTableBut");
  c.ShowDDTableBut->setEnabled(false);
  connect(c.ShowDDTableBut, &TPanelButton::clicked, this, [this] { ShowDDTable(); });
  ParContract = place(new TBridgeLab(c.ParPanel), "ParContract");
  // The labels' own sample caption is for a designer; no contract shows before a deal.
  for (TBridgeLab* lab : {ThisContract, ActualContrk, OtherContractLab, ParContract})
    lab->SetCaption(QString());
  c.ParNSScore = place(NewLabel(c.ParPanel), "ParNSScore");
  c.DDBidding = place(NewLabel(c.ParPanel), "DDBidding");
  c.ParPanel->hide();

  static const char* kRotated[4] = {"RotatedNorth", "RotatedEast", "RotatedSouth", "RotatedWest"};
  for (int seat = North; seat <= West; ++seat) {
    // On the client area, over the cards: a side hand's cards reach its panel's foot.
    QLabel* label = NewLabel(client, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(" "));
    label->setObjectName(QLatin1String(kRotated[seat]));
    label->hide();
    RotatedLabels[seat] = label;
  }

  resizeTimer_ = new QTimer(this);
  resizeTimer_->setSingleShot(true);
  resizeTimer_->setInterval(15);
  connect(resizeTimer_, &QTimer::timeout, this, [this] {
    if (!resizeQueued_) return;
    resizeQueued_ = false;
    FormResize();
    resizeTimer_->start();
  });
}

void TSolver::RetranslateDesign() {
  // The first language change comes before the design is made.
  if (!Controls.BRP) return;
  // Every captioned control and command has the text "Solver." + its name.
  auto text = [](const QString& name) -> QString {
    const QString id = QStringLiteral("Solver.") + name;
    const QString t = Tr(id);
    return t == id ? QString() : t;
  };
  for (QWidget* w : centralWidget()->findChildren<QWidget*>()) {
    const QString t = text(w->objectName());
    if (t.isEmpty()) continue;
    if (auto* button = qobject_cast<TPanelButton*>(w))
      button->SetCaption(t);
    else if (auto* label = qobject_cast<QLabel*>(w))
      label->setText(t);
  }
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
    const QString t = text(menu->objectName());
    if (!t.isEmpty()) menu->setTitle(t);
  }
  for (QAction* a : actions() + menuBar()->actions()) {
    const QString t = text(a->objectName());
    if (!t.isEmpty()) a->setText(t);
  }
  // The button names what it does now: with the table up, taking it down.
  if (!Controls.DDPanel->isHidden())
    Controls.ShowDDTableBut->SetCaption(Tr("texts.sb_ddtablehide"));
  else if (DealFile)
    Controls.ShowDDTableBut->SetCaption(Tr("texts.sb_ddtableshow"));
  Controls.DateLabel->setToolTip(Tr("texts.sb_zoom") + QStringLiteral(" %1 %").arg(MainZoom + 100));
  FitScoreLabels();
}
