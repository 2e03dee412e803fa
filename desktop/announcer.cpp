#include "desktop/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <functional>

#include "desktop/screenReader.h"

namespace polkano {

// The widget the focus steps onto. Its accessible interface tells when a
// screen reader asks for its description: it reads the name of a focus
// event's widget as the event arrives, but the description only when it
// comes to the event in its queue.
class SilentStep final : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void()> onAskedAbout;
};

namespace {

class SilentStepAccessible final : public QAccessibleWidget {
 public:
  explicit SilentStepAccessible(SilentStep* step) : QAccessibleWidget(step, QAccessible::Client) {}

  QString text(QAccessible::Text t) const override {
    auto* step = static_cast<SilentStep*>(widget());
    if (t == QAccessible::Description && step->onAskedAbout) step->onAskedAbout();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* silentStepInterface(const QString&, QObject* object) {
  if (auto* step = dynamic_cast<SilentStep*>(object)) return new SilentStepAccessible(step);
  return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent, QWidget* fallback, const ScreenReader& reader)
    : QObject(parent), fallback_(fallback), reader_(reader) {
  QAccessible::installFactory(silentStepInterface);  // once: Qt keeps each factory once
  silent_ = new SilentStep(parent);
  silent_->setObjectName(QStringLiteral("silentStep"));
  silent_->setGeometry(0, 0, 1, 1);
  silent_->setFocusPolicy(Qt::ClickFocus);  // never a stop of Tab
  silent_->installEventFilter(this);
  silent_->onAskedAbout = [this] {
    if (!awaitingReader_) return;
    awaitingReader_ = false;
    comeBack_.start(kAfterReadMilliseconds);
  };
  comeBack_.setSingleShot(true);
  connect(&comeBack_, &QTimer::timeout, this, &Announcer::comeBack);
}

QWidget* Announcer::silentWidget() const { return silent_; }

void Announcer::announce(QWidget* target, const QString& note) {
  if (!target) return;
  // With no screen reader the step would only take the focus away from a
  // player who sees it.
  if (target->hasFocus() && reader_.running()) {
    takeBackNote();
    pendingTarget_ = target;
    pendingNote_ = note;
    stepAway();
    return;
  }
  comeBack_.stop();
  awaitingReader_ = false;
  placeNote(target, note);
}

void Announcer::holdFocus() {
  takeBackNote();
  pendingTarget_ = nullptr;
  pendingNote_.clear();
  stepAway();
}

void Announcer::stepAway() {
  awaitingReader_ = false;
  silent_->setFocus(Qt::OtherFocusReason);
  // Only what a screen reader asks after the step counts as taking it in.
  awaitingReader_ = reader_.running();
  comeBack_.start(awaitingReader_ ? kLongestStepMilliseconds : kStepMilliseconds);
}

void Announcer::comeBack() {
  awaitingReader_ = false;
  // The player may have moved the focus meanwhile: then that stands.
  if (silent_->window()->focusWidget() != silent_) return;
  QWidget* target = pendingTarget_;
  if (!target || !target->isVisible() || !target->isEnabled()) target = fallback_;
  if (target) placeNote(target, pendingNote_);
}

void Announcer::placeNote(QWidget* target, const QString& note) {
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
  // A key pressed during the step is not lost: the focus comes back at
  // once and the key goes where the focus is then. The note it overtook
  // goes unsaid.
  if (watched == silent_ && event->type() == QEvent::KeyPress) {
    if (comeBack_.isActive()) {
      comeBack_.stop();
      pendingNote_.clear();
      comeBack();
    }
    QWidget* here = silent_->window()->focusWidget();
    if (here && here != silent_) {
      const auto* key = static_cast<QKeyEvent*>(event);
      QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                     static_cast<ushort>(key->count()));
      QCoreApplication::sendEvent(here, &copy);
      return true;
    }
  }
  return false;
}

}  // namespace polkano
