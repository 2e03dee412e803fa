#include "desktop/focusReports.h"

#include <QAccessible>
#include <QApplication>

#include "desktop/blockButton.h"

namespace polkano {

BlockFocusReports::BlockFocusReports(Sink sink, int restMilliseconds, QObject* parent)
    : QObject(parent), sink_(std::move(sink)), restMilliseconds_(restMilliseconds) {
  rest_.setSingleShot(true);
  connect(&rest_, &QTimer::timeout, this, &BlockFocusReports::reportHeld);
}

void BlockFocusReports::handle(QAccessibleEvent* event) {
  if (auto* block = qobject_cast<BlockButton*>(event->object()); block && event->type() == QAccessible::Focus) {
    const bool quiet = !sinceStep_.isValid() || sinceStep_.elapsed() >= restMilliseconds_;
    sinceStep_.start();
    if (held_ && held_ != block) passedOver_ = true;
    if (quiet) {
      rest_.stop();
      held_ = nullptr;
      tell(block, event);
      return;
    }
    held_ = block;
    rest_.start(restMilliseconds_);
    return;
  }
  reportHeld();
  if (event->type() == QAccessible::Focus) {
    sinceStep_.invalidate();
    passedOver_ = false;
  }
  sink_(event);
}

void BlockFocusReports::reportHeld() {
  rest_.stop();
  BlockButton* block = held_;
  held_ = nullptr;
  // A block the focus has left since is passed over: the event that sends
  // the report held back tells where the focus went, or the window lost it.
  if (!block || !block->hasFocus()) return;
  QAccessibleEvent focus(block, QAccessible::Focus);
  tell(block, &focus);
}

// A step tells only the part of the place that changed since the block it
// came from; after blocks passed over untold, the reader needs the whole place.
void BlockFocusReports::tell(BlockButton* block, QAccessibleEvent* focus) {
  if (passedOver_) block->sayWholePlace();
  passedOver_ = false;
  sink_(focus);
}

namespace {

QAccessible::UpdateHandler handlerBefore = nullptr;
QPointer<BlockFocusReports> reports;

// Hands an event on as Qt would have without this handler.
void handOn(QAccessibleEvent* event) {
  if (handlerBefore) {
    handlerBefore(event);
    return;
  }
  // With no handler Qt gives the event to the platform's accessibility.
  const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(current);
}

void handleUpdate(QAccessibleEvent* event) {
  if (reports)
    reports->handle(event);
  else
    handOn(event);
}

}  // namespace

void reportBlockFocusAtRest() {
  if (reports) return;
  reports = new BlockFocusReports(handOn, BlockFocusReports::kRestMilliseconds, qApp);
  static bool installed = false;
  if (!installed) handlerBefore = QAccessible::installUpdateHandler(handleUpdate);
  installed = true;
}

}  // namespace polkano
