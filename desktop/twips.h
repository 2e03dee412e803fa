#pragma once

#include <QFont>
#include <QRect>

#include "catalogue/layout.h"

class QWidget;

namespace polkano {

// The windows were designed in twips; 15 twips are one pixel at 96 dpi.
constexpr int px(int twips) { return (twips + 7) / 15; }

// How one window turns its design, places in twips and fonts in points,
// into pixels and fonts. A window too large for its screen is drawn smaller
// by one factor throughout; at 1, the factor of every window that fits,
// every place and font is exactly the design's.
class WindowScale {
 public:
  WindowScale() = default;
  explicit WindowScale(qreal factor) : factor_(factor) {}

  qreal factor() const { return factor_; }
  bool isDesignSize() const { return factor_ == 1; }

  // A length in twips, in pixels.
  int px(int twips) const;
  // A control's place given in twips: left, top, width, height.
  QRect place(int left, int top, int width, int height) const;
  QRect place(const layout::Rect& twips) const {
    return place(twips.left, twips.top, twips.width, twips.height);
  }
  // The gothic font at the given size in points.
  QFont font(qreal points) const;
  // A font of the layout: its size at this scale, and its marks.
  QFont font(const layout::Font& design) const;
  // Gives the window the application's font at this scale, for the
  // controls that have no font of their own (menu bar, small labels). A
  // window at its design size keeps the application's font as it is.
  void scaleDefaultFont(QWidget* window) const;

 private:
  qreal factor_ = 1;
};

}  // namespace polkano
