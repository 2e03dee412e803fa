// Prints a way to clear the board that the program deals from a seed, as
// the block indexes of each pair to press in turn, one pair a line. The
// whole-game run under wine freezes the wall clock, from which the program
// seeds its generator, and presses these pairs from outside.
// Usage: wine_game_plan SEED [LEVEL [FORM]]

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../core/fakes.h"
#include "game/random.h"
#include "rules.h"

namespace {

using namespace polkano;
using namespace polkano::testing;

// Depth first, remembering positions that lead nowhere.
bool clear(const Blocks& blocks, std::vector<BlockPair>& line, std::set<std::string>& deadEnds) {
  if (isCleared(blocks)) return true;
  const std::string key = describe(blocks);
  if (deadEnds.count(key)) return false;
  for (const BlockPair& pair : removablePairs(blocks)) {
    line.push_back(pair);
    if (clear(afterRemoval(blocks, pair.a, pair.b), line, deadEnds)) return true;
    line.pop_back();
  }
  deadEnds.insert(key);
  return false;
}

}  // namespace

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
  std::vector<BlockPair> line;
  std::set<std::string> deadEnds;
  if (!clear(blocksOf(game), line, deadEnds)) return 1;
  for (const BlockPair& pair : line) std::printf("%d %d\n", pair.a, pair.b);
  return 0;
}
