// The interface language: the catalogue in force, every translated global, and the
// texts of this window.
#include "controls/bridge_lab.h"
#include "controls/card_deck.h"
#include "controls/form_texts.h"
#include "core/bridge_types.h"
#include "core/option_helpers.h"
#include "core/options.h"
#include "core/translations.h"
#include "core/user_feedback.h"
#include "deals/deal_file_globals.h"
#include "deals/filter_storage.h"
#include "deals/open_deal_file.h"
#include "mainwindow/languages.h"
#include "mainwindow/solver.h"

#include <QActionGroup>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

std::array<QString, 25> LanguageCaptions;
std::array<QString, 15> ScoreBoardTitles;
std::array<QString, 16> FilterTabNames;

const std::vector<TLanguageMenuItem>& LanguageMenuItems() {
  static const std::vector<TLanguageMenuItem> items{
      {"MenuItem26", "Solver.MenuItem26", 15}, {"MenuItem28", "Solver.MenuItem28", 16},
      {"MenuItem29", "Solver.MenuItem29", 18}, {"MenuItem30", "Solver.MenuItem30", 1},
      {"MenuItem31", "Solver.MenuItem31", 9},  {"MenuItem32", "Solver.MenuItem32", 0},
      {"MenuItem2", "Solver.MenuItem2", 6},    {"MenuItem33", "Solver.MenuItem33", 21},
      {"MenuItem34", "Solver.MenuItem34", 3},  {"MenuItem39", "Solver.MenuItem39", 5},
      {"MenuItem11", "Solver.MenuItem11", 23}, {"MenuItem3", "Solver.MenuItem3", 22},
      {"MenuItem37", "Solver.MenuItem37", 7},  {"MenuItem38", "Solver.MenuItem38", 2},
      {"MenuItem47", "Solver.MenuItem47", 13}, {"MenuItem40", "Solver.MenuItem40", 11},
      {"MenuItem41", "Solver.MenuItem41", 17}, {"MenuItem42", "Solver.MenuItem42", 14},
      {"MenuItem43", "Solver.MenuItem43", 20}, {"MenuItem44", "Solver.MenuItem44", 10},
      {"MenuItem45", "Solver.MenuItem45", 4}};
  return items;
}

QIcon LanguageFlag(TLang Language) {
  // Country of each language's flag, where it differs from the language code.
  static const QHash<QString, QString> countries{{"en", "us"}, {"da", "dk"}, {"sv", "se"}, {"he", "il"},
                                                 {"rs", "rs"}, {"cn", "cn"}, {"cz", "cz"}, {"xx", ""}};
  if (Language < 0 || Language >= LanguageCount) return {};
  const QString code = LanguageCodes[size_t(Language)];
  const QString country = countries.value(code, code);
  if (country.isEmpty()) return {};
  const QString path = QStringLiteral("/usr/share/flags/countries/16x11/") + country + QStringLiteral(".png");
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

namespace {

// The menu bar draws an item with an icon as the icon alone: the Language menu, which
// shows the flag of the language in force, would lose its name. This style draws
// such an item as the icon followed by its caption, and makes room for both.
class TFlagMenuBarStyle : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
    if (Type != CT_MenuBarItem || !item || item->icon.isNull() || item->text.isEmpty())
      return QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
    const QSize icon = IconSize(*item, Widget);
    const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
    const QSize both(icon.width() + Gap(Widget) + text.width(), std::max(icon.height(), text.height()));
    return QProxyStyle::sizeFromContents(Type, Option, both, Widget);
  }

  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
    if (Element != CE_MenuBarItem || !item || item->icon.isNull() || item->text.isEmpty()) {
      QProxyStyle::drawControl(Element, Option, Painter, Widget);
      return;
    }
    // The item's ground and highlight as the style draws them, then icon and caption.
    QStyleOptionMenuItem bare = *item;
    bare.icon = QIcon();
    bare.text.clear();
    QProxyStyle::drawControl(Element, &bare, Painter, Widget);
    const bool enabled = item->state & State_Enabled;
    const bool active = (item->state & State_Selected) && (item->state & State_Sunken);
    const QSize icon = IconSize(*item, Widget);
    const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
    const int width = icon.width() + Gap(Widget) + text.width();
    const QRect r = item->rect;
    const int left = r.left() + std::max(0, (r.width() - width) / 2);
    const QPixmap flag = item->icon.pixmap(icon, Painter->device()->devicePixelRatioF(),
                                           enabled ? QIcon::Normal : QIcon::Disabled);
    Painter->drawPixmap(QPoint(left, r.top() + (r.height() - icon.height()) / 2), flag);
    int alignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    if (!styleHint(SH_UnderlineShortcut, item, Widget)) alignment |= Qt::TextHideMnemonic;
    const QRect textRect(left + icon.width() + Gap(Widget), r.top(), text.width(), r.height());
    drawItemText(Painter, textRect, alignment, item->palette, enabled, item->text,
                 active && enabled ? QPalette::HighlightedText : QPalette::ButtonText);
  }

 private:
  // The flag at its own size (16 by 11), no higher than the caption.
  static QSize IconSize(const QStyleOptionMenuItem& Item, const QWidget*) {
    const QList<QSize> sizes = Item.icon.availableSizes();
    QSize size = sizes.isEmpty() ? QSize(16, 11) : sizes.first();
    const int high = Item.fontMetrics.height();
    if (size.height() > high) size = size.scaled(size.width(), high, Qt::KeepAspectRatio);
    return size;
  }
  static int Gap(const QWidget* Widget) { return Widget ? Widget->fontMetrics().horizontalAdvance(u' ') : 4; }
};

}  // namespace

void TSolver::CreateLanguageMenu() {
  auto* flagStyle = new TFlagMenuBarStyle;
  flagStyle->setParent(menuBar());
  menuBar()->setStyle(flagStyle);
  auto* menu = menuBar()->addMenu(Tr("Solver.miLanguage"));
  menu->setObjectName(QStringLiteral("miLanguage"));
  Menus.miLanguage = menu;
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  for (const TLanguageMenuItem& item : LanguageMenuItems()) {
    QAction* a = menu->addAction(LanguageFlag(item.Language), Tr(item.TextId));
    a->setObjectName(QLatin1String(item.ObjectName));
    a->setData(item.Language);
    a->setCheckable(true);
    group->addAction(a);
    const TLang language = item.Language;
    connect(a, &QAction::triggered, this, [this, language] {
      LanguageClick(language);
      // Kept at once: the choice must outlive a program that does not end normally.
      SaveSettings();
    });
  }
  ShowLanguageChoice();
}

void TSolver::ShowLanguageChoice() {
  // The first language change comes before the menus are made.
  QMenu* menu = Menus.miLanguage;
  if (!menu) return;
  // The menu shows the flag of the language in force beside its name.
  menu->menuAction()->setIcon(LanguageFlag(CurrentLanguage));
  // A language without an item (Icelandic, say) leaves every item unticked.
  // With a flag beside it the style shows the tick as a frame round the flag; the bold
  // caption makes the choice plain whatever the style.
  for (QAction* a : menu->actions()) {
    const bool current = a->data().toInt() == CurrentLanguage;
    a->setChecked(current);
    QFont font = a->font();
    font.setBold(current);
    a->setFont(font);
  }
}

void TSolver::LanguageClick(TLang Language) {
  CurrentLanguage = Language >= 0 && Language < LanguageCount ? Language : 0;
  LanguageChange();
}

void TSolver::LanguageChange() {
  if (CurrentLanguage < 0 || CurrentLanguage >= LanguageCount) CurrentLanguage = 0;
  Options.Language = LanguageNames[size_t(CurrentLanguage)];
  // Installing the catalogue sends this and every other window LanguageChange, which
  // sets their own texts again.
  ApplyLanguage(CurrentLanguage);
  FreeFilterLists();
  for (const TLanguageMenuItem& item : LanguageMenuItems())
    LanguageCaptions[size_t(&item - LanguageMenuItems().data())] = Tr(item.TextId);

  TrPass = Tr("texts.spass");
  TrAllPass = Tr("texts.sallpass");
  TrAppend = Tr("texts.sappend");
  TrDealAppended = Tr("texts.sdealappended");
  TrOnlyFileType = Tr("texts.sonlyfiletype");
  TrFileWritten = Tr("texts.sb_pbn");
  TrReplaceFile = Tr("texts.sreplacefile");
  TrBadBids = Tr("texts.sb_badbids");
  TrWritingSQL = Tr("texts.sb_writingsql");
  TrConvertingSQL = Tr("Solver.ConvertLabel");
  TrSeatNames = {Tr("texts.snorth"), Tr("texts.seast"), Tr("texts.ssouth"), Tr("texts.swest")};
  TrSeatLetters = {Tr("texts.sb_n"), Tr("texts.sb_e"), Tr("texts.sb_s"), Tr("texts.sb_w")};
  TrDeclarer = Tr("texts.sdeclarer");
  TrVulNames = {Tr("texts.snone"), Tr("texts.sn_s"), Tr("texts.se_w"), Tr("texts.sboth")};
  TrStrainNames = {Tr("texts.s_club"), Tr("texts.s_diamond"), Tr("texts.s_heart"), Tr("texts.s_spade"),
                   Tr("texts.s_nt")};
  static const char* const titleIds[15] = {
      "texts.sb_id",        "texts.sb_date",     "texts.sb_board",  "texts.snorth",   "texts.ssouth",
      "texts.seast",        "texts.swest",       "texts.sb_result", "texts.sb_score", "texts.sb_imps",
      "texts.sb_parresult", "texts.sb_parscore", "texts.sb_pvpar",  "texts.sb_ddbid", "texts.sb_ddplay"};
  for (size_t i = 0; i < ScoreBoardTitles.size(); ++i) ScoreBoardTitles[i] = Tr(titleIds[i]);
  static const char* const tabIds[16] = {
      "texts.sbtab_0",  "texts.sbtab_1",  "texts.sbtab_2",   "texts.sbtab_3",
      "texts.sbtab_4",  "texts.sbtab_5",  "texts.sbtab_6",   "texts.sbtab_7",
      "texts.sbtab_8",  "texts.sbtab_9",  "texts.sbtab_10",  "texts.sbtab_11",
      "texts.sbtab_12", "texts.sbtab_13", "texts.sbtab_13a", "texts.sbtab_14"};
  for (size_t i = 0; i < FilterTabNames.size(); ++i) FilterTabNames[i] = Tr(tabIds[i]);
  // The category labels are kept in English by the deal model; each one goes through
  // the catalogue by its English wording. This also splits the bidding labels.
  FillCategoryLabelLists([](const QString& english) { return TrEnglish(english); });

  // The honour letters on the cards follow the language; the deck is made at the
  // window's zoom.
  SetCardStyle(cardStyle_);
  RetranslateUi();
  ShowLanguageChoice();
  // The deal shown is drawn again in the new language: seat names, vulnerability,
  // contracts and the auction's titles.
  for (TBridgeLab* lab : {ActualContrk, OtherContractLab, ThisContract})
    if (lab) lab->SetCaption(QString());
  if (DealFile && !DealFile->CurrentGame.ID.isEmpty()) {
    ProcessDeal(false);
  } else {
    // A file whose bottom-player question was cancelled shows no deal, in any language.
    if (DealFile) ShowNoDeal();
    if (dealShown_) ShowHands();
    // The new captions may need other widths (the play buttons' panel follows them).
    if (isVisible()) FormResize();
  }
}

void TSolver::RetranslateUi() {
  // Every control of this window named in the table of texts ("Solver.NAME").
  TranslateForm(this, QStringLiteral("Solver"));
  RetranslateDesign();
  // The table's title says what the deal shown has, not only what the design names.
  ShowDDTableTitle();
}

void TSolver::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QMainWindow::changeEvent(event);
}

void TSolver::UniqueInstance1OtherInstance(const QStringList& Args) {
  // The other copy has ended; what it was given is not opened here.
  Q_UNUSED(Args);
  Feedback().Information(Tr("texts.sb_secondcopy"));
}
