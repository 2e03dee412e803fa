#include "windows/placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace polkano {

std::optional<QPoint> besideMainWindow(const QRect& mainFrame, const QSize& frame,
                                       const QRect& available) {
  if (frame.height() > available.height()) return std::nullopt;
  const int top = std::clamp(mainFrame.top(), available.top(),
                             available.top() + available.height() - frame.height());
  const int right = mainFrame.left() + mainFrame.width();
  if (right + frame.width() <= available.left() + available.width()) return QPoint(right, top);
  const int left = mainFrame.left() - frame.width();
  if (left >= available.left()) return QPoint(left, top);
  return std::nullopt;
}

void placeBesideOrOver(QWidget* window, const QWidget* mainWindow) {
  // The window is not on screen yet: its frame is taken to be as thick as
  // the main window's.
  const QSize frameExtra = mainWindow->frameGeometry().size() - mainWindow->size();
  const QScreen* screen = mainWindow->screen();
  const std::optional<QPoint> beside =
      screen ? besideMainWindow(mainWindow->frameGeometry(), window->size() + frameExtra,
                                screen->availableGeometry())
             : std::nullopt;
  if (beside)
    window->move(*beside);
  else
    window->move(mainWindow->geometry().center() -
                 QPoint(window->width() / 2, window->height() / 2));
}

void bringToFront(QWidget* window) {
  window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace polkano
