// Showing a deal as the main window does: 52 card controls take their pictures
// from the deck at its card size (once for a new deal, again for a new zoom),
// and the table is painted. Answers are checked: every card shows a picture of
// the deck's card size.
#include "controls/card_deck.h"
#include "controls/panel_card.h"
#include "core/bridge_types.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

struct Table {
  explicit Table(int style) {
    delete CardDeck;
    CardDeck = new TCardDeck(nullptr, style, 0, 0);
    window = std::make_unique<QWidget>();
    window->resize(1200, 800);
    for (int card = 0; card < 52; ++card) {
      auto* control = new TPanelCard(window.get());
      control->SetSuit(card / 13);
      control->SetRank(card % 13 + 2);
      control->move(20 * (card % 13), 120 * (card / 13));
      cards.push_back(control);
    }
  }
  ~Table() {
    window.reset();
    delete CardDeck;
    CardDeck = nullptr;
  }
  bool Checked() const {
    for (TPanelCard* card : cards)
      if (card->Picture().deviceIndependentSize().toSize() !=
          QSize(CardDeck->CardWidth(), CardDeck->CardHeight()))
        return false;
    return true;
  }
  std::unique_ptr<QWidget> window;
  std::vector<TPanelCard*> cards;
};

// A deal dealt onto the controls: every card loads its picture.
void BM_LoadDealPictures(benchmark::State& state) {
  Table table(int(state.range(0)));
  for (auto _ : state)
    for (TPanelCard* card : table.cards) card->LoadPicture();
  if (!table.Checked()) state.SkipWithError("a card without its picture");
  state.SetItemsProcessed(state.iterations() * 52);
}
BENCHMARK(BM_LoadDealPictures)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The table painted, as on every expose or card move.
void BM_PaintDeal(benchmark::State& state) {
  Table table(int(state.range(0)));
  for (TPanelCard* card : table.cards) card->LoadPicture();
  QImage target(1200, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&target);
    table.window->render(&painter);
  }
  state.SetItemsProcessed(state.iterations() * 52);
}
BENCHMARK(BM_PaintDeal)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  InitCoreModules();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
