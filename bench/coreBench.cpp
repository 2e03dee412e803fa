// Google Benchmarks of the game core: deals and the position check.
#include <benchmark/benchmark.h>

#include "game/game.h"
#include "silentView.h"

namespace {

using namespace polkano;

using testing::SilentView;

// A deal of the given number of rows under "すべて".
void dealNewGame(benchmark::State& state) {
  ProgramValues values;
  values.level = static_cast<int16_t>(state.range(0));
  values.exprForm = 4;
  SplitMix64 random(1);
  SteadyClock clock;
  SilentView view;
  Game game(values, random, clock, view);
  for (auto _ : state) {
    game.dealNewGame();
    benchmark::DoNotOptimize(game.cell(0, 0).code);
  }
}
BENCHMARK(dealNewGame)->ArgName("level")->Arg(1)->Arg(2)->Arg(3)->Arg(4);

// The hint search over a full 15-row board.
void searchPair(benchmark::State& state) {
  ProgramValues values;
  values.level = 4;
  SplitMix64 random(2);
  SteadyClock clock;
  SilentView view;
  Game game(values, random, clock, view);
  game.dealNewGame();
  for (auto _ : state) benchmark::DoNotOptimize(game.searchPair());
}
BENCHMARK(searchPair);

void pairTexts(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(polkano::pairTexts(1, 3, 5, 6));
}
BENCHMARK(pairTexts);

}  // namespace

BENCHMARK_MAIN();
