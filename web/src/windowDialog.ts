// A window of the game as a dialog in the page: a title bar with its
// caption over its client area as designed. Modeless, it stands beside the
// main window where the viewport has room and over it otherwise; modal, it
// stands over it and blocks the page.

import { DesignWindow } from "./core";
import { client, controls } from "./design";

export class WindowDialog {
  readonly element = document.createElement("dialog");
  readonly controls: Map<string, HTMLElement>;
  private returnTo: HTMLElement | undefined;
  private closing: (() => void) | undefined;

  constructor(window: DesignWindow, id: string, private readonly mainWindow: HTMLElement) {
    const dialog = this.element;
    dialog.className = "window-dialog";
    dialog.id = id;
    dialog.setAttribute("aria-labelledby", `${id}-title`);
    const title = document.createElement("h2");
    title.id = `${id}-title`;
    title.className = "title-bar";
    title.textContent = window.caption;
    const area = client(window);
    this.controls = controls(window, id);
    area.append(...this.controls.values());
    dialog.append(title, area);
    mainWindow.after(dialog);
    addEventListener("resize", () => this.placeBesideOrOver());
    // Only its own buttons and keys close it (Esc is each window's own).
    dialog.addEventListener("cancel", (event) => event.preventDefault());
  }

  get isOpen(): boolean {
    return this.element.open;
  }

  // Opens it (or brings it back to the front); onClose runs when it closes.
  open(modal: boolean, onClose?: () => void): void {
    if (!this.element.open) {
      this.returnTo = document.activeElement instanceof HTMLElement ? document.activeElement : undefined;
      this.closing = onClose;
      if (modal) this.element.showModal();
      else this.element.show();
      this.placeBesideOrOver();
    }
  }

  // Closes it at once: what closing does runs now, not in a later event,
  // so that it may open again right away.
  close(): void {
    if (!this.element.open) return;
    const [closing, returnTo] = [this.closing, this.returnTo];
    this.closing = this.returnTo = undefined;
    this.element.close();
    closing?.();
    returnTo?.focus();
  }

  // Beside the main window when both fit in the viewport, else over it.
  private placeBesideOrOver(): void {
    if (!this.element.open) return;
    this.element.classList.remove("over");
    const main = this.mainWindow.getBoundingClientRect();
    const own = this.element.getBoundingClientRect();
    this.element.classList.toggle(
      "over",
      this.element.matches(":modal") || main.width + own.width > window.innerWidth,
    );
  }
}
