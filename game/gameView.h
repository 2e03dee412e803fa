#pragma once

#include <cstdint>

#include "game/board.h"

namespace polkano {

// The form a block shows its pair in: the product (code above 0) or its
// expansion (code below 1).
enum class BlockForm { Factored, Expanded };

// Every message of the game carries the exclamation mark.
enum class MessageIcon { Exclamation };

// What the game core tells the main window. The core says what a block is;
// the window decides how that looks. Indexes are block indexes
// (15 x column + row) of the buttons suu(0) .. suu(59).
class GameView {
 public:
  virtual ~GameView() = default;

  // The block is shown with this expression in this form.
  virtual void showBlock(int index, const Text& expression, BlockForm form) = 0;
  // The cell holds no block; what the button showed and its marks stay.
  virtual void hideBlock(int index) = 0;
  // The first block of a pick, waiting for its second.
  virtual void markWaitingPick(int index, bool on) = 0;
  // One of the two blocks of the hint pair.
  virtual void markHint(int index, bool on) = 0;

  // A removal is done (after its message and score list): the focus goes on
  // from the block pressed last, whose index is given; the window decides
  // where (the start button after a mouse press).
  virtual void placeFocusAfterRemoval(int pressedIndex) = 0;
  virtual void setFormCaption(const Text& caption) = 0;  // the form button
  virtual void setClockRunning(bool running) = 0;
  virtual void showElapsed(int32_t seconds) = 0;  // the clock button

  // A modal box with one OK button; returns when the player closed it.
  virtual void showMessage(const Text& text, const Text& title, MessageIcon icon) = 0;

  // The score list, modally; returns when it closed.
  virtual void openScoreListModal() = 0;
};

}  // namespace polkano
