// The controls of the main window's design that FormCreate does not make itself:
// the board symbols, the auction and score views, the file and play buttons and
// the right column. Their places come from window_design.cpp.
#include "controls/bridge_grid.h"
#include "controls/bridge_lab.h"
#include "controls/color_panel.h"
#include "controls/control_font.h"
#include "controls/format_options.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/translations.h"
#include "deals/game_record.h"
#include "mainwindow/score_html.h"
#include "mainwindow/solver.h"

#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>

namespace {

template <class T>
T* Make(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = QString(),
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = Make<QLabel>(parent, name);
  label->setText(text);
  label->setAlignment(align);
  // Names and scores come from files: never rich text, never a link.
  label->setTextFormat(Qt::PlainText);
  return label;
}

TPanelButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = Make<TPanelButton>(parent, name);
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

void TSolver::CreateDesign() {
  QWidget* client = centralWidget();

  auto* dupBd = Make<QWidget>(client, "DupBd");
  MakeLabel(dupBd, "TableNum", QString(), Qt::AlignCenter);
  auto* dup = Make<TColorPanel>(dupBd, "Dup");
  static const char* kVul[4] = {"NorthVul", "EastVul", "SouthVul", "WestVul"};
  static const char* kHorzVul[4] = {"NVul", "EVul", "SVul", "WVul"};
  for (int seat = 0; seat < 4; ++seat) {
    auto* bar = Make<QLabel>(dup, kVul[seat]);
    bar->setAutoFillBackground(true);
  }
  MakeLabel(dup, "TheBoardNo", QString(), Qt::AlignCenter);
  MakeLabel(dup, "TheVul", QString(), Qt::AlignCenter);
  MakeLabel(dup, "TheDealer", QString(), Qt::AlignCenter);

  auto* dupHorz = Make<QWidget>(client, "DupBdHorz");
  MakeLabel(dupHorz, "TableNum1", QString(), Qt::AlignCenter);
  auto* dup1 = Make<TColorPanel>(dupHorz, "Dup1");
  for (int seat = 0; seat < 4; ++seat) {
    auto* bar = Make<QLabel>(dup1, kHorzVul[seat]);
    bar->setAutoFillBackground(true);
  }
  MakeLabel(dup1, "TheBoardNo1", QString(), Qt::AlignCenter);
  MakeLabel(dup1, "TheVul1", QString(), Qt::AlignCenter);
  MakeLabel(dup1, "TheDealer1", QString(), Qt::AlignCenter);
  dupHorz->hide();

  MakeLabel(client, "DateLabel");
  MakeLabel(client, "PlayMsg")->hide();

  BidGrid = Make<TBridgeGrid>(client, "BidGrid");
  BidGrid->SetColCount(4);
  BidGrid->SetRowCount(3);
  BidGrid->SetFixedRows(2);
  BidGrid->SetFixedCols(0);
  BidGrid->SetEditing(true);
  BidGrid->hide();
  auto* scorePanel = Make<TColorPanel>(client, "ScorePanel");
  ScoreGrid = Make<TBridgeGrid>(scorePanel, "ScoreGrid");
  ScoreGrid->Sortable = true;
  ScoreGrid->OnHeaderClick = [this](TBridgeGrid*, bool IsColumn, int Index) {
    ScoreGridHeaderClick(IsColumn, Index);
  };
  ScoreGrid->OnGetCellFormat = [this](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& format) {
    ScoreGridGetCellFormat(*ScoreGrid, ACol, ARow, FixedScoreRowText(), FixedScoreColumn, format);
  };
  scorePanel->hide();
  auto* html = new TScoreBrowser(client);
  html->setObjectName(QStringLiteral("HtmlViewer1"));
  html->hide();
  HtmlViewer1 = html;

  auto* ddPanel = Make<TColorPanel>(Table, "DDPanel");
  MakeLabel(ddPanel, "Label7", QStringLiteral("Maximum DD tricks"), Qt::AlignCenter);
  auto* ddGrid = Make<TBridgeGrid>(ddPanel, "DDGrid");
  ddGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ddGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ddGrid->setFocusPolicy(Qt::NoFocus);
  ddGrid->OnGetCellFormat = [](QObject*, int ACol, int ARow, TGridDrawState, TFormatOptions& format) {
    DDGridGetCellFormat(ACol, ARow, format);
  };
  ddPanel->hide();
  auto* trkPanel = Make<TColorPanel>(Table, "PriorTrkPanel");
  Make<TBridgeGrid>(trkPanel, "TrkGrid");
  trkPanel->hide();

  auto* panFile = Make<TColorPanel>(client, "PanFile");
  MakeButton(panFile, "OpenFileBtn", QStringLiteral("Open File"))->setEnabled(false);
  MakeButton(panFile, "ButPriorDeal", QStringLiteral("Prior Deal"))->setEnabled(false);
  MakeButton(panFile, "ButNextDeal", QStringLiteral("Next Deal"))->setEnabled(false);
  // Shown for a deal of several tables; stepping between them is not in the program yet.
  auto* nextTab = MakeButton(panFile, "ButNextTab", QStringLiteral("Next Table"));
  nextTab->setEnabled(false);
  nextTab->hide();
  MakeLabel(panFile, "TableName", QString(), Qt::AlignCenter)->hide();
  MakeButton(panFile, "DonateButton", QStringLiteral("Donate"))->setEnabled(false);

  auto* panCtls = Make<TColorPanel>(client, "PanCtls");
  static const char* kPlay[6] = {"ButResetHand", "ButActualTrick", "ButActualPlay",
                                 "ButUndo",      "ButDDPlay",      "ButDDCards"};
  static const char* kPlayCaption[6] = {"Reset Deal", "Actual Trick", "Actual Play",
                                        "Undo",       "DD Play",      "DD Cards"};
  for (int i = 0; i < 6; ++i) {
    PlayButtons[size_t(i)] = MakeButton(panCtls, kPlay[i], QString::fromLatin1(kPlayCaption[i]));
    PlayButtons[size_t(i)]->setEnabled(false);
  }
  panCtls->setEnabled(false);

  auto* brp = Make<QWidget>(client, "BRP");
  auto* score = Make<TColorPanel>(brp, "QuorbelScorePanel");
  ThisContract = Make<TBridgeLab>(score, "ThisContract");
  ActualContrk = Make<TBridgeLab>(score, "ActualContrk");
  MakeLabel(score, "OtherTable", QStringLiteral("Other Table"))->hide();
  OtherContractLab = Make<TBridgeLab>(score, "OtherContractLab");
  // The contracts stand right-aligned at the panel's edge.
  for (TBridgeLab* lab : {ThisContract, ActualContrk, OtherContractLab}) lab->SetAlignment(1);
  OtherContractLab->hide();
  auto* line = Make<QFrame>(score, "Line");
  line->setFrameShape(QFrame::HLine);
  line->hide();
  MakeLabel(score, "ScoreLab", QStringLiteral("Score"))->hide();
  MakeLabel(score, "Label3");
  MakeLabel(score, "ActScore", QString(), Qt::AlignRight | Qt::AlignVCenter);
  MakeLabel(score, "ScoringLab");
  MakeLabel(score, "IMPLab", QString(), Qt::AlignRight | Qt::AlignVCenter);
  MakeLabel(score, "ActMade");
  // The tricks each side has taken in the play on the table; shown from the first
  // trick taken on.
  MakeLabel(score, "PlayPanelNSTrks")->hide();
  MakeLabel(score, "PlayPanelEWTrks")->hide();
  MakeButton(score, "ShowTrksBut", QStringLiteral("Show DD Tricks"))->setEnabled(false);
  MakeButton(score, "HideTrkBtn", QStringLiteral("Hide DD Tricks"))->hide();
  auto* par = Make<TColorPanel>(brp, "ParPanel");
  auto* ddBut = MakeButton(par, "ShowDDTableBut", QStringLiteral("DD Table"));
  ddBut->setEnabled(false);
  connect(ddBut, &TPanelButton::clicked, this, [this] { ShowDDTable(); });
  ParContract = Make<TBridgeLab>(par, "ParContract");
  MakeLabel(par, "ParNSScore");
  MakeLabel(par, "DDBidding");
  par->hide();

  static const char* kRotated[4] = {"RotatedNorth", "RotatedEast", "RotatedSouth", "RotatedWest"};
  for (int seat = North; seat <= West; ++seat) {
    // On the client area, over the cards: a side hand's cards reach its panel's foot.
    QLabel* label = MakeLabel(client, kRotated[seat], QStringLiteral(" "));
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

QWidget* TSolver::Control(const QString& Name) const {
  if (!centralWidget()) return nullptr;
  if (centralWidget()->objectName() == Name) return centralWidget();
  return centralWidget()->findChild<QWidget*>(Name);
}

void TSolver::RetranslateDesign() {
  if (!centralWidget()) return;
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
    // The custom dealer's command is made under a shorter name.
    const QString name = a->objectName() == QLatin1String("InputCustomDeal")
                             ? QStringLiteral("InputCustomDeal1")
                             : a->objectName();
    const QString t = text(name);
    if (!t.isEmpty()) a->setText(t);
  }
  // The button names what it does now: with the table up, taking it down.
  if (QWidget* dd = Control(QStringLiteral("DDPanel")); dd && !dd->isHidden())
    if (auto* button = qobject_cast<TPanelButton*>(Control(QStringLiteral("ShowDDTableBut"))))
      button->SetCaption(Tr("texts.sb_ddtablehide"));
  if (QWidget* date = Control(QStringLiteral("DateLabel")))
    date->setToolTip(Tr("texts.sb_zoom") + QStringLiteral(" %1 %").arg(MainZoom + 100));
}
