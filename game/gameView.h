#pragma once

#include "game/board.h"

namespace polkano {

enum class MessageIcon { Exclamation, Question };

// What the game core asks of the main window. Indexes are block indexes
// (15 x column + row) of the buttons suu(0) .. suu(59).
class GameView {
 public:
  virtual ~GameView() = default;

  virtual void setBlockVisible(int index, bool visible) = 0;
  virtual void setBlockCaption(int index, const Text& caption) = 0;
  virtual void setBlockBold(int index, bool on) = 0;
  virtual void setBlockItalic(int index, bool on) = 0;
  virtual void setBlockUnderline(int index, bool on) = 0;

  virtual void focusStartButton() = 0;                  // Command1
  virtual void setFormCaption(const Text& caption) = 0;  // Command3
  virtual void setClockCaption(const Text& caption) = 0;  // Command4

  // 200 runs the clock; 0 stops it.
  virtual void setTimerInterval(int milliseconds) = 0;

  // A modal box with one OK button; returns when the player closed it.
  virtual void showMessage(const Text& text, const Text& title, MessageIcon icon) = 0;

  // The score list, modally; returns when it closed.
  virtual void openScoreListModal() = 0;
};

}  // namespace polkano
