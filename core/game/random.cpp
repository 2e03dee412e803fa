/*
 * Scrambles a stepped 64-bit counter into draws the seed fixes.
 */
#include "game/random.h"

namespace polkano {

uint64_t SplitMix64::nextBits() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The 53 bits kept fit a double exactly, so rounding never yields 1.
double SplitMix64::next() { return static_cast<double>(nextBits() >> 11) * 0x1.0p-53; }

}  // namespace polkano
