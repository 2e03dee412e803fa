#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/board.h"
#include "game/clock.h"
#include "game/gameView.h"
#include "game/pairs.h"
#include "game/random.h"
#include "catalogue/runValues.h"

namespace polkano {

constexpr int kHistorySlots = 61;  // slot 0 is never used: moveNo starts at 1

// One removed block, as the undo puts it back.
struct RemovedBlock {
  int16_t index = 0;  // its block index before the removal
  int16_t code = 0;
  bool operator==(const RemovedBlock&) const = default;
};

// The record of one removal. Counted as six fields 0..5, as the record is
// often described: first.index, first.code, second.index, second.code,
// closedColumns[0], closedColumns[1].
struct MoveRecord {
  RemovedBlock first;  // the block picked first, or the upper one of a shared column
  RemovedBlock second;
  // Column + 1 of each column closed up by this removal, in order; 0 for none.
  std::array<int16_t, 2> closedColumns{};
  bool operator==(const MoveRecord&) const = default;
};

// Two blocks by their block indexes: a is the lower or left one.
struct BlockPair {
  int a = 0;
  int b = kNoBlock;
  bool operator==(const BlockPair&) const = default;
};

// What a press on a block did.
enum class PressKind {
  Ignored,  // no game yet, or no block there: nothing happened
  Picked,   // a first pick now waits for its second
  Dropped,  // the waiting pick was pressed again and no longer waits
  Refused,  // a second pick that cannot go with the first: both are dropped
  Removed,  // the two blocks went
};

// How the game stands after a removal.
enum class AfterRemoval { GoesOn, Won, DeadEnd };

struct PressOutcome {
  PressKind kind = PressKind::Ignored;
  int waitingPick = kNoBlock;  // Refused: the first pick that waited for this press
  MoveRecord removal;          // Removed: the record it left
  AfterRemoval then = AfterRemoval::GoesOn;  // Removed
  bool operator==(const PressOutcome&) const = default;
};

// What an undo did: the removal taken back, and whether the clock, stopped
// at a dead end, runs again.
struct UndoOutcome {
  MoveRecord removal;
  bool clockStartedAgain = false;
};

// What a restart did.
struct RestartOutcome {
  bool clockStartedAgain = false;
};

// What the hint command did.
enum class HintOutcome {
  Shown,         // the pair found after the last removal is marked
  NotKnownYet,   // none is known before the first removal (of a deal, a restart or an undo)
  NoneLeft,      // a dead end: no removable pair is left
};

// A position to play on instead of a deal (tests and tools): the blocks of
// each column from row 0 up and the texts of the pairs, with what the player
// had done before. setUp() takes it only when it is consistent (see there).
struct Position {
  int rowCount = 3;
  std::array<std::vector<int16_t>, kPlayColumns> columns;  // codes, row 0 first
  std::array<PairTexts, 16> pairText;                      // index j: the texts of +j and -j
  std::vector<MoveRecord> history;  // removals made, oldest first: moveNo = size + 1
  int waitingPick = kNoBlock;       // block index of a first pick that waits
  BlockPair hint;                   // b is kNoBlock while no hint is known
  bool hintShown = false;
  bool hintUsed = false;            // shown earlier in this game (it is while hintShown)
  std::optional<int32_t> startTime;  // the clock's origin; the present reading when absent
};

// The rules of the game: deal, moves, undo, restart, hint and end of game.
// It owns the whole game state; the window reads it through the queries and
// changes it only through the commands.
//
// A consistent state, which every command keeps: within each column the
// blocks fill the rows from 0 up without a gap; empty columns lie right of
// all columns with blocks; column 4 and the rows from rowCount up hold EMPTY,
// row -1 holds 0; each block's text is the text of its code; moveNo - 1
// removals are recorded in history slots 1 .. moveNo - 1.
class Game {
 public:
  Game(ProgramValues& values, RandomSource& random, Clock& clock, GameView& view);

  // ---- Commands ----
  // Each returns what it did; the window tells the player from that.
  void dealNewGame();
  PressOutcome pressBlock(int index);  // any mouse button, Space, or an accessibility press
  // Nothing when there is no removal to take back.
  std::optional<UndoOutcome> undo();
  std::optional<RestartOutcome> restart();
  HintOutcome showHint();
  // The player has closed what the window showed of the end of the game
  // (see GameView::gameWon, deadEnd): a dead end's clock stops here. Until
  // then presses, undo and restart do nothing; a deal ends the showing.
  // Nothing happens when no end is shown.
  void endShown();
  void tick();  // shows the elapsed time on the clock
  // Level 1..4 and form 0..4 selections; each deals when the value changed,
  // and returns whether it dealt.
  bool selectLevel(int level);
  bool selectForm(int exprForm);
  // Plays on the given position as on a fresh deal (the restart brings it
  // back); leaves the shared values alone. Returns false, and changes
  // nothing, when the position is not consistent.
  [[nodiscard]] bool setUp(const Position& position);

  // ---- Queries ----
  bool dealt() const { return dealt_; }
  int rowCount() const { return rowCount_; }
  // Any cell of the grid, borders included.
  const Cell& cell(int column, int row) const { return board_(column, row); }
  const Cell& dealtCell(int column, int row) const { return dealtBoard_(column, row); }
  int16_t moveNo() const { return moveNo_; }
  const MoveRecord& record(int slot) const { return history_[static_cast<size_t>(slot)]; }
  // The blocks on the board.
  int blocksLeft() const;
  // The block index of a first pick that waits for its second, or kNoBlock.
  int waitingPick() const { return firstPickWaits_ ? pick1_.index : kNoBlock; }
  // The hint pair found after the last removal; b is kNoBlock when none is known.
  BlockPair hint() const { return {hintA_, hintB_}; }
  // The first removable pair in the order of the hint search, if any.
  std::optional<BlockPair> searchPair() const;
  bool clockRunning() const { return clockRunning_; }
  // Whole seconds since the deal while the clock runs; a stopped clock stands
  // at what it showed when it stopped.
  int32_t elapsedSeconds() const;
  // Menu enabling rules.
  bool canRestart() const { return moveNo_ != 1; }
  bool canUndo() const { return moveNo_ != 1; }
  bool canHint() const { return moveNo_ != 1 && hintB_ != kNoBlock; }
  // Whether the hint was shown in this deal (a restart or an undo keeps it).
  bool hintUsed() const { return hintUsed_; }
  // Whether the end of the game is shown and waits for endShown().
  bool endShowing() const { return endShowing_ != AfterRemoval::GoesOn; }

 private:
  struct Pick {
    int column = 0;
    int row = 0;
    int index = 0;
  };

  // Deal
  void startOver();
  void placePairs();
  Pick drawEmptyCell();
  void showDealtBoard();
  // Moves
  bool isSecondPickRemovable() const;
  // The pair rule on two cell codes: a factored block and an expanded block
  // that shows its expansion. Border cells and EMPTY never go with anything.
  bool partners(int16_t x, int16_t y) const;
  PressOutcome removePair();
  void recordRemoval();
  void fallAt(int column, int row);
  void closeUpColumns();
  // Undo
  void reopenColumn(int closedColumnPlusOne);
  void putBack(const RemovedBlock& block);
  const Text& textOf(int16_t code) const;
  // Hint and end of game
  AfterRemoval checkBoard(const MoveRecord& removal);
  bool boardCleared() const;
  int findPartner(int column, int row) const;
  void finishGame(const MoveRecord& removal);
  // Display
  void refreshBoard();
  void showCell(int column, int row);
  void dropWaitingPick();
  void clearHintMarks();
  void setClock(bool running);

  ProgramValues& values_;
  Clock& clock_;
  GameView& view_;
  PairDrawer drawer_;
  RandomSource& random_;

  // The position.
  CellGrid board_;
  CellGrid dealtBoard_;  // the position as dealt, for the restart
  int rowCount_;
  std::array<PairTexts, 16> pairText_{};  // the texts of each pair of the deal
  bool dealt_ = false;                    // no press means anything before the first deal
  // The removals, for the undo.
  std::array<MoveRecord, kHistorySlots> history_{};
  int16_t moveNo_ = 1;
  // The player's pick and the hint.
  bool firstPickWaits_ = false;  // a first pick waits for its second
  Pick pick1_;
  Pick pick2_;
  int16_t hintA_ = 0;
  int16_t hintB_ = kNoBlock;
  bool hintUsed_ = false;
  // The end told to the window and not yet closed there; GoesOn for none.
  AfterRemoval endShowing_ = AfterRemoval::GoesOn;
  // The clock.
  int32_t startTime_ = 0;
  bool clockRunning_ = false;
  int32_t shownSeconds_ = 0;  // what the clock showed at its last tick
};

}  // namespace polkano
