#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/game.h"

namespace polkano::words {

// What each command of the main window tells a screen reader when it is
// done, and the texts of the end of a game: sentences parted by blanks, no
// marks (see spoken.h). A note goes before the description of the control
// that has the focus then, or before the name of the block under the focus.

// A deal of this level and form: "新しいゲームを配りました 上級 すべて 残り 60 個"
std::string dealNote(int level, int exprForm, int blocksLeft);

// A press on a block: a first pick, the same block again, a second pick
// that cannot go with the waiting one.
std::string pickNote();
std::string dropNote();
std::string refusalNote(int waitingPick);
// A press on a block before the first deal, which only shows its number.
std::string notDealtNote();

// Which two blocks a removal took, and how many are left.
std::string removalWords(const MoveRecord& removal, int blocksLeft);
// A removal as the focus tells it after the end (if any) was shown: what
// the list opened by a win did (listNote, perhaps empty), and at a dead end
// where its clock stopped.
std::string removalNote(const MoveRecord& removal, int blocksLeft, std::string_view listNote,
                        AfterRemoval then, int32_t clockSeconds);

// The hint command; the pair is read only when it was shown, and the first
// time in a game also what it costs: a game won with the hint enters no record.
std::string hintNote(HintOutcome outcome, BlockPair pair, bool firstInGame);

// Undo and restart, and their keys pressed when there is nothing to do.
std::string undoNote(const UndoOutcome& undone, int blocksLeft);
std::string restartNote(const RestartOutcome& restarted, int blocksLeft);
std::string undoRefusedNote();
std::string restartRefusedNote();

// The clock in words, for a screen reader: the clock button's name
// ("時計 1分5秒", where its caption reads "Time: 0:01:05") and what the time
// key says ("時計は 1分5秒 です").
std::string clockButtonName(int32_t seconds);
std::string timeNote(int32_t seconds);

// The place key: a step says only the part of the place that changed, so the
// whole place is told on demand ("1列目 3段目 です").
std::string placeNote(int blockIndex);

// An arrow key at the edge of the board: the focus stays, and says so.
std::string edgeNote(int columnStep, int rowStep);

// A message box: its text and its title.
struct Message {
  std::string text;
  std::string title;
};
// The two messages that end a game; the words their OK button adds for a
// screen reader (the removal that ended it and a win's time).
Message winMessage();
Message deadEndMessage();
// Told once at start when no font on the system can show Japanese: in
// English too, since the Japanese may show as boxes.
Message missingJapaneseFaceMessage();
std::string winOkWords(const MoveRecord& removal, int blocksLeft, int32_t seconds);
std::string deadEndOkWords(const MoveRecord& removal, int blocksLeft);

// What the main window's buttons do, for a screen reader; their captions
// say something else. The start button's caption "スタート：中級" is read
// without its colon: "スタート 中級".
std::string startButtonName(int level);
std::string startButtonWords();
std::string formButtonWords();
std::string clockButtonWords();
std::string quitButtonWords();

}  // namespace polkano::words
