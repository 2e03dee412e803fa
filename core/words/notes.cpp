/*
 * Words what a command of the main window did, for a screen reader, along with the messages that
 * end a game and the descriptions of the buttons. The functions only turn a finished outcome into
 * text: the game has already changed when they are called, and the counts, places and seconds are
 * those passed in. Most notes are lists of short parts handed to sentences, with the shared parts
 * kept in the small functions below so that the same event is worded alike everywhere.
 */
#include "words/notes.h"

#include "catalogue/levels.h"
#include "words/spoken.h"
#include "words/utf8.h"

namespace polkano::words {

namespace {

std::string leftWords(int blocksLeft) { return "残り " + std::to_string(blocksLeft) + " 個"; }

std::string noPairWords() { return "消せる組はもうありません"; }

std::string twoPlaces(int a, int b) { return placeWordsOfBlock(a) + " と " + placeWordsOfBlock(b); }

// Out of a dead end undo and restart set the stopped clock going again.
std::string clockAgainWords(bool startedAgain) {
  // Gives an empty string when the clock was not stopped, so undoNote and restartNote can pass the
  // result on without a test of their own.
  return startedAgain ? "時計がまた動き出しました" : "";
}

}  // namespace

// The level and the form as the menus name them ("上級 すべて").
std::string dealNote(int level, int exprForm, int blocksLeft) {
  return sentences({"新しいゲームを配りました",
                    utf8(levelName(level)) + " " + spokenExpression(utf8(formLabel(exprForm))),
                    leftWords(blocksLeft)});
}

std::string pickNote() { return "選択しました"; }
std::string dropNote() { return "選択を取り消しました"; }

// A refused second pick also gives up the waiting one, so the note names the waiting block's place
// and ends with the same words as dropNote.
std::string refusalNote(int waitingPick) {
  return sentences({placeWordsOfBlock(waitingPick) + " とは消せません", dropNote()});
}

std::string notDealtNote() {
  return sentences({"まだゲームを配っていません", "スタートボタンか Ctrl N で配ります"});
}

std::string removalWords(const MoveRecord& removal, int blocksLeft) {
  return sentences({twoPlaces(removal.first.index, removal.second.index) + " を消しました",
                    leftWords(blocksLeft)});
}

std::string removalNote(const MoveRecord& removal, int blocksLeft, std::string_view listNote,
                        AfterRemoval then, int32_t clockSeconds) {
  std::vector<std::string> note = {removalWords(removal, blocksLeft), std::string(listNote)};
  // Only a dead end reads clockSeconds here; a win's time is told by winOkWords.
  if (then == AfterRemoval::DeadEnd)
    note.insert(note.end(), {noPairWords(), "時計は " + spokenTime(clockSeconds) + " で止まりました"});
  return sentences(note);
}

std::string hintNote(HintOutcome outcome, BlockPair pair, bool firstInGame) {
  switch (outcome) {
    case HintOutcome::Shown:
      return sentences({"サーチ " + twoPlaces(pair.a, pair.b),
                        firstInGame ? "サーチを使ったゲームは記録に残りません" : ""});
    case HintOutcome::NoneLeft:
      return "サーチ " + noPairWords();
    // Leaves the switch for the return at the end. With no default label, a compiler that checks
    // switches over enums can point out an outcome added later.
    case HintOutcome::NotKnownYet:
      break;
  }
  return "サーチ 組をひとつ消すと使えます";
}

std::string undoNote(const UndoOutcome& undone, int blocksLeft) {
  return sentences({"１つ前に戻しました",
                    twoPlaces(undone.removal.first.index, undone.removal.second.index) + " が戻りました",
                    leftWords(blocksLeft), clockAgainWords(undone.clockStartedAgain)});
}

std::string restartNote(const RestartOutcome& restarted, int blocksLeft) {
  return sentences({"再開しました はじめの並びです", leftWords(blocksLeft),
                    clockAgainWords(restarted.clockStartedAgain)});
}

std::string undoRefusedNote() { return "１つ前 戻せるブロックはありません"; }
std::string restartRefusedNote() { return "再開 消したブロックはありません"; }

std::string clockButtonName(int32_t seconds) { return "時計 " + spokenTime(seconds); }
std::string timeNote(int32_t seconds) { return "時計は " + spokenTime(seconds) + " です"; }

std::string placeNote(int blockIndex) { return placeWordsOfBlock(blockIndex) + " です"; }

// The row is looked at first, and a positive rowStep means upwards: (0, 1) gives "上", (0, -1) "下"
// and (-1, 0) "左". Whatever is left reads as "右", so a step of (0, 0) must not be passed.
std::string edgeNote(int columnStep, int rowStep) {
  const char* edge = rowStep > 0 ? "上" : rowStep < 0 ? "下" : columnStep < 0 ? "左" : "右";
  return std::string(edge) + "の端です";
}

Message winMessage() { return {"おめでとう", "いい"}; }
Message deadEndMessage() { return {"もうできません", "ダメ"}; }

// The title is in both languages too, since it may be the only part a player can read when the
// Japanese shows as boxes.
Message missingJapaneseFaceMessage() {
  return {"日本語を表示できるフォントがありません。日本語のゴシック体（IPAPGothic など）を"
          "インストールしてください。\n\n"
          "No font on this system can show Japanese, so the game's texts show as boxes. "
          "Install a Japanese gothic font (such as IPAPGothic, Debian's fonts-ipafont-gothic).",
          "Japanese font / 日本語フォント"};
}

std::string winOkWords(const MoveRecord& removal, int blocksLeft, int32_t seconds) {
  return sentences({removalWords(removal, blocksLeft), "時間は " + spokenTime(seconds) + " です"});
}

// Gives no time, unlike a win: the second at which the clock stopped follows in removalNote, once
// the message is closed.
std::string deadEndOkWords(const MoveRecord& removal, int blocksLeft) {
  return removalWords(removal, blocksLeft);
}

std::string startButtonName(int level) { return "スタート " + utf8(levelName(level)); }
std::string startButtonWords() { return "新しいゲームを配ります"; }
std::string formButtonWords() { return "サーチ 消せるブロックを表示します"; }
std::string clockButtonWords() { return "成績一覧を開きます"; }
std::string quitButtonWords() { return "ゲームを終わります"; }

}  // namespace polkano::words
