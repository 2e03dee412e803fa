// The game core, compiled to WebAssembly, behind a typed face. The page
// calls its commands and draws the state it reads back; it decides nothing.

// The emscripten module: the binding's exported functions and the memory.
interface CoreModule {
  HEAPU8: Uint8Array;
  _web_start(seedHigh: number, seedLow: number): void;
  _web_deal(now: number): void;
  _web_press(index: number, now: number): number;
  _web_undo(now: number): number;
  _web_restart(now: number): number;
  _web_hint(now: number): number;
  _web_tick(now: number): void;
  _web_select_level(level: number, now: number): number;
  _web_select_form(form: number, now: number): number;
  _web_end_shown(now: number): void;
  _web_move_focus(index: number, columnStep: number, rowStep: number): number;
  _web_block_near(index: number): number;
  _web_step_name(from: number, to: number): number;
  _web_place_note(index: number): void;
  _web_time_note(now: number): void;
  _web_search_pair(): number;
  _web_state(): number;
  _web_text_length(): number;
  _web_layout(): number;
  _web_help_words(): number;
  _web_buffer(size: number): number;
  _web_buffer_data(): number;
  _web_buffer_length(): number;
  _web_list_open(length: number, afterWin: number): void;
  _web_list_open_class(length: number): number;
  _web_list_state(): number;
  _web_list_save(nameLength: number, storedLength: number): number;
  _web_list_clear(): void;
  _web_list_close(): void;
  _web_list_export(): void;
  _web_list_import(storedLength: number): number;
}

type CoreFactory = (options: { locateFile(path: string): string }) => Promise<CoreModule>;

export interface BlockState {
  shown: boolean;
  caption: string;
  name: string; // for assistive tools: the place, the expression in words, the side and marks
  expanded: boolean;
  picked: boolean;
  hint: boolean;
}

export interface GameState {
  level: number;
  form: number;
  dealt: boolean;
  formCaption: string;
  clockRunning: boolean;
  seconds: number;
  canRestart: boolean;
  canUndo: boolean;
  canHint: boolean;
  blocksLeft: number;
  // The end of the game shown as a message box until endShown().
  message: { title: string; text: string; button: string; okWords: string } | null;
  // What the last command tells a screen reader.
  note: string;
  // A win at a ranked level waits for the score list to enter its time.
  openList: boolean;
  // The command buttons' captions, their names in words where a caption
  // has marks, and what each does in words.
  captions: Record<"Command1" | "Command3" | "Command4" | "Command5", string>;
  names: Partial<Record<"Command1" | "Command3" | "Command4" | "Command5", string>>;
  descriptions: Record<"Command1" | "Command3" | "Command4" | "Command5", string>;
  blocks: BlockState[];
}

export type Place = [number, number, number, number]; // twips: left, top, width, height
export type Colour = [number, number, number];

// A control as designed.
export interface Control {
  kind: "button" | "label" | "textBox" | "line";
  places: Place[]; // one for each element of an array
  points: number;
  bold: boolean;
  italic: boolean;
  underline: boolean;
  text: Colour | null;
  background: Colour | null;
  caption: string;
  centre: boolean;
  visible: boolean;
  wraps: boolean;
  sizedToText: boolean; // takes the size its caption needs
}

export interface DesignWindow {
  caption: string;
  width: number; // twips, the client area
  height: number;
  background: Colour;
  text: Colour | null;
  controls: Record<string, Control>;
}

// The three windows as designed, and the main window's menus.
export interface Layout {
  windows: Record<"Form1" | "Form2" | "Form3", DesignWindow>;
  menus: { name: string; caption: string; items: { name: string; caption: string }[] }[];
}

// The score list as opened.
export interface ListState {
  level: string;
  form: string;
  rows: { rank: string; name: string; time: string }[];
  own: { rank?: string; time: string }[];
  thisTime: string;
  asksName: boolean;
  entryRow: number; // the row of this game's entry, -1 for none
  prompt: string;
  nameBoxName: string;
  nameBoxWords: string;
  backWords: string;
  clearWords: string;
  warning: string; // to tell before the list, or empty
  saveFailed: string;
  clearFailed: string;
  title: string; // of the list's message boxes
  ok: string;
  cancel: string;
  clearQuestion: { title: string; text: string };
  exportCaption: string;
  importCaption: string;
  mayBeDropped: string; // told where the browser has not promised to keep the records
  classList: boolean; // a class's file, shown as it is
  classNotice: string;
}

export enum Press {
  Ignored = 0,
  Picked = 1,
  Dropped = 2,
  Refused = 3,
  Removed = 4,
}

export enum Hint {
  Shown = 0,
  NotKnownYet = 1,
  NoneLeft = 2,
}

export const noBlock = -1;

// The page's clock: seconds with their fraction from a fixed origin.
const now = (): number => performance.now() / 1000;

export class Core {
  private readonly decoder = new TextDecoder();

  private constructor(private readonly m: CoreModule) {}

  // Loads the module beside the page and starts a game seeded from the
  // browser's random source.
  static async load(): Promise<Core> {
    const factory = (await import("./polkano-core.js" as string)).default as CoreFactory;
    const m = await factory({ locateFile: (path) => new URL(path, import.meta.url).href });
    const seed = new Uint32Array(2);
    crypto.getRandomValues(seed);
    m._web_start(seed[0], seed[1]);
    return new Core(m);
  }

  deal(): void {
    this.m._web_deal(now());
  }
  press(index: number): Press {
    return this.m._web_press(index, now());
  }
  undo(): boolean {
    return this.m._web_undo(now()) !== 0;
  }
  restart(): boolean {
    return this.m._web_restart(now()) !== 0;
  }
  hint(): Hint {
    return this.m._web_hint(now());
  }
  tick(): void {
    this.m._web_tick(now());
  }
  // The player has closed what the page showed of the end of the game.
  endShown(): void {
    this.m._web_end_shown(now());
  }
  // An arrow key: the block it leads to, or noBlock at the edge (with a note).
  moveFocus(index: number, columnStep: number, rowStep: number): number {
    return this.m._web_move_focus(index, columnStep, rowStep);
  }
  selectLevel(level: number): boolean {
    return this.m._web_select_level(level, now()) !== 0;
  }
  selectForm(form: number): boolean {
    return this.m._web_select_form(form, now()) !== 0;
  }
  blockNear(index: number): number {
    return this.m._web_block_near(index);
  }
  // The name of the block an arrow key took the focus to from another.
  stepName(from: number, to: number): string {
    return this.text(this.m._web_step_name(from, to));
  }
  // The notes of the keys that only tell: the whole place, the clock.
  placeNote(index: number): string {
    this.m._web_place_note(index);
    return this.note();
  }
  timeNote(): string {
    this.m._web_time_note(now());
    return this.note();
  }

  state(): GameState {
    return this.json(this.m._web_state()) as GameState;
  }
  // The help's words for the keyboard, with the page's keys.
  helpWords(keys: { caption: string; key: string }[]): string {
    this.give(new TextEncoder().encode(keys.map((k) => `${k.caption}\t${k.key}`).join("\n")));
    return this.text(this.m._web_help_words());
  }
  layout(): Layout {
    return this.json(this.m._web_layout()) as Layout;
  }

  // The score list, with the records kept (null: the store cannot be read);
  // after a win it enters the time that waits for it.
  openList(records: Uint8Array | null, afterWin: boolean): ListState {
    this.m._web_list_open(records ? this.give(records) : -1, afterWin ? 1 : 0);
    return this.json(this.m._web_list_state()) as ListState;
  }
  // What the open list shows now (after a save, its warning of another rank).
  listState(): ListState {
    return this.json(this.m._web_list_state()) as ListState;
  }
  // The list of a class's record file, read-only; null when it is none.
  openClassList(file: Uint8Array): ListState | null {
    if (!this.m._web_list_open_class(this.give(file))) return null;
    return this.json(this.m._web_list_state()) as ListState;
  }
  // The back button with this name: the bytes to keep, made from what the
  // store holds now, or null when nothing is to be written.
  saveList(name: string, stored: Uint8Array): Uint8Array | null {
    const utf8 = new TextEncoder().encode(name);
    const all = new Uint8Array(utf8.length + stored.length);
    all.set(utf8);
    all.set(stored, utf8.length);
    this.give(all);
    return this.m._web_list_save(utf8.length, stored.length) ? this.taken() : null;
  }
  // The bytes of cleared records.
  clearList(): Uint8Array {
    this.m._web_list_clear();
    return this.taken();
  }
  closeList(): void {
    this.m._web_list_close();
  }
  // The record file the desktop game would write, from the records kept.
  exportList(stored: Uint8Array): Uint8Array {
    this.give(stored);
    this.m._web_list_export();
    return this.taken();
  }
  // The records kept merged with a record file's, or null when it is none.
  importList(stored: Uint8Array, file: Uint8Array): Uint8Array | null {
    const all = new Uint8Array(stored.length + file.length);
    all.set(stored);
    all.set(file, stored.length);
    this.give(all);
    return this.m._web_list_import(stored.length) ? this.taken() : null;
  }
  // The note of the list's last action.
  note(): string {
    return this.state().note;
  }

  private give(bytes: Uint8Array): number {
    const pointer = this.m._web_buffer(bytes.length);
    this.m.HEAPU8.set(bytes, pointer);
    return bytes.length;
  }
  private taken(): Uint8Array {
    const pointer = this.m._web_buffer_data();
    return this.m.HEAPU8.slice(pointer, pointer + this.m._web_buffer_length());
  }

  // The binding's last text, UTF-8 in the module's memory.
  private text(pointer: number): string {
    return this.decoder.decode(this.m.HEAPU8.subarray(pointer, pointer + this.m._web_text_length()));
  }
  private json(pointer: number): unknown {
    return JSON.parse(this.text(pointer));
  }
}
