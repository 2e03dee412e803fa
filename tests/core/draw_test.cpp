#include <gtest/gtest.h>

#include <set>

#include "fakes.h"
#include "game/pairs.h"

namespace polkano {
namespace {

using testing::ScriptedRandom;

TEST(DrawPair, RetriesEachCoefficientInTheOrderWritten) {
  ScriptedRandom random;
  PairDrawer drawer(random);
  // Pair 1: a raw 2 (3), b raw 1 (2); c raw 1 is 2 = b and raw -2 is -2 = -b,
  // both rejected before being stored; c raw -3 (-3) is taken.
  random.raw(2);
  random.raw(1);
  random.raw(1);
  random.raw(-2);
  random.raw(-3);
  PairDraw d = drawer.drawPair(1, 1);
  EXPECT_EQ(d.pairForm, 1);
  EXPECT_EQ(d.a, 3);
  EXPECT_EQ(d.b, 2);
  EXPECT_EQ(d.c, -3);
  EXPECT_TRUE(random.values.empty());

  // Pair 2: every coefficient first repeats pair 1's raw draw.
  random.raw(2);   // a again: rejected
  random.raw(-4);  // a = -4
  random.raw(1);   // b again: rejected
  random.raw(-2);  // b = -2 (its negative is pair 1's b; only form 3 cares)
  random.raw(-3);  // c again: rejected
  random.raw(4);   // c = 5
  d = drawer.drawPair(2, 1);
  EXPECT_EQ(d.a, -4);
  EXPECT_EQ(d.b, -2);
  EXPECT_EQ(d.c, 5);
  EXPECT_TRUE(random.values.empty());
  EXPECT_EQ(drawer.usedA[1], 2);
  EXPECT_EQ(drawer.usedA[2], -4);
  EXPECT_EQ(drawer.usedB[2], -2);
  EXPECT_EQ(drawer.usedC[1], -3);
  EXPECT_EQ(drawer.usedC[2], 4);
}

TEST(DrawPair, FormThreeAvoidsTheNegativeOfAnyEarlierB) {
  ScriptedRandom random;
  PairDrawer drawer(random);
  // Pair 1 under "すべて" draws form 1 with b = 4.
  random.below(1, 4);
  random.raw(0);
  random.raw(3);   // b = 4
  random.raw(-9);  // c = -9
  EXPECT_EQ(drawer.drawPair(1, 4).b, 4);

  // Pair 2 draws form 3 (b from 30 values): -4 is rejected for its sign,
  // raw 3 (4 again) for repeating the raw draw, then b = -5 passes.
  random.below(3, 4);
  random.raw(1);
  random.raw(-4, 30);
  random.raw(3, 30);
  random.raw(-5, 30);
  random.raw(-8);
  const PairDraw d = drawer.drawPair(2, 4);
  EXPECT_EQ(d.pairForm, 3);
  EXPECT_EQ(d.b, -5);
  EXPECT_TRUE(random.values.empty());
}

TEST(DrawPair, FirstPairIsComparedWithNothing) {
  ScriptedRandom random;
  PairDrawer drawer(random);
  drawer.usedA[1] = 5;  // left from an earlier deal: never read
  drawer.usedA[2] = 5;
  random.raw(5);
  random.raw(5);
  random.raw(4);
  EXPECT_EQ(drawer.drawPair(1, 0).a, 6);
  EXPECT_TRUE(random.values.empty());
}

// Every rule that keeps the pairs of a deal apart, on many generated deals.
TEST(DrawPair, FifteenPairsKeepEveryRule) {
  for (int exprForm = 0; exprForm <= 4; ++exprForm) {
    std::array<int, 4> formsDrawn{};
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      SplitMix64 random(seed * 7919 + static_cast<uint64_t>(exprForm));
      PairDrawer drawer(random);
      std::vector<PairDraw> draws;
      for (int j = 1; j <= 15; ++j) draws.push_back(drawer.drawPair(j, exprForm));
      std::set<int> as, bs, cs, formThreeMagnitudes;
      for (size_t i = 0; i < draws.size(); ++i) {
        const PairDraw& d = draws[i];
        if (exprForm != 4) { EXPECT_EQ(d.pairForm, exprForm); }
        EXPECT_TRUE(d.a != 0 && d.a >= -9 && d.a <= 9);
        EXPECT_TRUE(d.c != 0 && d.c >= -9 && d.c <= 9);
        const int bLimit = d.pairForm == 3 ? 15 : 9;
        EXPECT_TRUE(d.b != 0 && d.b >= -bLimit && d.b <= bLimit);
        EXPECT_NE(d.c, d.b);
        EXPECT_NE(d.c, -d.b);
        EXPECT_TRUE(as.insert(d.a).second);
        EXPECT_TRUE(bs.insert(d.b).second);
        EXPECT_TRUE(cs.insert(d.c).second);
        if (d.pairForm == 3) {
          for (size_t k = 0; k < i; ++k) { EXPECT_NE(draws[k].b, -d.b); }
          formThreeMagnitudes.insert(std::abs(d.b));
        }
        EXPECT_EQ(drawer.usedA[i + 1] >= 0 ? drawer.usedA[i + 1] + 1 : drawer.usedA[i + 1], d.a);
      }
      if (exprForm == 3) {
        EXPECT_EQ(formThreeMagnitudes.size(), 15u) << "seed " << seed;
      }
      for (const PairDraw& d : draws) ++formsDrawn[static_cast<size_t>(d.pairForm)];
    }
    if (exprForm == 4) {
      // 300 deals of 15 pairs: each of the four forms about 1125 times.
      for (int form = 0; form < 4; ++form) {
        EXPECT_GT(formsDrawn[static_cast<size_t>(form)], 1000) << "form " << form;
        EXPECT_LT(formsDrawn[static_cast<size_t>(form)], 1250) << "form " << form;
      }
    }
  }
}

}  // namespace
}  // namespace polkano
