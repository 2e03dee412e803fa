#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace polkano {

// A time of this many seconds marks a free place in a time list, so any
// time up to and including it can enter an empty list.
constexpr int16_t kFreeTime = 3600;

constexpr int kLevelCount = 4;      // 1 practice .. 4 advanced
constexpr int kFormCount = 5;       // exprForm 0..4
constexpr int kCategoryCount = 16;  // 15 ranked categories; one spare row in ownBest
constexpr int kOwnBestRanks = 3;

// The values that the windows and the game core share for a whole run.
// Exactly one instance lives in the program; tests make their own.
struct ProgramValues {
  int16_t level = 2;        // 1 練習, 2 初級, 3 中級, 4 上級
  int16_t exprForm = 0;     // index of the form menu item, 0..4
  int16_t newTime = 0;      // seconds of the game just won, 0 = none
  int16_t searchUsed = 0;   // 1 once the hint was shown (or the time missed the list)
  std::array<std::array<int16_t, kOwnBestRanks>, kCategoryCount> ownBest;  // [category][rank]

  ProgramValues();
};

// Rows in play for a level (1..4): 3, 7, 11, 15.
int rowCountForLevel(int level);

// Category of the record lists: 0..14 for the ranked levels, negative at practice.
int category(int level, int exprForm);

// Caption of a level as the level menu shows it ("練習" .. "上級").
const std::u32string& levelName(int level);

// Label of an expression form as the form menu and the form button show it.
const std::u32string& formLabel(int exprForm);

}  // namespace polkano
