#pragma once

// A second, independent account of what the record file does to names and records, for
// the fuzz targets to hold the real code against. Code page 932 comes from
// the C library's iconv here, not from the ICU converter the game uses; the
// two agree on every character that survives a round trip, so any difference
// is a fault of the rules built on top of the converter.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/ranking.h"

// Fails the fuzz run with a message: libFuzzer keeps the input that did it.
#define FUZZ_CHECK(cond, ...)                                                 \
  do {                                                                        \
    if (!(cond)) {                                                            \
      std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      std::fprintf(stderr, __VA_ARGS__);                                      \
      std::fputc('\n', stderr);                                               \
      std::abort();                                                           \
    }                                                                         \
  } while (false)

namespace fuzzmodel {

// Stands in an expected name for a control byte of the file. Code page 932
// leaves those bytes to the system, and ICU's table puts 1A, 1C and 7F in
// another order than the C library's; the game drops controls from names
// anyway. It matches any control character or "?".
constexpr char32_t kAnyControl = 0xFFFFFFFF;

bool isControl(char32_t ch);

// The ten bytes a name is saved as: its first ten characters that are no
// control, the marks of other input methods taken as their code page twins,
// each character in code page 932 or "?" when the code page cannot give it
// back, stopped where a character does not fit, padded with space bytes.
std::string expectedField(const std::u32string& name);

// A slot read from the file that still holds the name its bytes read as:
// those bytes are written back as they are.
bool keptField(const polkano::RecordSlot& slot);

// The 900 bytes of the 75 records of table: a kept field as it was read,
// every other name an expectedField; times as they are, little-endian.
std::string expectedRecords(const polkano::RecordSlots& table);

// Aborts unless the records first to first + count - 1 (from 0) of bytes
// are those of expectedRecords(table), naming the first record that differs.
void checkRecords(const polkano::RecordSlots& table, std::string_view bytes, int first = 0,
                  int count = polkano::kSlotCount);

// The name that reading a field shows (at most ten bytes are looked at).
std::u32string expectedName(std::string_view field);

// actual against a result of expectedName.
bool sameName(const std::u32string& actual, const std::u32string& expected);

// For the messages of FUZZ_CHECK.
std::string hexOf(std::string_view bytes);
std::string codePoints(const std::u32string& text);

}  // namespace fuzzmodel
