#include "records/recordMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/recordFormat.h"
#include "slots.h"

namespace polkano {
namespace {

// A file's records as read: category 7's five given, every other category
// with one entry of its own, so that a merge across blocks shows.
RecordSlots read(const std::vector<Shown>& category7, const std::u32string& elsewhere) {
  RecordSlots table;
  for (int c = 0; c < kRankedCategoryCount; ++c) table[static_cast<size_t>(firstSlot(c))] = {100, elsewhere, {}};
  for (size_t r = 0; r < category7.size(); ++r) {
    const std::u32string name(category7[r].second.begin(), category7[r].second.end());
    table[static_cast<size_t>(firstSlot(7)) + r] = {category7[r].first, name, {}};
  }
  return decodeRecords(encodeRecords(table));
}

// A category's rows, each name without the blanks that pad its field.
std::vector<Shown> category(const RecordSlots& table, int c) {
  std::vector<Shown> rows;
  for (int r = 0; r < kRanksPerCategory; ++r) {
    Shown row = shown(table[static_cast<size_t>(firstSlot(c) + r)]);
    row.second.erase(row.second.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

TEST(MergeRecords, TakesTheBestFiveOfBothWithTheHeldFirstOnATie) {
  const RecordSlots held = read({{10, "a"}, {30, "b"}, {50, "c"}}, U"h");
  const RecordSlots other = read({{20, "x"}, {30, "y"}, {40, "z"}, {60, "w"}}, U"o");
  const RecordSlots merged = mergeRecords(held, other);
  EXPECT_EQ(category(merged, 7),
            (std::vector<Shown>{{10, "a"}, {20, "x"}, {30, "b"}, {30, "y"}, {40, "z"}}));
  // Every other category: the held entry at 100 s before the other's.
  EXPECT_EQ(category(merged, 6), (std::vector<Shown>{{100, "h"}, {100, "o"}, {3600, ""}, {3600, ""}, {3600, ""}}));
  EXPECT_EQ(category(merged, 14)[1], Shown(100, "o"));
}

TEST(MergeRecords, ARecordHeldAlreadyCountsOnceSoATakenFileTwiceChangesNothing) {
  const RecordSlots held = read({{10, "a"}, {30, "b"}}, U"h");
  const RecordSlots once = mergeRecords(held, held);
  EXPECT_EQ(encodeRecords(once), encodeRecords(held));
  // The same name at another time is another record.
  const RecordSlots other = read({{31, "b"}}, U"h");
  EXPECT_EQ(category(mergeRecords(held, other), 7),
            (std::vector<Shown>{{10, "a"}, {30, "b"}, {31, "b"}, {3600, ""}, {3600, ""}}));
}

TEST(MergeRecords, NamesKeepTheBytesTheyWereReadFrom) {
  // A name field that no conversion gives again: a lone lead byte inside it.
  std::string bytes = encodeRecords(read({}, U"h"));
  const size_t at = static_cast<size_t>(firstSlot(7) * kRecordSize);
  bytes.replace(at, 12, std::string("\x82\xA0\x81 ab     \x05\x00", 12));
  const RecordSlots other = decodeRecords(bytes);
  const RecordSlots merged = mergeRecords(read({{9, "a"}}, U"h"), other);
  EXPECT_EQ(encodeRecords(merged).substr(at + 12, 12), bytes.substr(at, 12));
}

TEST(IsRecordFile, OneTo900Bytes) {
  EXPECT_FALSE(isRecordFile(""));
  EXPECT_TRUE(isRecordFile(std::string(1, '\0')));
  EXPECT_TRUE(isRecordFile(std::string(900, ' ')));
  EXPECT_FALSE(isRecordFile(std::string(901, ' ')));
}

}  // namespace
}  // namespace polkano
