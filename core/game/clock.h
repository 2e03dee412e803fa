#pragma once

#include <chrono>
#include <cstdint>

namespace polkano {

// Seconds with their fraction, from a fixed but arbitrary origin.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double seconds() = 0;
};

// Monotonic: a game across midnight or a change of the system time still
// measures right.
class SteadyClock final : public Clock {
 public:
  double seconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

// Nearest whole number; an exact half goes to the even neighbour.
int32_t roundHalfEven(double x);

}  // namespace polkano
