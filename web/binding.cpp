// The game core as the page sees it: plain exported functions over one game.
// Every command takes the page's clock reading (seconds with their fraction)
// and answers with a small number; what the page shows afterwards (captions,
// marks, the words for assistive tools, the note of the command, a message
// box) it reads as one JSON text from web_state(). The core never reads a
// clock; its random source is seeded by the page.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/layout.h"
#include "catalogue/levels.h"
#include "game/focusMoves.h"
#include "json.h"
#include "session.h"
#include "words/notes.h"
#include "words/spoken.h"
#include "words/utf8.h"

namespace polkano::web {
namespace {

std::string dealNote() {
  const Session& s = current();
  return words::dealNote(s.values.level, s.values.exprForm, s.game.blocksLeft());
}

const char* kindName(layout::Kind kind) {
  switch (kind) {
    case layout::Kind::Button: return "button";
    case layout::Kind::Label: return "label";
    case layout::Kind::TextBox: return "textBox";
    case layout::Kind::Line: return "line";
  }
  return "";
}

void colourJson(Json& json, std::string_view name, const std::optional<layout::Colour>& colour) {
  json.key(name);
  if (colour)
    json.colour(*colour);
  else
    json.null();
}

void windowJson(Json& json, const layout::Window& window) {
  json.open('{')
      .field("caption", window.caption)
      .field("width", window.width)
      .field("height", window.height);
  json.key("background").colour(window.background);
  colourJson(json, "text", window.text);
  json.key("controls").open('{');
  for (const layout::Control& c : window.controls) {
    json.key(c.name).open('{').field("kind", kindName(c.kind));
    json.key("places").open('[');
    for (int k = 0; k < c.copies.count; ++k) json.rect(layout::elementPlace(c, k));
    json.close(']');
    json.key("points").number(c.font.points);
    json.field("bold", c.font.bold).field("italic", c.font.italic).field("underline", c.font.underline);
    colourJson(json, "text", c.text);
    colourJson(json, "background", c.background);
    json.field("caption", c.caption)
        .field("centre", c.align == layout::Align::Centre)
        .field("visible", c.visible)
        .field("wraps", c.wraps)
        .field("sizedToText", c.sizedToText)
        .close('}');
  }
  json.close('}').close('}');
}

// A block's name for assistive tools, its place told as said.
std::string blockWords(int index, words::PlaceSaid said) {
  const Session& s = current();
  const PageView::Button& b = s.view.buttons[static_cast<size_t>(index)];
  if (!s.game.dealt()) return b.caption;
  return words::blockName(index, b.caption, b.side, b.waitingPick, b.hint, said);
}

}  // namespace
}  // namespace polkano::web

using namespace polkano;
using namespace polkano::web;

extern "C" {

// Starts the one game of the page, with a seed of 64 bits in two halves.
EMSCRIPTEN_KEEPALIVE void web_start(uint32_t seedHigh, uint32_t seedLow) {
  start(uint64_t{seedHigh} << 32 | seedLow);
}

EMSCRIPTEN_KEEPALIVE void web_deal(double now) {
  gameAt(now).dealNewGame();
  current().message.reset();
  current().listToOpen.reset();
  current().note = dealNote();
}

// The press's kind: 0 ignored, 1 picked, 2 dropped, 3 refused, 4 removed.
// A removal that ends the game leaves its message box in the state.
EMSCRIPTEN_KEEPALIVE int web_press(int index, double now) {
  Game& game = gameAt(now);
  const PressOutcome press = game.pressBlock(index);
  switch (press.kind) {
    case PressKind::Ignored: break;
    case PressKind::Picked: current().note = words::pickNote(); break;
    case PressKind::Dropped: current().note = words::dropNote(); break;
    case PressKind::Refused: current().note = words::refusalNote(press.waitingPick); break;
    case PressKind::Removed:
      if (press.then == AfterRemoval::GoesOn) {
        current().note = words::removalNote(press.removal, game.blocksLeft(), "", press.then, 0);
      } else if (press.then == AfterRemoval::Won) {
        current().ending = press;
        current().message = Message{words::winMessage(),
                                   words::winOkWords(press.removal, game.blocksLeft(),
                                                     current().view.won->seconds)};
      } else {
        current().ending = press;
        current().message = Message{words::deadEndMessage(),
                                   words::deadEndOkWords(press.removal, game.blocksLeft())};
      }
      break;
  }
  return static_cast<int>(press.kind);
}

// The player closed the message box of the end: a dead end's clock stops,
// and the note tells the removal that ended the game.
EMSCRIPTEN_KEEPALIVE void web_end_shown(double now) {
  Game& game = gameAt(now);
  if (!current().message) return;
  const PressOutcome& end = current().ending;
  current().message.reset();
  game.endShown();
  // A win at a ranked level opens the score list, which enters its time.
  const std::optional<WonGame>& won = current().view.won;
  if (end.then == AfterRemoval::Won && won && isRankedCategory(won->category))
    current().listToOpen = won;
  current().note =
      words::removalNote(end.removal, game.blocksLeft(), "", end.then, game.elapsedSeconds());
}

// 1 when a removal was taken back, 0 when there was none.
EMSCRIPTEN_KEEPALIVE int web_undo(double now) {
  Game& game = gameAt(now);
  const auto undone = game.undo();
  current().note = undone ? words::undoNote(*undone, game.blocksLeft()) : words::undoRefusedNote();
  return undone ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int web_restart(double now) {
  Game& game = gameAt(now);
  const auto restarted = game.restart();
  current().note =
      restarted ? words::restartNote(*restarted, game.blocksLeft()) : words::restartRefusedNote();
  return restarted ? 1 : 0;
}

// 0 shown, 1 none known yet, 2 none left.
EMSCRIPTEN_KEEPALIVE int web_hint(double now) {
  Game& game = gameAt(now);
  const bool usedBefore = game.hintUsed();
  const HintOutcome outcome = game.showHint();
  current().note = words::hintNote(outcome, game.hint(), !usedBefore);
  return static_cast<int>(outcome);
}

EMSCRIPTEN_KEEPALIVE void web_tick(double now) {
  current().clock.now = now;
  current().game.tick();
}

// Each 1 when it dealt, 0 when the value was already in force.
EMSCRIPTEN_KEEPALIVE int web_select_level(int level, double now) {
  if (level < 1 || level > kLevelCount) return 0;
  const bool dealt = gameAt(now).selectLevel(level);
  if (dealt) current().note = dealNote();
  return dealt ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int web_select_form(int exprForm, double now) {
  if (exprForm < 0 || exprForm >= kFormCount) return 0;
  const bool dealt = gameAt(now).selectForm(exprForm);
  if (dealt) current().note = dealNote();
  return dealt ? 1 : 0;
}

// Where an arrow key takes the focus from a block; -1 at the edge, which
// the note tells.
EMSCRIPTEN_KEEPALIVE int web_move_focus(int index, int columnStep, int rowStep) {
  const int target = blockToward(current().game, index, columnStep, rowStep);
  current().note = target == kNoBlock ? words::edgeNote(columnStep, rowStep) : "";
  return target;
}
// The name of the block an arrow key leads to from a block: a step along a
// column tells only the row, one along a row only the column (UTF-8, its
// length web_text_length()).
EMSCRIPTEN_KEEPALIVE const char* web_step_name(int from, int to) {
  current().text = blockWords(to, words::placeSaidAfterStep(from, to));
  return current().text.c_str();
}

// The keys that only tell: P the whole place of the focused block, T the
// clock.
EMSCRIPTEN_KEEPALIVE void web_place_note(int index) { current().note = words::placeNote(index); }
EMSCRIPTEN_KEEPALIVE void web_time_note(double now) {
  current().note = words::timeNote(gameAt(now).elapsedSeconds());
}

// Where the focus goes after a removal from the keyboard; -1 on an empty board.
EMSCRIPTEN_KEEPALIVE int web_block_near(int index) { return blockNear(current().game, index); }

// The first removable pair in the order of the hint search, as 64 x a + b,
// or -1 when there is none.
EMSCRIPTEN_KEEPALIVE int web_search_pair() {
  const auto pair = current().game.searchPair();
  return pair ? 64 * pair->a + pair->b : -1;
}

// The help's words for the keyboard with the page's keys: the buffer holds
// a line "caption<TAB>key" for each item that has a key (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* web_help_words() {
  std::vector<words::ItemKey> keys;
  std::string_view lines(current().bytes);
  while (!lines.empty()) {
    const size_t end = std::min(lines.find('\n'), lines.size());
    const std::string_view line = lines.substr(0, end);
    const size_t tab = line.find('\t');
    if (tab != std::string_view::npos)
      keys.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
  current().text = words::pageHelpKeyboardWords(keys);
  return current().text.c_str();
}

// What the page shows now, as UTF-8 JSON; valid until the next call. Its
// length in bytes is web_text_length().
EMSCRIPTEN_KEEPALIVE const char* web_state() {
  const Session& s = current();
  const Game& game = s.game;
  Json json(current().text);
  json.open('{')
      .field("level", int{s.values.level})
      .field("form", int{s.values.exprForm})
      .field("dealt", game.dealt())
      .field("clockRunning", game.clockRunning())
      .field("canRestart", game.canRestart())
      .field("canUndo", game.canUndo())
      .field("canHint", game.canHint())
      .field("blocksLeft", game.blocksLeft())
      .field("note", s.note)
      .field("openList", s.listToOpen.has_value());
  json.key("message");
  if (s.message)
    json.open('{')
        .field("title", s.message->box.title)
        .field("text", s.message->box.text)
        .field("button", "OK")  // the box's one button, as the system captions it
        .field("okWords", s.message->okWords)
        .close('}');
  else
    json.null();
  json.key("captions")
      .open('{')
      .field("Command1", words::utf8(startCaption(s.values.level)))
      .field("Command3", s.view.formCaption)
      .field("Command4", s.view.clockCaption)
      .field("Command5", layout::control(layout::mainWindow(), "Command5").caption)
      .close('}');
  // The names in words where a caption has marks a reader would name; the
  // clock keeps its caption, which a name in words would not contain.
  json.key("names")
      .open('{')
      .field("Command1", words::startButtonName(s.values.level))
      .field("Command3", words::spokenExpression(s.view.formCaption))
      .close('}');
  json.key("descriptions")
      .open('{')
      .field("Command1", words::startButtonWords())
      .field("Command3", words::formButtonWords())
      .field("Command4", words::clockButtonWords())
      .field("Command5", words::quitButtonWords())
      .close('}');
  json.key("blocks").open('[');
  for (int i = 0; i < kBlockCount; ++i) {
    const PageView::Button& b = s.view.buttons[static_cast<size_t>(i)];
    json.open('{')
        .field("shown", b.shown)
        .field("caption", b.caption)
        .field("name", blockWords(i, words::PlaceSaid::Whole))
        .field("expanded", b.side == BlockSide::Expanded)
        .field("picked", b.waitingPick)
        .field("hint", b.hint)
        .close('}');
  }
  json.close(']').close('}');
  return current().text.c_str();
}
EMSCRIPTEN_KEEPALIVE int web_text_length() { return static_cast<int>(current().text.size()); }

// The windows as designed and the main window's menus, as UTF-8 JSON: each
// window's size, caption and colours, each control's kind, place in twips
// (every element of an array), font, colours, caption and alignment.
EMSCRIPTEN_KEEPALIVE const char* web_layout() {
  Json json(current().text);
  json.open('{').key("windows").open('{');
  for (const layout::Window* window :
       {&layout::mainWindow(), &layout::helpWindow(), &layout::scoreList()})
    windowJson(json.key(window->name), *window);
  json.close('}').key("menus").open('[');
  for (const layout::Menu& menu : layout::mainMenus()) {
    json.open('{').field("name", menu.name).field("caption", menu.caption);
    json.key("items").open('[');
    auto item = [&json](std::string_view name, std::string_view caption) {
      json.open('{').field("name", name).field("caption", caption).close('}');
    };
    for (const layout::MenuItem& i : menu.items) item(i.name, i.isSeparator() ? "" : i.caption);
    if (menu.itemArray == "kyu")
      for (int level = 1; level <= kLevelCount; ++level)
        item("kyu" + std::to_string(level - 1), words::utf8(levelName(level)));
    if (menu.itemArray == "en")
      for (int form = 0; form < kFormCount; ++form)
        item("en" + std::to_string(form), words::utf8(formLabel(form)));
    json.close(']').close('}');
  }
  json.close(']').close('}');
  return current().text.c_str();
}

}  // extern "C"
