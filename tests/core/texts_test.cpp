/*
 * Checks the text helpers of the game with tables of inputs and expected results. pairTexts builds
 * the factored and the expanded spelling of one formula, in which ~ marks a square. signedText
 * leaves a blank where a minus would stand, and normaliseText turns such blanks inside a formula
 * into plus signs and drops a needless factor 1. roundHalfEven is checked on its own.
 */
#include <gtest/gtest.h>

#include "game/clock.h"
#include "game/pairs.h"
#include "fakes.h"

namespace polkano {
namespace {

using testing::utf8;

struct PairCase {
  // Form 0 takes a as the factor and only the sign of b, so -2, -4 gives -2a(x-y). Form 1
  // multiplies (x+b)(x+c): 3 and -5 give the sum -2 and the product -15. Forms 2 and 3 use b
  // alone.
  int form, a, b, c;
  const char32_t* factored;
  const char32_t* expanded;
};

TEST(PairTexts, MatchTheWrittenForms) {
  const PairCase cases[] = {
      {0, 3, 1, 1, U" 3a(x+y)　", U" 3ax+3ay"},
      {0, -2, 4, 1, U"-2a(x+y)　", U"-2ax-2ay"},
      {0, -2, -4, 1, U"-2a(x-y)　", U"-2ax+2ay"},
      {0, 1, -4, 1, U" a(x-y)　", U" ax-ay"},
      {0, -1, -4, 1, U"-a(x-y)　", U"-ax+ay"},
      {0, 1, 2, 5, U" a(x+y)　", U" ax+ay"},
      {1, 9, 3, -5, U"(x+3)(x-5)　", U"x~-2x-15"},
      {1, 9, 2, -1, U"(x+2)(x-1)　", U"x~+x-2"},
      {1, 9, -4, 3, U"(x-4)(x+3)　", U"x~-x-12"},
      {1, 9, 5, 6, U"(x+5)(x+6)　", U"x~+11x+30"},
      {1, 9, -5, -6, U"(x-5)(x-6)　", U"x~-11x+30"},
      {1, 9, 1, 2, U"(x+1)(x+2)　", U"x~+3x+2"},
      {1, 9, -1, 2, U"(x-1)(x+2)　", U"x~+x-2"},
      {2, 9, 1, 3, U"(x+1)~　", U"x~+2x+1"},
      {2, 9, -3, 1, U"(x-3)~　", U"x~-6x+9"},
      {2, 9, 9, 1, U"(x+9)~　", U"x~+18x+81"},
      {3, 9, 4, 1, U"(x+4)(x-4)　", U"x~-16"},
      {3, 9, -4, 1, U"(x-4)(x+4)　", U"x~-16"},
      {3, 9, -15, 1, U"(x-15)(x+15)　", U"x~-225"},
      {3, 9, 11, 1, U"(x+11)(x-11)　", U"x~-121"},
      {3, 9, 1, 2, U"(x+1)(x-1)　", U"x~-1"},
  };
  for (const PairCase& pc : cases) {
    const PairTexts t = pairTexts(pc.form, pc.a, pc.b, pc.c);
    SCOPED_TRACE(::testing::Message() << "form " << pc.form << " a " << pc.a << " b " << pc.b
                                      << " c " << pc.c);
    EXPECT_EQ(utf8(t.factored), utf8(pc.factored));
    EXPECT_EQ(utf8(t.expanded), utf8(pc.expanded));
  }
}

TEST(PairTexts, IdeographicBlankIsOneCharacter) {
  const PairTexts t = pairTexts(1, 1, 3, -5);
  // Two brackets of five characters and the closing wide blank make 11; counting UTF-8 bytes would
  // give more.
  EXPECT_EQ(t.factored.size(), 11u);
  EXPECT_EQ(t.factored.back(), U'\u3000');
}

TEST(NormaliseText, KeepsDigitsAfterDigitsAndTheFirstBlank) {
  const std::pair<const char32_t*, const char32_t*> cases[] = {
      {U"x~ 11x 30", U"x~+11x+30"},  // the second 1 follows a digit
      {U"x~ 2x 1", U"x~+2x+1"},      // a final 1 stays
      {U"x~ 1x 1", U"x~+x+1"},
      {U" 1ax 1ay", U" ax+ay"},
      {U" 11a", U" 11a"},
      {U"1x", U"x"},
      {U"x~-16", U"x~-16"},
      {U"(x-4)(x+4)　", U"(x-4)(x+4)　"},
      {U"(x 1)(x-1)　", U"(x+1)(x-1)　"},
      {U" ", U" "},
      {U"", U""},
  };
  for (const auto& [in, out] : cases) {
    // normaliseText edits its argument in place, so each row works on its own copy.
    Text t = in;
    normaliseText(t);
    EXPECT_EQ(utf8(t), utf8(out)) << "from \"" << utf8(in) << "\"";
  }
}

TEST(SignedText, HasASignSlot) {
  EXPECT_EQ(utf8(signedText(3)), " 3");
  EXPECT_EQ(utf8(signedText(0)), " 0");
  EXPECT_EQ(utf8(signedText(-15)), "-15");
  EXPECT_EQ(utf8(signedText(-225)), "-225");
}

// Halves go to the even neighbour, so 59.5 and 60.5 both give 60, and values beyond the int range
// stop at its limits.
TEST(RoundHalfEven, ExactHalvesGoToEven) {
  const std::pair<double, int> cases[] = {
      {59.5, 60},       {60.5, 60},       {36000.4, 36000}, {36000.6, 36001}, {36000.5, 36000},
      {0.5, 0},         {1.5, 2},         {2.49, 2},        {-0.5, 0},        {-1.5, -2},
      {-2.6, -3},       {1e12, INT32_MAX}, {-1e12, INT32_MIN},
  };
  for (const auto& [x, rounded] : cases) EXPECT_EQ(roundHalfEven(x), rounded) << x;
}

}  // namespace
}  // namespace polkano
