// The help window: modeless, its back button and Esc close it.

import { DesignWindow } from "./core";
import { WindowDialog } from "./windowDialog";

export class HelpDialog {
  private readonly dialog: WindowDialog;

  constructor(window: DesignWindow, mainWindow: HTMLElement) {
    this.dialog = new WindowDialog(window, "Form2", mainWindow);
    this.dialog.controls.get("Command1")?.addEventListener("click", () => this.dialog.close());
    this.dialog.element.addEventListener("keydown", (event) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      this.dialog.close();
    });
  }

  open(): void {
    this.dialog.open(false);
    this.dialog.controls.get("Command1")?.focus();
  }
}
