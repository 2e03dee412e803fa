/*
 * Converts the program's UTF-32 text to the QString that Qt takes.
 */
#pragma once

#include <QString>

#include "game/board.h"

namespace polkano {

inline QString toQString(const Text& text) { return QString::fromStdU32String(text); }

}  // namespace polkano
