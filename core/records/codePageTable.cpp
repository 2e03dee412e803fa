#include "records/codePageTable.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace polkano::codePageTable {

namespace {

// What the generated table holds: kSingleBytes (the character of each single
// byte), kDoubleBytes (of each lead byte, 81-9F then E0-FC, before each trail
// byte 40-FC) and kEncodings (the bytes of each character, one byte when
// below 100, sorted by character). Every character is in the Basic
// Multilingual Plane; U+FFFF, no character, marks bytes that hold none.
struct Encoding {
  char16_t ch;
  uint16_t bytes;
};
constexpr char16_t kNone = 0xFFFF;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kTrailCount = 0xFC - kFirstTrail + 1;

#include "records/codePageTable.inc"

// The row of a lead byte in kDoubleBytes, or -1.
int leadRow(unsigned char b) {
  if (b >= 0x81 && b <= 0x9F) return b - 0x81;
  if (b >= 0xE0 && b <= 0xFC) return b - 0xE0 + (0x9F - 0x81 + 1);
  return -1;
}

}  // namespace

std::string encode(char32_t ch) {
  const auto found = std::lower_bound(std::begin(kEncodings), std::end(kEncodings), ch,
                                      [](const Encoding& e, char32_t c) { return e.ch < c; });
  if (found == std::end(kEncodings) || found->ch != ch) return {};
  if (found->bytes < 0x100) return std::string(1, static_cast<char>(found->bytes));
  return {static_cast<char>(found->bytes >> 8), static_cast<char>(found->bytes & 0xFF)};
}

std::u32string decode(std::string_view bytes) {
  if (bytes.empty()) return {};
  char16_t ch = kNone;
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1) ch = kSingleBytes[first];
  if (bytes.size() == 2) {
    const int row = leadRow(first);
    const unsigned trail = static_cast<unsigned char>(bytes[1]);
    if (row >= 0 && trail >= kFirstTrail && trail - kFirstTrail < kTrailCount)
      ch = kDoubleBytes[row][trail - kFirstTrail];
  }
  return ch == kNone ? std::u32string() : std::u32string(1, ch);
}

}  // namespace polkano::codePageTable
