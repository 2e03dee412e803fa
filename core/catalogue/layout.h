#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The three windows as they were designed: each control's place and size in
// twips (15 twips are one pixel at 96 dpi), its font, colours, caption and
// alignment, and each window's own size, caption and background. Plain data
// with UTF-8 texts, so that every front draws the same windows from it.
namespace polkano::layout {

// The face every text of the windows was designed in.
inline constexpr char kDesignFamily[] = "ＭＳ Ｐゴシック";

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

struct Point {
  int left = 0, top = 0;
};

struct Colour {
  uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

struct Font {
  double points = 0;
  std::string_view family = kDesignFamily;
  bool bold = false, italic = false, underline = false;
};

enum class Kind { Button, Label, TextBox, Line };
enum class Align { Left, Centre };

// Where the elements of a control array stand: element k in column
// k / perColumn, row k % perColumn, each column and row one step further
// from element 0 (a one-column array has perColumn == count).
struct Copies {
  int count = 1;
  int perColumn = 1;
  int columnStep = 0;  // twips to the right per column
  int rowStep = 0;     // twips down per row (negative: up)
};

struct Control {
  std::string_view name;  // the control's own name; an array's name without index
  Kind kind = Kind::Label;
  // A line runs from (left, top) to (left + width, top + height).
  Rect place;
  Font font;
  std::optional<Colour> text;        // none: the window's
  std::optional<Colour> background;  // none: the window's (a label) or the system's
  std::string_view caption;          // at design
  Align align = Align::Left;
  bool visible = true;       // at design; the program shows and hides some later
  bool wraps = false;        // breaks its caption into lines within its width
  bool sizedToText = false;  // takes the size its caption needs
  Copies copies;
};

struct Window {
  std::string_view name;
  std::string_view caption;
  int width = 0, height = 0;         // the client area, twips
  std::optional<Point> screenPlace;  // on the screen, twips; none: placed by the program
  Colour background;
  std::optional<Colour> text;         // the labels' text colour; none: the system's
  std::span<const Control> controls;  // in the order they are made
};

struct MenuItem {
  std::string_view name;     // "m1a"; a separator is "s1"..
  std::string_view caption;  // "-" for a separator
  bool isSeparator() const { return caption == "-"; }
};

// A top-level menu. The level and form menus hold the item arrays kyu and
// en, whose captions are the level names and form labels (catalogue/levels.h).
struct Menu {
  std::string_view name;
  std::string_view caption;
  std::span<const MenuItem> items;
  std::string_view itemArray;  // "kyu" or "en", or empty
};

const Window& mainWindow();  // Form1
const Window& helpWindow();  // Form2
const Window& scoreList();   // Form3
std::span<const Menu> mainMenus();

// The control of that name; a name the window does not have is a fault of
// the program, and ends it.
const Control& control(const Window& window, std::string_view name);

// The place of element k of a control array (0 for a single control).
Rect elementPlace(const Control& control, int element);

}  // namespace polkano::layout
