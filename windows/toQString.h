#pragma once

#include <QString>
#include <string>

#include "game/board.h"

namespace polkano {

inline QString toQString(const Text& text) { return QString::fromStdU32String(text); }
// The core's words are UTF-8.
inline QString toQString(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace polkano
