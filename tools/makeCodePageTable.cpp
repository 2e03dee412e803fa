// Writes records/codePageTable.inc, the table of code page 932 for platforms
// without a converter of their own, from ICU's converter as the game uses it
// on Linux: every character it encodes and every byte sequence it decodes.
// Usage: makeCodePageTable OUTPUT
// Fails without writing when ICU gives an answer the table cannot hold.

#include <unicode/uvernum.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "records/codePage.h"

namespace {

using polkano::CodePage932;

constexpr char16_t kNone = 0xFFFF;

[[noreturn]] void fail(const char* what, unsigned key) {
  std::fprintf(stderr, "makeCodePageTable: %s at %X\n", what, key);
  std::exit(1);
}

std::string hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

// The one character of the Basic Multilingual Plane that bytes hold, or kNone.
char16_t decoded(CodePage932& codePage, const std::string& bytes, unsigned key) {
  const std::u32string text = codePage.decode(bytes);
  if (text.empty()) return kNone;
  if (text.size() != 1 || text[0] >= kNone) fail("not one character of the BMP", key);
  return static_cast<char16_t>(text[0]);
}

// Values of a C++ array, twelve a line.
void writeRow(std::ofstream& out, const std::string& indent, const std::u16string& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    out << (i % 12 == 0 ? indent : " ") << hex4(values[i]) << ',';
    if (i % 12 == 11 || i + 1 == values.size()) out << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makeCodePageTable OUTPUT\n");
    return 2;
  }
  CodePage932 codePage;
  if (!codePage.isValid()) fail("ICU has no converter windows-31j", 0);

  std::u16string singles;
  for (unsigned b = 0; b < 0x100; ++b)
    singles += decoded(codePage, std::string(1, static_cast<char>(b)), b);

  std::vector<std::pair<unsigned, std::u16string>> rows;  // lead byte, its characters
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    rows.push_back({lead, {}});
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
      rows.back().second +=
          decoded(codePage, {static_cast<char>(lead), static_cast<char>(trail)}, lead << 8 | trail);
  }

  std::string encodings;
  int encodingCount = 0;
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    const std::string bytes = codePage.encode(ch);
    if (bytes.empty()) continue;
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (ch >= kNone || bytes.size() > 2 || (bytes.size() == 2 && first < 0x81))
      fail("bytes the table cannot hold", ch);
    const unsigned value =
        bytes.size() == 1 ? first : first << 8 | static_cast<unsigned char>(bytes[1]);
    encodings += (encodingCount % 5 == 0 ? "\n    {" : " {") + hex4(ch) + ", " + hex4(value) + "},";
    ++encodingCount;
  }

  std::ofstream out(argv[1], std::ios::binary);
  out << "// Code page 932 as ICU " U_ICU_VERSION
         " converts it (\"windows-31j\"), written by\n"
         "// tools/makeCodePageTable; not to be edited by hand.\n\n"
         "constexpr char16_t kSingleBytes[0x100] = {\n";
  writeRow(out, "    ", singles);
  out << "};\n\nconstexpr char16_t kDoubleBytes[60][kTrailCount] = {\n";
  for (const auto& [lead, characters] : rows) {
    out << "    {  // " << hex4(lead).substr(4) << "\n";
    writeRow(out, "        ", characters);
    out << "    },\n";
  }
  out << "};\n\nconstexpr Encoding kEncodings[] = {" << encodings << "\n};\n";
  out.close();
  if (!out) fail("cannot write the table", 0);
  return 0;
}
