#include "desktop/placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// The frame around a window on screen, in device pixels. Qt gives it in its
// own pixels with each edge rounded, so under a scale factor up to a pixel
// of each edge of a frame may be missing: that much is added.
QSize measuredFrame(const QWidget* window, qreal ratio) {
  const QSize frame = window->frameGeometry().size() - window->size();
  if (ratio == 1) return frame;
  return (frame + QSize(frame.width() > 0 ? 2 : 0, frame.height() > 0 ? 2 : 0)) * ratio;
}

}  // namespace

WindowScale scaleToFit(const QSize& designSize, const QWidget* mainWindow) {
  const QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
  if (!screen) return WindowScale();
  const qreal ratio = screen->devicePixelRatio();
  return WindowScale(fitFactor(screen->availableGeometry().size(), ratio, designSize,
                               mainWindow && mainWindow->isVisible() ? measuredFrame(mainWindow, ratio)
                                                                     : kUnmeasuredFrame));
}

QPoint keptInside(const QPoint& at, const QSize& frame, const QRect& available) {
  auto within = [](int start, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
  };
  return QPoint(within(at.x(), frame.width(), available.left(), available.width()),
                within(at.y(), frame.height(), available.top(), available.height()));
}

std::optional<QPoint> besideMainWindow(const QRect& mainFrame, const QSize& frame,
                                       const QRect& available, const QRect& other) {
  auto levelWith = [&](int top) {
    return std::clamp(top, available.top(), available.top() + available.height() - frame.height());
  };
  std::vector<QRect> places = {
      QRect(QPoint(mainFrame.left() + mainFrame.width(), levelWith(mainFrame.top())), frame),
      QRect(QPoint(mainFrame.left() - frame.width(), levelWith(mainFrame.top())), frame)};
  if (!other.isNull()) {
    const int besideTop = levelWith(other.top());
    const int belowLeft = std::clamp(other.left(), available.left(),
                                     available.left() + available.width() - frame.width());
    places.push_back(QRect(QPoint(other.left() + other.width(), besideTop), frame));
    places.push_back(QRect(QPoint(belowLeft, other.top() + other.height()), frame));
    places.push_back(QRect(QPoint(other.left() - frame.width(), besideTop), frame));
  }
  for (const QRect& place : places)
    if (available.contains(place) && !place.intersects(mainFrame) && !place.intersects(other))
      return place.topLeft();
  return std::nullopt;
}

void moveInsideScreen(QWidget* mainWindow) {
  const QScreen* screen = mainWindow->screen();
  if (!screen) return;
  const QSize frame =
      mainWindow->size() + (QSizeF(kUnmeasuredFrame) / screen->devicePixelRatio()).toSize();
  mainWindow->move(keptInside(mainWindow->pos(), frame, screen->availableGeometry()));
}

void keepFrameInsideScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  // The window may just have been made smaller: its frame as it will be.
  const QSize frame = window->size() + (window->frameGeometry().size() - window->geometry().size());
  const QPoint at = keptInside(window->frameGeometry().topLeft(), frame, screen->availableGeometry());
  if (at != window->frameGeometry().topLeft()) window->move(at);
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
  // The list or the help already open beside or over the main window.
  QRect other;
  for (const QWidget* child : mainWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child != window && child->isWindow() && child->isVisible() &&
        child->windowType() == Qt::Dialog && !child->inherits("QDialog"))
      other = child->frameGeometry();
  const QScreen* screen = mainWindow->screen();
  const QSize size = window->size().grownBy(frame);
  const std::optional<QPoint> beside =
      screen ? besideMainWindow(mainWindow->frameGeometry(), size, screen->availableGeometry(), other)
             : std::nullopt;
  if (beside) {
    moveFrameTo(window, *beside, frame);
    return;
  }
  placeOver(window, mainWindow);
  // Over the main window as the other is: a title bar lower and to the
  // right of it, so that both titles show.
  const QRect over(frameOf(window).topLeft(), size);
  if (!other.isNull() && over.intersects(other)) {
    const QPoint step(frame.top(), frame.top());
    const QPoint at = other.topLeft() + step;
    moveFrameTo(window, screen ? keptInside(at, size, screen->availableGeometry()) : at, frame);
  }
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

namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Minimised as the widget knows it, or as its native window does: Qt's own
// title bar on Wayland minimises the native window alone.
bool isMinimised(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return window->isMinimized() || (handle && (handle->windowStates() & Qt::WindowMinimized));
}

// A Wayland client cannot ask for its window back from minimised; mapped
// anew, the window is a new one to the compositor, which shows it.
void mapAnew(QWidget* window) {
  if (QWindow* handle = window->windowHandle()) handle->setWindowStates(Qt::WindowNoState);
  window->hide();
  window->show();
}

}  // namespace

void bringToFront(QWidget* window) {
  const bool minimised = isMinimised(window);
  window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  // A dialog in exec() is left mapped, as hiding it would end its loop.
  if (minimised && onWayland() && !window->inherits("QDialog")) mapAnew(window);
  window->show();
  window->raise();
  window->activateWindow();
}

namespace {

constexpr Qt::WindowStates kUnwantedStates =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

class RestoreGuard final : public QObject {
 public:
  RestoreGuard(QWidget* dialog, std::function<void()> mapAnew)
      : QObject(dialog), dialog_(dialog), mapAnew_(std::move(mapAnew)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && (dialog_->windowState() & kUnwantedStates))
      unwantedState(dialog_->windowState());
    // The native window's own state, which Qt's title bar on Wayland sets
    // without telling the widget.
    if (event->type() == QEvent::Show && dialog_->windowHandle() != watched_) {
      watched_ = dialog_->windowHandle();
      connect(watched_, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state & kUnwantedStates) unwantedState(state);
      });
    }
    return false;
  }

 private:
  void unwantedState(Qt::WindowStates states) {
    // Qt on Wayland takes its own minimised state back at once (the
    // compositor never tells), so the request itself is what counts.
    minimiseAsked_ = minimiseAsked_ || (states & Qt::WindowMinimized);
    // Some window managers minimise a dialog's main window with it, and
    // the other way round: the window that had the focus tells which of
    // the two the player minimised.
    fromDialog_ = dialog_->isActiveWindow();
    QMetaObject::invokeMethod(this, &RestoreGuard::restore, Qt::QueuedConnection);
  }

  void restore() {
    if (!dialog_->isVisible()) return;
    if (dialog_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
      dialog_->setWindowState(dialog_->windowState() &
                              ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    const bool minimised = isMinimised(dialog_) || (onWayland() && minimiseAsked_);
    minimiseAsked_ = false;
    if (!minimised) return;
    QWidget* main = dialog_->parentWidget() ? dialog_->parentWidget()->window() : nullptr;
    if (main && isMinimised(main)) {
      if (!fromDialog_) return;  // the game minimised from its main window, on purpose
      bringToFront(main);
    }
    if (onWayland()) {
      if (QWindow* handle = dialog_->windowHandle()) handle->setWindowStates(Qt::WindowNoState);
      mapAnew_();
    } else {
      bringToFront(dialog_);
    }
  }

  QWidget* dialog_;
  std::function<void()> mapAnew_;
  QPointer<QWindow> watched_;
  bool fromDialog_ = false;
  bool minimiseAsked_ = false;
};

}  // namespace

void keepRestored(QWidget* dialog, std::function<void()> mapAnewInstead) {
  if (!mapAnewInstead) mapAnewInstead = [dialog] { mapAnew(dialog); };
  dialog->installEventFilter(new RestoreGuard(dialog, std::move(mapAnewInstead)));
}

}  // namespace polkano
