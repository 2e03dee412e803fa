// Google Benchmarks of the game core: deals and the position check.
#include <benchmark/benchmark.h>

#include "game/game.h"

namespace {

using namespace polkano;

class SilentView final : public GameView {
 public:
  void setBlockVisible(int, bool) override {}
  void setBlockCaption(int, const Text&) override {}
  void setBlockBold(int, bool) override {}
  void setBlockItalic(int, bool) override {}
  void setBlockUnderline(int, bool) override {}
  void focusStartButton() override {}
  void setFormCaption(const Text&) override {}
  void setClockCaption(const Text&) override {}
  void setTimerInterval(int) override {}
  void showMessage(const Text&, const Text&, MessageIcon) override {}
  void openScoreListModal() override {}
};

void dealAtLevel(benchmark::State& state) {
  ProgramValues values;
  values.exprForm = 4;
  SplitMix64 random(1);
  SteadyClock clock;
  SilentView view;
  Game game(values, random, clock, view);
  game.state().model.rowCount = rowCountForLevel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    game.dealNewGame();
    benchmark::DoNotOptimize(game.state().model.board(0, 0));
  }
}
BENCHMARK(dealAtLevel)->DenseRange(1, 4);

void checkFullBoard(benchmark::State& state) {
  ProgramValues values;
  SplitMix64 random(2);
  SteadyClock clock;
  SilentView view;
  Game game(values, random, clock, view);
  game.state().model.rowCount = 15;
  game.dealNewGame();
  game.state().moveNo = 2;
  for (auto _ : state) {
    game.checkBoard();
    benchmark::DoNotOptimize(game.state().hintB);
  }
}
BENCHMARK(checkFullBoard);

void normaliseExpandedText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pairTexts(1, 3, 5, 6));
}
BENCHMARK(normaliseExpandedText);

}  // namespace

BENCHMARK_MAIN();
