#include "windows/blockButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace polkano {

BlockButton::BlockButton(int index, QWidget* parent) : QPushButton(parent), index_(index) {
  setObjectName(QStringLiteral("suu_%1").arg(index));
  setAutoDefault(false);
  connect(this, &QAbstractButton::clicked, this,
          [this] { emit picked(index_, PressedBy::Keyboard); });
}

void BlockButton::showExpression(const QString& text, BlockForm form) {
  showsExpression_ = true;
  form_ = form;
  setText(text);
  showWhatItIs();
}

void BlockButton::setWaitingPick(bool on) {
  waitingPick_ = on;
  showWhatItIs();
}

void BlockButton::setHint(bool on) {
  hint_ = on;
  showWhatItIs();
}

void BlockButton::showWhatItIs() {
  QFont f = font();
  f.setBold(form_ == BlockForm::Expanded);
  f.setItalic(waitingPick_);
  f.setUnderline(hint_);
  if (f != font()) setFont(f);
  if (!showsExpression_) return;  // a numbered button before the first deal
  QString description =
      form_ == BlockForm::Expanded ? QStringLiteral("展開後の式") : QStringLiteral("展開前の式");
  if (waitingPick_) description += QStringLiteral("、選択中");
  if (hint_) description += QStringLiteral("、サーチで見つかったブロック");
  if (description != accessibleDescription()) setAccessibleDescription(description);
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
