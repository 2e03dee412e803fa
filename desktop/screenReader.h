#pragma once

#include <QObject>

namespace polkano {

// Whether a screen reader runs on the desktop, followed while the game runs:
// a reader started or quit during a game is noticed. Only then does the
// focus step away and back to be heard (see Announcer); an on-screen
// keyboard, a magnifier or any other assistive tool is no screen reader.
class ScreenReader final : public QObject {
  Q_OBJECT
 public:
  // Before the application object is made: lets Qt serve its accessibility
  // tree whenever an assistive tool asks, also to a screen reader that
  // starts after the game (Qt reads the desktop's switch only at start).
  static void prepareAccessibility();

  explicit ScreenReader(QObject* parent = nullptr);
  ~ScreenReader() override;

  bool running() const { return running_; }
  // What the desktop said last (also for tests, which have no desktop).
  void setRunning(bool running);

 signals:
  void runningChanged(bool running);

 private:
  bool running_ = false;
};

}  // namespace polkano
