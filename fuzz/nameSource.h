#pragma once

// Names that a player could type, or paste, drawn from fuzz input: each
// character first picks a family, so that the rare families (private use,
// surrogates, values beyond Unicode) turn up as often as plain text.

#include <fuzzer/FuzzedDataProvider.h>

#include <iterator>
#include <string>

namespace fuzzmodel {

inline char32_t nextChar(FuzzedDataProvider& in) {
  // Marks that need care: twins of other input methods and their targets,
  // best-fit traps (yen, overline), the replacement character, a BOM.
  static constexpr char32_t kMarks[] = {
      U'\u301C', U'\uFF5E', U'\u2212', U'\uFF0D', U'\u2014', U'\u2015', U'\u2016',
      U'\u2225', U'\u00A2', U'\uFFE0', U'\u00A3', U'\uFFE1', U'\u00AC', U'\uFFE2',
      U'\u00A5', U'\u203E', U'\\',     U'~',      U'\uFFFD', U'\uFEFF', U'\u3000',
      U' ',      U'?',      U'\u2116', U'\u2252', U'\u7E8A', U'\u2170', U'\uFFE4'};
  switch (in.ConsumeIntegralInRange<int>(0, 9)) {
    case 0: return in.ConsumeIntegralInRange<char32_t>(0x20, 0x7E);      // ASCII
    case 1: return in.ConsumeIntegralInRange<char32_t>(0x00, 0xFF);      // controls, Latin-1
    case 2: return in.ConsumeIntegralInRange<char32_t>(0x3000, 0x30FF);  // kana, punctuation
    case 3: return in.ConsumeIntegralInRange<char32_t>(0x4E00, 0x9FFF);  // ideographs
    case 4: return in.ConsumeIntegralInRange<char32_t>(0xFF00, 0xFFFF);  // full and half width
    case 5: return in.ConsumeIntegralInRange<char32_t>(0xE000, 0xF8FF);  // private use
    case 6: return kMarks[in.ConsumeIntegralInRange<size_t>(0, std::size(kMarks) - 1)];
    case 7: return in.ConsumeIntegralInRange<char32_t>(0x0000, 0xFFFF);  // any BMP, surrogates too
    case 8: return in.ConsumeIntegralInRange<char32_t>(0x1F000, 0x2FFFF);  // emoji, rare ideographs
    default: return in.ConsumeIntegral<char32_t>();  // anything, beyond Unicode too
  }
}

// Up to maxLength characters; longer than a field holds, so cutting is tried.
inline std::u32string nextName(FuzzedDataProvider& in, size_t maxLength) {
  std::u32string name(in.ConsumeIntegralInRange<size_t>(0, maxLength), U'\0');
  for (char32_t& ch : name) ch = nextChar(in);
  return name;
}

}  // namespace fuzzmodel
