#pragma once

#include <QString>
#include <cstdint>

namespace polkano {

// What a screen reader is given to say where the screen shows signs: an
// expression as it is read aloud, a block's place and a time in words.

// "x~-2x-15" -> "x 2乗 マイナス 2x マイナス 15". The sign slot and the
// ideographic blank that pad a caption are dropped; "~" is the square; a
// letter that follows a letter is a factor of its own ("3ax" -> "3a x").
QString spokenExpression(const QString& shown);

// Column 0, row 2 -> "1列目 3段目" (rows count from the bottom).
QString placeWords(int column, int row);
QString placeWordsOfBlock(int blockIndex);

// 65 -> "1分5秒"; hours only when there are any: 3605 -> "1時間0分5秒".
QString spokenTime(int32_t seconds);

}  // namespace polkano
