#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "desktop/scoreList.h"

namespace polkano::soak {

// Answers every modal window exactly once, as a player would: message boxes
// with OK (the clear question with OK or Cancel as told), the score list by
// a script. It notes what it saw, for the step to compare with what it expects.
class ModalAnswerer : public QObject {
 public:
  ModalAnswerer() {
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(2);
  }

  std::function<void(QMessageBox*)> onBox;  // looks at a box before it is answered
  std::function<void(ScoreList*)> onList;       // answers a modal score list
  bool confirmClear = false;
  QStringList seen;  // box titles; "list" for a modal score list

 private:
  void poll() {
    QWidget* w = QApplication::activeModalWidget();
    // The mark keeps a score list from being answered again when it is the
    // active modal window once more, between its clear question and its closing.
    if (!w || !w->isVisible() || w->property(kAnswered).toBool()) return;
    w->setProperty(kAnswered, true);
    QPointer<QWidget> target(w);
    // Answered from an event of its own, so that a box the answer opens (the
    // clear button's question) is found by the next poll.
    QTimer::singleShot(0, w, [this, target] {
      if (target && target->isVisible()) answer(target);
    });
  }

  void answer(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen << box->windowTitle();
      if (onBox) onBox(box);
      const bool cancel = box->windowTitle() == QStringLiteral("確認") && !confirmClear;
      QAbstractButton* button = box->button(cancel ? QMessageBox::Cancel : QMessageBox::Ok);
      if (!button) {
        seen << QStringLiteral("a box without that button");
        button = box->buttons().value(0);
      }
      if (button)
        QTest::mouseClick(button, Qt::LeftButton);
      else
        box->reject();
    } else if (auto* list = qobject_cast<ScoreList*>(w)) {
      seen << QStringLiteral("list");
      onList(list);
    } else {
      seen << QStringLiteral("unexpected modal ") +
                  QString::fromLatin1(w->metaObject()->className());
      w->close();
    }
  }

  static constexpr char kAnswered[] = "soakAnswered";
  QTimer timer_;
};

enum class ListAnswer { NameEnter, NameBack, Back, CloseBox, ClearOk, ClearCancel };

inline const char* answerName(ListAnswer a) {
  switch (a) {
    case ListAnswer::NameEnter:
      return "name + Enter";
    case ListAnswer::NameBack:
      return "name + 戻る";
    case ListAnswer::Back:
      return "戻る";
    case ListAnswer::CloseBox:
      return "close box";
    case ListAnswer::ClearOk:
      return "初期化 OK";
    case ListAnswer::ClearCancel:
      return "初期化 Cancel";
  }
  return "?";
}

inline const QString kNames[] = {QString(),
                          QStringLiteral("A"),
                          QStringLiteral("Kim"),
                          QStringLiteral("ABCDEFGHIJKL"),
                          QStringLiteral("x y z"),
                          QStringLiteral("たろう"),
                          QStringLiteral("はなこABCDEFGH")};

inline const QString kStartCaptions[] = {
    QStringLiteral("スタート：練習"), QStringLiteral("スタート：初級"),
    QStringLiteral("スタート：中級"), QStringLiteral("スタート:上級")};

}  // namespace polkano::soak
