#pragma once

// The bytes of the record file: 75 records of 12 bytes, each a 10-byte name
// in code page 932 padded with space bytes and a signed 16-bit little-endian
// time in seconds (0 = no time).

#include <string>
#include <string_view>

#include "records/ranking.h"

namespace polkano {

constexpr int kNameFieldSize = 10;
constexpr int kRecordSize = 12;
constexpr int kRecordsSize = kRecordSize * kSlotCount;  // 900
constexpr int kNameLength = 10;                         // characters of a saved name
static_assert(std::tuple_size_v<NameField> == kNameFieldSize);

// The 10-byte field for a name: its first 10 characters (control characters
// dropped), converted to code page 932 and padded with space bytes. A
// character that code page 932 lacks becomes "?"; a double-byte character
// that would straddle the 10th byte is dropped.
std::string encodeName(const std::u32string& name);

// The name held by a field (at most 10 bytes are looked at). A zero byte ends
// the name; trailing blanks stay; a byte that is no character shows as "?"; a
// lead byte at the end (a cut double-byte character) is dropped.
std::u32string decodeName(std::string_view field);

// The 75 slots held by the first 900 bytes of content. Records beyond the end
// are empty; a time of 0 or below reads as a free place (3600).
RecordSlots decodeRecords(std::string_view content);

// The field a slot writes: the bytes it was read from while it still holds
// the name they read as, else encodeName of its name.
std::string nameBytes(const RecordSlot& slot);

// The 900 bytes of the 75 slots: each name field as nameBytes gives it, each
// time as held (a time read as 0 is held, and so written, as 3600).
std::string encodeRecords(const RecordSlots& table);

// What clearing writes: 75 records with a blank name and time 0.
RecordSlots clearedSlots();

}  // namespace polkano
