#pragma once

#include <QString>
#include <string>
#include <utility>

#include "records/ranking.h"

namespace polkano {

// What the list shows of a slot: its time and its name (as UTF-8, so that a
// failure prints readably), leaving aside the bytes it was read from.
using Shown = std::pair<int16_t, std::string>;

inline Shown shown(int16_t time, const std::u32string& name) {
  return {time, QString::fromStdU32String(name).toStdString()};
}
inline Shown shown(const RecordSlot& slot) { return shown(slot.time, slot.name); }

}  // namespace polkano
