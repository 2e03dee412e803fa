// Windows: the system's screen reader flag (SPI_GETSCREENREADER), which
// Narrator, NVDA and JAWS set while they run. It is looked at again every
// second, so that a reader started or quit during a game is noticed.
#include <windows.h>

#include <QTimer>

#include "desktop/screenReader.h"

namespace polkano {

namespace {

constexpr int kLookEveryMs = 1000;

bool flagSet() {
  BOOL on = FALSE;
  return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &on, 0) && on;
}

}  // namespace

// Qt on Windows serves its accessibility tree to whatever asks, at any time.
void ScreenReader::prepareAccessibility() {}

ScreenReader::ScreenReader(QObject* parent) : QObject(parent), running_(flagSet()) {
  auto* look = new QTimer(this);
  // Only a change of the flag counts, so that what setRunning was told
  // stands until the system says otherwise.
  connect(look, &QTimer::timeout, this, [this, last = running_]() mutable {
    const bool now = flagSet();
    if (now == last) return;
    last = now;
    setRunning(now);
  });
  look->start(kLookEveryMs);
}

}  // namespace polkano
