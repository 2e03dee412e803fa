#include "records/ranking.h"

#include <algorithm>

namespace polkano {

bool isRankedCategory(int category) { return category >= 0 && category < kRankedCategoryCount; }

void insertIntoOwnBest(std::array<int16_t, kOwnBestRanks>& ownBest, int16_t newTime) {
  for (int k = 0; k < kOwnBestRanks; ++k) {
    if (ownBest[k] < newTime) continue;
    for (int j = kOwnBestRanks - 2; j >= k; --j) ownBest[j + 1] = ownBest[j];
    ownBest[k] = newTime;
    return;
  }
}

std::optional<int> insertIntoTopFive(RecordSlots& table, int category, int16_t newTime,
                                     const std::u32string& name) {
  const int first = firstSlot(category);
  const int last = first + kRanksPerCategory - 1;
  // A hand-edited file may hold a category out of order; put in order
  // first (equal times keep their order), so the time that drops out is the
  // worst one, not whichever stands last.
  std::stable_sort(table.begin() + first, table.begin() + last + 1,
                   [](const RecordSlot& a, const RecordSlot& b) { return a.time < b.time; });
  int entrySlot = first;
  while (entrySlot <= last && table[entrySlot].time < newTime) ++entrySlot;
  if (entrySlot > last) return std::nullopt;

  for (int j = last - 1; j >= entrySlot; --j) table[j + 1] = table[j];
  table[entrySlot] = RecordSlot{newTime, name, std::nullopt};
  return entrySlot;
}

std::optional<int> insertNewTime(const WonGame& win, OwnBestTimes& ownBest, RecordSlots* table) {
  const int16_t time = win.recordedTime();
  // A time of 0 or less can only come from an overflowed clock; it is no result.
  if (time <= 0 || win.hintUsed || !isRankedCategory(win.category)) return std::nullopt;

  insertIntoOwnBest(ownBest[static_cast<size_t>(win.category)], time);
  if (!table) return std::nullopt;
  return insertIntoTopFive(*table, win.category, time, kNewEntryPlaceholder);
}

}  // namespace polkano
