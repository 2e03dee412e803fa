#pragma once

#include <cstdint>

namespace polkano {

// Uniform values in [0, 1).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double next() = 0;
};

// splitmix64 with 53-bit results: small, fast and the same on every
// standard library, so a seed always gives the same deal.
class SplitMix64 final : public RandomSource {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  double next() override;
  uint64_t nextBits();

 private:
  uint64_t state_;
};

// floor(R x n) for a fresh R. R x n is never negative, so truncation is the
// floor (and much cheaper than calling floor).
inline int drawBelow(RandomSource& random, int n) { return static_cast<int>(random.next() * n); }

}  // namespace polkano
