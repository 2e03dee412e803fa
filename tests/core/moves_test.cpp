#include <gtest/gtest.h>

#include "fakes.h"

namespace polkano {
namespace {

using Column = std::vector<int>;

struct MovesTest : testing::GameFixture {
  // Every block's text is still the one of its code.
  void expectTextsFollowCodes() {
    const BoardModel& m = game.state().model;
    for (int c = 0; c <= 3; ++c)
      for (int r = 0; r < m.rowCount; ++r)
        if (m.board(c, r) != EMPTY) {
          EXPECT_EQ(m.blockText(c, r), label(m.board(c, r))) << c << "," << r;
          EXPECT_EQ(view.buttons[static_cast<size_t>(blockIndex(c, r))].caption,
                    label(m.board(c, r)));
        }
  }
  const std::array<int16_t, 6>& record(int slot) const {
    return game.state().history[static_cast<size_t>(slot)];
  }
  void expectColumns(const std::vector<Column>& columns) {
    for (int c = 0; c <= 3; ++c)
      EXPECT_EQ(column(c), c < static_cast<int>(columns.size()) ? columns[c] : Column{})
          << "column " << c;
    expectTextsFollowCodes();
  }
};

TEST_F(MovesTest, SameBlockTwiceDropsThePick) {
  layOut(3, {{1, 2}, {-1, -2}});
  press(0, 0);
  EXPECT_TRUE(view.buttons[0].waitingPick);
  EXPECT_EQ(game.state().clickCount, 1);
  press(0, 0);
  EXPECT_FALSE(view.buttons[0].waitingPick);
  EXPECT_EQ(game.state().clickCount, 0);
  expectColumns({{1, 2}, {-1, -2}});
  EXPECT_EQ(game.state().moveNo, 1);
}

TEST_F(MovesTest, RefusedSecondPickClearsMarksAndStartsNothing) {
  const std::vector<Column> position = {{1, 2, 3}, {-3, 5, 6}, {4, -1, -5}, {-4, -2, -6}};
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
    layOut(3, position);
    game.state().hintA = 4;
    game.state().hintB = 16;
    view.markHint(4, true);
    view.markHint(16, true);
    press(tc.c1, tc.r1);
    press(tc.c2, tc.r2);
    EXPECT_FALSE(view.buttons[static_cast<size_t>(blockIndex(tc.c1, tc.r1))].waitingPick);
    EXPECT_FALSE(view.buttons[static_cast<size_t>(blockIndex(tc.c2, tc.r2))].waitingPick);
    EXPECT_FALSE(view.buttons[4].hint);
    EXPECT_FALSE(view.buttons[16].hint);
    EXPECT_EQ(game.state().clickCount, 0);  // the refused press starts no new pick
    EXPECT_EQ(game.state().moveNo, 1);
    expectColumns(position);
  }
}

TEST_F(MovesTest, PairsInLineAreRemovedAndBlocksFall) {
  struct Case {
    const char* name;
    std::vector<Column> before;
    int c1, r1, c2, r2;
    std::vector<Column> after;
    std::array<int16_t, 6> record;
  } cases[] = {
      {"same column, blocks between, lower picked first",
       {{1, 5, -1, 6}, {-5, -6, 7}, {-7}},
       0, 0, 0, 2,
       {{5, 6}, {-5, -6, 7}, {-7}},
       {2, -1, 0, 1, 0, 0}},
      {"same column, upper picked first",
       {{1, 5, -1, 6}, {-5, -6, 7}, {-7}},
       0, 2, 0, 0,
       {{5, 6}, {-5, -6, 7}, {-7}},
       {2, -1, 0, 1, 0, 0}},
      {"same row across a shorter column",
       {{2, 1}, {3}, {4, -1}, {-2, -3, -4}},
       0, 1, 2, 1,
       {{2}, {3}, {4}, {-2, -3, -4}},
       {1, 1, 31, -1, 0, 0}},
      {"diagonal neighbours",
       {{1, 2}, {3, -1}, {-2, -3}},
       0, 0, 1, 1,
       {{2}, {3}, {-2, -3}},
       {0, 1, 16, -1, 0, 0}},
      {"last blocks of columns 0 and 2 in row 0: two close-ups",
       {{1}, {2, 3}, {-1}, {-2, -3}},
       0, 0, 2, 0,
       {{2, 3}, {-2, -3}},
       {0, 1, 30, -1, 1, 2}},
      {"last two blocks of column 2 with column 3 empty",
       {{2, 3}, {-2, -3}, {1, -1}},
       2, 0, 2, 1,
       {{2, 3}, {-2, -3}},
       {31, -1, 30, 1, 3, 3}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    layOut(4, tc.before);
    const GameState before = game.state();
    press(tc.c1, tc.r1);
    press(tc.c2, tc.r2);
    expectColumns(tc.after);
    EXPECT_EQ(record(1), tc.record);
    EXPECT_EQ(game.state().moveNo, 2);
    EXPECT_EQ(view.events.back(), "focus");

    game.undo();
    EXPECT_EQ(game.state().model.board, before.model.board);
    expectColumns(tc.before);
    EXPECT_EQ(record(1)[4], 0);
    EXPECT_EQ(record(1)[5], 0);
    EXPECT_EQ(game.state().moveNo, 1);
    EXPECT_FALSE(game.canUndo());
  }
}

TEST_F(MovesTest, RightMouseButtonIsNoDifferentAndRowAboveIsIgnored) {
  layOut(3, {{1, 2}, {-1, -2}});
  game.pressBlock(blockIndex(0, 4));  // above rowCount: ignored
  EXPECT_EQ(game.state().clickCount, 0);
  game.pressBlock(blockIndex(0, 3));  // row rowCount passes the test (its button is hidden)
  EXPECT_EQ(game.state().clickCount, 1);
  press(0, 3);
  EXPECT_EQ(game.state().clickCount, 0);
}

TEST_F(MovesTest, UndoWalksBackEveryRemovalToTheDeal) {
  dealSeeded(4, 11);
  auto position = [this] {
    std::vector<std::pair<int16_t, Text>> blocks;
    const BoardModel& m = game.state().model;
    for (int c = 0; c <= 3; ++c)
      for (int r = 0; r < m.rowCount; ++r)
        blocks.emplace_back(m.board(c, r), m.board(c, r) == EMPTY ? Text() : m.blockText(c, r));
    return blocks;
  };
  std::vector<decltype(position())> seen;
  game.checkBoard();  // finds the first hint pair of the deal
  for (int step = 0; step < 12 && game.state().hintB != kNoBlock; ++step) {
    seen.push_back(position());
    game.pressBlock(game.state().hintA);
    game.pressBlock(game.state().hintB);
  }
  ASSERT_EQ(game.state().moveNo, static_cast<int>(seen.size()) + 1);
  ASSERT_GE(seen.size(), 5u);
  while (game.canUndo()) {
    game.undo();
    EXPECT_EQ(position(), seen[static_cast<size_t>(game.state().moveNo - 1)]);
  }
  EXPECT_EQ(game.state().moveNo, 1);
  for (int c = 0; c <= 3; ++c)
    for (int r = 0; r < 15; ++r) {
      EXPECT_EQ(game.state().model.board(c, r), game.state().model.startBoard(c, r));
      EXPECT_EQ(view.buttons[static_cast<size_t>(blockIndex(c, r))].caption,
                game.state().model.startText(c, r));
    }
}

TEST_F(MovesTest, RestartBringsBackTheDealWithTheClockFromTheDeal) {
  layOut(3, {{1, 2, 3}, {-1, -2, -3}});
  clock.now = 1000.0;
  game.state().startTime = 1000;
  press(0, 0), press(1, 0);
  press(0, 0), press(1, 0);
  view.events.clear();
  clock.now = 1010.0;
  game.restart();
  expectColumns({{1, 2, 3}, {-1, -2, -3}});
  EXPECT_EQ(game.state().moveNo, 1);
  for (const auto& slot : game.state().history)
    for (int16_t field : slot) { EXPECT_EQ(field, 0); }
  EXPECT_TRUE(view.clockRunning);
  game.tick();
  EXPECT_EQ(view.shownSeconds, 10);
  EXPECT_FALSE(game.canRestart());
}

TEST_F(MovesTest, RestartDropsAWaitingPickAndTheHintMarks) {
  layOut(3, {{1, 2, 3}, {-1, -2, -3}});
  press(0, 0), press(1, 0);
  game.showHint();
  EXPECT_TRUE(view.buttons[game.state().hintA].hint);
  press(0, 1);
  game.restart();
  EXPECT_EQ(game.state().clickCount, 0);
  EXPECT_FALSE(view.buttons[1].waitingPick);
  for (const auto& button : view.buttons) { EXPECT_FALSE(button.hint); }
  EXPECT_EQ(values.searchUsed, 1);  // a hint once used stays used for the deal
}

}  // namespace
}  // namespace polkano
