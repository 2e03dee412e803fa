#pragma once

namespace polkano {

// Gives every line edit of the program an accessible text interface of its
// own. Qt's own one (6.4) walks word and sentence boundaries with a
// boundary finder that never ends on Japanese text, and a screen reader asks
// for the word at the caret on every caret move: typing "はなこ" and moving
// to its start would freeze the game. Here a word is a run of characters
// between blanks and the whole text is one sentence; the other boundaries
// are Qt's. Call before the first line edit is shown.
void installLineEditAccessibility();

}  // namespace polkano
