#pragma once

// Two record files made one: what a pupil's device takes from a file that
// came from the desktop game or another device.

#include <optional>
#include <string>
#include <string_view>

#include "records/ranking.h"

namespace polkano {

// Whether bytes can be a record file: not empty, and no longer than the 900
// bytes of the records (a shorter one reads as extended with zero bytes).
bool isRecordFile(std::string_view bytes);

// Each category's best five of both: the held records first on equal
// times, a record of the other that is held already (the same name bytes
// and time) counted once. Every name keeps the bytes it was read from.
RecordSlots mergeRecords(const RecordSlots& held, const RecordSlots& other);

}  // namespace polkano
