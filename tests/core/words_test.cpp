#include <gtest/gtest.h>

#include <regex>

#include "catalogue/levels.h"
#include "game/pairs.h"
#include "words/listWords.h"
#include "words/notes.h"
#include "words/spoken.h"
#include "words/timeText.h"
#include "words/utf8.h"

namespace polkano {
namespace {

using words::utf8;

// Captions exactly as the blocks show them, sign slot and padding included.
TEST(SpokenWords, ExpressionsAsTheyAreReadAloud) {
  const std::pair<const char*, const char*> cases[] = {
      // A sign before a number is its sign; between two terms an operation.
      {" 3a(x+y)\u3000", "3a かっこ x たす y とじ"},
      {"-5a(x-y)\u3000", "マイナス 5a かっこ x ひく y とじ"},
      {" a(x-y)\u3000", "a かっこ x ひく y とじ"},  // coefficient 1
      {"-2ax+2ay", "マイナス 2a x たす 2a y"},
      {"-ax+ay", "マイナス a x たす a y"},
      {"(x+3)(x-5)\u3000", "かっこ x たす 3 とじ かっこ x ひく 5 とじ"},
      {"x~-2x-15", "x 2乗 ひく 2x ひく 15"},
      {"x~+x-2", "x 2乗 たす x ひく 2"},  // an x term without a number
      {"x~+11x+30", "x 2乗 たす 11x たす 30"},
      {"(x-3)~\u3000", "かっこ x ひく 3 とじ 2乗"},
      {"x~+2x+1", "x 2乗 たす 2x たす 1"},
      {"(x-15)(x+15)\u3000", "かっこ x ひく 15 とじ かっこ x たす 15 とじ"},
      {"x~-225", "x 2乗 ひく 225"},
      {"(-x+3)(+x-2)", "かっこ マイナス x たす 3 とじ かっこ プラス x ひく 2 とじ"},
      // The forms and menu items, read the same way.
      {"すべて", "すべて"},
      {"(a+b)~(a-b)~", "かっこ a たす b とじ 2乗 かっこ a ひく b とじ 2乗"},
      {"１つ前", "１つ前"},
      {"サーチ", "サーチ"},
      {" 17", "17"},  // a numbered button before the deal
      {"a：b", "a ： b"},  // a full-width sign is a word of its own
      {"", ""},
  };
  for (const auto& [shown, spoken] : cases) EXPECT_EQ(words::spokenExpression(shown), spoken) << shown;
}

// No sign of any text a deal can make reaches the speech as a sign.
TEST(SpokenWords, EveryDealtTextIsSpokenInWords) {
  const std::regex signs("[~()+\\-]|\\s|\u3000|  ");
  for (int form = 0; form <= 3; ++form)
    for (int a = -9; a <= 9; ++a)
      for (int b = -15; b <= 15; ++b)
        for (int c : {-9, -1, 1, 2, 9}) {
          if (a == 0 || b == 0 || c == b || c == -b) continue;
          const PairTexts t = pairTexts(form, a, b, c);
          for (const Text& text : {t.factored, t.expanded}) {
            const std::string spoken = words::spokenExpression(utf8(text));
            ASSERT_FALSE(spoken.empty() || spoken.front() == ' ' || spoken.back() == ' ')
                << utf8(text) << " -> " << spoken;
            std::string joined = spoken;
            std::erase(joined, ' ');
            ASSERT_FALSE(std::regex_search(joined, signs) || spoken.find("  ") != std::string::npos)
                << utf8(text) << " -> " << spoken;
          }
        }
}

// The clock's and the lists' "h:mm:ss": hours without a leading zero.
TEST(SpokenWords, TimesAsShownAndAsSpoken) {
  const struct {
    int32_t seconds;
    const char* shown;
    const char* spoken;
  } cases[] = {
      {0, "0:00:00", "0秒"},          {42, "0:00:42", "42秒"},
      {65, "0:01:05", "1分5秒"},      {754, "0:12:34", "12分34秒"},
      {3599, "0:59:59", "59分59秒"},  {3600, "1:00:00", "1時間0分0秒"},
      {3665, "1:01:05", "1時間1分5秒"}, {32767, "9:06:07", "9時間6分7秒"},
      {36000, "10:00:00", "10時間0分0秒"}, {40000, "11:06:40", "11時間6分40秒"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(words::timeText(c.seconds), c.shown);
    EXPECT_EQ(words::spokenTime(c.seconds), c.spoken);
  }
  EXPECT_EQ(words::timeText(-65), "-0:01:05");  // never the game's own; still readable
  EXPECT_EQ(words::clockText(65), "Time: 0:01:05");
  EXPECT_EQ(words::clockButtonName(3665), "時計 1時間1分5秒");  // no colons read out
  EXPECT_EQ(words::timeNote(65), "時計は 1分5秒 です");
  EXPECT_EQ(words::placeNote(17), "2列目 3段目 です");
  const words::HoursMinutesSeconds hms = words::splitSeconds(3725);
  EXPECT_EQ(std::tie(hms.hours, hms.minutes, hms.seconds), std::make_tuple(1, 2, 5));
}

TEST(SpokenWords, PlacesAndBlocks) {
  EXPECT_EQ(words::placeWords(0, 2), "1列目 3段目");
  EXPECT_EQ(words::placeWordsOfBlock(59), "4列目 15段目");
  EXPECT_EQ(words::placeWordsOfBlock(15), "2列目 1段目");
  EXPECT_EQ(words::blockName(16, "x~-1", BlockSide::Expanded, false, false),
            "2列目 2段目 x 2乗 ひく 1");
  EXPECT_EQ(words::blockName(0, "(x+1)(x-1)\u3000", BlockSide::Factored, true, true),
            "1列目 1段目 かっこ x たす 1 とじ かっこ x ひく 1 とじ 選択中 サーチ");
  EXPECT_EQ(words::blockName(17, "x~-1", BlockSide::Expanded, false, false, words::PlaceSaid::Row),
            "3段目 x 2乗 ひく 1");
  EXPECT_EQ(words::blockName(17, "x~-1", BlockSide::Expanded, true, false, words::PlaceSaid::Column),
            "2列目 x 2乗 ひく 1 選択中");
  EXPECT_EQ(words::menuNamedWords("レベル"), "レベル メニュー");
  EXPECT_EQ(words::numberCaption(7), " 7");
}

// A step says only the part of the place that changed; a jump (a step that
// skipped to another row and column, or no step at all) says the whole place.
TEST(SpokenWords, AStepSaysOnlyThePartOfThePlaceThatChanged) {
  using words::PlaceSaid;
  struct Case {
    int from, to;
    PlaceSaid said;
    const char* words;
  } const cases[] = {
      {16, 17, PlaceSaid::Row, "3段目"},      // up the second column
      {17, 2, PlaceSaid::Column, "1列目"},    // left along the third row
      {2, 47, PlaceSaid::Column, "4列目"},    // across removed columns
      {0, 14, PlaceSaid::Row, "15段目"},      // over removed rows
      {14, 16, PlaceSaid::Whole, "2列目 2段目"},
      {5, 5, PlaceSaid::Whole, "1列目 6段目"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    EXPECT_EQ(words::placeSaidAfterStep(c.from, c.to), c.said);
    EXPECT_EQ(words::placeWordsOfBlock(c.to, c.said), c.words);
  }
}

TEST(SpokenWords, TheHelpTellsTheKeysAfterItsOwnWords) {
  const std::string plain = words::helpKeyboardWords();
  // The screen's sign by its name, and how a block reads it.
  EXPECT_NE(plain.find("画面の記号 チルダ は2乗のしるしです x チルダ は x 2乗 "
                       "かっこ a たす b とじ チルダ は かっこ a たす b とじ 2乗 と読まれます"),
            std::string::npos);
  EXPECT_EQ(words::helpKeyboardWords({}), plain + " メニューのキー Alt でメニュー");
  EXPECT_EQ(words::helpKeyboardWords({{"開始", "Ctrl+N"}, {"説明", "F1"}}),
            plain + " メニューのキー Alt でメニュー 開始 Ctrl N 説明 F1");
  // In a browser Alt is the browser's: the menu bar is reached with Tab.
  EXPECT_EQ(words::pageHelpKeyboardWords({{"開始", "Alt+Shift+N"}}),
            plain + " メニューのキー Tab でメニュー 開始 Alt Shift N");
}

// Each command's note, whole: the window tests hear them only in parts.
TEST(Notes, EveryCommandSaysWhatItDid) {
  const MoveRecord removal{{2, 9}, {17, -9}, {0, 0}};
  const struct {
    std::string note;
    const char* expected;
  } cases[] = {
      {words::dealNote(4, 4, 60), "新しいゲームを配りました 上級 すべて 残り 60 個"},
      {words::dealNote(2, 2, 28),
       "新しいゲームを配りました 初級 かっこ a たす b とじ 2乗 かっこ a ひく b とじ 2乗 残り 28 個"},
      {words::pickNote(), "選択しました"},
      {words::dropNote(), "選択を取り消しました"},
      {words::refusalNote(16), "2列目 2段目 とは消せません 選択を取り消しました"},
      {words::notDealtNote(), "まだゲームを配っていません スタートボタンか Ctrl N で配ります"},
      {words::removalNote(removal, 10, "", AfterRemoval::GoesOn, 0),
       "1列目 3段目 と 2列目 3段目 を消しました 残り 10 個"},
      {words::removalNote(removal, 10, "", AfterRemoval::DeadEnd, 65),
       "1列目 3段目 と 2列目 3段目 を消しました 残り 10 個 消せる組はもうありません 時計は 1分5秒 で止まりました"},
      {words::removalNote(removal, 0, words::savedNote("ab"), AfterRemoval::Won, 65),
       "1列目 3段目 と 2列目 3段目 を消しました 残り 0 個 名前 ab で記録しました"},
      {words::hintNote(HintOutcome::Shown, {0, 15}, true),
       "サーチ 1列目 1段目 と 2列目 1段目 サーチを使ったゲームは記録に残りません"},
      {words::hintNote(HintOutcome::Shown, {0, 15}, false), "サーチ 1列目 1段目 と 2列目 1段目"},
      {words::hintNote(HintOutcome::NoneLeft, {0, kNoBlock}, true), "サーチ 消せる組はもうありません"},
      {words::hintNote(HintOutcome::NotKnownYet, {0, kNoBlock}, true), "サーチ 組をひとつ消すと使えます"},
      {words::undoNote({removal, false}, 12),
       "１つ前に戻しました 1列目 3段目 と 2列目 3段目 が戻りました 残り 12 個"},
      {words::undoNote({removal, true}, 12),
       "１つ前に戻しました 1列目 3段目 と 2列目 3段目 が戻りました 残り 12 個 時計がまた動き出しました"},
      {words::restartNote({false}, 12), "再開しました はじめの並びです 残り 12 個"},
      {words::restartNote({true}, 12),
       "再開しました はじめの並びです 残り 12 個 時計がまた動き出しました"},
      {words::undoRefusedNote(), "１つ前 戻せるブロックはありません"},
      {words::restartRefusedNote(), "再開 消したブロックはありません"},
      {words::edgeNote(0, 1), "上の端です"},
      {words::edgeNote(0, -1), "下の端です"},
      {words::edgeNote(-1, 0), "左の端です"},
      {words::edgeNote(1, 0), "右の端です"},
      {words::winOkWords(removal, 0, 3605),
       "1列目 3段目 と 2列目 3段目 を消しました 残り 0 個 時間は 1時間0分5秒 です"},
      {words::deadEndOkWords(removal, 10), "1列目 3段目 と 2列目 3段目 を消しました 残り 10 個"},
      {words::startButtonName(3), "スタート 中級"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.note, c.expected);
  EXPECT_EQ(words::winMessage().text + words::winMessage().title, "おめでとういい");
  EXPECT_EQ(words::deadEndMessage().text + words::deadEndMessage().title, "もうできませんダメ");
}

// What the ear is given holds words and blanks only. At a reader's default
// punctuation level the speech server names nearly every mark ("。" "、"
// "：" "「" "（" "?" "+" "~" as "マル" "テン" "コロン" "カギ" "カッコ"
// "クエスチョン" "プラス" "チルダ"), and at "none" it drops the signs, so a
// mark is either heard as a word or a fact lost.
bool onlyWordsAndBlanks(const std::string& text) {
  for (const char32_t c : words::codePoints(text)) {
    auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    const bool word = in(U'a', U'z') || in(U'A', U'Z') || in(U'0', U'9') || in(0x3041, 0x309F) ||
                      in(0x30A1, 0x30FA) || in(0x30FC, 0x30FF) || in(0x4E00, 0x9FFF) ||
                      in(0xFF10, 0xFF19);  // kana but "・", kanji, full-width digits
    if (!word && c != U' ') return false;
  }
  return !text.empty() && text.front() != ' ' && text.back() != ' ' && text.find("  ") == std::string::npos;
}

TEST(SpokenWords, TheEarGetsWordsWithoutMarks) {
  const MoveRecord removal{{2, 9}, {17, -9}, {0, 0}};
  const std::vector<words::ItemKey> keys = {{"開始", "Ctrl+N"}, {"１つ前", "Ctrl+Z"}, {"説明", "F1"}};
  std::vector<std::string> texts = {
      words::pickNote(), words::dropNote(), words::refusalNote(16),
      words::removalNote(removal, 10, words::savedNote("はなこ"), AfterRemoval::Won, 0),
      words::removalNote(removal, 10, words::savedNote(""), AfterRemoval::DeadEnd, 3605),
      words::hintNote(HintOutcome::Shown, {0, 15}, true), words::hintNote(HintOutcome::NoneLeft, {}, true),
      words::hintNote(HintOutcome::NotKnownYet, {}, true), words::undoNote({removal, true}, 12),
      words::restartNote({true}, 12), words::undoRefusedNote(), words::restartRefusedNote(),
      words::clockButtonName(3605), words::timeNote(65), words::placeNote(59), words::edgeNote(0, 1),
      words::winOkWords(removal, 0, 65), words::deadEndOkWords(removal, 2), words::startButtonWords(),
      words::formButtonWords(), words::clockButtonWords(), words::quitButtonWords(),
      words::helpKeyboardWords(keys), words::pageHelpKeyboardWords(keys), words::menuNamedWords("レベル"),
      words::nameBoxName(1), words::nameBoxWords("R"), words::backButtonWords(true, "R"),
      words::clearButtonWords(), words::clearedNote(), words::exportedNote(), words::importedNote(),
  };
  for (int level = 1; level <= kLevelCount; ++level) {
    texts.push_back(words::startButtonName(level));
    for (int form = 0; form < kFormCount; ++form) {
      texts.push_back(words::dealNote(level, form, 28));
      texts.push_back(words::listReading(level, form, {{"はなこ", 65}, {"", 32767}}, {65, 32767}, 65, 32767));
    }
  }
  for (int form = 0; form <= 3; ++form)
    for (const Text& caption : {pairTexts(form, -5, 3, -1).factored, pairTexts(form, 1, -15, 2).expanded})
      for (const auto said : {words::PlaceSaid::Whole, words::PlaceSaid::Row, words::PlaceSaid::Column})
        texts.push_back(words::blockName(17, utf8(caption), BlockSide::Factored, true, true, said));
  for (const std::string& text : texts) EXPECT_TRUE(onlyWordsAndBlanks(text)) << text;
}

TEST(ListWords, TheListReadARowAtATime) {
  // A name padded by the file, one without a name, free places; own times.
  const std::vector<words::ListRow> topFive = {
      {"たろう    ", 65}, {"\u3000 ", 70}, {"", 32767}, {"", 32767}, {"", 32767}};
  const std::string reading = words::listReading(3, 1, topFive, {65, 32767, 32767}, 65, 32767);
  EXPECT_EQ(reading,
            "今回の記録 1分5秒 中級 かっこ x たす a とじ かっこ x たす b とじ の成績一覧 "
            "1位 たろう 1分5秒 2位 1分10秒 3位 なし 4位 なし 5位 なし "
            "あなたの記録 1位 1分5秒 2位 なし 3位 なし");
  // Opened to look: no game of this time.
  EXPECT_EQ(words::listReading(2, 4, {{"", 32767}}, {32767}, 0, 32767),
            "初級 すべて の成績一覧 1位 なし あなたの記録 1位 なし");
  EXPECT_EQ(words::nameBoxWords("R"),
            "名前は 全角なら5文字 半角なら10文字まで残ります 残せない文字は はてなマーク になります R");
  EXPECT_EQ(words::backButtonWords(true, "R"), "名前を残して閉じます");
  EXPECT_EQ(words::backButtonWords(false, "R"), "R");
  EXPECT_EQ(words::listPrompt(3), " 3番です。名前を入力して下さい。");  // as the list shows it
  EXPECT_EQ(words::nameBoxName(3), "3番です 名前を入力して下さい");
  EXPECT_EQ(words::savedNote("          "), "名前なしで記録しました");
  EXPECT_EQ(words::savedNote(" a b?    "), "名前  a b? で記録しました");
  EXPECT_EQ(words::notKeptNote(), "名前と時間を記録せずに閉じました");
}

// The labels of the list are named as the reading says their rows: a free
// place's "1:00:00" is no time, a named one is.
TEST(ListWords, RanksAndTimesAsTheLabelsAreNamed) {
  EXPECT_EQ(words::rankWords(2), "2位");
  EXPECT_EQ(words::listTimeWords(3600, 3600), "なし");
  EXPECT_EQ(words::listTimeWords(65, 3600), "1分5秒");
  EXPECT_EQ(words::rowTimeWords({"", 3600}, 3600), "なし");
  EXPECT_EQ(words::rowTimeWords({"   \u3000", 3600}, 3600), "なし");
  EXPECT_EQ(words::rowTimeWords({"たろう    ", 3600}, 3600), "1時間0分0秒");
  EXPECT_EQ(words::rowTimeWords({"", 70}, 3600), "1分10秒");
}

TEST(ListWords, WhichFileIsShownWhenTheFileBesideTheProgramIsNotUsed) {
  EXPECT_EQ(words::linkNotFollowedWarning("70518.rnk", "/home/a/70518.rnk"),
            "プログラムのフォルダーの 70518.rnk は、たどってよいリンクではないため使いません。"
            "代わりに /home/a/70518.rnk の記録を表示します。");
  EXPECT_EQ(words::notAFileWarning("70518.rnk", ""),
            "プログラムのフォルダーの 70518.rnk は、ふつうのファイルではないため使えません。"
            "記録は表示も保存もできません。");
  EXPECT_EQ(words::noneBesideWarning("70518.rnk", "/home/a/70518.rnk"),
            "プログラムのフォルダーの 70518.rnk がなく、作ることもできません。"
            "代わりに /home/a/70518.rnk の記録を表示します。");
  EXPECT_EQ(words::busyWarning("70518.rnk", "", ""),
            "プログラムのフォルダーの 70518.rnk は、ほかのプログラムが使用中のため開けません。"
            "記録は表示も保存もできません。");
  EXPECT_EQ(words::busyWarning("70518.rnk", "/var/games/polkano/70518.rnk", ""),
            "共有の成績ファイル /var/games/polkano/70518.rnk は、ほかのプログラムが使用中のため"
            "開けません。記録は表示も保存もできません。");
  EXPECT_EQ(words::sharedUnusableWarning("/var/games/polkano/70518.rnk", "/home/a/70518.rnk"),
            "共有の成績ファイル /var/games/polkano/70518.rnk を使えません。"
            "代わりに /home/a/70518.rnk の記録を表示します。");
  EXPECT_EQ(words::sharedReadOnlyWarning(),
            "記録を保存するには、グループ games に入っている必要があります。");
  EXPECT_EQ(words::rankChangedWarning(3),
            "ほかの記録が先に保存されたため、今回の記録は3番になりました。");
}

TEST(Utf8, CodePointsRoundTripAndBadBytesReadAsReplacement) {
  const Text text = U"a\u00e9\u3000\u6f22\U0001F600";
  EXPECT_EQ(words::codePoints(utf8(text)), text);
  EXPECT_EQ(utf8(text), "a\xC3\xA9\xE3\x80\x80\xE6\xBC\xA2\xF0\x9F\x98\x80");
  const std::pair<std::string, Text> bad[] = {
      {"\xFF" "a", U"\uFFFDa"},          // no lead byte
      {"\xE3\x80", U"\uFFFD\uFFFD"},     // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},     // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xE3" "a", U"\uFFFDa"},          // a lead byte without its tail
  };
  for (const auto& [bytes, read] : bad) EXPECT_EQ(words::codePoints(bytes), read);
}

}  // namespace
}  // namespace polkano
