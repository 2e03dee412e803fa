// Prints a way to clear the board that the program deals from a seed, as
// the block indexes of each pair to press in turn, one pair a line. The
// whole-game run under wine freezes the wall clock, from which the program
// seeds its generator, and presses these pairs from outside.
// Usage: wine_game_plan SEED [LEVEL [FORM]]

#include <cstdio>
#include <cstdlib>

#include "../core/fakes.h"
#include "game/random.h"
#include "rules.h"

using namespace polkano;
using namespace polkano::testing;

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  ProgramValues values;
  if (argc > 2) values.level = static_cast<int16_t>(std::atoi(argv[2]));
  if (argc > 3) values.exprForm = static_cast<int16_t>(std::atoi(argv[3]));
  SplitMix64 random(std::strtoull(argv[1], nullptr, 10));
  FakeClock clock;
  FakeView view;
  Game game(values, random, clock, view);
  game.dealNewGame();
  const auto line = lineTo(blocksOf(game), isCleared);
  if (!line) return 1;
  for (const BlockPair& pair : *line) std::printf("%d %d\n", pair.a, pair.b);
  return 0;
}
