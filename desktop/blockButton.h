#pragma once

#include <QPushButton>

#include "game/gameView.h"
#include "words/spoken.h"

namespace polkano {

// How a block was pressed: by a mouse button, or from the keyboard (Space,
// or a screen reader's press action).
enum class PressedBy { Mouse, Keyboard };

// One block of the stack. Any mouse button picks it on press, as does Space
// when it has the focus; click() (an accessibility press) picks it too. The
// arrow keys ask to move the focus to a neighbouring block.
//
// It is told what it is (its expression and side, factored or expanded, a waiting pick, the hint)
// and alone decides how that looks: an expanded form in bold, a waiting pick
// in italic inside a black frame, the hint underlined, and the same in words for a screen reader.
// The keyboard focus is a frame of the palette's highlight on its edge.
class BlockButton final : public QPushButton {
  Q_OBJECT
 public:
  BlockButton(int index, QWidget* parent);

  // The expression it shows from now on (before the first deal it shows its number).
  void showExpression(const QString& text, BlockSide side);
  void setWaitingPick(bool on);
  void setHint(bool on);
  bool isBold() const { return font().bold(); }
  bool isItalic() const { return font().italic(); }
  bool isUnderlined() const { return font().underline(); }
  // The focus frame is drawn: the block has the focus, which did not come by a click.
  bool showsFocus() const;
  int index() const { return index_; }

  // Takes the focus by an arrow step: while it keeps the focus, a screen
  // reader is told only the part of its place that changed (said).
  void takeFocusByStep(words::PlaceSaid said);
  // Tells the whole place after all: the reader did not hear the block the
  // step came from.
  void sayWholePlace() { said_ = words::PlaceSaid::Whole; }
  // What a screen reader reads for it now.
  QString spokenName() const;

 signals:
  void picked(int index, PressedBy by);
  void focusMoveAsked(int index, int columnStep, int rowStep);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void initStyleOption(QStyleOptionButton* option) const override;

 private:
  // The font marks and the screen reader's description, from what the block is.
  void showWhatItIs();
  QString nameSaying(words::PlaceSaid said) const;

  int index_;
  bool showsExpression_ = false;
  BlockSide side_ = BlockSide::Factored;
  bool waitingPick_ = false;
  bool hint_ = false;
  bool focusShown_ = false;
  // Only the focused block may name less than its whole place, so that
  // flat review and the other blocks always read it whole; the accessible
  // name itself never changes for it, which would be one more event a step.
  words::PlaceSaid said_ = words::PlaceSaid::Whole;
  qreal designPoints_ = 0;  // the size of its font before any caption had to shrink
};

// The colour of the focus frame on a block of this palette: its highlight,
// unless that stands out too little from the block.
QColor focusColour(const QPalette& palette);

}  // namespace polkano
