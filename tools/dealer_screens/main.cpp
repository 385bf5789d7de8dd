// Pictures of the custom dealer for people to look at: entry under way (an "x",
// a void mark and a hand over 13), bidding with the alerts window beside the
// dealer, the opening lead chosen, an auction long enough to scroll, the main
// window's zoom and, given the catalogues' folder, German. Run under xvfb-run
// after building the target:   dealer_screens OUTFOLDER [LANGUAGEFOLDER]
#include "controls/bridge_grid.h"
#include "core/bridge_types.h"
#include "core/options.h"
#include "core/recording_feedback.h"
#include "core/translations.h"
#include "sources/alert_form.h"
#include "sources/cust_dealer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// The window manager maps and paints a new window a moment after it is shown: a
// grab right away finds it black.
void Settle() {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 300) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
}

bool Save(const QPixmap& picture, const QString& name) {
  std::printf("%s\n", qPrintable(name));
  return picture.save(name);
}

// The dealer and, when shown, the alerts window beside it, as on the screen.
QPixmap Both(TCustDealer& dealer) {
  Settle();
  QRect area = dealer.frameGeometry();
  if (dealer.AlertForm->isVisible()) {
    area = area.united(dealer.AlertForm->frameGeometry());
  }
  return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

}  // namespace

int main(int argc, char* argv[]) {
  InitCoreModules();
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: dealer_screens OUTFOLDER [LANGUAGEFOLDER]\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir data;
  DataFolder = data.path();
  RecordingFeedback feedback;  // no message box stops the run
  std::mt19937 rng(20261214);

  TCustDealer dealer(nullptr, rng);
  if (!dealer.Prepare(nullptr,
                      [&](const QString&) { return data.filePath(QStringLiteral("screens.sql")); })) {
    return 1;
  }
  dealer.move(20, 20);
  dealer.show();
  Settle();

  // North: three spades, two "x" in hearts, clubs marked void.
  TCustomHands& h = dealer.Hands;
  for (int r : {14, 13, 12}) {
    h.DealCard(0, 3, r);
  }
  h.DealCard(0, 2, 1);
  h.DealCard(0, 2, 1);
  h.DealCard(0, 0, 0);
  // East: all diamonds and the spade jack: 14.
  for (int r = 2; r <= 14; ++r) {
    h.DealCard(1, 1, r);
  }
  h.DealCard(1, 3, 11);
  // South: a few hearts and clubs.
  for (int r : {14, 13, 10, 9}) {
    h.DealCard(2, 2, r);
  }
  h.DealCard(2, 0, 14);
  h.SetCurrHand(2);
  bool ok = Save(Both(dealer), out.filePath(QStringLiteral("dealer-entry.png")));

  // A random deal, bid with two alerts.
  dealer.ButClearClick();
  h.DealCard(0, 3, 14);
  h.DealCard(0, 3, 1);
  dealer.ButFinishDealing();
  dealer.AddBidBtnClick();
  dealer.BidPadClick(QStringLiteral("C1"));
  dealer.AlertBtnClick();
  dealer.AlertForm->AlertBox->SetCells(1, 1, QStringLiteral("16+ any shape"));
  dealer.BidPadClick(QStringLiteral("PassBtn"));
  dealer.BidPadClick(QStringLiteral("D1"));
  dealer.AlertBtnClick();
  dealer.AlertForm->AlertBox->SetCells(1, 2, QStringLiteral("0-7, any"));
  dealer.BidPadClick(QStringLiteral("S1"));
  ok = Save(Both(dealer), out.filePath(QStringLiteral("dealer-bidding.png"))) && ok;

  // The auction ends; the leader clicks a card.
  dealer.BidPadClick(QStringLiteral("PassBtn"));
  dealer.BidPadClick(QStringLiteral("N1"));
  for (int i = 0; i < 3; ++i) {
    dealer.BidPadClick(QStringLiteral("PassBtn"));
  }
  Settle();
  const int leader = dealer.OpeningLeader;
  dealer.CardReleased(dealer.HandCards[leader][0], leader, true);
  ok = Save(Both(dealer), out.filePath(QStringLiteral("dealer-lead.png"))) && ok;

  // An auction long enough that the grid scrolls: bid, pass, pass, twenty times.
  dealer.ButClearClick();
  dealer.ButFinishDealing();
  dealer.AddBidBtnClick();
  for (const char* bid : {"C1", "D1", "H1", "S1", "N1", "C2", "D2", "H2", "S2", "N2",
                          "C3", "D3", "H3", "S3", "N3", "C4", "D4", "H4", "S4", "N4"}) {
    dealer.BidPadClick(QString::fromLatin1(bid));
    if (bid[0] == 'N') {  // the widest cells: alerted no-trump bids
      dealer.AlertBtnClick();
    }
    dealer.BidPadClick(QStringLiteral("PassBtn"));
    dealer.BidPadClick(QStringLiteral("PassBtn"));
  }
  ok = Save(Both(dealer), out.filePath(QStringLiteral("dealer-long-auction.png"))) && ok;
  dealer.Output.Close();

  // The main window's zoom: everything half as large again.
  Options.MainZoom = 48;
  TCustDealer zoomed(nullptr, rng);
  if (!zoomed.Prepare(nullptr, [&](const QString&) { return data.filePath(QStringLiteral("zoom.sql")); })) {
    return 1;
  }
  zoomed.move(20, 20);
  zoomed.show();
  zoomed.Hands.DealCard(0, 3, 14);
  zoomed.Hands.DealCard(0, 3, 1);
  zoomed.ButFinishDealing();
  zoomed.AddBidBtnClick();
  zoomed.BidPadClick(QStringLiteral("H1"));
  ok = Save(Both(zoomed), out.filePath(QStringLiteral("dealer-zoomed.png"))) && ok;
  zoomed.Output.Close();
  Options.MainZoom = 0;

  // In German, when the folder of the catalogues is given: the longer texts fit.
  if (argc > 2) {
    ApplyLanguage(TLang(5), {QString::fromLocal8Bit(argv[2])});
    TCustDealer german(nullptr, rng);
    if (!german.Prepare(nullptr, [&](const QString&) { return data.filePath(QStringLiteral("de.sql")); })) {
      return 1;
    }
    german.move(20, 20);
    german.show();
    german.Hands.DealCard(0, 3, 14);
    ok = Save(Both(german), out.filePath(QStringLiteral("dealer-de-entry.png"))) && ok;
    german.ButFinishDealing();
    german.AddBidBtnClick();
    german.BidPadClick(QStringLiteral("N1"));
    german.BidPadClick(QStringLiteral("XDblBtn"));
    for (int i = 0; i < 3; ++i) {
      german.BidPadClick(QStringLiteral("PassBtn"));
    }
    ok = Save(Both(german), out.filePath(QStringLiteral("dealer-de-lead.png"))) && ok;
    german.Output.Close();
  }
  return ok ? 0 : 1;
}
