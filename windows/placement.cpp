#include "windows/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace polkano {

namespace {

// The frame of the main window before it is on screen, where it cannot be
// measured yet: a pixel of border on each side and a title bar of 22 pixels.
const QSize kUnmeasuredFrame(2, 24);

// Below this a window would be too small to read; it is drawn at this and
// lets the screen cut it.
constexpr qreal kSmallestFactor = 0.25;

}  // namespace

qreal fitFactor(const QSize& available, qreal devicePixelRatio, const QSize& window,
                const QSize& frame) {
  // The room is taken in whole pixels, so that the window, whose sides are
  // rounded to the nearest pixel, still fits.
  const qreal roomWidth = std::floor(available.width() - frame.width() / devicePixelRatio);
  const qreal roomHeight = std::floor(available.height() - frame.height() / devicePixelRatio);
  const qreal factor = std::min(roomWidth / window.width(), roomHeight / window.height());
  return std::clamp(factor, kSmallestFactor, 1.0);
}

WindowScale scaleToFit(const QSize& designSize, const QWidget* mainWindow) {
  const QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
  if (!screen) return WindowScale();
  const qreal ratio = screen->devicePixelRatio();
  const QSize frame = mainWindow && mainWindow->isVisible()
                          ? (mainWindow->frameGeometry().size() - mainWindow->size()) * ratio
                          : kUnmeasuredFrame;
  return WindowScale(fitFactor(screen->availableGeometry().size(), ratio, designSize, frame));
}

QPoint keptInside(const QPoint& at, const QSize& frame, const QRect& available) {
  auto within = [](int start, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
  };
  return QPoint(within(at.x(), frame.width(), available.left(), available.width()),
                within(at.y(), frame.height(), available.top(), available.height()));
}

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

void moveInsideScreen(QWidget* mainWindow) {
  const QScreen* screen = mainWindow->screen();
  if (!screen) return;
  const QSize frame =
      mainWindow->size() + (QSizeF(kUnmeasuredFrame) / screen->devicePixelRatio()).toSize();
  mainWindow->move(keptInside(mainWindow->pos(), frame, screen->availableGeometry()));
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
  if (beside) {
    window->move(*beside);
    return;
  }
  // move() places the frame: the frames' centres meet, and so do the windows'.
  const QSize frame = window->size() + frameExtra;
  const QPoint over =
      mainWindow->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
  // Over a main window near an edge of the screen, it stays on the screen.
  window->move(screen ? keptInside(over, frame, screen->availableGeometry()) : over);
}

void bringToFront(QWidget* window) {
  window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace polkano
