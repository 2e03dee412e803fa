#include "words/spoken.h"

#include <algorithm>

#include "words/timeText.h"
#include "words/utf8.h"

namespace polkano::words {

namespace {

bool isVariable(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Letters and digits form terms; everything else is a sign or a blank. The
// captions hold ASCII, kana, kanji and full-width forms: beyond ASCII only
// the blanks and punctuation of those blocks are no letters.
bool isLetterOrNumber(char32_t c) {
  if (c < 0x80) return isVariable(c) || (c >= U'0' && c <= U'9');
  auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
  if (in(0x80, 0xBF) || in(0x2000, 0x206F) || c == 0x30FB) return false;
  if (in(0x3000, 0x303F)) return in(0x3005, 0x3007);
  return !(in(0xFF01, 0xFF0F) || in(0xFF1A, 0xFF20) || in(0xFF3B, 0xFF40) || in(0xFF5B, 0xFF65));
}

}  // namespace

std::string spokenExpression(std::string_view shown) {
  std::vector<std::string> words;
  Text term;  // a coefficient with its first letter, or a lone letter
  auto endTerm = [&] {
    if (!term.empty()) words.push_back(utf8(term));
    term.clear();
  };
  // A sign with nothing before it, or an opening parenthesis, is the sign
  // of a number ("マイナス 5a"); between two terms it is an operation, read
  // as a pupil reads it, and shorter ("x たす y", "x ひく 2").
  auto signOfANumber = [&] { return words.empty() || words.back() == "かっこ"; };
  for (const char32_t c : codePoints(shown)) {
    if (isLetterOrNumber(c)) {
      // Variables are single Latin letters; a word such as "すべて" stays whole.
      if (!term.empty() && isVariable(term.back())) endTerm();
      term += c;
      continue;
    }
    endTerm();
    switch (c) {
      case U'+': words.emplace_back(signOfANumber() ? "プラス" : "たす"); break;
      case U'-': words.emplace_back(signOfANumber() ? "マイナス" : "ひく"); break;
      // After "かっこ" the closing one needs no more than "とじ".
      case U'(': words.emplace_back("かっこ"); break;
      case U')': words.emplace_back("とじ"); break;
      case U'~': words.emplace_back("2乗"); break;
      case U' ':
      case U'\u3000': break;  // the sign slot and the padding are not read
      default: words.push_back(utf8(Text(1, c)));
    }
  }
  endTerm();
  return join(words, " ");
}

std::string sentences(const std::vector<std::string>& parts) {
  std::vector<std::string> said;
  for (const std::string& part : parts)
    if (!part.empty()) said.push_back(part);
  return join(said, " ");
}

std::string placeWords(int column, int row) {
  return std::to_string(column + 1) + "列目 " + std::to_string(row + 1) + "段目";
}

std::string placeWordsOfBlock(int blockIndex) {
  return placeWords(columnOf(blockIndex), rowOf(blockIndex));
}

PlaceSaid placeSaidAfterStep(int fromBlock, int toBlock) {
  if (fromBlock == toBlock) return PlaceSaid::Whole;
  if (columnOf(fromBlock) == columnOf(toBlock)) return PlaceSaid::Row;
  if (rowOf(fromBlock) == rowOf(toBlock)) return PlaceSaid::Column;
  return PlaceSaid::Whole;
}

std::string placeWordsOfBlock(int blockIndex, PlaceSaid said) {
  switch (said) {
    case PlaceSaid::Row: return std::to_string(rowOf(blockIndex) + 1) + "段目";
    case PlaceSaid::Column: return std::to_string(columnOf(blockIndex) + 1) + "列目";
    case PlaceSaid::Whole: break;
  }
  return placeWordsOfBlock(blockIndex);
}

std::string spokenTime(int32_t seconds) {
  const HoursMinutesSeconds t = splitSeconds(seconds);
  const std::string s = std::to_string(t.seconds) + "秒";
  if (t.hours > 0) return std::to_string(t.hours) + "時間" + std::to_string(t.minutes) + "分" + s;
  if (t.minutes > 0) return std::to_string(t.minutes) + "分" + s;
  return s;
}

std::string blockName(int blockIndex, std::string_view caption, BlockSide side, bool waitingPick,
                      bool hint, PlaceSaid said) {
  // A product shows its parentheses and an expansion none: the form is
  // said only where the parentheses do not tell it.
  const std::string spoken = spokenExpression(caption);
  const bool parentheses = caption.find('(') != std::string_view::npos;
  std::string name = placeWordsOfBlock(blockIndex, said) + " " + spoken;
  if (parentheses != (side == BlockSide::Factored))
    name += side == BlockSide::Expanded ? " 展開後" : " 展開前";
  if (waitingPick) name += " 選択中";
  if (hint) name += " サーチ";
  return name;
}

// Appended rather than "+": GCC 12 warns falsely of overlapping copies when a
// one-character literal is prepended in optimised code.
std::string numberCaption(int n) { return std::string(1, ' ').append(std::to_string(n)); }

std::string menuNamedWords(std::string_view menuTitle) {
  return std::string(menuTitle) + " メニュー";
}

std::string helpKeyboardWords() {
  // The screen's "~" by the name a reader gives it, and how a block reads it.
  auto squareRead = [](const char* base) {
    return spokenExpression(base) + " チルダ は " + spokenExpression(std::string(base) + "~");
  };
  return sentences({"キーボードでは Tab と矢印キーでブロックを移り スペースキーで選びます",
                    "ブロックを移るたびに 変わった段か列と式が読まれます",
                    "かっこのある式が展開前 ない式が展開後です", "P キーで場所を T キーで時計を読みます",
                    "画面の記号 チルダ は2乗のしるしです", squareRead("x"), squareRead("(a+b)"),
                    "と読まれます"});
}

namespace {
// How the menus are reached, then each item with a key of its own.
std::string withKeys(const char* menuWay, const std::vector<ItemKey>& keys) {
  std::vector<std::string> parts = {helpKeyboardWords(), "メニューのキー", menuWay};
  for (const ItemKey& item : keys) {
    std::string key = item.key;
    std::replace(key.begin(), key.end(), '+', ' ');
    parts.push_back(item.caption + " " + key);
  }
  return sentences(parts);
}
}  // namespace

std::string helpKeyboardWords(const std::vector<ItemKey>& keys) { return withKeys("Alt でメニュー", keys); }
std::string pageHelpKeyboardWords(const std::vector<ItemKey>& keys) { return withKeys("Tab でメニュー", keys); }

}  // namespace polkano::words
