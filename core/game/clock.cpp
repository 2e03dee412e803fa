#include "game/clock.h"

#include <cmath>
#include <cstdint>

namespace polkano {

int32_t roundHalfEven(double x) {
  const double lower = std::floor(x);
  const double fraction = x - lower;
  double result = lower;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) result = lower + 1.0;
  // Clamp so that a nonsense clock value can never overflow the conversion.
  if (result >= 2147483647.0) return INT32_MAX;
  if (result <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(result);
}

}  // namespace polkano
