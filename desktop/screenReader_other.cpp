// Desktops without AT-SPI or UI Automation: Qt's own accessibility is all there is.
#include "desktop/screenReader.h"

namespace polkano {

void prepareAccessibility() {}
void raiseSystemNote(QWidget*, const QString&) {}

}  // namespace polkano
