#include "game/pairs.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace polkano {

namespace {

void appendSigned(Text& out, int v) {
  out.push_back(v < 0 ? U'-' : U' ');
  long magnitude = v < 0 ? -static_cast<long>(v) : static_cast<long>(v);
  char32_t digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char32_t>(U'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) out.push_back(digits[--count]);
}

// Joins pieces: a char32_t string literal is text, an int is signedText of it.
template <typename... Pieces>
Text join(const Pieces&... pieces) {
  Text out;
  out.reserve(16);
  auto add = [&out](const auto& piece) {
    if constexpr (std::is_same_v<std::decay_t<decltype(piece)>, int>)
      appendSigned(out, piece);
    else
      out.append(piece);
  };
  (add(pieces), ...);
  return out;
}

// 1-based position of the first `wanted` at or after position p, 0 when none.
long findFrom(const Text& text, char32_t wanted, long p) {
  if (p > static_cast<long>(text.size())) return 0;
  const size_t at = text.find(wanted, static_cast<size_t>(p - 1));
  return at == Text::npos ? 0 : static_cast<long>(at) + 1;
}

bool isVariable(char32_t ch) { return ch == U'a' || ch == U'x' || ch == U'y'; }

// One pass of the normalisation: looks for `wanted` from 1-based position
// `first` on, as long as the search starts before the last character of the
// text as the pass began, and lets edit change the text at each place found
// (given by its 1-based position). The search goes on two places after it.
template <typename Edit>
void eachFound(Text& text, char32_t wanted, long first, Edit edit) {
  const long last = static_cast<long>(text.size()) - 1;
  for (long p = first; p <= last;) {
    const long q = findFrom(text, wanted, p);
    if (q == 0) {
      ++p;
      continue;
    }
    edit(q);
    p = q + 2;
  }
}

}  // namespace

Text signedText(int v) {
  Text out;
  appendSigned(out, v);
  return out;
}

void normaliseText(Text& text) {
  // Positions count from 1, as in the rule's own wording.
  // Pass 1: a coefficient 1 in front of a variable is not written. Going on
  // two places after each "1" keeps the second digit of "11x".
  eachFound(text, U'1', 1, [&text](long q) {
    if (q + 1 <= static_cast<long>(text.size()) && isVariable(text[static_cast<size_t>(q)]))
      text.erase(static_cast<size_t>(q - 1), 1);
  });
  // Pass 2: a blank sign slot becomes "+", except in the first position.
  eachFound(text, U' ', 2, [&text](long q) { text[static_cast<size_t>(q - 1)] = U'+'; });
}

PairTexts pairTexts(int pairForm, int a, int b, int c) {
  PairTexts t;
  switch (pairForm) {
    case 0:
      if (b < 0) {
        t.factored = join(a, U"a(x-y)　");
        t.expanded = join(a, U"ax", -a, U"ay");
      } else {
        t.factored = join(a, U"a(x+y)　");
        t.expanded = join(a, U"ax", a, U"ay");
      }
      break;
    case 1:
      t.factored = join(U"(x", b, U")(x", c, U")　");
      t.expanded = join(U"x~", b + c, U"x", b * c);
      break;
    case 2:
      t.factored = join(U"(x", b, U")~　");
      t.expanded = join(U"x~", 2 * b, U"x", b * b);
      break;
    default:
      t.factored = join(U"(x", b, U")(x", -b, U")　");
      t.expanded = join(U"x~", -(b * b));
      break;
  }
  normaliseText(t.factored);
  normaliseText(t.expanded);
  return t;
}

PairDraw PairDrawer::drawPair(int j, int exprForm) {
  PairDraw d{};
  d.pairForm = exprForm == 4 ? drawBelow(random_, 4) : exprForm;
  auto earlier = [j](const std::array<int16_t, 16>& used, auto&& test) {
    return std::any_of(used.begin() + 1, used.begin() + j, test);
  };

  for (;;) {
    const int r = drawRaw(18);
    usedA[j] = static_cast<int16_t>(r);
    if (earlier(usedA, [r](int16_t u) { return u == r; })) continue;
    d.a = coefficientOf(r);
    break;
  }

  const bool differenceOfSquares = d.pairForm == 3;
  for (;;) {
    const int r = drawRaw(differenceOfSquares ? 30 : 18);
    usedB[j] = static_cast<int16_t>(r);
    // A form-3 pair must not show the product of an earlier pair with -b,
    // whatever that pair's form.
    if (earlier(usedB, [r, differenceOfSquares](int16_t u) {
          return u == r || (differenceOfSquares && coefficientOf(u) == -coefficientOf(r));
        }))
      continue;
    d.b = coefficientOf(r);
    break;
  }

  for (;;) {
    const int r = drawRaw(18);
    const int c = coefficientOf(r);
    if (c == d.b || c == -d.b) continue;  // rejected before it is stored
    usedC[j] = static_cast<int16_t>(r);
    if (earlier(usedC, [r](int16_t u) { return u == r; })) continue;
    d.c = c;
    break;
  }
  return d;
}

}  // namespace polkano
