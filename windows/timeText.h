#pragma once

#include <cstdint>
#include <string>

namespace polkano {

struct HoursMinutesSeconds {
  int hours;
  int minutes;
  int seconds;
};

// Seconds to hours, minutes and seconds; division truncates toward zero.
HoursMinutesSeconds splitSeconds(int32_t t);

// "h:mm:ss": hours without a leading zero, 65 -> "0:01:05".
std::u32string timeText(int32_t t);

}  // namespace polkano
