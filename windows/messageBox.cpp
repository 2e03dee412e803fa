#include "windows/messageBox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>

#include "windows/placement.h"

namespace polkano {

namespace {

// Room the title bar takes beside the title: the window's icon and its
// buttons, as window managers draw them, in heights of the title font.
constexpr int kTitleBarButtonRoom = 8;

// Qt centres a box by its own guess at the frame, which under some window
// managers puts it a title bar too high; this one places itself once it has
// taken its size, just before it appears.
class ProgramBox final : public QMessageBox {
 public:
  ProgramBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
             QWidget* window)
      : QMessageBox(icon, title, text, buttons, window), window_(window) {}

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
  ProgramBox box(icon, title, text, buttons, window);
  box.setObjectName(QStringLiteral("messageBox"));
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  if (!okDescription.isEmpty()) box.button(QMessageBox::Ok)->setAccessibleDescription(okDescription);
  // The box sizes itself to its contents when shown; a strut across its
  // layout keeps it as wide as its title needs.
  const QFontMetrics metrics(box.font());
  const int titleWidth =
      metrics.horizontalAdvance(title) + kTitleBarButtonRoom * metrics.height();
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace polkano
