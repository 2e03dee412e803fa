#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "desktop/blockButton.h"

class QAccessibleEvent;
class QWidget;

namespace polkano {

// Tells assistive tools where the focus comes to rest on the board rather
// than every block it runs over. A screen reader answers each focus event
// with dozens of questions to the game before it reads the block; thirty
// arrow keys in a third of a second keep it busy for seconds after the last
// key, reading blocks the focus has long left.
//
// A block that takes the focus after a quiet moment is reported at once.
// While the focus goes on from block to block faster than a rest
// (kRestMilliseconds) a step, each report is held back and replaced by the next, and the block
// it rests on is reported a rest after the last step. Any other
// event first sends the report held back, so that the tools get everything
// in the order it happened; a focus that comes back to the board from
// elsewhere (a note's step away) is reported at once. A step's block names
// only the row or column that changed, unless a block held back before it
// was passed over: then its whole place.
//
// A focus that rests on the very block reported last (two quick arrows
// there and back) is retold instead, with its whole place: a reader ignores
// a focus event on the object it takes for the focus already, and the keys
// cut its speech short.
class BlockFocusReports final : public QObject {
 public:
  using Sink = std::function<void(QAccessibleEvent*)>;
  using Retell = std::function<void(QWidget*)>;

  // Events go on to sink, at once or when the focus rests; retell tells a
  // block again by other means; restMilliseconds is the step that counts as
  // a rest (tests take a longer one, so that a slow machine still steps
  // faster than that).
  BlockFocusReports(Sink sink, Retell retell, int restMilliseconds, QObject* parent = nullptr);

  void handle(QAccessibleEvent* event);

  static constexpr int kRestMilliseconds = 150;

 private:
  // Sends the report held back: at rest, or before another event.
  void reportHeld(bool atRest);
  void tell(BlockButton* block, QAccessibleEvent* focus);

  Sink sink_;
  Retell retell_;
  int restMilliseconds_;
  QTimer rest_;
  QElapsedTimer sinceStep_;  // since a block last took the focus
  QPointer<BlockButton> held_;
  bool passedOver_ = false;  // a block held back was replaced by the next, never told
  QPointer<QObject> told_;  // where the last focus the tools were told of went
};

// Puts one BlockFocusReports between the application's accessibility
// events and Qt's own handling of them, retelling through the block's
// window's Announcer; once is enough.
void reportBlockFocusAtRest();

}  // namespace polkano
