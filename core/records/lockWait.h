#pragma once

// How a platform file waits for a lock that another copy of the game holds.

#include <algorithm>
#include <chrono>
#include <thread>

namespace polkano::native {

enum class LockTry { Taken, Busy, Failed };

// Calls attempt until it takes the lock or fails, or timeoutMs have passed;
// true once it took it. The pauses start short and grow: a holder keeps the
// lock for one read and one write of a kilobyte.
template <typename Attempt>
bool waitForLock(int timeoutMs, Attempt attempt) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    const LockTry result = attempt();
    if (result != LockTry::Busy) return result == LockTry::Taken;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(8000));
  }
}

}  // namespace polkano::native
