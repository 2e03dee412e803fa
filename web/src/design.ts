// The core's layout in the page: places in twips become lengths in design
// pixels (15 twips), scaled by the style sheet's --u, one design pixel at
// the scale that fits the viewport; fonts in points become design pixels
// at 96 dots per inch.

import { Colour, Control, DesignWindow, Place } from "./core";

const twipsPerPixel = 15;

export function design(pixels: number): string {
  return `calc(var(--u) * ${pixels})`;
}

export function rgb(colour: Colour): string {
  return `rgb(${colour.join(" ")})`;
}

export function place(element: HTMLElement, [left, top, width, height]: Place): void {
  element.style.left = design(left / twipsPerPixel);
  element.style.top = design(top / twipsPerPixel);
  element.style.width = design(width / twipsPerPixel);
  element.style.height = design(height / twipsPerPixel);
}

export function font(element: HTMLElement, control: Control): void {
  element.style.fontSize = design((control.points * 96) / 72);
  if (control.bold) element.style.fontWeight = "bold";
  if (control.italic) element.style.fontStyle = "italic";
  if (control.underline) element.style.textDecoration = "underline";
  if (control.text) element.style.color = rgb(control.text);
  if (control.background) element.style.background = rgb(control.background);
  if (control.centre) element.style.textAlign = "center";
  if (control.wraps) element.style.whiteSpace = "normal";
  if (control.sizedToText) {
    element.style.width = "auto";
    element.style.overflow = "visible";
  }
}

// The client area of a window at its design size.
export function client(window: DesignWindow): HTMLElement {
  const area = document.createElement("div");
  area.className = "client";
  area.style.width = design(window.width / twipsPerPixel);
  area.style.height = design(window.height / twipsPerPixel);
  area.style.background = rgb(window.background);
  if (window.text) area.style.color = rgb(window.text);
  return area;
}

export function button(id: string, className: string): HTMLButtonElement {
  const element = document.createElement("button");
  element.type = "button";
  element.id = id;
  element.className = className;
  return element;
}

// The controls of a window as designed, each element of an array with its
// index after its name ("jyun0"); the window's own id goes before each.
export function controls(window: DesignWindow, prefix: string): Map<string, HTMLElement> {
  const made = new Map<string, HTMLElement>();
  for (const [name, control] of Object.entries(window.controls)) {
    control.places.forEach((at, k) => {
      const id = control.places.length > 1 ? `${name}${k}` : name;
      const element = control.kind === "button" ? button(`${prefix}-${id}`, "command") : document.createElement("div");
      if (control.kind !== "button") {
        element.id = `${prefix}-${id}`;
        element.className = control.kind === "line" ? "line" : "label";
      }
      place(element, at);
      font(element, control);
      if (control.kind !== "line") element.textContent = control.caption;
      element.hidden = !control.visible;
      made.set(id, element);
    });
  }
  return made;
}
