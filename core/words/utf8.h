#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/board.h"

namespace polkano::words {

// A game text (code points) as UTF-8.
std::string utf8(const Text& text);
// UTF-8 as code points; a byte that starts no valid sequence reads as U+FFFD.
Text codePoints(std::string_view utf8);

// The parts with this between each two; empty parts count as parts.
std::string join(const std::vector<std::string>& parts, std::string_view between);

}  // namespace polkano::words
