#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "words/spoken.h"

class QLabel;

namespace polkano {

// The help window: fixed texts that explain the game. "戻る" only hides it;
// its close box destroys it, so the next opening loads it anew.
class HelpWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // The menu keys, told after the paragraphs.
  void describeKeys(const std::vector<words::ItemKey>& keys);

  // Each opening is read from the first paragraph, not from where the
  // focus was left.
  void readFromStart();

 private:
  std::array<QLabel*, 3> paragraphs_{};
  QLabel* keyWords_ = nullptr;
};

}  // namespace polkano
