/*
 * Holds the design of the three windows and the main menu as compile-time tables and hands them
 * out by reference or span, without copying. Each Window views a constexpr array of controls
 * through a span, and the menus view their item arrays the same way, so an array has to be defined
 * before the table that views it. A control is looked up by name within one window, and its design
 * place can then be turned into that of one array element. Nothing here changes at run time, so
 * the functions can be called in any order.
 */
#include "catalogue/layout.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace polkano::layout {

namespace {

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kLightGreen{128, 255, 128};

// ---- Form1, the main window: four command buttons along the top and the
// blocks, suu(k) for k = 15 x column + row, stacked from the bottom row up
// so that they tile the area under the buttons.
constexpr Font kButtonFont{14.25};
// The designated initialisers have to follow the order of Control's fields; a field left out keeps
// its default, so kind is Label unless given. Element 0 of suu is the bottom left block, and the
// negative rowStep puts row 14 at 7680 - 14 x 495 = 750, below the command buttons, which end at
// 615. The count of 60 and the 15 per column must agree with kBlockCount and blockIndex in
// game/board.h.
constexpr std::array kMainControls{
    Control{.name = "Command1", .kind = Kind::Button, .place = {120, 120, 1935, 495},
            .font = kButtonFont, .caption = "スタート：初級"},
    Control{.name = "Command3", .kind = Kind::Button, .place = {2280, 120, 1695, 495},
            .font = kButtonFont, .caption = "式の形"},
    Control{.name = "Command4", .kind = Kind::Button, .place = {4920, 120, 2055, 495},
            .font = kButtonFont, .caption = "Time:  0:00:00"},
    Control{.name = "Command5", .kind = Kind::Button, .place = {7200, 120, 735, 495},
            .font = kButtonFont, .caption = "終了"},
    Control{.name = "suu", .kind = Kind::Button, .place = {120, 7680, 1950, 495},
            .font = kButtonFont,
            .copies = {.count = 60, .perColumn = 15, .columnStep = 1950, .rowStep = -495}},
};

// The caption "-" alone makes an item a separator; the names s1 and s2 play no part in that.
constexpr std::array kStartItems{MenuItem{"m1a", "開始"}, MenuItem{"m1b", "再開"}, MenuItem{"s1", "-"},
                                 MenuItem{"m1c", "一覧"}, MenuItem{"s2", "-"},     MenuItem{"m1d", "終了"}};
constexpr std::array kHelpItems{MenuItem{"m5a", "サーチ"}, MenuItem{"m5b", "１つ前"}, MenuItem{"s3", "-"},
                                MenuItem{"m5c", "説明"}};
// A menu either lists its items here or names an item array and leaves items empty, as m2 and m4
// do.
constexpr std::array kMenus{
    Menu{.name = "m1", .caption = "スタート", .items = kStartItems},
    Menu{.name = "m2", .caption = "レベル", .itemArray = "kyu"},
    Menu{.name = "m4", .caption = "式の形", .itemArray = "en"},
    Menu{.name = "m5", .caption = "ヘルプ", .items = kHelpItems},
};

// ---- Form2, the help: a title, three paragraphs that wrap, the credit and
// the way back. Each paragraph opens with an ideographic space as its indent.
constexpr Font kParagraphFont{10.5};
constexpr std::array kHelpControls{
    Control{.name = "Label1", .place = {960, 120, 2532, 372}, .font = {19.5}, .text = Colour{0, 0, 255},
            .caption = "ゲームの説明"},
    Control{.name = "Label2", .place = {360, 720, 3864, 1332}, .font = kParagraphFont,
            .caption = "　展開前の式と展開後の式（因数分解前の式と因数分解後の式）のブロックを探し、"
                       "それぞれクリックして消すゲームです。ブロックは、同じ列同士、同じ行同士か、"
                       "斜めに接しているものしか、消すことはできません。",
            .wraps = true},
    Control{.name = "Label3", .place = {360, 1920, 3855, 1095}, .font = kParagraphFont,
            .caption = "　式の展開・因数分解が暗算で速くできるようになる「学習ソフト」です。"
                       "自分の力にあったレベルからはじめ上級を目指しましょう。また、初級から上級で、"
                       "サーチを使わず速くクリアすると、名前が残せます。",
            .wraps = true},
    Control{.name = "Label4", .place = {360, 3120, 3855, 1455}, .font = kParagraphFont,
            .caption = "　レベルは，「練習」「初級」「中級」「上級」とあります。式の形は「M(x+y)」"
                       "「(x+a)(x+b)」「(a+b)~(a-b)~」「(a+b)(a-b)」「すべて」が選択できます。"
                       "便利な機能として，同じ画面を繰り返す「再開」，消せるブロックを表示させる"
                       "「サーチ」，１つ前に消したブロックを元に戻す「１つ前」があります。",
            .wraps = true},
    Control{.name = "Label5", .place = {360, 4800, 1968, 204}, .font = kParagraphFont,
            .caption = "制作：ポルカノ開発チーム", .sizedToText = true},
    Control{.name = "Command1", .kind = Kind::Button, .place = {3000, 4680, 1215, 420}, .font = {12},
            .caption = "戻る"},
};

// ---- Form3, the score list: the top five (rank, name, time; arrays of
// five rows 450 twips apart), the own three best, this game's time, the
// prompt and the name box. The controls designed in the window's default
// font have the size that default had, 9 points.
constexpr Font kListFont{13.5};
constexpr Font kDefaultFont{9};
// With perColumn equal to count, k / 5 is 0 for each row, so columnStep can stay 0. An array that
// starts at 1200 has its last row at 1200 + 4 x 450 = 3000, ending at 3372, above Line2 at 3600.
constexpr Copies kTopFive{.count = 5, .perColumn = 5, .rowStep = 450};
constexpr Copies kOwnBest{.count = 3, .perColumn = 3, .rowStep = 450};
// Copies varies only the place, so the elements of an array share one design caption: all five
// jyun labels start as １.
constexpr std::array kListControls{
    Control{.name = "Label1", .place = {120, 120, 1332, 372}, .font = {16.5}, .text = Colour{255, 0, 0},
            .caption = "成績一覧"},
    Control{.name = "Command2", .kind = Kind::Button, .place = {3240, 120, 732, 372}, .font = kDefaultFont,
            .caption = "初期化"},
    Control{.name = "kyub", .place = {600, 600, 612, 372}, .font = kListFont, .caption = "級",
            .align = Align::Centre},
    Control{.name = "enz0", .place = {1920, 600, 975, 375}, .font = kListFont, .caption = "法",
            .align = Align::Centre},
    Control{.name = "jyun", .place = {240, 1200, 372, 372}, .font = kListFont, .caption = "１",
            .align = Align::Centre, .copies = kTopFive},
    Control{.name = "namae", .place = {960, 1200, 1692, 372}, .font = kListFont, .caption = "名前",
            .copies = kTopFive},
    Control{.name = "jikan", .place = {2760, 1200, 1092, 372}, .font = kListFont, .caption = " 0:00:00 ",
            .align = Align::Centre, .copies = kTopFive},
    Control{.name = "Line2", .kind = Kind::Line, .place = {120, 3600, 3840, 0}},
    Control{.name = "Line1", .kind = Kind::Line, .place = {120, 3720, 3840, 0}},
    Control{.name = "Label3", .place = {120, 3840, 1812, 372}, .font = kListFont, .text = Colour{0, 0, 255},
            .caption = "あなたの記録"},
    Control{.name = "jyun1", .place = {2160, 3840, 372, 372}, .font = kListFont, .caption = "１",
            .copies = kOwnBest},
    Control{.name = "jikan1", .place = {2760, 3840, 1092, 372}, .font = kListFont, .caption = " 0:00:00",
            .align = Align::Centre, .copies = kOwnBest},
    Control{.name = "Label2", .place = {240, 4440, 972, 252}, .font = kDefaultFont, .caption = "今回の記録"},
    Control{.name = "jikan9", .place = {480, 4800, 1092, 372}, .font = kListFont, .caption = "0:00:00",
            .align = Align::Centre},
    Control{.name = "Line3", .kind = Kind::Line, .place = {120, 5280, 3840, 0}},
    Control{.name = "Label6", .place = {120, 5400, 3852, 372}, .font = {12}, .text = Colour{0, 64, 64},
            .caption = "　１番です。名前を入力して下さい。"},
    // Wherever a colour of the design lies behind a text, the text's colour
    // is given too, so that a dark desktop cannot put light text on it.
    Control{.name = "Text1", .kind = Kind::TextBox, .place = {1560, 5760, 1572, 408}, .font = kListFont,
            .text = kBlack, .background = Colour{128, 128, 255}},
    Control{.name = "Command1", .kind = Kind::Button, .place = {3240, 5760, 732, 372}, .font = {10.5},
            .text = kBlack, .background = kLightGreen, .caption = "戻る"},
};

}  // namespace

// The window is a function-local static over static arrays, so the reference stays valid for the
// whole run; the other two windows work the same way. Its 8025 by 8355 twips are 535 by 557 pixels
// at 96 dpi.
const Window& mainWindow() {
  static constexpr Window window{.name = "Form1",
                                 .caption = "ポルカノ　展開・因数分解(制作：ポルカノ開発チーム)",
                                 .width = 8025,
                                 .height = 8355,
                                 .screenPlace = Point{690, 630},
                                 .background = {0, 128, 0},
                                 .controls = kMainControls};
  return window;
}

const Window& helpWindow() {
  // Labels without a colour of their own take black from text; only the title overrides it, with
  // blue.
  static constexpr Window window{.name = "Form2",
                                 .caption = "ポルカノ　因数分解",
                                 .width = 4395,
                                 .height = 5190,
                                 .background = {255, 255, 0},
                                 .text = kBlack,
                                 .controls = kHelpControls};
  return window;
}

const Window& scoreList() {
  static constexpr Window window{.name = "Form3",
                                 .caption = "結果一覧",
                                 .width = 4080,
                                 .height = 6270,
                                 .background = kLightGreen,
                                 .text = kBlack,
                                 .controls = kListControls};
  return window;
}

std::span<const Menu> mainMenus() { return kMenus; }

// The window matters as much as the name, since Command1 exists in all three. The result is a
// reference into the window's own controls, so a caller has no null to test for.
const Control& control(const Window& window, std::string_view name) {
  for (const Control& c : window.controls)
    if (c.name == name) return c;
  // A string_view need not end in a zero byte, so %.*s is given the length, which printf expects
  // as an int.
  std::fprintf(stderr, "%.*s has no control %.*s\n", static_cast<int>(window.name.size()),
               window.name.data(), static_cast<int>(name.size()), name.data());
  std::abort();
}

Rect elementPlace(const Control& control, int element) {
  const Copies& copies = control.copies;
  Rect place = control.place;
  // The integer division has to come before the multiplication: element 17 of suu is in column 17
  // / 15 = 1 and row 17 % 15 = 2, so its left is 120 + 1950 = 2070 and its top 7680 - 990 = 6690.
  // perColumn must not be 0, and element is not checked against count.
  place.left += element / copies.perColumn * copies.columnStep;
  place.top += element % copies.perColumn * copies.rowStep;
  return place;
}

}  // namespace polkano::layout
