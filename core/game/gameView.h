#pragma once

#include <cstdint>

#include "game/board.h"
#include "catalogue/runValues.h"

namespace polkano {

// The side of its pair a block shows: the product (code above 0) or its
// expansion (code below 1).
enum class BlockSide { Factored, Expanded };

struct MoveRecord;

// What the game core tells the main window while a command runs. The core
// says what a block is and how the game stands; the window decides how that
// looks and what it says. What a command did as a whole it returns (see
// Game). Indexes are block indexes (15 x column + row) of the buttons
// suu(0) .. suu(59).
class GameView {
 public:
  virtual ~GameView() = default;

  // The block is shown with this expression, on this side of its pair.
  virtual void showBlock(int index, const Text& expression, BlockSide side) = 0;
  // The cell holds no block; what the button showed and its marks stay.
  virtual void hideBlock(int index) = 0;
  // The first block of a pick, waiting for its second.
  virtual void markWaitingPick(int index, bool on) = 0;
  // One of the two blocks of the hint pair.
  virtual void markHint(int index, bool on) = 0;

  virtual void setFormCaption(const Text& caption) = 0;  // the form button
  virtual void setClockRunning(bool running) = 0;
  virtual void showElapsed(int32_t seconds) = 0;  // the clock button

  // The game ends with this removal, which the board shows already. Each
  // only tells and returns at once; the window shows the end as it likes
  // and calls Game::endShown() when the player has closed what it showed,
  // and until then the game takes no move. A win: the clock has stopped at
  // the time won. A dead end: the clock still runs while the end is shown,
  // and stops at endShown().
  virtual void gameWon(const MoveRecord& removal, const WonGame& win) = 0;
  virtual void deadEnd(const MoveRecord& removal) = 0;
};

}  // namespace polkano
