#pragma once

// The page's one game: the core with a clock and a view of the page's, and
// what the binding keeps for the page between calls.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/layout.h"
#include "game/game.h"
#include "records/ranking.h"
#include "words/notes.h"
#include "words/spoken.h"
#include "words/timeText.h"
#include "words/utf8.h"

namespace polkano::web {

class PageClock final : public Clock {
 public:
  double seconds() override { return now; }
  double now = 0;
};

// What each block button shows, kept as the core tells it.
class PageView final : public GameView {
 public:
  struct Button {
    bool shown = true;
    std::string caption;
    BlockSide side = BlockSide::Factored;
    bool waitingPick = false;
    bool hint = false;
  };

  PageView() {
    // Before the first deal the buttons show their own numbers.
    for (int i = 0; i < kBlockCount; ++i) button(i).caption = words::numberCaption(i);
  }

  void showBlock(int index, const Text& expression, BlockSide side) override {
    Button& b = button(index);
    b.shown = true;
    b.caption = words::utf8(expression);
    b.side = side;
  }
  void hideBlock(int index) override { button(index).shown = false; }
  void markWaitingPick(int index, bool on) override { button(index).waitingPick = on; }
  void markHint(int index, bool on) override { button(index).hint = on; }
  void setFormCaption(const Text& caption) override { formCaption = words::utf8(caption); }
  void setClockRunning(bool) override {}
  void showElapsed(int32_t seconds) override { clockCaption = words::clockText(seconds); }
  // The page has no nested loop: the end is kept, and the page shows it
  // after the press and calls web_end_shown() when it was closed.
  void gameWon(const MoveRecord&, const WonGame& win) override { won = win; }
  void deadEnd(const MoveRecord&) override { won.reset(); }

  Button& button(int index) { return buttons[static_cast<size_t>(index)]; }

  std::array<Button, kBlockCount> buttons;
  std::string formCaption{layout::control(layout::mainWindow(), "Command3").caption};
  std::string clockCaption{layout::control(layout::mainWindow(), "Command4").caption};
  std::optional<WonGame> won;
};

// A message box the page shows: the end of a game.
struct Message {
  words::Message box;
  std::string okWords;  // what its button adds for a screen reader
};

// The score list as opened: the records read, with this opening's entry.
struct ScoreList {
  int category = -1;
  std::optional<WonGame> win;  // the game this opening enters
  bool haveRecords = false;    // the page could read its store
  bool classList = false;      // the records are a class's file, shown as they are
  RecordSlots records;
  std::optional<int> entrySlot;
  bool asksName() const { return entrySlot.has_value() && haveRecords && !classList; }
};

struct Session {
  explicit Session(uint64_t seed) : random(seed) {}
  ProgramValues values;
  SplitMix64 random;
  PageClock clock;
  PageView view;
  Game game{values, random, clock, view};
  std::string note;                // of the last command
  std::optional<Message> message;  // shown until web_end_shown()
  PressOutcome ending;             // the removal that ended the game
  std::optional<WonGame> listToOpen;  // a win at a ranked level, once its box was closed
  std::optional<ScoreList> list;      // while the page shows the score list
  std::string text;                // the last JSON handed out
  std::string bytes;               // what the page and the binding pass each other
};

// Starts the session anew, its random source seeded so.
void start(uint64_t seed);
Session& current();

// The session with the clock at the page's reading and no note yet.
inline Game& gameAt(double now) {
  Session& s = current();
  s.clock.now = now;
  s.note.clear();
  return s.game;
}

}  // namespace polkano::web
