#pragma once

#include <array>
#include <cstdint>

#include "catalogue/levels.h"

namespace polkano {

// A time of this many seconds marks a free place in a time list, so any
// time up to and including it can enter an empty list.
constexpr int16_t kFreeTime = 3600;

constexpr int kOwnBestRanks = 3;

// A game just won, as the game core tells it and the score list enters it.
struct WonGame {
  int category = -1;     // of the level and form it was won at; negative at the practice level
  int32_t seconds = 0;   // the clock's last reading
  bool hintUsed = false;
  // The time as the records keep it, in 16 bits: a longer game saturates
  // (and so can enter no list).
  int16_t recordedTime() const;
  bool operator==(const WonGame&) const = default;
};

// The player's own best times of this run: [category][rank].
using OwnBestTimes = std::array<std::array<int16_t, kOwnBestRanks>, kCategoryCount>;

// The values that the windows and the game core share for a whole run.
// Exactly one instance lives in the program; tests make their own.
struct ProgramValues {
  int16_t level = 2;        // 1 練習, 2 初級, 3 中級, 4 上級
  int16_t exprForm = 0;     // index of the form menu item, 0..4
  OwnBestTimes ownBest;     // entered by the score list

  ProgramValues();
};

}  // namespace polkano
