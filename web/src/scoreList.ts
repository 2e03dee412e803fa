// The score list as a dialog: modal after a win at a ranked level, where it
// enters the time and asks the name; modeless from the list command and the
// clock button, to look. The records live in the browser (records.ts); the
// core enters and encodes them.

import { Core, DesignWindow, ListState } from "./core";
import { showBox } from "./boxes";
import { changeRecords, classFile, keptForSure, readRecords } from "./records";
import { WindowDialog } from "./windowDialog";

export class ScoreListDialog {
  private readonly dialog: WindowDialog;
  private readonly nameBox = document.createElement("input");
  private readonly exportButton = document.createElement("button");
  private readonly importButton = document.createElement("button");
  private readonly filePicker = document.createElement("input");
  private readonly dropNotice = document.createElement("p");
  private state: ListState | undefined;
  private busy = false;

  constructor(
    private readonly core: Core,
    window: DesignWindow,
    mainWindow: HTMLElement,
    private readonly tell: (note: string) => void,
  ) {
    this.dialog = new WindowDialog(window, "Form3", mainWindow);
    const get = (name: string) => this.dialog.controls.get(name)!;
    // The name box takes the designed text box's place.
    const box = get("Text1");
    this.nameBox.id = box.id;
    this.nameBox.className = "name-box";
    this.nameBox.type = "text";
    this.nameBox.autocomplete = "off";
    this.nameBox.style.cssText = box.style.cssText;
    box.replaceWith(this.nameBox);
    this.dialog.controls.set("Text1", this.nameBox);
    // Every change shows at once in the row of the new entry; Enter is the back button.
    this.nameBox.addEventListener("input", () => {
      if (this.state) get(`namae${this.state.entryRow}`).textContent = this.nameBox.value;
    });
    this.nameBox.addEventListener("keydown", (event) => {
      if (event.key !== "Enter" || event.isComposing) return;
      event.preventDefault();
      void this.back();
    });
    // Below the designed window: the record file to take away and to take in.
    const row = document.createElement("div");
    row.className = "list-files";
    for (const [button, id] of [[this.exportButton, "Form3-export"], [this.importButton, "Form3-import"]] as const) {
      button.type = "button";
      button.id = id;
      button.className = "command";
      row.append(button);
    }
    this.filePicker.type = "file";
    this.filePicker.accept = ".rnk";
    this.filePicker.hidden = true;
    row.append(this.filePicker);
    this.dropNotice.id = "Form3-kept";
    this.dropNotice.className = "list-notice";
    this.dialog.element.append(row, this.dropNotice);
    this.exportButton.addEventListener("click", () => void this.exportFile());
    this.importButton.addEventListener("click", () => this.filePicker.click());
    this.filePicker.addEventListener("change", () => void this.importFile());
    get("Command1").addEventListener("click", () => void this.back());
    get("Command2").addEventListener("click", () => void this.clear());
    this.dialog.element.addEventListener("keydown", (event) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      void this.back();
    });
  }

  get isOpen(): boolean {
    return this.dialog.isOpen;
  }

  // Opens the list (modal after a win, which it enters) and resolves when
  // it has closed. An open modeless list comes to the front, unless a win
  // must be entered: then it closes (keeping nothing) and opens with it.
  async open(afterWin: boolean): Promise<void> {
    if (this.dialog.isOpen) {
      if (!afterWin) return this.focus();
      this.finish("");
    }
    // To look, a class's list beside the page comes first.
    const file = afterWin ? null : await classFile();
    const state = (this.state =
      (file && this.core.openClassList(file)) || this.core.openList(await readRecords(), afterWin));
    this.show(state);
    this.dropNotice.textContent = state.classList ? state.classNotice : state.mayBeDropped;
    this.dropNotice.hidden = !state.classList && (await keptForSure());
    const closed = new Promise<void>((resolve) =>
      this.dialog.open(afterWin, () => {
        this.core.closeList();
        resolve();
      }),
    );
    if (state.warning) await this.warn(state.warning);
    this.focus();
    return closed;
  }

  private show(state: ListState): void {
    const get = (name: string) => this.dialog.controls.get(name)!;
    get("kyub").textContent = state.level;
    get("enz0").textContent = state.form;
    state.rows.forEach((row, i) => {
      get(`jyun${i}`).textContent = row.rank;
      get(`namae${i}`).textContent = row.name;
      get(`jikan${i}`).textContent = row.time;
    });
    state.own.forEach((row, i) => {
      if (row.rank !== undefined) get(`jyun1${i}`).textContent = row.rank;
      get(`jikan1${i}`).textContent = row.time;
    });
    get("jikan9").textContent = state.thisTime;
    const prompt = get("Label6");
    prompt.textContent = state.prompt;
    prompt.hidden = this.nameBox.hidden = !state.asksName;
    this.nameBox.value = "";
    // Named by the prompt in words (its marks would be read by name), so that
    // the rank comes first; the whole list in words after.
    this.nameBox.setAttribute("aria-label", state.nameBoxName);
    this.nameBox.setAttribute("aria-description", state.nameBoxWords);
    get("Command1").setAttribute("aria-description", state.backWords);
    get("Command2").setAttribute("aria-description", state.clearWords);
    this.exportButton.textContent = state.exportCaption;
    this.importButton.textContent = state.importCaption;
    // A class's list is only looked at.
    for (const button of [this.exportButton, this.importButton, get("Command2")]) button.hidden = state.classList;
  }

  private focus(): void {
    (this.state?.asksName ? this.nameBox : this.dialog.controls.get("Command1")!).focus();
  }

  // The back button: a time that entered the top five at this opening is
  // saved with the name typed, into what the store holds now.
  private async back(): Promise<void> {
    if (this.busy || !this.state) return;
    this.busy = true;
    let note = "";
    if (this.state.asksName) {
      const name = this.nameBox.value;
      let made: Uint8Array | null = null;
      const kept = await changeRecords((stored) => (made = this.core.saveList(name, stored)));
      if (kept) {
        note = this.core.note();
        const { warning } = this.core.listState();
        if (warning) await this.warn(warning);
      }
      // No longer in the top five (another page saved meanwhile), or the store failed.
      else await this.warn(made ? this.state.saveFailed : this.core.note());
    }
    this.finish(note);
  }

  // The clear button asks first; either way the list closes.
  private async clear(): Promise<void> {
    if (this.busy || !this.state) return;
    this.busy = true;
    const { clearQuestion: q, ok, cancel, clearFailed } = this.state;
    const answer = await showBox(
      { title: q.title, text: q.text, buttons: [{ caption: ok }, { caption: cancel }], focused: 1 },
      this.dialog.element,
    );
    let note = "";
    if (answer === 0) {
      const cleared = this.core.clearList();
      if (await changeRecords(() => cleared)) note = this.core.note();
      else await this.warn(clearFailed);
    }
    this.finish(note);
  }

  // The records kept, as the file 70518.rnk the desktop game would write.
  private async exportFile(): Promise<void> {
    const bytes = this.core.exportList((await readRecords()) ?? new Uint8Array(0));
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = "70518.rnk";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    this.tell(this.core.note());
  }

  // A record file from the desktop game or another device, merged into the
  // records kept; a file that is none is told and changes nothing. The list
  // then shows what is kept.
  private async importFile(): Promise<void> {
    const file = this.filePicker.files?.[0];
    this.filePicker.value = "";
    if (!file || this.busy) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    let refused = false;
    await changeRecords((stored) => {
      const merged = this.core.importList(stored, bytes);
      refused = !merged;
      return merged;
    });
    const note = this.core.note();
    if (refused) return void (await this.warn(note));
    const modal = this.dialog.element.matches(":modal");
    this.finish(note);
    if (!modal) void this.open(false);
  }

  private warn(text: string): Promise<number> {
    return showBox({ title: this.state!.title, text, buttons: [{ caption: this.state!.ok }] }, this.dialog.element);
  }

  private finish(note: string): void {
    this.busy = false;
    this.state = undefined;
    this.dialog.close();
    this.tell(note);
  }
}
