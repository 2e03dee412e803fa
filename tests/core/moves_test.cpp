#include <gtest/gtest.h>

#include "fakes.h"

namespace polkano {
namespace {

using testing::boardText;
using testing::label;
using testing::position;
using Columns = std::vector<std::string>;

struct MovesTest : testing::GameFixture {
  // The play area reads as written, and every block shows the text of its code.
  void expectColumns(const Columns& columns) {
    EXPECT_EQ(boardText(game), columns);
    walkPlayArea(game.rowCount(), [&](int c, int r) {
      const Cell& cell = game.cell(c, r);
      if (cell.code == EMPTY) return;
      EXPECT_EQ(cell.text, label(cell.code)) << c << "," << r;
      EXPECT_EQ(button(c, r).caption, label(cell.code)) << c << "," << r;
    });
  }
};

TEST_F(MovesTest, SameBlockTwiceDropsThePick) {
  setUp(position(3, {"1 2", "-1 -2"}));
  press(0, 0);
  EXPECT_TRUE(view.buttons[0].waitingPick);
  EXPECT_EQ(game.waitingPick(), 0);
  press(0, 0);
  EXPECT_FALSE(view.buttons[0].waitingPick);
  EXPECT_EQ(game.waitingPick(), kNoBlock);
  expectColumns({"1 2", "-1 -2"});
  EXPECT_EQ(game.moveNo(), 1);
}

TEST_F(MovesTest, RefusedSecondPickClearsMarksAndStartsNothing) {
  const Columns written = {"1 2 3", "-3 5 6", "4 -1 -5", "-4 -2 -6"};
  struct Case {
    int c1, r1, c2, r2;
    const char* why;
  } refused[] = {
      {0, 0, 2, 1, "a pair two columns apart"},
      {0, 2, 1, 0, "a pair one column and two rows apart"},
      {0, 1, 1, 0, "diagonal neighbours that are no pair"},
      {0, 0, 1, 0, "same row, no pair"},
      {0, 0, 0, 2, "same column, no pair"},
  };
  for (const Case& tc : refused) {
    SCOPED_TRACE(tc.why);
    Position p = position(3, {"1 2 3", "-3 5 6", "4 -1 -5", "-4 -2 -6"});
    p.hint = {blockIndex(1, 1), blockIndex(2, 2)};  // 5 and -5, shown
    p.hintShown = true;
    setUp(p);
    press(tc.c1, tc.r1);
    press(tc.c2, tc.r2);
    EXPECT_FALSE(button(tc.c1, tc.r1).waitingPick);
    EXPECT_FALSE(button(tc.c2, tc.r2).waitingPick);
    EXPECT_FALSE(button(1, 1).hint);
    EXPECT_FALSE(button(2, 2).hint);
    EXPECT_EQ(game.waitingPick(), kNoBlock);  // the refused press starts no new pick
    EXPECT_EQ(game.moveNo(), 1);
    expectColumns(written);
  }
}

TEST_F(MovesTest, PairsInLineAreRemovedAndBlocksFall) {
  struct Case {
    const char* name;
    std::vector<std::string_view> before;
    int c1, r1, c2, r2;
    Columns after;
    MoveRecord record;
  } cases[] = {
      {"same column, blocks between, lower picked first",
       {"1 5 -1 6", "-5 -6 7", "-7"},
       0, 0, 0, 2,
       {"5 6", "-5 -6 7", "-7"},
       {{2, -1}, {0, 1}, {0, 0}}},
      {"same column, upper picked first",
       {"1 5 -1 6", "-5 -6 7", "-7"},
       0, 2, 0, 0,
       {"5 6", "-5 -6 7", "-7"},
       {{2, -1}, {0, 1}, {0, 0}}},
      {"same row across a shorter column",
       {"2 1", "3", "4 -1", "-2 -3 -4"},
       0, 1, 2, 1,
       {"2", "3", "4", "-2 -3 -4"},
       {{1, 1}, {31, -1}, {0, 0}}},
      {"diagonal neighbours",
       {"1 2", "3 -1", "-2 -3"},
       0, 0, 1, 1,
       {"2", "3", "-2 -3"},
       {{0, 1}, {16, -1}, {0, 0}}},
      {"last blocks of columns 0 and 2 in row 0: two close-ups",
       {"1", "2 3", "-1", "-2 -3"},
       0, 0, 2, 0,
       {"2 3", "-2 -3"},
       {{0, 1}, {30, -1}, {1, 2}}},
      {"last two blocks of column 2 with column 3 empty",
       {"2 3", "-2 -3", "1 -1"},
       2, 0, 2, 1,
       {"2 3", "-2 -3"},
       {{31, -1}, {30, 1}, {3, 3}}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    setUp(position(4, tc.before));
    const Columns before = boardText(game);
    CellGrid cellsBefore;
    for (int c = 0; c < kGridColumns; ++c)
      for (int r = -1; r <= kMaxRows; ++r) cellsBefore(c, r).code = game.cell(c, r).code;
    press(tc.c1, tc.r1);
    press(tc.c2, tc.r2);
    expectColumns(tc.after);
    EXPECT_EQ(game.record(1), tc.record);
    EXPECT_EQ(game.moveNo(), 2);
    EXPECT_EQ(view.events.back(), "focus");
    EXPECT_EQ(view.focusFrom, blockIndex(tc.c2, tc.r2));  // the block pressed last, even when upper

    game.undo();
    for (int c = 0; c < kGridColumns; ++c)
      for (int r = -1; r <= kMaxRows; ++r) EXPECT_EQ(game.cell(c, r).code, cellsBefore(c, r).code);
    expectColumns(before);
    EXPECT_EQ(game.record(1).closedColumns, (std::array<int16_t, 2>{0, 0}));
    EXPECT_EQ(game.moveNo(), 1);
    EXPECT_FALSE(game.canUndo());
  }
}

TEST_F(MovesTest, RightMouseButtonIsNoDifferentAndRowAboveIsIgnored) {
  setUp(position(3, {"1 2", "-1 -2"}));
  game.pressBlock(blockIndex(0, 4));  // above rowCount: ignored
  EXPECT_EQ(game.waitingPick(), kNoBlock);
  game.pressBlock(blockIndex(0, 3));  // row rowCount passes the test (its button is hidden)
  EXPECT_EQ(game.waitingPick(), blockIndex(0, 3));
  press(0, 3);
  EXPECT_EQ(game.waitingPick(), kNoBlock);
}

TEST_F(MovesTest, UndoWalksBackEveryRemovalToTheDeal) {
  dealSeeded(4, 11);
  auto position = [this] {
    std::vector<std::pair<int16_t, Text>> blocks;
    walkPlayArea(game.rowCount(), [&](int c, int r) {
      const Cell& cell = game.cell(c, r);
      blocks.emplace_back(cell.code, cell.code == EMPTY ? Text() : cell.text);
    });
    return blocks;
  };
  std::vector<decltype(position())> seen;
  for (int step = 0; step < 12; ++step) {
    const auto pair = game.searchPair();
    if (!pair) break;
    seen.push_back(position());
    game.pressBlock(pair->a);
    game.pressBlock(pair->b);
  }
  ASSERT_EQ(game.moveNo(), static_cast<int>(seen.size()) + 1);
  ASSERT_GE(seen.size(), 5u);
  while (game.canUndo()) {
    game.undo();
    EXPECT_EQ(position(), seen[static_cast<size_t>(game.moveNo() - 1)]);
  }
  EXPECT_EQ(game.moveNo(), 1);
  for (int c = 0; c < kPlayColumns; ++c)
    for (int r = 0; r < kMaxRows; ++r) {
      EXPECT_EQ(game.cell(c, r).code, game.dealtCell(c, r).code);
      EXPECT_EQ(button(c, r).caption, game.dealtCell(c, r).text);
    }
}

TEST_F(MovesTest, RestartBringsBackTheDealWithTheClockFromTheDeal) {
  Position p = position(3, {"1 2 3", "-1 -2 -3"});
  p.startTime = 1000;
  clock.now = 1000.0;
  setUp(p);
  press(0, 0), press(1, 0);
  press(0, 0), press(1, 0);
  view.events.clear();
  clock.now = 1010.0;
  game.restart();
  expectColumns({"1 2 3", "-1 -2 -3"});
  EXPECT_EQ(game.moveNo(), 1);
  for (int slot = 0; slot < kHistorySlots; ++slot) { EXPECT_EQ(game.record(slot), MoveRecord{}); }
  EXPECT_TRUE(view.clockRunning);
  game.tick();
  EXPECT_EQ(view.shownSeconds, 10);
  EXPECT_FALSE(game.canRestart());
}

TEST_F(MovesTest, RestartDropsAWaitingPickAndTheHintMarks) {
  setUp(position(3, {"1 2 3", "-1 -2 -3"}));
  press(0, 0), press(1, 0);
  game.showHint();
  EXPECT_TRUE(view.buttons[static_cast<size_t>(game.hint().a)].hint);
  press(0, 1);
  game.restart();
  EXPECT_EQ(game.waitingPick(), kNoBlock);
  EXPECT_FALSE(view.buttons[1].waitingPick);
  for (const auto& button : view.buttons) { EXPECT_FALSE(button.hint); }
  EXPECT_EQ(values.searchUsed, 1);  // a hint once used stays used for the deal
}

TEST_F(MovesTest, PositionsThatBreakTheRulesAreRefused) {
  struct Case {
    const char* why;
    Position position;
  } cases[] = {
      {"a gap: an empty column left of a full one", position(3, {"1", "", "-1"})},
      {"a column taller than the play area", position(2, {"1 2 -1", "-2"})},
      {"a code that is no pair", position(3, {"1 0", "-1"})},
      {"a waiting pick on an empty cell", [] {
         Position p = position(3, {"1", "-1"});
         p.waitingPick = blockIndex(0, 1);
         return p;
       }()},
      {"a hint that cannot go", [] {
         Position p = position(3, {"1 2", "-2 -1"});
         p.hint = {blockIndex(0, 0), blockIndex(1, 0)};  // 1 and -2: no pair
         return p;
       }()},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.why);
    EXPECT_FALSE(game.setUp(tc.position));
    EXPECT_FALSE(game.dealt());
  }
}

}  // namespace
}  // namespace polkano
