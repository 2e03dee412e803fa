#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class QWidget;

namespace polkano {

class NoteObject;

// Tells a screen reader what just happened, without taking the focus from
// where the player put it. When the focus goes to another widget anyway (a
// block after a removal), the note goes at the front of that widget's
// description, read with it. When the widget has the focus already, the
// note goes to a notification object, which shows itself anew for each
// note: AT-SPI readers speak a notification when it shows, whatever the
// desktop's screen reader switch says. (Qt 6.4 tells a change of a name or
// a description without the new text, which a reader cannot speak.) On
// Windows every note is also raised as a UI Automation notification.
class Announcer final : public QObject {
  Q_OBJECT
 public:
  // The notification object is made in parent, at its top left corner, one
  // pixel wide, drawing nothing and never taking the focus or the mouse.
  explicit Announcer(QWidget* parent);

  // Gives the focus to target with the note, or tells the note on it;
  // withName tells its name after the note, when what it shows may have
  // changed under the focus (the reader speaks a name only as the focus
  // comes).
  void announce(QWidget* target, const QString& note, bool withName = false);

  // Tells the name of target, which has the focus, through the
  // notification: for a reader that missed the focus leaving it and coming
  // back, and so hears nothing of its return.
  void retell(QWidget* target);

  // The announcer of widget's window, if it has one.
  static Announcer* of(QWidget* widget);

  // Takes the focus silently off a widget that is about to be hidden, so
  // that Qt does not hand it to a neighbour (which would be spoken); the
  // announcement that follows gives it to the widget that takes it on.
  void holdFocus();

  // A notification shows this long after its command, once the events the
  // command caused are out: a reader that is flooded with events (a deal
  // renames every block) drops the notifications queued before the next
  // focus event, such as the focus coming back from a menu.
  static constexpr int kNoteDelayMilliseconds = 60;

  // The notification object (for tests; its timer is readerNoteTimer).
  QWidget* noteObject() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showNote();
  void placeNote(QWidget* target, const QString& note);
  void takeBackNote();

  NoteObject* noteObject_;
  QTimer* showNote_;
  QString pendingNote_;
  QPointer<QWidget> noted_;  // the widget whose description carries a note now
  QString notedDescription_;
  QString descriptionBefore_;
};

}  // namespace polkano
