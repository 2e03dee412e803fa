// The core on its own, for measuring it on each platform: deals 上級 boards
// from seeds 1 .. N (1,000 unless given) and prints how long the deals took
// and their digest, which must be the same everywhere.
// Usage: core_deals [N]

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "deals.h"

int main(int argc, char* argv[]) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (count <= 0) return 2;
  const auto start = std::chrono::steady_clock::now();
  const uint64_t digest = polkano::testing::dealsDigest(4, 1, count);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("%d deals of 上級 in %.1f ms, digest %016" PRIx64 "\n", count, took.count(), digest);
}
