#pragma once

// Code page 932 one character at a time, through the platform's own
// converter where there is one. Every platform gives the same answers: a
// character the code page lacks has no bytes, and bytes that are no
// character of it give no text.

#include <memory>
#include <string>
#include <string_view>

namespace polkano {

class CodePage932 {
 public:
  CodePage932();
  ~CodePage932();
  CodePage932(const CodePage932&) = delete;
  CodePage932& operator=(const CodePage932&) = delete;

  // False where the platform has no converter (then only ASCII is known).
  bool isValid() const;
  // The bytes of one character (a code point, never a surrogate), or empty
  // when the code page has none.
  std::string encode(char32_t ch);
  // The character held by the bytes of one character (one byte, or a lead
  // byte and a trail byte from 40 to FC), or empty when they hold none.
  std::u32string decode(std::string_view bytes);

 private:
  struct Converters;
  std::unique_ptr<Converters> converters_;
};

}  // namespace polkano
