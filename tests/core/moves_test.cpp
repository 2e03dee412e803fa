/*
 * Plays removals, undos and restarts on small written positions and compares codes, texts,
 * captions and move records with the expected ones. A test calls setUp and then presses blocks:
 * the first press leaves a waiting pick, and the second ends it by a removal, a refusal or a drop.
 * A removal leaves a record that undo reverses, while restart goes back to the deal. Positions are
 * written one string per column from row 0 upwards, a positive code being a factored block and its
 * negative an expanded one.
 */
#include <gtest/gtest.h>

#include "fakes.h"

namespace polkano {
namespace {

using testing::boardText;
using testing::label;
using testing::position;
using Columns = std::vector<std::string>;

// Adds a check that reads one board in three places: grid codes, cell texts and button captions.
// It suits positions whose texts are those of label(); the tests with replaced pair texts compare
// boardText and name captions themselves.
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
  EXPECT_EQ(press(0, 0).kind, PressKind::Picked);
  EXPECT_TRUE(view.buttons[0].waitingPick);
  EXPECT_EQ(game.waitingPick(), 0);
  EXPECT_EQ(press(0, 0).kind, PressKind::Dropped);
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
  // The first two cases are true pairs out of line (1 and -1, 3 and -3); the other three are in
  // line but no pairs. So each condition for a removal is shown to refuse by itself.
  for (const Case& tc : refused) {
    SCOPED_TRACE(tc.why);
    Position p = position(3, {"1 2 3", "-3 5 6", "4 -1 -5", "-4 -2 -6"});
    p.hint = {blockIndex(1, 1), blockIndex(2, 2)};  // 5 and -5, shown
    p.hintShown = true;
    setUp(p);
    press(tc.c1, tc.r1);
    const PressOutcome refusal = press(tc.c2, tc.r2);
    EXPECT_EQ(refusal.kind, PressKind::Refused);
    // The outcome still names the first block, although the game has dropped the pick by now.
    EXPECT_EQ(refusal.waitingPick, blockIndex(tc.c1, tc.r1));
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
    // A block index is column x 15 + row, so (2,1) is 31. Within one column the upper block is
    // recorded first, whichever was pressed first. The last two numbers are closed-up columns
    // counted from 1, with 0 for none. In the fifth case column 0 closes as 1; the emptied column
    // 2 has then moved to column 1 and closes as 2. In the last case the empty column 3 moves into
    // column 2, hence 3 twice.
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
    // Keeps the border cells as well, so the comparison after the undo also catches a removal that
    // disturbed them.
    CellGrid cellsBefore;
    for (int c = 0; c < kGridColumns; ++c)
      for (int r = -1; r <= kMaxRows; ++r) cellsBefore(c, r).code = game.cell(c, r).code;
    press(tc.c1, tc.r1);
    const PressOutcome removal = press(tc.c2, tc.r2);
    expectColumns(tc.after);
    EXPECT_EQ(game.record(1), tc.record);
    EXPECT_EQ(removal.kind, PressKind::Removed);
    EXPECT_EQ(removal.removal, tc.record);
    EXPECT_EQ(removal.then, AfterRemoval::GoesOn);
    EXPECT_EQ(game.moveNo(), 2);

    const std::optional<UndoOutcome> undone = game.undo();
    ASSERT_TRUE(undone.has_value());
    // The outcome carries the whole record, close-ups included, even though the stored one has
    // them zeroed, as checked below.
    EXPECT_EQ(undone->removal, tc.record);
    EXPECT_FALSE(undone->clockStartedAgain);
    for (int c = 0; c < kGridColumns; ++c)
      for (int r = -1; r <= kMaxRows; ++r) EXPECT_EQ(game.cell(c, r).code, cellsBefore(c, r).code);
    expectColumns(before);
    EXPECT_EQ(game.record(1).closedColumns, (std::array<int16_t, 2>{0, 0}));
    EXPECT_EQ(game.moveNo(), 1);
    EXPECT_FALSE(game.canUndo());
  }
}

// Pairs 2 and 3 hold swapped coefficients, (x+2)(x+3) and (x+3)(x+2): all
// four of their expanded blocks read the same.
Position withSwappedPairs(int rowCount, const std::vector<std::string_view>& columns) {
  // The codes stay apart and only the expanded texts coincide, so a test can tell matching by
  // expansion from matching by code. Each entry holds the factored text first, then the expanded
  // one.
  Position p = position(rowCount, columns);
  p.pairText[2] = {U"(x+2)(x+3)　", U"x~+5x+6"};
  p.pairText[3] = {U"(x+3)(x+2)　", U"x~+5x+6"};
  return p;
}

TEST_F(MovesTest, AFactoredBlockGoesWithEveryBlockOfItsExpansion) {
  // Row 0 holds 2, -3, 3, -2; row 1 holds 1, -1, and the two expansions of
  // nothing else, so that every pick below is in line.
  struct Case {
    int c1, r1, c2, r2;
    // True when one block is factored, the other expanded and their expansions agree. In the fifth
    // case 1 at (0,1) and -3 at (1,0) are diagonal neighbours, so only the differing expansion
    // refuses them.
    bool removed;
    const char* why;
  } cases[] = {
      {0, 0, 1, 0, true, "(x+2)(x+3) with an expansion of (x+3)(x+2)"},
      {1, 0, 0, 0, true, "the same, the expanded block picked first"},
      {2, 0, 3, 0, true, "(x+3)(x+2) with an expansion of (x+2)(x+3)"},
      {2, 0, 1, 0, true, "a pair with its own expansion"},
      {0, 1, 1, 0, false, "another product with that expansion's block"},
      {1, 0, 3, 0, false, "two expanded blocks of one expansion"},
      {0, 0, 2, 0, false, "two factored blocks of one expansion"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.why);
    setUp(withSwappedPairs(2, {"2 1", "-3 -1", "3", "-2"}));
    press(tc.c1, tc.r1);
    press(tc.c2, tc.r2);
    EXPECT_EQ(game.moveNo(), tc.removed ? 2 : 1);
  }
}

TEST_F(MovesTest, UndoPutsBackTheCodesOfASwappedRemoval) {
  setUp(withSwappedPairs(2, {"2 1", "-3 -1", "3", "-2"}));
  press(0, 0);
  press(1, 0);
  EXPECT_EQ(boardText(game), (Columns{"1", "-1", "3", "-2"}));
  // The record keeps the codes really removed; taking the partner as the negative of 2 would bring
  // back -2 instead of -3.
  EXPECT_EQ(game.record(1), (MoveRecord{{0, 2}, {15, -3}, {}}));
  game.undo();
  EXPECT_EQ(boardText(game), (Columns{"2 1", "-3 -1", "3", "-2"}));
  EXPECT_EQ(button(0, 0).caption, U"(x+2)(x+3)　");
  // This caption reads the same for -2 and -3, so it is the boardText comparison that shows the
  // right code came back.
  EXPECT_EQ(button(1, 0).caption, U"x~+5x+6");
  // What is left still pairs: 3 goes with -2 as with its own -3.
  press(2, 0);
  press(3, 0);
  EXPECT_EQ(boardText(game), (Columns{"2 1", "-3 -1"}));
}

TEST_F(MovesTest, PressesOutsideAGameOrAboveThePlayAreaAreIgnored) {
  EXPECT_EQ(game.pressBlock(0).kind, PressKind::Ignored);  // before the first deal
  EXPECT_EQ(game.waitingPick(), kNoBlock);
  setUp(position(3, {"1 2", "-1 -2"}));
  for (int index : {-1, kBlockCount, blockIndex(0, 4)}) {  // no button; above rowCount
    EXPECT_EQ(game.pressBlock(index).kind, PressKind::Ignored) << index;
    EXPECT_EQ(game.waitingPick(), kNoBlock);
  }
  // Row rowCount passes the test (its button is hidden).
  EXPECT_EQ(game.pressBlock(blockIndex(0, 3)).kind, PressKind::Picked);
  EXPECT_EQ(game.waitingPick(), blockIndex(0, 3));
  EXPECT_EQ(press(0, 3).kind, PressKind::Dropped);
  EXPECT_EQ(game.waitingPick(), kNoBlock);
}

TEST_F(MovesTest, UndoWalksBackEveryRemovalToTheDeal) {
  dealSeeded(4, 11);
  // Hides the imported position() inside this test. An empty cell is noted without text, so
  // whatever text it still holds does not count.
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
  // Each noted position must belong to one removal, or the index used while undoing would be off.
  // The minimum of 5 keeps a very short walk from passing.
  ASSERT_EQ(game.moveNo(), static_cast<int>(seen.size()) + 1);
  ASSERT_GE(seen.size(), 5u);
  while (game.canUndo()) {
    game.undo();
    // seen[0] is the deal. After 12 removals moveNo is 13; the first undo makes it 12 and must
    // give back seen[11].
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
  // The next pair has fallen into row 0, so the same two presses now remove 2 and -2.
  press(0, 0), press(1, 0);
  view.events.clear();
  clock.now = 1010.0;
  const std::optional<RestartOutcome> restarted = game.restart();
  ASSERT_TRUE(restarted.has_value());
  EXPECT_FALSE(restarted->clockStartedAgain);
  expectColumns({"1 2 3", "-1 -2 -3"});
  EXPECT_EQ(game.moveNo(), 1);
  for (int slot = 0; slot < kHistorySlots; ++slot) { EXPECT_EQ(game.record(slot), MoveRecord{}); }
  EXPECT_TRUE(view.clockRunning);
  game.tick();
  // Ten seconds from startTime 1000; timing anew from the restart at 1010 would show 0.
  EXPECT_EQ(view.shownSeconds, 10);
  EXPECT_FALSE(game.canRestart());
  EXPECT_EQ(game.restart(), std::nullopt);  // nothing to restart from
  EXPECT_EQ(game.undo().has_value(), false);
}

// A position set up with empty cells keeps their buttons hidden at the restart.
TEST_F(MovesTest, RestartKeepsTheEmptyCellsOfASetUpPositionHidden) {
  setUp(position(3, {"1 2", "-1 -2 3", "-3"}));
  press(0, 0), press(1, 0);
  ASSERT_EQ(game.moveNo(), 2);
  ASSERT_TRUE(game.restart().has_value());
  expectColumns({"1 2", "-1 -2 3", "-3"});
  walkPlayArea(game.rowCount(), [&](int c, int r) {
    // expectColumns does not look at visibility, so it is checked here: the button at (0,2), for
    // one, must be hidden.
    EXPECT_EQ(button(c, r).visible, game.cell(c, r).code != EMPTY) << c << "," << r;
  });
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
  EXPECT_TRUE(game.hintUsed());  // a hint once used stays used for the deal
}

TEST_F(MovesTest, PositionsThatBreakTheRulesAreRefused) {
  // Each position is sound but for one fault, so the refusal can be traced to that fault.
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
    // Asks the game directly, since the fixture's setUp asserts success. No case is accepted, so
    // dealt() has to stay false through the whole loop.
    EXPECT_FALSE(game.setUp(tc.position));
    EXPECT_FALSE(game.dealt());
  }
}

}  // namespace
}  // namespace polkano
