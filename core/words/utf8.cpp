/*
 * Turns code points into UTF-8 and back, and joins strings. Decoding does not stop at a sequence
 * that fails its checks: it puts U+FFFD in its place and goes on.
 */
#include "words/utf8.h"

#include "catalogue/utf8Bytes.h"

namespace polkano::words {

std::string utf8(const Text& text) {
  std::string out;
  for (const char32_t c : text) appendUtf8(out, c);
  return out;
}

Text codePoints(std::string_view utf8) {
  Text out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3
                                     : lead >= 0xC2 && lead < 0xE0   ? 2
                                                                     : 0;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // Checked before the loop, so that a sequence cut short by the end of the text is not read
    // past it.
    bool valid = length > 0 && i + static_cast<size_t>(length) <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      // Each further byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are no characters.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (c < least[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)) valid = false;
    out += valid ? c : U'\uFFFD';
    // After a failure only one byte is passed, so E3 41 still yields its "A" after the U+FFFD.
    i += valid ? static_cast<size_t>(length) : 1;
  }
  return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view between) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += between;
    out += parts[i];
  }
  return out;
}

}  // namespace polkano::words
