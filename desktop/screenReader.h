#pragma once

#include <QString>

class QWidget;

namespace polkano {

// Before the application object is made: lets the platform's accessibility
// serve the game whenever an assistive tool asks, also to a screen reader
// that starts after the game, whatever the desktop's screen reader switch
// says.
void prepareAccessibility();

// Hands a note to the system's own announcement service for window, where
// there is one (UI Automation on Windows); elsewhere the note object of
// Announcer is all a screen reader needs.
void raiseSystemNote(QWidget* window, const QString& note);

}  // namespace polkano
