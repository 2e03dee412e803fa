/*
 * Finds the block that takes the keyboard focus, reading the game without changing it. Both
 * searches rest on showsBlock, so they work before the first deal too.
 */
#include "game/focusMoves.h"

namespace polkano {

bool showsBlock(const Game& game, int index) {
  if (index < 0 || index >= kBlockCount) return false;
  if (!game.dealt()) return true;
  const int column = columnOf(index), row = rowOf(index);
  return row < game.rowCount() && game.cell(column, row).code != EMPTY;
}

int blockToward(const Game& game, int index, int columnStep, int rowStep) {
  // The bounds come first because blockIndex(0, 15) would be 15, the bottom block of column 1.
  auto shown = [&game](int column, int row) {
    return column >= 0 && column < kPlayColumns && row >= 0 && row < kMaxRows &&
           showsBlock(game, blockIndex(column, row));
  };
  int column = columnOf(index);
  const int row = rowOf(index);
  // A vertical step wins over a sideways one.
  if (rowStep != 0) return shown(column, row + rowStep) ? blockIndex(column, row + rowStep) : kNoBlock;
  for (column += columnStep; column >= 0 && column < kPlayColumns; column += columnStep)
    for (int target = row; target >= 0; --target)
      if (shown(column, target)) return blockIndex(column, target);
  return kNoBlock;
}

int blockNear(const Game& game, int index) {
  int nearest = kNoBlock;
  int best = 0;
  for (int i = 0; i < kBlockCount; ++i) {
    if (!showsBlock(game, i)) continue;
    const int dc = columnOf(i) - columnOf(index), dr = rowOf(i) - rowOf(index);
    // The factor 4 leaves room for the tie-break: (0, 5) gives 100 and (3, 4) gives 101, while a
    // truly nearer block still wins.
    const int distance = (dc * dc + dr * dr) * 4 + (dc != 0 ? 1 : 0);
    if (nearest == kNoBlock || distance < best) {
      nearest = i;
      best = distance;
    }
  }
  return nearest;
}

}  // namespace polkano
