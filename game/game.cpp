/*
 * Runs a block-matching puzzle: it deals pairs of expressions onto a grid, takes presses on two
 * blocks, removes a matching pair and closes the gaps until the board is empty or stuck. A
 * completed pick goes from pressBlock to removePair, which writes the move to history before
 * changing the board, and on to checkBoard, which finds the next hint or ends the game; undo works
 * through that history entry backwards. Cells hold j for a factored text, -j for its expanded one
 * and EMPTY otherwise, and row 0 is the bottom.
 */
#include "game/game.h"

#include <algorithm>
#include <cstdlib>


namespace polkano {

Game::Game(ProgramValues& values, RandomSource& random, Clock& clock, GameView& view)
    : values_(values), clock_(clock), view_(view), drawer_(random), random_(random) {}

// ---- Deal -------------------------------------------------------------------

void Game::dealNewGame() {
  // Marks left from the last game would sit on buttons that now show other blocks.
  dropWaitingPick();
  clearHintMarks();

  setClock(true);
  GameState& s = state_;
  BoardModel& m = s.model;
  s.moveNo = 1;
  values_.searchUsed = 0;
  for (auto& slot : s.history) slot.fill(0);
  // The border column 4 and the rows from rowCount up stay EMPTY during play; fallAt and
  // closeUpColumns copy from them to bring empty cells in at the top and at the right.
  for (int column = 0; column <= 4; ++column)
    for (int row = 0; row <= 15; ++row) m.board(column, row) = EMPTY;
  view_.setFormCaption(formLabel(values_.exprForm));

  const int rowCount = m.rowCount;
  // The retry loop can end because demand matches room: each of the rowCount pairs takes four
  // cells, and there are 4 x rowCount of them (28 at 7 rows), so a free cell is left at every
  // call.
  auto emptyCell = [&] {
    for (;;) {
      const int column = drawBelow(random_, 4);
      const int row = drawBelow(random_, rowCount);
      if (m.board(column, row) == EMPTY) return Pick{column, row, blockIndex(column, row)};
    }
  };
  for (int j = 1; j <= rowCount; ++j) {
    const PairDraw d = drawer_.drawPair(j, values_.exprForm);
    PairTexts texts = pairTexts(d.pairForm, d.a, d.b, d.c);
    for (int copy = 0; copy < 2; ++copy) {
      const Pick f = emptyCell();
      m.board(f.column, f.row) = m.startBoard(f.column, f.row) = static_cast<int16_t>(j);
      m.blockText(f.column, f.row) = m.startText(f.column, f.row) = texts.factored;

      const Pick e = emptyCell();
      m.board(e.column, e.row) = m.startBoard(e.column, e.row) = static_cast<int16_t>(-j);
      m.blockText(e.column, e.row) = m.startText(e.column, e.row) = texts.expanded;
    }
    // Moved only now, after both copies took their text. putBack later looks texts up here by
    // code, as history holds none.
    s.pairText[static_cast<size_t>(j)] = {std::move(texts.factored), std::move(texts.expanded)};
  }
  // All 15 rows are visited, not just rowCount, because an earlier deal at another level may have
  // left higher buttons showing.
  for (int column = 0; column <= 3; ++column)
    for (int row = 0; row <= 14; ++row)
      if (row < rowCount) showBlock(column, row); else view_.hideBlock(blockIndex(column, row));

  s.startTime = roundHalfEven(clock_.seconds());
  s.clickCount = 0;
  s.dealt = true;
}

void Game::selectLevel(int level) {
  const int previous = values_.level;
  values_.level = static_cast<int16_t>(level);
  state_.model.rowCount = rowCountForLevel(level);
  if (level != previous) dealNewGame();
}

void Game::selectForm(int exprForm) {
  const int previous = values_.exprForm;
  values_.exprForm = static_cast<int16_t>(exprForm);
  if (exprForm != previous) dealNewGame();
}

// ---- Display ----------------------------------------------------------------

void Game::showBlock(int column, int row) {
  const int index = blockIndex(column, row);
  view_.showBlock(index, state_.model.blockText(column, row),
                  state_.model.board(column, row) < 1 ? BlockForm::Expanded : BlockForm::Factored);
}

void Game::refreshBoard() {
  const BoardModel& m = state_.model;
  for (int column = 0; column <= 3; ++column)
    for (int row = 0; row < m.rowCount; ++row) {
      if (m.board(column, row) == EMPTY)
        view_.hideBlock(blockIndex(column, row));  // caption and marks stay
      else
        showBlock(column, row);
    }
}

// Elapsed time is worked out from the deal at each call, so a late or lost tick loses nothing. A
// deal at 100.6 s sets startTime to 101; a tick at 111.2 s then gives 10.2, shown as 10.
void Game::tick() {
  state_.elapsed = roundHalfEven(clock_.seconds() - state_.startTime);
  view_.showElapsed(state_.elapsed);
}

void Game::setClock(bool running) {
  state_.clockRunning = running;
  view_.setClockRunning(running);
}

void Game::dropWaitingPick() {
  if (state_.clickCount == 1) view_.markWaitingPick(state_.pick1.index, false);
  state_.clickCount = 0;
}

void Game::clearHintMarks() {
  view_.markHint(state_.hintA, false);
  if (state_.hintB >= 0) view_.markHint(state_.hintB, false);
}

// ---- Moves ------------------------------------------------------------------

void Game::pressBlock(int index) {
  GameState& s = state_;
  // Before the first deal the buttons only show their numbers.
  if (!s.dealt || index < 0 || index >= kBlockCount) return;
  const int column = columnOf(index);
  const int row = rowOf(index);
  s.pick2 = {column, row, index};
  if (column > 4 || row > s.model.rowCount) return;

  if (++s.clickCount == 1) {
    view_.markWaitingPick(index, true);
    s.pick1 = {column, row, index};
    return;
  }
  s.clickCount = 0;
  clearHintMarks();
  view_.markWaitingPick(s.pick1.index, false);

  const Pick& p1 = s.pick1;
  const Pick& p2 = s.pick2;
  if (p1.column == p2.column && p1.row == p2.row) return;  // the same block again drops the pick
  // Blocks in between do not matter within a column or row; on a diagonal the two must be direct
  // neighbours.
  const bool inLine = p1.column == p2.column || p1.row == p2.row ||
                      (std::abs(p1.column - p2.column) == 1 && std::abs(p1.row - p2.row) == 1);
  if (!inLine) return;
  if (!isPair(s.model.board(p1.column, p1.row), s.model.board(p2.column, p2.row))) return;
  removePair();
}

void Game::removePair() {
  GameState& s = state_;
  BoardModel& m = s.model;
  // In a shared column the upper block falls first, so the lower one stays put.
  if (s.pick1.column == s.pick2.column && s.pick1.row < s.pick2.row)
    std::swap(s.pick1.row, s.pick2.row);
  // The entry must be filled before the falls overwrite these cells, and moveNo may go up only
  // after closeUpColumns, which adds fields 4 and 5 to the same entry.
  auto& record = s.history[static_cast<size_t>(s.moveNo)];
  record[0] = static_cast<int16_t>(blockIndex(s.pick1.column, s.pick1.row));
  record[1] = m.board(s.pick1.column, s.pick1.row);
  record[2] = static_cast<int16_t>(blockIndex(s.pick2.column, s.pick2.row));
  record[3] = m.board(s.pick2.column, s.pick2.row);

  fallAt(s.pick1.column, s.pick1.row);
  fallAt(s.pick2.column, s.pick2.row);
  closeUpColumns();
  ++s.moveNo;

  refreshBoard();
  checkBoard();
  view_.focusStartButton();
}

void Game::fallAt(int column, int row) {
  BoardModel& m = state_.model;
  // With 7 rows, a removal at row 5 copies row 6 to 5 and the empty row 7 to 6.
  for (int r = row; r <= m.rowCount - 1; ++r) {
    m.board(column, r) = m.board(column, r + 1);
    m.blockText(column, r) = m.blockText(column, r + 1);
  }
}

void Game::closeUpColumns() {
  BoardModel& m = state_.model;
  auto& record = state_.history[static_cast<size_t>(state_.moveNo)];
  size_t field = 4;
  for (int c = 0; c <= 2; ++c) {
    // Blocks leave no gaps below them, so an empty row 0 means an empty column. One pair can empty
    // two columns at most, which fields 4 and 5 hold; the limit also ends the loop when everything
    // from c rightwards is empty. Emptying column 1 stores 2 and moves columns 2 and 3 left.
    while (m.board(c, 0) == EMPTY && field <= 5) {
      record[field++] = static_cast<int16_t>(c + 1);
      for (int k = c; k <= 3; ++k)
        for (int r = 0; r < m.rowCount; ++r) {
          m.board(k, r) = m.board(k + 1, r);
          m.blockText(k, r) = m.blockText(k + 1, r);
        }
    }
  }
}

// ---- Undo and restart -------------------------------------------------------

void Game::undo() {
  GameState& s = state_;
  if (!canUndo()) return;
  view_.markHint(s.hintA, false);
  if (s.hintB != kNoBlock) {
    view_.markHint(s.hintB, false);
    s.hintB = kNoBlock;
  }
  --s.moveNo;
  auto& record = s.history[static_cast<size_t>(s.moveNo)];
  const int16_t firstIndex = record[0], firstCode = record[1];
  const int16_t secondIndex = record[2], secondCode = record[3];
  const int16_t laterCloseUp = record[5], earlierCloseUp = record[4];
  // Cleared so that the next move under this number, if it closes no column, does not leave an old
  // one for undo to reopen.
  record[4] = record[5] = 0;

  // The exact reverse of removePair: columns first, so that the stored indices fit again, then the
  // second block before the first. For rows 4 and 2 of one column, row 2 goes back first and lifts
  // the rest, which makes row 4 the right place for the other.
  reopenColumn(laterCloseUp);
  reopenColumn(earlierCloseUp);
  putBack(secondIndex, secondCode);
  putBack(firstIndex, firstCode);
  refreshBoard();
  // Out of a dead end the game goes on, so its clock must run again (still
  // counting from the deal), or a win from here would record the dead end's time.
  if (!s.clockRunning) setClock(true);
}

void Game::reopenColumn(int closedColumnPlusOne) {
  if (closedColumnPlusOne == 0) return;
  BoardModel& m = state_.model;
  const int k = closedColumnPlusOne - 1;
  // Going from right to left copies each column before it is overwritten; column 3 can be lost, as
  // closing up left it empty.
  for (int i = 2; i >= k; --i)
    for (int r = 0; r < m.rowCount; ++r) {
      m.board(i + 1, r) = m.board(i, r);
      m.blockText(i + 1, r) = m.blockText(i, r);
      if (i == k) m.board(k, r) = EMPTY;
    }
}

void Game::putBack(int index, int16_t code) {
  BoardModel& m = state_.model;
  const int column = columnOf(index);
  const int row = rowOf(index);
  for (int i = m.rowCount - 2; i >= row; --i) {
    m.board(column, i + 1) = m.board(column, i);
    m.blockText(column, i + 1) = m.blockText(column, i);
  }
  m.board(column, row) = code;
  m.blockText(column, row) = textOf(code);
}

const Text& Game::textOf(int16_t code) const {
  const auto& texts = state_.pairText[static_cast<size_t>(std::abs(code))];
  return code > 0 ? texts[0] : texts[1];
}

void Game::restart() {
  GameState& s = state_;
  if (!canRestart()) return;
  dropWaitingPick();
  clearHintMarks();
  s.moveNo = 1;
  for (auto& slot : s.history) slot.fill(0);
  BoardModel& m = s.model;
  for (int column = 0; column <= 3; ++column)
    for (int row = 0; row < m.rowCount; ++row) {
      m.board(column, row) = m.startBoard(column, row);
      m.blockText(column, row) = m.startText(column, row);
      showBlock(column, row);
    }
  // startTime stays as dealt, so time spent before the restart still counts, and searchUsed is not
  // reset either.
  setClock(true);
}

// ---- Hint and end of game ---------------------------------------------------

int Game::findPartner(int c, int r) const {
  const CodeGrid& board = state_.model.board;
  const int rowCount = state_.model.rowCount;
  const int x = board(c, r);
  // Only cells above, to the right and diagonally right are tried; a partner on the other side
  // finds this cell when checkBoard reaches it.
  for (int k = 1; k <= rowCount - 1 - r; ++k)
    if (board(c, r + k) == -x) return blockIndex(c, r + k);
  for (int k = 1; k <= 3 - c; ++k)
    if (board(c + k, r) == -x) return blockIndex(c + k, r);
  if (board(c + 1, r + 1) == -x) return blockIndex(c + 1, r + 1);
  if (board(c + 1, r - 1) == -x) return blockIndex(c + 1, r - 1);
  return kNoBlock;
}

void Game::checkBoard() {
  GameState& s = state_;
  const BoardModel& m = s.model;
  int sum = 0;
  for (int column = 0; column <= 3; ++column)
    for (int row = 0; row < m.rowCount; ++row) sum += m.board(column, row);
  // The codes of the blocks left cancel to 0, so each block just lacks the 100 of an empty cell:
  // with 7 rows an empty board sums to 2800, and one with a single pair left to 2600.
  if (sum == 4 * EMPTY * m.rowCount) {
    finishGame();
    return;
  }
  s.hintB = kNoBlock;
  for (int column = 0; column <= 3; ++column)
    for (int row = 0; row < m.rowCount; ++row) {
      const int partner = findPartner(column, row);
      if (partner != kNoBlock) {
        s.hintA = static_cast<int16_t>(blockIndex(column, row));
        s.hintB = static_cast<int16_t>(partner);
        return;
      }
    }
  view_.showMessage(U"もうできません", U"ダメ", MessageIcon::Exclamation);
  setClock(false);
}

void Game::finishGame() {
  GameState& s = state_;
  // One last reading, so that the recorded time is the one shown and never
  // a reading older than the last tick.
  if (s.clockRunning) tick();
  setClock(false);
  view_.showMessage(U"おめでとう", U"いい", MessageIcon::Exclamation);
  s.moveNo = 1;
  // Times are kept in 16 bits; a longer game saturates (it can enter no list).
  values_.newTime = static_cast<int16_t>(std::clamp<int32_t>(s.elapsed, 0, INT16_MAX));
  if (values_.level == 1) {
    values_.newTime = 0;
    return;
  }
  view_.openScoreListModal();
}

void Game::showHint() {
  GameState& s = state_;
  // moveNo is 1 until the first pair goes, and hintB may then still come from an earlier game, so
  // both tests are needed. Once set below, searchUsed stays 1 through undo and restart until the
  // next deal.
  if (s.moveNo == 1 || s.hintB == kNoBlock) return;
  values_.searchUsed = 1;
  view_.markHint(s.hintA, true);
  view_.markHint(s.hintB, true);
}

}  // namespace polkano
