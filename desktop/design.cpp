/*
 * Carries layout records over to live Qt widgets: object name, place, font and palette colours.
 * applyDesign does this for a widget of the caller's making, and makeButton creates the button
 * first and then goes through it. paintBackground does the same for a whole window, whose palette
 * its children inherit where they set no colour themselves.
 */
#include "desktop/design.h"

#include <QPushButton>

#include "desktop/twips.h"

namespace polkano {

namespace {

void setColour(QWidget* widget, QPalette::ColorRole role,
               const std::optional<layout::Colour>& colour) {
  // A role the design leaves open is not set here, so it can still come from the parent.
  if (!colour) return;
  QPalette palette = widget->palette();
  palette.setColor(role, toQColor(*colour));
  widget->setPalette(palette);
}

}  // namespace

void applyDesign(QWidget* widget, const layout::Control& design, const WindowScale& scale,
                 int element) {
  widget->setObjectName(design.copies.count > 1
                            ? toQString(design.name) + QStringLiteral("_%1").arg(element)
                            : toQString(design.name));
  widget->setGeometry(scale.place(layout::elementPlace(design, element)));
  // A size of 0 means the design names no font, and the widget keeps its own.
  if (design.font.points > 0) widget->setFont(scale.font(design.font));
  // An explicit hide lasts: showing the parent later does not bring the child up.
  if (!design.visible) widget->hide();
  // Each kind draws its ground and text from a different pair of palette roles.
  switch (design.kind) {
    case layout::Kind::Button:
      setColour(widget, QPalette::Button, design.background);
      setColour(widget, QPalette::ButtonText, design.text);
      break;
    case layout::Kind::TextBox:
      setColour(widget, QPalette::Base, design.background);
      setColour(widget, QPalette::Text, design.text);
      break;
    case layout::Kind::Label:
    case layout::Kind::Line:
      setColour(widget, QPalette::Window, design.background);
      setColour(widget, QPalette::WindowText, design.text);
      break;
  }
}

QPushButton* makeButton(const layout::Control& design, const WindowScale& scale, QWidget* parent) {
  auto* button = new QPushButton(toQString(design.caption), parent);
  applyDesign(button, design, scale);
  button->setAutoDefault(false);
  return button;
}

void paintBackground(QWidget* widget, const layout::Window& design) {
  // Qt fills a child widget with its Window colour only when this is set.
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, toQColor(design.background));
  if (design.text) palette.setColor(QPalette::WindowText, toQColor(*design.text));
  widget->setPalette(palette);
}

Qt::Alignment horizontalAlignment(const layout::Control& design) {
  return design.align == layout::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace polkano
