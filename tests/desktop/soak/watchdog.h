#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace polkano::soak {

// Fails the run instead of hanging it when no step ends for a long time: a
// modal window nobody answers, or a handler that never returns.
class Watchdog {
 public:
  explicit Watchdog(uint64_t seed)
      : seed_(seed), thread_([this](std::stop_token stop) { watch(stop); }) {}
  void stepDone(int step) { step_.store(step); }

 private:
  void watch(std::stop_token stop) {
    using namespace std::chrono;
    int last = -1;
    auto since = steady_clock::now();
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(milliseconds(100));
      const int now = step_.load();
      if (now != last) {
        last = now;
        since = steady_clock::now();
      } else if (steady_clock::now() - since > seconds(30)) {
        std::fprintf(stderr, "soak: seed %llu: step %d has not ended after 30 s\n",
                     static_cast<unsigned long long>(seed_), now + 1);
        std::fflush(stderr);
        std::abort();
      }
    }
  }

  uint64_t seed_;
  std::atomic<int> step_{0};
  std::jthread thread_;  // last: it reads the members above
};

}  // namespace polkano::soak
