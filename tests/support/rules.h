#pragma once

// The rules of play as a player sees them, written once for the tests that
// check the game against them (the random play of the core and the window
// soak): which blocks may go together and what the board looks like after.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"

namespace polkano::testing {

// A block as the player knows it: its code and text, and the expansion it
// stands for. An expanded block is its own expansion; a factored block's is
// the text the deal showed on the expanded blocks of its product.
struct Block {
  int16_t code = 0;
  Text text;
  Text expansion;
  bool factored() const { return code > 0; }
  bool operator==(const Block&) const = default;
};

// The blocks of each column from row 0 up. Together with the invariants (no
// gaps, empty columns on the right) this is the position.
using Blocks = std::array<std::vector<Block>, kPlayColumns>;

inline Blocks blocksOf(const Game& game) {
  std::map<int, Text> dealtText;
  walkPlayArea(game.rowCount(), [&](int c, int r) {
    const Cell& dealt = game.dealtCell(c, r);
    if (dealt.code != EMPTY) dealtText[dealt.code] = dealt.text;
  });
  Blocks out;
  walkPlayArea(game.rowCount(), [&](int column, int row) {
    const Cell& cell = game.cell(column, row);
    if (cell.code == EMPTY) return;
    out[static_cast<size_t>(column)].push_back(
        {cell.code, cell.text, cell.code > 0 ? dealtText[-cell.code] : cell.text});
  });
  return out;
}

inline bool isCleared(const Blocks& blocks) {
  return std::all_of(blocks.begin(), blocks.end(), [](const auto& column) { return column.empty(); });
}

// The block at a block index, or nullptr.
inline const Block* blockAt(const Blocks& blocks, int index) {
  const int column = columnOf(index), row = rowOf(index);
  if (index < 0 || column >= kPlayColumns) return nullptr;
  const auto& col = blocks[static_cast<size_t>(column)];
  return static_cast<size_t>(row) < col.size() ? &col[static_cast<size_t>(row)] : nullptr;
}

// Whether the player may remove the blocks a and b (block indexes): a
// factored block and an expanded block of the same expansion, in one column,
// in one row, or diagonal neighbours.
inline bool removable(const Blocks& blocks, int a, int b) {
  const Block* x = blockAt(blocks, a);
  const Block* y = blockAt(blocks, b);
  const int dc = std::abs(columnOf(a) - columnOf(b)), dr = std::abs(rowOf(a) - rowOf(b));
  const bool inLine = dc == 0 || dr == 0 || (dc == 1 && dr == 1);
  return a != b && x && y && inLine && x->factored() != y->factored() &&
         !x->expansion.empty() && x->expansion == y->expansion;
}

inline std::vector<BlockPair> removablePairs(const Blocks& blocks) {
  std::vector<int> indexes;
  for (int c = 0; c < kPlayColumns; ++c)
    for (size_t r = 0; r < blocks[static_cast<size_t>(c)].size(); ++r)
      indexes.push_back(blockIndex(c, static_cast<int>(r)));
  std::vector<BlockPair> out;
  for (size_t i = 0; i < indexes.size(); ++i)
    for (size_t j = i + 1; j < indexes.size(); ++j)
      if (removable(blocks, indexes[i], indexes[j])) out.push_back({indexes[i], indexes[j]});
  return out;
}

// The position after removing blocks a and b: the blocks above fall, empty
// columns close up from the right.
inline Blocks afterRemoval(Blocks blocks, int a, int b) {
  if (columnOf(a) == columnOf(b) && rowOf(a) < rowOf(b)) std::swap(a, b);  // upper one first
  for (int index : {a, b}) {
    auto& column = blocks[static_cast<size_t>(columnOf(index))];
    column.erase(column.begin() + rowOf(index));
  }
  Blocks out;
  size_t k = 0;
  for (auto& column : blocks)
    if (!column.empty()) out[k++] = std::move(column);
  return out;
}

inline std::string describe(const Blocks& blocks) {
  std::string out = "[";
  for (size_t c = 0; c < blocks.size(); ++c) {
    if (c > 0) out += " | ";
    for (size_t r = 0; r < blocks[c].size(); ++r)
      out += (r > 0 ? " " : "") + std::to_string(blocks[c][r].code);
  }
  return out + "]";
}

// A line of removals from blocks to a position where reached holds, depth
// first, remembering positions that lead nowhere; nothing when none does.
template <typename Goal>
std::optional<std::vector<BlockPair>> lineTo(const Blocks& blocks, Goal reached) {
  std::set<std::string> nowhere;
  std::vector<BlockPair> line;
  auto search = [&](auto& self, const Blocks& here) -> bool {
    if (reached(here)) return true;
    if (!nowhere.insert(describe(here)).second) return false;
    for (const BlockPair& pair : removablePairs(here)) {
      line.push_back(pair);
      if (self(self, afterRemoval(here, pair.a, pair.b))) return true;
      line.pop_back();
    }
    return false;
  };
  if (!search(search, blocks)) return std::nullopt;
  return line;
}

// What must hold of every position that play reached from a deal; one line
// for each fault found.
inline std::vector<std::string> invariantFaults(const Game& game) {
  std::vector<std::string> faults;
  auto at = [](int c, int r) { return "(" + std::to_string(c) + ", " + std::to_string(r) + ")"; };
  const int rows = game.rowCount();
  std::map<int, Text> dealtText;
  walkPlayArea(rows, [&](int c, int r) { dealtText[game.dealtCell(c, r).code] = game.dealtCell(c, r).text; });
  // Every expansion keeps as many factored blocks as expanded ones, whichever
  // pairs of the same expansion were taken together.
  std::map<Text, int> balance;
  bool emptyColumnSeen = false;
  for (int c = 0; c < kPlayColumns; ++c) {
    const bool empty = game.cell(c, 0).code == EMPTY;
    if (emptyColumnSeen && !empty) faults.push_back("an empty column left of column " + std::to_string(c));
    emptyColumnSeen = emptyColumnSeen || empty;
    bool gap = false;
    for (int r = 0; r < rows; ++r) {
      const Cell& cell = game.cell(c, r);
      if (cell.code == EMPTY) {
        gap = true;
        continue;
      }
      if (gap) faults.push_back("an empty cell below block " + at(c, r));
      if (cell.code == 0 || std::abs(cell.code) > rows) {
        faults.push_back("code " + std::to_string(cell.code) + " at " + at(c, r));
        continue;
      }
      balance[cell.code > 0 ? dealtText[-cell.code] : cell.text] += cell.code > 0 ? 1 : -1;
      if (cell.text != dealtText[cell.code]) faults.push_back("the text at " + at(c, r) + " is not its code's");
    }
  }
  for (const auto& [expansion, surplus] : balance)
    if (surplus != 0) faults.push_back("an expansion lost one of its forms");
  for (int c = 0; c < kGridColumns; ++c) {
    if (game.cell(c, -1).code != 0) faults.push_back("row -1 was written");
    for (int r = c == kPlayColumns ? 0 : rows; r <= kMaxRows; ++r)
      if (game.cell(c, r).code != EMPTY)
        faults.push_back("border cell " + at(c, r) + " holds " + std::to_string(game.cell(c, r).code));
  }
  return faults;
}

}  // namespace polkano::testing
