#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "game/clock.h"

// A clock the test sets by hand.
class ManualClock final : public polkano::Clock {
 public:
  double seconds() override { return now; }
  double now = 500.0;
};

// Answers modal message boxes as a player would: waits for one to become the
// active modal widget, notes what it says, and clicks its button.
class BoxAnswerer : public QObject {
 public:
  struct Seen {
    QString title, text;
    QMessageBox::Icon icon;
  };

  explicit BoxAnswerer(QMessageBox::StandardButton button = QMessageBox::Ok) : answer(button) {
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(5);
  }

  std::vector<Seen> seen;
  std::function<void()> whileOpen;  // runs once per box, before it is answered
  QMessageBox::StandardButton answer;

  // The boxes seen with this title.
  std::vector<Seen> titled(const QString& title) const {
    std::vector<Seen> out;
    for (const Seen& s : seen)
      if (s.title == title) out.push_back(s);
    return out;
  }

 private:
  void poll() {
    const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    seen.push_back({box->windowTitle(), box->text(), box->icon()});
    if (whileOpen) whileOpen();
    if (!box) return;  // gone with its window meanwhile
    QAbstractButton* button = box->button(answer);
    if (!button) button = box->buttons().value(0);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  QTimer timer_;
};

// Types text as a player would: ASCII from the keyboard, anything else as an
// input method commits it.
inline void typeText(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClicks(widget, QString(ch));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(ch));
      QApplication::sendEvent(widget, &commit);
    }
  }
}
