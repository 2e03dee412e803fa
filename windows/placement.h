#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace polkano {

// Where a window of the given frame size opens beside the main window's
// frame: to its right, else to its left, level with its top as far as the
// available area allows; nothing when neither side has room.
std::optional<QPoint> besideMainWindow(const QRect& mainFrame, const QSize& frame,
                                       const QRect& available);

// Opens the score list or the help window beside the main window where its
// screen has room, otherwise centred over it.
void placeBesideOrOver(QWidget* window, const QWidget* mainWindow);

// Shows a window that may be hidden or minimised, restored and in front.
void bringToFront(QWidget* window);

}  // namespace polkano
