#include "records/ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace polkano {
namespace {

// Level 3, form 2: category 7, table 35..39, so that wrong block arithmetic
// shows up in the neighbouring blocks.
constexpr int16_t kLevel = 3;
constexpr int16_t kForm = 2;
constexpr int kCategory = 7;
constexpr int kFirst = kCategory * kRanksPerCategory;

RecordSlots slotsWithBlock(const std::array<int16_t, 5>& times) {
  RecordSlots table;
  for (int s = 0; s < kSlotCount; ++s) table[s] = RecordSlot{111, U"other", {}};
  const std::u32string names[5] = {U"a", U"b", U"c", U"d", U"e"};
  for (int r = 0; r < 5; ++r) table[kFirst + r] = RecordSlot{times[r], names[r], {}};
  return table;
}

struct InsertCase {
  const char* what;
  int16_t newTime;
  int16_t searchUsed;
  std::array<int16_t, 5> topBefore;
  std::array<int16_t, 3> ownBefore;
  std::optional<int> entryRank;
  std::vector<std::u32string> namesAfter;  // names of the block after the insertion
  std::array<int16_t, 5> topAfter;
  std::array<int16_t, 3> ownAfter;
  int16_t searchUsedAfter;
};

const std::u32string kHere = kNewEntryPlaceholder;

const InsertCase kInsertCases[] = {
    {"tie takes the higher rank", 300, 0, {100, 200, 300, 400, 500}, {200, 300, 400},
     2, {U"a", U"b", kHere, U"c", U"d"}, {100, 200, 300, 300, 400}, {200, 300, 300}, 0},
    {"new best pushes all down", 50, 0, {100, 200, 300, 400, 500}, {200, 300, 400},
     0, {kHere, U"a", U"b", U"c", U"d"}, {50, 100, 200, 300, 400}, {50, 200, 300}, 0},
    {"fifth place replaces the fifth only", 450, 0, {100, 200, 300, 400, 500}, {200, 300, 400},
     4, {U"a", U"b", U"c", U"d", kHere}, {100, 200, 300, 400, 450}, {200, 300, 400}, 0},
    {"equal to the fifth", 500, 0, {100, 200, 300, 400, 500}, {100, 200, 500},
     4, {U"a", U"b", U"c", U"d", kHere}, {100, 200, 300, 400, 500}, {100, 200, 500}, 0},
    {"miss sets searchUsed", 501, 0, {100, 200, 300, 400, 500}, {3600, 3600, 3600},
     std::nullopt, {U"a", U"b", U"c", U"d", U"e"}, {100, 200, 300, 400, 500}, {501, 3600, 3600}, 1},
    {"3600 enters an empty list", 3600, 0, {3600, 3600, 3600, 3600, 3600}, {3600, 3600, 3600},
     0, {kHere, U"a", U"b", U"c", U"d"}, {3600, 3600, 3600, 3600, 3600}, {3600, 3600, 3600}, 0},
    {"3601 never enters", 3601, 0, {3600, 3600, 3600, 3600, 3600}, {3600, 3600, 3600},
     std::nullopt, {U"a", U"b", U"c", U"d", U"e"}, {3600, 3600, 3600, 3600, 3600}, {3600, 3600, 3600}, 1},
    {"hint used changes nothing", 50, 1, {100, 200, 300, 400, 500}, {200, 300, 400},
     std::nullopt, {U"a", U"b", U"c", U"d", U"e"}, {100, 200, 300, 400, 500}, {200, 300, 400}, 1},
    {"no new time changes nothing", 0, 0, {100, 200, 300, 400, 500}, {200, 300, 400},
     std::nullopt, {U"a", U"b", U"c", U"d", U"e"}, {100, 200, 300, 400, 500}, {200, 300, 400}, 0},
    {"negative time is no result", -5, 0, {100, 200, 300, 400, 500}, {200, 300, 400},
     std::nullopt, {U"a", U"b", U"c", U"d", U"e"}, {100, 200, 300, 400, 500}, {200, 300, 400}, 0},
};

TEST(InsertNewTime, Table) {
  for (const InsertCase& c : kInsertCases) {
    SCOPED_TRACE(c.what);
    ProgramValues values;
    values.level = kLevel;
    values.exprForm = kForm;
    values.newTime = c.newTime;
    values.searchUsed = c.searchUsed;
    values.ownBest[kCategory] = c.ownBefore;
    RecordSlots table = slotsWithBlock(c.topBefore);
    const RecordSlots before = table;

    const std::optional<int> entry = insertNewTime(values, table);

    EXPECT_EQ(entry, c.entryRank ? std::optional<int>(kFirst + *c.entryRank) : std::nullopt);
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(table[kFirst + r].time, c.topAfter[r]) << "rank " << r;
      EXPECT_TRUE(table[kFirst + r].name == c.namesAfter[r]) << "rank " << r;
    }
    EXPECT_EQ(values.ownBest[kCategory], c.ownAfter);
    EXPECT_EQ(values.searchUsed, c.searchUsedAfter);
    for (int s = 0; s < kSlotCount; ++s) {
      if (s < kFirst || s >= kFirst + 5) {
        EXPECT_EQ(table[s], before[s]) << "slot " << s;
      }
    }
    for (int cat = 0; cat < kCategoryCount; ++cat) {
      if (cat != kCategory) {
        EXPECT_EQ(values.ownBest[cat], ProgramValues().ownBest[cat]);
      }
    }
  }
}

TEST(InsertNewTime, PracticeLevelHasNoListsToTouch) {
  ProgramValues values;
  values.level = 1;
  values.exprForm = 4;  // category -1
  values.newTime = 30;
  RecordSlots table;
  const RecordSlots before = table;
  EXPECT_EQ(insertNewTime(values, table), std::nullopt);
  EXPECT_EQ(table, before);
  EXPECT_EQ(values.ownBest, ProgramValues().ownBest);
  EXPECT_EQ(values.searchUsed, 0);
}

TEST(InsertIntoTopFive, AShiftedEntryKeepsItsStoredBytes) {
  RecordSlots table;
  const NameField stored{'\x80', 'A'};
  for (RecordSlot& slot : table) slot.storedName = stored;
  ASSERT_EQ(insertIntoTopFive(table, 0, 10, U"new"), 0);
  EXPECT_EQ(table[0].storedName, std::nullopt);
  EXPECT_EQ(table[1].storedName, stored);
}

}  // namespace
}  // namespace polkano
