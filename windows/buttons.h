#pragma once

class QPushButton;

namespace polkano {

// Enter presses the button while it has the focus, as Space does (outside
// a dialog Qt's buttons answer Space alone).
void pressOnEnter(QPushButton* button);

}  // namespace polkano
