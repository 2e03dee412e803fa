/*
 * Fills new own-best lists with free places and limits a win's time to 16 bits.
 */
#include "catalogue/runValues.h"

#include <algorithm>

namespace polkano {

ProgramValues::ProgramValues() {
  for (auto& ranks : ownBest) ranks.fill(kFreeTime);
}

int16_t WonGame::recordedTime() const {
  return static_cast<int16_t>(std::clamp<int32_t>(seconds, 0, INT16_MAX));
}

}  // namespace polkano
