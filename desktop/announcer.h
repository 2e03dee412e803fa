#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace polkano {

class ScreenReader;
class SilentStep;

// Tells a screen reader what just happened. A screen reader speaks a widget
// when the focus comes to it (its name, role and description), but not a
// change of the description of the widget that has the focus, and Qt before
// 6.8 has no announcement of its own. So the note goes at the front of the
// description of the widget that receives the focus; when that widget has
// the focus already and a screen reader runs, the focus steps onto a silent
// widget (focusable, with no name) and comes back a moment later. The note
// goes when the focus leaves the widget, and a key pressed during the step
// overtakes it: the focus comes back at once, without the note, so that a
// player who presses keys fast hears where they land, not what went before.
//
// The screen reader must have taken in the step before the focus comes
// back: it reads the events of the application in order, and when the step
// and the way back both wait in its queue it drops the step, sees the focus
// where it was and says nothing. After a deal or a restart it still has a
// hundred changed names and descriptions to go through before it reaches
// the step. So while a screen reader listens, the focus comes back only
// once it has asked the silent widget for its description (which it does
// when it comes to the step), and a moment after that.
class Announcer final : public QObject {
 public:
  // The silent widget is made in parent, at its top left corner, one pixel
  // wide and drawing nothing; fallback takes the focus when the widget to
  // come back to has gone meanwhile. The focus steps only while reader
  // says a screen reader runs.
  Announcer(QWidget* parent, QWidget* fallback, const ScreenReader& reader);

  // Gives the focus to target with the note at the front of its description.
  void announce(QWidget* target, const QString& note);

  // Takes the focus silently off a widget that is about to be hidden, so
  // that Qt does not hand it to a neighbour (which would be spoken); unless
  // an announcement follows, it goes to the fallback after the step.
  void holdFocus();

  // How long the focus stays on the silent widget: without a screen reader;
  // after a screen reader has asked about it; at most, when none asks.
  static constexpr int kStepMilliseconds = 250;
  static constexpr int kAfterReadMilliseconds = 100;
  static constexpr int kLongestStepMilliseconds = 3000;

  // The widget that takes the focus for the step away (for tests).
  QWidget* silentWidget() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void stepAway();
  void comeBack();
  void placeNote(QWidget* target, const QString& note);
  void takeBackNote();

  SilentStep* silent_;
  QPointer<QWidget> fallback_;
  const ScreenReader& reader_;
  QTimer comeBack_;
  bool awaitingReader_ = false;  // the step waits for a screen reader to ask about it
  QPointer<QWidget> pendingTarget_;  // waits for the end of the step
  QString pendingNote_;
  QPointer<QWidget> noted_;  // the widget whose description carries a note now
  QString notedDescription_;
  QString descriptionBefore_;
};

}  // namespace polkano
