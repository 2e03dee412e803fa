#pragma once

#include <QColor>

namespace polkano {

// The contrast ratio of two colours, 1 to 21, from their relative luminance
// in sRGB: text wants 4.5 at least, a frame or other mark 3.
qreal contrastRatio(const QColor& a, const QColor& b);

constexpr qreal kTextContrast = 4.5;
constexpr qreal kFocusContrast = 3;

}  // namespace polkano
