#pragma once

#include <array>
#include <cstdint>

#include "game/board.h"
#include "game/random.h"

namespace polkano {

// A drawn pair: its form (0..3) and its three non-zero coefficients.
struct PairDraw {
  int pairForm;
  int a;
  int b;
  int c;
};

struct PairTexts {
  Text factored;  // block code +j, normal weight
  Text expanded;  // block code -j, bold
};

// " 3" for 3, "-15" for -15: a sign slot, then the decimal digits.
Text signedText(int v);

// Drops a coefficient 1 before a, x or y and turns every blank after the
// first character into "+".
void normaliseText(Text& text);

// Both texts of a pair, already normalised.
PairTexts pairTexts(int pairForm, int a, int b, int c);

// The coefficient of a raw draw r: r + 1 for r >= 0, r otherwise (never 0).
constexpr int coefficientOf(int r) { return r >= 0 ? r + 1 : r; }

// Draws the pairs of one deal in order and remembers their raw draws, so
// that no two pairs of a deal share an a, a b or a c.
class PairDrawer {
 public:
  explicit PairDrawer(RandomSource& random) : random_(random) {}

  // Pair j (1..15) of the deal; pairs 1..j-1 must have been drawn just before.
  PairDraw drawPair(int j, int exprForm);

  // Raw draws accepted for each pair; index 0 is never used.
  std::array<int16_t, 16> usedA{};
  std::array<int16_t, 16> usedB{};
  std::array<int16_t, 16> usedC{};

 private:
  int drawRaw(int range) { return drawBelow(random_, range) - range / 2; }
  RandomSource& random_;
};

}  // namespace polkano
