#include "desktop/focusReports.h"

#include <QAccessible>
#include <QApplication>

#include "desktop/announcer.h"
#include "desktop/blockButton.h"

namespace polkano {

BlockFocusReports::BlockFocusReports(Sink sink, Retell retell, int restMilliseconds, QObject* parent)
    : QObject(parent),
      sink_(std::move(sink)),
      retell_(std::move(retell)),
      restMilliseconds_(restMilliseconds) {
  rest_.setSingleShot(true);
  connect(&rest_, &QTimer::timeout, this, [this] { reportHeld(true); });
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
  reportHeld(false);
  if (event->type() == QAccessible::Focus) {
    sinceStep_.invalidate();
    passedOver_ = false;
    told_ = event->object();
  }
  sink_(event);
}

void BlockFocusReports::reportHeld(bool atRest) {
  BlockButton* block = held_;
  // The tools never heard that the focus left the block they were told of
  // last: no event needs it first, and at rest it is retold.
  const bool back = block && block == told_ && block->hasFocus();
  if (back && !atRest) return;
  rest_.stop();
  held_ = nullptr;
  if (back) {
    block->sayWholePlace();
    passedOver_ = false;
    retell_(block);
    return;
  }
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
  told_ = block;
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
  auto retell = [](QWidget* block) {
    if (Announcer* announcer = Announcer::of(block)) announcer->retell(block);
  };
  reports = new BlockFocusReports(handOn, retell, BlockFocusReports::kRestMilliseconds, qApp);
  static bool installed = false;
  if (!installed) handlerBefore = QAccessible::installUpdateHandler(handleUpdate);
  installed = true;
}

}  // namespace polkano
