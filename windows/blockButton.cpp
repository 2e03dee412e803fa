#include "windows/blockButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "windows/spokenWords.h"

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
  f.setBold(form_ == BlockForm::Expanded);
  f.setItalic(waitingPick_);
  f.setUnderline(hint_);
  if (f != font()) setFont(f);
  if (!showsExpression_) return;  // a numbered button before the first deal
  // Where it stands, the expression in words (the caption's "~" and signs
  // are not read well), then the form and the marks.
  QString description = placeWordsOfBlock(index_) + QStringLiteral("、") +
                        spokenExpression(text()) + QStringLiteral("、") +
                        (form_ == BlockForm::Expanded ? QStringLiteral("展開後の式")
                                                      : QStringLiteral("展開前の式"));
  if (waitingPick_) description += QStringLiteral("、選択中");
  if (hint_) description += QStringLiteral("、サーチで見つかったブロック");
  if (description != accessibleDescription()) setAccessibleDescription(description);
}

// Italic alone is hard to see: a waiting pick also gets a dark frame inside
// its edge, unlike the focus frame.
void BlockButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!waitingPick_) return;
  QPainter painter(this);
  const int width = std::max(2, height() / 11);  // 3 pixels on a block of 33
  QPen pen(QColor(0, 0, 0), width);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  const int inset = width / 2 + 2;
  painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset - 1, -inset - 1));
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
