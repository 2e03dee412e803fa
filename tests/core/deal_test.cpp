#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>

#include "deals.h"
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
        // Written straight into the shared values, so that it takes effect with the one deal that
        // dealSeeded makes.
        values.exprForm = static_cast<int16_t>(form);
        dealSeeded(level, seed * 31 + static_cast<uint64_t>(level * 5 + form));
        const int rows = game.rowCount();
        ASSERT_EQ(rows, 4 * level - 1);
        std::map<int, int> copies;
        std::map<int, Text> textOfCode;
        int sum = 0;
        // The loop takes in the border too: row -1 is the floor with code 0, while column 4 and
        // the rows above those in play hold EMPTY.
        for (int c = 0; c <= 4; ++c)
          for (int r = -1; r <= 15; ++r) {
            const Cell& cell = game.cell(c, r);
            const int code = cell.code;
            if (r == -1) {
              EXPECT_EQ(code, 0);
            } else if (c == 4 || r >= rows) {
              EXPECT_EQ(code, EMPTY) << c << "," << r;
            } else {
              ASSERT_TRUE(code != 0 && code >= -rows && code <= rows);
              ++copies[code];
              sum += code;
              EXPECT_EQ(game.dealtCell(c, r), cell);
              auto [it, fresh] = textOfCode.emplace(code, cell.text);
              if (!fresh) { EXPECT_EQ(it->second, cell.text); }
              EXPECT_EQ(button(c, r).side, code < 0 ? BlockSide::Expanded : BlockSide::Factored);
              EXPECT_EQ(button(c, r).caption, cell.text);
              // Factored texts end with the ideographic blank, expanded ones do not.
              EXPECT_EQ(cell.text.back() == U'\u3000', code > 0);
            }
          }
        EXPECT_EQ(sum, 0);
        // At level 1, 3 rows make 12 cells: six codes, -3 to 3 without 0, twice each.
        EXPECT_EQ(copies.size(), static_cast<size_t>(2 * rows));
        for (const auto& entry : copies) { EXPECT_EQ(entry.second, 2); }
        for (int i = 0; i < kBlockCount; ++i)
          EXPECT_EQ(view.buttons[static_cast<size_t>(i)].visible, rowOf(i) < rows) << i;
        EXPECT_EQ(view.formCaption, formLabel(form));
        EXPECT_TRUE(view.clockRunning);
        EXPECT_EQ(game.moveNo(), 1);
        EXPECT_FALSE(game.hintUsed());
        EXPECT_EQ(game.waitingPick(), kNoBlock);
      }
}

TEST_F(DealTest, PlacesBlocksInDrawOrderAndRetriesTakenCells) {
  values.level = 1;  // 3 rows
  values.exprForm = 3;
  Game practice(values, random, clock, view);
  // Coefficients of pairs 1..3, then the four cells of each pair.
  auto pair = [&](int a, int b, int c) {
    // Raw draws from 0 up become one more, so raw 2 gives b = 3. All three coefficients are drawn,
    // though the texts checked below show b alone.
    random.raw(a);
    random.raw(b, 30);
    random.raw(c);
  };
  auto cell = [&](int column, int row) {
    random.below(column, 4);
    random.below(row, 3);
  };
  // Each pair's cells are drawn right after its coefficients and take the code and its negative in
  // turn: 1 at (0,0), -1 at (1,0), 1 at (2,0) after the retry, -1 at (3,0). A taken cell costs a
  // new column and a new row.
  pair(0, 0, 5);  // b = 1
  cell(0, 0), cell(1, 0), cell(0, 0) /* taken */, cell(2, 0), cell(3, 0);
  pair(1, 1, 6);  // b = 2
  cell(0, 1), cell(1, 1), cell(2, 1), cell(3, 1);
  pair(2, 2, 7);  // b = 3
  cell(0, 2), cell(1, 2), cell(2, 2), cell(3, 2);
  clock.now = 36000.4;
  practice.dealNewGame();
  EXPECT_TRUE(random.values.empty());
  EXPECT_EQ(testing::boardText(practice),
            (std::vector<std::string>{"1 2 3", "-1 -2 -3", "1 2 3", "-1 -2 -3"}));
  EXPECT_EQ(practice.cell(3, 2).text, U"x~-9");
  EXPECT_EQ(practice.cell(0, 1).text, U"(x+2)(x-2)　");
  // The clock counts from the whole second nearest the deal: 36000 here, so
  // 11.5 s later it shows 12 (an exact half goes to the even neighbour).
  clock.now = 36011.5;
  EXPECT_EQ(practice.elapsedSeconds(), 12);

  clock.now = 36000.6;
  dealSeeded(1);
  clock.now = 36011.5;  // from 36001: 10.5 s, shown as 10
  EXPECT_EQ(game.elapsedSeconds(), 10);
}

// A seed deals the same boards on every platform (natively, under wine and
// as WebAssembly): the digest of 200 上級 deals as the native build made them.
TEST(DealDigestTest, ASeedDealsTheSameOnEveryPlatform) {
  EXPECT_EQ(testing::dealsDigest(4, 1, 200), 0xeb8057f49f9857e5u);
}

// A script too short for a deal fails the case where the deal asked for
// more, instead of dealing on with one value forever.
TEST_F(DealTest, AScriptThatRunsDryStopsTheDeal) {
  random.below(1, 4);
  random.below(2, 3);
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(game.dealNewGame(), testing::ScriptedRandom::RanDry),
                          "random source ran dry after 2 values");
}

TEST_F(DealTest, ClearsMarksAndPickLeftFromTheLastGame) {
  Position p = testing::position(7, {"1 2 3", "-1 -2 -3", "4 5 6", "-4 -5 -6"});
  p.waitingPick = 1;            // a first pick waits
  p.hint = {0, 15};             // 1 and -1, shown
  p.hintShown = true;
  setUp(p);
  // Proves that the marks stood before the deal, so finding none afterwards means the deal cleared
  // them.
  ASSERT_TRUE(view.buttons[1].waitingPick && view.buttons[0].hint && view.buttons[15].hint);
  ASSERT_TRUE(game.hintUsed());
  dealSeeded(2, 99);
  EXPECT_FALSE(game.hintUsed());
  EXPECT_FALSE(view.buttons[1].waitingPick);
  EXPECT_FALSE(view.buttons[0].hint);
  EXPECT_FALSE(view.buttons[15].hint);
  EXPECT_EQ(game.waitingPick(), kNoBlock);
}

TEST_F(DealTest, PressBeforeTheFirstDealDoesNothing) {
  for (int i = 0; i < kBlockCount; ++i) game.pressBlock(i);
  game.pressBlock(-1);
  game.pressBlock(60);
  EXPECT_EQ(game.waitingPick(), kNoBlock);
  for (const auto& button : view.buttons) { EXPECT_FALSE(button.waitingPick); }
  EXPECT_TRUE(view.events.empty());
}

TEST_F(DealTest, SelectionsDealOnlyWhenTheValueChanges) {
  // Filled by hand because dealSeeded would deal by itself; the queue must last for both deals
  // below, at level 4 and then at form 4.
  SplitMix64 seeded(3);
  random.values.clear();
  for (int i = 0; i < 100000; ++i) random.values.push_back(seeded.next());
  EXPECT_FALSE(game.selectLevel(2));  // already in force
  EXPECT_FALSE(game.dealt());
  EXPECT_TRUE(game.selectLevel(4));
  EXPECT_TRUE(game.dealt());
  EXPECT_EQ(game.rowCount(), 15);
  for (int i = 0; i < kBlockCount; ++i) { EXPECT_TRUE(view.buttons[static_cast<size_t>(i)].visible); }
  const auto before = testing::boardText(game);
  EXPECT_FALSE(game.selectForm(0));  // already in force
  EXPECT_EQ(testing::boardText(game), before);
  EXPECT_TRUE(game.selectForm(4));
  EXPECT_EQ(view.formCaption, U"すべて");
  EXPECT_EQ(values.exprForm, 4);
}

}  // namespace
}  // namespace polkano
