#pragma once

#include <QtGlobal>

class QFont;
class QPushButton;
class QString;
class QWidget;

namespace polkano {

// Enter presses the button while it has the focus, as Space does (outside
// a dialog Qt's buttons answer Space alone).
void pressOnEnter(QPushButton* button);

// Esc anywhere in the button's window presses it (the window's way back).
void pressOnEscape(QPushButton* button);

// Gives the button its font at the design's size in points, or, in a face
// that draws the caption wider than the design's, the largest size below
// it at which the caption fits the button. Call after each new caption.
void fitCaption(QPushButton* button, qreal designPoints);

// The lines a text wraps into at the given width, at word boundaries or,
// for a word longer than the width, anywhere (as the help's paragraphs wrap).
int wrappedLines(const QString& text, const QFont& font, int width);

// True while a modal window of the game other than window itself is open
// (a message box, or the score list after a win): window's controls then
// take no press. Qt keeps the mouse and the keyboard from a window that a
// modal one blocks, but an accessibility action still presses its controls,
// so every press handler asks here first.
bool blockedByModal(const QWidget* window);

}  // namespace polkano
