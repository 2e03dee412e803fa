#pragma once

#include <cstdint>
#include <string>

namespace polkano::words {

struct HoursMinutesSeconds {
  int hours;
  int minutes;
  int seconds;
};

// Seconds to hours, minutes and seconds; division truncates toward zero.
HoursMinutesSeconds splitSeconds(int32_t t);

// "h:mm:ss": hours without a leading zero, 65 -> "0:01:05".
std::string timeText(int32_t t);

// The clock button's caption: "Time: 0:01:05".
std::string clockText(int32_t t);

}  // namespace polkano::words
