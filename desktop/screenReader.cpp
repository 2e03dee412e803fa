// What every platform's watcher shares: the last word from the desktop.
#include "desktop/screenReader.h"

namespace polkano {

ScreenReader::~ScreenReader() = default;

void ScreenReader::setRunning(bool running) {
  if (running == running_) return;
  running_ = running;
  emit runningChanged(running);
}

}  // namespace polkano
