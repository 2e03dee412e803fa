#pragma once

#include <string>
#include <utility>

#include "records/ranking.h"

namespace polkano {

// A name as UTF-8, so that a failure prints readably.
inline std::string utf8(const std::u32string& text) {
  std::string out;
  auto unit = [&](char32_t bits) { out += static_cast<char>(bits); };
  for (char32_t c : text) {
    if (c < 0x80) {
      unit(c);
    } else if (c < 0x800) {
      unit(0xC0 | c >> 6);
      unit(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      unit(0xE0 | c >> 12);
      unit(0x80 | (c >> 6 & 0x3F));
      unit(0x80 | (c & 0x3F));
    } else {
      unit(0xF0 | c >> 18);
      unit(0x80 | (c >> 12 & 0x3F));
      unit(0x80 | (c >> 6 & 0x3F));
      unit(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// What the list shows of a slot: its time and its name, leaving aside the
// bytes it was read from.
using Shown = std::pair<int16_t, std::string>;

inline Shown shown(int16_t time, const std::u32string& name) { return {time, utf8(name)}; }
inline Shown shown(const RecordSlot& slot) { return shown(slot.time, slot.name); }

}  // namespace polkano
