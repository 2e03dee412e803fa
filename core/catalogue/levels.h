#pragma once

#include <string>

namespace polkano {

// What the game offers: the levels, the expression forms, and the
// categories of the record lists they make together.

constexpr int kLevelCount = 4;      // 1 practice .. 4 advanced
constexpr int kFormCount = 5;       // exprForm 0..4
constexpr int kCategoryCount = 16;  // 15 ranked categories; one spare row in ownBest

// Rows in play for a level (1..4): 3, 7, 11, 15.
int rowCountForLevel(int level);

// Category of the record lists: 0..14 for the ranked levels, negative at practice.
int category(int level, int exprForm);

// Caption of a level as the level menu shows it ("練習" .. "上級").
const std::u32string& levelName(int level);

// Caption of the start button while a level (1..4) is selected; the last
// has an ASCII colon, the others a full-width one.
const std::u32string& startCaption(int level);

// Label of an expression form as the form menu and the form button show it.
const std::u32string& formLabel(int exprForm);

}  // namespace polkano
