#pragma once

class QMenuBar;

namespace polkano {

// The menus of bar as a screen reader hears them. Each item reads its
// caption in words, as the blocks do ("(a+b)~" -> "かっこ a プラス b
// かっことじ 2乗"); the caption on the screen stays as it is. When the bar
// moves to a menu and opens it in one step (Left or Right in an open menu,
// a click on the bar), a screen reader hears only the item the menu opens
// on: it drops the bar's item, which comes just before, and it reads no
// name for the bar's item as the context of a menu item. So that item then
// says the menu's name as its description ("練習" ... "レベル メニュー").
// Everything else about an item (role, states, place, actions) is what Qt
// gives a plain menu item. Call once the bar has its menus, before it is
// shown; menus added later are not covered.
void makeMenusHeard(QMenuBar* bar);

}  // namespace polkano
