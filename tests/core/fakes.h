#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game.h"
#include "words/utf8.h"
#include "position.h"

namespace polkano::testing {

// A game text as UTF-8, for comparisons and messages.
using words::utf8;

// Replays given values; running dry fails the test and stops it there, so
// that code drawing without end cannot loop on one value.
class ScriptedRandom final : public RandomSource {
 public:
  struct RanDry : std::runtime_error {
    RanDry() : std::runtime_error("random source ran dry") {}
  };

  double next() override {
    if (values.empty()) {
      ADD_FAILURE() << "random source ran dry after " << drawn << " values";
      throw RanDry();
    }
    ++drawn;
    const double v = values.front();
    values.pop_front();
    return v;
  }
  // A value that floor(R x range) - range / 2 turns into raw draw r.
  void raw(int r, int range = 18) { values.push_back((r + range / 2 + 0.5) / range); }
  // A value that floor(R x n) turns into k.
  void below(int k, int n) { values.push_back((k + 0.5) / n); }
  std::deque<double> values;
  int drawn = 0;
};

class FakeClock final : public Clock {
 public:
  double seconds() override { return now; }
  double now = 1000.0;
};

// Mirrors what the core told each block button and records every other
// request in order, the end of a game with what it told of it. It never
// waits: the test closes a shown end with Game::endShown().
class FakeView final : public GameView {
 public:
  struct Button {
    bool visible = true;
    BlockSide side = BlockSide::Factored;
    bool waitingPick = false, hint = false;
    Text caption;
  };

  void showBlock(int i, const Text& expression, BlockSide side) override {
    button(i).visible = true;
    button(i).caption = expression;
    button(i).side = side;
  }
  void hideBlock(int i) override { button(i).visible = false; }
  void markWaitingPick(int i, bool on) override { button(i).waitingPick = on; }
  void markHint(int i, bool on) override { button(i).hint = on; }
  void setFormCaption(const Text& c) override { formCaption = c; }
  void showElapsed(int32_t seconds) override { shownSeconds = seconds; }
  void setClockRunning(bool running) override {
    clockRunning = running;
    events.push_back(running ? "clock runs" : "clock stops");
  }
  void gameWon(const MoveRecord& removal, const WonGame& win) override {
    events.push_back("won");
    endingRemoval = removal;
    wins.push_back(win);
  }
  void deadEnd(const MoveRecord& removal) override {
    events.push_back("dead end");
    endingRemoval = removal;
  }

  Button& button(int i) {
    EXPECT_TRUE(i >= 0 && i < kBlockCount) << "button index " << i;
    return buttons.at(static_cast<size_t>(i));
  }

  std::array<Button, kBlockCount> buttons{};
  std::vector<std::string> events;
  std::vector<WonGame> wins;
  MoveRecord endingRemoval;  // the removal told with the last win or dead end
  Text formCaption;
  int32_t shownSeconds = -1;  // on the clock button; -1 before the first tick
  bool clockRunning = false;
};

// A game with its fakes.
struct GameFixture : ::testing::Test {
  ProgramValues values;
  ScriptedRandom random;
  FakeClock clock;
  FakeView view;
  Game game{values, random, clock, view};

  // Deals a real game with a seeded generator.
  void dealSeeded(int level, uint64_t seed = 7) {
    SplitMix64 seeded(seed);
    random.values.clear();
    for (int i = 0; i < 20000; ++i) random.values.push_back(seeded.next());
    if (!game.selectLevel(level)) game.dealNewGame();
  }

  // Plays on a position built with position(); forgets the view's events so far.
  void setUp(const Position& p) {
    ASSERT_TRUE(game.setUp(p));
    view.events.clear();
  }

  const FakeView::Button& button(int column, int row) const {
    return view.buttons[static_cast<size_t>(blockIndex(column, row))];
  }
  PressOutcome press(int column, int row) { return game.pressBlock(blockIndex(column, row)); }
};

}  // namespace polkano::testing
