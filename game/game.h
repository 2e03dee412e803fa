#pragma once

#include <array>
#include <cstdint>

#include "game/board.h"
#include "game/clock.h"
#include "game/gameView.h"
#include "game/pairs.h"
#include "game/random.h"
#include "shared/programValues.h"

namespace polkano {

constexpr int kHistorySlots = 61;

struct Pick {
  int column = 0;
  int row = 0;
  int index = 0;
};

// Everything the main window owns about the game in progress. Public so that
// tests can set up a position and read the result.
struct GameState {
  BoardModel model;
  int16_t clickCount = 0;  // 1 while a first pick waits for its second
  Pick pick1;
  Pick pick2;
  // history(slot, field): the removal made with moveNo = slot.
  // Fields: 0 first block's index, 1 its code, 2 second block's index,
  // 3 its code, 4 and 5 column + 1 of a close-up (0 none).
  std::array<std::array<int16_t, 6>, kHistorySlots> history{};
  int16_t moveNo = 1;
  int16_t hintA = 0;
  int16_t hintB = kNoBlock;
  int32_t startTime = 0;
  int32_t elapsed = 0;
  bool dealt = false;       // no press means anything before the first deal
  bool clockRunning = false;
  // The text of each code in the current deal: [j][0] factored, [j][1] expanded.
  std::array<std::array<Text, 2>, 16> pairText{};
};

// The rules of the game: deal, moves, undo, restart, hint and end of game.
class Game {
 public:
  Game(ProgramValues& values, RandomSource& random, Clock& clock, GameView& view);

  void dealNewGame();
  void pressBlock(int index);  // any mouse button, Space, or an accessibility press
  void undo();
  void restart();
  void showHint();
  void tick();  // recomputes elapsed and shows it on the clock

  // Level 1..4 and form 0..4 selections; each deals when the value changed.
  void selectLevel(int level);
  void selectForm(int exprForm);

  // Menu enabling rules.
  bool canRestart() const { return state_.moveNo != 1; }
  bool canUndo() const { return state_.moveNo != 1; }
  bool canHint() const { return state_.moveNo != 1 && state_.hintB != kNoBlock; }

  // Shows the model on the block buttons: visibility, bold mark, caption.
  void refreshBoard();
  void checkBoard();
  int findPartner(int column, int row) const;

  GameState& state() { return state_; }
  const GameState& state() const { return state_; }

 private:
  void finishGame();
  void removePair();
  void closeUpColumns();
  void fallAt(int column, int row);
  void putBack(int index, int16_t code);
  void reopenColumn(int closedColumnPlusOne);
  void dropWaitingPick();
  void clearHintMarks();
  void setClock(bool running);
  const Text& textOf(int16_t code) const;
  void showBlock(int column, int row);

  ProgramValues& values_;
  Clock& clock_;
  GameView& view_;
  PairDrawer drawer_;
  RandomSource& random_;
  GameState state_;
};

}  // namespace polkano
