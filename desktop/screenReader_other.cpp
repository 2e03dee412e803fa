// Desktops without AT-SPI: Qt's own switch is all there is to go by.
#include <QAccessible>

#include "desktop/screenReader.h"

namespace polkano {

void ScreenReader::prepareAccessibility() {}

ScreenReader::ScreenReader(QObject* parent) : QObject(parent), running_(QAccessible::isActive()) {}

}  // namespace polkano
