#include <gtest/gtest.h>

#include "fakes.h"
#include "rules.h"

namespace polkano {
namespace {

using HintTest = testing::GameFixture;
using testing::Blocks;
using testing::blocksOf;
using testing::position;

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

// After 4 and -4 go, only swapped products ((x+2)(x+3) and (x+3)(x+2))
// stand in line: the hint finds them, and the board is no dead end.
TEST_F(HintTest, HintAndDeadEndJudgeByTheExpansion) {
  Position p = position(3, {"2 1 4", "-3 -4", "-1"});
  p.pairText[2] = {U"(x+2)(x+3)　", U"x~+5x+6"};
  p.pairText[3] = {U"(x+3)(x+2)　", U"x~+5x+6"};
  setUp(p);
  press(0, 2);
  const PressOutcome removal = press(1, 1);
  ASSERT_EQ(removal.kind, PressKind::Removed);
  EXPECT_EQ(removal.then, AfterRemoval::GoesOn);
  EXPECT_EQ(game.hint(), (BlockPair{0, 15}));
  EXPECT_TRUE(game.clockRunning());
}

// Random legal play on many deals of every level and form. After each
// removal, made for the first time or again after its undo: the position is
// what the rules give, the invariants hold, the outcome says how the game
// stands, and the hint exists exactly when some pair is removable and is
// itself removable. An undo gives back exactly the previous position, and
// undoing everything gives back the deal.
TEST_F(HintTest, RandomPlayKeepsEveryRule) {
  int wins = 0, deadEnds = 0;
  auto removeAndCheck = [&](const Blocks& before, int first, int second) {
    game.pressBlock(first);
    const PressOutcome outcome = game.pressBlock(second);
    const Blocks after = blocksOf(game);
    EXPECT_EQ(after, testing::afterRemoval(before, first, second));
    EXPECT_EQ(testing::invariantFaults(game), std::vector<std::string>{});
    EXPECT_EQ(outcome.kind, PressKind::Removed);
    const std::vector<BlockPair> options = testing::removablePairs(after);
    const AfterRemoval expected = testing::isCleared(after) ? AfterRemoval::Won
                                  : options.empty()         ? AfterRemoval::DeadEnd
                                                            : AfterRemoval::GoesOn;
    EXPECT_EQ(outcome.then, expected);
    game.endShown();  // the player closes what a win or a dead end showed
    if (expected == AfterRemoval::Won) return expected;
    EXPECT_EQ(game.hint().b != kNoBlock, !options.empty());
    if (game.hint().b != kNoBlock) {
      EXPECT_TRUE(testing::removable(after, game.hint().a, game.hint().b));
    }
    return expected;
  };
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    values.exprForm = static_cast<int16_t>(seed % 5);
    dealSeeded(static_cast<int>(seed % 4) + 1, seed);
    const Blocks dealt = blocksOf(game);
    SplitMix64 chooser(seed ^ 0xabcdef);
    for (int move = 0; move < 40; ++move) {
      const Blocks before = blocksOf(game);
      const std::vector<BlockPair> options = testing::removablePairs(before);
      if (options.empty()) {
        ++deadEnds;
        break;
      }
      const BlockPair o = options[static_cast<size_t>(drawBelow(chooser, static_cast<int>(options.size())))];
      // Either block may be picked first.
      const bool swap = drawBelow(chooser, 2) == 1;
      const int first = swap ? o.b : o.a, second = swap ? o.a : o.b;
      if (removeAndCheck(before, first, second) == AfterRemoval::Won) {
        ++wins;
        break;
      }
      game.undo();
      EXPECT_EQ(blocksOf(game), before);
      removeAndCheck(before, first, second);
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
  EXPECT_EQ(game.showHint(), HintOutcome::NotKnownYet);  // nothing to show before the first removal
  EXPECT_FALSE(game.hintUsed());
  press(0, 0), press(1, 0);
  ASSERT_TRUE(game.canHint());
  EXPECT_EQ(game.showHint(), HintOutcome::Shown);
  EXPECT_TRUE(game.hintUsed());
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
  EXPECT_EQ(game.showHint(), HintOutcome::NotKnownYet);
  EXPECT_TRUE(game.hintUsed());
  // A win after it says so.
  press(0, 0), press(1, 0);
  press(0, 0), press(1, 0);
  press(0, 0), press(1, 0);
  ASSERT_EQ(view.wins.size(), 1u);
  EXPECT_TRUE(view.wins[0].hintUsed);
}

// Why the hint shows nothing: none is known yet, or none is left.
TEST_F(HintTest, HintTellsWhyItShowsNothing) {
  EXPECT_EQ(game.showHint(), HintOutcome::NotKnownYet);  // before the first deal
  setUp(position(3, {"1", "-1 2", "-2"}));
  EXPECT_EQ(game.showHint(), HintOutcome::NotKnownYet);
  press(0, 0), press(1, 0);
  EXPECT_EQ(game.showHint(), HintOutcome::Shown);
  press(0, 0), press(1, 0);
  ASSERT_EQ(view.wins.size(), 1u);
  EXPECT_EQ(game.showHint(), HintOutcome::NotKnownYet);  // a cleared board is no dead end
  setUp(position(3, {"1 2 9", "3 4 -9", "-2 -1", "-4 -3"}));
  press(0, 2), press(1, 2);
  EXPECT_EQ(game.showHint(), HintOutcome::NoneLeft);
}

TEST_F(HintTest, WinAtPracticeLevelRecordsNothing) {
  values.level = 1;
  setUp(position(3, {"1", "-1"}));
  press(0, 0);
  const PressOutcome win = press(1, 0);
  EXPECT_EQ(win.then, AfterRemoval::Won);
  EXPECT_EQ(view.events, (std::vector<std::string>{"clock stops", "won"}));
  ASSERT_EQ(view.wins.size(), 1u);
  EXPECT_LT(view.wins[0].category, 0);  // no list belongs to it
  EXPECT_EQ(view.endingRemoval, win.removal);
  EXPECT_FALSE(view.wins[0].hintUsed);
  EXPECT_EQ(game.moveNo(), 1);
  EXPECT_FALSE(game.canRestart() || game.canUndo() || game.canHint());
  // Recorded like any other removal: column 0 emptied, closed up twice.
  EXPECT_EQ(game.record(1), (MoveRecord{{0, 1}, {15, -1}, {1, 1}}));
}

TEST_F(HintTest, WinAtARankedLevelStopsTheClockThenOpensTheList) {
  struct Case {
    double seconds;
    int32_t read;
    int16_t recorded;
  } cases[] = {{65.4, 65, 65}, {59.5, 60, 60}, {60.5, 60, 60}, {40000.0, 40000, 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    values.level = 3;
    values.exprForm = 2;
    Position p = position(3, {"1", "-1"});
    p.startTime = 1000;
    setUp(p);
    clock.now = 1000.0 + c.seconds;
    press(0, 0), press(1, 0);
    EXPECT_EQ(view.events, (std::vector<std::string>{"clock stops", "won"}));
    EXPECT_EQ(view.wins.back(), (WonGame{7, c.read, false}));
    EXPECT_EQ(view.wins.back().recordedTime(), c.recorded);
    EXPECT_EQ(view.shownSeconds, c.read);  // the clock shows the time won
  }
}

TEST_F(HintTest, DeadEndStopsTheClockWhenItsEndIsClosedAndUndoRestartsIt) {
  // Removing 9 and -9 leaves pairs that are never in line with each other.
  setUp(position(3, {"1 2 9", "3 4 -9", "-2 -1", "-4 -3"}));
  values.level = 2;
  press(0, 2);
  const PressOutcome deadEnd = press(1, 2);
  ASSERT_EQ(game.moveNo(), 2);
  EXPECT_EQ(deadEnd.then, AfterRemoval::DeadEnd);
  // Told, and the clock runs on while the window shows it.
  EXPECT_EQ(view.events, (std::vector<std::string>{"dead end"}));
  EXPECT_EQ(view.endingRemoval, deadEnd.removal);
  EXPECT_EQ(deadEnd.removal, (MoveRecord{{2, 9}, {17, -9}, {0, 0}}));
  EXPECT_TRUE(view.clockRunning);
  EXPECT_TRUE(game.endShowing());
  game.endShown();
  EXPECT_EQ(view.events, (std::vector<std::string>{"dead end", "clock stops"}));
  EXPECT_FALSE(game.endShowing());
  EXPECT_FALSE(view.clockRunning);
  EXPECT_EQ(game.hint().b, kNoBlock);
  EXPECT_FALSE(game.canHint());
  EXPECT_TRUE(game.canUndo() && game.canRestart());
  EXPECT_EQ(game.showHint(), HintOutcome::NoneLeft);
  for (const auto& button : view.buttons) { EXPECT_FALSE(button.hint); }
  EXPECT_TRUE(view.wins.empty());

  const std::optional<UndoOutcome> undone = game.undo();
  ASSERT_TRUE(undone.has_value());
  EXPECT_TRUE(undone->clockStartedAgain);
  EXPECT_EQ(undone->removal, deadEnd.removal);
  EXPECT_TRUE(view.clockRunning);
  press(0, 2), press(1, 2);
  game.endShown();
  ASSERT_FALSE(view.clockRunning);
  const std::optional<RestartOutcome> restarted = game.restart();
  ASSERT_TRUE(restarted.has_value());
  EXPECT_TRUE(restarted->clockStartedAgain);
  EXPECT_TRUE(view.clockRunning);
}

}  // namespace
}  // namespace polkano
