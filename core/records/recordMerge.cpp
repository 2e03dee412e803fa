/*
 * Tells by length alone whether bytes can be a record file, and joins two slot tables category by
 * category. Slots outside the ranked categories stay as held.
 */
#include "records/recordMerge.h"

#include <algorithm>
#include <vector>

#include "records/recordFormat.h"

namespace polkano {

bool isRecordFile(std::string_view bytes) {
  return !bytes.empty() && bytes.size() <= static_cast<size_t>(kRecordsSize);
}

RecordSlots mergeRecords(const RecordSlots& held, const RecordSlots& other) {
  RecordSlots merged = held;
  for (int category = 0; category < kRankedCategoryCount; ++category) {
    const int first = firstSlot(category);
    std::vector<RecordSlot> candidates(held.begin() + first, held.begin() + first + kRanksPerCategory);
    for (int rank = 0; rank < kRanksPerCategory; ++rank) {
      const RecordSlot& slot = other[static_cast<size_t>(first + rank)];
      const bool heldAlready = std::any_of(candidates.begin(), candidates.end(), [&](const RecordSlot& s) {
        return s.time == slot.time && nameBytes(s) == nameBytes(slot);
      });
      if (!heldAlready) candidates.push_back(slot);
    }
    // The five held records come first among the candidates, so there are always enough to copy,
    // and the stable sort keeps them ahead on equal times: held 40, 50, 60 with 50, 55 from the
    // other gives 40, 50 (held), 50, 55, 60.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const RecordSlot& a, const RecordSlot& b) { return a.time < b.time; });
    std::copy_n(candidates.begin(), kRanksPerCategory, merged.begin() + first);
  }
  return merged;
}

}  // namespace polkano
