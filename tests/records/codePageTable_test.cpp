// The table that WebAssembly uses against ICU's converter, the code page of
// the Linux game: the same answer for every character and for every byte
// sequence a name can hold.

#include <gtest/gtest.h>

#include "hexBytes.h"
#include "records/codePage.h"
#include "records/codePageTable.h"
#include "slots.h"

namespace polkano {
namespace {

class CodePageTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(icu.isValid()) << "ICU has no converter windows-31j"; }

  // Stops at the first few differences, each with its bytes, not at thousands.
  void expectSameDecode(std::string_view bytes) {
    const std::u32string want = icu.decode(bytes);
    const std::u32string got = codePageTable::decode(bytes);
    if (got == want) return;
    ADD_FAILURE() << "bytes " << hexOf(bytes) << ": ICU \"" << utf8(want) << "\", table \""
                  << utf8(got) << '"';
    ASSERT_LT(++differences, 10);
  }

  CodePage932 icu;
  int differences = 0;
};

TEST_F(CodePageTable, EncodesEveryCharacterAsIcu) {
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    const std::string want = icu.encode(ch);
    const std::string got = codePageTable::encode(ch);
    if (got == want) continue;
    ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(ch) << ": ICU \"" << hexOf(want)
                  << "\", table \"" << hexOf(got) << '"';
    ASSERT_LT(++differences, 10);
  }
}

TEST_F(CodePageTable, DecodesEveryByteAndPairAsIcu) {
  for (unsigned b = 0; b < 0x100; ++b) {
    ASSERT_NO_FATAL_FAILURE(expectSameDecode(std::string(1, static_cast<char>(b))));
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (lead > 0x9F && lead < 0xE0) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      ASSERT_NO_FATAL_FAILURE(expectSameDecode(std::string_view(pair, 2)));
    }
}

}  // namespace
}  // namespace polkano
