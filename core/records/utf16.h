#pragma once

// UTF-16, as the platforms' converters take and give it, for one character
// at a time.

#include <string>
#include <string_view>

namespace polkano {

// The code units of a code point (never a surrogate).
inline std::u16string toUtf16(char32_t ch) {
  if (ch < 0x10000) return std::u16string(1, static_cast<char16_t>(ch));
  ch -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (ch >> 10)), static_cast<char16_t>(0xDC00 + (ch & 0x3FF))};
}

// The code points of units; a surrogate without its other half stays a unit.
inline std::u32string fromUtf16(std::u16string_view units) {
  std::u32string text;
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    const char32_t next = i + 1 < units.size() ? units[i + 1] : 0;
    if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
      text.push_back(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
      ++i;
    } else {
      text.push_back(unit);
    }
  }
  return text;
}

}  // namespace polkano
