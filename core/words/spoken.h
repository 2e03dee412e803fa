#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameView.h"

namespace polkano::words {

// What a screen reader is given to say where the screen shows signs: an
// expression as it is read aloud, a block's place and a time in words.
//
// Every text for the ear is words parted by blanks, without a mark: at a
// reader's default punctuation level the speech server reads out nearly
// every mark by its name ("。" as "マル", "、" "：" "「" "（" "?" "+" as "テン",
// "コロン", "カギ", "カッコ", "クエスチョン", "プラス"), and at "none" it drops
// the signs ("+" "~" "?"), while a blank is silent at every level.

// Sentences parted by a blank, the empty ones left out.
std::string sentences(const std::vector<std::string>& parts);

// Orca ends an utterance whose last character is a letter or a kana with a
// full stop of its own, which the speech server then reads as "ピリオド": a
// text that ends what is said (a note, a control's description) ends in an
// ideographic blank, which is silent at every level but "all".
inline constexpr std::string_view kUtteranceEnd = "\u3000";

// "x~-2x-15" -> "x 2乗 ひく 2x ひく 15". The sign slot and the
// ideographic blank that pad a caption are dropped; "~" is the square; a
// letter that follows a letter is a factor of its own ("3ax" -> "3a x").
// Menu items and the form are read the same way ("すべて" stays whole).
std::string spokenExpression(std::string_view shown);

// Column 0, row 2 -> "1列目 3段目" (rows count from the bottom).
std::string placeWords(int column, int row);
std::string placeWordsOfBlock(int blockIndex);

// How much of a block's place the ear needs when the focus reaches it: after
// a step along its column only the row changed ("3段目"), after one along
// its row only the column ("1列目"); the whole place when the focus comes
// from anywhere else (Tab, a removal, a deal, the player asking).
enum class PlaceSaid { Whole, Row, Column };
PlaceSaid placeSaidAfterStep(int fromBlock, int toBlock);
std::string placeWordsOfBlock(int blockIndex, PlaceSaid said);

// 65 -> "1分5秒"; hours only when there are any: 3605 -> "1時間0分5秒".
std::string spokenTime(int32_t seconds);

// A block in one utterance, in place of its caption: where it stands, the
// expression in words, its side where its parentheses do not tell it (a
// product has them, an expansion none) and its marks, parted by blanks (a
// comma would be read out as a word of its own).
std::string blockName(int blockIndex, std::string_view caption, BlockSide side, bool waitingPick,
                      bool hint, PlaceSaid said = PlaceSaid::Whole);

// A numbered caption: " 17" (a block before the first deal, a rank of the list).
std::string numberCaption(int n);

// The item a menu of the bar opens on, when the bar has just moved there,
// names the menu: "レベル メニュー".
std::string menuNamedWords(std::string_view menuTitle);

// A menu item with its own key, as the help tells it.
struct ItemKey {
  std::string caption;  // "開始"
  std::string key;      // "Ctrl+N", as the desktop names it
};

// The help's words for the ear: how the game is played by keyboard and
// heard, what "~" means, then (when given) the keys of the menus, each
// key's parts parted by blanks ("Ctrl+N" is read "Ctrl N").
std::string helpKeyboardWords();
std::string helpKeyboardWords(const std::vector<ItemKey>& keys);
// The same for the game in a browser, where Alt belongs to the browser and
// Tab reaches the menu bar as it reaches every other control.
std::string pageHelpKeyboardWords(const std::vector<ItemKey>& keys);

}  // namespace polkano::words
