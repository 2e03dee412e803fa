#include "desktop/messageBox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>

#include "desktop/placement.h"
#include "desktop/toQString.h"

namespace polkano {

namespace {

// Room the title bar takes beside the title: the window's icon and its
// buttons, as window managers draw them, in heights of the title font.
constexpr int kTitleBarButtonRoom = 8;

// Qt's own title bar on Wayland (where the compositor draws none) centres
// the title in 14-pixel type and cuts it at its three buttons, each 22
// pixels wide with 5 between: the box needs that room on both sides.
constexpr int kQtTitlePixels = 14;
constexpr int kQtButtonsRoom = 3 * (22 + 5);

// The width a box needs so that its whole title shows in the title bar
// drawn around the window.
int titleRoom(const QString& title, const QFont& font, const QWidget* window) {
  const QWindow* handle = window ? window->window()->windowHandle() : nullptr;
  const QMargins qtFrame = handle ? handle->frameMargins() : QMargins();
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && qtFrame.top() > 0) {
    QFont titleFont = font;
    titleFont.setPixelSize(kQtTitlePixels);
    return QFontMetrics(titleFont).horizontalAdvance(title) +
           2 * (kQtButtonsRoom + qtFrame.right() + qtFrame.left());
  }
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(title) + kTitleBarButtonRoom * metrics.height();
}

// Qt centres a box by its own guess at the frame, which under some window
// managers puts it a title bar too high; this one places itself once it has
// taken its size, just before it appears.
class ProgramBox final : public QMessageBox {
 public:
  ProgramBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
             QWidget* window)
      : QMessageBox(icon, title, text, buttons, window), window_(window) {
    // Hidden, the box leaves exec(); the loop in showMessageBox opens it again.
    keepRestored(this, [this] {
      mappedAnew = true;
      hide();
    });
  }

  bool mappedAnew = false;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (window_ && !event->spontaneous()) placeOver(this, window_);
  }

 private:
  QWidget* window_;
};

}  // namespace

QMessageBox::StandardButton showMessageBox(QWidget* window, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           const QString& okDescription) {
  // On the heap and owned by its window: when the window goes while the box
  // is open, the box goes with it and exec returns.
  const QPointer<ProgramBox> box = new ProgramBox(icon, title, text, buttons, window);
  box->setObjectName(QStringLiteral("messageBox"));
  if (defaultButton != QMessageBox::NoButton) box->setDefaultButton(defaultButton);
  if (!okDescription.isEmpty()) box->button(QMessageBox::Ok)->setAccessibleDescription(utterance(okDescription));
  // The box sizes itself to its contents when shown; a strut across its
  // layout keeps it as wide as its title needs.
  const int titleWidth = titleRoom(title, box->font(), window);
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  auto answer = static_cast<QMessageBox::StandardButton>(box->exec());
  // Minimised on Wayland, the box was shown again, still unanswered.
  while (box && box->mappedAnew) {
    box->mappedAnew = false;
    answer = static_cast<QMessageBox::StandardButton>(box->exec());
  }
  if (!box) return QMessageBox::NoButton;
  delete box.data();
  return answer;
}

}  // namespace polkano
