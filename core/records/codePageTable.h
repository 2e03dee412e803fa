#pragma once

// Code page 932 from a table, where the platform has no converter of its own
// (WebAssembly). The table was made once from ICU's converter by
// tools/makeCodePageTable and gives the same answers as it for every character
// and every byte sequence that CodePage932 takes.

#include <string>
#include <string_view>

namespace polkano::codePageTable {

// As CodePage932::encode and CodePage932::decode.
std::string encode(char32_t ch);
std::u32string decode(std::string_view bytes);

}  // namespace polkano::codePageTable
