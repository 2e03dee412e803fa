// The help window: modeless, its back button and Esc close it. Below the
// designed window it tells how the page is played from the keyboard.

import { DesignWindow } from "./core";
import { WindowDialog } from "./windowDialog";

export class HelpDialog {
  private readonly dialog: WindowDialog;

  constructor(window: DesignWindow, mainWindow: HTMLElement, keyWords: string) {
    this.dialog = new WindowDialog(window, "Form2", mainWindow);
    const keys = document.createElement("p");
    keys.id = "Form2-keys";
    keys.className = "help-keys";
    keys.textContent = keyWords;
    this.dialog.element.append(keys);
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
