#pragma once

#include <QPushButton>

namespace polkano {

// One block of the stack. Any mouse button picks it on press, as does Space
// when it has the focus; click() (an accessibility press) picks it too.
class BlockButton final : public QPushButton {
  Q_OBJECT
 public:
  BlockButton(int index, QWidget* parent);

  int index() const { return index_; }
  void setBold(bool on);
  void setItalic(bool on);
  void setUnderline(bool on);
  bool isBold() const { return font().bold(); }
  bool isItalic() const { return font().italic(); }
  bool isUnderlined() const { return font().underline(); }

 signals:
  void picked(int index);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  template <typename Change>
  void changeFont(Change change);
  int index_;
};

}  // namespace polkano
