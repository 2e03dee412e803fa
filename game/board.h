#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>

namespace polkano {

using Text = std::u32string;  // expression texts: one element per character

constexpr int16_t EMPTY = 100;  // cell code of a cell without a block
constexpr int kPlayColumns = 4;
constexpr int kGridColumns = 5;  // column 4 is the right border
constexpr int kMaxRows = 15;
constexpr int kBlockCount = 60;  // buttons suu(0) .. suu(59)
constexpr int kNoBlock = -1;

// 15 x column + row ties a cell to its block button.
constexpr int blockIndex(int column, int row) { return 15 * column + row; }
constexpr int columnOf(int index) { return index / 15; }
constexpr int rowOf(int index) { return index % 15; }

// Two cells form a pair when their codes add up to 0 in 16 bits.
constexpr bool isPair(int16_t a, int16_t b) { return static_cast<int16_t>(a + b) == 0; }

// A grid of cells addressed (column, row), column first, columns 0..4 and
// rows FirstRow .. FirstRow + Rows - 1.
template <typename T, int Rows, int FirstRow>
class Grid {
 public:
  T& operator()(int column, int row) { return cells_[slot(column, row)]; }
  const T& operator()(int column, int row) const { return cells_[slot(column, row)]; }
  void fill(const T& value) { cells_.fill(value); }
  bool operator==(const Grid&) const = default;

 private:
  static size_t slot(int column, int row) {
    assert(column >= 0 && column < kGridColumns && row >= FirstRow && row < FirstRow + Rows);
    return static_cast<size_t>(column * Rows + (row - FirstRow));
  }
  std::array<T, kGridColumns * Rows> cells_{};
};

using CodeGrid = Grid<int16_t, 17, -1>;       // rows -1 (bottom border) .. 15
using TextGrid = Grid<Text, 16, 0>;           // rows 0 .. 15
using StartTextGrid = Grid<Text, 15, 0>;      // rows 0 .. 14

// The board model: codes and texts of the position, and the position as dealt.
struct BoardModel {
  CodeGrid board;
  TextGrid blockText;
  CodeGrid startBoard;
  StartTextGrid startText;
  int rowCount = 7;
};

}  // namespace polkano
