#pragma once

namespace polkano {

// Loads Qt's own Japanese texts (the buttons of message boxes, the context
// menu of the name box) whatever the locale, since every text of the game is
// Japanese. Without the translation file Qt's English stays; returns whether
// it was loaded. Call once, after the application object exists.
bool installQtTexts();

}  // namespace polkano
