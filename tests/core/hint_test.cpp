#include <gtest/gtest.h>

#include "fakes.h"
#include "rules.h"

namespace polkano {
namespace {

using HintTest = testing::GameFixture;
using testing::Blocks;
using testing::blocksOf;
using testing::FakeView;
using testing::position;

const FakeView::Message kWinBox{U"おめでとう", U"いい", MessageIcon::Exclamation};
const FakeView::Message kDeadEndBox{U"もうできません", U"ダメ", MessageIcon::Exclamation};

TEST_F(HintTest, SearchOrderPreferences) {
  struct Case {
    const char* name;
    int rowCount;
    std::vector<std::string_view> columns;
    BlockPair hint;
  } cases[] = {
      {"column partner before row partner", 3, {"1 2 -1", "-1 3", "-2 -3"}, {0, 2}},
      {"up-right before down-right", 3, {"7 1 8", "-1 9 -1", "-9 -8 -7"}, {1, 17}},
      {"column pair across blocks, lower block first", 4, {"2 1 3 -2", "-1 -3"}, {0, 3}},
      {"column 0 row 2 before column 1 row 0", 3, {"2 3 1", "6 -6 -1", "8 9"}, {2, 17}},
      {"nothing beyond the top play row", 2, {"1 2", "-2 3", "-3"}, {1, 15}},
      {"nothing removable", 3, {"1 2", "3", "-2 -1 -3"}, {0, kNoBlock}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    setUp(position(tc.rowCount, tc.columns));
    EXPECT_EQ(game.searchPair().value_or(BlockPair{0, kNoBlock}), tc.hint);
  }
}

// Random legal play on many deals of every level and form: the invariants
// hold after each removal, the hint exists exactly when some pair is
// removable and is itself removable, an undo gives back exactly the previous
// position, and undoing everything gives back the deal.
TEST_F(HintTest, RandomPlayKeepsEveryRule) {
  int wins = 0, deadEnds = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    values.exprForm = static_cast<int16_t>(seed % 5);
    dealSeeded(static_cast<int>(seed % 4) + 1, seed);
    const Blocks dealt = blocksOf(game);
    SplitMix64 chooser(seed ^ 0xabcdef);
    for (int move = 0; move < 40; ++move) {
      const Blocks before = blocksOf(game);
      const std::vector<BlockPair> options = testing::removablePairs(before);
      if (move > 0) {
        EXPECT_EQ(game.hint().b != kNoBlock, !options.empty());
        if (game.hint().b != kNoBlock) {
          EXPECT_TRUE(testing::removable(before, game.hint().a, game.hint().b));
        }
      }
      if (options.empty()) {
        ++deadEnds;
        break;
      }
      const BlockPair o = options[static_cast<size_t>(drawBelow(chooser, static_cast<int>(options.size())))];
      // Either block may be picked first.
      const bool swap = drawBelow(chooser, 2) == 1;
      const int first = swap ? o.b : o.a, second = swap ? o.a : o.b;
      game.pressBlock(first);
      game.pressBlock(second);
      if (game.moveNo() == 1) {
        ++wins;
        break;
      }
      EXPECT_EQ(blocksOf(game), testing::afterRemoval(before, first, second));
      EXPECT_EQ(testing::invariantFaults(game), std::vector<std::string>{});
      game.undo();
      EXPECT_EQ(blocksOf(game), before);
      game.pressBlock(first);
      game.pressBlock(second);
    }
    if (game.moveNo() == 1) continue;
    while (game.canUndo()) game.undo();
    EXPECT_EQ(blocksOf(game), dealt);
  }
  EXPECT_GT(wins, 0);
  EXPECT_GT(deadEnds, 0);
}

TEST_F(HintTest, HintCommandUnderlinesAndMarksTheGame) {
  setUp(position(3, {"1 2 3", "-1 -2 -3"}));
  game.showHint();  // nothing to show before the first removal
  EXPECT_EQ(values.searchUsed, 0);
  press(0, 0), press(1, 0);
  ASSERT_TRUE(game.canHint());
  game.showHint();
  EXPECT_EQ(values.searchUsed, 1);
  const auto a = static_cast<size_t>(game.hint().a), b = static_cast<size_t>(game.hint().b);
  EXPECT_TRUE(view.buttons[a].hint);
  EXPECT_TRUE(view.buttons[b].hint);
  press(0, 0), press(0, 1);  // a wrong second pick: both marks vanish
  EXPECT_FALSE(view.buttons[a].hint);
  EXPECT_FALSE(view.buttons[b].hint);
  game.showHint();
  game.undo();
  EXPECT_FALSE(view.buttons[a].hint);
  EXPECT_FALSE(view.buttons[b].hint);
  EXPECT_FALSE(game.canHint());
  EXPECT_EQ(values.searchUsed, 1);
}

TEST_F(HintTest, WinAtPracticeLevelRecordsNothing) {
  values.level = 1;
  setUp(position(3, {"1", "-1"}));
  press(0, 0), press(1, 0);
  EXPECT_EQ(view.events, (std::vector<std::string>{"clock stops", "message いい", "focus"}));
  EXPECT_EQ(view.messages, (std::vector<FakeView::Message>{kWinBox}));
  EXPECT_EQ(values.newTime, 0);
  EXPECT_EQ(game.moveNo(), 1);
  EXPECT_FALSE(game.canRestart() || game.canUndo() || game.canHint());
  // Recorded like any other removal: column 0 emptied, closed up twice.
  EXPECT_EQ(game.record(1), (MoveRecord{{0, 1}, {15, -1}, {1, 1}}));
}

TEST_F(HintTest, WinAtARankedLevelStopsTheClockThenOpensTheList) {
  for (const auto& [seconds, recorded] : std::vector<std::pair<double, int>>{
           {65.4, 65}, {59.5, 60}, {60.5, 60}, {40000.0, 32767}}) {
    values.level = 3;
    Position p = position(3, {"1", "-1"});
    p.startTime = 1000;
    setUp(p);
    clock.now = 1000.0 + seconds;
    press(0, 0), press(1, 0);
    EXPECT_EQ(view.events,
              (std::vector<std::string>{"clock stops", "message いい", "score list", "focus"}));
    EXPECT_EQ(view.messages.back(), kWinBox);
    EXPECT_EQ(values.newTime, recorded);
  }
}

TEST_F(HintTest, DeadEndStopsTheClockAfterItsMessageAndUndoRestartsIt) {
  // Removing 9 and -9 leaves pairs that are never in line with each other.
  setUp(position(3, {"1 2 9", "3 4 -9", "-2 -1", "-4 -3"}));
  values.level = 2;
  bool clockRanWhileBoxOpen = false;
  view.onMessage = [&] { clockRanWhileBoxOpen = view.clockRunning; };
  press(0, 2), press(1, 2);
  ASSERT_EQ(game.moveNo(), 2);
  EXPECT_EQ(view.messages, (std::vector<FakeView::Message>{kDeadEndBox}));
  EXPECT_TRUE(clockRanWhileBoxOpen);
  EXPECT_FALSE(view.clockRunning);
  EXPECT_EQ(game.hint().b, kNoBlock);
  EXPECT_FALSE(game.canHint());
  EXPECT_TRUE(game.canUndo() && game.canRestart());
  game.showHint();
  for (const auto& button : view.buttons) { EXPECT_FALSE(button.hint); }

  game.undo();
  EXPECT_TRUE(view.clockRunning);
  game.restart();
  EXPECT_TRUE(view.clockRunning);
}

}  // namespace
}  // namespace polkano
