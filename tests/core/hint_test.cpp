#include <gtest/gtest.h>

#include "fakes.h"

namespace polkano {
namespace {

using Column = std::vector<int>;
using HintTest = testing::GameFixture;
using testing::FakeView;

const FakeView::Message kWinBox{U"おめでとう", U"いい", MessageIcon::Exclamation};
const FakeView::Message kDeadEndBox{U"もうできません", U"ダメ", MessageIcon::Exclamation};

TEST_F(HintTest, SearchOrderPreferences) {
  struct Case {
    const char* name;
    int rowCount;
    std::vector<Column> position;
    int hintA, hintB;
  } cases[] = {
      {"column partner before row partner", 3, {{1, 2, -1}, {-1, 3}, {-2, -3}}, 0, 2},
      {"up-right before down-right", 3, {{7, 1, 8}, {-1, 9, -1}, {-9, -8, -7}}, 1, 17},
      {"column pair across blocks, lower block first", 4, {{2, 1, 3, -2}, {-1, -3}}, 0, 3},
      {"column 0 row 2 before column 1 row 0", 3, {{2, 3, 1}, {6, -6, -1}, {8, 9}}, 2, 17},
      {"nothing beyond the top play row", 2, {{1, 2}, {-2, 3}, {-3}}, 1, 15},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    layOut(tc.rowCount, tc.position);
    game.checkBoard();
    EXPECT_EQ(game.state().hintA, tc.hintA);
    EXPECT_EQ(game.state().hintB, tc.hintB);
  }
}

// Oracle: any two blocks that the move rules let the player remove.
bool removable(const BoardModel& m, int c1, int r1, int c2, int r2) {
  if (m.board(c1, r1) == EMPTY || (c1 == c2 && r1 == r2)) return false;
  const bool inLine = c1 == c2 || r1 == r2 || (std::abs(c1 - c2) == 1 && std::abs(r1 - r2) == 1);
  return inLine && isPair(m.board(c1, r1), m.board(c2, r2));
}

// The blocks of the play area with their texts (stale texts beside EMPTY aside).
std::vector<std::pair<int16_t, Text>> position(const BoardModel& m) {
  std::vector<std::pair<int16_t, Text>> blocks;
  for (int c = 0; c <= 3; ++c)
    for (int r = 0; r < m.rowCount; ++r)
      blocks.emplace_back(m.board(c, r), m.board(c, r) == EMPTY ? Text() : m.blockText(c, r));
  return blocks;
}

void expectInvariants(const BoardModel& m) {
  bool emptyColumnSeen = false;
  for (int c = 0; c < 4; ++c) {
    const bool empty = m.board(c, 0) == EMPTY;
    EXPECT_TRUE(!emptyColumnSeen || empty) << "an empty column left of a full one";
    emptyColumnSeen = emptyColumnSeen || empty;
    for (int r = 1; r < m.rowCount; ++r)
      EXPECT_TRUE(m.board(c, r - 1) != EMPTY || m.board(c, r) == EMPTY) << "gap in column " << c;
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
    const auto dealt = position(game.state().model);
    SplitMix64 chooser(seed ^ 0xabcdef);
    for (int move = 0; move < 40; ++move) {
      const BoardModel& m = game.state().model;
      std::vector<std::array<int, 4>> options;
      for (int c1 = 0; c1 < 4; ++c1)
        for (int r1 = 0; r1 < m.rowCount; ++r1)
          for (int c2 = 0; c2 < 4; ++c2)
            for (int r2 = 0; r2 < m.rowCount; ++r2)
              if (removable(m, c1, r1, c2, r2)) options.push_back({c1, r1, c2, r2});
      if (move > 0) {
        EXPECT_EQ(game.state().hintB != kNoBlock, !options.empty());
        if (game.state().hintB != kNoBlock) {
          const int a = game.state().hintA, b = game.state().hintB;
          EXPECT_TRUE(removable(m, columnOf(a), rowOf(a), columnOf(b), rowOf(b)));
        }
      }
      if (options.empty()) {
        ++deadEnds;
        break;
      }
      const auto before = position(m);
      const auto& o = options[static_cast<size_t>(drawBelow(chooser, static_cast<int>(options.size())))];
      press(o[0], o[1]);
      press(o[2], o[3]);
      if (game.state().moveNo == 1) {
        ++wins;
        break;
      }
      expectInvariants(m);
      game.undo();
      EXPECT_EQ(position(m), before);
      press(o[0], o[1]);
      press(o[2], o[3]);
    }
    if (game.state().moveNo == 1) continue;
    while (game.canUndo()) game.undo();
    EXPECT_EQ(position(game.state().model), dealt);
  }
  EXPECT_GT(wins, 0);
  EXPECT_GT(deadEnds, 0);
}

TEST_F(HintTest, HintCommandUnderlinesAndMarksTheGame) {
  layOut(3, {{1, 2, 3}, {-1, -2, -3}});
  game.showHint();  // nothing to show before the first removal
  EXPECT_EQ(values.searchUsed, 0);
  press(0, 0), press(1, 0);
  ASSERT_TRUE(game.canHint());
  game.showHint();
  EXPECT_EQ(values.searchUsed, 1);
  const int a = game.state().hintA, b = game.state().hintB;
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
  layOut(3, {{1}, {-1}});
  values.level = 1;
  press(0, 0), press(1, 0);
  EXPECT_EQ(view.events, (std::vector<std::string>{"clock stops", "message いい", "focus"}));
  EXPECT_EQ(view.messages, (std::vector<FakeView::Message>{kWinBox}));
  EXPECT_EQ(values.newTime, 0);
  EXPECT_EQ(game.state().moveNo, 1);
  EXPECT_FALSE(game.canRestart() || game.canUndo() || game.canHint());
  EXPECT_EQ(game.state().history[1][0], 0);  // recorded like any other removal
  EXPECT_EQ(game.state().history[1][2], 15);
}

TEST_F(HintTest, WinAtARankedLevelStopsTheClockThenOpensTheList) {
  for (const auto& [seconds, recorded] : std::vector<std::pair<double, int>>{
           {65.4, 65}, {59.5, 60}, {60.5, 60}, {40000.0, 32767}}) {
    layOut(3, {{1}, {-1}});
    values.level = 3;
    game.state().startTime = 1000;
    clock.now = 1000.0 + seconds;
    view.events.clear();
    press(0, 0), press(1, 0);
    EXPECT_EQ(view.events,
              (std::vector<std::string>{"clock stops", "message いい", "score list", "focus"}));
    EXPECT_EQ(view.messages.back(), kWinBox);
    EXPECT_EQ(values.newTime, recorded);
  }
}

TEST_F(HintTest, DeadEndStopsTheClockAfterItsMessageAndUndoRestartsIt) {
  // Removing 9 and -9 leaves pairs that are never in line with each other.
  layOut(3, {{1, 2, 9}, {3, 4, -9}, {-2, -1}, {-4, -3}});
  values.level = 2;
  bool clockRanWhileBoxOpen = false;
  view.onMessage = [&] { clockRanWhileBoxOpen = view.clockRunning; };
  press(0, 2), press(1, 2);
  ASSERT_EQ(game.state().moveNo, 2);
  EXPECT_EQ(view.messages, (std::vector<FakeView::Message>{kDeadEndBox}));
  EXPECT_TRUE(clockRanWhileBoxOpen);
  EXPECT_FALSE(view.clockRunning);
  EXPECT_EQ(game.state().hintB, kNoBlock);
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
