#include "desktop/twips.h"

#include <QApplication>
#include <QWidget>
#include <cmath>

#include "desktop/design.h"
#include "desktop/fonts.h"

namespace polkano {

// Rounded to the nearest pixel, as px() does at the design size.
int WindowScale::px(int twips) const {
  return isDesignSize() ? polkano::px(twips) : qRound(twips * factor_ / 15.0);
}

QRect WindowScale::place(int left, int top, int width, int height) const {
  if (isDesignSize()) return QRect(px(left), px(top), px(width), px(height));
  // Scaled, the far edges are rounded as the near ones are, so that
  // controls that meet in the design, as the blocks do, still meet.
  return QRect(QPoint(px(left), px(top)), QPoint(px(left + width) - 1, px(top + height) - 1));
}

QFont WindowScale::font(qreal points) const {
  if (isDesignSize()) return gothicFont(points);
  // Rounded down to a quarter point, so that a caption never grows past the
  // room its control has at this scale.
  return gothicFont(std::floor(points * factor_ * 4) / 4);
}

QFont WindowScale::font(const layout::Font& design) const {
  QFont f = font(design.points);
  const QString family = toQString(design.family);
  if (family != f.family()) f.setFamily(family);
  // Set only where the design asks, so that a plain font stays as gothicFont makes it.
  if (design.bold) f.setBold(true);
  if (design.italic) f.setItalic(true);
  if (design.underline) f.setUnderline(true);
  return f;
}

void WindowScale::scaleDefaultFont(QWidget* window) const {
  if (!isDesignSize()) window->setFont(font(QApplication::font().pointSizeF()));
}

}  // namespace polkano
