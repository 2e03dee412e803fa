// A menu bar in the pattern assistive tools know: a row of top items, each
// opening a menu of items; Left and Right move along the bar (and between
// open menus), Down, Enter and Space open, Up and Down move in a menu, Home
// and End jump, Esc closes and goes back to the bar, Tab leaves it.

export interface MenuItem {
  caption: string;
  // A key of its own, as the page names it ("Alt+N"), with the code that presses it.
  key?: { name: string; code: string };
  // A radio item (a level or a form) carries a check mark.
  checked?: () => boolean;
  enabled?: () => boolean;
  run: () => void;
}

export interface Menu {
  caption: string;
  items: (MenuItem | "separator")[];
}

interface Built {
  top: HTMLButtonElement;
  list: HTMLElement;
  items: { element: HTMLElement; item: MenuItem }[];
}

export class MenuBar {
  readonly element: HTMLElement;
  private readonly menus: Built[] = [];
  private open: Built | undefined;

  constructor(menus: Menu[]) {
    this.element = document.createElement("div");
    this.element.className = "menubar";
    this.element.setAttribute("role", "menubar");
    for (const menu of menus) this.menus.push(this.build(menu));
    this.menus.forEach((m, i) => (m.top.tabIndex = i === 0 ? 0 : -1));
    // A press anywhere else closes an open menu.
    document.addEventListener("pointerdown", (event) => {
      if (this.open && !this.element.contains(event.target as Node)) this.close();
    });
  }

  // Runs the item whose key this is, also while the item would be disabled:
  // the core then refuses and its note says why. True for a key of the menus.
  pressKey(event: KeyboardEvent): boolean {
    if (!event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return false;
    for (const built of this.menus)
      for (const { item } of built.items)
        if (item.key?.code === event.code) {
          this.close(false);
          item.run();
          return true;
        }
    return false;
  }

  private build(menu: Menu): Built {
    const top = document.createElement("button");
    top.type = "button";
    top.className = "menu-top";
    top.setAttribute("role", "menuitem");
    top.setAttribute("aria-haspopup", "menu");
    top.setAttribute("aria-expanded", "false");
    top.textContent = menu.caption;
    const list = document.createElement("div");
    list.className = "menu";
    list.setAttribute("role", "menu");
    list.hidden = true;
    const built: Built = { top, list, items: [] };
    for (const item of menu.items) {
      if (item === "separator") {
        const line = document.createElement("div");
        line.setAttribute("role", "separator");
        line.className = "menu-separator";
        list.append(line);
        continue;
      }
      const element = document.createElement("div");
      element.className = "menu-item";
      element.setAttribute("role", item.checked ? "menuitemradio" : "menuitem");
      element.tabIndex = -1;
      element.textContent = item.caption;
      if (item.key) {
        element.setAttribute("aria-keyshortcuts", item.key.name);
        const key = document.createElement("span");
        key.className = "menu-key";
        key.setAttribute("aria-hidden", "true");
        key.textContent = item.key.name;
        element.append(key);
      }
      element.addEventListener("click", () => this.choose(built, item));
      element.addEventListener("keydown", (event) => this.itemKey(event, built, element, item));
      list.append(element);
      built.items.push({ element, item });
    }
    top.addEventListener("click", () => (this.open === built ? this.close() : this.show(built, false)));
    top.addEventListener("keydown", (event) => this.topKey(event, built));
    const holder = document.createElement("div");
    holder.className = "menu-holder";
    holder.append(top, list);
    this.element.append(holder);
    return built;
  }

  // Opening a menu applies its enabling rules and check marks, as the
  // desktop does when a top menu is opened.
  private show(built: Built, focusFirst: boolean): void {
    if (this.open && this.open !== built) this.close(false);
    for (const { element, item } of built.items) {
      element.setAttribute("aria-disabled", String(item.enabled ? !item.enabled() : false));
      if (item.checked) element.setAttribute("aria-checked", String(item.checked()));
    }
    built.list.hidden = false;
    built.top.setAttribute("aria-expanded", "true");
    this.open = built;
    if (focusFirst) built.items[0]?.element.focus();
  }

  close(focusTop = true): void {
    const built = this.open;
    if (!built) return;
    built.list.hidden = true;
    built.top.setAttribute("aria-expanded", "false");
    this.open = undefined;
    if (focusTop) built.top.focus();
  }

  private choose(built: Built, item: MenuItem): void {
    if (item.enabled && !item.enabled()) return;
    this.close(false);
    built.top.blur();
    item.run();
  }

  private moveTop(from: Built, step: number, reopen: boolean): void {
    const i = (this.menus.indexOf(from) + step + this.menus.length) % this.menus.length;
    const next = this.menus[i];
    this.menus.forEach((m) => (m.top.tabIndex = m === next ? 0 : -1));
    if (reopen) this.show(next, true);
    else next.top.focus();
  }

  private topKey(event: KeyboardEvent, built: Built): void {
    switch (event.key) {
      case "ArrowRight":
        this.moveTop(built, 1, false);
        break;
      case "ArrowLeft":
        this.moveTop(built, -1, false);
        break;
      case "ArrowDown":
      case "Enter":
      case " ":
        this.show(built, true);
        break;
      case "Escape":
        this.close();
        break;
      default:
        return;
    }
    event.preventDefault();
  }

  private itemKey(event: KeyboardEvent, built: Built, element: HTMLElement, item: MenuItem): void {
    const elements = built.items.map((i) => i.element);
    const at = elements.indexOf(element);
    const focus = (i: number) => elements[(i + elements.length) % elements.length].focus();
    switch (event.key) {
      case "ArrowDown":
        focus(at + 1);
        break;
      case "ArrowUp":
        focus(at - 1);
        break;
      case "Home":
        focus(0);
        break;
      case "End":
        focus(elements.length - 1);
        break;
      case "ArrowRight":
        this.moveTop(built, 1, true);
        break;
      case "ArrowLeft":
        this.moveTop(built, -1, true);
        break;
      case "Escape":
        this.close();
        break;
      case "Tab":
        this.close(); // from the bar, the browser's Tab goes on to the next control
        return;
      case "Enter":
      case " ":
        this.choose(built, item);
        break;
      default:
        return;
    }
    event.preventDefault();
  }
}
