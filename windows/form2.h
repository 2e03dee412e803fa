#pragma once

#include <QWidget>

namespace polkano {

// The help window: fixed texts that explain the game. "戻る" only hides it;
// its close box destroys it, so the next opening loads it anew.
class Form2 final : public QWidget {
  Q_OBJECT
 public:
  explicit Form2(QWidget* parent = nullptr);
};

}  // namespace polkano
