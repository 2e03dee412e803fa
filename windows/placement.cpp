#include "windows/placement.h"

#include <QGuiApplication>
#include <QMargins>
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

namespace {

// The frame the window manager adds around the program's windows, as
// measured on the window, or on the nearest of its parents on screen.
QMargins frameNear(const QWidget* window) {
  for (const QWidget* w = window; w;
       w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
    if (!w->isVisible()) continue;
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
  }
  return QMargins();
}

// A window's frame on screen, or where it will be once shown.
QRect frameOf(const QWidget* window) {
  return window->isVisible() ? window->frameGeometry()
                             : QRect(window->pos(), window->size().grownBy(frameNear(window)));
}

// Puts the frame's corner at the point. Before its native window exists,
// move() places a window's frame; afterwards, until the window manager has
// framed it, its inside.
void moveFrameTo(QWidget* window, const QPoint& at, const QMargins& frame) {
  window->move(window->testAttribute(Qt::WA_WState_Created) ? at + QPoint(frame.left(), frame.top())
                                                             : at);
}

}  // namespace

void placeBesideOrOver(QWidget* window, const QWidget* mainWindow) {
  const QMargins frame = frameNear(mainWindow);
  const QScreen* screen = mainWindow->screen();
  const std::optional<QPoint> beside =
      screen ? besideMainWindow(mainWindow->frameGeometry(), window->size().grownBy(frame),
                                screen->availableGeometry())
             : std::nullopt;
  if (beside)
    moveFrameTo(window, *beside, frame);
  else
    placeOver(window, mainWindow);
}

void placeOver(QWidget* window, const QWidget* under) {
  // Not on screen yet, the window's frame is taken to be as thick as its
  // neighbour's; the frames' centres meet.
  const QMargins frame = frameNear(under);
  const QSize size = window->size().grownBy(frame);
  const QPoint at = frameOf(under).center() - QPoint(size.width() / 2, size.height() / 2);
  // Over a window near an edge of the screen, it stays on the screen.
  const QScreen* screen = under->screen();
  moveFrameTo(window, screen ? keptInside(at, size, screen->availableGeometry()) : at, frame);
}

void bringToFront(QWidget* window) {
  window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace polkano
