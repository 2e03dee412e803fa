#pragma once

// Deals of seeded games, reduced to one number. It must be the same on every
// platform and build: the deal draws from the game's own random numbers and
// computes with integers and IEEE doubles only.

#include <cstdint>

#include "game/game.h"
#include "game/random.h"
#include "silentView.h"

namespace polkano::testing {

class StoppedClock final : public Clock {
 public:
  double seconds() override { return 0.0; }
};

// FNV-1a over the codes and texts of every cell, borders included, of the
// boards dealt at the level from seeds first .. first + count - 1.
inline uint64_t dealsDigest(int level, uint64_t first, int count) {
  uint64_t digest = 0xcbf29ce484222325u;
  auto add = [&](uint64_t value) { digest = (digest ^ value) * 0x100000001b3u; };
  for (uint64_t seed = first; seed < first + static_cast<uint64_t>(count); ++seed) {
    ProgramValues values;
    SplitMix64 random(seed);
    StoppedClock clock;
    SilentView view;
    Game game(values, random, clock, view);
    if (!game.selectLevel(level)) game.dealNewGame();
    for (int c = 0; c < kGridColumns; ++c)
      for (int r = -1; r <= kMaxRows; ++r) {
        const Cell& cell = game.cell(c, r);
        add(static_cast<uint16_t>(cell.code));
        for (char32_t ch : cell.text) add(ch);
      }
  }
  return digest;
}

}  // namespace polkano::testing
