#pragma once

#include <QString>
#include <string_view>

#include "game/board.h"
#include "words/spoken.h"

namespace polkano {

inline QString toQString(const Text& text) { return QString::fromStdU32String(text); }
// The core's words and the layout's captions are UTF-8.
inline QString toQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
// A text that ends what a screen reader says: a description, a note.
inline QString utterance(const QString& text) { return text + toQString(words::kUtteranceEnd); }
inline QString utterance(std::string_view utf8) { return utterance(toQString(utf8)); }

}  // namespace polkano
