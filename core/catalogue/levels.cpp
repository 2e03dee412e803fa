/*
 * Turns level and form numbers into row counts, record categories and captions held in static
 * tables.
 */
#include "catalogue/levels.h"

#include <array>

namespace polkano {

int rowCountForLevel(int level) { return 4 * level - 1; }

// Level 3 with form 2 gives (3 - 2) x 5 + 2 = 7; practice gives -5 to -1.
int category(int level, int exprForm) { return (level - 2) * kFormCount + exprForm; }

const std::u32string& levelName(int level) {
  static const std::array<std::u32string, kLevelCount> names = {U"練習", U"初級", U"中級", U"上級"};
  // Levels count from 1, the table from 0; at() throws for a level outside 1..4.
  return names.at(static_cast<size_t>(level - 1));
}

const std::u32string& startCaption(int level) {
  static const std::array<std::u32string, kLevelCount> captions = {
      U"スタート：練習", U"スタート：初級", U"スタート：中級", U"スタート:上級"};
  return captions.at(static_cast<size_t>(level - 1));
}

const std::u32string& formLabel(int exprForm) {
  static const std::array<std::u32string, kFormCount> labels = {
      U"M(x+y)", U"(x+a)(x+b)", U"(a+b)~(a-b)~", U"(a+b)(a-b)", U"すべて"};
  return labels.at(static_cast<size_t>(exprForm));
}

}  // namespace polkano
