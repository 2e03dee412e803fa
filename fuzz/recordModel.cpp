/*
 * Works out, apart from the game's own code, which bytes a table of records should take in the
 * file and which name a stored field should read as. Names go out through expectedField, one
 * character at a time with a round-trip test, and come back through expectedName. keptField joins
 * the two directions: it decides whether a slot's stored bytes or a fresh encoding count.
 */
#include "recordModel.h"

#include <iconv.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace fuzzmodel {

namespace {

constexpr size_t kFieldSize = 10;
constexpr size_t kRecordSize = 12;
constexpr size_t kNameLength = 10;

// One converter each way for the whole run; iconv keeps no state between
// characters of a stateless code page once it is reset.
iconv_t converter(const char* to, const char* from) {
  const iconv_t cd = iconv_open(to, from);
  FUZZ_CHECK(cd != reinterpret_cast<iconv_t>(-1), "iconv has no %s to %s", from, to);
  return cd;
}

// Converts all of in, or nothing: a partial or refused conversion is no answer.
std::optional<std::string> convert(iconv_t cd, std::string_view in) {
  // The descriptor outlives each call, so this reset clears whatever an earlier refused input left
  // behind.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char out[32];
  char* outPtr = out;
  size_t outLeft = sizeof out;
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  // A positive return counts irreversible conversions and is let through here; the read-back in
  // expectedField catches those.
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
    return std::nullopt;
  return std::string(out, static_cast<size_t>(outPtr - out));
}

// Bytes of ch in code page 932, when the code page has it.
std::optional<std::string> toCodePage(char32_t ch) {
  static const iconv_t cd = converter("CP932", "UTF-32LE");
  const char bytes[4] = {static_cast<char>(ch & 0xFF), static_cast<char>((ch >> 8) & 0xFF),
                         static_cast<char>((ch >> 16) & 0xFF), static_cast<char>(ch >> 24)};
  std::optional<std::string> out = convert(cd, std::string_view(bytes, 4));
  // The C library silently swallows some characters (the tag characters).
  if (out && out->empty()) return std::nullopt;
  return out;
}

// The one character that bytes stand for, when they stand for one.
std::optional<char32_t> fromCodePage(std::string_view bytes) {
  static const iconv_t cd = converter("UTF-32LE", "CP932");
  const std::optional<std::string> out = convert(cd, bytes);
  // UTF-32 spends four bytes on each character, so any other length means none or several. 82 A0
  // gives 42 30 00 00, which is put together as U+3042.
  if (!out || out->size() != 4) return std::nullopt;
  const auto b = [&](int i) {
    return static_cast<char32_t>(static_cast<unsigned char>((*out)[i]));
  };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// Marks that input methods of other systems give where code page 932 has a
// character of the same look.
char32_t twin(char32_t ch) {
  switch (ch) {
    case U'\u301C': return U'\uFF5E';
    case U'\u2212': return U'\uFF0D';
    case U'\u2014': return U'\u2015';
    case U'\u2016': return U'\u2225';
    case U'\u00A2': return U'\uFFE0';
    case U'\u00A3': return U'\uFFE1';
    case U'\u00AC': return U'\uFFE2';
    default: return ch;
  }
}

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

}  // namespace

bool isControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F); }

// The ten-character limit is applied before any encoding, so a character that later becomes "?"
// still uses up a place, while a control uses none.
std::string expectedField(const std::u32string& name) {
  std::u32string kept;
  for (char32_t ch : name) {
    if (isControl(ch)) continue;
    kept.push_back(twin(ch));
    if (kept.size() == kNameLength) break;
  }
  std::string field;
  for (char32_t ch : kept) {
    std::optional<std::string> bytes = toCodePage(ch);
    // A best-fit mapping that reads back as another character is no mapping.
    if (!bytes || fromCodePage(*bytes) != ch) bytes = "?";
    // Stopping, rather than skipping, keeps a later one-byte character from moving up. One letter
    // and five two-byte characters take 1 + 4 x 2 = 9 bytes; the fifth would make 11, so the field
    // ends there and gets one space.
    if (field.size() + bytes->size() > kFieldSize) break;
    field += *bytes;
  }
  field.append(kFieldSize - field.size(), ' ');
  return field;
}

// A field of "AB", a zero byte and leftovers reads as "AB"; while the slot's name is still that,
// the leftovers stay, where expectedField would put spaces. A changed name no longer matches and
// is encoded anew.
bool keptField(const polkano::RecordSlot& slot) {
  if (!slot.storedName) return false;
  const std::string_view stored(slot.storedName->data(), kFieldSize);
  return sameName(slot.name, expectedName(stored));
}

std::string expectedRecords(const polkano::RecordSlots& table) {
  std::string bytes;
  for (const polkano::RecordSlot& slot : table) {
    bytes += keptField(slot) ? std::string(slot.storedName->data(), kFieldSize)
                             : expectedField(slot.name);
    // Unsigned, so that shifting a negative time brings in no sign bits: 3600 is 0E10 and goes out
    // as 10 0E, -1 as FF FF.
    const auto time = static_cast<uint16_t>(slot.time);
    bytes.push_back(static_cast<char>(time & 0xFF));
    bytes.push_back(static_cast<char>(time >> 8));
  }
  return bytes;
}

void checkRecords(const polkano::RecordSlots& table, std::string_view bytes, int first, int count) {
  const std::string expected = expectedRecords(table);
  // bytes may be longer, since a tail can follow the records, but must hold the full table even if
  // few records are compared.
  FUZZ_CHECK(bytes.size() >= expected.size(), "only %zu bytes", bytes.size());
  for (size_t at = first * kRecordSize; at < (first + count) * kRecordSize; at += kRecordSize) {
    const std::string_view record = bytes.substr(at, kRecordSize);
    const std::string_view want = std::string_view(expected).substr(at, kRecordSize);
    FUZZ_CHECK(record == want, "record %zu of %s: %s, expected %s", at / kRecordSize + 1,
               codePoints(table[at / kRecordSize].name).c_str(), hexOf(record).c_str(),
               hexOf(want).c_str());
  }
}

std::u32string expectedName(std::string_view field) {
  field = field.substr(0, kFieldSize);
  field = field.substr(0, field.find('\0'));
  std::u32string name;
  for (size_t i = 0; i < field.size();) {
    const auto b = static_cast<unsigned char>(field[i]);
    if (isLeadByte(b)) {
      if (i + 1 == field.size()) break;  // the rest of the character was cut off
      // A lead byte with a wrong successor falls through and is read alone as "?", and the
      // successor is then read on its own. A well-formed pair that the code page lacks takes both
      // bytes for one "?".
      if (isTrailByte(static_cast<unsigned char>(field[i + 1]))) {
        name.push_back(fromCodePage(std::string_view(field.data() + i, 2)).value_or(U'?'));
        i += 2;
        continue;
      }
    }
    if (b < 0x20 || b == 0x7F) {
      name.push_back(kAnyControl);
    } else {
      const std::optional<char32_t> ch = fromCodePage(std::string_view(field.data() + i, 1));
      name.push_back(ch.value_or(U'?'));
    }
    ++i;
  }
  return name;
}

bool sameName(const std::u32string& actual, const std::u32string& expected) {
  if (actual.size() != expected.size()) return false;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (expected[i] == kAnyControl ? !(isControl(actual[i]) || actual[i] == U'?')
                                   : actual[i] != expected[i])
      return false;
  }
  return true;
}

std::string hexOf(std::string_view bytes) {
  std::string out;
  // A space, two digits and the closing zero fill this exactly.
  char one[4];
  for (const char b : bytes) {
    std::snprintf(one, sizeof one, out.empty() ? "%02x" : " %02x", static_cast<unsigned char>(b));
    out += one;
  }
  return out;
}

std::string codePoints(const std::u32string& text) {
  std::string out;
  char one[16];
  for (char32_t ch : text) {
    std::snprintf(one, sizeof one, "U+%04X ", static_cast<unsigned>(ch));
    out += one;
  }
  return out.empty() ? "(empty)" : out;
}

}  // namespace fuzzmodel
