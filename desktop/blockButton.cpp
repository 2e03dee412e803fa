#include "desktop/blockButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionButton>
#include <algorithm>

#include "desktop/buttons.h"
#include "desktop/colours.h"
#include "desktop/toQString.h"
#include "words/spoken.h"

namespace polkano {

namespace {

// A block as a screen reader sees it: a button that can be pressed (switch
// access, voice control and UI Automation clients find it as one), whose
// name says all there is (place, expression, form, marks); the role word
// the reader adds is the listener's to silence in its verbosity.
class BlockAccessible final : public QAccessibleWidget {
 public:
  explicit BlockAccessible(BlockButton* block) : QAccessibleWidget(block, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<BlockButton*>(widget())->spokenName();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction())
      static_cast<BlockButton*>(widget())->click();
    else
      QAccessibleWidget::doAction(action);
  }
};

QAccessibleInterface* blockInterface(const QString&, QObject* object) {
  if (auto* block = qobject_cast<BlockButton*>(object)) return new BlockAccessible(block);
  return nullptr;
}

}  // namespace

BlockButton::BlockButton(int index, QWidget* parent) : QPushButton(parent), index_(index) {
  QAccessible::installFactory(blockInterface);  // Qt keeps each factory once
  setObjectName(QStringLiteral("suu_%1").arg(index));
  setAutoDefault(false);
  connect(this, &QAbstractButton::clicked, this,
          [this] { emit picked(index_, PressedBy::Keyboard); });
}

void BlockButton::showExpression(const QString& text, BlockSide side) {
  showsExpression_ = true;
  said_ = words::PlaceSaid::Whole;  // what it shows changed under the focus: told whole
  side_ = side;
  setText(text);
  showWhatItIs();
}

void BlockButton::setWaitingPick(bool on) {
  if (on != waitingPick_) update();  // its frame
  waitingPick_ = on;
  showWhatItIs();
}

void BlockButton::setHint(bool on) {
  hint_ = on;
  showWhatItIs();
}

void BlockButton::showWhatItIs() {
  QFont f = font();
  f.setBold(side_ == BlockSide::Expanded);
  f.setItalic(waitingPick_);
  f.setUnderline(hint_);
  if (f != font()) setFont(f);
  if (!showsExpression_) return;  // a numbered button before the first deal
  if (designPoints_ == 0) designPoints_ = font().pointSizeF();  // as the window set it
  fitCaption(this, designPoints_);
  // One utterance for a screen reader in place of the caption, whose "~"
  // and signs are read as symbol names. The description is left to the
  // notes of commands.
  const QString name = nameSaying(words::PlaceSaid::Whole);
  if (name != accessibleName()) setAccessibleName(name);
}

QString BlockButton::nameSaying(words::PlaceSaid said) const {
  return toQString(words::blockName(index_, text().toStdString(), side_, waitingPick_, hint_, said));
}

QString BlockButton::spokenName() const {
  // Before the first deal a block reads its number, as its caption shows.
  if (!showsExpression_) return text();
  if (said_ == words::PlaceSaid::Whole || !hasFocus()) return accessibleName();
  return nameSaying(said_);
}

void BlockButton::takeFocusByStep(words::PlaceSaid said) {
  said_ = said;  // first: the reader is told of the focus within setFocus
  setFocus();
}

void BlockButton::focusOutEvent(QFocusEvent* event) {
  said_ = words::PlaceSaid::Whole;
  QPushButton::focusOutEvent(event);
}

QColor focusColour(const QPalette& palette) {
  const QColor highlight = palette.color(QPalette::Highlight);
  return contrastRatio(highlight, palette.color(QPalette::Button)) >= kFocusContrast
             ? highlight
             : palette.color(QPalette::ButtonText);
}

void BlockButton::focusInEvent(QFocusEvent* event) {
  // A click shows where the mouse is already; every other way in (Tab, the
  // arrow keys, the focus kept on the board after a removal) shows the frame.
  if (event->reason() == Qt::MouseFocusReason)
    focusShown_ = false;
  else if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    focusShown_ = true;
  QPushButton::focusInEvent(event);
}

bool BlockButton::showsFocus() const { return hasFocus() && focusShown_; }

// The style's own focus mark follows the same rule as the frame: none after
// a click, even once the keyboard has moved the focus in the window.
void BlockButton::initStyleOption(QStyleOptionButton* option) const {
  QPushButton::initStyleOption(option);
  if (!showsFocus()) option->state &= ~QStyle::State_HasFocus;
}

// Italic alone is hard to see: a waiting pick also gets a black frame inside
// its edge. The keyboard focus is a frame of another colour on the edge
// itself, so that both show at once on the same block.
void BlockButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!waitingPick_ && !showsFocus()) return;
  QPainter painter(this);
  const int width = std::max(2, height() / 11);  // 3 pixels on a block of 33
  auto frame = [&](const QColor& colour, int inset) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset - 1, -inset - 1));
  };
  if (waitingPick_) frame(QColor(0, 0, 0), width / 2 + 2);
  if (showsFocus()) frame(focusColour(palette()), width / 2);
}

// The pick happens on the press itself, for every mouse button; the button
// never goes through its own click cycle, so a removal that hides it or a
// message box that opens meanwhile leaves no half-finished click behind.
void BlockButton::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit picked(index_, PressedBy::Mouse);
}

void BlockButton::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void BlockButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
      event->accept();
      if (!event->isAutoRepeat()) emit picked(index_, PressedBy::Keyboard);
      return;
    case Qt::Key_Up:  // rows count upward from the bottom
      emit focusMoveAsked(index_, 0, 1);
      return;
    case Qt::Key_Down:
      emit focusMoveAsked(index_, 0, -1);
      return;
    case Qt::Key_Left:
      emit focusMoveAsked(index_, -1, 0);
      return;
    case Qt::Key_Right:
      emit focusMoveAsked(index_, 1, 0);
      return;
    default:
      QPushButton::keyPressEvent(event);
  }
}

void BlockButton::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    event->accept();
    return;
  }
  QPushButton::keyReleaseEvent(event);
}

}  // namespace polkano
