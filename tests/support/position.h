#pragma once

// Positions for tests, written as text: one string per column, the codes of
// its blocks from row 0 up, separated by blanks.

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"

namespace polkano::testing {

// The text of a code in the positions built here: "F3" for +3, "E3" for -3,
// so that a test can follow each block.
inline Text label(int code) {
  const std::string s = (code > 0 ? "F" : "E") + std::to_string(code > 0 ? code : -code);
  return Text(s.begin(), s.end());
}

// position(3, {"1 2 -1", "-2 3", "-3"}): rowCount 3 with three columns; the
// fourth is empty. Every pair carries its labels as texts. The pick, the hint,
// the history and the clock's origin are set on the result where needed.
inline Position position(int rowCount, const std::vector<std::string_view>& columns) {
  if (columns.size() > static_cast<size_t>(kPlayColumns))
    throw std::invalid_argument("more than four columns");
  Position p;
  p.rowCount = rowCount;
  size_t c = 0;
  for (std::string_view column : columns) {
    std::istringstream in{std::string(column)};
    for (int code; in >> code;) p.columns[c].push_back(static_cast<int16_t>(code));
    if (!in.eof()) throw std::invalid_argument("not a column of codes: " + std::string(column));
    ++c;
  }
  for (int j = 1; j <= kMaxRows; ++j) p.pairText[static_cast<size_t>(j)] = {label(j), label(-j)};
  return p;
}

// The game's play area in the same writing, empty columns on the right left out.
inline std::vector<std::string> boardText(const Game& game) {
  std::vector<std::string> out;
  for (int c = 0; c < kPlayColumns; ++c) {
    std::string column;
    for (int r = 0; r < game.rowCount() && game.cell(c, r).code != EMPTY; ++r)
      column += (column.empty() ? "" : " ") + std::to_string(game.cell(c, r).code);
    out.push_back(column);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

}  // namespace polkano::testing
