/*
 * Checks keyboard focus movement on boards with columns of unequal height. Each test places a
 * position through the fixture, then asks for the block one step away or the one nearest a given
 * place, and compares block indexes. kNoBlock is the answer when no block qualifies.
 */
#include "game/focusMoves.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace polkano {
namespace {

using testing::position;

struct FocusMovesTest : testing::GameFixture {};

// Columns of 3, 1, 3 and 1 blocks.
const std::vector<std::string_view> kRagged = {"1 2 3", "-1", "-2 -3 4", "-4"};

TEST_F(FocusMovesTest, ArrowKeysFollowTheShownBlocks) {
  setUp(position(3, kRagged));
  struct Case {
    // Rows count upward from 0 at the bottom, so a rowStep of 1 moves up; sideways, a missing row
    // falls to that column's top block, as from (0, 2) to (1, 0).
    int column, row, columnStep, rowStep;
    int expected;
    const char* why;
  } cases[] = {
      {0, 0, 0, 1, blockIndex(0, 1), "up in the column"},
      {0, 2, 0, 1, kNoBlock, "the top block of a column is an edge"},
      {0, 0, 0, -1, kNoBlock, "row 0 is an edge"},
      {1, 0, 0, 1, kNoBlock, "a short column's top"},
      {0, 2, 1, 0, blockIndex(1, 0), "into a shorter column: its top block"},
      {1, 0, 1, 0, blockIndex(2, 0), "sideways at the same row"},
      {2, 2, 1, 0, blockIndex(3, 0), "right into a one-block column"},
      {2, 1, -1, 0, blockIndex(1, 0), "left into a shorter column"},
      {0, 1, -1, 0, kNoBlock, "column 0 is the left edge"},
      {3, 0, 1, 0, kNoBlock, "column 3 is the right edge"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.why);
    EXPECT_EQ(blockToward(game, blockIndex(tc.column, tc.row), tc.columnStep, tc.rowStep), tc.expected);
  }
}

TEST_F(FocusMovesTest, SidewaysSkipsAnEmptyColumnAndBeforeADealEveryButtonCounts) {
  // These three checks must precede setUp, while nothing is dealt and even row 14 counts as shown.
  EXPECT_EQ(blockToward(game, blockIndex(0, 14), 1, 0), blockIndex(1, 14));
  EXPECT_EQ(blockToward(game, blockIndex(2, 14), 0, 1), kNoBlock);
  EXPECT_EQ(blockNear(game, blockIndex(3, 3)), blockIndex(3, 3));

  // Columns 1 to 3 are all empty, so the step right finds nothing to land on.
  setUp(position(3, {"1 -1", "", "", ""}));
  EXPECT_EQ(blockToward(game, blockIndex(0, 1), 1, 0), kNoBlock);
}

TEST_F(FocusMovesTest, NearestBlockPrefersTheSameColumnThenTheLowerAndLeft) {
  setUp(position(3, kRagged));
  EXPECT_EQ(blockNear(game, blockIndex(1, 1)), blockIndex(1, 0)) << "same column beats a side at 1";
  EXPECT_EQ(blockNear(game, blockIndex(1, 2)), blockIndex(0, 2)) << "left and right tie: the left";
  EXPECT_EQ(blockNear(game, blockIndex(3, 2)), blockIndex(2, 2)) << "one across beats two down";

  // Removing the only pair clears the board, leaving focus nowhere to go.
  setUp(position(3, {"1 -1"}));
  press(0, 0);
  press(0, 1);
  EXPECT_EQ(game.blocksLeft(), 0);
  EXPECT_EQ(blockNear(game, 0), kNoBlock);
}

}  // namespace
}  // namespace polkano
