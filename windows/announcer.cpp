/*
 * Moves the keyboard focus to a widget with a note put before its accessible description, for a
 * screen reader to meet on arrival. A target that already has the focus gets it back by way of a
 * one-pixel widget and a single-shot timer, since focusing it again would change nothing. One note
 * stands at a time, until its widget loses the focus or another is placed.
 */
#include "windows/announcer.h"

#include <QEvent>
#include <QWidget>

namespace polkano {

Announcer::Announcer(QWidget* parent, QWidget* fallback) : QObject(parent), fallback_(fallback) {
  silent_ = new QWidget(parent);
  silent_->setObjectName(QStringLiteral("silentStep"));
  silent_->setGeometry(0, 0, 1, 1);
  silent_->setFocusPolicy(Qt::ClickFocus);  // never a stop of Tab
  comeBack_.setSingleShot(true);
  comeBack_.setInterval(kStepMilliseconds);
  connect(&comeBack_, &QTimer::timeout, this, [this] {
    // The player may have moved the focus meanwhile: then that stands.
    if (silent_->window()->focusWidget() != silent_) return;
    QWidget* target = pendingTarget_;
    if (!target || !target->isVisible() || !target->isEnabled()) target = fallback_;
    if (target) placeNote(target, pendingNote_);
  });
}

void Announcer::announce(QWidget* target, const QString& note) {
  if (!target) return;
  if (target->hasFocus()) {
    takeBackNote();
    pendingTarget_ = target;
    pendingNote_ = note;
    silent_->setFocus(Qt::OtherFocusReason);
    comeBack_.start();
    return;
  }
  comeBack_.stop();
  placeNote(target, note);
}

// With no target pending, the timer hands the focus to fallback_ without a note, unless announce()
// names a target first.
void Announcer::holdFocus() {
  takeBackNote();
  pendingTarget_ = nullptr;
  pendingNote_.clear();
  silent_->setFocus(Qt::OtherFocusReason);
  comeBack_.start();
}

void Announcer::placeNote(QWidget* target, const QString& note) {
  // Must come first: after the note "A." on "B", a second note would otherwise save "A.B" as the
  // widget's own description.
  takeBackNote();
  if (!note.isEmpty()) {
    descriptionBefore_ = target->accessibleDescription();
    notedDescription_ = note + descriptionBefore_;  // a note ends in a full stop
    noted_ = target;
    target->setAccessibleDescription(notedDescription_);
    target->installEventFilter(this);
  }
  target->setFocus(Qt::OtherFocusReason);
}

void Announcer::takeBackNote() {
  if (!noted_) return;
  noted_->removeEventFilter(this);
  // A widget that has described itself anew since keeps its new description.
  if (noted_->accessibleDescription() == notedDescription_)
    noted_->setAccessibleDescription(descriptionBefore_);
  noted_ = nullptr;
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == noted_ && event->type() == QEvent::FocusOut) takeBackNote();
  return false;
}

}  // namespace polkano
