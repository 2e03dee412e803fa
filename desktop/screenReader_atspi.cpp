// AT-SPI desktops: Qt serves its accessibility tree only when the desktop's
// screen reader switch (ScreenReaderEnabled) was on at its start, and a
// reader started by hand may never set it.
#include <QByteArray>

#include "desktop/screenReader.h"

namespace polkano {

// Told to serve the tree always, Qt connects to the accessibility bus
// whenever there is one, and a screen reader that starts later finds the
// game. Tools that do not listen cost nothing but that connection.
void prepareAccessibility() {
  if (qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", QByteArrayLiteral("1"));
}

// A notification object that shows itself is what AT-SPI readers speak.
void raiseSystemNote(QWidget*, const QString&) {}

}  // namespace polkano
