// The page: builds the main window's controls from the core's layout,
// forwards every press and key to the core and draws the state it reads
// back. It holds no rule of the game and makes no text of its own.

import { Core, GameState, noBlock, Press } from "./core";
import { MenuBar, Menu } from "./menus";

type Place = [number, number, number, number]; // twips: left, top, width, height

interface Layout {
  width: number;
  height: number;
  fontPoints: number; // hundredths of a point
  controls: Record<"Command1" | "Command3" | "Command4" | "Command5", Place>;
  blocks: Place[];
}

const twipsPerPixel = 15;

// Places an element in design pixels; the style sheet's --u is one design
// pixel at the scale that fits the viewport.
function design(pixels: number): string {
  return `calc(var(--u) * ${pixels})`;
}
function place(element: HTMLElement, [left, top, width, height]: Place): void {
  element.style.left = design(left / twipsPerPixel);
  element.style.top = design(top / twipsPerPixel);
  element.style.width = design(width / twipsPerPixel);
  element.style.height = design(height / twipsPerPixel);
}

function button(id: string, className: string): HTMLButtonElement {
  const element = document.createElement("button");
  element.type = "button";
  element.id = id;
  element.className = className;
  return element;
}

class Page {
  private readonly core: Core;
  private readonly startButton = button("Command1", "command");
  private readonly formButton = button("Command3", "command");
  private readonly clockButton = button("Command4", "command");
  private readonly quitButton = button("Command5", "command");
  private readonly blocks: HTMLButtonElement[] = [];
  private readonly menuBar: MenuBar;
  private state: GameState;
  private timer: number | undefined;
  // The block that Tab brings the focus back to (one tab stop for the board).
  private boardFocus = 0;
  private lastPointer = "";

  constructor(core: Core, root: HTMLElement) {
    this.core = core;
    this.state = core.state();
    const layout = core.layout() as Layout;
    const { levels, forms } = core.catalogue();

    root.style.setProperty("--design-width", String(layout.width / twipsPerPixel));
    root.style.setProperty("--design-height", String(layout.height / twipsPerPixel));
    root.style.setProperty("--font", design((layout.fontPoints / 100) * (96 / 72)));

    this.menuBar = new MenuBar(this.menus(levels, forms));
    const client = document.createElement("div");
    client.className = "client";
    for (const [control, element] of [
      ["Command1", this.startButton],
      ["Command3", this.formButton],
      ["Command4", this.clockButton],
      ["Command5", this.quitButton],
    ] as const)
      place(element, layout.controls[control]);

    const board = document.createElement("div");
    board.className = "board";
    layout.blocks.forEach((at, index) => {
      const block = button(`suu${index}`, "block");
      block.dataset.index = String(index);
      block.tabIndex = -1;
      place(block, at);
      block.addEventListener("click", (event) => this.pressBlock(index, event.detail === 0));
      block.addEventListener("keydown", (event) => this.boardKey(event, index));
      block.addEventListener("focus", () => this.takeBoardFocus(index));
      board.append(block);
      this.blocks.push(block);
    });
    // A right press picks as a left one does; a long press opens no menu.
    board.addEventListener("pointerdown", (event) => (this.lastPointer = event.pointerType));
    board.addEventListener("contextmenu", (event) => {
      event.preventDefault();
      const block = (event.target as HTMLElement).closest<HTMLButtonElement>(".block");
      if (block && this.lastPointer === "mouse") this.pressBlock(Number(block.dataset.index), false);
    });

    // The desktop's focus order: start, form, clock, the board, quit.
    client.append(this.startButton, this.formButton, this.clockButton, board, this.quitButton);
    root.append(this.menuBar.element, client);

    this.startButton.addEventListener("click", () => this.run(() => this.core.deal()));
    this.formButton.addEventListener("click", () => this.run(() => this.core.hint()));
    this.quitButton.addEventListener("click", () => window.close());
    this.render();
  }

  private menus(levels: string[], forms: string[]): Menu[] {
    const s = () => this.state;
    return [
      {
        caption: "",
        items: [
          { caption: "", run: () => this.run(() => this.core.deal()) },
          { caption: "", enabled: () => s().canRestart, run: () => this.run(() => this.core.restart()) },
          "separator",
          { caption: "", run: () => window.close() },
        ],
      },
      {
        caption: "",
        items: levels.map((caption, i) => ({
          caption,
          checked: () => s().level === i + 1,
          run: () => this.run(() => this.core.selectLevel(i + 1)),
        })),
      },
      {
        caption: "",
        items: forms.map((caption, i) => ({
          caption,
          checked: () => s().form === i,
          run: () => this.run(() => this.core.selectForm(i)),
        })),
      },
      {
        caption: "",
        items: [
          { caption: "", enabled: () => s().canHint, run: () => this.run(() => this.core.hint()) },
          { caption: "", enabled: () => s().canUndo, run: () => this.run(() => this.core.undo()) },
        ],
      },
    ];
  }

  // Runs a command of the core and draws what it left.
  private run(command: () => unknown): void {
    command();
    this.render();
  }

  private pressBlock(index: number, fromKeyboard: boolean): void {
    const kind = this.core.press(index);
    this.render();
    if (kind !== Press.Removed) return;
    // After a press of the pointer the start button has the focus, as on the
    // desktop; from the keyboard the focus stays on the board.
    const near = this.core.blockNear(index);
    if (fromKeyboard && near !== noBlock) this.focusBlock(near);
    else this.startButton.focus();
  }

  private boardKey(event: KeyboardEvent, index: number): void {
    const steps: Record<string, [number, number]> = {
      ArrowUp: [0, 1], // rows count upward from the bottom
      ArrowDown: [0, -1],
      ArrowLeft: [-1, 0],
      ArrowRight: [1, 0],
    };
    const step = steps[event.key];
    if (!step) return;
    event.preventDefault();
    const next = this.core.blockToward(index, step[0], step[1]);
    if (next !== noBlock) this.focusBlock(next);
  }

  private focusBlock(index: number): void {
    this.takeBoardFocus(index);
    this.blocks[index].focus();
  }

  private takeBoardFocus(index: number): void {
    this.blocks[this.boardFocus].tabIndex = -1;
    this.boardFocus = index;
    this.blocks[index].tabIndex = 0;
  }

  private render(): void {
    const state = (this.state = this.core.state());
    state.blocks.forEach((b, i) => {
      const block = this.blocks[i];
      block.hidden = !b.shown;
      block.textContent = b.caption;
      block.classList.toggle("expanded", b.expanded);
      block.classList.toggle("hint", b.hint);
      block.setAttribute("aria-pressed", String(b.picked));
    });
    // The board's one tab stop stays on a shown block.
    const near = state.blocks[this.boardFocus].shown ? this.boardFocus : this.core.blockNear(this.boardFocus);
    if (near !== noBlock) this.takeBoardFocus(near);
    this.startButton.textContent = this.core.catalogue().levels[state.level - 1];
    this.formButton.textContent = state.formCaption;
    this.runClock(state.clockRunning);
  }

  // The core's clock ticks five times a second while a game runs.
  private runClock(running: boolean): void {
    if (running && this.timer === undefined) {
      this.timer = window.setInterval(() => {
        this.core.tick();
        this.state = this.core.state();
        this.runClock(this.state.clockRunning);
      }, 200);
    } else if (!running && this.timer !== undefined) {
      window.clearInterval(this.timer);
      this.timer = undefined;
    }
  }
}

async function start(): Promise<void> {
  const root = document.getElementById("game");
  if (!root) return;
  new Page(await Core.load(), root);
  root.removeAttribute("aria-busy");
  if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => undefined);
}

void start();
