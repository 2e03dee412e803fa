// The game core as the page sees it: plain exported functions over one game.
// Every command takes the page's clock reading (seconds with their fraction)
// and answers with a small number; what the board shows afterwards the page
// reads as one JSON text from web_state(). The core never reads a clock, and
// its random source is seeded by the page.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/levels.h"
#include "game/focusMoves.h"
#include "game/game.h"

namespace polkano {
namespace {

class PageClock final : public Clock {
 public:
  double seconds() override { return now; }
  double now = 0;
};

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A JSON string literal of a game text.
void appendJsonText(std::string& out, const std::u32string& text) {
  out += '"';
  for (char32_t c : text) {
    if (c == U'"' || c == U'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      static const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      appendUtf8(out, c);
    }
  }
  out += '"';
}

void appendField(std::string& out, const char* name) {
  if (out.back() != '{') out += ',';
  out += '"';
  out += name;
  out += "\":";
}
void appendField(std::string& out, const char* name, int value) {
  appendField(out, name);
  out += std::to_string(value);
}
void appendField(std::string& out, const char* name, bool value) {
  appendField(out, name);
  out += value ? "true" : "false";
}
void appendField(std::string& out, const char* name, const std::u32string& text) {
  appendField(out, name);
  appendJsonText(out, text);
}

// What each block button shows, kept as the core tells it.
class PageView final : public GameView {
 public:
  struct Button {
    bool shown = true;
    std::u32string caption;
    bool expanded = false;
    bool waitingPick = false;
    bool hint = false;
  };

  PageView() {
    // Before the first deal the buttons show their own numbers.
    for (int i = 0; i < kBlockCount; ++i) {
      const std::string number = " " + std::to_string(i);
      buttons[static_cast<size_t>(i)].caption.assign(number.begin(), number.end());
    }
  }

  void showBlock(int index, const Text& expression, BlockSide side) override {
    Button& b = button(index);
    b.shown = true;
    b.caption = expression;
    b.expanded = side == BlockSide::Expanded;
  }
  void hideBlock(int index) override { button(index).shown = false; }
  void markWaitingPick(int index, bool on) override { button(index).waitingPick = on; }
  void markHint(int index, bool on) override { button(index).hint = on; }
  void setFormCaption(const Text& caption) override { formCaption = caption; }
  void setClockRunning(bool) override {}
  void showElapsed(int32_t seconds) override { shownSeconds = seconds; }
  // The page has no nested loop: the end is kept for the page to show.
  void gameWon(const MoveRecord&, const WonGame& win) override {
    ending = "won";
    won = win;
  }
  void deadEnd(const MoveRecord&) override { ending = "deadEnd"; }

  Button& button(int index) { return buttons[static_cast<size_t>(index)]; }

  std::array<Button, kBlockCount> buttons;
  std::u32string formCaption;
  int32_t shownSeconds = 0;
  const char* ending = "";
  WonGame won;
};

struct Session {
  explicit Session(uint64_t seed) : random(seed) {}
  ProgramValues values;
  SplitMix64 random;
  PageClock clock;
  PageView view;
  Game game{values, random, clock, view};
  std::string state;
};

std::unique_ptr<Session> session;

Game& gameAt(double now) {
  session->clock.now = now;
  session->view.ending = "";
  return session->game;
}

}  // namespace
}  // namespace polkano

using namespace polkano;

extern "C" {

// Starts the one game of the page, with a seed of 64 bits in two halves.
EMSCRIPTEN_KEEPALIVE void web_start(uint32_t seedHigh, uint32_t seedLow) {
  session = std::make_unique<Session>(uint64_t{seedHigh} << 32 | seedLow);
}

EMSCRIPTEN_KEEPALIVE void web_deal(double now) { gameAt(now).dealNewGame(); }

// The press's kind: 0 ignored, 1 picked, 2 dropped, 3 refused, 4 removed.
EMSCRIPTEN_KEEPALIVE int web_press(int index, double now) {
  return static_cast<int>(gameAt(now).pressBlock(index).kind);
}

// 1 when a removal was taken back, 0 when there was none.
EMSCRIPTEN_KEEPALIVE int web_undo(double now) { return gameAt(now).undo() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int web_restart(double now) { return gameAt(now).restart() ? 1 : 0; }

// 0 shown, 1 none known yet, 2 none left.
EMSCRIPTEN_KEEPALIVE int web_hint(double now) { return static_cast<int>(gameAt(now).showHint()); }

EMSCRIPTEN_KEEPALIVE void web_tick(double now) { gameAt(now).tick(); }

// Each 1 when it dealt, 0 when the value was already in force.
EMSCRIPTEN_KEEPALIVE int web_select_level(int level, double now) {
  if (level < 1 || level > kLevelCount) return 0;
  return gameAt(now).selectLevel(level) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int web_select_form(int exprForm, double now) {
  if (exprForm < 0 || exprForm >= kFormCount) return 0;
  return gameAt(now).selectForm(exprForm) ? 1 : 0;
}

// Where an arrow key or a removal from the keyboard takes the focus; -1 for nowhere.
EMSCRIPTEN_KEEPALIVE int web_block_toward(int index, int columnStep, int rowStep) {
  return blockToward(session->game, index, columnStep, rowStep);
}
EMSCRIPTEN_KEEPALIVE int web_block_near(int index) { return blockNear(session->game, index); }

// The first removable pair in the order of the hint search, as 64 x a + b,
// or -1 when there is none.
EMSCRIPTEN_KEEPALIVE int web_search_pair() {
  const auto pair = session->game.searchPair();
  return pair ? 64 * pair->a + pair->b : -1;
}

// What the page shows now, as UTF-8 JSON; valid until the next call. Its
// length in bytes is web_state_length().
EMSCRIPTEN_KEEPALIVE const char* web_state() {
  const Game& game = session->game;
  const PageView& view = session->view;
  std::string& out = session->state;
  out = "{";
  appendField(out, "level", int{session->values.level});
  appendField(out, "form", int{session->values.exprForm});
  appendField(out, "dealt", game.dealt());
  appendField(out, "formCaption", view.formCaption);
  appendField(out, "clockRunning", game.clockRunning());
  appendField(out, "seconds", int{view.shownSeconds});
  appendField(out, "canRestart", game.canRestart());
  appendField(out, "canUndo", game.canUndo());
  appendField(out, "canHint", game.canHint());
  appendField(out, "blocksLeft", game.blocksLeft());
  appendField(out, "ending");
  out += '"';
  out += view.ending;
  out += '"';
  appendField(out, "wonSeconds", int{view.won.seconds});
  appendField(out, "blocks");
  out += '[';
  for (const PageView::Button& b : view.buttons) {
    if (out.back() != '[') out += ',';
    out += '{';
    appendField(out, "shown", b.shown);
    appendField(out, "caption", b.caption);
    appendField(out, "expanded", b.expanded);
    appendField(out, "picked", b.waitingPick);
    appendField(out, "hint", b.hint);
    out += '}';
  }
  out += "]}";
  return out.c_str();
}
EMSCRIPTEN_KEEPALIVE int web_state_length() { return static_cast<int>(session->state.size()); }

// What the game offers, as UTF-8 JSON: the level and form captions.
EMSCRIPTEN_KEEPALIVE const char* web_catalogue() {
  std::string& out = session->state;
  out = "{";
  appendField(out, "levels");
  out += '[';
  for (int level = 1; level <= kLevelCount; ++level) {
    if (out.back() != '[') out += ',';
    appendJsonText(out, levelName(level));
  }
  out += ']';
  appendField(out, "forms");
  out += '[';
  for (int form = 0; form < kFormCount; ++form) {
    if (out.back() != '[') out += ',';
    appendJsonText(out, formLabel(form));
  }
  out += "]}";
  return out.c_str();
}


// The main window's design, as UTF-8 JSON: its size and colour, and each
// control's place (left, top, width, height) in twips.
EMSCRIPTEN_KEEPALIVE const char* web_layout() {
  std::string& out = session->state;
  auto place = [&out](const char* name, int left, int top, int width, int height) {
    appendField(out, name);
    out += '[' + std::to_string(left) + ',' + std::to_string(top) + ',' + std::to_string(width) +
           ',' + std::to_string(height) + ']';
  };
  out = "{";
  appendField(out, "width", 8025);
  appendField(out, "height", 8355);
  appendField(out, "fontPoints", 1425);  // hundredths of a point
  appendField(out, "controls");
  out += '{';
  place("Command1", 120, 120, 1935, 495);
  place("Command3", 2280, 120, 1695, 495);
  place("Command4", 4920, 120, 2055, 495);
  place("Command5", 7200, 120, 735, 495);
  out += '}';
  appendField(out, "blocks");
  out += '[';
  for (int i = 0; i < kBlockCount; ++i) {
    if (out.back() != '[') out += ',';
    out += '[' + std::to_string(120 + 1950 * columnOf(i)) + ',' +
           std::to_string(7680 - 495 * rowOf(i)) + ",1950,495]";
  }
  out += "]}";
  return out.c_str();
}

}  // extern "C"
