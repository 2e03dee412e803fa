#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>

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

// The two forms of one pair: codes that add up to 0 in 16 bits. (Blocks of
// two pairs with the same expansion go together too: see Game.)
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

// A cell of the board: its code and the expression text beside it. The two
// always move together; the text beside EMPTY is never shown and may be stale.
struct Cell {
  int16_t code = 0;
  Text text;
  bool operator==(const Cell&) const = default;
};

// Columns 0..4 (4 is the right border), rows -1 (the bottom border, never
// written) .. 15; the rows from rowCount up are the top border.
using CellGrid = Grid<Cell, 17, -1>;

// Visits the cells of the play area, column by column from the left and each
// column from row 0 up: the order of every walk of the rules. A visitor that
// returns true ends the walk there.
template <typename Visit>
void walkPlayArea(int rowCount, Visit visit) {
  for (int column = 0; column < kPlayColumns; ++column)
    for (int row = 0; row < rowCount; ++row) {
      if constexpr (std::is_same_v<std::invoke_result_t<Visit, int, int>, bool>) {
        if (visit(column, row)) return;
      } else {
        visit(column, row);
      }
    }
}

}  // namespace polkano
