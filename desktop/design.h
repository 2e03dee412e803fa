#pragma once

#include <QColor>
#include <QString>
#include <string_view>

#include "catalogue/layout.h"
#include "desktop/toQString.h"

class QPushButton;
class QWidget;

namespace polkano {

class WindowScale;

inline QColor toQColor(layout::Colour c) { return QColor(c.red, c.green, c.blue); }

// Gives a control its design: the object name (an array's element as
// "name_k"), its place at the window's scale, its font and its colours.
// The caption is the caller's, as each kind of control takes it its own way.
void applyDesign(QWidget* widget, const layout::Control& design, const WindowScale& scale,
                 int element = 0);

// A button as designed, with its caption; being no dialog's, it leaves
// Enter to the control that has the focus.
QPushButton* makeButton(const layout::Control& design, const WindowScale& scale, QWidget* parent);

// Fills the widget with the window's background, and gives its labels the
// window's text colour where the design has one.
void paintBackground(QWidget* widget, const layout::Window& design);

// The caption's alignment across the control.
Qt::Alignment horizontalAlignment(const layout::Control& design);

}  // namespace polkano
