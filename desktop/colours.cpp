/*
 * Turns each colour into a single luminance and compares the two, in either order.
 */
#include "desktop/colours.h"

#include <algorithm>
#include <cmath>

namespace polkano {

namespace {

qreal luminance(const QColor& colour) {
  auto linear = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

}  // namespace

qreal contrastRatio(const QColor& a, const QColor& b) {
  const qreal la = luminance(a), lb = luminance(b);
  // Lighter over darker, so never below 1: white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace polkano
