#include "desktop/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "desktop/screenReader.h"
#include "desktop/toQString.h"

namespace polkano {

class NoteObject final : public QWidget {
 public:
  using QWidget::QWidget;
};

namespace {

// The notification's name is the note; it has no text of its own to read.
class NoteAccessible final : public QAccessibleWidget {
 public:
  explicit NoteAccessible(NoteObject* note) : QAccessibleWidget(note, QAccessible::Notification) {}
};

QAccessibleInterface* noteInterface(const QString&, QObject* object) {
  if (auto* note = dynamic_cast<NoteObject*>(object)) return new NoteAccessible(note);
  return nullptr;
}

QString nameOf(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QObject(parent) {
  QAccessible::installFactory(noteInterface);  // once: Qt keeps each factory once
  noteObject_ = new NoteObject(parent);
  noteObject_->setObjectName(QStringLiteral("readerNote"));
  noteObject_->setGeometry(0, 0, 1, 1);
  noteObject_->setFocusPolicy(Qt::NoFocus);
  noteObject_->setAttribute(Qt::WA_TransparentForMouseEvents);
  noteObject_->hide();
  showNote_ = new QTimer(this);
  showNote_->setObjectName(QStringLiteral("readerNoteTimer"));
  showNote_->setSingleShot(true);
  connect(showNote_, &QTimer::timeout, this, &Announcer::showNote);
  // A note still to show tells of where the focus was: a key that moved it
  // since (a storm of arrows) makes it past.
  connect(qApp, &QApplication::focusChanged, this, [this] { showNote_->stop(); });
}

QWidget* Announcer::noteObject() const { return noteObject_; }

void Announcer::announce(QWidget* target, const QString& note, bool withName) {
  if (!target) return;
  // UI Automation hands a description only to readers that ask for it.
  if (!note.isEmpty()) raiseSystemNote(noteObject_, note);
  // What the notification told or was about to tell is past.
  showNote_->stop();
  noteObject_->hide();
  if (!target->hasFocus()) {
    placeNote(target, note);
    return;
  }
  if (note.isEmpty()) return;
  pendingNote_ = note;
  if (withName) pendingNote_ += QLatin1Char(' ') + nameOf(target);
  showNote_->start(kNoteDelayMilliseconds);
}

void Announcer::retell(QWidget* target) {
  if (!target->hasFocus()) return;
  const QString name = nameOf(target);
  raiseSystemNote(noteObject_, name);
  // A note still to show on it (an edge) goes first.
  if (showNote_->isActive()) {
    if (!pendingNote_.endsWith(name)) pendingNote_ += QLatin1Char(' ') + name;
    return;
  }
  pendingNote_ = name;
  noteObject_->hide();
  showNote_->start(kNoteDelayMilliseconds);
}

Announcer* Announcer::of(QWidget* widget) { return widget->window()->findChild<Announcer*>(); }

// Hidden and shown again, so that the same note twice is told twice.
void Announcer::showNote() {
  noteObject_->setAccessibleName(utterance(pendingNote_));
  noteObject_->show();
}

void Announcer::holdFocus() {
  takeBackNote();
  if (QWidget* here = noteObject_->window()->focusWidget()) here->clearFocus();
}

void Announcer::placeNote(QWidget* target, const QString& note) {
  takeBackNote();
  if (!note.isEmpty()) {
    descriptionBefore_ = target->accessibleDescription();
    // The description before ends what is said already.
    notedDescription_ =
        descriptionBefore_.isEmpty() ? utterance(note) : note + QLatin1Char(' ') + descriptionBefore_;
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
