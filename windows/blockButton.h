#pragma once

#include <QPushButton>

namespace polkano {

// One block of the stack. Any mouse button picks it on press, as does Space
// when it has the focus; click() (an accessibility press) picks it too. The
// arrow keys ask to move the focus to a neighbouring block.
class BlockButton final : public QPushButton {
  Q_OBJECT
 public:
  BlockButton(int index, QWidget* parent);

  int index() const { return index_; }
  // The expression it shows from now on (before the first deal it shows its number).
  void setExpression(const QString& text);
  void setBold(bool on);
  void setItalic(bool on);
  void setUnderline(bool on);
  bool isBold() const { return font().bold(); }
  bool isItalic() const { return font().italic(); }
  bool isUnderlined() const { return font().underline(); }

 signals:
  void picked(int index);
  void focusMoveAsked(int index, int columnStep, int rowStep);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  template <typename Change>
  void changeFont(Change change);
  // Tells a screen reader what the marks tell a seeing player.
  void describe();
  int index_;
  bool showsExpression_ = false;
};

}  // namespace polkano
