/*
 * Pins the layout tables of the three windows to literal numbers and texts, so a moved control or
 * changed caption fails here until the expected value is changed too. The first test matches
 * controls by window and name, in both directions: a count per window, then a lookup per row. The
 * others take the windows' own size and colours, the places that array elements get from their
 * first one, and the end of the program on an unknown name. Lengths are in twips, 15 to a pixel.
 * The tests share no changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "catalogue/layout.h"

namespace polkano::layout {
namespace {

// Black set outright, which is not the same as a colour left unset: an optional holding kBlack
// differs from an empty one.
constexpr Colour kBlack{0, 0, 0};

// One expected control. Rows are filled by position, so the order of the fields here must match
// the order of the values in the table.
struct Designed {
  std::string_view window, name;
  Kind kind;
  int left, top, width, height;  // a line: from (left, top), width and height to its end
  double points;
  std::string_view caption;
  Align align;
  // Empty means that the control must have no colour of its own set, not that its colour goes
  // unchecked.
  std::optional<Colour> text, background;
};

// Turns a row's window name into the window itself. The reference stays usable after the return
// because the three functions hand out existing objects, not temporaries.
const Window& windowNamed(std::string_view name) {
  for (const Window* window : {&mainWindow(), &helpWindow(), &scoreList()})
    if (window->name == name) return *window;
  // Records the failure without stopping the test. A reference must still be returned, so the main
  // window stands in, and the lookup that follows then searches there.
  ADD_FAILURE() << "no window " << name;
  return mainWindow();
}

// The controls of the three windows as they were designed, each window's
// every control.
TEST(Layout, ControlsStandAsDesigned) {
  using enum Kind;
  constexpr Align L = Align::Left, C = Align::Centre;
  const Designed controls[] = {
      {"Form1", "Command1", Button, 120, 120, 1935, 495, 14.25, "スタート：初級", L, {}, {}},
      {"Form1", "Command3", Button, 2280, 120, 1695, 495, 14.25, "式の形", L, {}, {}},
      {"Form1", "Command4", Button, 4920, 120, 2055, 495, 14.25, "Time:  0:00:00", L, {}, {}},
      {"Form1", "Command5", Button, 7200, 120, 735, 495, 14.25, "終了", L, {}, {}},
      {"Form1", "suu", Button, 120, 7680, 1950, 495, 14.25, "", L, {}, {}},
      {"Form2", "Label1", Label, 960, 120, 2532, 372, 19.5, "ゲームの説明", L, Colour{0, 0, 255}, {}},
      {"Form2", "Label2", Label, 360, 720, 3864, 1332, 10.5,
       "　展開前の式と展開後の式（因数分解前の式と因数分解後の式）のブロックを探し、それぞれクリックして消すゲームです。ブロックは、同じ列同士、同じ行同士か、斜めに接しているものしか、消すことはできません。", L, {}, {}},
      {"Form2", "Label3", Label, 360, 1920, 3855, 1095, 10.5,
       "　式の展開・因数分解が暗算で速くできるようになる「学習ソフト」です。自分の力にあったレベルからはじめ上級を目指しましょう。また、初級から上級で、サーチを使わず速くクリアすると、名前が残せます。", L, {}, {}},
      {"Form2", "Label4", Label, 360, 3120, 3855, 1455, 10.5,
       "　レベルは，「練習」「初級」「中級」「上級」とあります。式の形は「M(x+y)」「(x+a)(x+b)」「(a+b)~(a-b)~」「(a+b)(a-b)」「すべて」が選択できます。便利な機能として，同じ画面を繰り返す「再開」，消せるブロックを表示させる「サーチ」，１つ前に消したブロックを元に戻す「１つ前」があります。", L, {}, {}},
      {"Form2", "Label5", Label, 360, 4800, 1968, 204, 10.5, "制作：ポルカノ開発チーム", L, {}, {}},
      {"Form2", "Command1", Button, 3000, 4680, 1215, 420, 12, "戻る", L, {}, {}},
      {"Form3", "Label1", Label, 120, 120, 1332, 372, 16.5, "成績一覧", L, Colour{255, 0, 0}, {}},
      {"Form3", "Command2", Button, 3240, 120, 732, 372, 9, "初期化", L, {}, {}},
      {"Form3", "kyub", Label, 600, 600, 612, 372, 13.5, "級", C, {}, {}},
      {"Form3", "enz0", Label, 1920, 600, 975, 375, 13.5, "法", C, {}, {}},
      {"Form3", "jyun", Label, 240, 1200, 372, 372, 13.5, "１", C, {}, {}},
      {"Form3", "namae", Label, 960, 1200, 1692, 372, 13.5, "名前", L, {}, {}},
      {"Form3", "jikan", Label, 2760, 1200, 1092, 372, 13.5, " 0:00:00 ", C, {}, {}},
      {"Form3", "Line2", Line, 120, 3600, 3840, 0, 0, "", L, {}, {}},
      {"Form3", "Line1", Line, 120, 3720, 3840, 0, 0, "", L, {}, {}},
      {"Form3", "Label3", Label, 120, 3840, 1812, 372, 13.5, "あなたの記録", L, Colour{0, 0, 255}, {}},
      {"Form3", "jyun1", Label, 2160, 3840, 372, 372, 13.5, "１", L, {}, {}},
      {"Form3", "jikan1", Label, 2760, 3840, 1092, 372, 13.5, " 0:00:00", C, {}, {}},
      {"Form3", "Label2", Label, 240, 4440, 972, 252, 9, "今回の記録", L, {}, {}},
      {"Form3", "jikan9", Label, 480, 4800, 1092, 372, 13.5, "0:00:00", C, {}, {}},
      {"Form3", "Line3", Line, 120, 5280, 3840, 0, 0, "", L, {}, {}},
      {"Form3", "Label6", Label, 120, 5400, 3852, 372, 12, "　１番です。名前を入力して下さい。", L, Colour{0, 64, 64}, {}},
      {"Form3", "Text1", TextBox, 1560, 5760, 1572, 408, 13.5, "", L, kBlack, Colour{128, 128, 255}},
      {"Form3", "Command1", Button, 3240, 5760, 732, 372, 10.5, "戻る", L, kBlack, Colour{128, 255, 128}},
  };
  // The lookups below find a row whose control is missing from a window, but not a control that
  // the table leaves out. Comparing the counts catches that second case.
  for (const Window* window : {&mainWindow(), &helpWindow(), &scoreList()}) {
    size_t listed = 0;
    for (const Designed& d : controls) listed += d.window == window->name ? 1 : 0;
    EXPECT_EQ(window->controls.size(), listed) << window->name;
  }
  // Names repeat between windows, Command1 being in all three, so the lookup needs the window as
  // well as the name.
  for (const Designed& d : controls) {
    SCOPED_TRACE(std::string(d.window) + " " + std::string(d.name));
    const Control& c = control(windowNamed(d.window), d.name);
    EXPECT_EQ(c.kind, d.kind);
    EXPECT_EQ(c.place.left, d.left);
    EXPECT_EQ(c.place.top, d.top);
    EXPECT_EQ(c.place.width, d.width);
    EXPECT_EQ(c.place.height, d.height);
    // Exact comparison of doubles works here because sizes such as 14.25 and 10.5 have exact
    // binary forms. A size such as 10.1 could differ by rounding if it were computed.
    EXPECT_EQ(c.font.points, d.points);
    EXPECT_EQ(c.font.family, "ＭＳ Ｐゴシック");
    EXPECT_FALSE(c.font.bold || c.font.italic || c.font.underline);
    EXPECT_EQ(c.caption, d.caption);
    EXPECT_EQ(c.align, d.align);
    EXPECT_TRUE(c.visible);
    EXPECT_EQ(c.text, d.text);
    EXPECT_EQ(c.background, d.background);
  }
}

TEST(Layout, WindowsHaveTheirSizeCaptionAndBackground) {
  EXPECT_EQ(mainWindow().caption, "ポルカノ　展開・因数分解(制作：ポルカノ開発チーム)");
  EXPECT_EQ(helpWindow().caption, "ポルカノ　因数分解");
  EXPECT_EQ(scoreList().caption, "結果一覧");
  struct Size {
    const Window& window;
    int width, height;
    Colour background;
  };
  for (const Size& s : {Size{mainWindow(), 8025, 8355, {0, 128, 0}}, Size{helpWindow(), 4395, 5190, {255, 255, 0}},
                        Size{scoreList(), 4080, 6270, {128, 255, 128}}}) {
    SCOPED_TRACE(s.window.name);
    EXPECT_EQ(s.window.width, s.width);
    EXPECT_EQ(s.window.height, s.height);
    EXPECT_EQ(s.window.background, s.background);
  }
  // Stops the test if there is no screen place, since reading through an empty optional below
  // would be undefined behaviour.
  ASSERT_TRUE(mainWindow().screenPlace.has_value());
  EXPECT_EQ(mainWindow().screenPlace->left, 690);
  EXPECT_EQ(mainWindow().screenPlace->top, 630);
}

// The blocks tile the area under the buttons from the bottom row up, 15 to
// a column; the list's arrays repeat 30 pixels (450 twips) down.
TEST(Layout, ArrayElementsStandWhereTheirFirstRepeats) {
  struct Element {
    const Window& window;
    std::string_view name;
    int element, count, left, top;
  };
  // Element 14 is the 15th block of the first column: 7680 - 14 * 495 = 750. Element 15 starts the
  // next column at the bottom again, 120 + 1950 = 2070 from the left, and 59 is the top of the
  // fourth, 120 + 3 * 1950 = 5970. In the list, namae 4 stands at 1200 + 4 * 450 = 3000.
  const Element elements[] = {
      {mainWindow(), "suu", 0, 60, 120, 7680},    {mainWindow(), "suu", 14, 60, 120, 750},
      {mainWindow(), "suu", 15, 60, 2070, 7680},  {mainWindow(), "suu", 59, 60, 5970, 750},
      {scoreList(), "namae", 4, 5, 960, 3000},    {scoreList(), "jikan1", 2, 3, 2760, 4740},
  };
  for (const Element& e : elements) {
    SCOPED_TRACE(std::string(e.name) + " " + std::to_string(e.element));
    const Control& array = control(e.window, e.name);
    EXPECT_EQ(array.copies.count, e.count);
    const Rect place = elementPlace(array, e.element);
    EXPECT_EQ(place.left, e.left);
    EXPECT_EQ(place.top, e.top);
    // Repeating moves an element but must not resize it.
    EXPECT_EQ(place.width, array.place.width);
    EXPECT_EQ(place.height, array.place.height);
  }
}

TEST(LayoutDeathTest, AControlTheWindowLacksEndsTheProgram) {
#ifndef GTEST_HAS_DEATH_TEST
  // Returns from the test at once, so it is reported as skipped. Without this the macro below
  // would check nothing and the test would count as passed.
  GTEST_SKIP() << "no death tests here (WebAssembly has no second process)";
#endif
  // The call runs in a child process, which must exit with an error and print text matching this
  // pattern to stderr. The name suu exists in the main window, so this also shows that the lookup
  // stays within the window it is given.
  EXPECT_DEATH_IF_SUPPORTED(control(helpWindow(), "suu"), "Form2 has no control suu");
}

}  // namespace
}  // namespace polkano::layout
