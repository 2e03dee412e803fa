// Presses on blocks, and what a removal must lead to.

#include "soak.h"

#include <QTest>
#include <cmath>

#include "desktop/blockButton.h"

namespace polkano::soak {

// Makes one random press on a block and compares the outcome with a model of the game kept in the
// soak's own fields. The board is copied before the press, the press goes to the real button, and
// the new board is judged against that copy: unchanged after a first or a refused pick, otherwise
// equal to what testing::afterRemoval computes. A removal then ends in a win, a dead end or a
// further move, and the fields set here are what checkAll() later compares with the program.
void Soak::press() {
  const Game& g = game();
  int index = 0;
  const Blocks before = blocksOf(g);
  if (!g.dealt()) {
    index = below(kBlockCount);
  } else {
    // Columns hold their blocks without gaps, so row r is occupied exactly when r is below the
    // column's size.
    std::vector<int> blocks;
    for (int c = 0; c < kPlayColumns; ++c)
      for (size_t r = 0; r < before[static_cast<size_t>(c)].size(); ++r)
        blocks.push_back(blockIndex(c, static_cast<int>(r)));
    if (blocks.empty()) return log(QStringLiteral("no block left to press"));
    const auto pairs = removablePairs(before);
    // The second pick mostly completes the pair chosen at the first one; one time in ten it goes
    // to a random block instead, which exercises refused picks too.
    if (pickWaiting_ && partner_ >= 0 && chance(0.9)) {
      index = partner_;
    } else if (!pickWaiting_ && !pairs.empty() && chance(0.8)) {
      // Mostly a player who sees a pair and takes it, so that games end.
      const auto pair = pairs[static_cast<size_t>(below(static_cast<int>(pairs.size())))];
      // Either block of the pair may come first, so both orders of picking are tried.
      const bool swap = chance(0.5);
      index = swap ? pair.b : pair.a;
      partner_ = swap ? pair.a : pair.b;
    } else {
      index = blocks[static_cast<size_t>(below(static_cast<int>(blocks.size())))];
      partner_ = -1;
    }
  }

  // Saved before the press: g refers to the live game, whose move number the press may change, and
  // the pick fields are overwritten below.
  const bool waiting = pickWaiting_;
  const int first = pickIndex_;
  const int16_t moveBefore = g.moveNo();
  BlockButton* button = form_.block(index);
  // Of 20 values, 0 to 2 press Space, 3 to 10 the left button, 11 to 15 the right and 16 to 19 the
  // middle one. The value is used again below to tell keyboard from mouse.
  const int way = below(20);
  if (way < 3) {
    log(QStringLiteral("Space on block %1").arg(index));
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
  } else {
    const Qt::MouseButton mouse = way < 11   ? Qt::LeftButton
                                  : way < 16 ? Qt::RightButton
                                             : Qt::MiddleButton;
    log(QStringLiteral("%1 press on block %2")
            .arg(mouse == Qt::LeftButton    ? "left"
                 : mouse == Qt::RightButton ? "right"
                                            : "middle")
            .arg(index));
    QTest::mousePress(button, mouse);
    QTest::mouseRelease(button, mouse);
  }

  if (!g.dealt()) return;  // the numbered buttons before the first deal do nothing
  const Blocks after = blocksOf(g);
  if (!waiting) {
    pickWaiting_ = true;
    pickIndex_ = index;
    expect(after == before, QStringLiteral("a first pick changed the board"));
    return;
  }
  // A second pick ends the selection and the hint display whether it is accepted or refused, so
  // this comes before the test for a refusal.
  pickWaiting_ = false;
  hintShown_ = false;
  partner_ = -1;
  if (!removable(before, first, index)) {
    expect(
        after == before,
        QStringLiteral("a refused second pick (%1, %2) changed the board").arg(first).arg(index));
    return;
  }

  ++removals_;
  const Blocks expected = testing::afterRemoval(before, first, index);
  expect(after == expected, QStringLiteral("removing %1 and %2 from %3 gave %4, expected %5")
                                .arg(first)
                                .arg(index)
                                .arg(describePosition(before), describePosition(after), describePosition(expected)));
  if (way >= 3) {
    expect(form_.focusWidget() == startButton_,
           QStringLiteral("the focus is not on the start button after a mouse removal"));
  } else {
    // From the keyboard the focus stays in the grid while blocks are left.
    auto* onBlock = qobject_cast<BlockButton*>(form_.focusWidget());
    expect(isCleared(expected) ? form_.focusWidget() == startButton_
                               : onBlock && onBlock->isVisible(),
           QStringLiteral("the focus is not in the grid after a keyboard removal"));
  }
  // Pushed before the outcome is known; won() empties the list again, in step with the move number
  // going back to 1.
  beforeRemovals_.push_back(before);
  if (isCleared(expected)) {
    won(moveBefore);
  } else if (removablePairs(expected).empty()) {
    ++deadEnds_;
    expectedSeen_ << QStringLiteral("ダメ");
    clockRuns_ = false;
    // It stands at its last tick, which may have come while the box was open.
    clockMayShow_ = sinceDeal();
    expect(g.hint().b == kNoBlock, QStringLiteral("a hint pair is kept at a dead end"));
    expect(g.moveNo() == moveBefore + 1, QStringLiteral("moveNo did not go up at a dead end"));
  } else {
    // The pair must fit the board after the removal; one kept from the board before it could name
    // blocks that have gone or moved.
    expect(g.hint().b != kNoBlock && removable(expected, g.hint().a, g.hint().b),
           QStringLiteral("the hint pair %1, %2 cannot be removed from %3")
               .arg(g.hint().a)
               .arg(g.hint().b)
               .arg(describePosition(expected)));
    expect(g.moveNo() == moveBefore + 1, QStringLiteral("moveNo did not go up after a removal"));
  }
}

// Updates the model after the last pair is removed. The windows are queued in the order they must
// open, since checkAll() compares the lists in order: いい, then above level 1 the list, then 確認 if
// the answer given to the list asks for clearing.
void Soak::won(int16_t moveBefore) {
  const Game& g = game();
  const int level = values_.level;
  ++wins_[level - 1];
  clockRuns_ = false;
  beforeRemovals_.clear();
  expect(g.moveNo() == 1,
         QStringLiteral("moveNo is %1 after a win (was %2)").arg(g.moveNo()).arg(moveBefore));
  clockShows_ = sinceDeal();  // its last reading, the time won
  expectedSeen_ << QStringLiteral("いい");
  if (level == 1) return;
  expectedSeen_ << QStringLiteral("list");
  if (answers_.empty()) return;  // the missing list is reported by the comparison
  const Answered& a = answers_.front();
  // Cancelling still counts, as the confirmation has been shown by then.
  if (a.answer == ListAnswer::ClearOk || a.answer == ListAnswer::ClearCancel)
    expectedSeen_ << QStringLiteral("確認");
  expectFile(a);
}

}  // namespace polkano::soak
