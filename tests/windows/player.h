#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// Answers modal message boxes as a player would: waits for one to become the
// active modal widget, notes what it says, and clicks its button.
class BoxAnswerer : public QObject {
 public:
  struct Seen {
    QString title, text;
    QMessageBox::Icon icon;
  };

  explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer) {
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(5);
  }

  std::vector<Seen> seen;
  std::function<void()> whileOpen;  // runs once per box, before it is answered

 private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    seen.push_back({box->windowTitle(), box->text(), box->icon()});
    if (whileOpen) whileOpen();
    QAbstractButton* button = box->button(answer_);
    if (!button) button = box->buttons().value(0);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  QMessageBox::StandardButton answer_;
  QTimer timer_;
};
