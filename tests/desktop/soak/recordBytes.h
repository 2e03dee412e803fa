#pragma once

// What the record file must hold, written from its byte layout alone.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>

#include "catalogue/runValues.h"

namespace polkano::soak {

constexpr int kRecordCount = 75;
constexpr int kRecordSize = 12;

inline int16_t storedTime(const QByteArray& bytes, int slot) {
  const int at = kRecordSize * slot + 10;
  if (bytes.size() < at + 2) return 0;
  const auto lo = static_cast<uint8_t>(bytes[at]), hi = static_cast<uint8_t>(bytes[at + 1]);
  return static_cast<int16_t>(lo | (hi << 8));
}

inline QByteArray nameField(const QByteArray& bytes, int slot) {
  QByteArray field = bytes.mid(kRecordSize * slot, 10);
  return field + QByteArray(10 - field.size(), '\0');
}

inline QByteArray clearedFile() {
  QByteArray out;
  for (int s = 0; s < kRecordCount; ++s) out += QByteArray(10, ' ') + QByteArray(2, '\0');
  return out;
}

inline bool isAscii(const QString& s) {
  return std::all_of(s.begin(), s.end(), [](QChar ch) { return ch.unicode() < 0x80; });
}

// The file after a save of newTime with the typed name at slot: the five
// records of the category written, free times as 3600, its places from slot
// on moved down by one; every other record as it was (zero bytes where the
// file was short). The name field of a name that is not ASCII is taken as
// written.
inline QByteArray savedFile(const QByteArray& before, int category, int16_t newTime, int slot,
                     const QString& name, const QByteArray& after) {
  std::array<int16_t, kRecordCount> times{};
  std::array<QByteArray, kRecordCount> names;
  for (int s = 0; s < kRecordCount; ++s) {
    const int16_t t = storedTime(before, s);
    times[static_cast<size_t>(s)] = t == 0 ? kFreeTime : t;
    names[static_cast<size_t>(s)] = nameField(before, s);
  }
  for (int j = category * 5 + 3; j >= slot; --j) {
    times[static_cast<size_t>(j + 1)] = times[static_cast<size_t>(j)];
    names[static_cast<size_t>(j + 1)] = names[static_cast<size_t>(j)];
  }
  times[static_cast<size_t>(slot)] = newTime;
  names[static_cast<size_t>(slot)] =
      isAscii(name) ? name.left(10).toLatin1().leftJustified(10, ' ') : nameField(after, slot);
  QByteArray out = before.first(std::min<qsizetype>(before.size(), kRecordCount * kRecordSize));
  out.append(kRecordCount * kRecordSize - out.size(), '\0');
  out.truncate(category * 5 * kRecordSize);
  const QByteArray rest = before.mid((category + 1) * 5 * kRecordSize).leftJustified(
      (kRecordCount - (category + 1) * 5) * kRecordSize, '\0', true);
  for (int s = category * 5; s < category * 5 + 5; ++s) {
    const auto t = static_cast<uint16_t>(times[static_cast<size_t>(s)]);
    out += names[static_cast<size_t>(s)];
    out += static_cast<char>(t & 0xff);
    out += static_cast<char>(t >> 8);
  }
  return out + rest;
}

}  // namespace polkano::soak
