// The page: builds the main window's controls from the core's layout,
// forwards every press and key to the core and draws the state it reads
// back. It holds no rule of the game and makes no text of its own.

import { Core, GameState, Layout, noBlock, Press } from "./core";
import { button, client, font, place } from "./design";
import { boxDelay, showBox } from "./boxes";
import { HelpDialog } from "./help";
import { Menu, MenuBar, MenuItem } from "./menus";
import { ScoreListDialog } from "./scoreList";

const commandButtons = ["Command1", "Command3", "Command4", "Command5"] as const;

class Page {
  private readonly buttons = new Map<string, HTMLButtonElement>();
  private readonly blocks: HTMLButtonElement[] = [];
  private readonly notes = document.createElement("div");
  private readonly help: HelpDialog;
  private readonly scoreList: ScoreListDialog;
  private endShowing = false;
  private state: GameState;
  private timer: number | undefined;
  // The block that Tab brings the focus back to (one tab stop for the board).
  private boardFocus = 0;
  private lastPointer = "";

  constructor(
    private readonly core: Core,
    private readonly root: HTMLElement,
  ) {
    this.state = core.state();
    const layout = core.layout();
    const main = layout.windows.Form1;
    document.title = main.caption;
    // The window's design size, for the scale that fits it to the viewport.
    const sizes = document.documentElement.style;
    sizes.setProperty("--design-width", String(main.width / 15));
    sizes.setProperty("--design-height", String(main.height / 15));

    this.scoreList = new ScoreListDialog(core, layout.windows.Form3, root, (note) => this.tell(note));

    const menus = this.menus(layout);
    const menuBar = new MenuBar(menus);
    const keys = menus.flatMap((menu) => menu.items).flatMap((item) =>
      item !== "separator" && item.key ? [{ caption: item.caption, key: item.key.name }] : []);
    this.help = new HelpDialog(layout.windows.Form2, root, core.helpWords(keys));
    // The menus' keys, from anywhere in the page but a modal box.
    document.addEventListener("keydown", (event) => {
      if (!document.querySelector("dialog:modal") && menuBar.pressKey(event)) event.preventDefault();
    });
    const area = client(main);
    for (const name of commandButtons) {
      const element = button(name, "command");
      place(element, main.controls[name].places[0]);
      font(element, main.controls[name]);
      this.buttons.set(name, element);
    }
    const board = this.buildBoard(layout);
    // The notes of the commands reach a screen reader through this region.
    this.notes.className = "notes";
    this.notes.setAttribute("role", "status");

    // The desktop's focus order: start, form, clock, the board, quit.
    const [start, form, clock, quit] = commandButtons.map((name) => this.buttons.get(name)!);
    area.append(start, form, clock, board, quit);
    // T tells the clock in words wherever the focus is in the window: its
    // button reads the digits with colons.
    area.addEventListener("keydown", (event) => {
      if (!plainKey(event, "KeyT")) return;
      event.preventDefault();
      this.tell(this.core.timeNote());
    });
    root.append(menuBar.element, area, this.notes);

    start.addEventListener("click", () => this.run(() => this.core.deal()));
    form.addEventListener("click", () => this.run(() => this.core.hint()));
    clock.addEventListener("click", () => void this.scoreList.open(false));
    quit.addEventListener("click", () => window.close());
    this.render();
  }

  private buildBoard(layout: Layout): HTMLElement {
    const board = document.createElement("div");
    board.className = "board";
    const blocks = layout.windows.Form1.controls.suu;
    blocks.places.forEach((at, index) => {
      const block = button(`suu${index}`, "block");
      block.dataset.index = String(index);
      block.tabIndex = -1;
      // Each block in a cell of its own, which stays when the block leaves:
      // a reader takes a block gone from the parent of the focused block for
      // the focused block made anew, and moves its own focus to the first
      // block, which a later step onto it then does not read.
      const cell = document.createElement("div");
      cell.className = "cell";
      place(cell, at);
      font(block, blocks);
      block.addEventListener("click", (event) => this.pressBlock(index, event.detail === 0));
      block.addEventListener("keydown", (event) => this.boardKey(event, index));
      block.addEventListener("focus", () => this.takeBoardFocus(index));
      // A step named the block with only the part of its place that
      // changed; any other arrival hears the whole place.
      block.addEventListener("blur", () => block.setAttribute("aria-label", this.state.blocks[index].name));
      cell.append(block);
      board.append(cell);
      this.blocks.push(block);
    });
    // A right press picks as a left one does; a long press opens no menu.
    board.addEventListener("pointerdown", (event) => (this.lastPointer = event.pointerType));
    board.addEventListener("contextmenu", (event) => {
      event.preventDefault();
      const block = (event.target as HTMLElement).closest<HTMLButtonElement>(".block");
      if (block && this.lastPointer === "mouse") this.pressBlock(Number(block.dataset.index), false);
    });
    return board;
  }

  private menus(layout: Layout): Menu[] {
    const s = () => this.state;
    // What each item of the layout's menus does, by its name.
    // The desktop's keys are the browser's in a page (Ctrl+N, F5, Ctrl+F,
    // Ctrl+H, F1, Ctrl+Q): these are taken by no browser.
    const alt = (letter: string) => ({ name: `Alt+${letter}`, code: `Key${letter}` });
    const items: Record<string, Omit<MenuItem, "caption">> = {
      m1a: { key: alt("N"), run: () => this.run(() => this.core.deal()) },
      m1b: { key: alt("R"), enabled: () => s().canRestart, run: () => this.run(() => this.core.restart()) },
      m1c: { key: alt("L"), run: () => void this.scoreList.open(false) },
      m1d: { run: () => window.close() },
      m5a: { key: alt("S"), enabled: () => s().canHint, run: () => this.run(() => this.core.hint()) },
      m5b: { key: alt("Z"), enabled: () => s().canUndo, run: () => this.run(() => this.core.undo()) },
      m5c: { key: alt("H"), run: () => this.help.open() },
    };
    for (let level = 1; level <= 4; ++level)
      items[`kyu${level - 1}`] = {
        checked: () => s().level === level,
        run: () => this.run(() => this.core.selectLevel(level)),
      };
    for (let form = 0; form < 5; ++form)
      items[`en${form}`] = {
        checked: () => s().form === form,
        run: () => this.run(() => this.core.selectForm(form)),
      };
    return layout.menus.map((menu) => ({
      caption: menu.caption,
      items: menu.items.map((item) => (item.caption === "" ? "separator" : { caption: item.caption, ...items[item.name] })),
    }));
  }

  // Runs a command of the core and draws what it left.
  private run(command: () => unknown): void {
    command();
    this.render();
  }

  private pressBlock(index: number, fromKeyboard: boolean): void {
    const kind = this.core.press(index);
    // After a press of the pointer the start button has the focus, as on the
    // desktop; from the keyboard the focus stays on the board, and the note
    // names the block it lands on: a reader does not read a focused block
    // again when only its name changed under the focus.
    if (kind !== Press.Removed) return this.render();
    const near = this.core.blockNear(index);
    const onBoard = fromKeyboard && near !== noBlock;
    const next = onBoard ? this.blocks[near] : this.buttons.get("Command1")!;
    const { message } = this.core.state();
    if (message) {
      // The end's box opens a moment later, once the focus has left the
      // block (see boxDelay); the last pair leaves the board with it, not
      // before: a reader whose focus is on a block that is gone loses its way.
      void this.showEnd(message, next);
      window.setTimeout(() => this.render(), boxDelay);
      return;
    }
    // The focus leaves the pair before it goes: a hidden focused block drops
    // the focus to the page for a moment.
    next.focus();
    this.render(onBoard ? near : noBlock);
  }

  private boardKey(event: KeyboardEvent, index: number): void {
    if (plainKey(event, "KeyP")) {
      event.preventDefault();
      this.tell(this.core.placeNote(index));
      return;
    }
    const steps: Record<string, [number, number]> = {
      ArrowUp: [0, 1], // rows count upward from the bottom
      ArrowDown: [0, -1],
      ArrowLeft: [-1, 0],
      ArrowRight: [1, 0],
    };
    const step = steps[event.key];
    if (!step) return;
    event.preventDefault();
    const next = this.core.moveFocus(index, step[0], step[1]);
    if (next === noBlock) return this.render(); // the note says the edge
    // Named before it takes the focus, so that the reader reads the new name.
    this.blocks[next].setAttribute("aria-label", this.core.stepName(index, next));
    this.blocks[next].focus();
  }

  private takeBoardFocus(index: number): void {
    this.blocks[this.boardFocus].tabIndex = -1;
    this.boardFocus = index;
    this.blocks[index].tabIndex = 0;
  }

  // The note ends with the name of the block named, when one is.
  private render(named: number = noBlock): void {
    const state = (this.state = this.core.state());
    state.blocks.forEach((b, i) => {
      const block = this.blocks[i];
      block.hidden = !b.shown;
      block.textContent = b.caption;
      block.setAttribute("aria-label", b.name);
      block.classList.toggle("expanded", b.expanded);
      block.classList.toggle("hint", b.hint);
      block.setAttribute("aria-pressed", String(b.picked));
    });
    // The board's one tab stop stays on a shown block.
    const near = state.blocks[this.boardFocus].shown ? this.boardFocus : this.core.blockNear(this.boardFocus);
    if (near !== noBlock) this.takeBoardFocus(near);
    for (const name of commandButtons) {
      const element = this.buttons.get(name)!;
      element.textContent = state.captions[name];
      const words = state.names[name];
      if (words) element.setAttribute("aria-label", words);
      element.setAttribute("aria-description", state.descriptions[name]);
    }
    const name = named !== noBlock && !state.message ? state.blocks[named].name : "";
    this.tell(name && state.note ? `${state.note} ${name}` : state.note);
    this.runClock(state.clockRunning);
  }

  // A note replaces the last one; the same note again is told again.
  tell(note: string): void {
    if (!note) return;
    this.notes.textContent = "";
    window.setTimeout(() => (this.notes.textContent = note), 50);
  }

  // The end of the game in its box; when the player has closed it, the core
  // goes on (a dead end's clock stops) and a win at a ranked level opens the
  // score list, which enters its time. Then the focus goes where it would
  // have gone after the removal.
  private async showEnd(message: NonNullable<GameState["message"]>, next: HTMLElement): Promise<void> {
    if (this.endShowing) return;
    this.endShowing = true;
    await showBox(
      { title: message.title, text: message.text, buttons: [{ caption: message.button, words: message.okWords }] },
      this.root,
    );
    this.endShowing = false;
    this.run(() => this.core.endShown());
    if (this.state.openList) await this.scoreList.open(true);
    next.focus();
  }

  // The core's clock ticks five times a second while a game runs.
  private runClock(running: boolean): void {
    if (running && this.timer === undefined) {
      this.timer = window.setInterval(() => {
        this.core.tick();
        const state = (this.state = this.core.state());
        this.buttons.get("Command4")!.textContent = state.captions.Command4;
        this.runClock(state.clockRunning);
      }, 200);
    } else if (!running && this.timer !== undefined) {
      window.clearInterval(this.timer);
      this.timer = undefined;
    }
  }
}

// A letter key pressed alone.
function plainKey(event: KeyboardEvent, code: string): boolean {
  return event.code === code && !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey;
}

async function start(): Promise<void> {
  const root = document.getElementById("game");
  if (!root) return;
  new Page(await Core.load(), root);
  root.removeAttribute("aria-busy");
  if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => undefined);
}

void start();
