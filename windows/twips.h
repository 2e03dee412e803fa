#pragma once

#include <QRect>

namespace polkano {

// The windows were designed in twips; 15 twips are one pixel at 96 dpi.
constexpr int px(int twips) { return (twips + 7) / 15; }

// A control's place given in twips: left, top, width, height.
constexpr QRect place(int left, int top, int width, int height) {
  return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace polkano
