#pragma once

#include <QFlags>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

#include "desktop/twips.h"

class QWidget;

namespace polkano {

// The factor, at most 1, by which a window of the given size must be drawn
// so that it and its frame fit the available area of a screen. The window
// and the area are in Qt's logical pixels; the frame that the window manager
// adds around the window is in device pixels, which a Qt scale factor
// (the screen's device pixel ratio) does not enlarge.
qreal fitFactor(const QSize& available, qreal devicePixelRatio, const QSize& window,
                const QSize& frame);

// The scale a window of the design size opens at: on the main window's
// screen with the main window's frame, or, for the main window itself, on
// the primary screen with a frame as most window managers draw it.
WindowScale scaleToFit(const QSize& designSize, const QWidget* mainWindow = nullptr);

// Where a window that had to be scaled down goes: its frame moved from
// the given place just far enough to lie inside the available area.
QPoint keptInside(const QPoint& at, const QSize& frame, const QRect& available);

// Moves the main window, not yet on screen, inside its screen's available area.
void moveInsideScreen(QWidget* mainWindow);

// Moves a window that the window manager has framed so that its whole frame,
// as measured, lies inside its screen's available area.
void keepFrameInsideScreen(QWidget* window);

// Where a window of the given frame size opens beside the main window's
// frame: to its right, else to its left, level with its top as far as the
// available area allows. With another dialog's frame already on the screen,
// it covers neither window: beside the main window, else to the right of,
// below, or to the left of the other. Nothing when there is no such room.
std::optional<QPoint> besideMainWindow(const QRect& mainFrame, const QSize& frame,
                                       const QRect& available, const QRect& other = QRect());

// Opens the score list or the help window beside the main window where its
// screen has room, otherwise centred over it as far as the screen allows
// (when the other of the two is open there, a title bar lower and to the
// right of it).
void placeBesideOrOver(QWidget* window, const QWidget* mainWindow);

// Places a window that is not on screen yet centred over another (which may
// itself be about to open), as far as the screen allows.
void placeOver(QWidget* window, const QWidget* under);

// The score list and the help window are dialogs of the main window: to
// the window system they are transient for it (kept above it and placed by
// it), and they offer a close button only. A minimised dialog could take the
// main window with it, or hide a modal list that blocks the game, and leave
// nothing on the screen to click.
inline constexpr Qt::WindowFlags kDialogWindow = Qt::Dialog | Qt::CustomizeWindowHint |
                                                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                 Qt::WindowCloseButtonHint;

// Shows a window that may be hidden or minimised, restored and in front.
void bringToFront(QWidget* window);

// A dialog that the window system minimises or maximises all the same (a
// window manager that keeps its own buttons, or the buttons that Qt draws
// itself on Wayland whatever the flags say) comes back at once as it was,
// with its main window when that went too. Only a minimise of the main
// window itself takes the game off the screen. On Wayland the window comes
// back mapped anew: hidden and shown, or by what is given instead (a
// dialog in exec() must show itself again).
void keepRestored(QWidget* dialog, std::function<void()> mapAnewInstead = {});

}  // namespace polkano
