/*
 * Lets Return and the keypad's Enter click a button, through an event filter that takes those
 * presses before the button does.
 */
#include "windows/buttons.h"

#include <QKeyEvent>
#include <QPushButton>

namespace polkano {

namespace {

class EnterPresses final : public QObject {
 public:
  explicit EnterPresses(QPushButton* button) : QObject(button), button_(button) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // A held key clicks once; its repeats are still swallowed.
    if (!key->isAutoRepeat()) button_->click();
    return true;
  }

 private:
  QPushButton* button_;
};

}  // namespace

// The filter is the button's child and is deleted with it.
void pressOnEnter(QPushButton* button) { button->installEventFilter(new EnterPresses(button)); }

}  // namespace polkano
