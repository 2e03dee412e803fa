/*
 * Checks how a finished game's time enters the top five of its category and the player's own three
 * best times. A table of cases runs insertNewTime on one filled block and compares the returned
 * slot, the times, the names and the own best times, then looks at the rest for stray changes.
 * Each case runs a second time without a table, which must leave the own best times the same. Two
 * further tests cover the practice categories and the stored name bytes of an entry that moves
 * down.
 */
#include "records/ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace polkano {
namespace {

// Level 3, form 2: category 7, table 35..39, so that wrong block arithmetic
// shows up in the neighbouring blocks.
constexpr int kCategory = 7;
constexpr int kFirst = kCategory * kRanksPerCategory;

// The slots outside the block get a name no case uses, so an entry pulled in from a neighbour is
// seen at once. Inside it, a to e mark the old entries in order: where all times are 3600, only
// the names tell whether anything moved.
RecordSlots slotsWithBlock(const std::array<int16_t, 5>& times) {
  RecordSlots table;
  for (int s = 0; s < kSlotCount; ++s) table[s] = RecordSlot{111, U"other", {}};
  const std::u32string names[5] = {U"a", U"b", U"c", U"d", U"e"};
  for (int r = 0; r < 5; ++r) table[kFirst + r] = RecordSlot{times[r], names[r], {}};
  return table;
}

struct InsertCase {
  const char* what;
  // Wider than the 16-bit times in the table, so that a case can pass 40000.
  int32_t seconds;
  bool hintUsed;
  std::array<int16_t, 5> topBefore;
  std::array<int16_t, 3> ownBefore;
  // Counted from 0 within the block; none when the time does not enter the top five.
  std::optional<int> entryRank;
  std::vector<std::u32string> namesAfter;  // names of the block after the insertion
  std::array<int16_t, 5> topAfter;
  std::array<int16_t, 3> ownAfter;
};

const std::u32string kHere = kNewEntryPlaceholder;

// Own best times are judged apart from the top five: 501 misses a list ending in 500 yet becomes
// the first own time. An equal time goes ahead of the old one, so 300 takes index 2 and pushes the
// old 300 to index 3. In the unordered block 100, 200, 300, 400, 50 the entries are sorted as
// well: 250 lands at index 3, after 50, 100 and 200, and 400 drops out.
const InsertCase kInsertCases[] = {
    {"tie takes the higher rank", 300, false, {100, 200, 300, 400, 500}, {200, 300, 400},
     2, {U"a", U"b", kHere, U"c", U"d"}, {100, 200, 300, 300, 400}, {200, 300, 300}},
    {"new best pushes all down", 50, false, {100, 200, 300, 400, 500}, {200, 300, 400},
     0, {kHere, U"a", U"b", U"c", U"d"}, {50, 100, 200, 300, 400}, {50, 200, 300}},
    {"fifth place replaces the fifth only", 450, false, {100, 200, 300, 400, 500}, {200, 300, 400},
     4, {U"a", U"b", U"c", U"d", kHere}, {100, 200, 300, 400, 450}, {200, 300, 400}},
    {"equal to the fifth", 500, false, {100, 200, 300, 400, 500}, {100, 200, 500},
     4, {U"a", U"b", U"c", U"d", kHere}, {100, 200, 300, 400, 500}, {100, 200, 500}},
    {"a miss still enters the own best", 501, false, {100, 200, 300, 400, 500}, {3600, 3600, 3600},
     std::nullopt, {U"a", U"b", U"c", U"d", U"e"}, {100, 200, 300, 400, 500}, {501, 3600, 3600}},
    {"3600 enters an empty list", 3600, false, {3600, 3600, 3600, 3600, 3600}, {3600, 3600, 3600},
     0, {kHere, U"a", U"b", U"c", U"d"}, {3600, 3600, 3600, 3600, 3600}, {3600, 3600, 3600}},
    {"3601 never enters", 3601, false, {3600, 3600, 3600, 3600, 3600}, {3600, 3600, 3600},
     std::nullopt, {U"a", U"b", U"c", U"d", U"e"}, {3600, 3600, 3600, 3600, 3600}, {3600, 3600, 3600}},
    {"a game too long for 16 bits enters as 32767", 40000, false, {100, 200, 300, 400, 32767},
     {3600, 3600, 3600}, 4, {U"a", U"b", U"c", U"d", kHere}, {100, 200, 300, 400, 32767},
     {3600, 3600, 3600}},
    {"a category out of order drops its worst time, not its last", 250, false,
     {100, 200, 300, 400, 50}, {3600, 3600, 3600}, 3, {U"e", U"a", U"b", kHere, U"c"},
     {50, 100, 200, 250, 300}, {250, 3600, 3600}},
    {"hint used changes nothing", 50, true, {100, 200, 300, 400, 500}, {200, 300, 400},
     std::nullopt, {U"a", U"b", U"c", U"d", U"e"}, {100, 200, 300, 400, 500}, {200, 300, 400}},
    {"no time changes nothing", 0, false, {100, 200, 300, 400, 500}, {200, 300, 400},
     std::nullopt, {U"a", U"b", U"c", U"d", U"e"}, {100, 200, 300, 400, 500}, {200, 300, 400}},
    {"negative time is no result", -5, false, {100, 200, 300, 400, 500}, {200, 300, 400},
     std::nullopt, {U"a", U"b", U"c", U"d", U"e"}, {100, 200, 300, 400, 500}, {200, 300, 400}},
};

TEST(InsertNewTime, Table) {
  for (const InsertCase& c : kInsertCases) {
    SCOPED_TRACE(c.what);
    OwnBestTimes own = ProgramValues().ownBest;
    own[kCategory] = c.ownBefore;
    RecordSlots table = slotsWithBlock(c.topBefore);
    const RecordSlots before = table;

    const std::optional<int> entry = insertNewTime({kCategory, c.seconds, c.hintUsed}, own, &table);

    // The result is a slot of the whole table, not a rank: index 2 in this block is slot 37.
    EXPECT_EQ(entry, c.entryRank ? std::optional<int>(kFirst + *c.entryRank) : std::nullopt);
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(table[kFirst + r].time, c.topAfter[r]) << "rank " << r;
      EXPECT_TRUE(table[kFirst + r].name == c.namesAfter[r]) << "rank " << r;
    }
    EXPECT_EQ(own[kCategory], c.ownAfter);
    for (int s = 0; s < kSlotCount; ++s) {
      if (s < kFirst || s >= kFirst + 5) {
        EXPECT_EQ(table[s], before[s]) << "slot " << s;
      }
    }
    for (int cat = 0; cat < kCategoryCount; ++cat) {
      if (cat != kCategory) {
        EXPECT_EQ(own[cat], ProgramValues().ownBest[cat]);
      }
    }

    // Without the file's table the own best times are entered all the same.
    OwnBestTimes ownWithoutFile = ProgramValues().ownBest;
    // Starts again from the times before the game, as own already holds the new one.
    ownWithoutFile[kCategory] = c.ownBefore;
    EXPECT_EQ(insertNewTime({kCategory, c.seconds, c.hintUsed}, ownWithoutFile, nullptr),
              std::nullopt);
    EXPECT_EQ(ownWithoutFile, own);
  }
}

TEST(InsertNewTime, PracticeLevelHasNoListsToTouch) {
  OwnBestTimes own = ProgramValues().ownBest;
  RecordSlots table;
  const RecordSlots before = table;
  // Both lists stay in use through the loop, so a change made by one practice category would also
  // show in the next.
  for (int practice = category(1, 0); practice <= category(1, 4); ++practice) {
    EXPECT_EQ(insertNewTime({practice, 30, false}, own, &table), std::nullopt);
    EXPECT_EQ(table, before);
    EXPECT_EQ(own, ProgramValues().ownBest);
  }
}

TEST(InsertIntoTopFive, AShiftedEntryKeepsItsStoredBytes) {
  RecordSlots table;
  // Bytes that do not survive decoding and encoding again, so the moved entry has to carry them
  // along unchanged.
  const NameField stored{'\x80', 'A'};
  for (RecordSlot& slot : table) slot.storedName = stored;
  ASSERT_EQ(insertIntoTopFive(table, 0, 10, U"new"), 0);
  // The new entry must not inherit the bytes of the one it displaced, which belong to another
  // name.
  EXPECT_EQ(table[0].storedName, std::nullopt);
  EXPECT_EQ(table[1].storedName, stored);
}

}  // namespace
}  // namespace polkano
