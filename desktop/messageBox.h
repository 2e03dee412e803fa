#pragma once

#include <QMessageBox>

namespace polkano {

// A modal message box of the program, centred over its window and wide
// enough that the window manager shows its whole title beside the title
// bar's buttons. The OK button's accessible description, when given, is
// read by a screen reader with the box. Returns the button pressed, or
// NoButton when the window went away while the box was open (the box goes
// with it); a caller that may go with it checks that it still exists.
QMessageBox::StandardButton showMessageBox(
    QWidget* window, QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
    const QString& okDescription = QString());

}  // namespace polkano
