/*
 * Keeps times in ascending order in two tables by shifting slower entries down a rank;
 * insertNewTime fills ownBest first, so a time can enter there yet miss the top five.
 */
#include "records/ranking.h"

namespace polkano {

bool isRankedCategory(int category) { return category >= 0 && category < kRankedCategoryCount; }

void insertIntoOwnBest(std::array<int16_t, kOwnBestRanks>& ownBest, int16_t newTime) {
  for (int k = 0; k < kOwnBestRanks; ++k) {
    if (ownBest[k] < newTime) continue;
    // Copies from the end down, so no time is overwritten before it has moved; the last one drops
    // out.
    for (int j = kOwnBestRanks - 2; j >= k; --j) ownBest[j + 1] = ownBest[j];
    ownBest[k] = newTime;
    return;
  }
}

std::optional<int> insertIntoTopFive(RecordSlots& table, int category, int16_t newTime,
                                     const std::u32string& name) {
  const int first = firstSlot(category);
  const int last = first + kRanksPerCategory - 1;
  int entrySlot = first;
  while (entrySlot <= last && table[entrySlot].time < newTime) ++entrySlot;
  // An equal time ends the scan: a new 50 goes ahead of an older 50, even in the last slot.
  if (entrySlot > last) return std::nullopt;

  for (int j = last - 1; j >= entrySlot; --j) table[j + 1] = table[j];
  table[entrySlot] = RecordSlot{newTime, name, std::nullopt};
  return entrySlot;
}

std::optional<int> insertNewTime(ProgramValues& values, RecordSlots& table) {
  const int cat = category(values.level, values.exprForm);
  // A negative time can only come from an overflowed clock; it is no result.
  if (values.newTime <= 0 || values.searchUsed == 1 || !isRankedCategory(cat)) return std::nullopt;

  insertIntoOwnBest(values.ownBest[cat], values.newTime);
  const std::optional<int> entrySlot =
      insertIntoTopFive(table, cat, values.newTime, kNewEntryPlaceholder);
  // After a miss, a repeated call returns at the check above instead of entering the time in
  // ownBest twice.
  if (!entrySlot) values.searchUsed = 1;
  return entrySlot;
}

}  // namespace polkano
