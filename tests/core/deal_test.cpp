#include <gtest/gtest.h>

#include <map>

#include "fakes.h"

namespace polkano {
namespace {

using testing::GameFixture;

using DealTest = GameFixture;

// What every deal must leave, for every level and form.
TEST_F(DealTest, FillsThePlayAreaAndTheBorders) {
  for (int level = 1; level <= 4; ++level)
    for (int form = 0; form <= 4; ++form)
      for (uint64_t seed = 1; seed <= 20; ++seed) {
        values.exprForm = static_cast<int16_t>(form);
        dealSeeded(level, seed * 31 + static_cast<uint64_t>(level * 5 + form));
        const GameState& s = game.state();
        const BoardModel& m = s.model;
        const int rows = m.rowCount;
        ASSERT_EQ(rows, 4 * level - 1);
        std::map<int, int> copies;
        std::map<int, Text> textOfCode;
        int sum = 0;
        for (int c = 0; c <= 4; ++c)
          for (int r = -1; r <= 15; ++r) {
            const int code = m.board(c, r);
            if (r == -1) {
              EXPECT_EQ(code, 0);
            } else if (c == 4 || r >= rows) {
              EXPECT_EQ(code, EMPTY) << c << "," << r;
            } else {
              ASSERT_TRUE(code != 0 && code >= -rows && code <= rows);
              ++copies[code];
              sum += code;
              EXPECT_EQ(m.startBoard(c, r), code);
              EXPECT_EQ(m.startText(c, r), m.blockText(c, r));
              auto [it, fresh] = textOfCode.emplace(code, m.blockText(c, r));
              if (!fresh) { EXPECT_EQ(it->second, m.blockText(c, r)); }
              const auto& button = view.buttons[static_cast<size_t>(blockIndex(c, r))];
              EXPECT_EQ(button.form, code < 0 ? BlockForm::Expanded : BlockForm::Factored);
              EXPECT_EQ(button.caption, m.blockText(c, r));
              // Factored texts end with the ideographic blank, expanded ones do not.
              EXPECT_EQ(m.blockText(c, r).back() == U'\u3000', code > 0);
            }
          }
        EXPECT_EQ(sum, 0);
        EXPECT_EQ(copies.size(), static_cast<size_t>(2 * rows));
        for (const auto& entry : copies) { EXPECT_EQ(entry.second, 2); }
        for (int i = 0; i < kBlockCount; ++i)
          EXPECT_EQ(view.buttons[static_cast<size_t>(i)].visible, rowOf(i) < rows) << i;
        EXPECT_EQ(view.formCaption, formLabel(form));
        EXPECT_TRUE(view.clockRunning);
        EXPECT_EQ(s.moveNo, 1);
        EXPECT_EQ(values.searchUsed, 0);
        EXPECT_EQ(s.clickCount, 0);
      }
}

TEST_F(DealTest, PlacesBlocksInDrawOrderAndRetriesTakenCells) {
  game.state().model.rowCount = 3;
  values.exprForm = 3;
  // Coefficients of pairs 1..3, then the four cells of each pair.
  auto pair = [&](int a, int b, int c) {
    random.raw(a);
    random.raw(b, 30);
    random.raw(c);
  };
  auto cell = [&](int column, int row) {
    random.below(column, 4);
    random.below(row, 3);
  };
  pair(0, 0, 5);  // b = 1
  cell(0, 0), cell(1, 0), cell(0, 0) /* taken */, cell(2, 0), cell(3, 0);
  pair(1, 1, 6);  // b = 2
  cell(0, 1), cell(1, 1), cell(2, 1), cell(3, 1);
  pair(2, 2, 7);  // b = 3
  cell(0, 2), cell(1, 2), cell(2, 2), cell(3, 2);
  clock.now = 36000.4;
  game.dealNewGame();
  EXPECT_TRUE(random.values.empty());
  const CodeGrid& b = game.state().model.board;
  EXPECT_EQ(b(0, 0), 1);
  EXPECT_EQ(b(1, 0), -1);
  EXPECT_EQ(b(2, 0), 1);
  EXPECT_EQ(b(3, 0), -1);
  EXPECT_EQ(b(3, 2), -3);
  EXPECT_EQ(game.state().model.blockText(3, 2), U"x~-9");
  EXPECT_EQ(game.state().model.blockText(0, 1), U"(x+2)(x-2)　");
  EXPECT_EQ(game.state().startTime, 36000);

  clock.now = 36000.6;
  dealSeeded(1);
  EXPECT_EQ(game.state().startTime, 36001);
}

TEST_F(DealTest, ClearsMarksAndPickLeftFromTheLastGame) {
  dealSeeded(2);
  GameState& s = game.state();
  game.pressBlock(5);  // a first pick waits
  s.hintA = 3;
  s.hintB = 20;
  view.markHint(3, true);
  view.markHint(20, true);
  dealSeeded(2, 99);
  EXPECT_FALSE(view.buttons[5].waitingPick);
  EXPECT_FALSE(view.buttons[3].hint);
  EXPECT_FALSE(view.buttons[20].hint);
  EXPECT_EQ(s.clickCount, 0);
}

TEST_F(DealTest, PressBeforeTheFirstDealDoesNothing) {
  for (int i = 0; i < kBlockCount; ++i) game.pressBlock(i);
  game.pressBlock(-1);
  game.pressBlock(60);
  EXPECT_EQ(game.state().clickCount, 0);
  for (const auto& button : view.buttons) { EXPECT_FALSE(button.waitingPick); }
  EXPECT_TRUE(view.events.empty());
}

TEST_F(DealTest, SelectionsDealOnlyWhenTheValueChanges) {
  SplitMix64 seeded(3);
  random.values.clear();
  for (int i = 0; i < 100000; ++i) random.values.push_back(seeded.next());
  game.selectLevel(2);  // already in force
  EXPECT_FALSE(game.state().dealt);
  game.selectLevel(4);
  EXPECT_TRUE(game.state().dealt);
  EXPECT_EQ(game.state().model.rowCount, 15);
  for (int i = 0; i < kBlockCount; ++i) { EXPECT_TRUE(view.buttons[static_cast<size_t>(i)].visible); }
  const CodeGrid before = game.state().model.board;
  game.selectForm(0);  // already in force
  EXPECT_EQ(game.state().model.board, before);
  game.selectForm(4);
  EXPECT_EQ(view.formCaption, U"すべて");
  EXPECT_EQ(values.exprForm, 4);
}

}  // namespace
}  // namespace polkano
