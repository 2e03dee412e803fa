#include "game/game.h"

#include <algorithm>
#include <cstdlib>

namespace polkano {

namespace {

constexpr int kLastColumn = kPlayColumns - 1;

BlockSide sideOf(int16_t code) { return code < 1 ? BlockSide::Expanded : BlockSide::Factored; }

// Same column, same row (at any distance), or diagonal neighbours.
bool inLine(int column1, int row1, int column2, int row2) {
  return column1 == column2 || row1 == row2 ||
         (std::abs(column1 - column2) == 1 && std::abs(row1 - row2) == 1);
}

bool isBlock(int16_t code) { return code != 0 && code != EMPTY && std::abs(code) <= kMaxRows; }

// A factored and an expanded block go together when the expanded one shows
// the expansion of the factored one: the other form of its own pair, or that
// of a pair with the same expansion, as (x+2)(x+3) and (x+3)(x+2) have. The
// eye and the ear cannot tell such expansions apart, so neither may the rule.
bool arePartners(const std::array<PairTexts, 16>& pairText, int16_t x, int16_t y) {
  if (!isBlock(x) || !isBlock(y) || (x > 0) == (y > 0)) return false;
  return isPair(x, y) || pairText[static_cast<size_t>(std::abs(x))].expanded ==
                             pairText[static_cast<size_t>(std::abs(y))].expanded;
}

PressOutcome pressed(PressKind kind, int waitingPick = kNoBlock) {
  PressOutcome outcome;
  outcome.kind = kind;
  outcome.waitingPick = waitingPick;
  return outcome;
}

}  // namespace

Game::Game(ProgramValues& values, RandomSource& random, Clock& clock, GameView& view)
    : values_(values),
      clock_(clock),
      view_(view),
      drawer_(random),
      random_(random),
      rowCount_(rowCountForLevel(values.level)) {}

// ---- Deal -------------------------------------------------------------------

void Game::dealNewGame() {
  startOver();
  view_.setFormCaption(formLabel(values_.exprForm));
  placePairs();
  dealtBoard_ = board_;
  showDealtBoard();
  startTime_ = roundHalfEven(clock_.seconds());
  dealt_ = true;
}

// Marks left from the last game would sit on buttons that now show other
// blocks, so they go; the clock runs, nothing is recorded, no cell holds a
// block, the hint is unused.
void Game::startOver() {
  dropWaitingPick();
  clearHintMarks();
  hintUsed_ = false;
  endShowing_ = AfterRemoval::GoesOn;
  setClock(true);
  moveNo_ = 1;
  history_.fill({});
  for (int column = 0; column < kGridColumns; ++column)
    for (int row = 0; row <= kMaxRows; ++row) board_(column, row).code = EMPTY;
}

// Pair j goes into two cells as +j and two as -j, drawn at random among the
// empty cells of the play area, factored and expanded in turn.
void Game::placePairs() {
  for (int j = 1; j <= rowCount_; ++j) {
    const PairDraw d = drawer_.drawPair(j, values_.exprForm);
    PairTexts& texts = pairText_[static_cast<size_t>(j)];
    texts = pairTexts(d.pairForm, d.a, d.b, d.c);
    for (int copy = 0; copy < 2; ++copy) {
      const Pick f = drawEmptyCell();
      board_(f.column, f.row) = {static_cast<int16_t>(j), texts.factored};
      const Pick e = drawEmptyCell();
      board_(e.column, e.row) = {static_cast<int16_t>(-j), texts.expanded};
    }
  }
}

Game::Pick Game::drawEmptyCell() {
  for (;;) {
    const int column = drawBelow(random_, kPlayColumns);
    const int row = drawBelow(random_, rowCount_);
    if (board_(column, row).code == EMPTY) return {column, row, blockIndex(column, row)};
  }
}

// Every button: the blocks of the play area shown, the rows above hidden.
void Game::showDealtBoard() {
  for (int index = 0; index < kBlockCount; ++index) {
    const int column = columnOf(index), row = rowOf(index);
    if (row < rowCount_ && board_(column, row).code != EMPTY)
      showCell(column, row);
    else
      view_.hideBlock(index);
  }
}

bool Game::selectLevel(int level) {
  const bool changed = level != values_.level;
  values_.level = static_cast<int16_t>(level);
  rowCount_ = rowCountForLevel(level);
  if (changed) dealNewGame();
  return changed;
}

bool Game::selectForm(int exprForm) {
  const bool changed = exprForm != values_.exprForm;
  values_.exprForm = static_cast<int16_t>(exprForm);
  if (changed) dealNewGame();
  return changed;
}

// ---- A given position -------------------------------------------------------

namespace {

bool isConsistent(const Position& p) {
  if (p.rowCount < 1 || p.rowCount > kMaxRows) return false;
  if (p.history.size() > static_cast<size_t>(kHistorySlots - 1)) return false;
  bool emptyColumnSeen = false;
  for (const auto& column : p.columns) {
    if (column.size() > static_cast<size_t>(p.rowCount)) return false;
    if (!column.empty() && emptyColumnSeen) return false;  // empty columns close up from the right
    emptyColumnSeen = column.empty();
    for (int16_t code : column)
      if (code == 0 || std::abs(code) > kMaxRows) return false;
  }
  auto codeAt = [&p](int index) -> int16_t {
    if (index < 0 || index >= kBlockCount) return 0;
    const auto& column = p.columns[static_cast<size_t>(columnOf(index))];
    const auto row = static_cast<size_t>(rowOf(index));
    return row < column.size() ? column[row] : 0;
  };
  if (p.waitingPick != kNoBlock && codeAt(p.waitingPick) == 0) return false;
  if (p.hint.a < 0 || p.hint.a >= kBlockCount) return false;
  if (p.hint.b == kNoBlock) return !p.hintShown;
  const int a = p.hint.a, b = p.hint.b;
  return a != b && arePartners(p.pairText, codeAt(a), codeAt(b)) &&
         inLine(columnOf(a), rowOf(a), columnOf(b), rowOf(b));
}

}  // namespace

bool Game::setUp(const Position& position) {
  if (!isConsistent(position)) return false;
  startOver();
  rowCount_ = position.rowCount;
  pairText_ = position.pairText;
  for (size_t i = 0; i < position.history.size(); ++i) history_[i + 1] = position.history[i];
  moveNo_ = static_cast<int16_t>(position.history.size() + 1);
  for (int column = 0; column < kPlayColumns; ++column) {
    const auto& codes = position.columns[static_cast<size_t>(column)];
    for (size_t row = 0; row < codes.size(); ++row)
      board_(column, static_cast<int>(row)) = {codes[row], textOf(codes[row])};
  }
  dealtBoard_ = board_;
  showDealtBoard();
  startTime_ = position.startTime.value_or(roundHalfEven(clock_.seconds()));
  dealt_ = true;

  if (position.waitingPick != kNoBlock) {
    const int index = position.waitingPick;
    firstPickWaits_ = true;
    pick1_ = {columnOf(index), rowOf(index), index};
    view_.markWaitingPick(index, true);
  }
  hintA_ = static_cast<int16_t>(position.hint.a);
  hintB_ = static_cast<int16_t>(position.hint.b);
  hintUsed_ = position.hintUsed || position.hintShown;
  if (position.hintShown) {
    view_.markHint(hintA_, true);
    view_.markHint(hintB_, true);
  }
  return true;
}

// ---- Display ----------------------------------------------------------------

void Game::showCell(int column, int row) {
  const Cell& cell = board_(column, row);
  view_.showBlock(blockIndex(column, row), cell.text, sideOf(cell.code));
}

// Shows the model on the block buttons: each block with its text and side;
// an empty cell's button is hidden and keeps what it showed.
void Game::refreshBoard() {
  walkPlayArea(rowCount_, [this](int column, int row) {
    if (board_(column, row).code == EMPTY)
      view_.hideBlock(blockIndex(column, row));
    else
      showCell(column, row);
  });
}

int32_t Game::elapsedSeconds() const {
  return clockRunning_ ? roundHalfEven(clock_.seconds() - startTime_) : shownSeconds_;
}

void Game::tick() {
  shownSeconds_ = elapsedSeconds();
  view_.showElapsed(shownSeconds_);
}

void Game::setClock(bool running) {
  clockRunning_ = running;
  view_.setClockRunning(running);
}

void Game::dropWaitingPick() {
  if (firstPickWaits_) view_.markWaitingPick(pick1_.index, false);
  firstPickWaits_ = false;
}

void Game::clearHintMarks() {
  view_.markHint(hintA_, false);
  if (hintB_ != kNoBlock) view_.markHint(hintB_, false);
}

// ---- Moves ------------------------------------------------------------------

PressOutcome Game::pressBlock(int index) {
  // Before the first deal the buttons only show their numbers.
  if (!dealt_ || endShowing() || index < 0 || index >= kBlockCount) return {};
  const int column = columnOf(index);
  const int row = rowOf(index);
  pick2_ = {column, row, index};
  // The row just above the play area passes this test; its buttons are hidden.
  if (row > rowCount_) return {};

  if (!firstPickWaits_) {
    firstPickWaits_ = true;
    view_.markWaitingPick(index, true);
    pick1_ = pick2_;
    return pressed(PressKind::Picked);
  }
  // A second pick ends the pick and clears the marks, whatever follows.
  firstPickWaits_ = false;
  clearHintMarks();
  view_.markWaitingPick(pick1_.index, false);
  if (pick1_.index == index) return pressed(PressKind::Dropped);  // the same block again
  if (isSecondPickRemovable()) return removePair();
  return pressed(PressKind::Refused, pick1_.index);
}

bool Game::isSecondPickRemovable() const {
  return inLine(pick1_.column, pick1_.row, pick2_.column, pick2_.row) &&
         partners(board_(pick1_.column, pick1_.row).code, board_(pick2_.column, pick2_.row).code);
}

PressOutcome Game::removePair() {
  // In a shared column the upper block falls first, so the lower one stays put.
  if (pick1_.column == pick2_.column && pick1_.row < pick2_.row) std::swap(pick1_, pick2_);
  recordRemoval();
  fallAt(pick1_.column, pick1_.row);
  fallAt(pick2_.column, pick2_.row);
  closeUpColumns();
  const MoveRecord removal = history_[static_cast<size_t>(moveNo_)];
  ++moveNo_;

  refreshBoard();
  PressOutcome outcome = pressed(PressKind::Removed);
  outcome.removal = removal;
  outcome.then = checkBoard(removal);
  return outcome;
}

void Game::recordRemoval() {
  MoveRecord& record = history_[static_cast<size_t>(moveNo_)];
  record.first = {static_cast<int16_t>(blockIndex(pick1_.column, pick1_.row)),
                  board_(pick1_.column, pick1_.row).code};
  record.second = {static_cast<int16_t>(blockIndex(pick2_.column, pick2_.row)),
                   board_(pick2_.column, pick2_.row).code};
}

// The blocks above fall by one; the top play row takes the top border's EMPTY.
void Game::fallAt(int column, int row) {
  for (int r = row; r < rowCount_; ++r) board_(column, r) = board_(column, r + 1);
}

// An emptied column is closed up from the right (at most two per removal);
// the last column takes the right border's EMPTY.
void Game::closeUpColumns() {
  auto& closed = history_[static_cast<size_t>(moveNo_)].closedColumns;
  size_t next = 0;
  for (int c = 0; c < kLastColumn; ++c)
    while (board_(c, 0).code == EMPTY && next < closed.size()) {
      closed[next++] = static_cast<int16_t>(c + 1);
      for (int k = c; k <= kLastColumn; ++k)
        for (int r = 0; r < rowCount_; ++r) board_(k, r) = board_(k + 1, r);
    }
}

// ---- Undo and restart -------------------------------------------------------

// Takes back the last removal in reverse order: the close-ups (the later one
// first), then the second block, then the first.
std::optional<UndoOutcome> Game::undo() {
  if (!canUndo() || endShowing()) return std::nullopt;
  clearHintMarks();
  hintB_ = kNoBlock;
  --moveNo_;
  MoveRecord& record = history_[static_cast<size_t>(moveNo_)];
  const MoveRecord taken = record;
  record.closedColumns = {};

  reopenColumn(taken.closedColumns[1]);
  reopenColumn(taken.closedColumns[0]);
  putBack(taken.second);
  putBack(taken.first);
  refreshBoard();
  // Out of a dead end the game goes on, so its clock must run again (still
  // counting from the deal), or a win from here would record the dead end's time.
  const bool clockStartsAgain = !clockRunning_;
  if (clockStartsAgain) setClock(true);
  return UndoOutcome{taken, clockStartsAgain};
}

void Game::reopenColumn(int closedColumnPlusOne) {
  if (closedColumnPlusOne == 0) return;
  const int k = closedColumnPlusOne - 1;
  for (int i = kLastColumn - 1; i >= k; --i)
    for (int r = 0; r < rowCount_; ++r) {
      board_(i + 1, r) = board_(i, r);
      if (i == k) board_(k, r).code = EMPTY;  // its text stays
    }
}

void Game::putBack(const RemovedBlock& block) {
  const int column = columnOf(block.index);
  const int row = rowOf(block.index);
  for (int i = rowCount_ - 2; i >= row; --i) board_(column, i + 1) = board_(column, i);
  board_(column, row) = {block.code, textOf(block.code)};
}

bool Game::partners(int16_t x, int16_t y) const { return arePartners(pairText_, x, y); }

// Within a deal a code always carries the same text.
const Text& Game::textOf(int16_t code) const {
  const PairTexts& texts = pairText_[static_cast<size_t>(std::abs(code))];
  return code > 0 ? texts.factored : texts.expanded;
}

std::optional<RestartOutcome> Game::restart() {
  if (!canRestart() || endShowing()) return std::nullopt;
  dropWaitingPick();
  clearHintMarks();
  moveNo_ = 1;
  history_.fill({});
  walkPlayArea(rowCount_,
               [this](int column, int row) { board_(column, row) = dealtBoard_(column, row); });
  // A position set up with empty cells keeps them hidden.
  refreshBoard();
  const bool clockStartsAgain = !clockRunning_;
  setClock(true);
  return RestartOutcome{clockStartsAgain};
}

// ---- Hint and end of game ---------------------------------------------------

// A removable partner of the cell, searched upward in its column, rightward
// in its row, then up-right and down-right: of every removable pair the lower
// or left block finds the other. Border cells never pair.
int Game::findPartner(int c, int r) const {
  const int16_t x = board_(c, r).code;
  auto partner = [&](int column, int row) { return partners(x, board_(column, row).code); };
  for (int k = 1; k <= rowCount_ - 1 - r; ++k)
    if (partner(c, r + k)) return blockIndex(c, r + k);
  for (int k = 1; k <= kLastColumn - c; ++k)
    if (partner(c + k, r)) return blockIndex(c + k, r);
  if (partner(c + 1, r + 1)) return blockIndex(c + 1, r + 1);
  if (partner(c + 1, r - 1)) return blockIndex(c + 1, r - 1);
  return kNoBlock;
}

std::optional<BlockPair> Game::searchPair() const {
  std::optional<BlockPair> found;
  walkPlayArea(rowCount_, [&](int column, int row) {
    const int partner = findPartner(column, row);
    if (partner != kNoBlock) found = BlockPair{blockIndex(column, row), partner};
    return found.has_value();
  });
  return found;
}

int Game::blocksLeft() const {
  int blocks = 0;
  walkPlayArea(rowCount_, [&](int column, int row) {
    const int16_t code = board_(column, row).code;
    if (code != EMPTY && code != 0) ++blocks;
  });
  return blocks;
}

bool Game::boardCleared() const {
  int sum = 0;
  walkPlayArea(rowCount_, [&](int column, int row) { sum += board_(column, row).code; });
  return sum == kPlayColumns * EMPTY * rowCount_;  // every cell EMPTY
}

// After each removal: a win, or the next hint pair, or a dead end.
AfterRemoval Game::checkBoard(const MoveRecord& removal) {
  if (boardCleared()) {
    finishGame(removal);
    return AfterRemoval::Won;
  }
  hintB_ = kNoBlock;
  if (const auto pair = searchPair()) {
    hintA_ = static_cast<int16_t>(pair->a);
    hintB_ = static_cast<int16_t>(pair->b);
    return AfterRemoval::GoesOn;
  }
  endShowing_ = AfterRemoval::DeadEnd;
  view_.deadEnd(removal);
  return AfterRemoval::DeadEnd;
}

void Game::finishGame(const MoveRecord& removal) {
  // One last reading, so that the recorded time is the one shown and never
  // a reading older than the last tick.
  if (clockRunning_) tick();
  setClock(false);
  moveNo_ = 1;
  endShowing_ = AfterRemoval::Won;
  view_.gameWon(removal, {category(values_.level, values_.exprForm), elapsedSeconds(), hintUsed_});
}

void Game::endShown() {
  if (endShowing_ == AfterRemoval::DeadEnd) setClock(false);
  endShowing_ = AfterRemoval::GoesOn;
}

HintOutcome Game::showHint() {
  if (!canHint())
    return dealt_ && blocksLeft() > 0 && !searchPair() ? HintOutcome::NoneLeft
                                                       : HintOutcome::NotKnownYet;
  hintUsed_ = true;
  view_.markHint(hintA_, true);
  view_.markHint(hintB_, true);
  return HintOutcome::Shown;
}

}  // namespace polkano
