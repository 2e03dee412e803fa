#include <gtest/gtest.h>

#include "fakes.h"
#include "rules.h"
#include "words/notes.h"
#include "words/spoken.h"

namespace polkano {
namespace {

using testing::Blocks;
using testing::blocksOf;

// Whole dealt games played through the core by a front that never waits:
// the fake view only notes the end, the clock moves between the presses and
// the test says when the player has closed what the end showed.
struct WholeGameTest : testing::GameFixture {
  // A deal of this level, of the first seed from 1 up, with a line of
  // removals to a position where reached holds.
  template <typename Goal>
  std::vector<BlockPair> dealWithLineTo(int level, Goal reached) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      dealSeeded(level, seed);
      if (auto line = testing::lineTo(blocksOf(game), reached)) return *line;
    }
    ADD_FAILURE() << "no deal of seeds 1..30 has such a line";
    return {};
  }

  // Presses each pair of the line with a tick of the clock between them;
  // returns the last press.
  PressOutcome play(const std::vector<BlockPair>& line) {
    PressOutcome last;
    for (const BlockPair& pair : line) {
      clock.now += 3.0;
      game.tick();
      EXPECT_EQ(game.pressBlock(pair.a).kind, PressKind::Picked);
      last = game.pressBlock(pair.b);
      EXPECT_EQ(last.kind, PressKind::Removed);
      if (&pair != &line.back()) {
        EXPECT_EQ(last.then, AfterRemoval::GoesOn);
      }
    }
    return last;
  }
};

TEST_F(WholeGameTest, AWinIsToldAndTheGameWaitsForTheFrontOnlyToGoOn) {
  values.exprForm = 1;
  const std::vector<BlockPair> line = dealWithLineTo(2, testing::isCleared);
  ASSERT_FALSE(line.empty());
  const PressOutcome win = play(line);
  ASSERT_EQ(win.then, AfterRemoval::Won);
  ASSERT_EQ(view.wins.size(), 1u);
  EXPECT_EQ(view.wins[0], (WonGame{1, static_cast<int32_t>(3 * line.size()), false}));
  EXPECT_EQ(view.endingRemoval, win.removal);
  EXPECT_TRUE(game.endShowing());
  EXPECT_FALSE(view.clockRunning);

  // While the front shows the win, no move counts.
  EXPECT_EQ(game.pressBlock(0).kind, PressKind::Ignored);
  EXPECT_FALSE(game.undo() || game.restart());
  game.endShown();
  EXPECT_FALSE(game.endShowing());
  EXPECT_FALSE(view.clockRunning);
  EXPECT_EQ(view.wins.size(), 1u);
  game.dealNewGame();
  EXPECT_TRUE(view.clockRunning);
  EXPECT_EQ(game.blocksLeft(), 4 * rowCountForLevel(2));
}

TEST_F(WholeGameTest, ADeadEndsClockRunsWhileShownAndStopsWhenTheFrontClosesIt) {
  const auto deadEnd = [](const Blocks& b) {
    return !testing::isCleared(b) && testing::removablePairs(b).empty();
  };
  const std::vector<BlockPair> line = dealWithLineTo(3, deadEnd);
  ASSERT_FALSE(line.empty());
  const Blocks before = blocksOf(game);
  const PressOutcome end = play(line);
  ASSERT_EQ(end.then, AfterRemoval::DeadEnd);
  EXPECT_EQ(view.events.back(), "dead end");
  EXPECT_TRUE(game.endShowing());

  // The box stands for a while: the clock goes on, the moves wait.
  const int32_t atEnd = game.elapsedSeconds();
  clock.now += 7.0;
  game.tick();
  EXPECT_TRUE(view.clockRunning);
  EXPECT_EQ(view.shownSeconds, atEnd + 7);
  EXPECT_FALSE(game.undo() || game.restart());
  EXPECT_EQ(game.pressBlock(blockIndex(0, 0)).kind, PressKind::Ignored);

  game.endShown();
  EXPECT_FALSE(view.clockRunning);
  // What the front then says of the removal: the clock where it stopped.
  const std::string note = words::removalNote(end.removal, game.blocksLeft(), "", end.then,
                                              game.elapsedSeconds());
  EXPECT_NE(note.find("時計は " + words::spokenTime(atEnd + 7) + " で止まりました"),
            std::string::npos)
      << note;
  clock.now += 60.0;
  EXPECT_EQ(game.elapsedSeconds(), atEnd + 7);  // stopped where it was closed
  game.endShown();  // a second call changes nothing
  EXPECT_EQ(game.elapsedSeconds(), atEnd + 7);

  // The game goes on: undo takes the ending removal back and the clock runs.
  const std::optional<UndoOutcome> undone = game.undo();
  ASSERT_TRUE(undone.has_value());
  EXPECT_TRUE(undone->clockStartedAgain);
  EXPECT_EQ(undone->removal, end.removal);
  EXPECT_EQ(game.restart()->clockStartedAgain, false);
  EXPECT_EQ(blocksOf(game), before);
}

// A deal while an end is shown starts afresh: the old end is closed with it.
TEST_F(WholeGameTest, ADealEndsTheShowing) {
  setUp(testing::position(3, {"1 2 9", "3 4 -9", "-2 -1", "-4 -3"}));
  press(0, 2);
  ASSERT_EQ(press(1, 2).then, AfterRemoval::DeadEnd);
  dealSeeded(2);
  EXPECT_FALSE(game.endShowing());
  EXPECT_TRUE(view.clockRunning);
  game.endShown();  // too late for the old game: the new one's clock runs on
  EXPECT_TRUE(view.clockRunning);
  EXPECT_EQ(press(0, 0).kind, PressKind::Picked);
}

}  // namespace
}  // namespace polkano
