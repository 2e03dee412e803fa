#pragma once

#include "game/game.h"

namespace polkano {

// Where the keyboard focus goes on the board, the same for every front. A
// block is there to take the focus while its button shows: every numbered
// button before the first deal, afterwards each cell of the play area that
// holds a block.
bool showsBlock(const Game& game, int index);

// The block an arrow key leads to from the block at index, or kNoBlock at
// the edge. Up and down go to the neighbour in the column; sideways to the
// nearest column that has blocks, at the same row or, in a shorter column,
// at its top block.
int blockToward(const Game& game, int index, int columnStep, int rowStep);

// The shown block nearest to index (in cells; on a tie the same column
// first, then the lower and the left block), or kNoBlock on an empty board:
// where the focus goes after a removal made from the keyboard.
int blockNear(const Game& game, int index);

}  // namespace polkano
