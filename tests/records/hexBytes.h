/*
 * Turns hex text into bytes and back for the record tests; what hexOf writes with its default
 * blanks, hex reads back to the same bytes.
 */
#pragma once

#include <string>
#include <string_view>

namespace polkano {

// Bytes written as hex digits, with blanks between where wanted, and back.
inline std::string hex(std::string_view digits) {
  auto value = [](char d) { return d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10; };
  std::string bytes;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] == ' ') continue;
    // Blanks may stand only between pairs, since the second digit is taken without a look.
    bytes += static_cast<char>(value(digits[i]) << 4 | value(digits[i + 1]));
    ++i;
  }
  return bytes;
}

inline std::string hexOf(std::string_view bytes, std::string_view between = " ") {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char b : bytes) {
    if (!out.empty()) out += between;
    // Unsigned first, or a byte from 0x80 up could give a negative index.
    out += kDigits[static_cast<unsigned char>(b) >> 4];
    out += kDigits[static_cast<unsigned char>(b) & 0xF];
  }
  return out;
}

}  // namespace polkano
