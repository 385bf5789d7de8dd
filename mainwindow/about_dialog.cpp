/*
 * Builds and fills the About dialog: a coloured two-panel frame holding the product name, version,
 * credits, a button to the maker's page and a two-column grid of translation credits. The
 * constructor only lays the widgets out; FormShow fills the grid, version text, button state and
 * colours, and then calls FormResize. FormResize sizes the button and grid from the current zoom,
 * shrinks the dialog to fit and moves it to the parent's top right corner. FormShow runs on every
 * show and again on each language change, so the grid is rebuilt from scratch each time.
 */
#include "mainwindow/about_dialog.h"

#include "controls/bridge_grid.h"
#include "controls/form_texts.h"
#include "controls/panel_button.h"
#include "core/bridge_types.h"
#include "core/catalogue_credits.h"
#include "core/color.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/screen_helpers.h"
#include "core/translations.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/languages.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Without auto-fill the palette's Window colour would not be painted behind the widget.
void Paint(QWidget* w, TColor color) {
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, ToQColor(color));
  w->setPalette(pal);
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  SetTitleId(this, "AboutBox.Caption");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);

  // Panel2 is the outer panel and its 8 px margin shows as a border around the inner Panel1;
  // FormShow gives the two panels different colours.
  auto* panel2 = Panel2 = new QWidget(this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  auto* panel1 = Panel1 = new QWidget(panel2);
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel2);
  auto* frame = new QVBoxLayout(panel2);
  frame->setContentsMargins(8, 8, 8, 8);
  frame->addWidget(panel1);
  auto* box = new QVBoxLayout(panel1);
  box->setContentsMargins(16, 12, 16, 12);
  box->setSpacing(6);

  QLabel* product = Label(panel1, "ProductName", QStringLiteral("Quorbel"));
  QFont big = product->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  product->setFont(big);
  box->addWidget(product);
  VersionNumber = Label(panel1, "VersionNumber", QString());
  box->addWidget(VersionNumber);
  box->addWidget(Label(panel1, "Copyright", Tr("AboutBox.Copyright")));
  auto* authors = new QHBoxLayout;
  authors->addStretch();
  authors->addWidget(Label(panel1, "AuthorLabel", Tr("AboutBox.AuthorLabel")));
  authors->addWidget(Label(panel1, "Ampersand", QStringLiteral("&")));
  authors->addWidget(Label(panel1, "SolverAuthorLabel", Tr("AboutBox.SolverAuthorLabel")));
  authors->addStretch();
  box->addLayout(authors);

  FromMoltraneButn = new TPanelButton(panel1);
  FromMoltraneButn->setObjectName(QStringLiteral("FromMoltraneButn"));
  SetTextId(FromMoltraneButn, "AboutBox.FromMoltraneButn");
  FromMoltraneButn->setMinimumSize(160, 28);
  connect(FromMoltraneButn, &QAbstractButton::clicked, this, &TAboutBox::MateClick);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(FromMoltraneButn);
  buttonRow->addStretch();
  box->addLayout(buttonRow);

  // The grid has one fixed header row, which the format hook draws bold; its scroll bars are off
  // because FormResize sizes it to hold every row.
  Trans = new TBridgeGrid(panel1);
  Trans->setObjectName(QStringLiteral("Trans"));
  Trans->SetColCount(2);
  Trans->SetFixedRows(1);
  Trans->SetDefaultRowHeight(20);
  Trans->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Trans->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Trans->Sortable = false;
  Trans->OnGetCellFormat = [](QObject*, int, int ARow, TGridDrawState, TFormatOptions& format) {
    format.Font.setBold(ARow == 0);
  };
  box->addWidget(Trans, 0, Qt::AlignHCenter);
  // A language change retranslates the form and then rebuilds the grid, so the captions and their
  // sort order follow the new language.
  KeepTranslated(this, [this] {
    TranslateForm(this, QStringLiteral("AboutBox"));
    FormShow();
  });
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TAboutBox::FormShow() {
  // Rows sorted by the language's name as the menu shows it.
  std::vector<TTranslationCredit> credits = TranslationCredits();
  // The captions stand in menu order, so a language finds its own through its item.
  auto caption = [](TLang l) {
    const std::vector<TLanguageMenuItem>& items = LanguageMenuItems();
    const auto item =
        std::find_if(items.begin(), items.end(), [l](const TLanguageMenuItem& i) { return i.Language == l; });
    // The menu item's position indexes LanguageCaptions; a language missing from the menu, or with
    // an empty caption, falls back to LanguageNames, and '&' accelerator marks are removed.
    const QString c = item == items.end() ? QString() : LanguageCaptions[size_t(item - items.begin())];
    return c.isEmpty() ? LanguageNames[size_t(l)] : QString(c).remove(u'&');
  };
  std::sort(credits.begin(), credits.end(), [&](const TTranslationCredit& a, const TTranslationCredit& b) {
    return QString::localeAwareCompare(caption(a.Language), caption(b.Language)) < 0;
  });
  Trans->SetRowCount(int(credits.size()) + 1);
  Trans->SetCells(0, 0, Tr("texts.s_language"));
  Trans->SetCells(1, 0, Tr("AboutBox.TransBy"));
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics fm(font()), fmBold(bold);
  // The header widths are measured in bold, as they are drawn, and they set the starting width of
  // each column.
  int wideCaption = fmBold.horizontalAdvance(Trans->Cells(0, 0));
  int wideCredit = fmBold.horizontalAdvance(Trans->Cells(1, 0));
  int selected = -1;
  for (size_t i = 0; i < credits.size(); ++i) {
    const int row = int(i) + 1;
    Trans->SetCells(0, row, caption(credits[i].Language));
    Trans->SetCells(1, row, credits[i].Credit);
    wideCaption = std::max(wideCaption, fm.horizontalAdvance(Trans->Cells(0, row)));
    wideCredit = std::max(wideCredit, fm.horizontalAdvance(credits[i].Credit));
    if (credits[i].Language == CurrentLanguage) selected = row;
  }
  // Each column gets 12 px of padding, and the language column is never narrower than 90 px: a 70
  // px bold header with captions up to 60 px gives 82, which is raised to 90.
  Trans->SetColWidths(0, std::max(wideCaption + 12, 90));
  Trans->SetColWidths(1, wideCredit + 12);
  // Row 0 is the header, so only a row above 0 can be the current language; otherwise no row is
  // left highlighted.
  if (selected > 0)
    Trans->SetCurrentCell(0, selected);
  else
    Trans->ClearSelection();
  Trans->setEnabled(false);  // a list to read, not to click
  VersionNumber->setText(Tr("texts.s_version") + u' ' + ProgramVersion);
  // The button is enabled only when the kept home page passes IsWebAddress.
  FromMoltraneButn->setEnabled(IsWebAddress(Options.HomePage));

  const int scheme = Options.BackgroundColor;
  Paint(Panel1, SchemeFormColor(scheme));
  Paint(Panel2, SchemeTableColor(scheme));
  Trans->SetColor(SchemeGridColor(scheme));
  Trans->SetFixedColor(SchemePanelColor(scheme));
  FromMoltraneButn->SetColor(SchemePanelColor(scheme));
  // zoom_ goes back to 0 and is passed to ApplyZoom in FormResize together with the kept
  // Options.AboutZoom.
  zoom_ = 0;
  FormResize();
}

void TAboutBox::FormResize() {
  ApplyZoom(*this, zoom_, Options.AboutZoom);
  // k is the zoom's scale against the screen's DPI, e.g. DPI 96 with zoom_ 24 gives 1.25, a 12.5
  // pt button font and a 200×35 minimum. The max guards against a DPI of 0.
  const double k = double(ScreenDPI + zoom_) / std::max(1, int(ScreenDPI));
  TFont buttonFont = FromMoltraneButn->Font();
  buttonFont.setPointSizeF(10 * k);
  FromMoltraneButn->SetFont(buttonFont);
  FromMoltraneButn->setMinimumSize(qRound(160 * k), qRound(28 * k));
  Trans->SetDefaultRowHeight(QFontMetrics(font()).height() + 6);
  const int rows = Trans->RowCount();
  // 4 px is added in each direction beyond the columns and rows for the grid's frame; rows
  // includes the header.
  Trans->setFixedSize(Trans->ColWidths(0) + Trans->ColWidths(1) + 4, rows * Trans->DefaultRowHeight() + 4);
  adjustSize();
  // At the main window's top right corner.
  if (QWidget* main = parentWidget()) {
    const QRect m = main->frameGeometry();
    // The right edges are aligned by subtracting this dialog's frame width from the main window's
    // right edge.
    move(m.left() + m.width() - frameGeometry().width(), m.top());
  }
  // KeepOnScreen runs after the move, so a main window near the screen's edge still leaves the
  // dialog fully visible.
  KeepOnScreen(*this);
}

void TAboutBox::MateClick() { OpenMakerPage(Options.HomePage); }

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowWindowHelp(objectName());
    return;
  }
  // Esc closes on its release, with the window's own result.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void TAboutBox::keyReleaseEvent(QKeyEvent* event) {
  int32_t zoom = Options.AboutZoom;
  // A zoom key counts only with Ctrl held and Options.Zooming set; ZoomKey updates the copy, and
  // the option is written only when it returns true.
  if ((event->modifiers() & Qt::ControlModifier) && Options.Zooming &&
      ZoomKey(event->key(), event->modifiers(), zoom)) {
    Options.AboutZoom = zoom;
    FormResize();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    // Escape closes on release with result 11 instead of the rejected result that QDialog's own
    // Escape handling would give.
    done(11);
    return;
  }
  QDialog::keyReleaseEvent(event);
}
