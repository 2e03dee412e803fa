/*
 * Splits a count of seconds by integer division and writes the parts as digits, with a single
 * minus sign in front of a negative time.
 */
#include "windows/timeText.h"

#include <cstdlib>

namespace polkano {

HoursMinutesSeconds splitSeconds(int32_t t) {
  const int32_t totalMinutes = t / 60;
  return {static_cast<int>(totalMinutes / 60), static_cast<int>(totalMinutes % 60),
          static_cast<int>(t % 60)};
}

namespace {
void appendNumber(std::u32string& out, int value, int minDigits) {
  // Each nonzero part of a negative time is itself negative, so abs drops its sign: -65 splits
  // into 0, -1 and -5 and reads "-0:01:05".
  std::string digits = std::to_string(std::abs(value));
  while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
  for (char ch : digits) out.push_back(static_cast<char32_t>(ch));
}
}  // namespace

std::u32string timeText(int32_t t) {
  std::u32string out;
  // Negative times never come from the game's own clock; show them readably.
  if (t < 0) out.push_back(U'-');
  const HoursMinutesSeconds hms = splitSeconds(t);
  appendNumber(out, hms.hours, 1);
  out.push_back(U':');
  appendNumber(out, hms.minutes, 2);
  out.push_back(U':');
  appendNumber(out, hms.seconds, 2);
  return out;
}

}  // namespace polkano
