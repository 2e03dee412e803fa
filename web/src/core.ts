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
  _web_block_toward(index: number, columnStep: number, rowStep: number): number;
  _web_block_near(index: number): number;
  _web_search_pair(): number;
  _web_state(): number;
  _web_state_length(): number;
  _web_catalogue(): number;
  _web_layout(): number;
}

type CoreFactory = (options: { locateFile(path: string): string }) => Promise<CoreModule>;

export interface BlockState {
  shown: boolean;
  caption: string;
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
  ending: "" | "won" | "deadEnd";
  wonSeconds: number;
  blocks: BlockState[];
}

export interface Catalogue {
  levels: string[];
  forms: string[];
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
  selectLevel(level: number): boolean {
    return this.m._web_select_level(level, now()) !== 0;
  }
  selectForm(form: number): boolean {
    return this.m._web_select_form(form, now()) !== 0;
  }
  blockToward(index: number, columnStep: number, rowStep: number): number {
    return this.m._web_block_toward(index, columnStep, rowStep);
  }
  blockNear(index: number): number {
    return this.m._web_block_near(index);
  }

  state(): GameState {
    return this.json(this.m._web_state()) as GameState;
  }
  catalogue(): Catalogue {
    return this.json(this.m._web_catalogue()) as Catalogue;
  }
  layout(): unknown {
    return this.json(this.m._web_layout());
  }

  // The binding's last text, UTF-8 in the module's memory.
  private json(pointer: number): unknown {
    const bytes = this.m.HEAPU8.subarray(pointer, pointer + this.m._web_state_length());
    return JSON.parse(this.decoder.decode(bytes));
  }
}
