/*
 * Splits a count of seconds by whole division and writes the parts as clock text, with minutes and
 * seconds padded to two digits.
 */
#include "words/timeText.h"

#include <cstdlib>

namespace polkano::words {

HoursMinutesSeconds splitSeconds(int32_t t) {
  const int32_t totalMinutes = t / 60;
  return {static_cast<int>(totalMinutes / 60), static_cast<int>(totalMinutes % 60),
          static_cast<int>(t % 60)};
}

namespace {
void appendNumber(std::string& out, int value, size_t minDigits) {
  // For a negative time no part is above zero, and timeText has already written the one minus, so
  // each part drops its sign: -65 splits into 0, -1, -5 and reads "-0:01:05".
  const std::string digits = std::to_string(std::abs(value));
  if (digits.size() < minDigits) out.append(minDigits - digits.size(), '0');
  out += digits;
}
}  // namespace

std::string timeText(int32_t t) {
  std::string out;
  // Negative times never come from the game's own clock; show them readably.
  if (t < 0) out += '-';
  const HoursMinutesSeconds hms = splitSeconds(t);
  appendNumber(out, hms.hours, 1);
  out += ':';
  appendNumber(out, hms.minutes, 2);
  out += ':';
  appendNumber(out, hms.seconds, 2);
  return out;
}

std::string clockText(int32_t t) { return "Time: " + timeText(t); }

}  // namespace polkano::words
