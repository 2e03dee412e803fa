#pragma once

// The ranking rules of the score list on plain data: the record file's 75
// slots and the player's own best times. No window toolkit here.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/runValues.h"

namespace polkano {

constexpr int kRanksPerCategory = 5;
constexpr int kRankedCategoryCount = 15;
constexpr int kSlotCount = kRankedCategoryCount * kRanksPerCategory;  // 75

// Shown in the row of a new entry until the player types a name.
inline const std::u32string kNewEntryPlaceholder = U"ここです！";

// The ten bytes of a name in the record file.
using NameField = std::array<char, 10>;

// One place of a top five: slot = category * 5 + rank.
struct RecordSlot {
  int16_t time = kFreeTime;
  std::u32string name;
  // The name field as read from the file. Other players' names go back byte
  // for byte, even bytes that no conversion would give again, as long as the
  // slot still holds the name they were read as.
  std::optional<NameField> storedName;

  bool operator==(const RecordSlot&) const = default;
};

using RecordSlots = std::array<RecordSlot, kSlotCount>;

// True for the categories that own a block of the record file (0..14).
bool isRankedCategory(int category);

// Index of the first (best) slot of a ranked category.
constexpr int firstSlot(int category) { return category * kRanksPerCategory; }

// Enters newTime into the three own best times, before an equal older time.
// The third drops out. Nothing changes when all three are better.
void insertIntoOwnBest(std::array<int16_t, kOwnBestRanks>& ownBest, int16_t newTime);

// Enters newTime with the given name into the category's top five, before an
// equal older time; the worst drops out. A category out of order is put in
// order first. Returns the slot it took, or nothing
// when all five times are better (the slots are then only put in order).
std::optional<int> insertIntoTopFive(RecordSlots& table, int category, int16_t newTime,
                                     const std::u32string& name);

// Enters a game just won into the own best times of its category and, when
// the table of the record file is given, into its top five with the
// placeholder name. Returns the entry's slot (its rank is slot % 5) when the
// time made the top five; then the window shows the prompt and the name box.
// Nothing changes for a game won with the hint, without a time (0 or less),
// or at a level without a category.
std::optional<int> insertNewTime(const WonGame& win, OwnBestTimes& ownBest, RecordSlots* table);

}  // namespace polkano
