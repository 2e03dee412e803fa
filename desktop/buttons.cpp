#include "desktop/buttons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include "desktop/fonts.h"

namespace polkano {

namespace {

// Clicks the button on a key press that matches, once however long the key
// is held. Watching the button itself, it sees the keys of its focus;
// watching its window, a key that the focused control leaves unused comes
// on to it.
class KeyClicks final : public QObject {
 public:
  using Matches = bool (*)(const QKeyEvent&);
  KeyClicks(QPushButton* button, Matches matches) : QObject(button), button_(button), matches_(matches) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!matches_(*key)) return false;
    if (!key->isAutoRepeat()) button_->click();
    return true;
  }

 private:
  QPushButton* button_;
  Matches matches_;
};

}  // namespace

void pressOnEnter(QPushButton* button) {
  button->installEventFilter(new KeyClicks(button, [](const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  }));
}

void pressOnEscape(QPushButton* button) {
  button->window()->installEventFilter(new KeyClicks(button, [](const QKeyEvent& key) {
    return key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier;
  }));
}

void fitCaption(QPushButton* button, qreal designPoints) {
  QFont font = button->font();
  font.setPointSizeF(designPoints);
  if (!hasDesignMetrics(font)) {
    QStyleOptionButton option;
    option.initFrom(button);
    const int room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    // A factored form's trailing ideographic blank draws nothing.
    const QString caption = button->text().trimmed();
    while (font.pointSizeF() > 4 && QFontMetrics(font).horizontalAdvance(caption) > room)
      font.setPointSizeF(font.pointSizeF() - 0.25);
  }
  if (font != button->font()) button->setFont(font);
}

bool blockedByModal(const QWidget* window) {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal != window->window();
}

int wrappedLines(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  int lines = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    ++lines;
  }
  layout.endLayout();
  return lines;
}

}  // namespace polkano
